// The insulation types file: what is read from it, what is passed over, and
// the first type that gives the configuration its starting values.
#include "config_support.h"
#include "core/InsulationTypes.h"

namespace config_test {
namespace {

struct TypeView {
  std::wstring name;
  std::vector<InsulationMaterial> materials;
  std::vector<std::wstring> knots;
  bool operator==(const TypeView&) const = default;
};

std::vector<TypeView> View(const InsulationTypesParam& table) {
  std::vector<TypeView> out;
  for (const auto& [name, materials, knots] : table.m_types) out.push_back({name, materials, knots});
  return out;
}

void PrintTo(const TypeView& type, std::ostream* os) {
  *os << zkhost::ToUtf8(type.name) << " (" << type.materials.size() << " materials, " << type.knots.size()
      << " knots)";
}

struct FileCase {
  const char* fixture;
  std::vector<TypeView> expected;
};

class InsulationFile : public ConfigTest, public testing::WithParamInterface<FileCase> {};

TEST_P(InsulationFile, ReadsTheTypesItShould) {
  InsulationTypesParam table;
  EXPECT_EQ(table.InitByPath(InsulationFixture(GetParam().fixture)), !GetParam().expected.empty());
  EXPECT_EQ(View(table), GetParam().expected);
  EXPECT_TRUE(app->Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, InsulationFile,
    testing::Values(
        FileCase{"two_sections",
                 {{L"Wool", {{L"Mat 100", 100.0}, {L"Slab 125", 125.5}}, {L"Bands", L"Pins"}},
                  {L"Foam glass", {{L"Block", 115.0}}, {}},
                  {L"Пенополиуретан", {}, {L"Напыление"}}}},
        FileCase{"skipped_entries", {{L"Wool", {{L"Mat", 100.0}}, {L"Bands"}}, {L"Empty", {}, {}}}},
        FileCase{"other_first_child", {}},
        FileCase{"knots_only", {{L"Knots only", {}, {L"Bands"}}, {L"Second", {{L"Mat", 100.0}}, {L"Pins"}}}},
        FileCase{"utf16", {{L"Минеральная вата", {{L"Маты М-100", 100.0}}, {L"Бандажи"}}}}),
    [](const auto& info) { return std::string(info.param.fixture); });

TEST_F(ConfigTest, NoFolderOrNoFileReadsNothingAndKeepsTheTable) {
  InsulationTypesParam table;
  ASSERT_TRUE(table.InitByPath(InsulationFixture("knots_only")));
  const auto before = View(table);
  EXPECT_FALSE(table.InitByPath(L""));
  EXPECT_FALSE(table.InitByPath(InsulationFixture("")));  // folder without the file
  EXPECT_EQ(View(table), before);

  InsulationTypesParam empty;
  EXPECT_FALSE(empty.InitByPath(L""));
  EXPECT_FALSE(empty.InitByPath(L"/no/such/folder/"));
  EXPECT_TRUE(empty.m_types.empty());
}

TEST_F(ConfigTest, AFolderWithoutTrailingSeparatorFindsItsFile) {
  std::wstring folder = InsulationFixture("knots_only");
  folder.pop_back();
  InsulationTypesParam table;
  EXPECT_TRUE(table.InitByPath(folder));
  EXPECT_EQ(table.m_types.size(), 2u);
}

TEST_F(ConfigTest, ReadingTwiceAppendsTheTypesAgain) {
  InsulationTypesParam table;
  table.InitByPath(InsulationFixture("two_sections"));
  table.InitByPath(InsulationFixture("two_sections"));
  ASSERT_EQ(table.m_types.size(), 6u);
  EXPECT_EQ(View(table)[3], View(table)[0]);
}

// A density none a material has (no number, not above zero, one written in
// g/cm3 rather than kg/m3), or none at all, is reported, one error a
// material, and its material is not offered; the others of its type are.
// So is a material given a second time (М-125 of 250): it was offered and
// then given the first one's density.
TEST_F(ConfigTest, AMaterialOfNoUsableDensityIsReportedAndLeftOut) {
  InsulationTypesParam table;
  EXPECT_TRUE(table.InitByPath(InsulationFixture("bad_density")));
  ASSERT_FALSE(table.m_types.empty());
  const auto& materials = std::get<1>(table.m_types.front());
  for (const auto& [name, density] : materials) {
    EXPECT_GT(density, 0.0) << zkhost::ToUtf8(name);
    for (const wchar_t* left : {L"Маты прошивные М-75", L"Маты прошивные М-100", L"Маты прошивные М-150",
                                L"Маты прошивные М-200", L"Маты прошивные М-250"})
      EXPECT_NE(name, left);
  }
  EXPECT_EQ(materials.size(), 5u);
  EXPECT_EQ(materials.front(), std::make_pair(std::wstring(L"Маты прошивные М-125"), 125.0));
  EXPECT_EQ(app->Errors().size(), 6u);
}

TEST_F(ConfigTest, AMalformedFileAddsNothingAndIsReported) {
  InsulationTypesParam table;
  EXPECT_FALSE(table.InitByPath(InsulationFixture("malformed")));
  EXPECT_TRUE(table.m_types.empty());
  const auto errors = app->Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The test's dictionary gives a text without placeholders, so it is shown
  // as it stands; the shipped texts name the file, the reason and the byte.
  EXPECT_EQ(errors[0], TextOf(14120));
}

// A folder named like the file is reported, not read (reading it would ask
// for memory without bound).
TEST_F(ConfigTest, AFolderInPlaceOfTheFileIsReported) {
  const auto folder = std::filesystem::temp_directory_path() / ("zk_insulation_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "InsulationData.xml");
  InsulationTypesParam table;
  EXPECT_FALSE(table.InitByPath(zkhost::FromUtf8(folder.string())));
  std::filesystem::remove_all(folder);
  EXPECT_TRUE(table.m_types.empty());
  const auto errors = app->Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The test's dictionary gives the message's text without placeholders; the
  // shipped texts name the file and the reason.
  EXPECT_EQ(errors[0], TextOf(14121));
}

struct DefaultsCase {
  const char* fixture;
  bool found;
  std::wstring type, material, knot;
  double density;
};

class InsulationDefaults : public ConfigTest, public testing::WithParamInterface<DefaultsCase> {};

// The outputs start as "t", "m", -1 and "k": what the first type lacks stays.
TEST_P(InsulationDefaults, ComeFromTheFirstType) {
  const DefaultsCase& c = GetParam();
  InsulationTypesParam table;
  table.InitByPath(InsulationFixture(c.fixture));
  std::wstring type = L"t", material = L"m", knot = L"k";
  double density = -1;
  EXPECT_EQ(table.GetParamForCfg(type, material, density, knot), c.found);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(material, c.material);
  EXPECT_EQ(density, c.density);
  EXPECT_EQ(knot, c.knot);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, InsulationDefaults,
    testing::Values(DefaultsCase{"two_sections", true, L"Wool", L"Mat 100", L"Bands", 100.0},
                    DefaultsCase{"knots_only", true, L"Knots only", L"m", L"k", -1},
                    DefaultsCase{"skipped_entries", true, L"Wool", L"Mat", L"Bands", 100.0},
                    DefaultsCase{"other_first_child", false, L"t", L"m", L"k", -1}),
    [](const auto& info) { return std::string(info.param.fixture); });

// The shipped file: several types, each with materials of real densities and
// with knots; names unique within a type.
TEST_F(ConfigTest, ShippedInsulationFileLoads) {
  InsulationTypesParam table;
  ASSERT_TRUE(table.InitByPath(PluginFolder() + L"Insulations/"));
  EXPECT_GE(table.m_types.size(), 6u);
  for (const auto& [name, materials, knots] : table.m_types) {
    EXPECT_FALSE(name.empty());
    EXPECT_FALSE(materials.empty()) << zkhost::ToUtf8(name);
    EXPECT_FALSE(knots.empty()) << zkhost::ToUtf8(name);
    for (const auto& [material, density] : materials) {
      EXPECT_GE(density, 10.0) << zkhost::ToUtf8(material);
      EXPECT_LE(density, 400.0) << zkhost::ToUtf8(material);
    }
  }
  EXPECT_TRUE(app->Errors().empty());
}

}  // namespace
}  // namespace config_test
