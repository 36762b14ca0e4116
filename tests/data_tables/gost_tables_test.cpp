// The shipped GOST section tables of the special blading, read through the
// plug-in's loader from the staged plug-in folder.
#include <map>
#include <string>
#include <vector>

#include "data_tables_support.h"
#include "mardune/SectionCatalogue.h"
#include "plates/SpecBladingDataLoader.h"
#include "res/Ferrolan_res.h"

namespace data_tables_test {
namespace {

// Reads four section tables through the one shared loader and checks them from several sides: the
// list of typesizes, the dimensions of each row, spot values, mass against area, the geometry of
// the piece dimensions, and agreement with the section catalogue. ExpectedNames and kKeys hold the
// expected side. Most tests get the actual side from Rows, which asks the loader for the names of
// a table and then for the variables of each name. A new table must be added to kTables,
// ExpectedNames and kKeys together, because the tests look it up with at(), which throws on a
// missing key.
SpecBladingDataLoader& Loader() { return Singleton<SpecBladingDataLoader>::Instance(); }

// Typesize names "<legs>x<thickness>" of one group of legs.
struct Group {
  // Holds both legs already joined, as in "20x20"; only the thickness is still to be appended.
  std::wstring legs;
  std::vector<std::wstring> thicknesses;
};
// Expands the groups in the order given, thickness by thickness: {"20x20", {"3", "4"}} becomes
// "20x20x3", "20x20x4". The order matters because the result is compared as a whole list.
std::vector<std::wstring> Names(const std::vector<Group>& groups) {
  std::vector<std::wstring> names;
  for (const auto& g : groups)
    for (const auto& t : g.thicknesses) names.push_back(g.legs + L"x" + t);
  return names;
}

// Every typesize of the standards, in the standards' order.
const std::map<SpcBladingProfile, std::vector<std::wstring>>& ExpectedNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Names are compared character by character, so a look-alike letter from another alphabet
  // in a name such as "16а" would fail the test.
  static const std::map<SpcBladingProfile, std::vector<std::wstring>> expected = {
      {bp_an8509,
       Names({{L"20x20", {L"3", L"4"}},
              {L"25x25", {L"3", L"4", L"5"}},
              {L"28x28", {L"3"}},
              {L"32x32", {L"3", L"4"}},
              {L"35x35", {L"3", L"4", L"5"}},
              {L"40x40", {L"3", L"4", L"5", L"6"}},
              {L"45x45", {L"3", L"4", L"5", L"6"}},
              {L"50x50", {L"3", L"4", L"5", L"6", L"7", L"8"}},
              {L"56x56", {L"4", L"5"}},
              {L"60x60", {L"4", L"5", L"6", L"8", L"10"}},
              {L"63x63", {L"4", L"5", L"6"}},
              {L"70x70", {L"4.5", L"5", L"6", L"7", L"8", L"10"}},
              {L"75x75", {L"5", L"6", L"7", L"8", L"9"}},
              {L"80x80", {L"5.5", L"6", L"7", L"8", L"10", L"12"}},
              {L"90x90", {L"6", L"7", L"8", L"9", L"10", L"12"}},
              {L"100x100", {L"6.5", L"7", L"8", L"10", L"12", L"14", L"15", L"16"}},
              {L"110x110", {L"7", L"8"}},
              {L"120x120", {L"8", L"10", L"12", L"15"}},
              {L"125x125", {L"8", L"9", L"10", L"12", L"14", L"16"}},
              {L"140x140", {L"9", L"10", L"12"}},
              {L"150x150", {L"10", L"12", L"15", L"18"}},
              {L"160x160", {L"10", L"11", L"12", L"14", L"16", L"18", L"20"}},
              {L"180x180", {L"11", L"12", L"15", L"18", L"20"}},
              {L"200x200", {L"12", L"13", L"14", L"16", L"20", L"25", L"30"}},
              {L"220x220", {L"14", L"16"}},
              {L"250x250", {L"16", L"18", L"20", L"22", L"25", L"28", L"30", L"35"}}})},
      {bp_an8510,
       Names({{L"25x16", {L"3"}},
              {L"30x20", {L"3", L"4"}},
              {L"32x20", {L"3", L"4"}},
              {L"40x25", {L"3", L"4", L"5"}},
              {L"40x30", {L"4", L"5"}},
              {L"45x28", {L"3", L"4"}},
              {L"50x32", {L"3", L"4"}},
              {L"56x36", {L"4", L"5"}},
              {L"63x40", {L"4", L"5", L"6", L"8"}},
              {L"65x50", {L"5", L"6", L"7", L"8"}},
              {L"70x45", {L"5"}},
              {L"75x50", {L"5", L"6", L"7", L"8"}},
              {L"80x50", {L"5", L"6"}},
              {L"80x60", {L"6", L"7", L"8"}},
              {L"90x56", {L"5.5", L"6", L"8"}},
              {L"100x63", {L"6", L"7", L"8", L"10"}},
              {L"100x65", {L"7", L"8", L"10"}},
              {L"110x70", {L"6.5", L"8"}},
              {L"125x80", {L"7", L"8", L"10", L"12"}},
              {L"140x90", {L"8", L"10"}},
              {L"160x100", {L"9", L"10", L"12", L"14"}},
              {L"180x110", {L"10", L"12"}},
              {L"200x125", {L"11", L"12", L"14", L"16"}},
              {L"250x160", {L"12", L"16", L"18", L"20"}}})},
      {bp_dt8239,
       {L"10", L"12", L"14", L"16", L"18", L"20", L"22", L"24", L"27", L"30", L"33", L"36", L"40", L"45", L"50",
        L"55", L"60"}},
      {bp_ch8240,
       {L"5", L"6.5", L"8", L"10", L"12", L"14", L"16", L"16а", L"18", L"18а", L"20", L"22", L"24", L"27", L"30",
        L"33", L"36", L"40"}},
  };
  return expected;
}

// The dimension names every row of a table carries: the loader's names for
// the listed columns, the database's own for the others.
const std::map<SpcBladingProfile, std::vector<std::wstring>> kKeys = {
    {bp_an8509, {L"a", L"area", L"b", L"c", L"d", L"edge_radius", L"h", L"mass", L"r"}},
    {bp_an8510, {L"B", L"a", L"a1", L"area", L"b", L"c", L"d", L"edge_radius", L"h", L"mass", L"r"}},
    {bp_dt8239,
     {L"L1", L"L2", L"a", L"area", L"c", L"e", L"edge_radius", L"flange_thickness", L"h1", L"h2", L"height", L"l1",
      L"mass", L"r", L"slope", L"width"}},
    {bp_ch8240,
     {L"L1", L"L2", L"a", L"area", L"c", L"e", L"edge_radius", L"flange_thickness", L"h1", L"h2", L"height", L"l1",
      L"mass", L"r", L"slope", L"width"}},
};

const SpcBladingProfile kTables[] = {bp_an8509, bp_an8510, bp_dt8239, bp_ch8240};

// Every row of a shipped table with its dimensions.
std::vector<std::pair<std::wstring, VariableMap>> Rows(SpcBladingProfile table) {
  // Keeps the loader's order and pairs each name with its own map, so a caller can walk a table
  // without asking the loader again.
  std::vector<std::pair<std::wstring, VariableMap>> rows;
  for (auto name : Loader().GetTyposizesNames(table)) {
    VariableMap values;
    // The loader is handed a copy, so the name stored with the row is the listed one whatever the
    // call does to its argument.
    std::wstring asked = name;
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value. A
    // row that fails here is still added, with whatever the map then holds.
    EXPECT_TRUE(Loader().GetVariables(table, asked, values)) << table;
    rows.emplace_back(name, values);
  }
  return rows;
}

TEST(GostTables, EveryTypesizeOfTheStandardsIsPresentInOrder) {
  // Comparing whole lists catches a missing, extra, repeated or misplaced typesize at once.
  for (auto table : kTables) EXPECT_EQ(Loader().GetTyposizesNames(table), ExpectedNames().at(table)) << table;
}

TEST(GostTables, EveryRowHasTheFullSetOfDimensions) {
  for (auto table : kTables) {
    for (const auto& [name, values] : Rows(table)) {
      // Keys are collected in the order the map yields them and compared with kKeys as a list.
      // kKeys is therefore sorted with capitals before small letters ("B" before "a"), and a new
      // column has to be entered at its sorted place.
      std::vector<std::wstring> keys;
      for (const auto& [key, value] : values) {
        keys.push_back(key);
        // Zero is refused along with negative values. The message gives the lengths of the name
        // and the key, not their text.
        EXPECT_GT(value, 0) << table << " " << name.size() << " key size " << key.size();
      }
      EXPECT_EQ(keys, kKeys.at(table)) << table;
    }
  }
}

TEST(GostTables, SpotValuesFollowTheStandards) {
  struct Case {
    SpcBladingProfile table;
    std::wstring typesize;
    // Only the listed keys are compared; other dimensions of the row may hold anything here.
    VariableMap expected;  // a subset of the row
  };
  const Case cases[] = {
      {bp_an8509, L"50x50x5", {{L"b", 50}, {L"d", 5}, {L"r", 5.5}, {L"edge_radius", 1.8}, {L"area", 4.80}, {L"mass", 3.77}}},
      {bp_an8509, L"70x70x4.5", {{L"b", 70}, {L"d", 4.5}, {L"r", 8}, {L"area", 6.20}, {L"mass", 4.87}}},
      {bp_an8509, L"250x250x35", {{L"b", 250}, {L"d", 35}, {L"r", 24}, {L"area", 163.71}, {L"mass", 128.51}}},
      {bp_an8510, L"63x40x5", {{L"B", 63}, {L"b", 40}, {L"d", 5}, {L"r", 7}, {L"area", 4.98}, {L"mass", 3.91}}},
      {bp_an8510, L"200x125x12", {{L"B", 200}, {L"b", 125}, {L"d", 12}, {L"r", 14}, {L"area", 37.89}, {L"mass", 29.74}}},
      {bp_dt8239, L"20",
       {{L"e", 5.2}, {L"r", 9.5}, {L"height", 200}, {L"width", 100}, {L"flange_thickness", 8.4}, {L"area", 26.8},
        {L"mass", 21.0}}},
      {bp_dt8239, L"60", {{L"e", 12}, {L"r", 20}, {L"height", 600}, {L"width", 190}, {L"mass", 108}}},
      {bp_ch8240, L"6.5", {{L"e", 4.4}, {L"r", 6}, {L"height", 65}, {L"width", 36}, {L"area", 7.51}, {L"mass", 5.90}}},
      {bp_ch8240, L"16а", {{L"e", 5}, {L"height", 160}, {L"width", 68}, {L"flange_thickness", 9}, {L"area", 19.5}}},
      {bp_ch8240, L"40", {{L"e", 8}, {L"r", 15}, {L"height", 400}, {L"width", 115}, {L"mass", 48.3}}},
  };
  for (const auto& c : cases) {
    std::wstring typesize = c.typesize;
    VariableMap values;
    // Stops the test on an unknown typesize, as the values below would mean nothing.
    ASSERT_TRUE(Loader().GetVariables(c.table, typesize, values)) << c.table;
    for (const auto& [key, value] : c.expected) {
      // Checked first because at() would throw on a missing key instead of reporting the table.
      ASSERT_TRUE(values.count(key)) << c.table;
      // Allows only the last few bits of a double to differ, so a table value rounded differently,
      // say 3.768 for 3.77, fails.
      EXPECT_DOUBLE_EQ(values.at(key), value) << c.table << " " << c.typesize.size();
    }
  }
}

// Area is in cm2 and mass in kg/m: 4.80 cm2 of steel at 7850 kg/m3 weighs 3.768 kg/m, which the
// table gives as 3.77.
TEST(GostTables, MassAgreesWithAreaInEveryRow) {
  for (auto table : kTables)
    for (const auto& [name, values] : Rows(table))
      EXPECT_TRUE(MassAgreesWithArea(values.at(L"area"), values.at(L"mass")))
          << table << " row of area " << values.at(L"area") << " and mass " << values.at(L"mass");
}

// The piece dimensions that the standards do not give (docs/data.md) must fit
// the section they are cut from.
TEST(GostTables, AuthoredPieceDimensionsFitTheirSections) {
  for (const auto& [name, v] : Rows(bp_an8509)) {
    // The distance a must lie beyond the root fillet and inside the leg: for 50x50x5 with r 5.5,
    // between 10.5 and 50.
    EXPECT_GT(v.at(L"a"), v.at(L"d") + v.at(L"r"));
    EXPECT_LT(v.at(L"a"), v.at(L"b"));
    // The cut c must stay within the flat part of the leg, below 50 - 5 - 5.5 = 39.5 for the same
    // angle.
    EXPECT_LT(v.at(L"c"), v.at(L"b") - v.at(L"d") - v.at(L"r"));
    EXPECT_GE(v.at(L"h"), v.at(L"b"));
  }
  for (const auto& [name, v] : Rows(bp_an8510)) {
    // On unequal legs a is held against the wide leg B and a1 against the narrow leg b. For
    // 63x40x5 with r 7 both must exceed 12, with a below 63 and a1 below 40.
    EXPECT_GT(v.at(L"a"), v.at(L"d") + v.at(L"r"));
    EXPECT_LT(v.at(L"a"), v.at(L"B"));
    EXPECT_GT(v.at(L"a1"), v.at(L"d") + v.at(L"r"));
    EXPECT_LT(v.at(L"a1"), v.at(L"b"));
    // The narrow leg sets the limit, 40 - 5 - 7 = 28 for 63x40x5, so the cut fits either leg.
    EXPECT_LT(v.at(L"c"), v.at(L"b") - v.at(L"d") - v.at(L"r"));
    EXPECT_GE(v.at(L"h"), v.at(L"B"));
  }
  for (auto table : {bp_dt8239, bp_ch8240}) {
    for (const auto& [name, v] : Rows(table)) {
      // The I-beam is measured from the middle of its web, so e, a and width are halved; the
      // channel uses them whole. I-beam 20 has 5.2 / 2 + 9.5 = 12.1, so half of a must lie between
      // 12.1 and 50.
      const double web = table == bp_dt8239 ? v.at(L"e") / 2 : v.at(L"e");  // web face from the gauge origin
      const double gauge = table == bp_dt8239 ? v.at(L"a") / 2 : v.at(L"a");
      EXPECT_GT(gauge, web + v.at(L"r")) << table;
      EXPECT_LT(gauge, table == bp_dt8239 ? v.at(L"width") / 2 : v.at(L"width")) << table;
      EXPECT_GT(v.at(L"h1"), 0);
      EXPECT_LT(v.at(L"h1"), v.at(L"height"));
      EXPECT_GT(v.at(L"l1"), 0);
      EXPECT_LT(v.at(L"l1"), v.at(L"L1"));
      // The height h2 has to clear the flange and its fillet: above 8.4 + 9.5 = 17.9 for I-beam
      // 20.
      EXPECT_GT(v.at(L"h2"), v.at(L"flange_thickness") + v.at(L"r"));
      EXPECT_LT(v.at(L"h2"), v.at(L"height"));
      // A cut of at least the fillet radius, yet below half the width: from 9.5 to under 50 for
      // I-beam 20.
      EXPECT_GE(v.at(L"c"), v.at(L"r"));
      EXPECT_LT(v.at(L"c"), v.at(L"width") / 2);
    }
  }
}

// The catalogue takes these four standards from the same tables; its entries
// must show the same sections under the catalogue's variable names.
TEST(GostTables, CatalogueShowsTheSameSections) {
  auto catalogue = mardune::SectionCatalogue::OfModule(GetFerrolanResModule());
  ASSERT_TRUE(catalogue);
  struct Mapping {
    SpcBladingProfile table;
    std::wstring standard;
    // Appended to the table's name before the look-up: "16а" is sought as "16аУ".
    std::wstring suffix;                                  // of the catalogue designation
    std::vector<std::pair<std::wstring, std::wstring>> keys;  // catalogue variable -> table dimension
  };
  // The catalogue's b and c are the two legs, so an equal angle reads column b twice, while an
  // unequal one reads B and b. Its tg is column d for angles and flange_thickness for beams and
  // channels.
  const Mapping mappings[] = {
      {bp_an8509, L"GOST 8509-93", L"", {{L"b", L"b"}, {L"c", L"b"}, {L"tg", L"d"}, {L"r", L"r"}}},
      {bp_an8510, L"GOST 8510-86", L"", {{L"b", L"B"}, {L"c", L"b"}, {L"tg", L"d"}, {L"r", L"r"}}},
      {bp_dt8239, L"GOST 8239-89", L"",
       {{L"h", L"height"}, {L"b", L"width"}, {L"ts", L"e"}, {L"tg", L"flange_thickness"}, {L"r", L"r"}}},
      {bp_ch8240, L"GOST 8240-97 U", L"У",
       {{L"h", L"height"}, {L"b", L"width"}, {L"ts", L"e"}, {L"tg", L"flange_thickness"}, {L"r", L"r"}}},
  };
  for (const auto& m : mappings) {
    const auto rows = Rows(m.table);
    // The loop below walks the table's rows only; the equal count catches a catalogue entry that
    // has no row behind it.
    EXPECT_EQ(catalogue->Designations(m.standard).size(), rows.size());
    for (const auto& [name, v] : rows) {
      const mardune::SectionRecord* record = catalogue->Find(m.standard, name + m.suffix);
      ASSERT_NE(record, nullptr) << m.table;
      EXPECT_DOUBLE_EQ(record->area, v.at(L"area"));
      EXPECT_DOUBLE_EQ(record->mass, v.at(L"mass"));
      // Compared exactly, unlike area and mass above, so both sources must hold the same number.
      for (const auto& [key, column] : m.keys) EXPECT_EQ(record->Dimension(key), v.at(column)) << m.table;
    }
  }
}

}  // namespace
}  // namespace data_tables_test
