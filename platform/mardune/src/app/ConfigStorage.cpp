/*
 * Stores maps of named sizes, alone or grouped by form number, as flat numbered keys of a
 * document's storage, and loads them back. A count is written under the prefix and tells the
 * loader how many numbered entries to fetch. Counts are checked against a limit before a loop runs
 * on them, and a refused one is reported to the user. Loading builds a new map and hands it over
 * only when complete, so a refusal leaves the caller's map as it was.
 */
#include "mardune/ConfigStorage.h"

#include "zkapi/host_model.h"

namespace ConfigStorage {
namespace {

constexpr int kCountAboveLimitText = 31506;  // the setting's key, the count and the limit
constexpr int kOutOfLimitsText = 31522;      // the setting's key, its value, the limits and the default kept

// A number as a setting holds it, as every message shows one ("1e+308", "-75").
std::wstring NumberText(double value) { return zkhost::FormatParamValue(zkapi::ParamValue(value)); }

using ZelkorAppl::ReadWriteProp;

bool HasKey(const IUserDataStoragePtr& storage, const std::wstring& key) {
  return storage->GetValue(key).has_value();
}

// The prefix of a nested map: "S_" and 2 give "S_Map_2_", so its count lies under "S_Map_2_Count".
std::wstring MapKey(const std::wstring& prefix, std::uint32_t i) { return IndexedKey(prefix + L"Map_", i) + L"_"; }

void WriteVariableMap(const std::wstring& prefix, const IUserDataStoragePtr& storage, const VariableMap& map) {
  auto count = static_cast<std::uint32_t>(map.size());
  // Entries left from a longer map written earlier are not removed here, but loading stops at this
  // count and does not reach them.
  ReadWriteProp(prefix + L"Count", storage, true, count);
  std::uint32_t i = 0;
  for (const auto& [name, value] : map) {
    // Copied because ReadWriteProp takes a changeable reference even when it writes.
    std::wstring n = name;
    double v = value;
    ReadWriteProp(IndexedKey(prefix + L"Name_", i), storage, true, n);
    ReadWriteProp(IndexedKey(prefix + L"Value_", i), storage, true, v);
    ++i;
  }
}

// A missing count gives an empty map; an over-limit count gives none.
std::optional<VariableMap> LoadVariableMap(const std::wstring& prefix, const IUserDataStoragePtr& storage) {
  std::uint32_t count = 0;
  ReadWriteProp(prefix + L"Count", storage, false, count);
  if (!CountWithinLimit(prefix + L"Count", count, kMaxMapEntries)) return std::nullopt;
  VariableMap map;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Fresh in each round, so an entry missing from the storage gives an empty name or 0 and not
    // the values of the entry before it.
    std::wstring name;
    double value = 0.0;
    ReadWriteProp(IndexedKey(prefix + L"Name_", i), storage, false, name);
    ReadWriteProp(IndexedKey(prefix + L"Value_", i), storage, false, value);
    map[name] = value;
  }
  return map;
}

}  // namespace

std::wstring IndexedKey(const std::wstring& text, std::uint32_t i) { return text + std::to_wstring(i); }

std::wstring IndexedKey(const std::wstring& text, std::uint32_t i, std::uint32_t j) {
  // The underscore keeps the pairs apart: 1 and 12 give "1_12", 11 and 2 give "11_2".
  return IndexedKey(text, i) + L"_" + std::to_wstring(j);
}

bool CountWithinLimit(const std::wstring& key, std::uint32_t count, std::uint32_t limit) {
  // A count equal to the limit still passes.
  if (count <= limit) return true;
  ZelkorAppl::Error(ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kCountAboveLimitText),
                                           {key, static_cast<long long>(count), static_cast<long long>(limit)}));
  return false;
}

bool WithinLimits(const std::wstring& key, double value, double minimum, double maximum, double kept) {
  // Both limits are included. A NaN fails both comparisons and is reported like a value outside
  // them. The function only reports; keeping the default named in the message is up to the caller.
  if (value >= minimum && value <= maximum) return true;
  ZelkorAppl::Error(ZelkorAppl::FormatText(
      ZelkorAppl::LoadMarduneStr(kOutOfLimitsText),
      {key, NumberText(value), NumberText(minimum), NumberText(maximum), NumberText(kept)}));
  return false;
}

void ReadWriteVariableMap(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write,
                          VariableMap& map) {
  if (!storage) return;
  if (write) {
    WriteVariableMap(prefix, storage, map);
    return;
  }
  // Without a count nothing was stored and the map stays as it is, while a stored count of 0
  // empties it.
  if (!HasKey(storage, prefix + L"Count")) return;
  if (auto loaded = LoadVariableMap(prefix, storage)) map = std::move(*loaded);
}

namespace detail {

void WriteFormMaps(const std::wstring& prefix, const IUserDataStoragePtr& storage,
                   const std::map<std::int32_t, VariableMap>& maps) {
  auto count = static_cast<std::uint32_t>(maps.size());
  ReadWriteProp(prefix + L"Count", storage, true, count);
  std::uint32_t i = 0;
  for (const auto& [form, sizes] : maps) {
    std::int32_t f = form;
    // The form number is an entry of its own because the numbering follows the order of the map:
    // forms 3 and 7 lie under 0 and 1.
    ReadWriteProp(IndexedKey(prefix + L"Form_", i), storage, true, f);
    WriteVariableMap(MapKey(prefix, i), storage, sizes);
    ++i;
  }
}

std::optional<std::map<std::int32_t, VariableMap>> LoadFormMaps(const std::wstring& prefix,
                                                                 const IUserDataStoragePtr& storage) {
  if (!HasKey(storage, prefix + L"Count")) return std::nullopt;
  std::uint32_t count = 0;
  ReadWriteProp(prefix + L"Count", storage, false, count);
  if (!CountWithinLimit(prefix + L"Count", count, kMaxFormMaps)) return std::nullopt;
  std::map<std::int32_t, VariableMap> maps;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::int32_t form = 0;
    ReadWriteProp(IndexedKey(prefix + L"Form_", i), storage, false, form);
    auto sizes = LoadVariableMap(MapKey(prefix, i), storage);
    // One refused inner map gives up the whole set, so that no partly filled set is returned.
    if (!sizes) return std::nullopt;
    maps[form] = std::move(*sizes);
  }
  return maps;
}

}  // namespace detail
}  // namespace ConfigStorage
