#pragma once
// Versioned blocks of kernel stream data in byte vectors.
//
// A block is a 16-byte header and a kernel memory-buffer image:
//   offset 0  int32  application version the image was written with
//   offset 4  int32  update stamp (0)
//   offset 8  uint32 L, the length of the image
//   offset 12 uint32 math version the image was written with
//   offset 16 L bytes, the image (gemkern Stream.h)
// all little-endian. A block whose size is not exactly 16 + L is refused.
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "gemkern/Stream.h"
#include "gemkern/VariantStream.h"
#include "mardune/FileNameHelper.h"

namespace ZelkorAppl {

// The framework's variant of storable values (kernel stream form: sa::WriteVariant).
using StorageValue = sa::StorageValue;

// The number a value of any numeric alternative holds; none for the empty
// value, a text, a date or a vector. A floating value taken as an integer is
// cut toward zero and kept within the integer's range (NaN gives 0).
template <class T>
std::optional<T> StoredNumber(const StorageValue& value) {
  return std::visit(
      [](const auto& v) -> std::optional<T> {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_enum_v<V>) {
          return static_cast<T>(static_cast<std::underlying_type_t<V>>(v));
        } else if constexpr (std::is_floating_point_v<V> && std::is_integral_v<T>) {
          if (std::isnan(v)) return T{0};
          if (v <= static_cast<V>(std::numeric_limits<T>::lowest())) return std::numeric_limits<T>::lowest();
          if (v >= static_cast<V>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
          return static_cast<T>(v);
        } else if constexpr (std::is_arithmetic_v<V>) {
          return static_cast<T>(v);
        } else {
          return std::nullopt;
        }
      },
      value);
}
// The number a value holds as the editors take it; 0 when it holds none.
inline double GetSafeDoubleValueFromStorageValue(const StorageValue& value) {
  return StoredNumber<double>(value).value_or(0.0);
}
inline std::int32_t GetSafeIntValueFromStorageValue(const StorageValue& value) {
  return StoredNumber<std::int32_t>(value).value_or(0);
}

// Makes an application version the process default for its lifetime and
// restores the previous default when it ends.
class VersionChangerHelper {
public:
  explicit VersionChangerHelper(VERSION appVersion);
  ~VersionChangerHelper();
  VersionChangerHelper(const VersionChangerHelper&) = delete;
  VersionChangerHelper& operator=(const VersionChangerHelper&) = delete;

private:
  VersionContainer m_previous;
};

struct SerializeStruct {
  std::int32_t appVersion = 0;
  std::int32_t updateStamp = 0;
  std::uint32_t mathVersion = 0;
  std::vector<std::uint8_t> data;
};

// Appends the block of the record to bytes.
void WriteData(const SerializeStruct& record, std::vector<std::uint8_t>& bytes);
// False (record unchanged) unless bytes hold one whole block.
bool ReadData(const std::vector<std::uint8_t>& bytes, SerializeStruct& record);

// Writes a stream with the process default versions into a block: the
// function writes the items on the writer (called only while it is good).
// An image that could not be written is empty.
template <class WriteItems>
SerializeStruct WriteStreamBlock(WriteItems&& writeItems) {
  membuf buffer;
  SerializeStruct block;
  block.mathVersion = buffer.MathVersion();
  block.appVersion = static_cast<std::int32_t>(VersionContainer::defaultVersionContainer().AppVersion());
  const VersionContainer versions = buffer.GetVersionsContainer();
  if (auto out = writer::CreateMemWriter(buffer, io::out)) {
    out->SetVersionsContainer(versions);
    if (out->good())
      writeItems(*out);
    block.data = buffer.toMemory();
  }
  return block;
}

// Reads the image of a block with its application version as the default
// and the current math version: the function reads the items from the reader
// (called only while it is good). False when the image gives no reader.
template <class ReadItems>
bool ReadStreamBlock(const SerializeStruct& block, ReadItems&& readItems) {
  if (block.appVersion < 0)
    return false;
  VersionChangerHelper version(static_cast<VERSION>(block.appVersion));
  membuf buffer;
  const VersionContainer versions = buffer.GetVersionsContainer();
  if (!buffer.fromMemory(block.data))
    return false;
  auto in = reader::CreateMemReader(buffer, io::in);
  if (!in)
    return false;
  in->SetVersionsContainer(versions);
  if (!in->good())
    return false;
  readItems(*in);
  return true;
}

// The user-parameter bytes of a record with stream operators: the block is
// appended to bytes (which the caller passes empty).
template <class Record>
void WriteUserParam(const Record& record, std::vector<std::uint8_t>& bytes) {
  WriteData(WriteStreamBlock([&record](writer& out) { out << record; }), bytes);
}

// Fills the record from user-parameter bytes; a block of the wrong size or
// an image that does not load leaves it unchanged.
template <class Record>
void ReadUserParam(const std::vector<std::uint8_t>& bytes, Record& record) {
  SerializeStruct block;
  if (ReadData(bytes, block))
    ReadStreamBlock(block, [&record](reader& in) { in >> record; });
}

}  // namespace ZelkorAppl
