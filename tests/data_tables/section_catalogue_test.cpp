// The framework's section catalogue as shipped: its standards and sections,
// look-ups, refused files, and the packed section parameters.
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "data_tables_support.h"
#include "mardune/Converters.h"
#include "mardune/SectionCatalogue.h"
#include "res/Ferrolan_res.h"

namespace data_tables_test {
namespace {

using mardune::SectionCatalogue;
using mardune::SectionRecord;
using mardune::SectionShape;

// Exercises the section catalogue in three ways: the shipped file is read and compared with
// expected standards, sections and names; altered copies in a scratch folder are opened and must
// be refused with a message; and sections are packed to bytes and unpacked again, intact or
// damaged. Shipped gets the catalogue of the module and only records a failure, so it can return
// null and each caller asserts the pointer before using it. The records the tests handle are
// pointers into the catalogue, which must be held as long as they are in use. SQL changes are made
// to scratch copies, never to the staged file.
std::shared_ptr<const SectionCatalogue> Shipped() {
  auto catalogue = SectionCatalogue::OfModule(GetFerrolanResModule());
  EXPECT_TRUE(catalogue) << "the staged catalogue cannot be read";
  return catalogue;
}

// Walks the standards in catalogue order and looks each listed designation up again, so listing
// and look-up are tested against each other. A designation that cannot be found goes in as null.
// The catalogue owns the records.
std::vector<const SectionRecord*> AllSections(const SectionCatalogue& catalogue) {
  std::vector<const SectionRecord*> all;
  for (const auto& standard : catalogue.Standards())
    for (const auto& designation : catalogue.Designations(standard.key))
      all.push_back(catalogue.Find(standard.key, designation));
  return all;
}

TEST(SectionCatalogue, ListsEveryStandardWithItsSections) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  struct Expected {
    std::wstring key;
    SectionShape shape;
    std::wstring code;
    size_t count;
    std::wstring first, last;
  };
  // Compared by position, so the order of the standards is part of the check. The counts add up to
  // the 554 sections expected at the end.
  const Expected expected[] = {
      {L"GOST 8509-93", SectionShape::EqualAngle, L"L", 114, L"20x20x3", L"250x250x35"},
      {L"GOST 8510-86", SectionShape::UnequalAngle, L"LU", 66, L"25x16x3", L"250x160x20"},
      {L"GOST 8239-89", SectionShape::IBeam, L"I", 17, L"10", L"60"},
      {L"GOST 26020-83", SectionShape::IBeam, L"I", 81, L"10Б1", L"40К5"},
      {L"GOST 8240-97 U", SectionShape::Channel, L"U", 18, L"5У", L"40У"},
      {L"GOST 8240-97 P", SectionShape::Channel, L"U", 18, L"5П", L"40П"},
      {L"GOST 30245-2003 square", SectionShape::SquareHollow, L"RECPH", 50, L"40x40x3", L"300x300x12"},
      {L"GOST 30245-2003 rectangular", SectionShape::RectangularHollow, L"RECPH", 39, L"60x40x3", L"300x200x12"},
      {L"GOST 8732-78", SectionShape::RoundPipe, L"RPH", 49, L"57x3", L"426x14"},
      {L"GOST 19903-2015", SectionShape::Sheet, L"RECP", 102, L"1.5", L"160"},
  };
  // Has to stop the test on a mismatch, because the loop indexes both lists by the same number.
  ASSERT_EQ(catalogue->Standards().size(), std::size(expected));
  std::set<std::wstring> sortaments;
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& standard = catalogue->Standards()[i];
    const auto& e = expected[i];
    EXPECT_EQ(standard.key, e.key);
    EXPECT_EQ(standard.shape, e.shape);
    EXPECT_EQ(standard.code, e.code);
    EXPECT_EQ(standard.density, 7850);
    // A search from the end limited to position 0 can match only at the start, which makes this a
    // prefix test.
    EXPECT_EQ(standard.sortament.rfind(L"Sortament:", 0), 0u);
    // The prefix "Sortament:" has 10 characters and the identifier after it 36, the length of a
    // UUID in text form with its hyphens.
    EXPECT_EQ(standard.sortament.size(), 10u + 36u);
    sortaments.insert(standard.sortament);
    const auto designations = catalogue->Designations(e.key);
    // Stops on a wrong count, since front() and back() must not be called on an empty list.
    ASSERT_EQ(designations.size(), e.count) << i;
    EXPECT_EQ(designations.front(), e.first);
    EXPECT_EQ(designations.back(), e.last);
  }
  // A set drops repeats, so a full count proves that no two standards share an identifier.
  EXPECT_EQ(sortaments.size(), std::size(expected));
  EXPECT_EQ(catalogue->SectionCount(), 554u);
}

TEST(SectionCatalogue, EverySectionIsCompleteAndItsMassAgreesWithItsArea) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  for (const SectionRecord* record : AllSections(*catalogue)) {
    ASSERT_NE(record, nullptr);
    // Both values come from the file, so this catches a misprint in either one: 28.48 cm2 at 7850
    // kg/m3 gives 22.36 kg/m.
    EXPECT_TRUE(MassAgreesWithArea(record->area, record->mass))
        << record->standard.key.size() << " area " << record->area << " mass " << record->mass;
    EXPECT_FALSE(record->dimensions.empty());
    for (const auto& d : record->dimensions) EXPECT_GT(d.value, 0);
    // Sheets, and only sheets, carry the thickness "ts" alone under the sheet code.
    const bool sheet = record->Shape() == SectionShape::Sheet;
    // Compares two truths, so it fails both for a sheet with another code and for another shape
    // with the sheet code. The hollow sections' "RECPH" is a different code.
    EXPECT_EQ(record->standard.code == L"RECP", sheet);
    if (sheet) {
      // A sheet's area is that of a strip one metre wide: 12 mm by 1000 mm is 120 cm2, and 120 /
      // 10 gives the thickness back. Comparing the whole map also rules out further variables.
      EXPECT_EQ(record->Variables(), (std::map<std::wstring, double>{{L"ts", record->area / 10}}));
    }
  }
}

TEST(SectionCatalogue, SpotValuesFollowTheStandards) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  struct Case {
    std::wstring standard, designation;
    SectionShape shape;
    std::map<std::wstring, double> variables;  // a subset
    double area, mass;
  };
  // The figures can be checked by hand. Pipe 57x3.5 has pi x 53.5 x 3.5 = 588 mm2, or 5.88 cm2,
  // which weighs 4.62 kg/m at 7850 kg/m3.
  const Case cases[] = {
      {L"GOST 8509-93", L"50x50x5", SectionShape::EqualAngle, {{L"b", 50}, {L"c", 50}, {L"tg", 5}, {L"r", 5.5}}, 4.80, 3.77},
      {L"GOST 8510-86", L"63x40x5", SectionShape::UnequalAngle, {{L"b", 63}, {L"c", 40}, {L"tg", 5}, {L"r", 7}}, 4.98, 3.91},
      {L"GOST 8239-89", L"20", SectionShape::IBeam, {{L"h", 200}, {L"b", 100}, {L"ts", 5.2}, {L"tg", 8.4}}, 26.8, 21.0},
      {L"GOST 26020-83", L"20Б1", SectionShape::IBeam, {{L"h", 200}, {L"b", 100}, {L"ts", 5.6}, {L"tg", 8.5}, {L"r", 12}}, 28.48, 22.36},
      {L"GOST 26020-83", L"40К5", SectionShape::IBeam, {{L"h", 431}, {L"b", 400}, {L"ts", 23}, {L"tg", 35.5}}, 370.95, 291.20},
      {L"GOST 8240-97 U", L"16аУ", SectionShape::Channel, {{L"h", 160}, {L"b", 68}, {L"ts", 5}, {L"tg", 9}}, 19.5, 15.3},
      {L"GOST 8240-97 P", L"20П", SectionShape::Channel, {{L"h", 200}, {L"b", 76}, {L"ts", 5.2}, {L"tg", 9}}, 23.4, 18.4},
      {L"GOST 30245-2003 square", L"100x100x4", SectionShape::SquareHollow, {{L"h", 100}, {L"b", 100}, {L"ts", 4}, {L"r", 8}}, 14.95, 11.73},
      {L"GOST 30245-2003 rectangular", L"120x80x5", SectionShape::RectangularHollow, {{L"h", 120}, {L"b", 80}, {L"ts", 5}}, 18.36, 14.41},
      {L"GOST 8732-78", L"57x3.5", SectionShape::RoundPipe, {{L"h", 57}, {L"ts", 3.5}}, 5.88, 4.62},
      {L"GOST 19903-2015", L"12", SectionShape::Sheet, {{L"ts", 12}}, 120, 94.2},
  };
  for (const auto& c : cases) {
    const SectionRecord* record = catalogue->Find(c.standard, c.designation);
    // The record is dereferenced from here on, so a failed look-up must end the test.
    ASSERT_NE(record, nullptr) << c.designation.size();
    EXPECT_EQ(record->Shape(), c.shape);
    EXPECT_EQ(record->designation, c.designation);
    // Dimensions must match exactly; area and mass below may differ in the last bits.
    for (const auto& [key, value] : c.variables) EXPECT_EQ(record->Dimension(key), value) << c.designation.size();
    EXPECT_DOUBLE_EQ(record->area, c.area);
    EXPECT_DOUBLE_EQ(record->mass, c.mass);
  }
}

// What the section parameters show of an entry: the size names that the
// blading brush reads, the designation text, the Quorrel naming.
TEST(SectionCatalogue, EntriesCarryTheirNamesForTheSectionParameters) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  const SectionRecord* angle = catalogue->Find(L"GOST 8509-93", L"50x50x5");
  ASSERT_NE(angle, nullptr);
  // Sizes is keyed by the displayed Russian names, unlike Dimension and Variables with their short
  // keys such as "b". A renamed size makes at() throw, which fails the test.
  EXPECT_EQ(angle->Sizes().at(L"Ширина полки"), 50);
  EXPECT_EQ(angle->Sizes().at(L"Толщина полки"), 5);
  // The text joins the kind of section, the designation and the document, without the series or
  // the word in brackets that titles can carry.
  EXPECT_EQ(angle->DesignationText(), L"Уголок 50x50x5 ГОСТ 8509-93");
  // The Quorrel name of an equal angle gives the leg once: 50x50x5 becomes 50x5.
  EXPECT_EQ(angle->quorrel, L"50x5");
  EXPECT_EQ(angle->standard.title, L"Уголок равнополочный по ГОСТ 8509-93");
  EXPECT_EQ(angle->standard.quorrelTitle, L"Уголок равнополочный по ГОСТ 8509-93 (Спец)");
  EXPECT_EQ(angle->standard.sortament, L"Sortament:6edc1ffa-c619-46df-975a-9d32c576c39b");
  // The standard keeps kg/m3, so 7850 is divided by 1000.
  EXPECT_DOUBLE_EQ(angle->DensityGcm3(), 7.85);

  const SectionRecord* unequal = catalogue->Find(L"GOST 8510-86", L"63x40x5");
  ASSERT_NE(unequal, nullptr);
  // The two legs have names of their own here, so swapped columns would show up as 40 and 63.
  EXPECT_EQ(unequal->Sizes().at(L"Ширина большей полки"), 63);
  EXPECT_EQ(unequal->Sizes().at(L"Ширина меньшей полки"), 40);

  const SectionRecord* beam = catalogue->Find(L"GOST 8239-89", L"20");
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->Sizes().at(L"Высота двутавра"), 200);
  EXPECT_EQ(beam->standard.sortament, L"Sortament:ce75dc50-22c3-40ac-a7e9-71a92dd72d9f");

  const SectionRecord* channel = catalogue->Find(L"GOST 8240-97 U", L"6.5У");
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->Sizes().at(L"Высота"), 65);
  // The Quorrel name drops the series letter that the designation "6.5У" carries, so the series
  // has to come from the standard.
  EXPECT_EQ(channel->quorrel, L"6.5");
  EXPECT_EQ(channel->standard.quorrelTitle, L"Швеллер по ГОСТ 8240-97 (Спец)");
}

TEST(SectionCatalogue, FindsStandardsByKeySortamentOrNameAndSectionsExactly) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  struct Case {
    // The last two fields name the record that must come back, which can differ from the text
    // asked for.
    std::wstring standard, designation, expectedKey, expectedDesignation;  // empty key: nothing found
  };
  // The standard may be given by key, title, Quorrel title or sortament identifier, and the
  // section by designation or Quorrel name: "63x5" finds 63x63x5 and "20" finds 20У. Designations
  // are matched as text, not as numbers, so "50x50x5.0" finds nothing although it means the same
  // size.
  const Case cases[] = {
      {L"GOST 8509-93", L"63x63x5", L"GOST 8509-93", L"63x63x5"},
      {L"Уголок равнополочный по ГОСТ 8509-93 (Спец)", L"63x5", L"GOST 8509-93", L"63x63x5"},
      {L"Sortament:bdb22cfd-2757-4cc7-abb8-07c6820a901a", L"90x56x5.5", L"GOST 8510-86", L"90x56x5.5"},
      {L"Швеллер по ГОСТ 8240-97 (Спец)", L"20", L"GOST 8240-97 U", L"20У"},
      {L"Швеллер с параллельными гранями полок по ГОСТ 8240-97", L"20П", L"GOST 8240-97 P", L"20П"},
      {L"Двутавр с уклоном полок по ГОСТ 8239-89", L"36", L"GOST 8239-89", L"36"},
      {L"GOST 8240-97 U", L"20у", L"", L""},       // letter case matters
      {L"GOST 8240-97 U", L"20П", L"", L""},       // another series
      {L"GOST 8509-93", L"50x50x5.0", L"", L""},
      {L"ГОСТ 8509-93", L"50x50x5", L"", L""},      // the document alone names no series
      {L"", L"", L"", L""},
  };
  for (const auto& c : cases) {
    const SectionRecord* record = catalogue->Find(c.standard, c.designation);
    if (c.expectedKey.empty()) {
      EXPECT_EQ(record, nullptr) << c.designation.size();
      // Nothing further can be checked when no record is expected.
      continue;
    }
    ASSERT_NE(record, nullptr) << c.designation.size();
    EXPECT_EQ(record->standard.key, c.expectedKey);
    EXPECT_EQ(record->designation, c.expectedDesignation);
  }
  // An unknown standard yields null, or an empty list for its designations, and not an exception.
  EXPECT_EQ(catalogue->FindStandard(L"nothing"), nullptr);
  EXPECT_TRUE(catalogue->Designations(L"nothing").empty());
  // Equality of shared pointers compares addresses, so this demands the same object and not merely
  // equal contents.
  EXPECT_EQ(SectionCatalogue::OfModule(GetFerrolanResModule()), catalogue);  // read once, then shared
}

// A section starts in a grade of its standard's density: an aluminium
// standard is not weighed in the first steel grade.
TEST(SectionCatalogue, AStandardStartsInAGradeOfItsOwnDensity) {
  ScratchDir dir;
  const fs::path file = dir.path() / "sections.db";
  fs::copy_file(PluginDir() / "Catalogue" / "sections.db", file);
  // Adds a grade of density 2700 to the copy, so that the materials hold more than one density to
  // choose from.
  RunSql(file, "INSERT INTO materials VALUES (7, 'АД31', 'ГОСТ 4784-2019', 2700.0)");
  std::wstring error;
  const auto catalogue = SectionCatalogue::Open(file.wstring(), &error);
  ASSERT_TRUE(catalogue) << Converters::ToUtf8(error);
  // All three are copies of one standard and differ only in the density set below, so nothing else
  // can account for different grades.
  mardune::SectionStandard steel = *catalogue->FindStandard(L"GOST 8509-93"), aluminium = steel, copper = steel;
  aluminium.density = 2700;
  copper.density = 8900;
  const struct {
    // Refers to the local standards above, which outlive the table of cases.
    const mardune::SectionStandard& standard;
    // The grade currently shown, which may be empty or belong to a material of another density.
    const wchar_t* shown;
    const wchar_t* expected;  // null: no grade
  } cases[] = {
      {steel, L"С345", L"С345"},      {steel, L"АД31", L"С245"},     {steel, L"", L"С245"},
      {aluminium, L"С345", L"АД31"},  {aluminium, L"АД31", L"АД31"}, {copper, L"С245", nullptr},
  };
  for (const auto& c : cases) {
    // A shown grade is kept if its density is that of the standard, as С345 is for steel.
    // Otherwise a grade of the right density replaces it: АД31 on steel turns into С245, and С345
    // on aluminium into АД31. No grade weighs 8900, so copper gets null.
    const mardune::SectionMaterial* grade = catalogue->GradeOfStandard(c.standard, c.shown);
    // Null is shown as "none" on both sides, so a missing grade is compared without being
    // dereferenced.
    EXPECT_EQ(grade ? grade->grade : L"none", c.expected ? c.expected : L"none")
        << c.standard.density << " " << Converters::ToUtf8(c.shown);
  }
}

// Files that are not a catalogue of this format are refused whole.
TEST(SectionCatalogue, RefusesFilesThatAreNotACompleteCatalogue) {
  const fs::path shipped = PluginDir() / "Catalogue" / "sections.db";
  // Without the shipped file the copies below could not be made.
  ASSERT_TRUE(fs::exists(shipped));
  ScratchDir dir;
  const fs::path file = dir.path() / "sections.db";
  std::wstring error;

  // Nothing has been written to the scratch folder yet, so the path does not exist.
  EXPECT_EQ(SectionCatalogue::Open(file.wstring(), &error), nullptr);
  EXPECT_NE(error.find(L"no such file"), std::wstring::npos);

  // A folder now takes the very path of the file, and the message must tell this case from a
  // missing file.
  fs::create_directory(file);
  EXPECT_EQ(SectionCatalogue::Open(file.wstring(), &error), nullptr);
  EXPECT_NE(error.find(L"sections.db: it is a folder, not a file"), std::wstring::npos);
  // The folder has to go before a file can be written under the same name.
  fs::remove(file);

  WriteBytes(file, "not a database at all");
  // Cleared so that the text left by the folder case cannot satisfy the check below.
  error.clear();
  EXPECT_EQ(SectionCatalogue::Open(file.wstring(), &error), nullptr);
  EXPECT_FALSE(error.empty());

  // Each statement spoils one thing: the format version, a table, a required text, a number's type
  // or range, or a reference between tables. Text and blobs are put into number columns because
  // SQLite can store them there. The blob of 2100 random bytes becomes 4200 hex digits, and the
  // recursive statement adds dimensions to standard 2 up to ordinal 70.
  const char* breakages[] = {
      "PRAGMA user_version = 1",
      "DROP TABLE materials",
      "DELETE FROM materials",
      "UPDATE materials SET density = 0 WHERE ordinal = 2",
      "UPDATE materials SET grade = '' WHERE ordinal = 0",
      "UPDATE materials SET grade = '   ' WHERE ordinal = 0",
      "UPDATE materials SET grade = 'С345' || char(10) || 'З' WHERE ordinal = 2",
      "UPDATE standards SET code = '' WHERE ordinal = 3",
      "UPDATE sections SET quorrel = hex(randomblob(2100)) WHERE id = 5",  // longer than a section keeps
      ("WITH RECURSIVE n(v) AS (SELECT (SELECT max(ordinal) + 1 FROM dimensions WHERE standard = 2) "
       "UNION ALL SELECT v + 1 FROM n WHERE v < 70) INSERT INTO dimensions SELECT 2, v, 'k' || v, 'n' || v FROM n"),
      "UPDATE sections SET designation = '20Б1' || char(10) || 'B' WHERE designation = '20Б1'",
      "DROP TABLE section_values",
      "DELETE FROM section_values WHERE rowid = 7",
      "UPDATE standards SET shape = 'oval' WHERE ordinal = 3",
      "UPDATE standards SET density = 'heavy' WHERE ordinal = 1",
      "UPDATE standards SET density = 1e300 WHERE ordinal = 1",  // no material weighs that
      "UPDATE materials SET density = 1e300 WHERE ordinal = 2",
      "UPDATE sections SET designation = x'4142' WHERE id = 5",
      "UPDATE sections SET area = 'big' WHERE id = 5",
      "UPDATE section_values SET dimension = 40 WHERE rowid = 9",
      "UPDATE sections SET standard = 99 WHERE id = 2",
      "UPDATE dimensions SET ordinal = 7 WHERE standard = 2 AND ordinal = 1",
      "UPDATE section_values SET value = 1e12 WHERE rowid = 9",  // beyond the model extent
  };
  for (const char* sql : breakages) {
    // Starts each round from an intact copy; otherwise the damage of earlier rounds would add up
    // and hide which statement caused the refusal.
    fs::copy_file(shipped, file, fs::copy_options::overwrite_existing);
    RunSql(file, sql);
    error.clear();
    EXPECT_EQ(SectionCatalogue::Open(file.wstring(), &error), nullptr) << sql;
    // A refusal has to come with a reason, and clearing the text before the call shows that this
    // call gave it.
    EXPECT_FALSE(error.empty()) << sql;
  }
  fs::copy_file(shipped, file, fs::copy_options::overwrite_existing);
  // An unaltered copy opens from the same path, which shows that the refusals above came from the
  // changes and not from the copying or the place.
  auto copy = SectionCatalogue::Open(file.wstring(), &error);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->SectionCount(), 554u);
}

// A section whose sizes its template cannot draw, or whose mass per metre is
// not what its area weighs, refuses the catalogue, naming the section, the
// field and its value (the angle 50x50x5 is id 22, 4.8 cm2 and 3.77 kg/m;
// its dimensions b, c, tg, r, r2 are 0 to 4).
TEST(SectionCatalogue, RefusesASectionItsTemplateCannotDraw) {
  const fs::path shipped = PluginDir() / "Catalogue" / "sections.db";
  ScratchDir dir;
  const fs::path file = dir.path() / "sections.db";
  // Several cases shift two values together so that the intended check is the one reached: 50 cm2
  // with 39.25 kg/m agrees in weight, leaving only the area drawn by the dimensions to object.
  // Masses of 3.84 and 3.70 lie about 1.9% and 1.8% from the computed 3.768 and are refused, while
  // the shipped 3.77 passes. The outer radius of 60 fails because two such corners need 120 mm on
  // a side of 100.
  const struct {
    const char* sql;
    // A fragment of the message, sought anywhere in it, so it may stop short of the end.
    const wchar_t* error;
  } cases[] = {
      {"UPDATE section_values SET value = 0 WHERE section = 22 AND dimension = 2",
       L"50x50x5 ГОСТ 8509-93: the flange thickness \"Толщина полки\" 0 is not a positive number"},
      {"UPDATE section_values SET value = -5 WHERE section = 22 AND dimension = 2",
       L"50x50x5 ГОСТ 8509-93: the flange thickness \"Толщина полки\" -5 is not a positive number"},
      {"UPDATE section_values SET value = -1 WHERE section = 22 AND dimension = 4",
       L"50x50x5 ГОСТ 8509-93: the edge radius \"Радиус закругления полок\" -1 is not a number of zero or more"},
      {"UPDATE section_values SET value = 400 WHERE section = 22 AND dimension = 3",
       L"50x50x5 ГОСТ 8509-93: the inner radius 400 does not fit its corner"},
      {"UPDATE section_values SET value = 1e-9 WHERE section = 22 AND dimension IN (0, 1)",
       L"50x50x5 ГОСТ 8509-93: the flange thickness \"Толщина полки\" 5 does not fit the legs"},
      {"UPDATE sections SET mass = 1e300 WHERE id = 22",
       L"50x50x5 ГОСТ 8509-93: the mass 1e+300 kg/m is not what its area 4.8 cm2 weighs at 7850 kg/m3 (3.768 kg/m"},
      {"UPDATE sections SET mass = 99 WHERE id = 22", L"50x50x5 ГОСТ 8509-93: the mass 99 kg/m is not what its area"},
      {"UPDATE sections SET mass = 3.84 WHERE id = 22", L"50x50x5 ГОСТ 8509-93: the mass 3.84 kg/m is not what"},
      {"UPDATE sections SET mass = 3.70 WHERE id = 22", L"50x50x5 ГОСТ 8509-93: the mass 3.7 kg/m is not what"},
      // A cell of one section is named with it.
      {"UPDATE sections SET mass = 0 WHERE id = 22", L"50x50x5 ГОСТ 8509-93: the mass 0 kg/m is not above zero"},
      {"UPDATE sections SET area = -4.8, mass = -3.77 WHERE id = 22",
       L"50x50x5 ГОСТ 8509-93: the area -4.8 cm2 is not above zero"},
      {"UPDATE sections SET mass = x'00' WHERE id = 22", L"50x50x5 ГОСТ 8509-93: a number is missing"},
      {"UPDATE section_values SET value = 1e12 WHERE section = 22 AND dimension = 0",
       L"50x50x5 ГОСТ 8509-93: the Ширина полки 1e+12 lies outside"},
      // The area is what the dimensions draw (a row's 50 cm2 for 20Б1's sizes).
      {"UPDATE sections SET area = 50, mass = 39.25 WHERE designation = '20Б1'",
       L"20Б1 ГОСТ 26020-83: the area 50 cm2 is not what its dimensions draw (28.48 cm2, within 3%)"},
      // A sheet is as thick as a plate can be made.
      {"UPDATE section_values SET value = 0.001 WHERE section = 453",
       L"1.5 ГОСТ 19903-2015: the thickness 0.001 mm is below the least a plate is made of (0.1 mm)"},
      // Names the catalogue keeps on one line, sizes its template looks up.
      {"UPDATE dimensions SET name = 'Размер h' WHERE key = 'h' AND standard = "
       "(SELECT ordinal FROM standards WHERE key = 'GOST 26020-83')",
       L"ГОСТ 26020-83: the height is missing (no size named \"Высота\", \"Высота двутавра\" or \"Наружный диаметр\")"},
      // A hollow section's outer corner is named as such.
      {"UPDATE section_values SET value = 60 WHERE section = 331 AND dimension = 3",
       L"100x100x4 ГОСТ 30245-2003: the outer radius \"Наружный радиус закругления\" 60 does not fit the section"},
  };
  for (const auto& c : cases) {
    fs::copy_file(shipped, file, fs::copy_options::overwrite_existing);
    RunSql(file, c.sql);
    // A fresh string for each case, so no message carries over from the one before.
    std::wstring error;
    EXPECT_EQ(SectionCatalogue::Open(file.wstring(), &error), nullptr) << c.sql;
    // Checked apart from the fragment: the message must name the file and say that a section is at
    // fault.
    EXPECT_NE(error.find(L"sections.db: section "), std::wstring::npos) << c.sql;
    // On failure the full message is printed beside the statement, to show which check answered
    // instead.
    EXPECT_NE(error.find(c.error), std::wstring::npos) << c.sql << "\n" << Converters::ToUtf8(error);
  }
}

// ---------------------------------------------------------------- packed form

TEST(PackedSection, EverySectionComesBackUnchanged) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  for (const SectionRecord* record : AllSections(*catalogue)) {
    std::wstring error;
    // Goes through the bytes and back, with nothing taken from the catalogue in between.
    const auto unpacked = mardune::UnpackSection(mardune::PackSection(*record), &error);
    // Must hold before the value is dereferenced below.
    ASSERT_TRUE(unpacked.has_value()) << std::string(error.begin(), error.end());
    // Compares contents, so the packed form has to carry the standard's data as well as the
    // section's own.
    EXPECT_EQ(*unpacked, *record);
    // Compares addresses: the unpacked copy must lead back to the catalogue's own record, not just
    // to an equal one.
    EXPECT_EQ(catalogue->Resolve(*unpacked), record);
  }
}

TEST(PackedSection, DamagedBytesAreRefused) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  // One section serves for all the damage; its designation "16аУ" also puts letters outside ASCII
  // into the image.
  const auto packed = mardune::PackSection(*catalogue->Find(L"GOST 8240-97 U", L"16аУ"));
  std::wstring error;
  // No bytes at all is a refusal with a message, not an empty section.
  EXPECT_FALSE(mardune::UnpackSection({}, &error).has_value());
  EXPECT_FALSE(error.empty());
  // Tries each shorter beginning of the image, from no bytes up to all but the last; the full
  // length is left out because it is valid.
  for (size_t length = 0; length < packed.size(); ++length)
    EXPECT_FALSE(mardune::UnpackSection({packed.begin(), packed.begin() + length}).has_value()) << length;
  // Flips each bit of each byte in turn, one per image. Since all must be refused, the format has
  // to notice even a change that leaves a believable name or number.
  for (size_t i = 0; i < packed.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      // Taken anew for each bit, so that exactly one bit differs from the intact image.
      auto damaged = packed;
      damaged[i] ^= static_cast<std::uint8_t>(1u << bit);
      EXPECT_FALSE(mardune::UnpackSection(damaged).has_value()) << "byte " << i << " bit " << bit;
    }
  }
  // One extra byte after a complete image must be refused too, so the reader cannot simply stop at
  // the end of what it needs.
  auto longer = packed;
  longer.push_back(0);
  EXPECT_FALSE(mardune::UnpackSection(longer).has_value());
  // Plain text that describes a section is still not a packed one.
  const std::string text = "Уголок 50x50x5 ГОСТ 8509-93";
  EXPECT_FALSE(mardune::UnpackSection({text.begin(), text.end()}).has_value());
}

// Images that are intact but hold what no section can be.
TEST(PackedSection, ImpossibleSectionsAreRefused) {
  auto catalogue = Shipped();
  ASSERT_TRUE(catalogue);
  // A sheet has a single dimension, so dimensions[0] in the changes below is its thickness.
  const SectionRecord& sheet = *catalogue->Find(L"GOST 19903-2015", L"12");
  // Each change makes one field impossible: an empty or overlong text, a zero density, a number
  // that is not finite or too large, 65 dimensions, or a shape outside the enumeration.
  const std::vector<std::function<void(SectionRecord&)>> changes = {
      [](SectionRecord& r) { r.designation.clear(); },
      [](SectionRecord& r) { r.designation.assign(5000, L'x'); },
      [](SectionRecord& r) { r.standard.key.clear(); },
      [](SectionRecord& r) { r.standard.density = 0; },
      [](SectionRecord& r) { r.area = std::numeric_limits<double>::quiet_NaN(); },
      [](SectionRecord& r) { r.dimensions[0].value = std::numeric_limits<double>::infinity(); },
      [](SectionRecord& r) { r.dimensions[0].value = 1e12; },  // beyond the model extent
      [](SectionRecord& r) { r.dimensions.resize(65, r.dimensions[0]); },
      [](SectionRecord& r) { r.standard.shape = static_cast<SectionShape>(42); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // Changes a copy, so the changes do not add up and the shared catalogue stays as it was.
    SectionRecord record = sheet;
    changes[i](record);
    std::wstring error;
    // The image is packed from the bad record itself and so is undamaged; the refusal has to come
    // from checking the values, not from finding damaged bytes.
    EXPECT_FALSE(mardune::UnpackSection(mardune::PackSection(record), &error).has_value()) << i;
    EXPECT_FALSE(error.empty()) << i;
  }
}

}  // namespace
}  // namespace data_tables_test
