// Property libraries: what a library file yields, and why one that yields
// nothing does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mardune/PropertyLibrary.h"

namespace fs = std::filesystem;
using ZelkorAppl::LibraryProperty;

namespace {

TEST(PropertyLibrary, ReadsItsPropertiesOrSaysWhyNot) {
  const fs::path folder = fs::temp_directory_path() / ("zk_library_" + std::to_string(::getpid()));
  fs::create_directories(folder / "folder.vqz");
  const struct {
    const char* name;
    const char* text;  // null: the folder
    std::vector<LibraryProperty> properties;
    const wchar_t* error;
  } cases[] = {
      {"good.vqz",
       R"(<PropertyLibrary><Property id="285963837654" name="Order" type="3"/>)"
       R"(<Property id="0" name="No id" type="1"/><Property id="7" name="Mass" type="2"/></PropertyLibrary>)",
       {{285963837654, L"Order", zkPropertyTypeString}, {7, L"Mass", zkPropertyTypeDouble}},
       L""},
      {"broken.vqz", "<PropertyLibrary><Property", {}, L"broken.vqz: "},
      {"other.vqz", "<Properties/>", {}, L"other.vqz: not a property library"},
      {"folder.vqz", nullptr, {}, L"folder.vqz: it is a folder, not a file"},
      {"missing.vqz", nullptr, {}, L"missing.vqz: no such file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text) std::ofstream(folder / c.name) << c.text;
    std::wstring error;
    EXPECT_EQ(ZelkorAppl::GetPropertiesListFromLib((folder / c.name).wstring(), &error), c.properties);
    EXPECT_EQ(error.empty(), *c.error == L'\0');
    EXPECT_NE(error.find(c.error), std::wstring::npos);
  }
  fs::remove_all(folder);
}

}  // namespace
