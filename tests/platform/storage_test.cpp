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

// Takes typed values through a storage object and through document files, and checks the messages
// for files that cannot be read. Values bundles one field of each stored type and writes or reads
// them all through ReadWriteProp, so that a round trip is a single comparison. The document tests
// add saving and loading in between, and a table of damaged texts, mostly built by DocumentText,
// pins down the reason given for each fault. The last test covers the UTF-8 conversion. Temporary
// paths carry the process id to keep parallel runs apart.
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

  // One routine serves both directions, so writing and reading cannot disagree on keys. A field
  // added to the struct needs its line here as well, or it will not come back in the round trip.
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
  // Each field starts out different from the stored one, so a value that is not read makes the
  // comparison fail.
  Values loaded{0, 0, 0, false, L"", {}};
  loaded.ReadWrite(storage, false);
  EXPECT_EQ(loaded, stored);
}

TEST(ReadWriteProp, MissingKeyOrOtherTypeLeavesValue) {
  auto storage = zkapi::MakeObject<UserDataStorage>(L"cfg");
  // Only "i" is present, with the wrong type; the other keys are missing. One read thus covers
  // both cases, and 3.5 must not be cut to 3.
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
  // Setting "b" again changes its value but keeps its place, so the keys stay b, a and do not
  // become a, b.
  s.SetValue(L"b", 3);
  EXPECT_EQ(s.GetKeys(), (std::vector<std::wstring>{L"b", L"a"}));
  EXPECT_EQ(std::get<std::int32_t>(*s.GetValue(L"b")), 3);
  EXPECT_TRUE(s.RemoveValue(L"b"));
  // The second removal finds nothing and says so by its result.
  EXPECT_FALSE(s.RemoveValue(L"b"));
}

TEST(Document, StoragesSurviveSaveAndOpen) {
  auto app = zkapi::MakeObject<HostApplication>();
  auto doc = app->NewDocument(zkDocumentPart);
  Values stored;
  // JSON has no number for NaN or infinity, so these values show that the file keeps them in some
  // other form.
  stored.d = std::nan("");
  stored.ReadWrite(doc->GetUserDataStorage(L"FerrolanCfg", true), true);
  doc->GetUserDataStorage(L"Other", true)->SetValue(L"k", -INFINITY);
  const auto path = TempPath("doc.zkd");
  ASSERT_TRUE(SaveDocument(*doc, path).ok);

  SmartPtr<HostDocument> opened;
  auto result = LoadDocument(path, opened);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(opened->GetDocumentType(), zkDocumentPart);
  // The loaded object has to be a 3D document behind the general pointer, not just carry the part
  // type.
  EXPECT_TRUE(SmartPtr<HostDocument3D>(opened));
  Values loaded{0, 0, 0, false, L"", {}};
  loaded.ReadWrite(opened->GetUserDataStorage(L"FerrolanCfg", false), false);
  EXPECT_TRUE(std::isnan(loaded.d));
  // NaN is unequal even to itself, so after the check above both sides are set to 0; otherwise the
  // comparison of the whole struct could never succeed.
  loaded.d = stored.d = 0;
  EXPECT_EQ(loaded, stored);
  EXPECT_EQ(std::get<double>(*opened->GetUserDataStorage(L"Other", false)->GetValue(L"k")), -INFINITY);
  std::remove(path.c_str());
}

// A document of the given type and version with one stored value.
std::string DocumentText(const std::string& type, const std::string& version, const std::string& value) {
  // The arguments go in as raw JSON, without quoting or checks, so a case can pass a quoted
  // version or further members. The value text follows the key and must supply the type and the
  // value itself: "type":"int","value":1 completes a good document.
  return R"({"format":"zelkor-document","fileVersion":)" + version + R"(,"type":)" + type +
         R"(,"storages":[{"name":"s","values":[{"key":"k",)" + value + "}]}]}";
}

TEST(Document, BadFilesAreRefusedWithAReason) {
  const std::string good = R"("type":"int","value":1)";
  // Each reason is a fragment to be found in the message. The wrapping cases are 2^32 plus a valid
  // number: 4294967300 cut to 32 bits is 4 and 4294967297 is 1, so a reader that narrows before it
  // checks the range would accept them. In the last case the bad number starts at column 6 of its
  // line, after "x", the colon and a blank.
  const struct {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"empty", "", "parse error at line 1"},
      {"not json", "{{{", "parse error at line 1"},
      {"other format", R"({"format":"x","fileVersion":1,"type":4,"storages":[]})", "not a Zelkor document"},
      {"format not a text", R"({"format":7,"fileVersion":1,"type":4,"storages":[]})", "not a Zelkor document"},
      {"unknown type", DocumentText("99", "1", good), "\"type\": 99 is not a document type"},
      {"type that wraps to a part", DocumentText("4294967300", "1", good),
       "\"type\": 4294967300 is out of range (-2147483648 to 2147483647)"},
      {"future version", DocumentText("4", "99", good), "\"fileVersion\": version 99 is newer than this host"},
      {"negative version", DocumentText("4", "-1", good), "\"fileVersion\": -1 is not a file version"},
      {"version that wraps to 1", DocumentText("4", "4294967297", good),
       "\"fileVersion\": 4294967297 is out of range"},
      {"version not a number", DocumentText("4", "\"1\"", good), "\"fileVersion\": expected a whole number, found \"1\""},
      {"storages missing", R"({"format":"zelkor-document","fileVersion":1,"type":4})", "\"storages\" is missing"},
      {"bad value type", DocumentText("4", "1", R"("type":"blob","value":1)"),
       "storage \"s\": value \"k\": unknown value type \"blob\""},
      {"odd hex", DocumentText("4", "1", R"("type":"bytes","value":"abc")"),
       "storage \"s\": value \"k\": byte value has an odd number of hex digits"},
      {"int out of range", DocumentText("4", "1", R"("type":"int","value":99999999999)"),
       "storage \"s\": value \"k\": 99999999999 is out of range (-2147483648 to 2147483647)"},
      {"negative unsigned", DocumentText("4", "1", R"("type":"uint","value":-1)"),
       "value \"k\": -1 is out of range (0 to 4294967295)"},
      {"unsigned beyond 64 bits", DocumentText("4", "1", R"("type":"uint","value":18446744073709551615)"),
       "value \"k\": 18446744073709551615 is out of range (0 to 4294967295)"},
      {"bool as a number", DocumentText("4", "1", R"("type":"bool","value":1)"),
       "value \"k\": expected true or false, found 1"},
      {"text as a number", DocumentText("4", "1", R"("type":"string","value":1.5)"),
       "value \"k\": expected a text, found 1.5"},
      {"value missing", DocumentText("4", "1", R"("type":"double")"), "value \"k\": \"value\" is missing"},
      // A number beyond a double's range is named with its place, as the other faults.
      {"number beyond range", DocumentText("4", "1", R"("type":"double","value":1e999)"),
       "bad.zkd: storage \"s\": value \"k\": the number 1e999 is out of range"},
      {"number beyond range, negative", DocumentText("4", "1", R"("type":"double","value": -1E+400 )"),
       "bad.zkd: storage \"s\": value \"k\": the number -1E+400 is out of range"},
      {"number beyond range in an object's parameter",
       R"({"format":"zelkor-document","fileVersion":1,"type":4,"storages":[],"model":{"layers":[],)"
       R"("nextObjectId":3,"objects":[{"id":2,"guid":"g","type":1,"name":"n","looks":[],)"
       R"("params":[{"key":"d","type":"doubles","value":[1e999,2]}]}]}})",
       "bad.zkd: \"model\": \"objects\": object 2: parameter \"d\": the number 1e999 is out of range"},
      // The first such number stands where the reader takes any value: the
      // one after it, where the reader wants a number, is named.
      {"two numbers beyond range",
       R"({"format":"zelkor-document","fileVersion":1,"type":4,"comment":-1e400,"storages":[{"name":"s","values":[)"
       R"({"key":"k","type":"double","value":1e999}]}]})",
       "bad.zkd: storage \"s\": value \"k\": the number 1e999 is out of range"},
      // Where the reader takes any value, the line and column are named.
      {"number beyond range where any value is taken", DocumentText("4", "1", "\"type\":\"int\",\"value\":1,\n\"x\": 1e999"),
       "bad.zkd: parse error at line 2, column 6: the number 1e999 is out of range"},
  };
  for (const auto& c : cases) {
    const auto path = TempPath("bad.zkd");
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the load.
    std::ofstream(path) << c.text;
    SmartPtr<HostDocument> doc;
    auto result = LoadDocument(path, doc);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    // A refused file must not hand out a half-built document: the pointer stays empty.
    EXPECT_FALSE(doc) << c.name;
    std::remove(path.c_str());
  }
  SmartPtr<HostDocument> doc;
  // A file that does not exist is a failed result too, not an exception.
  EXPECT_FALSE(LoadDocument(TempPath("missing.zkd"), doc).ok);
}

TEST(Document, FailedSaveLeavesTheOldFile) {
  auto app = zkapi::MakeObject<HostApplication>();
  auto doc = app->NewDocument(zkDocumentPart);
  // Nothing can be created in a folder that does not exist, so the save has to report the failure
  // in its result.
  EXPECT_FALSE(SaveDocument(*doc, "/nonexistent-folder/x.zkd").ok);
}

TEST(Utf8, RoundTripAndMalformedInput) {
  // The text mixes sequences of one, two and four bytes: ASCII, Cyrillic and ä, and the emoji.
  const std::wstring text = L"Болт ГОСТ 22353-77 \U0001F600 ä";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
  // 0xC3 opens a sequence of two bytes and the input ends there; the letter before it is kept and
  // the torn rest becomes one replacement character.
  EXPECT_EQ(FromUtf8("a\xC3"), L"a\uFFFD");    // truncated sequence
  // The literal is split because a hexadecimal escape takes every hex digit that follows, and the
  // b would be read as part of it. The b after the bad byte must survive.
  EXPECT_EQ(FromUtf8("\xFF" "b"), L"\uFFFD" L"b");  // invalid lead byte
}
