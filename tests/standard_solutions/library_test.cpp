// The standard-solution library: entries saved, listed, extracted and
// written back on a library of the test's own, and damaged libraries and
// entries refused without changing anything.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "mardune/SolutionLibrary.h"
#include "library_support.h"
#include "hostile_input.h"
#include "scratch_folder.h"
#include "standard_solutions/StdSolutionLibrary.h"

namespace fs = std::filesystem;

namespace {

using ZelkorAppl::LibraryEntry;

// The files extracted by this process that are still there.
std::size_t ExtractedFilesLeft() {
  const std::string prefix = "zk_document_" + std::to_string(::getpid()) + "_";
  std::size_t count = 0;
  for (const auto& file : fs::directory_iterator(fs::temp_directory_path()))
    count += file.path().filename().string().rfind(prefix, 0) == 0;
  return count;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class Library : public std_test::LibraryFixture {
protected:
  // The active part with a plate, type and table saved to a file.
  std::wstring SavedSolution(StandartSolutionType type, const KnotParamTable& table) {
    Plate();
    const IZelkorDocument3DPtr doc(document);
    WriteSolutionType(doc, type);
    WriteKnotParamsData(doc, table);
    const std::wstring file = (folder / "knot.zkd").wstring();
    std::wstring error;
    EXPECT_TRUE(ZelkorAppl::SavePartDocument(doc, file, &error)) << error;
    return file;
  }

  // A library with the entry "Base/B1.zpd" of a pillar base with one row.
  void AddBaseSolution() {
    KnotParamTable table;
    table[kDefaultParamRowName];
    std::wstring error;
    ASSERT_TRUE(ZelkorAppl::AddFragmentToLibrary(library, SavedSolution(sst_pillar_base, table), L"B1",
                                                 kStdSolutionExt, L"Base", L"Column base, 4 anchors", &error))
        << error;
  }

};

TEST_F(Library, ShippedLibraryIsEmpty) {
  std::vector<LibraryEntry> entries{LibraryEntry{}};
  std::wstring error;
  ASSERT_TRUE(ZelkorAppl::ListLibrary(library, entries, &error)) << error;
  EXPECT_TRUE(entries.empty());
}

TEST_F(Library, SavedEntryIsListedAndExtractedWithTypeTableAndObjects) {
  AddBaseSolution();
  std::vector<LibraryEntry> entries;
  ASSERT_TRUE(ZelkorAppl::ListLibrary(library, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, L"Base/B1.zpd");
  EXPECT_EQ(entries[0].section, L"Base");
  EXPECT_EQ(entries[0].fileName, L"B1.zpd");
  EXPECT_EQ(entries[0].description, L"Column base, 4 anchors");

  ExtractedSolution solution;
  std::wstring error;
  ASSERT_TRUE(solution.Extract(library, L"B1.zpd", &error)) << error;
  EXPECT_EQ(ReadSolutionType(solution.Document()), sst_pillar_base);
  KnotParamTable table;
  ReadKnotParamsData(solution.Document(), table);
  EXPECT_EQ(table.size(), 1u);
  EXPECT_TRUE(table.count(kDefaultParamRowName));
  EXPECT_EQ(solution.Document()->GetTopPart()->GetModelObjects().size(),
            document->GetTopPart()->GetModelObjects().size());
}

// Extracted copies go when another is extracted, on Remove and with the holder.
TEST_F(Library, ExtractedCopiesAreRemoved) {
  AddBaseSolution();
  const std::size_t before = ExtractedFilesLeft();
  {
    ExtractedSolution solution;
    ASSERT_TRUE(solution.Extract(library, L"Base/B1.zpd"));
    const std::wstring first = solution.Path();
    ASSERT_TRUE(solution.Extract(library, L"B1.zpd"));
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(ExtractedFilesLeft(), before + 1);
    solution.Remove();
    EXPECT_EQ(ExtractedFilesLeft(), before);
    ASSERT_TRUE(solution.Extract(library, L"B1.zpd"));
  }
  EXPECT_EQ(ExtractedFilesLeft(), before);
}

TEST_F(Library, NamesAreUniqueWithoutRegardToCase) {
  AddBaseSolution();
  EXPECT_FALSE(IsSolutionNameUnique(library, L"B1"));
  EXPECT_FALSE(IsSolutionNameUnique(library, L"b1"));
  EXPECT_TRUE(IsSolutionNameUnique(library, L"B2"));
  ASSERT_TRUE(ZelkorAppl::AddFragmentToLibrary(library, (folder / "knot.zkd").wstring(), L"Типовое соединение",
                                               kStdSolutionExt, L"", L""));
  EXPECT_FALSE(IsSolutionNameUnique(library, L"ТИПОВОЕ СОЕДИНЕНИЕ"));
  EXPECT_TRUE(IsSolutionNameUnique(library, L"Типовое соединение 2"));
  // The same name in another library is free.
  EXPECT_TRUE(IsSolutionNameUnique(NewLibrary("other.zla"), L"B1"));
}

TEST_F(Library, RefusedAdditionsLeaveTheLibraryAsItWas) {
  AddBaseSolution();
  const std::string before = test_files::FileBytes(folder / "lib.zla");
  const std::wstring file = (folder / "knot.zkd").wstring();
  struct Case {
    const wchar_t* what;
    std::wstring file, name, section;
  } const cases[] = {
      {L"the same entry", file, L"B1", L"Base"},
      {L"an empty name", file, L"", L"Base"},
      {L"a folder in the name", file, L"../B2", L"Base"},
      {L"a folder in the section", file, L"B2", L"a/b"},
      {L"no document file", (folder / "missing.zkd").wstring(), L"B2", L"Base"},
  };
  for (const Case& c : cases) {
    std::wstring error;
    EXPECT_FALSE(ZelkorAppl::AddFragmentToLibrary(library, c.file, c.name, kStdSolutionExt, c.section, L"", &error))
        << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(test_files::FileBytes(folder / "lib.zla"), before) << c.what;
  }
  std::wstring error;
  EXPECT_FALSE(ZelkorAppl::AddFragmentToLibrary((folder / "none.zla").wstring(), file, L"B2", kStdSolutionExt, L"",
                                                L"", &error));
  EXPECT_FALSE(fs::exists(folder / "none.zla"));
}

TEST_F(Library, TableWrittenBackKeepsNameSectionAndDescription) {
  AddBaseSolution();
  KnotParamTable table;
  table[kDefaultParamRowName];
  table[L"Heavy"];
  std::wstring error;
  ASSERT_TRUE(RewriteStandartSolutionParamTable(library, L"B1.zpd", table, &error)) << error;
  std::vector<LibraryEntry> entries;
  ASSERT_TRUE(ZelkorAppl::ListLibrary(library, entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, L"Base/B1.zpd");
  EXPECT_EQ(entries[0].description, L"Column base, 4 anchors");
  ExtractedSolution solution;
  ASSERT_TRUE(solution.Extract(library, L"B1.zpd"));
  KnotParamTable read;
  ReadKnotParamsData(solution.Document(), read);
  EXPECT_EQ(read.size(), 2u);
  EXPECT_TRUE(read.count(L"Heavy"));
}

// A library from elsewhere that is damaged is refused by every use, with a
// reason, and neither it nor a temporary copy is left changed.
TEST_F(Library, DamagedLibrariesAreRefused) {
  AddBaseSolution();
  const std::string good = test_files::FileBytes(folder / "lib.zla");
  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"cut before its directory end", good.substr(0, good.size() - 4)},
      {"no archive", "this is not a library"},
      {"empty", ""},
  };
  const std::wstring file = (folder / "knot.zkd").wstring();
  const std::size_t filesBefore = ExtractedFilesLeft();
  for (const Case& c : cases) {
    WriteBytes(folder / "lib.zla", c.bytes);
    std::vector<LibraryEntry> entries;
    std::wstring error;
    EXPECT_FALSE(ZelkorAppl::ListLibrary(library, entries, &error)) << c.what;
    EXPECT_NE(error.find(L"lib.zla"), std::wstring::npos) << c.what;
    ExtractedSolution solution;
    EXPECT_FALSE(solution.Extract(library, L"B1.zpd")) << c.what;
    EXPECT_FALSE(ZelkorAppl::AddFragmentToLibrary(library, file, L"B2", kStdSolutionExt, L"Base", L"")) << c.what;
    EXPECT_FALSE(RewriteStandartSolutionParamTable(library, L"B1.zpd", {})) << c.what;
    EXPECT_FALSE(IsSolutionNameUnique(library, L"B2")) << c.what;
    EXPECT_EQ(test_files::FileBytes(folder / "lib.zla"), c.bytes) << c.what;
    EXPECT_EQ(ExtractedFilesLeft(), filesBefore) << c.what;
  }
  std::vector<LibraryEntry> entries;
  EXPECT_FALSE(ZelkorAppl::ListLibrary(folder.wstring(), entries));  // a folder
}

// An entry whose bytes were damaged, or which holds no document, is not
// extracted, and writing a table back does not replace it.
TEST_F(Library, DamagedEntriesAreRefusedAndNotReplaced) {
  AddBaseSolution();
  std::string damaged = test_files::FileBytes(folder / "lib.zla");
  // The entry's data starts after its local header (30 bytes), name and extra field.
  const std::size_t nameLength = static_cast<unsigned char>(damaged[26]) | static_cast<unsigned char>(damaged[27]) << 8;
  const std::size_t extraLength = static_cast<unsigned char>(damaged[28]) | static_cast<unsigned char>(damaged[29]) << 8;
  damaged[30 + nameLength + extraLength + 8] ^= 0x5A;
  WriteBytes(folder / "lib.zla", damaged);
  const std::size_t filesBefore = ExtractedFilesLeft();
  ExtractedSolution solution;
  std::wstring error;
  EXPECT_FALSE(solution.Extract(library, L"B1.zpd", &error));
  EXPECT_NE(error.find(L"B1.zpd"), std::wstring::npos);
  EXPECT_FALSE(RewriteStandartSolutionParamTable(library, L"B1.zpd", {}));
  EXPECT_EQ(test_files::FileBytes(folder / "lib.zla"), damaged);
  EXPECT_EQ(ExtractedFilesLeft(), filesBefore);

  // A sound archive whose entry is no part document.
  const std::wstring textLibrary = NewLibrary("text.zla");
  WriteBytes(folder / "note.zkd", "{ not a document");
  ASSERT_TRUE(ZelkorAppl::AddFragmentToLibrary(textLibrary, (folder / "note.zkd").wstring(), L"N", kStdSolutionExt,
                                               L"", L""));
  const std::string before = test_files::FileBytes(folder / "text.zla");
  EXPECT_FALSE(solution.Extract(textLibrary, L"N.zpd"));
  EXPECT_FALSE(RewriteStandartSolutionParamTable(textLibrary, L"N.zpd", {}));
  EXPECT_EQ(test_files::FileBytes(folder / "text.zla"), before);
  EXPECT_EQ(ExtractedFilesLeft(), filesBefore);
  EXPECT_FALSE(solution.Extract(library, L"missing.zpd"));
}

// An entry whose headers declare it smaller than its data is refused with
// that reason, not with the archive's "No error".
TEST_F(Library, AnEntryDeclaredTooSmallIsRefusedSayingSo) {
  AddBaseSolution();
  std::string damaged = test_files::FileBytes(folder / "lib.zla");
  // The uncompressed size: at 22 in the local header, at 24 in the entry of
  // the central directory.
  const auto shrink = [&](std::size_t at) {
    std::uint32_t size = 0;
    std::memcpy(&size, damaged.data() + at, 4);
    ASSERT_GT(size, 10u);
    size -= 10;
    std::memcpy(damaged.data() + at, &size, 4);
  };
  shrink(22);
  const std::size_t central = damaged.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  shrink(central + 24);
  WriteBytes(folder / "lib.zla", damaged);
  ExtractedSolution solution;
  std::wstring error;
  EXPECT_FALSE(solution.Extract(library, L"B1.zpd", &error));
  EXPECT_NE(error.find(L"B1.zpd"), std::wstring::npos) << std::string(error.begin(), error.end());
  EXPECT_EQ(error.find(L"No error"), std::wstring::npos) << std::string(error.begin(), error.end());
  EXPECT_NE(error.find(L"declared size"), std::wstring::npos) << std::string(error.begin(), error.end());
}

// An entry of a sound archive that holds no sound part document is refused
// naming the entry and its library (not the copy it was read through), and
// no copy is left.
TEST_F(Library, EntriesOfNoSoundDocumentAreRefusedByTheirName) {
  struct Case {
    const char* what;
    std::string bytes;
    const wchar_t* reason;
  } const cases[] = {
      {"no JSON", "{ not a document", L"parse error"},
      {"nested 100000 levels deep", test_files::DeeplyNestedDocument(100000), L"values nested deeper than 512 levels"},
      {"a drawing", R"({"format": "zelkor-document", "fileVersion": 1, "type": 1, "storages": []})",
       L"holds no part document"},
  };
  const std::size_t filesBefore = ExtractedFilesLeft();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(folder / "note.zkd", c.bytes);
    const std::wstring textLibrary = NewLibrary(std::string("text") + std::to_string(&c - cases) + ".zla");
    ASSERT_TRUE(ZelkorAppl::AddFragmentToLibrary(textLibrary, (folder / "note.zkd").wstring(), L"N", kStdSolutionExt,
                                                 L"Notes", L""));
    ExtractedSolution solution;
    std::wstring error;
    EXPECT_FALSE(solution.Extract(textLibrary, L"N.zpd", &error));
    EXPECT_EQ(error.rfind(L"the entry N.zpd of " + textLibrary, 0), 0u) << std::string(error.begin(), error.end());
    EXPECT_NE(error.find(c.reason), std::wstring::npos) << std::string(error.begin(), error.end());
    EXPECT_EQ(error.find(L"zk_document_"), std::wstring::npos);
    EXPECT_EQ(ExtractedFilesLeft(), filesBefore);
  }
}

}  // namespace

namespace {

class SampleLibrary : public std_test::Fixture {};

}  // namespace

// The sample library shipped beside the plug-in, made by the save command
// from the example sessions: each entry under its type's section reads back
// as that type, with its base-member copies marked, the joint's plate and
// hole group (the end plate's with its bolts' fastening too), and a
// parameter row holding the plate's set.
TEST_F(SampleLibrary, EveryShippedSolutionReadsBack) {
  const std::wstring library = (test_paths::PluginDir() / "SampleSolutions.zla").wstring();
  std::vector<LibraryEntry> entries;
  std::wstring error;
  ASSERT_TRUE(ZelkorAppl::ListLibrary(library, entries, &error)) << std::string(error.begin(), error.end());
  struct Expected {
    StandartSolutionType type;
    std::size_t members;
    std::size_t knot;
  } const expected[] = {{sst_pillar_base, 1, 2}, {sst_pillar_beam_join, 2, 3}, {sst_beam_beam_join, 2, 2}};
  ASSERT_EQ(entries.size(), std::size(expected));
  auto editor = MakeEditor();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    editor->SetSolutionType(expected[i].type);
    EXPECT_EQ(entries[i].section, editor->GetCurrentSolutionTypeName());
    EXPECT_FALSE(entries[i].description.empty());
    ExtractedSolution solution;
    ASSERT_TRUE(solution.Extract(library, entries[i].path, &error)) << std::string(error.begin(), error.end());
    EXPECT_EQ(ReadSolutionType(solution.Document()), expected[i].type);
    std::size_t members = 0, knot = 0;
    for (const IModelObjectPtr& object : solution.Document()->GetTopPart()->GetModelObjects()) {
      EXPECT_TRUE(IUserObject3DPtr(object)->IsInModel());
      if (editor->IsBaseObject(ZelkorAppl::GetBodyObj(object)))
        ++members;
      else
        ++knot;
    }
    EXPECT_EQ(members, expected[i].members);
    EXPECT_EQ(knot, expected[i].knot);
    KnotParamTable table;
    ReadKnotParamsData(solution.Document(), table);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.begin()->first, kDefaultParamRowName);
    EXPECT_FALSE(table.begin()->second.empty());
  }
}
