// The framework's records held by the configuration: maps of sizes, grid
// point lists, file names and specification settings.
#include <filesystem>

#include "config_support.h"
#include "mardune/FileNameHelper.h"
#include "mardune/FrameworkConfigs.h"
#include "mardune/SpcSyncParamStruct.h"

namespace config_test {
namespace {

using U = std::uint32_t;

// The form with an empty map must come back as a form without sizes, not vanish from the outer
// map. The number 77 shows that a form is stored as its number and read back even when it is not
// one of the named ones used here.
TEST_F(ConfigTest, SizeMapsPerFormRoundTrip) {
  KneePlateCfg knee;
  knee.m_typosizes[spf_knee_form1] = {{L"B", 100.0}, {L"H", 150.0}};
  knee.m_typosizes[spf_knee_form6] = {};
  knee.m_typosizes[static_cast<StiffeningPlateForm>(77)] = {{L"Ширина", 1.25}};
  auto storage = NewStorage();
  knee.readWriteConfig(L"k", storage, true);

  KneePlateCfg loaded;
  loaded.m_typosizes[spf_triangle] = {{L"X", 1.0}};  // replaced by the stored maps
  loaded.readWriteConfig(L"k", storage, false);
  EXPECT_EQ(loaded.m_typosizes, knee.m_typosizes);
  EXPECT_TRUE(app->Errors().empty());
}

struct MapDamage {
  const char* what;
  Entries stored;
  std::wstring key;
};

// The case names below become test names unchanged, so they must be single words.
class DamagedSizeMaps : public ConfigTest, public testing::WithParamInterface<MapDamage> {};

// An over-limit count anywhere in the maps loads none of them.
TEST_P(DamagedSizeMaps, KeepTheMapsAndAreReported) {
  auto storage = NewStorage();
  for (const auto& [key, value] : GetParam().stored) storage->SetValue(key, value);
  ButtKneePlateCfg cfg;
  // The map is filled beforehand so that keeping it can be told from clearing it.
  cfg.m_typosizes[bkf_trapezoid] = {{L"B", 60.0}};
  const auto before = cfg.m_typosizes;
  cfg.readWriteConfig(L"", storage, false);
  EXPECT_EQ(cfg.m_typosizes, before);
  const auto errors = app->Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(L"\"" + GetParam().key + L"\""), std::wstring::npos) << errors[0];
}

// The number in typosizesMap_1_Count is the place in the stored list, not the form, so the second
// case fails at the second form. The first form has been passed by then, and still nothing of the
// stored maps may be taken over.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSizeMaps,
    testing::Values(MapDamage{"forms", {{L"typosizesCount", U{0xFFFFFFFF}}}, L"typosizesCount"},
                    MapDamage{"names",
                              {{L"typosizesCount", U{2}}, {L"typosizesMap_1_Count", U{ConfigStorage::kMaxMapEntries + 1}}},
                              L"typosizesMap_1_Count"}),
    [](const auto& info) { return std::string(info.param.what); });

// Both ending maps are read by the same call, but each depends on its own count. The first has
// none stored and keeps L = 10; the second has a count of 1 and takes R = 5 from the name and
// value at index 0.
TEST_F(ConfigTest, AnEndingMapWithoutStoredCountIsKept) {
  BeltCfg belt;
  belt.m_firstEndingTyposizes = {{L"L", 10.0}};
  auto storage = NewStorage();
  storage->SetValue(L"secondEndingTyposizesCount", U{1});
  storage->SetValue(L"secondEndingTyposizesName_0", std::wstring(L"R"));
  storage->SetValue(L"secondEndingTyposizesValue_0", 5.0);
  belt.readWriteConfig(L"", storage, false);
  EXPECT_EQ(belt.m_firstEndingTyposizes, (VariableMap{{L"L", 10.0}}));
  EXPECT_EQ(belt.m_secondEndingTyposizes, (VariableMap{{L"R", 5.0}}));
}

struct PointsCase {
  const char* what;
  Bytes stored;
  std::vector<U> expected;
  bool reported;
};

class ExcludedPoints : public ConfigTest, public testing::WithParamInterface<PointsCase> {};

TEST_P(ExcludedPoints, LoadWhenWholeElseStayAndAreReported) {
  const PointsCase& c = GetParam();
  auto storage = NewStorage();
  storage->SetValue(L"excludedPoints", c.stored);
  GridCfg grid;
  // No case stores the point 9, so finding {9} after loading means the list was left alone. The
  // stored empty list, in contrast, does replace it.
  grid.m_excludedPoints = {9};
  grid.readWriteConfig(L"", storage, false);
  EXPECT_EQ(grid.m_excludedPoints, c.expected);
  EXPECT_EQ(app->Errors().size(), c.reported ? 1u : 0u);
}

// A point takes four bytes, lowest byte first, so 78 56 34 12 is 0x12345678 and eight bytes give
// two points. Five bytes are no whole number of points: the list is refused as a whole, although
// the first four bytes would give a valid 1.
INSTANTIATE_TEST_SUITE_P(Cases, ExcludedPoints,
                         testing::Values(PointsCase{"empty", {}, {}, false},
                                         PointsCase{"two", {1, 0, 0, 0, 0x78, 0x56, 0x34, 0x12}, {1, 0x12345678}, false},
                                         PointsCase{"cut_short", {1, 0, 0, 0, 2}, {9}, true}),
                         [](const auto& info) { return std::string(info.param.what); });

struct FileNameCase {
  const char* what;
  std::wstring fileName;
  std::wstring fullName;
  std::wstring expected;  // "@" stands for the plug-in's folder
  // Set for a file the user keeps with the document (empty for a part never
  // saved); unset for a file looked for by the plain rule.
  std::optional<std::wstring> documentFolder;
};

class FullFileName : public ConfigTest, public testing::WithParamInterface<FileNameCase> {};

// A full name is kept when its file is there, else derived. A file the user
// keeps with the document: a project moved as a whole finds it beside the
// document, before a file of that name in the plug-in's folder; one found
// nowhere is named as it was chosen.
TEST_P(FullFileName, IsKeptWhenItExistsElseLookedFor) {
  const FileNameCase& c = GetParam();
  FileNameHelper file(c.fileName);
  file.SetFullFileName(c.fullName);
  // No folder and an empty folder are different cases. For lib.zla with a missing full name, the
  // plain rule gives the path in the plug-in's folder, while the rule for files kept with the
  // document leaves the chosen path when the file is found nowhere.
  if (c.documentFolder)
    file.InitFullFileName(GetFerrolanResModule(), *c.documentFolder);
  else
    file.InitFullFileName(GetFerrolanResModule());
  std::wstring expected = c.expected;
  // The plug-in's folder is filled in here, while the test runs, so the case table need not know
  // it. The folder ends with a separator, as the rest of the name is joined on directly.
  if (!expected.empty() && expected[0] == L'@') expected = PluginFolder() + expected.substr(1);
  EXPECT_EQ(file.GetFullFileName(), expected);
}

// These are set before any test's set-up runs, so InsulationFixture must not depend on it.
// kExisting and kBeside hold the same path in two roles: a full name whose file is there, and the
// place found beside the document.
const std::wstring kExisting = InsulationFixture("two_sections") + L"InsulationData.xml";
const std::wstring kDocumentFolder = InsulationFixture("two_sections");
const std::wstring kBeside = kDocumentFolder + L"InsulationData.xml";

// A full name may carry an entry after a bar: the file before the bar decides whether the name is
// kept, and the entry stays in the result. In beside_before_plugin the result lacks the
// Insulations folder, so beside the document the file is found by the last part of its name.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullFileName,
    testing::Values(
        FileNameCase{"no_full_name", L"Rolled metal.zla", L"", L"@Rolled metal.zla", std::nullopt},
        FileNameCase{"missing_full_name", L"lib.zla", L"/no/such/lib.zla", L"@lib.zla", std::nullopt},
        FileNameCase{"existing_full_name", L"other.zla", kExisting, kExisting, std::nullopt},
        FileNameCase{"existing_library_with_entry", L"x.zla", kExisting + L"|Entry", kExisting + L"|Entry",
                     std::nullopt},
        FileNameCase{"absolute_file_name", L"/opt/lib.zla", L"", L"/opt/lib.zla", std::nullopt},
        FileNameCase{"empty_file_name", L"", L"/no/such/lib.zla", L"/no/such/lib.zla", std::nullopt},
        FileNameCase{"moved_with_the_document", L"InsulationData.xml", L"/no/such/InsulationData.xml",
                     kBeside, kDocumentFolder},
        // the plug-in's folder holds Insulations/InsulationData.xml too
        FileNameCase{"beside_before_plugin", L"Insulations/InsulationData.xml", L"/no/such/x.xml",
                     kBeside, kDocumentFolder},
        FileNameCase{"in_the_plugin_folder", L"StandartSolutions.zla", L"/no/such/StandartSolutions.zla",
                     L"@StandartSolutions.zla", kDocumentFolder},
        FileNameCase{"nowhere_keeps_the_choice", L"lib.zla", L"/no/such/lib.zla", L"/no/such/lib.zla", kDocumentFolder},
        FileNameCase{"never_saved_keeps_the_choice", L"InsulationData.xml", L"/no/such/InsulationData.xml",
                     L"/no/such/InsulationData.xml", L""},
        FileNameCase{"bare_name_never_saved", L"lib.zla", L"", L"@lib.zla", L""},
        FileNameCase{"kept_existing_full_name", L"x.zla", kExisting + L"|Entry",
                     kExisting + L"|Entry", kDocumentFolder},
        FileNameCase{"kept_empty_file_name", L"", L"/no/such/lib.zla", L"/no/such/lib.zla", kDocumentFolder}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(ConfigTest, PlacesOfAFileKeptWithTheDocumentLeaveOutTheChosenOne) {
  FileNameHelper file(L"lib.zla");
  file.SetFullFileName(L"/old/place/lib.zla");
  // The places come in the order of search, the document's folder first. A folder given without a
  // trailing separator gets one, so /moved becomes /moved/lib.zla.
  EXPECT_EQ(file.OtherPlaces(GetFerrolanResModule(), L"/moved"),
            (std::vector<std::wstring>{L"/moved/lib.zla", PluginFolder() + L"lib.zla"}));
  // Now the chosen file is the one in the plug-in's folder, which drops out, and an empty document
  // folder adds no place. Nothing is left to look for.
  file.SetFullFileName(PluginFolder() + L"lib.zla");
  EXPECT_EQ(file.OtherPlaces(GetFerrolanResModule(), L""), std::vector<std::wstring>{});
}

// Loading gives back both names as they were written. It does not look for the file or derive a
// new path; that is left to InitFullFileName.
TEST_F(ConfigTest, FileNamesStoreBothNames) {
  FileNameHelper file(L"parts.zqf");
  file.SetFullFileName(L"/lib/parts.zqf");
  auto storage = NewStorage();
  file.readWriteConfig(L"cfgZqfFile", storage, true);
  FileNameHelper loaded;
  loaded.readWriteConfig(L"cfgZqfFile", storage, false);
  EXPECT_EQ(loaded.GetFileName(), L"parts.zqf");
  EXPECT_EQ(loaded.GetFullFileName(), L"/lib/parts.zqf");
}

TEST(SpcSyncParamStruct, AssignCopiesEveryMemberAndSurvivesItself) {
  // A member added to the structure needs a line here with a value other than its default.
  // Otherwise the comparison below would pass even if Assign forgot it.
  SpcSyncParamStruct source;
  source.m_lengthAdd = false;
  source.m_thickAdd = false;
  source.m_flatDimsAdd = false;
  source.m_thicknessLengthUnit = 3;
  source.m_massAdd = false;
  source.m_massUnit = 0;
  source.m_squareUnit = 2;
  source.m_addNameUnit = false;
  source.m_valueType = 2;
  source.m_sectionNum = 35;
  source.m_sectionName = L"Материалы";
  source.m_rounding = 6;
  source.m_roundingMass = 8;
  SpcSyncParamStruct target;
  target.Assign(source);
  // The comparison goes through what readWriteConfig writes, so a member that is not stored is not
  // checked here.
  auto stored = [](SpcSyncParamStruct& s) {
    auto storage = NewStorage();
    readWriteConfig(s, L"", storage, true);
    return storage->writes;
  };
  EXPECT_EQ(stored(target), stored(source));
  // The section name is the member to watch in assigning to itself: an Assign that cleared the
  // target first would lose the text.
  target.Assign(target);
  EXPECT_EQ(target.m_sectionName, L"Материалы");
}

TEST(SPCParam, SectionNumbersAndTypesCorrespond) {
  // Getting each type back from its number also proves that the five numbers differ. The value
  // 0xFFFFFFFF stands for unknown in both directions, so none of the five may have it.
  for (SPCSectionType type : {spSecAssemUnits, spSecDetail, spSecStandartProducts, spSecOtherProducts, spSecMaterials}) {
    const U number = SPCParam::GetSectionByType(type);
    EXPECT_NE(number, 0xFFFFFFFFu);
    EXPECT_EQ(SPCParam::GetTypeBySection(number), type);
  }
  EXPECT_EQ(SPCParam::GetSectionByType(spSecUnknown), 0xFFFFFFFFu);
  EXPECT_EQ(SPCParam::GetTypeBySection(0xFFFFFFFFu), spSecUnknown);
}

TEST(SystemPaths, TemplatesLieInTheHostProgramsFolder) {
  // On Linux this link leads to the running program, here the test program itself, which takes the
  // host's place. Templates are expected in a subfolder beside it, binary files directly in its
  // folder.
  const auto program = std::filesystem::read_symlink("/proc/self/exe");
  const std::wstring folder = zkhost::FromUtf8(program.parent_path().string()) + L"/";
  EXPECT_EQ(ZelkorAppl::GetFullPathFromSystemPath(L"a.zdt", zkTemplates), folder + L"Templates/a.zdt");
  EXPECT_EQ(ZelkorAppl::GetFullPathFromSystemPath(L"IFCCore.dll", zkBinaryFiles), folder + L"IFCCore.dll");
}

}  // namespace
}  // namespace config_test
