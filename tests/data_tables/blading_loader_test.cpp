// The loader of the blading tables on small databases written by the tests:
// lazy reading, naming of columns, odd cells, look-ups and broken files.
#include <functional>
#include <string>
#include <vector>

#include "data_tables_support.h"
#include "mardune/Converters.h"
#include "mardune/DataBase.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/debug.h"
#include "plates/SpecBladingDataLoader.h"
#include "zkapi/host.h"

namespace data_tables_test {
namespace {

// A loader that looks for its tables in a scratch folder.
struct FolderLoader : SpecBladingDataLoader {
  explicit FolderLoader(const std::wstring& folder) : SpecBladingDataLoader(folder) {}
};

class BladingLoader : public ::testing::Test {
protected:
  void SetUp() override { debug::ResetAsserts(); }
  void TearDown() override { debug::ResetAsserts(); }

  fs::path File(const char* stem) const { return dir.path() / "Sys" / (std::string(stem) + ".db"); }
  // Equal-angle table of two typesizes with the six listed columns.
  void MakeEqualAngles() const {
    RunSql(File("GOST-8509-93"),
           "CREATE TABLE 'GOST-8509-93' (id, name, c1, c2, c3, c4, c5, c6);"
           "INSERT INTO 'GOST-8509-93' VALUES (1, '20x20x3', '20', '3', '10', '30', '5', '3.5');"
           "INSERT INTO 'GOST-8509-93' VALUES (2, '25x25x4', '25', '4', '15', '40', '5', '3.5');");
  }

  ScratchDir dir;
  FolderLoader loader{dir.wpath()};
};

TEST_F(BladingLoader, MissingFileAssertsAndIsReadOnceItAppears) {
  VariableMap values{{L"kept", 1}};
  std::wstring typesize = L"20x20x3";
  EXPECT_TRUE(loader.GetTyposizesNames(bp_an8509).empty());
  EXPECT_FALSE(loader.GetVariables(bp_an8509, typesize, values));
  EXPECT_EQ(debug::AssertCount(), 2);
  EXPECT_EQ(debug::LastAssert().text, "(false)");
  EXPECT_EQ(typesize, L"20x20x3");
  EXPECT_EQ(values, (VariableMap{{L"kept", 1}}));

  MakeEqualAngles();
  EXPECT_EQ(loader.GetTyposizesNames(bp_an8509), (std::vector<std::wstring>{L"20x20x3", L"25x25x4"}));
  EXPECT_TRUE(loader.GetVariables(bp_an8509, typesize, values));
  EXPECT_EQ(values, (VariableMap{{L"b", 20}, {L"d", 3}, {L"a", 10}, {L"h", 30}, {L"c", 5}, {L"r", 3.5}}));
  EXPECT_EQ(debug::AssertCount(), 2);
}

TEST_F(BladingLoader, TableOnceReadIsKeptWhenTheFileChanges) {
  MakeEqualAngles();
  EXPECT_EQ(loader.GetTyposizesNames(bp_an8509).size(), 2u);
  fs::remove(File("GOST-8509-93"));
  EXPECT_EQ(loader.GetTyposizesNames(bp_an8509).size(), 2u);
  EXPECT_EQ(debug::AssertCount(), 0);
}

TEST_F(BladingLoader, ValuesOutsideTheFourTablesAssert) {
  MakeEqualAngles();
  for (auto table : {bp_unknown, static_cast<SpcBladingProfile>(5), static_cast<SpcBladingProfile>(-1)}) {
    VariableMap values;
    std::wstring typesize;
    EXPECT_TRUE(loader.GetTyposizesNames(table).empty());
    EXPECT_FALSE(loader.GetVariables(table, typesize, values));
    EXPECT_TRUE(typesize.empty());
  }
  EXPECT_EQ(debug::AssertCount(), 6);
}

// Listed names first; columns past the list keep the database's names; "B"
// and "b" are two dimensions.
TEST_F(BladingLoader, ColumnsAreNamedByTheListThenByTheDatabase) {
  RunSql(File("GOST-8510-86"),
         "CREATE TABLE 'GOST-8510-86' (id, name, c1, c2, c3, c4, c5, c6, c7, c8, weight, Zeta);"
         "INSERT INTO 'GOST-8510-86' VALUES (1, '63x40x5', '63', '40', '5', '35', '25', '90', '10', '7', '3.91', "
         "'-2');");
  RunSql(File("GOST-8509-93"),
         "CREATE TABLE 'GOST-8509-93' (id, name, c1, c2, c3, c4, c5, c6, c7, c8, extra);"
         "INSERT INTO 'GOST-8509-93' VALUES (1, '50x50x5', '50', '5', '30', '80', '15', '5.5', '1', '2', '3');");
  RunSql(File("GOST-8239-89"),
         "CREATE TABLE 'GOST-8239-89' (id, name);"
         "INSERT INTO 'GOST-8239-89' VALUES (1, '10');");

  VariableMap values;
  std::wstring typesize = L"63x40x5";
  ASSERT_TRUE(loader.GetVariables(bp_an8510, typesize, values));
  EXPECT_EQ(values, (VariableMap{{L"B", 63}, {L"b", 40}, {L"d", 5}, {L"a", 35}, {L"a1", 25}, {L"h", 90}, {L"c", 10},
                                 {L"r", 7}, {L"weight", 3.91}, {L"Zeta", -2}}));

  typesize = L"50x50x5";
  ASSERT_TRUE(loader.GetVariables(bp_an8509, typesize, values));
  EXPECT_EQ(values, (VariableMap{{L"b", 50}, {L"d", 5}, {L"a", 30}, {L"h", 80}, {L"c", 15}, {L"r", 5.5},
                                 {L"c7", 1}, {L"c8", 2}, {L"extra", 3}}));

  typesize = L"10";
  values = {{L"old", 1}};
  ASSERT_TRUE(loader.GetVariables(bp_dt8239, typesize, values));
  EXPECT_TRUE(values.empty());
}

// A column past the list that repeats a listed name does not replace it.
TEST_F(BladingLoader, RepeatedNameKeepsTheFirstValue) {
  RunSql(File("GOST-8240-89"),
         "CREATE TABLE 'GOST-8240-89' (id, name, c1, c2, c3, c4, c5, c6, c7, c8, c9, \"e \", x);"
         "INSERT INTO 'GOST-8240-89' VALUES (1, '20', '45', '5.2', '9.5', '300', '100', '100', '10', '200', '120', "
         "'1', '2');");
  // Rename the last column to "a", a listed name (SQLite allows it: "a" is
  // not yet a column name of the table).
  RunSql(File("GOST-8240-89"), "ALTER TABLE 'GOST-8240-89' RENAME COLUMN x TO a;");
  VariableMap values;
  std::wstring typesize = L"20";
  ASSERT_TRUE(loader.GetVariables(bp_ch8240, typesize, values));
  EXPECT_EQ(values.at(L"a"), 45);
  EXPECT_EQ(values.at(L"e "), 1);
  EXPECT_EQ(values.size(), 10u);
}

// A NULL dimension is left out and a NULL name reads as empty; a cell is one
// decimal number as a whole, the point always '.', whether SQLite keeps it
// as text or as a number.
TEST_F(BladingLoader, NullCellsAreLeftOutAndNumbersReadWhole) {
  RunSql(File("GOST-8509-93"),
         "CREATE TABLE 'GOST-8509-93' (id, name, c1, c2, c3, c4, c5, c6);"
         "INSERT INTO 'GOST-8509-93' VALUES (NULL, 'odd', NULL, '-0.5', '7.5', '1e3', '+2', '6');"
         "INSERT INTO 'GOST-8509-93' VALUES (2, NULL, '10', '2', '3', '40', '5', '6');"
         "INSERT INTO 'GOST-8509-93' VALUES (3, 'numbers', 50, 5.5, 30, 80, 15, 5.5);");
  EXPECT_EQ(loader.GetTyposizesNames(bp_an8509), (std::vector<std::wstring>{L"odd", L"", L"numbers"}));
  VariableMap values;
  std::wstring typesize = L"odd";
  ASSERT_TRUE(loader.GetVariables(bp_an8509, typesize, values));
  EXPECT_EQ(values, (VariableMap{{L"d", -0.5}, {L"a", 7.5}, {L"h", 1000}, {L"c", 2}, {L"r", 6}}));
  typesize = L"numbers";
  ASSERT_TRUE(loader.GetVariables(bp_an8509, typesize, values));
  EXPECT_EQ(values, (VariableMap{{L"b", 50}, {L"d", 5.5}, {L"a", 30}, {L"h", 80}, {L"c", 15}, {L"r", 5.5}}));
}

// A cell that is not one number as a whole refuses the table, naming its row
// and column: it was read loosely ("50mm" as 50, "1,5" as 1) or as 0 ("nan",
// "1e400"), and the blading was then built, or refused naming another cell.
TEST_F(BladingLoader, ACellThatIsNoNumberRefusesTheTableNamingRowAndColumn) {
  for (const char* cell : {"50mm", " 50", "50 ", "1,5", "nan", "inf", "-inf", "1e400", "0x32", "", "abc", "1e", "--5",
                           "5.5.5", "+-5"}) {
    ScratchDir scratch;
    const fs::path file = scratch.path() / "Sys" / "GOST-8509-93.db";
    RunSql(file, "CREATE TABLE 'GOST-8509-93' (id, name, leg, thickness);"
                 "INSERT INTO 'GOST-8509-93' VALUES (1, '45x45x4', '45', '4');"
                 "INSERT INTO 'GOST-8509-93' VALUES (2, '50x50x5', '50', '" + std::string(cell) + "');");
    SpecBladingProfileParams target{{L"kept", {{L"b", 1}}}};
    std::wstring fault;
    EXPECT_FALSE(ReadSpecBladingTable(target, file, {L"b", L"d"}, &fault)) << cell;
    EXPECT_EQ(target, (SpecBladingProfileParams{{L"kept", {{L"b", 1}}}})) << cell;
    EXPECT_EQ(fault, L"row 2 \"50x50x5\", column \"thickness\": \"" + Converters::FromUtf8(cell) + L"\" is not a number")
        << cell;

  }
}

// A row whose piece cannot be cut from its section refuses the table, naming
// its row and column: the piece was built otherwise than the row said (a
// chamfer wider than the free leg left out) or as a sliver of no mass.
TEST_F(BladingLoader, ARowWhosePieceDoesNotFitItsSectionRefusesTheTable) {
  struct Case {
    SpcBladingProfile profile;
    const char* columns;  // after id and name, in the loader's order
    const char* fits;
    const char* misfits;
    const wchar_t* column;  // the one that does not fit
  };
  const char* angle = "leg, thickness, gauge, length, chamfer, radius";
  const char* unequal = "long_leg, short_leg, thickness, gauge, short_gauge, length, chamfer, radius";
  const char* beam = "gauge, web, radius, length1, height1, straight1, snipe, length2, height2, height, width";
  const Case cases[] = {
      {bp_an8509, angle, "'50', '5', '30', '80', '15', '5.5'", "'50', '5', '30', '80', '60', '5.5'", L"chamfer"},
      {bp_an8509, angle, "'50', '5', '30', '80', '0', '5.5'", "'50', '5', '30', '80', '-1', '5.5'", L"chamfer"},
      {bp_an8509, angle, "'50', '5', '30', '80', '15', '5.5'", "'50', '5', '30', '0.001', '5', '5.5'", L"length"},
      {bp_an8509, angle, "'50', '5', '30', '80', '15', '5.5'", "'50', '5', '80', '80', '15', '5.5'", L"gauge"},
      {bp_an8510, unequal, "'63', '40', '5', '35', '25', '90', '10', '7'", "'63', '40', '5', '35', '45', '90', '10', '7'",
       L"short_gauge"},
      {bp_an8510, unequal, "'63', '40', '5', '35', '25', '90', '10', '7'", "'63', '40', '5', '35', '25', '90', '36', '7'",
       L"chamfer"},
      {bp_dt8239, beam, "'40', '5.2', '7', '150', '50', '50', '10', '100', '60', '100', '55'",
       "'40', '5.2', '7', '150', '120', '50', '10', '100', '60', '100', '55'", L"height1"},
      {bp_ch8240, beam, "'30', '4.4', '6', '100', '35', '30', '10', '100', '40', '65', '36'",
       "'30', '4.4', '6', '100', '35', '100', '10', '100', '40', '65', '36'", L"straight1"},
      {bp_ch8240, beam, "'30', '4.4', '6', '100', '35', '30', '10', '100', '40', '65', '36'",
       "'30', '4.4', '6', '100', '35', '30', '10', '0', '40', '65', '36'", L"length2"},
  };
  const std::vector<std::wstring> names[] = {{},
                                             {L"b", L"d", L"a", L"h", L"c", L"r"},
                                             {L"B", L"b", L"d", L"a", L"a1", L"h", L"c", L"r"},
                                             {L"a", L"e", L"r", L"L1", L"h1", L"l1", L"c", L"L2", L"h2"},
                                             {L"a", L"e", L"r", L"L1", L"h1", L"l1", L"c", L"L2", L"h2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Converters::ToUtf8(c.column) + " " + c.misfits);
    ScratchDir scratch;
    const fs::path file = scratch.path() / "Sys" / "T.db";
    RunSql(file, "CREATE TABLE 'T' (id, name, " + std::string(c.columns) + ");" +
                     "INSERT INTO 'T' VALUES (1, 'fits', " + c.fits + ");" +
                     "INSERT INTO 'T' VALUES (2, 'misfits', " + c.misfits + ");");
    const fs::path fitting = scratch.path() / "Sys" / "F.db";
    RunSql(fitting, "CREATE TABLE 'F' (id, name, " + std::string(c.columns) + ");" +
                        "INSERT INTO 'F' VALUES (1, 'fits', " + c.fits + ");");
    const std::vector<std::wstring>& listed = names[c.profile];
    SpecBladingProfileParams target;
    EXPECT_TRUE(ReadSpecBladingTable(target, fitting, listed, nullptr, c.profile));
    EXPECT_EQ(target.size(), 1u);
    target.clear();
    EXPECT_FALSE(ReadSpecBladingTable(target, file, listed, nullptr, c.profile));
    EXPECT_TRUE(target.empty());
    // Read as a table of no blading, the row is taken as it is.
    EXPECT_TRUE(ReadSpecBladingTable(target, file, listed, nullptr, bp_unknown));
    EXPECT_EQ(target.size(), 2u);
  }
}

// The user is told of a table's damaged cell once, however often the table
// is asked for.
TEST_F(BladingLoader, ADamagedTableIsToldOnce) {
  RunSql(File("GOST-8509-93"), "CREATE TABLE 'GOST-8509-93' (id, name, leg); INSERT INTO 'GOST-8509-93' VALUES "
                               "(1, '50x50x5', '50mm');");
  const auto app = zkapi::MakeObject<zkhost::HostApplication>();
  ZelkorAppl::SetZelkor(*app);
  VariableMap values;
  std::wstring typesize;
  EXPECT_TRUE(loader.GetTyposizesNames(bp_an8509).empty());
  EXPECT_FALSE(loader.GetVariables(bp_an8509, typesize, values));
  EXPECT_EQ(app->GetJournal().OfKind(zkhost::JournalEntry::Error).size(), 1u);
  ZelkorAppl::ResetZelkor();
}

TEST_F(BladingLoader, LookUpByExactNameWithTheFirstRowForAnEmptyName) {
  RunSql(File("GOST-8240-89"),
         "CREATE TABLE 'GOST-8240-89' (id, name, c1);"
         "INSERT INTO 'GOST-8240-89' VALUES (1, '6.5', '1');"
         "INSERT INTO 'GOST-8240-89' VALUES (2, '16а', '2');"
         "INSERT INTO 'GOST-8240-89' VALUES (3, '16а', '3');");
  EXPECT_EQ(loader.GetTyposizesNames(bp_ch8240), (std::vector<std::wstring>{L"6.5", L"16а", L"16а"}));

  VariableMap values;
  std::wstring typesize;
  ASSERT_TRUE(loader.GetVariables(bp_ch8240, typesize, values));
  EXPECT_EQ(typesize, L"6.5");
  EXPECT_EQ(values, (VariableMap{{L"a", 1}}));

  typesize = L"16а";  // two rows of that name: the first answers
  ASSERT_TRUE(loader.GetVariables(bp_ch8240, typesize, values));
  EXPECT_EQ(values, (VariableMap{{L"a", 2}}));

  for (const std::wstring other : {L"16А", L"16a", L"6.50", L"6.5 "}) {  // case, Latin letter, other text
    typesize = other;
    EXPECT_FALSE(loader.GetVariables(bp_ch8240, typesize, values));
    EXPECT_EQ(typesize, other);
    EXPECT_EQ(values, (VariableMap{{L"a", 2}}));
  }
  EXPECT_EQ(debug::AssertCount(), 0);
}

// Files that do not give the table: each request asserts and answers empty,
// and a sound file put in their place is read at the next request.
TEST_F(BladingLoader, BrokenFilesGiveEmptyTablesAndAreReadAgain) {
  const std::vector<std::function<void(const fs::path&)>> breakages = {
      [](const fs::path& file) { WriteBytes(file, "this is not a database, only some text\n"); },
      [](const fs::path& file) { WriteBytes(file, std::string("SQLite format 3\0", 16) + std::string(4080, 'Z')); },
      [](const fs::path& file) { WriteBytes(file, ""); },
      [](const fs::path& file) { RunSql(file, "CREATE TABLE other (id, name); INSERT INTO other VALUES (1, 'x');"); },
      [](const fs::path& file) { RunSql(file, "CREATE TABLE 'GOST-8509-93' (id, name);"); },
      [](const fs::path& file) { fs::create_directories(file); },
  };
  for (size_t i = 0; i < breakages.size(); ++i) {
    ScratchDir scratch;
    FolderLoader fresh(scratch.wpath());
    const fs::path file = scratch.path() / "Sys" / "GOST-8509-93.db";
    breakages[i](file);
    debug::ResetAsserts();
    EXPECT_TRUE(fresh.GetTyposizesNames(bp_an8509).empty()) << "breakage " << i;
    EXPECT_EQ(debug::AssertCount(), 1) << "breakage " << i;

    fs::remove_all(file);
    RunSql(file, "CREATE TABLE 'GOST-8509-93' (id, name, c1); INSERT INTO 'GOST-8509-93' VALUES (1, '20x20x3', '20');");
    EXPECT_EQ(fresh.GetTyposizesNames(bp_an8509), (std::vector<std::wstring>{L"20x20x3"})) << "breakage " << i;
  }
}

// A failed read leaves the target as it was, so that no half table is kept.
TEST_F(BladingLoader, FailedReadLeavesTheTargetAsItWas) {
  const fs::path file = File("GOST-8239-89");
  SpecBladingProfileParams target{{L"kept", {{L"a", 1}}}};
  EXPECT_FALSE(ReadSpecBladingTable(target, file, {L"a"}));
  RunSql(file, "CREATE TABLE wrong (id, name);");
  EXPECT_FALSE(ReadSpecBladingTable(target, file, {L"a"}));
  EXPECT_EQ(target.size(), 1u);

  RunSql(file, "CREATE TABLE 'GOST-8239-89' (id, name, c1); INSERT INTO 'GOST-8239-89' VALUES (1, '10', '35');");
  EXPECT_TRUE(ReadSpecBladingTable(target, file, {L"a"}));
  ASSERT_EQ(target.size(), 2u);
  EXPECT_EQ(target[1], (std::pair<std::wstring, VariableMap>{L"10", {{L"a", 35}}}));
}

// A folder in place of a table file is not opened, and the reason says so.
TEST_F(BladingLoader, AFolderInPlaceOfATableIsNotOpened) {
  const fs::path file = File("GOST-8509-93");
  fs::create_directories(file);
  DataBase db(file);
  EXPECT_FALSE(db.IsOpen());
  EXPECT_NE(db.LastError().find("GOST-8509-93.db: it is a folder, not a file"), std::string::npos) << db.LastError();
  SpecBladingProfileParams target;
  EXPECT_FALSE(ReadSpecBladingTable(target, file, {L"a"}));
  EXPECT_TRUE(target.empty());
}

// A stem holding a quote still names its own table.
TEST_F(BladingLoader, StemWithAQuoteIsQuotedInTheQuery) {
  const fs::path file = dir.path() / "it's.db";
  RunSql(file, "CREATE TABLE \"it's\" (id, name, c1); INSERT INTO \"it's\" VALUES (1, 'x', '4');");
  SpecBladingProfileParams target;
  EXPECT_TRUE(ReadSpecBladingTable(target, file, {L"v"}));
  EXPECT_EQ(target, (SpecBladingProfileParams{{L"x", {{L"v", 4}}}}));
}

}  // namespace
}  // namespace data_tables_test
