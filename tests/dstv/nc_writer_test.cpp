// The NC file writer: exact text of a small part, rounding, locale
// independence and files that cannot be written.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>

#include "DSTV/NCFileWriter.h"
#include "DstvFileReader.h"
#include "TempFolder.h"

using namespace DSTV;
using dstvtest::ParseDstv;
using dstvtest::ReadText;
using dstvtest::TempFolder;

namespace {

// Weld angles and depths keep their ContourParam defaults here, so a caller sets them on the
// returned point. Left alone, the point is written without weld columns, as the first AK line of
// the fixture text shows.
ContourParam Point(const wchar_t* plane, double x, double q) {
  ContourParam p;
  p.referencePlane = plane;
  p.x = x;
  p.dimensionReference = L"u";
  p.q = q;
  p.notcheTool = L" ";
  return p;
}

HoleParam Hole(const wchar_t* plane, double x, double q, double d) {
  HoleParam h;
  h.referencePlane = plane;
  h.x = x;
  h.dimensionReference = L"u";
  h.q = q;
  h.completeType = L" ";
  h.d = d;
  return h;
}

// The param argument becomes the single character between height and text in the file: height 8
// with "r" and "X" gives "8rX", while a blank gives "10 A1B".
NumerationParam Text(const wchar_t* plane, double x, double q, double angle, int height, const wchar_t* param,
                     const wchar_t* text) {
  NumerationParam n;
  n.referencePlane = plane;
  n.x = x;
  n.dimensionReference = L"u";
  n.q = q;
  n.w = angle;
  n.h = height;
  n.textParam = param;
  n.a = text;
  return n;
}

// A short I beam with one web hole, one flange hole, a web outline with weld
// preparations, one inner cut-out, one inclined end cut and two marking texts.
DSTV_Data FixturePart() {
  DSTV_Data data;
  ST_Data& st = data.st;
  st.OrderIdentification = L"A-17";
  st.DrawingIdentification = L"D-5";
  st.PhaseIdentification = L"2";
  st.PieceIdentification = L"P12";
  st.SteelQuality = L"S235JR";
  st.QuantityOfPieces = 2;
  st.Profile = L"HEA200";
  st.CodeProfile = L"I";
  st.Length = 1200;
  st.SawLength = 1210;
  st.ProfileHeight = 190;
  st.FlangeWidth = 200;
  st.FlangeThickness = 10;
  st.WebThickness = 6.5;
  st.Radius = 18;
  st.WeightByMeter = 42.3;
  st.PaintingSurfaceByMeter = 1.136;
  // A character outside ASCII checks the encoding: U+00C4 must arrive in the file as the two UTF-8
  // bytes C3 84.
  st.TextInfoOnPiece_04 = L"\u00c4tzung";

  data.bo.holeParamsV = {Hole(L"v", 100, 50, 22)};
  // The q value is an exact tie in binary, so it pins the rounding direction: -40.125 is written
  // as -40.13, not -40.12.
  data.bo.holeParamsO = {Hole(L"o", 300.5, -40.125, 17.5)};

  // The points cover the weld column cases: the first pair alone (10.00 and a zero depth), both
  // pairs, and angles that round to zero. The last case must print no weld columns at all, just as
  // if no weld had been set.
  ContourParam weld2 = Point(L"v", 1200, 0);
  weld2.w1 = 10;
  ContourParam weld4 = Point(L"v", 1200, 190);
  weld4.w1 = -20;
  weld4.y1 = 5;
  weld4.w2 = 30;
  weld4.y2 = 4;
  ContourParam tiny = Point(L"v", 0, 190);
  tiny.w1 = 0.00005;
  tiny.w2 = 0.00005;
  data.ak.contourParamsV = {Point(L"v", 0, 0), weld2, weld4, tiny};

  // The outline is left open on purpose. The writer repeats the first point at the end, so these
  // three points become four IK lines, and the four AK points become five.
  data.ik.contourParamsV = {{Point(L"v", 100, 50), Point(L"v", 200, 50), Point(L"v", 150, 120)}};
  data.sc.cutParams = {CutParam{1200, 95, 0, 0.70710678, 0, 0.70710678}};
  // The h text is expected after the u text in the file. The block order comes from the writer,
  // and the parsing test relies on it when it indexes the SI blocks.
  data.si.numParamsH = {Text(L"h", 5.5, 7.25, 90, 8, L"r", L"X")};
  data.si.numParamsU = {Text(L"u", 10, 20, 0, 10, L" ", L"A1B")};
  return data;
}

// The text starts after the "**" line because that line holds the temporary folder's path, which
// the exact test builds itself. The four 0.000 lines and the three blank ones are header fields
// that FixturePart leaves unset. In "\xc3\x84tzung" the hex escape ends at the "t"; a following
// hex digit would be taken into it.
const char* const kFixtureAfterComment =
    "  A-17\n"
    "  D-5\n"
    "  2\n"
    "  P12\n"
    "  S235JR\n"
    "  2\n"
    "  HEA200\n"
    "  I\n"
    "    1200.00,  1210.00\n"
    "     190.00\n"
    "     200.00\n"
    "      10.00\n"
    "       6.50\n"
    "      18.00\n"
    "     42.300\n"
    "      1.136\n"
    "      0.000\n"
    "      0.000\n"
    "      0.000\n"
    "      0.000\n"
    "  \n"
    "  \n"
    "  \n"
    "  \xc3\x84tzung\n"
    "BO\n"
    "  v   100.00u    50.00  22.00   0.00\n"
    "BO\n"
    "  o   300.50u   -40.13  17.50   0.00\n"
    "AK\n"
    "  v     0.00u     0.00   0.00\n"
    "  v  1200.00u     0.00   0.00  10.00   0.00\n"
    "  v  1200.00u   190.00   0.00 -20.00   5.00  30.00   4.00\n"
    "  v     0.00u   190.00   0.00\n"
    "  v     0.00u     0.00   0.00\n"
    "IK\n"
    "  v   100.00u    50.00   0.00\n"
    "  v   200.00u    50.00   0.00\n"
    "  v   150.00u   120.00   0.00\n"
    "  v   100.00u    50.00   0.00\n"
    "SC\n"
    "     1200.00     95.00      0.00      0.71      0.00      0.71\n"
    "SI\n"
    "  u  10.00u  20.00  0.00  10 A1B\n"
    "SI\n"
    "  h   5.50u   7.25 90.00   8rX\n"
    "EN\n";

std::string WriteAndRead(const TempFolder& folder, const DSTV_Data& data, const std::wstring& name = L"part.nc") {
  NCWriter writer(folder.WPath(), name);
  // EXPECT rather than ASSERT, since the fatal macros return without a value and do not compile in
  // a function that returns a string. After a failed write the helper still goes on to read the
  // file.
  EXPECT_TRUE(writer.Write(data));
  return ReadText(folder.Path() / name);
}

}  // namespace

TEST(NCWriter, WritesTheFixturePartExactly) {
  TempFolder folder;
  const std::string text = WriteAndRead(folder, FixturePart());
  const std::string expectedStart = "ST\n** " + folder.Path().string() + "/part.nc\n";
  // Fatal on purpose: substr in the next check throws if the text is shorter than the expected
  // start.
  ASSERT_EQ(text.substr(0, expectedStart.size()), expectedStart);
  EXPECT_EQ(text.substr(expectedStart.size()), kFixtureAfterComment);
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"part.nc"});  // nothing left beside it
}

TEST(NCWriter, FixturePartParsesBackWithItsValues) {
  TempFolder folder;
  const auto file = ParseDstv(WriteAndRead(folder, FixturePart()));
  // Texts are indexed by their line after the comment, counted from zero: the piece identification
  // is the fourth line, so index 3.
  EXPECT_EQ(file.header.texts[3], "P12");
  EXPECT_EQ(file.header.quantity, 2);
  EXPECT_DOUBLE_EQ(file.header.length, 1200);
  EXPECT_TRUE(file.header.hasSawLength);
  EXPECT_DOUBLE_EQ(file.header.sawLength, 1210);
  EXPECT_DOUBLE_EQ(file.header.numbers[0], 190);   // height right after the length line
  EXPECT_DOUBLE_EQ(file.header.numbers[5], 42.3);  // weight per metre
  EXPECT_EQ(file.Blocks("BO").size(), 2u);
  // The block counts that guard an index are ASSERTs, so a missing block ends the test instead of
  // reading past the end of the vector.
  ASSERT_EQ(file.Blocks("AK").size(), 1u);
  EXPECT_EQ(file.Blocks("AK")[0]->entries.size(), 5u);  // four points and the closing one
  EXPECT_EQ(file.Blocks("IK").size(), 1u);
  ASSERT_EQ(file.Blocks("SI").size(), 2u);
  EXPECT_EQ(file.Blocks("SI")[0]->texts[0].text, "A1B");
  EXPECT_EQ(file.Blocks("SI")[1]->texts[0].textParam, 'r');
}

TEST(NCWriter, PartWithoutGeometryHasHeaderAndEndOnly) {
  TempFolder folder;
  DSTV_Data data;
  data.st.QuantityOfPieces = 1;
  data.st.Length = 1200;
  data.st.ProfileHeight = 200;
  const std::string text = WriteAndRead(folder, data);
  const auto file = ParseDstv(text);
  EXPECT_TRUE(file.blocks.empty());
  // Five empty texts, the quantity, two empty texts, then the numbers: the
  // length alone, as no saw length is known.
  EXPECT_FALSE(file.header.hasSawLength);
  // "ST\n" fills positions 0 to 2, so a search from 3 finds the end of the comment line and the
  // text after it starts with the first header field.
  const std::string afterComment = text.substr(text.find('\n', 3) + 1);
  const std::string expected = "  \n  \n  \n  \n  \n  1\n  \n  \n    1200.00\n     200.00\n";
  EXPECT_EQ(afterComment.substr(0, expected.size()), expected);
}

TEST(NCWriter, RoundsHalvesAwayFromZeroInSixtyFourBits) {
  struct Case {
    double in, out;
  };
  // The limits in numbers: -21474837.5 is -2147483750 hundredths, just below the 32-bit minimum of
  // -2147483648. 1e17 would be 1e19 hundredths, more than a signed 64-bit integer holds (about
  // 9.22e18), and must still come back unchanged. 4000.124999999 lies a billionth below the tie
  // and is expected to round up like the tie itself, so a value that falls just short through
  // floating-point error gives the same result.
  const Case cases[] = {
      {12.375, 12.38}, {-12.375, -12.38}, {0.004, 0.0},  {-0.004, 0.0},
      {0.005, 0.01},   {2.5e-3, 0.0},     {1e17, 1e17},  {30000000.125, 30000000.13},  // beyond 32-bit hundredths
      {-21474837.5, -21474837.5}, {4000.125, 4000.13}, {4000.124999999, 4000.13},
  };
  for (const Case& c : cases) EXPECT_NEAR(GetRVal(c.in), c.out, 1e-6) << c.in;
  // NaN compares unequal to everything, itself included, so it cannot go in the table.
  EXPECT_TRUE(std::isnan(GetRVal(std::nan(""))));
  EXPECT_EQ(GetRVal(-0.004), 0.0);
  // The sign bit needs its own check: -0.0 == 0.0 holds, so the comparison above would pass for a
  // negative zero too.
  EXPECT_FALSE(std::signbit(GetRVal(-0.004)));  // no "-0.00" in a file
}

TEST(NCWriter, LargeCoordinatesArePrintedWhole) {
  TempFolder folder;
  DSTV_Data data;
  data.bo.holeParamsV = {Hole(L"v", 30000000.125, -25000000, 22)};
  const auto file = ParseDstv(WriteAndRead(folder, data));
  const auto& hole = file.Blocks("BO")[0]->entries[0];
  EXPECT_DOUBLE_EQ(hole.values[0], 30000000.13);
  EXPECT_DOUBLE_EQ(hole.values[1], -25000000);
}

// A number as wide as its column or wider keeps a blank before it: a reader
// splitting a line on blanks finds every field.
TEST(NCWriter, WideNumbersKeepABlankBeforeThem) {
  // Normally the padding supplies the blank: 100.00 takes six of the nine places for x. At
  // 999999.99 the padding is used up, and without an added blank the number would run into the
  // plane letter.
  TempFolder folder;
  DSTV_Data data;
  data.st.Length = 12345678;
  data.st.SawLength = 1234567;
  data.bo.holeParamsV = {Hole(L"v", 1000000, -1000000, 22), Hole(L"v", 999999.99, 5, 123456)};
  ContourParam weld = Point(L"h", 10, 20);
  weld.w1 = -1234567;
  weld.y1 = 1234567;
  data.ak.contourParamsH = {weld, Point(L"h", -1000000, 0)};
  data.sc.cutParams = {CutParam{1234567890, -123456789, 0, 1, 0, 0}};
  data.si.numParamsU = {Text(L"u", 10000, -100000, -1000, 1000, L"r", L"T")};
  const std::string text = WriteAndRead(folder, data);
  // Each expected piece runs to the newline, so an extra or missing column at the end of a line
  // fails as well.
  const char* const lines[] = {
      "  12345678.00, 1234567.00\n",
      "  v 1000000.00u -1000000.00  22.00   0.00\n",
      "  v 999999.99u     5.00 123456.00   0.00\n",  // exactly nine wide: a blank all the same
      "  h    10.00u    20.00   0.00 -1234567.00 1234567.00\n",
      "  h -1000000.00u     0.00   0.00\n",
      "  1234567890.00 -123456789.00      0.00      1.00      0.00      0.00\n",
      "  u 10000.00u -100000.00 -1000.00 1000rT\n",
  };
  for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line << "in\n" << text;
}

TEST(NCWriter, ControlCharactersInTextsDoNotBreakTheHeader) {
  TempFolder folder;
  DSTV_Data data;
  data.st.DrawingIdentification = L"two\nlines";
  data.st.TextInfoOnPiece_01 = L"tab\there\r";
  const auto file = ParseDstv(WriteAndRead(folder, data));
  // The line break becomes one blank. Written as it stands, it would add a line and shift every
  // later header field, since the header is read by line position.
  EXPECT_EQ(file.header.texts[1], "two lines");
  // Index 20 is again the line position, after the quantity and the numbers. The trailing carriage
  // return turns into a blank that is kept, not trimmed.
  EXPECT_EQ(file.header.texts[20], "tab here ");
}

namespace {

// A number punctuation with a decimal comma, for the C++ global locale.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// Sets a decimal-comma locale for the whole process (C library and C++) and
// restores the C locale afterwards.
class CommaLocale {
public:
  // The locale owns the facet and deletes it. Built from a custom facet, this locale has no name,
  // so std::locale::global leaves the C library's locale alone; that is why setlocale is called
  // separately.
  CommaLocale() : m_oldGlobal(std::locale::global(std::locale(std::locale::classic(), new CommaPunct))) {
    // Installed locales and their spelling differ between systems, so the first name that is
    // accepted wins. If none is, m_cLibrary stays empty and the test checks the C++ side alone.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "ru_RU.UTF-8", "ru_RU.utf8", "fr_FR.UTF-8", "de_DE"}) {
      if (std::setlocale(LC_ALL, name)) {
        m_cLibrary = name;
        break;
      }
    }
  }
  ~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(m_oldGlobal);
  }
  // Whether the C library formats with a comma too (needs an installed locale).
  bool CLibraryHasComma() const { return !m_cLibrary.empty(); }

private:
  std::locale m_oldGlobal;
  std::string m_cLibrary;
};

}  // namespace

TEST(NCWriter, NumbersUseAPointWhateverTheProcessLocale) {
  TempFolder reference, localised;
  const std::string expected = WriteAndRead(reference, FixturePart(), L"p.nc");
  std::string text;
  {
    // The inner block ends the changed locale before the comparison, and the destructor also runs
    // when an ASSERT leaves the test early, so later tests are not affected.
    CommaLocale locale;
    std::ostringstream probe;
    probe.imbue(std::locale());
    probe << 1.5;
    ASSERT_EQ(probe.str(), "1,5");  // the locale is really in force
    if (locale.CLibraryHasComma()) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
      ASSERT_STREQ(buffer, "1,5");
    }
    text = WriteAndRead(localised, FixturePart(), L"p.nc");
  }
  // The two files lie in different folders, so their comment lines differ by path and are cut off
  // before comparing.
  auto withoutComment = [](const std::string& s) { return s.substr(s.find('\n', 3)); };
  EXPECT_EQ(withoutComment(text), withoutComment(expected));
}

TEST(NCWriter, AFileThatCannotBeOpenedIsReportedAndLeavesNothing) {
  TempFolder folder;
  const auto missing = folder.Path() / "no-such-folder";
  EXPECT_FALSE(NCWriter(missing.wstring(), L"part.nc").Write(FixturePart()));
  EXPECT_FALSE(std::filesystem::exists(missing));

  // The target's name is taken by a folder: refused, the folder untouched.
  std::filesystem::create_directory(folder.Path() / "taken.nc");
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // writer runs.
  std::ofstream(folder.Path() / "taken.nc" / "keep.txt") << "keep";
  EXPECT_FALSE(NCWriter(folder.WPath(), L"taken.nc").Write(FixturePart()));
  EXPECT_EQ(ReadText(folder.Path() / "taken.nc" / "keep.txt"), "keep");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"taken.nc"});
}

// Why a file is not written, as the system tells it: the folder is missing,
// is no folder, or a folder holds the name (a full disk: zkapi's file writing).
TEST(NCWriter, AFailedWriteTellsTheSystemsReason) {
  TempFolder folder;
  std::ofstream(folder.Path() / "plain") << "a file, not a folder";
  std::filesystem::create_directory(folder.Path() / "taken.nc");
  const struct {
    std::filesystem::path folder;
    std::wstring name;
    std::string reason;
  } cases[] = {
      {folder.Path() / "no-such-folder", L"part.nc", "cannot make a temporary file: No such file or directory"},
      {folder.Path() / "plain", L"part.nc", "cannot make a temporary file: Not a directory"},
      {folder.Path(), L"taken.nc", "it is a folder; it is left as it is"},
  };
  for (const auto& c : cases) {
    // A fresh string for each case, so a reason left from the previous one cannot satisfy the
    // check.
    std::string reason;
    EXPECT_FALSE(NCWriter(c.folder.wstring(), c.name).Write(FixturePart(), &reason)) << c.reason;
    EXPECT_EQ(reason, c.reason);
  }
  // The extra parentheses keep the macro from splitting the braced list at its comma. The list
  // also shows that no temporary file stays behind after the failures.
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"plain", "taken.nc"}));
}

TEST(NCWriter, RewritingReplacesTheWholeOldFile) {
  TempFolder folder;
  WriteAndRead(folder, FixturePart());
  // The second part has no geometry and gives a shorter file, so any block left over from the
  // first would show up as "BO" in the text.
  const std::string second = WriteAndRead(folder, DSTV_Data());
  EXPECT_NO_THROW(ParseDstv(second));
  EXPECT_EQ(second.find("BO"), std::string::npos);
}
