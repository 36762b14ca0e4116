#pragma once
// Changing every stored value of a configuration, and comparing what two
// configurations store.
#include <set>
#include <variant>

#include "config_support.h"
#include "core/Configuration.h"

namespace config_test {

// Counts decide how many entries exist; they are left as they are.
inline bool IsCountKey(const std::wstring& key) { return key.find(L"Count") != std::wstring::npos; }

inline StorageValue ChangedValue(const StorageValue& value) {
  struct Change {
    StorageValue operator()(std::int32_t v) const { return v + 1; }
    StorageValue operator()(std::uint32_t v) const { return v + 1; }
    StorageValue operator()(double v) const { return v + 1.5; }
    StorageValue operator()(bool v) const { return !v; }
    StorageValue operator()(const std::wstring& v) const { return v + L"~"; }
    StorageValue operator()(Bytes v) const {
      v.insert(v.end(), {1, 2, 3, 4});
      return v;
    }
  };
  return std::visit(Change{}, value);
}

// A choice whose default is the last it takes (the belt's symmetric width,
// 3 of 1..3) is changed to the one before, which it still takes.
inline bool IsLastChoiceKey(const std::wstring& key) { return key == L"beltParamwidthDirection"; }

// Loads into the configuration a changed value of every value it stores
// (counts excepted); returns what was loaded.
inline Entries ChangeEverything(FerrolanConfig& config) {
  auto changed = NewStorage();
  for (const auto& [key, value] : Stored(config))
    changed->SetValue(key, IsCountKey(key)        ? value
                           : IsLastChoiceKey(key) ? StorageValue(std::get<std::int32_t>(value) - 1)
                                                  : ChangedValue(value));
  config.readWriteConfig(L"", changed, false);
  return changed->writes;
}

// Keys under which two configurations store different values (or that only
// one of them stores).
inline std::set<std::wstring> DifferingKeys(FerrolanConfig& a, FerrolanConfig& b) {
  std::map<std::wstring, StorageValue> left, right;
  for (auto& [key, value] : Stored(a)) left.emplace(key, value);
  for (auto& [key, value] : Stored(b)) right.emplace(key, value);
  std::set<std::wstring> keys;
  for (const auto& [key, value] : left)
    if (!right.count(key) || right.at(key) != value) keys.insert(key);
  for (const auto& [key, value] : right)
    if (!left.count(key)) keys.insert(key);
  return keys;
}

}  // namespace config_test
