// Property libraries: what a library file yields, and why one that yields
// nothing does not.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "mardune/PropertyCache.h"
#include "mardune/PropertyLibrary.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

namespace fs = std::filesystem;
using ZelkorAppl::LibraryProperty;

namespace {

// Reads property definitions from small library files and then follows them into the cache that a
// document keeps. The first test feeds whole, broken, foreign and absent libraries to the reader
// and compares the list and the error. The fixture after it registers a library with a host
// application, makes that application the current one and opens a part document; its tests look
// libraries up by name, add properties to the document's cache and read them back.
TEST(PropertyLibrary, ReadsItsPropertiesOrSaysWhyNot) {
  const fs::path folder = fs::temp_directory_path() / ("zk_library_" + std::to_string(::getpid()));
  fs::create_directories(folder / "folder.vqz");
  // Ids need more than 32 bits, as 285963837654 shows, and the property with id 0 is left out of
  // the expected list. The error column is a fragment to be found in the message.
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
    // A null text writes nothing: "folder.vqz" exists as a folder already and "missing.vqz" stays
    // absent.
    if (c.text) std::ofstream(folder / c.name) << c.text;
    std::wstring error;
    EXPECT_EQ(ZelkorAppl::GetPropertiesListFromLib((folder / c.name).wstring(), &error), c.properties);
    // An empty fragment is found in any message, so this comparison is what proves that a good
    // library gives no error.
    EXPECT_EQ(error.empty(), *c.error == L'\0');
    EXPECT_NE(error.find(c.error), std::wstring::npos);
  }
  fs::remove_all(folder);
}

// ---- the document's property cache

class PropertyCache : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(folder);
    std::ofstream(folder / "Lib.vqz") << R"(<PropertyLibrary><Property id="7" name="Mass" type="2"/></PropertyLibrary>)";
    // Only the folder of this path matters to the tests: the module itself is never written, and
    // Lib.vqz is found beside it.
    app->AddLibrary(L"Lib", (folder / "libLib.so").wstring());
    ZelkorAppl::SetZelkor(*app);
    document = app->NewDocument(zkDocumentPart);
  }
  void TearDown() override {
    // Runs while the application is still alive, since the fixture's members are destroyed only
    // after TearDown.
    ZelkorAppl::ResetZelkor();
    fs::remove_all(folder);
  }
  // The process id keeps parallel runs apart; tests within one process share the name, so TearDown
  // has to remove the folder.
  const fs::path folder = fs::temp_directory_path() / ("zk_cache_" + std::to_string(::getpid()));
  zkapi::SmartPtr<zkhost::HostApplication> app = zkapi::MakeObject<zkhost::HostApplication>();
  IZelkorDocument3DPtr document;
};

TEST_F(PropertyCache, LibrariesAreFoundBesideALoadedLibraryByTheirBareNameOnly) {
  EXPECT_EQ(app->FindPropertyLibrary(L"Lib.vqz"), (folder / "Lib.vqz").wstring());
  for (const wchar_t* name : {L"", L"..", L"../Lib.vqz", L"sub/Lib.vqz", L"Missing.vqz"})
    EXPECT_EQ(app->FindPropertyLibrary(name), L"") << fs::path(name);
  // The file does exist at this path, so the empty answer comes from the form of the name.
  EXPECT_EQ(app->FindPropertyLibrary((folder / "Lib.vqz").wstring()), L"") << "an absolute name";
}

TEST_F(PropertyCache, KeepsWhatTheLibraryDefinesOnceAndNothingElse) {
  using ZelkorAppl::CheckDocumentCashByProperty;
  // The fourth argument says whether a property may be added; with false, one that the library
  // defines but the document lacks is not fetched.
  EXPECT_EQ(CheckDocumentCashByProperty(L"Lib.vqz", 7, document, false, false), nullptr) << "not added";
  const auto mass = CheckDocumentCashByProperty(L"Lib.vqz", 7, document, true, false);
  ASSERT_NE(mass, nullptr);
  EXPECT_EQ(mass->property, (LibraryProperty{7, L"Mass", zkPropertyTypeDouble}));
  EXPECT_EQ(CheckDocumentCashByProperty(L"Lib.vqz", 8, document, true, false), nullptr) << "not in the library";
  EXPECT_EQ(CheckDocumentCashByProperty(L"Other.vqz", 7, document, true, false), nullptr) << "no such library";
  // Once cached, the document answers without the library.
  fs::remove(folder / "Lib.vqz");
  // With the file gone and adding switched off, the answer can come only from the document.
  EXPECT_NE(CheckDocumentCashByProperty(L"Lib.vqz", 7, document, false, false), nullptr);
  const auto cache = ZelkorAppl::GetDocumentPropertyCache(document);
  // The failed lookups of id 8 and of Other.vqz left no entry behind.
  ASSERT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache[0].library, L"Lib.vqz");
}

TEST_F(PropertyCache, AnEntryThatDoesNotReadIsTakenAnew) {
  const auto storage = document->GetUserDataStorage(L"PropertyCache", true);
  // This entry sits under the very key asked for below, so the lookup has to get past it and read
  // the library again.
  storage->SetValue(L"Lib.vqz|7", 12);          // not a text
  storage->SetValue(L"Lib.vqz|x", L"2|Broken");  // no number
  EXPECT_TRUE(ZelkorAppl::GetDocumentPropertyCache(document).empty());
  const auto mass = ZelkorAppl::CheckDocumentCashByProperty(L"Lib.vqz", 7, document, true, false);
  ASSERT_NE(mass, nullptr);
  EXPECT_EQ(mass->property.name, L"Mass");
}

}  // namespace
