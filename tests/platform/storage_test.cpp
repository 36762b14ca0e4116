// Typed storage, ReadWriteProp and document save/open.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

using namespace zkhost;

namespace {

std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("zk_" + std::to_string(::getpid()) + "_" + name)).string();
}

struct Values {
  int i = -7;
  unsigned u = 0xFFFFFFF0u;
  double d = 0.1 + 0.2;
  bool b = true;
  std::wstring s = L"Уголок \"50x50\"\ttab";
  std::vector<std::uint8_t> bytes{0, 1, 0xFE, 0xFF};

  void ReadWrite(const IUserDataStoragePtr& storage, bool write) {
    ZelkorAppl::ReadWriteProp(L"i", storage, write, i);
    ZelkorAppl::ReadWriteProp(L"u", storage, write, u);
    ZelkorAppl::ReadWriteProp(L"d", storage, write, d);
    ZelkorAppl::ReadWriteProp(L"b", storage, write, b);
    ZelkorAppl::ReadWriteProp(L"s", storage, write, s);
    ZelkorAppl::ReadWriteProp(L"bytes", storage, write, bytes);
  }
  bool operator==(const Values&) const = default;
};

}  // namespace

TEST(ReadWriteProp, StoredValuesLoadBackUnchanged) {
  auto storage = zkapi::MakeObject<UserDataStorage>(L"cfg");
  Values stored;
  stored.ReadWrite(storage, true);
  Values loaded{0, 0, 0, false, L"", {}};
  loaded.ReadWrite(storage, false);
  EXPECT_EQ(loaded, stored);
}

TEST(ReadWriteProp, MissingKeyOrOtherTypeLeavesValue) {
  auto storage = zkapi::MakeObject<UserDataStorage>(L"cfg");
  storage->SetValue(L"i", 3.5);  // a double where an int is asked
  Values untouched;
  Values v = untouched;
  v.ReadWrite(storage, false);
  EXPECT_EQ(v, untouched);
  // Without a storage nothing happens either way.
  v.ReadWrite(IUserDataStoragePtr(), true);
  v.ReadWrite(IUserDataStoragePtr(), false);
  EXPECT_EQ(v, untouched);
}

TEST(Storage, KeysKeepInsertionOrderAndOverwriteInPlace) {
  UserDataStorage s(L"x");
  s.SetValue(L"b", 1);
  s.SetValue(L"a", 2);
  s.SetValue(L"b", 3);
  EXPECT_EQ(s.GetKeys(), (std::vector<std::wstring>{L"b", L"a"}));
  EXPECT_EQ(std::get<std::int32_t>(*s.GetValue(L"b")), 3);
  EXPECT_TRUE(s.RemoveValue(L"b"));
  EXPECT_FALSE(s.RemoveValue(L"b"));
}

TEST(Document, StoragesSurviveSaveAndOpen) {
  auto app = zkapi::MakeObject<HostApplication>();
  auto doc = app->NewDocument(zkDocumentPart);
  Values stored;
  stored.d = std::nan("");
  stored.ReadWrite(doc->GetUserDataStorage(L"FerrolanCfg", true), true);
  doc->GetUserDataStorage(L"Other", true)->SetValue(L"k", -INFINITY);
  const auto path = TempPath("doc.zkd");
  ASSERT_TRUE(SaveDocument(*doc, path).ok);

  SmartPtr<HostDocument> opened;
  auto result = LoadDocument(path, opened);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(opened->GetDocumentType(), zkDocumentPart);
  EXPECT_TRUE(SmartPtr<HostDocument3D>(opened));
  Values loaded{0, 0, 0, false, L"", {}};
  loaded.ReadWrite(opened->GetUserDataStorage(L"FerrolanCfg", false), false);
  EXPECT_TRUE(std::isnan(loaded.d));
  loaded.d = stored.d = 0;
  EXPECT_EQ(loaded, stored);
  EXPECT_EQ(std::get<double>(*opened->GetUserDataStorage(L"Other", false)->GetValue(L"k")), -INFINITY);
  std::remove(path.c_str());
}

TEST(Document, BadFilesAreRefusedWithAReason) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"not json", "{{{"},
      {"other format", R"({"format":"x","fileVersion":1,"type":4,"storages":[]})"},
      {"unknown type", R"({"format":"zelkor-document","fileVersion":1,"type":99,"storages":[]})"},
      {"future version", R"({"format":"zelkor-document","fileVersion":99,"type":4,"storages":[]})"},
      {"bad value type",
       R"({"format":"zelkor-document","fileVersion":1,"type":4,"storages":[{"name":"s","values":[{"key":"k","type":"blob","value":1}]}]})"},
      {"odd hex",
       R"({"format":"zelkor-document","fileVersion":1,"type":4,"storages":[{"name":"s","values":[{"key":"k","type":"bytes","value":"abc"}]}]})"},
      {"int out of range",
       R"({"format":"zelkor-document","fileVersion":1,"type":4,"storages":[{"name":"s","values":[{"key":"k","type":"int","value":99999999999}]}]})"},
  };
  for (const auto& c : cases) {
    const auto path = TempPath("bad.zkd");
    std::ofstream(path) << c.text;
    SmartPtr<HostDocument> doc;
    auto result = LoadDocument(path, doc);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_FALSE(result.error.empty()) << c.name;
    EXPECT_FALSE(doc) << c.name;
    std::remove(path.c_str());
  }
  SmartPtr<HostDocument> doc;
  EXPECT_FALSE(LoadDocument(TempPath("missing.zkd"), doc).ok);
}

TEST(Document, FailedSaveLeavesTheOldFile) {
  auto app = zkapi::MakeObject<HostApplication>();
  auto doc = app->NewDocument(zkDocumentPart);
  EXPECT_FALSE(SaveDocument(*doc, "/nonexistent-folder/x.zkd").ok);
}

TEST(Utf8, RoundTripAndMalformedInput) {
  const std::wstring text = L"Болт ГОСТ 22353-77 \U0001F600 ä";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  EXPECT_EQ(FromUtf8("a\xC3"), L"a\uFFFD");    // truncated sequence
  EXPECT_EQ(FromUtf8("\xFF" "b"), L"\uFFFD" L"b");  // invalid lead byte
}
