/*
 * Lets the tests exercise the profile's parameters with a record held in memory and with real
 * catalogue sections. The view under test reads and writes the record by key, so a test can also
 * put damaged values there directly. The catalogue is opened at the first request and then shared
 * by the whole test program. Lookups return references into it, and a missing catalogue or section
 * ends the test with an exception. The rectangle is written as XML and parsed like a user's
 * section file.
 */
#pragma once
// Shared helpers of the profile tests: a parameter record, the shipped
// section catalogue and small sections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mardune/MetalStructParam.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/UserSection.h"
#include "test_paths.h"

namespace profiles_test {

// A parameter record of the profile kind, kept in memory.
class TestRecord : public zkapi::IUserParameters, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"UserParameters"; }
  std::wstring GetGUID() const override { return mardune::kMetalStructKind; }
  int GetTypeNumber() const override { return m_type; }
  void SetTypeNumber(int typeNumber) override { m_type = typeNumber; }
  void SetParam(const std::wstring& key, const zkapi::ParamValue& value) override {
    // A key already present gets its new value in place, even one of another type, so a key occurs
    // only once and keeps its position.
    for (auto& entry : m_values)
      if (entry.first == key) {
        entry.second = value;
        return;
      }
    m_values.emplace_back(key, value);
  }
  // The value is returned as a copy, so a later SetParam does not change it. An absent key gives
  // nullopt, which differs from any stored value.
  std::optional<zkapi::ParamValue> GetParam(const std::wstring& key) const override {
    for (const auto& entry : m_values)
      if (entry.first == key)
        return entry.second;
    return std::nullopt;
  }
  bool RemoveParam(const std::wstring& key) override {
    // erase_if returns how many entries it removed, so the result is true only if the key was
    // there.
    return std::erase_if(m_values, [&](const auto& entry) { return entry.first == key; }) > 0;
  }
  std::vector<std::wstring> GetParamKeys() const override {
    std::vector<std::wstring> keys;
    for (const auto& entry : m_values)
      keys.push_back(entry.first);
    return keys;
  }

private:
  int m_type = 998;
  // A list of pairs, not a map: GetParamKeys then gives the keys in the order they were first set.
  std::vector<std::pair<std::wstring, zkapi::ParamValue>> m_values;
};

inline std::filesystem::path PluginDir() { return test_paths::PluginDir(); }

// The catalogue staged beside the plug-in (the test fails without it).
inline const mardune::SectionCatalogue& Catalogue() {
  // Opened once and held until the program ends, which keeps the references handed out good. A
  // failed opening is remembered too, so every later call throws without trying again.
  static const std::shared_ptr<const mardune::SectionCatalogue> catalogue =
      mardune::SectionCatalogue::Open((PluginDir() / "Catalogue" / "sections.db").wstring());
  if (!catalogue)
    throw std::runtime_error("the section catalogue beside the plug-in cannot be read");
  return *catalogue;
}

inline const mardune::SectionRecord& CatalogueSection(const std::wstring& standard, const std::wstring& name) {
  const mardune::SectionRecord* section = Catalogue().Find(standard, name);
  if (!section)
    throw std::runtime_error("no catalogue section " + std::string(name.begin(), name.end()));
  return *section;
}

// A user section of one rectangle, width along x and height along y,
// centred at the origin.
inline mardune::UserSection RectangleSection(double width, double height) {
  // to_string writes six decimals, so sizes finer than that are lost. For 30 by 10 the corners run
  // from (-15, -5) through (15, -5) and (15, 5) to (-15, 5), counter-clockwise.
  const std::string xml = "<UserSection name=\"bar\" material=\"S235\" density=\"7.85\"><Contour>"
                          "<Point x=\"" + std::to_string(-width / 2) + "\" y=\"" + std::to_string(-height / 2) +
                          "\"/><Point x=\"" + std::to_string(width / 2) + "\" y=\"" + std::to_string(-height / 2) +
                          "\"/><Point x=\"" + std::to_string(width / 2) + "\" y=\"" + std::to_string(height / 2) +
                          "\"/><Point x=\"" + std::to_string(-width / 2) + "\" y=\"" + std::to_string(height / 2) +
                          "\"/></Contour></UserSection>";
  // If the parser refuses the text, value() throws and the calling test fails at once.
  return mardune::ParseUserSection(xml).value();
}

}  // namespace profiles_test
