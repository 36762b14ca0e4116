#pragma once
// Helpers that configuration records use to store their values in a
// document's user-data storage: enumerations, bounded counts and maps of
// named sizes.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>

#include "mardune/ZelkorAppl.h"
#include "zkapi/zkapi.h"

// Named sizes of one form or one typesize: dimension name -> value.
using VariableMap = std::map<std::wstring, double>;

namespace ConfigStorage {

// Stores or loads an enumeration as a signed 32-bit integer. A loaded value
// is taken as it is, also when the enumeration does not name it.
template <class E>
void ReadWriteEnum(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, E& value) {
  auto number = static_cast<std::int32_t>(value);
  ZelkorAppl::ReadWriteProp(key, storage, write, number);
  value = static_cast<E>(number);
}

// Whether a value loaded from a document lies within its limits; one outside
// them (or no finite number) is reported through ZelkorAppl::Error naming the
// key, the value, the limits and the default kept.
bool WithinLimits(const std::wstring& key, double value, double minimum, double maximum, double kept);

// Stores (write) or loads the values of one record under a key prefix, one
// call per value; enumerations go through ReadWriteEnum:
//   ConfigStorage::Fields field(prefix, storage, write);
//   field(L"thick", m_thick);
class Fields {
public:
  Fields(std::wstring prefix, IUserDataStoragePtr storage, bool write)
      : m_prefix(std::move(prefix)), m_storage(std::move(storage)), m_write(write) {}

  template <class T>
  void operator()(const std::wstring& key, T& value) const {
    if constexpr (std::is_enum_v<T>)
      ReadWriteEnum(m_prefix + key, m_storage, m_write, value);
    else
      ZelkorAppl::ReadWriteProp(m_prefix + key, m_storage, m_write, value);
  }
  // A number (or enumeration) with the limits its panel takes: a loaded
  // value outside them is reported naming the key, and the value the record
  // had before loading (its default) is kept.
  template <class T>
  void operator()(const std::wstring& key, T& value, double minimum, double maximum) const {
    const T before = value;
    (*this)(key, value);
    if (!m_write && !WithinLimits(m_prefix + key, static_cast<double>(value), minimum, maximum,
                                  static_cast<double>(before)))
      value = before;
  }
  std::wstring Key(const std::wstring& key) const { return m_prefix + key; }
  const IUserDataStoragePtr& Storage() const { return m_storage; }
  bool Writing() const { return m_write; }

private:
  std::wstring m_prefix;
  IUserDataStoragePtr m_storage;
  bool m_write;
};

// The key of an indexed entry: text followed by the decimal index, e.g.
// IndexedKey(L"KitName_", 10) is "KitName_10"; with two indices the second
// follows an underscore: "Above_Element_2_0".
std::wstring IndexedKey(const std::wstring& text, std::uint32_t i);
std::wstring IndexedKey(const std::wstring& text, std::uint32_t i, std::uint32_t j);

// Whether a count loaded from a document stays within limit. A count above it
// comes from a damaged or hostile document: it is reported through
// ZelkorAppl::Error naming the key, and the caller loads none of the entries.
bool CountWithinLimit(const std::wstring& key, std::uint32_t count, std::uint32_t limit);


// Limits of the maps below.
constexpr std::uint32_t kMaxMapEntries = 1000;  // names in one VariableMap
constexpr std::uint32_t kMaxFormMaps = 64;      // forms with a map of sizes

// A map of named sizes under a prefix: prefix+"Count", then per entry i
// prefix+"Name_i" and prefix+"Value_i". Loading a storage without the count
// key keeps the map; a count above kMaxMapEntries keeps it too (reported).
void ReadWriteVariableMap(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write,
                          VariableMap& map);

// The maps of named sizes per form under a prefix: prefix+"Count", then per
// entry i the form prefix+"Form_i" (int) and its map under prefix+"Map_i_".
// Loading is all or nothing: an over-limit count anywhere keeps the maps.
template <class Form>
void ReadWriteFormMaps(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write,
                       std::map<Form, VariableMap>& maps);

namespace detail {
void WriteFormMaps(const std::wstring& prefix, const IUserDataStoragePtr& storage,
                   const std::map<std::int32_t, VariableMap>& maps);
std::optional<std::map<std::int32_t, VariableMap>> LoadFormMaps(const std::wstring& prefix,
                                                                 const IUserDataStoragePtr& storage);
}  // namespace detail

template <class Form>
void ReadWriteFormMaps(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write,
                       std::map<Form, VariableMap>& maps) {
  if (!storage) return;
  if (write) {
    std::map<std::int32_t, VariableMap> plain;
    for (const auto& [form, sizes] : maps) plain.emplace(static_cast<std::int32_t>(form), sizes);
    detail::WriteFormMaps(prefix, storage, plain);
    return;
  }
  auto loaded = detail::LoadFormMaps(prefix, storage);
  if (!loaded) return;
  maps.clear();
  for (auto& [form, sizes] : *loaded) maps.emplace(static_cast<Form>(form), std::move(sizes));
}

}  // namespace ConfigStorage
