/*
 * Stores a variant value as a one-byte alternative index followed by its payload, and reads it
 * back. Put and Get mirror each other branch by branch, so the byte layout of a type is settled by
 * the pair and both must change together. WriteVariant reaches the payload with std::visit, while
 * ReadVariant checks the index and lets ReadByIndex turn that run-time number into a compile-time
 * one. As the index itself is stored, reordering the alternatives changes what data already
 * written means.
 */
#include "gemkern/VariantStream.h"

#include <type_traits>
#include <utility>

namespace sa {
namespace {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// The least number of bytes an element takes in the stream, to bound counts.
template <class T>
constexpr std::size_t MinSize() {
  if constexpr (std::is_enum_v<T>)
    return sizeof(T);
  else if constexpr (std::is_same_v<T, bool>)
    return 1;
  else if constexpr (std::is_arithmetic_v<T>)
    return sizeof(T);
  else if constexpr (std::is_same_v<T, Date>)
    return 4;
  else
    return 1;  // text and vectors: a tag or a count of at least one byte
}

template <class T>
void Put(writer& out, const T& value) {
  if constexpr (std::is_enum_v<T>) {
    out << static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_same_v<T, std::wstring>) {
    out.WriteTCHAR(value, false);
  } else if constexpr (std::is_same_v<T, Date>) {
    out << value.year << value.month << value.day;
  } else if constexpr (IsVector<T>::value) {
    out.WriteCOUNT(value.size());
    // The cast fixes the type Put is instantiated for, even where the vector yields a proxy, as
    // vector<bool> can.
    for (const auto& element : value)
      Put(out, static_cast<const typename T::value_type&>(element));
  } else {
    out << value;
  }
}

template <class T>
void Get(reader& in, T& value) {
  if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    in >> raw;
    value = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, std::wstring>) {
    in.ReadTCHAR(value);
  } else if constexpr (std::is_same_v<T, Date>) {
    in >> value.year >> value.month >> value.day;
  } else if constexpr (IsVector<T>::value) {
    using Element = typename T::value_type;
    value.clear();
    const std::size_t count = in.ReadCOUNT();
    // Dividing avoids the overflow that count * size could reach. With 40 bytes left, a count of
    // 11 dates of 4 bytes fails before any is read.
    if (count > in.BytesLeft() / MinSize<Element>()) {
      in.setState(io::fail);
      return;
    }
    // No reservation: the vector grows only with elements actually read.
    for (std::size_t i = 0; i < count && in.good(); ++i) {
      Element element{};
      Get(in, element);
      value.push_back(std::move(element));
    }
  } else {
    in >> value;
  }
}

template <std::size_t I>
void ReadAlternative(reader& in, StorageValue& value) {
  // Index 0 must stay std::monostate: WriteVariant puts no payload for it, so none is read.
  std::variant_alternative_t<I, StorageValue> payload{};
  if constexpr (I != 0)
    Get(in, payload);
  value.emplace<I>(std::move(payload));
}

template <std::size_t... I>
void ReadByIndex(reader& in, std::size_t index, StorageValue& value, std::index_sequence<I...>) {
  ((index == I ? ReadAlternative<I>(in, value) : void()), ...);
}

}  // namespace

void WriteVariant(writer& out, const StorageValue& value) {
  out << static_cast<std::uint8_t>(value.index());
  std::visit(
      [&out](const auto& payload) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(payload)>, std::monostate>)
          Put(out, payload);
      },
      value);
}

bool ReadVariant(reader& in, StorageValue& value) {
  value = std::monostate{};
  std::uint8_t index = 0;
  in >> index;
  if (!in.good())
    return false;
  if (index >= AlternativeCount) {
    in.setState(io::fail);
    return false;
  }
  ReadByIndex(in, index, value, std::make_index_sequence<AlternativeCount>{});
  // A payload that broke off may be half filled, so it is dropped.
  if (!in.good()) {
    value = std::monostate{};
    return false;
  }
  return true;
}

}  // namespace sa
