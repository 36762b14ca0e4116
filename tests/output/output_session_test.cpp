// Production output through the host program, as a user types it: a known
// beam and a plate with a hole are drawn, specified and lofted, and the
// files are read back; linkage and allowance objects are re-opened by their
// edit ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "DxfReader.h"
#include "file_size_limit.h"
#include "output_agreement.h"
#include "scratch_folder.h"
#include "svg_texts.h"
#include "test_paths.h"

namespace {

// A 30B1 beam 6000 long along X, and a 400 x 300 plate of the plate
// command's default sheet with a round hole of radius 50.
const char* const kModel = R"(language en
new part
command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Двутавр с параллельными гранями полок по ГОСТ 26020-83"
dialog set cb_section 30Б1
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 0 0
pick point 6000 0 0
enter
esc
command PLATE_CREATE_COMMAND
set 13115 400
set 30116 300
press 30592 30593
sketch line 0 0 400 0
sketch line 400 0 400 300
sketch line 400 300 0 300
sketch line 0 300 0 0
sketch circle 200 150 50
sketch ok
enter
esc
)";

class OutputSession : public test_files::ScratchFolderTest {
protected:
  OutputSession() : ScratchFolderTest("ferrolan_output_session_") {}

  // Runs the model (or another) and the lines in the folder; the program's
  // output.
  std::string Run(const std::string& lines, const char* model = kModel) {
    const auto script = folder / "session.zks";
    std::ofstream(script) << model << lines;
    const auto log = folder / "log.txt";
    const std::string command = "cd \"" + folder.string() + "\" && \"" + test_paths::Zelkor().string() + "\" \"" +
                                script.string() + "\" > \"" + log.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    const std::string output = test_files::FileBytes(log);
    EXPECT_EQ(status, 0) << output;
    return output;
  }
};

// The points of the SVG's thick (visible) polylines and polygons.
std::vector<std::pair<double, double>> VisiblePoints(const std::string& svg) {
  std::vector<std::pair<double, double>> points;
  const std::regex line(R"re(<poly(?:line|gon)[^>]*stroke-width="0.5"[^>]*points="([^"]+)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it) {
    std::istringstream in((*it)[1].str());
    std::string pair;
    while (in >> pair) {
      const auto comma = pair.find(',');
      points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
    }
  }
  return points;
}

}  // namespace

TEST_F(OutputSession, DrawingOfABeamHoldsItsOutlineAtTheSheetsScale) {
  Run("command CREATE_DRAWING\npick object 1\ndialog choose .\npress 31701\nenter\n"
      "expect journal \"Drawings written: 1\"\n");
  const std::string svg = test_files::FileBytes(folder / "Двутавр_30Б1_ГОСТ_26020-83_1.svg");
  ASSERT_FALSE(svg.empty());
  EXPECT_NE(svg.find(">1:40<"), std::string::npos) << "6000 mm at 1:40 fill half the sheet's width";
  // The main view (the upper fifth of the drawing area, which a profile's
  // main view takes; SVG's Y runs down): 6000 long and 296 high (the 30B1's
  // height) at 1:40.
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const auto& [x, y] : VisiblePoints(svg)) {
    if (y <= 5.5 || y > 51 || x <= 20.5 || x >= 414.5) continue;  // the frame and the lower part
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  EXPECT_NEAR(xmax - xmin, 6000 / 40.0, 0.01);
  EXPECT_NEAR(ymax - ymin, 296 / 40.0, 0.01);
  // The title block names the beam, its section and its steel.
  for (const char* text : {"Двутавр 30Б1 ГОСТ 26020-83:1", "Двутавр 30Б1 ГОСТ 26020-83", "С245", "6000"})
    EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
  // The PDF and DXF of the same sheet are there too, named with "_" for the
  // blanks and the colon as the NC files are.
  EXPECT_EQ(test_files::FileBytes(folder / "Двутавр_30Б1_ГОСТ_26020-83_1.pdf").substr(0, 5), "%PDF-");
  EXPECT_TRUE(dxftest::ReadDxf(test_files::FileBytes(folder / "Двутавр_30Б1_ГОСТ_26020-83_1.dxf")).complete);
}

namespace {

// The beam drilled, mitred and notched: a grid of 2 x 2 holes of 22 on the
// web, 100 apart from its middle (3000 from the start, on the axis) along
// the beam and down; its end cut by a plane at 60 degrees to the axis
// through (5900, 0), so that the top flange reaches 5900 + 148 / tan 60 =
// 5985.4; a groove at the top corner of its start, 50 along the beam and
// down to the beam's middle line (148 deep); a hole of 18 through the top
// flange, 1000 from the start and 45 off the web (115 from the flange's
// edge).
const char* const kWorkedBeam = R"(command CREATE_HOLE
pick face 1 4
set IDP_HOLE_DIAMETER 22
set 30450 2
set 30451 2
set 30452 100
set 30453 100
enter
esc
add plane 5900 0 0 0.8660254037844386 0 -0.5 as P
command CREATE_SHAPE_CUT
pick object 1
menu CM_CUT_PLANES
pick object P
enter
esc
command CREATE_GROOVE
pick object 1
pick point 0 -70 148
set IDP_GROOVE_LENGTH1_EDIT 80
set IDP_GROOVE_LENGTH2_EDIT 50
press 13441
enter
esc
command CREATE_HOLE
pick face 1 15
set IDP_HOLE_DIAMETER 18
set IDP_HOLE_LIMIT_SURFACE_BTNS_CHK on
pick face 1 13
view button 30410
manipulator 10016 type 1 -1992.72
manipulator 10016 type 2 45
enter
esc
command CREATE_DRAWING
pick object 1
dialog choose .
press 31701
enter
expect journal "Drawings written: 1"
)";

// What a fabricator reads off that beam's drawing: the notch (50 along,
// 148 deep), the web's holes' places from the start (3000, 3100) and from
// the lower edge (48, 148), their callout, the overall length, the cut's
// angle, and the section's width and height; and in the view from above,
// drawn as the notch leaves steel of the top flange beside it, the notch's
// 80 across the flange (with its 50 along and the length, as a main view is
// dimensioned) and the flange's hole (1000, 115, Ø18). Each hole is placed
// and called out once, in the view that sees it end-on: the two views gave
// every hole, the web's seen from above and the flange's seen in the main
// view from the side, so that the sheet read 10 holes for 5.
const std::vector<std::string> kWorkedBeamTexts = {"50",  "148", "3000", "3100", "48",   "148", "4 × Ø22",
                                                   "5985.4", "60°", "140", "296",  "80",  "50",  "1000",
                                                   "115", "Ø18", "5985.4"};

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// The last number of a dimension's text ("4 × Ø22": 22, "60°": 60).
double ValueOf(const std::string& text) {
  const auto isNumber = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '.'; };
  std::size_t end = text.size();
  while (end > 0 && !isNumber(text[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && isNumber(text[start - 1])) --start;
  return std::stod(text.substr(start, end - start));
}

}  // namespace

TEST_F(OutputSession, DrawingOfAWorkedBeamGivesItsDimensionsInEveryFormat) {
  Run(kWorkedBeam);
  const std::string base = (folder / "Двутавр_30Б1_ГОСТ_26020-83_1").string();

  // SVG: the texts of the dimension groups, none within the main view.
  const std::string svg = test_files::FileBytes(base + ".svg");
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const auto& [x, y] : VisiblePoints(svg)) {
    if (y <= 5.5 || y > 51 || x <= 20.5 || x >= 414.5) continue;  // the frame and the section view
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  std::vector<std::string> svgTexts;
  const std::regex text(R"re(<g class="dimension">[^]*?<text x="([-0-9.]+)" y="([-0-9.]+)"[^>]*>([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
    svgTexts.push_back((*it)[3].str());
    const double x = std::stod((*it)[1].str()), y = std::stod((*it)[2].str());
    EXPECT_FALSE(x > xmin && x < xmax && y > ymin && y < ymax) << (*it)[3].str() << " stands in the view";
  }
  EXPECT_EQ(Sorted(svgTexts), Sorted(kWorkedBeamTexts));

  // DXF: DIMENSION entities whose definition points, at their style's
  // length factor, measure what their texts say.
  const dxftest::Drawing dxf = dxftest::ReadDxf(test_files::FileBytes(base + ".dxf"));
  std::vector<std::string> dxfTexts;
  for (const dxftest::Dimension& d : dxf.dimensions) {
    std::string shown = std::regex_replace(d.text, std::regex("%%c"), "Ø");
    shown = std::regex_replace(shown, std::regex("%%d"), "°");
    shown = std::regex_replace(shown, std::regex(R"(\\U\+00D7)"), "×");
    dxfTexts.push_back(shown);
    EXPECT_NEAR(dxftest::Measured(dxf, d), ValueOf(shown), 0.05) << shown;
  }
  EXPECT_EQ(Sorted(dxfTexts), Sorted(kWorkedBeamTexts));

  // PDF: the same texts, as a reader of the page finds them.
  const std::string pdfText = (folder / "pdf.txt").string();
  ASSERT_EQ(std::system(("pdftotext \"" + base + ".pdf\" \"" + pdfText + "\"").c_str()), 0);
  const std::string pdf = test_files::FileBytes(pdfText);
  for (const std::string& expected : kWorkedBeamTexts) EXPECT_NE(pdf.find(expected), std::string::npos) << expected;
}

// An L75x6 rising at 30 degrees from a chord of the same angle along X, its
// end cut by a joint cut against the chord: its upright leg ends on the top
// of the chord's upright leg (z 75), its flat leg on the chord's flat leg
// (z 6), two cuts of one slope at one end. The drawing gives their angle
// once (it gave "30°" twice, one over the other).
TEST_F(OutputSession, CutsOfOneSlopeAtOneEndGiveTheirAngleOnce) {
  const char* const chords = R"(language en
new part
command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Уголок равнополочный по ГОСТ 8509-93"
dialog set cb_section 75x75x6
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 13034 1
pick point 0 0 0
pick point 2000 0 0
enter
pick point 1000 0 0
pick point 2732.05 0 1000
enter
esc
command CREATE_JOINT_CUT
pick object 2
press 13096 0
pick object 1
set 13099 0
enter
esc
expect common volume 1 2 0
)";
  Run("command CREATE_DRAWING\npick object 2\ndialog choose .\npress 31701\nenter\n", chords);
  const std::string base = (folder / "Уголок_75x75x6_ГОСТ_8509-93_2").string();
  const std::string svg = test_files::FileBytes(base + ".svg");
  ASSERT_FALSE(svg.empty());
  const std::regex angle(R"re(<g class="dimension">[^]*?<text[^>]*>([^<]*°)</text>)re");
  std::vector<std::string> angles;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), angle); it != std::sregex_iterator(); ++it)
    angles.push_back((*it)[1].str());
  EXPECT_EQ(angles, std::vector<std::string>{"30°"});
  const dxftest::Drawing dxf = dxftest::ReadDxf(test_files::FileBytes(base + ".dxf"));
  EXPECT_EQ(std::count_if(dxf.dimensions.begin(), dxf.dimensions.end(),
                          [](const dxftest::Dimension& d) { return d.text.find("%%d") != std::string::npos; }),
            1);
}

TEST_F(OutputSession, SpecificationTableMassesAreTheModelsMasses) {
  const std::string output = Run(
      "summary\nselect 1\nselect add 3\ncommand SPC_WIZZARD\nexpect journal \"Specification objects created: 2\"\n"
      "command SPC_WIZZARD\nexpect objects 5\nexport specification spec.csv\nexport specification spec.pdf\n");
  std::smatch total;
  ASSERT_TRUE(std::regex_search(output, total, std::regex("total mass: ([0-9.]+) kg")));
  const std::string csv = test_files::FileBytes(folder / "spec.csv");
  // Each position's mass column and the total, as the summary gives them.
  std::smatch beam, plate, sum;
  ASSERT_TRUE(std::regex_search(csv, beam, std::regex("\"Двутавр 30Б1 ГОСТ 26020-83\",\"[^\"]*\",\"С245\",\"1\",\"6000\",\"([0-9.]+)\"")));
  ASSERT_TRUE(std::regex_search(output, plate, std::regex("Plate:1: ([0-9.]+) kg")));
  EXPECT_NE(csv.find("\"" + plate[1].str() + "\""), std::string::npos) << csv;
  ASSERT_TRUE(std::regex_search(csv, sum, std::regex("\"Total\",\"\",\"\",\"\",\"\",\"\",\"([0-9.]+)\"")));
  EXPECT_EQ(sum[1].str(), total[1].str());
  EXPECT_NE(output.find("specification: 2 positions, total mass " + total[1].str() + " kg"), std::string::npos);
  EXPECT_EQ(test_files::FileBytes(folder / "spec.pdf").substr(0, 5), "%PDF-");
}

// Names from a received file that a spreadsheet would take for formulas are
// written as text, after an apostrophe; other names as they are.
TEST_F(OutputSession, SpecificationCsvWritesNoFormula) {
  std::string xml = test_files::FileBytes(test_paths::TestData() / "hull" / "flat_panel.xml");
  const std::pair<std::string, std::string> names[] = {
      {"P100-1", "=HYPERLINK(A1)"}, {"P100-2", "@SUM(A1)"}, {"L100-10", "+1"}, {"L100-11", "-2+3"}};
  for (const auto& [from, to] : names) {
    const std::string attribute = "Name=\"" + from + "\"";
    ASSERT_NE(xml.find(attribute), std::string::npos) << from;
    xml.replace(xml.find(attribute), attribute.size(), "Name=\"" + to + "\"");
  }
  std::ofstream(folder / "formulas.xml") << xml;
  Run("command LOAD_METALSTRUCT_BY_XML\nset 30373 formulas.xml\nenter\nselect 1\nselect add 2 3 4 5\n"
      "command SPC_WIZZARD\nselect none\nexport specification spec.csv\n",
      "language en\nnew part\n");
  const std::string csv = test_files::FileBytes(folder / "spec.csv");
  for (const auto& [from, to] : names)
    EXPECT_NE(csv.find("\"'" + to + "\""), std::string::npos) << to << "\n" << csv;
  EXPECT_FALSE(std::regex_search(csv, std::regex("(^|,)\"[=+@-]"))) << csv;
  EXPECT_NE(csv.find(",\"Belt\",\"Belt\","), std::string::npos) << csv;
}

// Bars of unequal angle 100 x 63 x 6 with square ends, each with one bolt
// hole through its long leg 60 above the heel, `at` from its start, some
// placed mirrored: a bar drilled as far from its other end as another from
// its start is that one's mirror image, which no turn makes it (the section
// has no symmetry), so the two are a left and a right position; a mirrored
// bar drilled at `at` is the bar drilled at L - at turned. Bolt holes below
// 21 mm on a 1000 mm bar, and any on a 6000 mm bar near its end, did not tell
// the hand: left and right were one position.
TEST_F(OutputSession, AnglesToldApartByABoltHoleAloneAreTwoPositions) {
  struct Bar {
    double at;
    bool mirrored;
  };
  const struct {
    const char* name;
    int length, diameter;
    std::vector<Bar> bars;
    int positions;
  } cases[] = {
      {"left and right", 1000, 18, {{300, false}, {700, false}}, 2},
      {"two alike", 1000, 18, {{300, false}, {300, false}}, 1},
      {"mirrored", 1000, 13, {{300, false}, {300, true}, {700, false}}, 2},
      {"long", 6000, 22, {{100, false}, {5900, false}}, 2},
      // A small hole near the end of a long bar: the bar drilled alike is one
      // position with it, its mirror image (drilled at the other end, or
      // placed mirrored) another, the hole moved a third.
      {"long, small hole near its end",
       6000,
       10,
       {{30, false}, {30, false}, {5970, false}, {30, true}, {60, false}},
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream script;
    script << "command METALL_BY_TWO_POINTS_COMMAND\n"
           << "dialog set cb_standard \"Уголок неравнополочный по ГОСТ 8510-86\"\n"
           << "dialog set cb_section 100x63x6\ndialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n";
    for (std::size_t i = 0; i < c.bars.size(); ++i)
      script << "pick point 0 " << 500 * i << " 0\npick point " << c.length << " " << 500 * i << " 0\nenter\n";
    script << "esc\n";
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
      const Bar& bar = c.bars[i];
      if (bar.mirrored) script << "select " << i + 1 << "\nproperty 3095 1\nselect none\n";
      // The long leg's outer face: face 8 of the bar, 0 of the mirrored one.
      script << "add point " << bar.at << " " << 500.0 * i + (bar.mirrored ? 31.5 : -31.5) << " 10 as H" << i
             << "\ncommand CREATE_HOLE\npick face " << i + 1 << " " << (bar.mirrored ? 0 : 8)
             << "\npress 30413 0\npick object H" << i << "\nset IDP_HOLE_DIAMETER " << c.diameter
             << "\nenter\nesc\nexpect object " << c.bars.size() + i + 1 << " valid\n";
    }
    script << "select 1\n";
    for (std::size_t i = 1; i < c.bars.size(); ++i) script << "select add " << i + 1 << "\n";
    script << "command SPC_WIZZARD\nselect none\nexport specification spec.csv\n";
    const std::string output = Run(script.str(), "language en\nnew part\n");
    EXPECT_NE(output.find("specification: " + std::to_string(c.positions) + " positions"), std::string::npos)
        << output;
  }
}

TEST_F(OutputSession, LoftingOfAPlateWritesItsOutlineAndHole) {
  Run("command CONVERT_2_DXF\nexpect refused 1\npick object 3\ndialog choose .\npress 31701\nenter\n"
      "expect journal \"DXF files written: 1\"\n");
  const dxftest::Drawing dxf = dxftest::ReadDxf(test_files::FileBytes(folder / "Plate_1_lofting.dxf"));
  ASSERT_EQ(dxf.polylines.size(), 1u);
  EXPECT_EQ(dxf.polylines[0].layer, "CONTOUR");
  EXPECT_EQ(dxf.polylines[0].points.size(), 4u);
  ASSERT_EQ(dxf.circles.size(), 1u);
  EXPECT_EQ(dxf.circles[0].layer, "HOLES");
  EXPECT_NEAR(dxf.circles[0].r, 50, 1e-3);
}

TEST_F(OutputSession, LinkageAndAllowanceAreReopenedByTheirEditIds) {
  Run("command 50\npick object 1\npick object 3\nset 31702 \"Frame A\"\nenter\n"
      "command CREATE_ALLOW\npick object 3\nset 31702 3\nexpect refused set 31702 -1\nenter\n"
      "expect object 4 type 969\nexpect object 4 param name \"Frame A\"\nexpect object 5 type 972\n"
      "expect object 5 param allowance 3\n"
      "edit 4\nexpect control 31702 value \"Frame A\"\nexpect control 31700 items 2\npick object 1\n"
      "set 31702 \"Frame B\"\nenter\nexpect object 4 param name \"Frame B\"\nexpect object 4 param parts 3/-1/-1/-1\n"
      "edit 5\nexpect control 31702 value 3.0\nset 31702 4.5\nenter\nexpect object 5 param allowance 4.5\n"
      "expect objects 5\nsave production.json\nclose\nopen production.json\nedit 4\n"
      "expect control 31702 value \"Frame B\"\nesc\n");
}

// A V-bracing of a square tube (legs 5000 long up to an apex 4000 high) cut
// below its apex at 3850: two separate legs. The specification counts two
// pieces, each as long as its axis reaches the cut (5000 x 3850 / 4000 =
// 4812.5) and half the bracing's mass each.
TEST_F(OutputSession, SpecificationCountsThePiecesOfACutMember) {
  const std::string output = Run(
      "add polyline 0 0 0 3000 0 4000 6000 0 0 as BRACING\n"
      "command METALL_CREATE_BY_CURVE_COMMAND\n"
      "dialog set cb_standard \"Профиль гнутый замкнутый квадратный по ГОСТ 30245-2003\"\n"
      "dialog set cb_section 100x100x5\n"
      "dialog press pb_ok\n"
      "menu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
      "pick object BRACING\nenter\nesc\n"
      "add plane 0 0 3850 0 0 1 as SOFFIT\n"
      "command CREATE_SHAPE_CUT\npress 13092 0\npick object SOFFIT\npress 13089 0\npick object 5\nenter\nesc\n"
      "summary\nselect 5\ncommand SPC_WIZZARD\nexport specification spec.csv\n");
  std::smatch mass;
  ASSERT_TRUE(std::regex_search(output, mass, std::regex("Профиль[^\\n]*: ([0-9.]+) kg"))) << output;
  const std::string csv = test_files::FileBytes(folder / "spec.csv");
  std::smatch row;
  ASSERT_TRUE(std::regex_search(csv, row, std::regex("\"Профиль[^\"]*\",\"[^\"]*\",\"[^\"]*\",\"([0-9]+)\",\"([0-9.]+)\",\"([0-9.]+)\"")))
      << csv;
  EXPECT_EQ(row[1].str(), "2");
  EXPECT_NEAR(std::stod(row[2].str()), 4812.5, 1);  // the table gives whole millimetres
  EXPECT_NEAR(2 * std::stod(row[3].str()), std::stod(mass[1].str()), 0.02);
}

// The STEP file of a model is the same byte for byte, but for the date in
// its header, however often it is written: twice in one session and once
// more after the document was saved and opened again (its solids then made
// anew). The beam, the plate and four boxes: six colour entries whose order
// is to be kept.
// A rib's title block gives its length, as its row of the bill of materials
// does: the longer side of its outline, the 140 between the slabs (the view
// has a 140 among its dimensions too, so the row is found by its caption).
TEST_F(OutputSession, DrawingOfARibGivesItsLengthInTheTitleBlock) {
  Run("add box 0 0 0 400 100 10 as Lower\nadd box 0 0 150 400 100 10 as Upper\n"
      "command STIFFENING_PLATE_CREATE\npick face Lower 5\npick face Upper 4\nset 30184 13203\n"
      "dialog set sb_a 95\ndialog set sb_c 0\ndialog set sb_L1 0\ndialog press pb_ok\npress 30104\nenter\nesc\n"
      "command CREATE_DRAWING\npick object 3\ndialog choose .\npress 31701\nenter\n"
      "expect journal \"Drawings written: 1\"\n",
      "language en\nnew part\n");
  std::string svg;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".svg") svg = test_files::FileBytes(entry.path());
  ASSERT_FALSE(svg.empty());
  std::map<std::string, std::string> rowOfY;  // the texts of each line of the sheet
  const std::regex text(R"re(<text x="[-0-9.]+" y="([-0-9.]+)"[^>]*>([^<]*)</text>)re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
    rowOfY[(*it)[1].str()] += "|" + (*it)[2].str();
  const auto row = std::find_if(rowOfY.begin(), rowOfY.end(),
                                [](const auto& each) { return each.second.find("|Length, mm") != std::string::npos; });
  ASSERT_NE(row, rowOfY.end()) << svg;
  EXPECT_EQ(row->second, "|Length, mm|140");
}

TEST_F(OutputSession, StepFileIsTheSameAfterSaveAndReopen) {
  for (const char* sub : {"first", "second", "reopened"}) std::filesystem::create_directories(folder / sub);
  Run("add box 0 1000 0 100 100 100 as A\nadd box 200 1000 0 100 100 100 as B\n"
      "add box 400 1000 0 100 100 100 as C\nadd box 600 1000 0 100 100 100 as D\n"
      "export step first/frame.step\nexport step second/frame.step\n"
      "save frame.json\nclose\nopen frame.json\nexport step reopened/frame.step\n");
  const auto undated = [&](const char* sub) {
    const std::string text = test_files::FileBytes(folder / sub / "frame.step");
    return std::regex_replace(text, std::regex("'\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d'"), "''");
  };
  const std::string first = undated("first");
  ASSERT_NE(first.find("STYLED_ITEM"), std::string::npos);
  EXPECT_EQ(undated("second"), first);
  EXPECT_EQ(undated("reopened"), first);
}

// Parts whose names give one file name get files of their own in one run,
// each counted once; a plate's lofting file is not its drawing's DXF; a
// name holding a control character still gives an SVG that is well-formed
// XML.
TEST_F(OutputSession, EveryPartDrawnOrLoftedGetsAFileOfItsOwn) {
  std::string model = kModel;
  for (const char* name : {"Beam 1", "Beam:1", "Beam\vB1"})
    model += std::string("command METALL_BY_TWO_POINTS_COMMAND\nset 30347 \"") + name +
             "\"\npick point 0 1000 0\npick point 2000 1000 0\nenter\nesc\n";
  Run("expect object 4 name \"Beam 1\"\nexpect object 5 name Beam:1\n"
      "command CREATE_DRAWING\npick object 4\npick object 5\npick object 6\npick object 3\ndialog choose .\n"
      "press 31701\nenter\nexpect journal \"Drawings written: 4\"\n"
      "command CONVERT_2_DXF\npick object 3\ndialog choose .\npress 31701\nenter\n"
      "expect journal \"DXF files written: 1\"\n",
      model.c_str());
  for (const char* file : {"Beam_1_1", "Beam_1_2", "Beam_B1", "Plate_1"})
    for (const char* extension : {".svg", ".pdf", ".dxf"})
      EXPECT_TRUE(std::filesystem::exists(folder / (std::string(file) + extension))) << file << extension;
  // The drawing's DXF keeps its dimensions beside the lofting's outline.
  EXPECT_NE(test_files::FileBytes(folder / "Plate_1.dxf").find("DIMENSION"), std::string::npos);
  EXPECT_EQ(dxftest::ReadDxf(test_files::FileBytes(folder / "Plate_1_lofting.dxf")).polylines.size(), 1u);
  const std::string svg = test_files::FileBytes(folder / "Beam_B1.svg");
  EXPECT_NE(svg.find(">Beam B1<"), std::string::npos);
  EXPECT_EQ(svg.find('\v'), std::string::npos);
}

// Names cut to the longest a file name takes are numbered after the cut: two
// plates whose names agree in their first 140 letters get files of their
// own, each its own plate's (told apart by their lengths, as their titles,
// cut to the title block's row, show neither name whole).
TEST_F(OutputSession, PartsWhoseNamesAreCutAlikeGetFilesOfTheirOwn) {
  std::string same;
  for (int i = 0; i < 140; ++i) same += "Ж";
  const struct {
    const char* last;
    const char* length;
  } plates[] = {{"A", "411"}, {"B", "522"}};
  std::string model = "language en\nnew part\n";
  for (const auto& plate : plates)
    model += "command PLATE_CREATE_COMMAND\nset 30347 \"" + same + plate.last + "\"\nset 13115 " + plate.length +
             "\npick point 0 0 0\nenter\nesc\n";
  Run("select 1\nselect add 2\ncommand CREATE_DRAWING\ndialog choose .\npress 31701\nenter\n"
      "expect journal \"Drawings written: 2\"\n"
      "select 1\nselect add 2\ncommand CONVERT_2_DXF\ndialog choose .\npress 31701\nenter\n"
      "expect journal \"DXF files written: 2\"\n",
      model.c_str());
  std::string cut;  // 200 bytes: the longest stem a file name is made of
  for (int i = 0; i < 100; ++i) cut += "Ж";
  for (int i = 0; i < 2; ++i) {
    const std::string number = "_" + std::to_string(i + 1);
    for (const char* ending : {".svg", ".pdf", ".dxf", "_lofting.dxf"})
      EXPECT_TRUE(std::filesystem::exists(folder / (cut + number + ending))) << number << ending;
    const std::string svg = test_files::FileBytes(folder / (cut + number + ".svg"));
    EXPECT_NE(svg.find(std::string(">") + plates[i].length + "<"), std::string::npos) << number;
    EXPECT_EQ(svg.find(std::string(">") + plates[1 - i].length + "<"), std::string::npos) << number;
  }
}

// A drawing is its SVG, PDF and DXF together: when one of them cannot be
// written (the disk full, stood for by a limit on a file's size that the SVG
// fits in and the PDF does not), the drawing is not made and the files of an
// earlier drawing stay as they were, all three.
TEST_F(OutputSession, DrawingThatCannotBeWrittenWholeLeavesTheEarlierDrawing) {
  const std::string draw = "command CREATE_DRAWING\npick object 3\ndialog choose .\npress 31701\nenter\n";
  Run(draw);
  const std::vector<std::string> files = {"Plate_1.svg", "Plate_1.pdf", "Plate_1.dxf"};
  const auto svgSize = std::filesystem::file_size(folder / files[0]);
  ASSERT_GT(std::filesystem::file_size(folder / files[1]), svgSize + 1);
  // The earlier drawing's files, each told from the new one's by a line
  // added at its end.
  std::vector<std::string> earlier;
  for (const std::string& file : files) {
    earlier.push_back(test_files::FileBytes(folder / file) + "earlier " + file);
    std::ofstream(folder / file, std::ios::binary) << earlier.back();
  }
  std::string output;
  {
    test_files::FileSizeLimit limit(svgSize + 1);
    output = Run(draw + "expect journal \"Drawings written: 0\"\n");
  }
  EXPECT_NE(output.find("Plate_1.pdf: cannot write: File too large"), std::string::npos) << output;
  for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(test_files::FileBytes(folder / files[i]), earlier[i]);
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The drawing and the lofting replace only files they wrote there before
// (each names its own path at its head) and name them; any other file of a
// name they would write (the user's own P.pdf in the document's folder) is
// left as it is, and the part not written: the drawing's three files go
// together, so none of them is written. (Both replaced any such file and
// said only that they wrote it.)
TEST_F(OutputSession, DrawingAndLoftingLeaveFilesTheyDidNotWrite) {
  const std::string draw = "command CREATE_DRAWING\npick object 3\ndialog choose .\npress 31701\nenter\n";
  const std::string loft = "command CONVERT_2_DXF\npick object 3\ndialog choose .\npress 31701\nenter\n";
  const struct {
    const char* name;
    std::string lines;
    std::vector<std::string> files;  // the command's files
    const char* none;                // the balloon when nothing is written
  } cases[] = {
      {"drawing", draw, {"Plate_1.svg", "Plate_1.pdf", "Plate_1.dxf"}, "Drawings written: 0"},
      {"lofting", loft, {"Plate_1_lofting.dxf"}, "DXF files written: 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string foreign = "USERDATA";
    std::ofstream(folder / c.files.back()) << foreign;
    std::string output = Run(c.lines + "expect journal \"" + c.none + "\"\n");
    const std::size_t named = output.find("another file has its name: ");
    EXPECT_NE(output.find(c.files.back(), named), std::string::npos) << output;
    EXPECT_EQ(test_files::FileBytes(folder / c.files.back()), foreign);
    for (std::size_t i = 0; i + 1 < c.files.size(); ++i) EXPECT_FALSE(std::filesystem::exists(folder / c.files[i]));
    // Without that file the command writes its own, and replaces them the
    // next time, naming them.
    std::filesystem::remove(folder / c.files.back());
    std::string replaced = "replaced: ";
    for (const std::string& file : c.files) replaced += (&file == &c.files.front() ? "" : ", ") + file;
    Run(c.lines + c.lines + "expect journal \"" + replaced + "\"\n");
    for (const std::string& file : c.files) EXPECT_NE(test_files::FileBytes(folder / file), foreign);
  }
  // The drawing's PDF names its path in a comment after its header, and
  // every offset of its cross-reference table still leads to its object.
  const std::string pdf = test_files::FileBytes(folder / "Plate_1.pdf");
  ASSERT_EQ(pdf.rfind("%PDF-1.5\n%", 0), 0u);
  const std::size_t table = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
  ASSERT_EQ(pdf.compare(table, 5, "xref\n"), 0);
  std::istringstream entries(pdf.substr(table + 5));
  std::size_t first = 0, count = 0;
  entries >> first >> count;
  ASSERT_GT(count, 1u);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t offset = 0;
    std::string generation, kind;
    entries >> offset >> generation >> kind;
    if (kind == "n") EXPECT_EQ(pdf.substr(offset, pdf.find('\n', offset) - offset), std::to_string(first + i) + " 0 obj");
  }
}

// A plate whose outline, cut through its whole thickness, is not the plate
// is not lofted, and the reason is the NC export's: a 6 mm hole drilled
// along the 400 x 300 x 12 plate within its thickness (it was lofted as the
// plain plate, "DXF files written: 1"), a 20 mm hole 6 mm deep (it was
// refused as "curved two ways"), a 14 mm hole along it that splits it in
// two (one half was lofted, "DXF files written: 1"). The drawing gives the
// blind hole's depth in its callout.
TEST_F(OutputSession, LoftingRefusesAPlateItsOutlineIsNot) {
  const std::string plate =
      "language en\nnew part\ncommand PLATE_CREATE_COMMAND\n"
      "dialog set cb_standard \"Прокат листовой горячекатаный по ГОСТ 19903-2015\"\n"
      "dialog set cb_section 12\ndialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
      "set 13115 400\nset 30116 300\npick point 0 0 0\nenter\nesc\n";
  const struct {
    const char* name;
    const char* hole;
    const char* refusal;
    const char* callout;  // the drawing's; empty: none
  } cases[] = {
      {"along the plate",
       "add plane 0 0 6 1 0 0 as SIDE\ncommand CREATE_HOLE\npick face 1 5\nset IDP_HOLE_DIAMETER 6\n"
       "view button 30410\npress 30416 0\npick object SIDE\nenter\nesc\n",
       "a hole at 200.00, 150.00 on its machine plane v whose wall runs at 90.00 degrees", ""},
      {"blind",
       "add plane 0 0 6 0 0 1 as Floor\ncommand CREATE_HOLE\npick face 1 5\nset IDP_HOLE_DIAMETER 20\n"
       "set IDP_HOLE_LIMIT_SURFACE_BTNS_CHK on\npick object Floor\nenter\nesc\n",
       "a face 6.00 mm into its thickness (the floor of a pocket or a step)", "Ø20, 6 deep"},
      {"drilled at a slant",
       "add plane 0 0 6 0.8660254037844386 0 0.5 as SIDE\ncommand CREATE_HOLE\npick face 1 5\n"
       "set IDP_HOLE_DIAMETER 6\nview button 30410\npress 30416 0\npick object SIDE\nenter\nesc\n",
       "a hole at 200.00, 150.00 on its machine plane v whose wall runs at 60.00 degrees", ""},
      // Wider than the plate is thick, the hole along it splits it: one
      // outline would be one half alone.
      {"split along",
       "add plane 0 0 6 1 0 0 as SIDE\ncommand CREATE_HOLE\npick face 1 5\nset IDP_HOLE_DIAMETER 14\n"
       "view button 30410\npress 30416 0\npick object SIDE\nenter\nesc\n",
       "the part is in 2 separate pieces", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string model = plate + c.hole;
    const std::string output =
        Run("command CONVERT_2_DXF\npick object 1\ndialog choose .\npress 31701\nenter\n"
            "expect journal \"DXF files written: 0\"\n"
            "command CREATE_DRAWING\npick object 1\ndialog choose .\npress 31701\nenter\n"
            "expect journal \"Drawings written: 1\"\n",
            model.c_str());
    EXPECT_NE(output.find(c.refusal), std::string::npos) << output;
    EXPECT_EQ(output.find("curved two ways"), std::string::npos) << output;
    if (*c.callout) {
      std::filesystem::path svg;
      for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".svg") svg = entry.path();
      const auto texts = SvgTexts(test_files::FileBytes(svg));
      EXPECT_NE(std::find(texts.begin(), texts.end(), c.callout), texts.end());
    }
  }
}

// Two tubes 57 x 3 passing through a 400 x 300 x 12 plate at a slant, 75
// either side of its middle, leaning a from the plate's normal towards +X,
// one punctured with a round opening (radius 28.5 * sqrt 2 + 5 = 45.305),
// the other with a rectangular slot (67 x 67, its corners rounded): the
// plate is lofted with each opening as it opens on its upper face, the face
// laid flat, the round one an ellipse of semi-axes 45.305 / cos a along X
// and 45.305 along Y, the slot 67 / cos a by 67, centred 6 tan a beyond the
// tube's axis at the plate's middle. The round opening was refused as a hole
// the NC file cannot drill, the slot from 45 degrees as a plate bent round a
// curved face (its wall taken for a bent flange).
TEST_F(OutputSession, LoftingOfAPlateMembersPassThroughAtASlant) {
  const double radius = 28.5 * std::sqrt(2.0) + 5, slot = 67;
  for (const double degrees : {30.0, 45.0, 60.0}) {
    SCOPED_TRACE(std::to_string(degrees) + " degrees");
    const double a = degrees * M_PI / 180, s = std::sin(a), c = std::cos(a);
    std::ostringstream script;
    script << "language en\nnew part\ncommand PLATE_CREATE_COMMAND\n"
           << "dialog set cb_standard \"Прокат листовой горячекатаный по ГОСТ 19903-2015\"\n"
           << "dialog set cb_section 12\ndialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
           << "set 13115 400\nset 30116 300\npick point 0 0 0\nenter\nesc\n"
           << "command METALL_BY_TWO_POINTS_COMMAND\n"
           << "dialog set cb_standard \"Труба стальная бесшовная горячедеформированная по ГОСТ 8732-78\"\n"
           << "dialog set cb_section 57x3\ndialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
           << std::setprecision(17);
    for (const int y : {-75, 75})
      script << "pick point " << -500 * s << " " << y << " " << 6 - 500 * c << "\npick point " << 500 * s << " " << y
             << " " << 6 + 500 * c << "\nenter\n";
    script << "esc\n";
    for (const char* opening : {"Round", "Rectangular"})
      script << "command CREATE_PUNCTURE\npick object 1\nmenu CM_PUNCTURE_PROFLIES\nset 30243 Slots\nset 30246 "
             << opening << "\npick object " << (opening[1] == 'o' ? 2 : 3) << "\nenter\nesc\n";
    script << "expect object 4 valid\nexpect object 5 valid\n"
           << "command CONVERT_2_DXF\npick object 1\ndialog choose .\npress 31701\nenter\n"
           << "expect journal \"DXF files written: 1\"\n";
    Run("", script.str().c_str());
    const dxftest::Drawing dxf = dxftest::ReadDxf(test_files::FileBytes(folder / "Plate_1_lofting.dxf"));
    EXPECT_TRUE(dxf.circles.empty());
    std::size_t holes = 0;
    for (const dxftest::Polyline& hole : dxf.polylines) {
      if (hole.layer != "HOLES") continue;
      ++holes;
      double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
      for (const auto& [x, y] : hole.points)
        xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
      // The round opening's tube stands at y = -75, 75 from the plate's edge.
      const bool round = ymax < 150;
      const double halfX = (round ? radius : slot / 2) / c, halfY = round ? radius : slot / 2;
      const double centreX = 200 + 6 * std::tan(a), centreY = round ? 75 : 225;
      SCOPED_TRACE(round ? "round" : "rectangular");
      // Within the sag the rounded corners are split to.
      EXPECT_NEAR((xmax + xmin) / 2, centreX, 0.05);
      EXPECT_NEAR((ymax + ymin) / 2, centreY, 0.05);
      EXPECT_NEAR((xmax - xmin) / 2, halfX, 0.05);
      EXPECT_NEAR((ymax - ymin) / 2, halfY, 0.05);
      if (!round) continue;
      for (const auto& [x, y] : hole.points)
        EXPECT_NEAR(std::hypot((x - centreX) / halfX, (y - centreY) / halfY), 1, 1e-4) << x << ", " << y;
    }
    EXPECT_EQ(holes, 2u);
  }
}

namespace {

// Parts worked in the ways that change a part's length or make parts differ
// at one mass: a column lengthened by a length change (3200), an angle cut
// short by a plane (1500), a plain angle and one drilled, and a plate of the
// catalogue sheet with a copy of it.
const char* const kWorkedParts = R"(language en
new part
command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Двутавр с параллельными гранями полок по ГОСТ 26020-83"
dialog set cb_section 20К1
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 0 0
pick point 0 0 3000
enter
esc
command CREATE_SHAPE_LENGTH
pick object 1
set 30336 200
enter
esc
command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Уголок равнополочный по ГОСТ 8509-93"
dialog set cb_section 63x63x5
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 1000 0
pick point 2000 1000 0
enter
pick point 0 2000 0
pick point 2000 2000 0
enter
pick point 0 3000 0
pick point 2000 3000 0
enter
esc
add plane 1500 1000 0 1 0 0 as CUTTER
command CREATE_SHAPE_CUT
pick object 3
menu CM_CUT_PLANES
pick object CUTTER
enter
esc
add point 1000 3003.5 5 as H
command CREATE_HOLE
pick face 5 3
press 30413 0
pick object H
set IDP_HOLE_DIAMETER 10
enter
esc
command PLATE_CREATE_COMMAND
dialog set cb_standard "Прокат листовой горячекатаный по ГОСТ 19903-2015"
dialog set cb_section 10
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 13115 400
set 30116 250
pick point 0 5000 0
enter
esc
command 20
pick object 10
manipulator 10016 move 1000 0 0
enter
esc
)";

// Lines of the profile command for three members used below: a 20К1
// column 2000 high, a 20Б1 beam against its flange and a 159x6 pipe.
const char* const kColumn = R"(dialog set cb_standard "Двутавр с параллельными гранями полок по ГОСТ 26020-83"
dialog set cb_section 20К1
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 0 0
pick point 0 0 2000
enter
)";
const char* const kBeamAgainstColumn = R"(dialog set cb_standard "Двутавр с параллельными гранями полок по ГОСТ 26020-83"
dialog set cb_section 20Б1
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 97.5 1800
pick point 0 2097.5 1800
enter
)";
const char* const kPipe = R"(dialog set cb_standard "Труба стальная бесшовная горячедеформированная по ГОСТ 8732-78"
dialog set cb_section 159x6
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 3000 0
pick point 2500 3000 0
enter
)";

}  // namespace

// Every part's length and mass agree across the outputs: the specification's
// row, the NC file's header and the drawing's title block give the part as
// built, and the table's total is the summary's. Equal parts share a
// position; the drilled angle is one of its own.
TEST_F(OutputSession, EveryPartsOutputsAgreeWithThePart) {
  const std::string output = Run(R"(summary
select 1
select add 3 4 5 10 11
command SPC_WIZZARD
select none
export specification spec.csv
command CONVERT_2_NC
pick object 1
pick object 3
pick object 4
pick object 5
pick object 10
pick object 11
dialog choose .
press 30376
enter
esc
command CREATE_DRAWING
pick object 1
pick object 3
pick object 5
pick object 10
dialog choose .
press 31701
enter
)", kWorkedParts);
  EXPECT_NE(output.find("specification: 5 positions"), std::string::npos) << output;
  int drawn = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) drawn += entry.path().extension() == ".svg";
  EXPECT_EQ(drawn, 4);
  output_agreement::ExpectOutputsAgree(folder, output_agreement::ReadSummary(output), folder / "spec.csv", true);
}

// Parts of every kind agree across the outputs with the solids they were
// built as: profiles of three kinds (one lengthened), a knee plate with its
// bent flange, a rib and a plate of catalogue sheets, a surface plate, a
// belt bent round a plinth and the members and deck plate of an IFC
// platform. Each is listed, each that
// is an NC part gets its file and each that is drawn its title block, with
// the length it was built to; the table's total is the summary's.
TEST_F(OutputSession, EveryKindOfPartAgreesAcrossTheOutputs) {
  const std::string platform = (test_paths::TestData() / ".." / ".." / "examples" / "platform.ifc").string();
  const std::string output = Run(std::regex_replace(std::string("language en\nnew part\n"
                                                             "command METALL_BY_TWO_POINTS_COMMAND\n") +
                                                     kColumn + kBeamAgainstColumn + kPipe + R"(esc
command CREATE_KNEE_PLATE
pick face 1 8
pick face 2 0
set 30032 on
enter
esc
command STIFFENING_PLATE_CREATE
pick face 2 2
pick face 2 6
pick face 2 4
set 30184 13203
dialog set cb_standard "Прокат листовой горячекатаный по ГОСТ 19903-2015"
dialog set cb_section 10
dialog press pb_ok
menu 30365 CM_CHOOSE_SORTAMENT_FROM_TARSA
enter
esc
command CREATE_SHAPE_LENGTH
pick object 2
set 30336 150
enter
esc
add box 4000 0 -800 500 500 800 as PLINTH
command CREATE_SURFACE_PLATE
pick face PLINTH 5
dialog set cb_standard "Прокат листовой горячекатаный по ГОСТ 19903-2015"
dialog set cb_section 20
dialog press pb_ok
menu 30365 CM_CHOOSE_SORTAMENT_FROM_TARSA
enter
esc
command CREATE_BELT
menu CM_CHOSE_AUTO_FACE
pick face PLINTH 0
set 30702 100
set 30703 10
set 30705 Right
set 30704 Back
set 30706 -100
enter
esc
command PLATE_CREATE_COMMAND
dialog set cb_standard "Прокат листовой горячекатаный по ГОСТ 19903-2015"
dialog set cb_section 12
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 13115 300
set 30116 200
pick point 6000 0 0
enter
esc
command LOAD_METALSTRUCT_BY_IFC
set 30373 PLATFORM
enter
summary
select 1
select add 2 3 4 5 8 9 10 11 12 13 14 15 16 17 18 19
command SPC_WIZZARD
select none
export specification spec.csv
command CONVERT_2_NC
pick object 1
pick object 2
pick object 3
pick object 5
pick object 10
pick object 11
pick object 12
pick object 13
pick object 14
pick object 15
pick object 16
pick object 17
pick object 18
pick object 19
dialog choose .
press 30376
enter
expect journal "NC files written: 14"
esc
command CREATE_DRAWING
pick object 1
pick object 2
pick object 3
pick object 4
pick object 5
pick object 9
pick object 10
pick object 11
pick object 12
pick object 13
pick object 14
pick object 15
pick object 16
pick object 17
pick object 18
pick object 19
dialog choose .
press 31701
enter
expect journal "Drawings written: 16"
)", std::regex("PLATFORM"), platform), "");
  // The lengths built: the beam 2000 lengthened by 150; the knee's legs; the
  // rib between the beam's flanges (200 - 2 x 8.5); the belt's strip: four
  // sides of 500 less its 1 mm gap.
  const std::map<std::string, long> built = {
      {"Двутавр 20К1 ГОСТ 26020-83:1", 2000}, {"Двутавр 20Б1 ГОСТ 26020-83:1", 2150},
      {"Труба 159x6 ГОСТ 8732-78:1", 2500},   {"Knee plate", 200},
      {"Stiffening plate:1", 183},            {"Surface plate", 500},
      {"Belt", 1999},                         {"Plate:1", 300},
      {"PC1", 2500}, {"PC2", 2500}, {"PC3", 2500}, {"PC4", 2500},
      {"PB1", 4000}, {"PB2", 4000}, {"PB3", 3000}, {"PB4", 3000},
      {"Deck", 4000}};
  const output_agreement::Summary summary = output_agreement::ReadSummary(output);
  EXPECT_EQ(summary.parts.size(), built.size()) << output;
  output_agreement::ExpectOutputsAgree(folder, summary, folder / "spec.csv", true, built);
}

// A pipe's section is dimensioned by its diameter, not by the lines its
// circle is drawn with; an upright knee plate is drawn flat, its outline
// dimensioned, not seen edge-on as a strip as thick as the plate.
TEST_F(OutputSession, RoundAndUprightPartsAreDrawnAsMade) {
  Run(std::string("command METALL_BY_TWO_POINTS_COMMAND\n") + kPipe + kColumn + kBeamAgainstColumn + R"(esc
command CREATE_KNEE_PLATE
pick face 5 8
pick face 6 0
enter
esc
command CREATE_DRAWING
pick object 4
pick object 7
dialog choose .
press 31701
enter
expect journal "Drawings written: 2"
)");
  const auto dimensions = [](const std::vector<std::string>& texts) {
    const auto scale = std::find(texts.begin(), texts.end(), "Scale");
    return scale == texts.end() ? std::vector<std::string>() : std::vector<std::string>(scale + 2, texts.end());
  };
  const auto pipe = SvgTexts(test_files::FileBytes(folder / "Труба_159x6_ГОСТ_8732-78_1.svg"));
  EXPECT_EQ(dimensions(pipe), (std::vector<std::string>{"2500", "159", "159"}));
  // Its legs, its outer chamfers 10 x 10 and the runs of its slanted edge
  // and of the chamfers at its ends.
  const auto knee = SvgTexts(test_files::FileBytes(folder / "Knee_plate.svg"));
  EXPECT_EQ(Sorted(dimensions(knee)),
            Sorted({"10", "10", "17.1", "7.1", "145.9", "145.9", "7.1", "17.1", "200", "200"}));
}

// An angle drilled in its horizontal leg (two holes of 18, 35 from the
// heel) and mitred across that leg at 45 degrees is drawn from above as
// well: the holes' gauge and the cut's angle are on the sheet.
TEST_F(OutputSession, AngleIsDrawnWithBothLegsMeasured) {
  Run(R"(command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Уголок равнополочный по ГОСТ 8509-93"
dialog set cb_section 63x63x5
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 13034 8
pick point 0 2000 0
pick point 3000 2000 0
enter
esc
add point 1000 2003.5 5 as H1
command CREATE_HOLE
pick face 4 3
press 30413 0
pick object H1
set IDP_HOLE_DIAMETER 18
view button 30496
set 30450 2
set 30452 120
enter
esc
add plane 3000 2000 0 0.707107 0.707107 0 as MITRE
command CREATE_SHAPE_CUT
pick object 4
menu CM_CUT_PLANES
pick object MITRE
enter
esc
command CREATE_DRAWING
pick object 4
dialog choose .
press 31701
enter
expect journal "Drawings written: 1"
)");
  const auto texts = SvgTexts(test_files::FileBytes(folder / "Уголок_63x63x5_ГОСТ_8509-93_1.svg"));
  for (const char* text : {"35", "45°", "2 × Ø18", "1000", "1120"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
}

namespace {

// The quantities of the specification's rows whose designation begins so.
std::multiset<std::string> Quantities(const std::string& csv, const std::string& designation) {
  std::multiset<std::string> quantities;
  const std::regex row("\"" + designation + "[^\"]*\",\"[^\"]*\",\"[^\"]*\",\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(csv.begin(), csv.end(), row); it != std::sregex_iterator(); ++it)
    quantities.insert((*it)[1].str());
  return quantities;
}

}  // namespace

// Two back-to-back chord angles L75x6, the second mirrored onto the other
// side of a gusset, and a third placed as the first 1000 mm along Y, all cut
// at their start by one plane that leans in the truss's plane: the first and
// the third are one part (qty 2), the mirrored one its opposite hand, which
// no turn makes alike: a position of its own (qty 1), though its size, mass
// and inertia are the same.
TEST_F(OutputSession, OppositeHandPartsAreTwoPositions) {
  Run("command METALL_BY_TWO_POINTS_COMMAND\n"
      "dialog set cb_standard \"Уголок равнополочный по ГОСТ 8509-93\"\ndialog set cb_section 75x75x6\n"
      "dialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
      "set 13034 1\nset 13009 5\npick point 0 0 0\npick point 3000 0 0\nenter\n"
      "set IDS_MIRROR_OBJ on\nset 13034 7\nset 13009 -5\npick point 0 0 0\npick point 3000 0 0\nenter\n"
      "set IDS_MIRROR_OBJ off\nset 13034 1\nset 13009 5\npick point 0 1000 0\npick point 3000 1000 0\nenter\nesc\n"
      "add plane 100 0 0 0.970142 0 -0.242536 as SKEW\n"
      "command CREATE_SHAPE_CUT\npick object 1\npick object 2\npick object 3\nmenu CM_CUT_PLANES\n"
      "pick object SKEW\nenter\nesc\n"
      "expect common volume 1 2 0\n"
      "select 1\nselect add 2\nselect add 3\ncommand SPC_WIZZARD\nselect none\nexport specification hands.csv\n",
      "language en\nnew part\n");
  const std::string csv = test_files::FileBytes(folder / "hands.csv");
  EXPECT_EQ(Quantities(csv, "Уголок"), (std::multiset<std::string>{"1", "2"})) << csv;
}

// Two square tubes, the second with its plane the mirror image of the
// first across y = 250: a compound end cut (normal (10, 3, 1)) that no turn
// of the square takes to its mirror image makes a left and a right tube,
// though the two moments across a square tube agree. A third tube, the
// first turned a quarter about its axis with its cut, is the first's part.
TEST_F(OutputSession, OppositeHandSquareTubesAreTwoPositions) {
  Run("command METALL_BY_TWO_POINTS_COMMAND\n"
      "dialog set cb_standard \"Профиль гнутый замкнутый квадратный по ГОСТ 30245-2003\"\n"
      "dialog set cb_section 100x100x5\ndialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
      "pick point 0 0 0\npick point 2000 0 0\nenter\npick point 0 500 0\npick point 2000 500 0\nenter\n"
      "pick point 0 1000 0\npick point 2000 1000 0\nenter\nesc\n"
      "add plane 1900 0 0 0.953463 0.286039 0.095346 as P1\n"
      "add plane 1900 500 0 0.953463 -0.286039 0.095346 as P2\n"
      "add plane 1900 1000 0 0.953463 -0.095346 0.286039 as P3\n"
      "command CREATE_SHAPE_CUT\npick object 1\nmenu CM_CUT_PLANES\npick object P1\nenter\nesc\n"
      "command CREATE_SHAPE_CUT\npick object 2\nmenu CM_CUT_PLANES\npick object P2\nenter\nesc\n"
      "command CREATE_SHAPE_CUT\npick object 3\nmenu CM_CUT_PLANES\npick object P3\nenter\nesc\n"
      "expect common volume 1 2 0\n"
      "select 1\nselect add 2\nselect add 3\ncommand SPC_WIZZARD\nselect none\nexport specification tubes.csv\n",
      "language en\nnew part\n");
  const std::string csv = test_files::FileBytes(folder / "tubes.csv");
  EXPECT_EQ(Quantities(csv, "Профиль"), (std::multiset<std::string>{"1", "2"})) << csv;
}

// Plain bars whose lengths differ by a hair (a node typed to 0.01 mm, a
// computed end) read the same in every column: one position. A bar 0.2 mm
// longer is another. Two equal boxes of insulation round two equal columns,
// one of them drilled through its flange, are one position too: cut by the
// drilled column, the box's inner faces may come in pieces, which
// leaves its shape as it was.
TEST_F(OutputSession, BarsEqualToATenthOfAMillimetreAreOnePosition) {
  Run("command METALL_BY_TWO_POINTS_COMMAND\n"
      "dialog set cb_standard \"Уголок равнополочный по ГОСТ 8509-93\"\ndialog set cb_section 75x75x6\n"
      "dialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
      "pick point 0 0 0\npick point 1000 0 0\nenter\npick point 0 500 0\npick point 999.99 500 0\nenter\n"
      "pick point 0 1000 0\npick point 1000.04 1000 0\nenter\npick point 0 1500 0\npick point 999.9996 1500 0\nenter\n"
      "pick point 0 2000 0\npick point 1000.2 2000 0\nenter\nesc\n"
      "command METALL_BY_TWO_POINTS_COMMAND\n"
      "dialog set cb_standard \"Двутавр с параллельными гранями полок по ГОСТ 26020-83\"\n"
      "dialog set cb_section 20К1\ndialog press pb_ok\nmenu CM_CHOOSE_SORTAMENT_FROM_TARSA\n"
      "pick point 0 3000 0\npick point 0 3000 1000\nenter\npick point 1000 3000 0\npick point 1000 3000 1000\nenter\n"
      "esc\ncommand CREATE_HOLE\npick face 6 8\nset IDP_HOLE_DIAMETER 22\nenter\nesc\n"
      "command CREATE_PROFILE_INSULATION\nset 13865 Box\nset 13878 25\npick object 6\npick object 7\nenter\nesc\n"
      "select 1\nselect add 2\nselect add 3\nselect add 4\nselect add 5\nselect add 9\ncommand SPC_WIZZARD\n"
      "select none\nexport specification bars.csv\n",
      "language en\nnew part\n");
  const std::string csv = test_files::FileBytes(folder / "bars.csv");
  EXPECT_EQ(Quantities(csv, "Уголок"), (std::multiset<std::string>{"1", "4"})) << csv;
  EXPECT_EQ(Quantities(csv, "Profile insulation"), (std::multiset<std::string>{"2"})) << csv;
}

// The specification's section rows are named in the interface language
// (the sections are known by their numbers): a beam and a plate are listed
// under "Parts" in English and under "Детали" in Russian. Each row is
// written in the units its object's settings chose when it was made: an
// angle of 1234.5678 mm and 4.6528 kg made after the settings asked for m
// to 0.1 and t to 0.001 is 1.2 m and 0.005 t beside the beam's 6000 mm
// (the cells then name their units, in the interface language), and alone
// "1.2" under "Length, m"; with "Pass the length" off its length is left
// out (a 2000 mm angle then made), the total summed unrounded (0.0122 t).
TEST_F(OutputSession, SpecificationSectionsAndUnitsAreNamedInTheInterfaceLanguage) {
  Run("select 1\nselect add 2\ncommand SPC_WIZZARD\nselect none\nexport specification en.csv\n"
      "language ru\nexport specification ru.csv\nlanguage en\n"
      "dialog set cb_unitLength m\ndialog set cb_roundLength \"To 0.1\"\ndialog set cb_unitMass t\n"
      "dialog set cb_roundMass \"To 0.001\"\ndialog press pb_ok\ncommand CONFIGURATION_COMMAND\n"
      "command METALL_BY_TWO_POINTS_COMMAND\npick point 0 1000 0\npick point 1234.5678 1000 0\nenter\nesc\n"
      "select 5\ncommand SPC_WIZZARD\nselect none\nexport specification mixed.csv\n"
      "language ru\nexport specification mixed_ru.csv\nlanguage en\ndelete 1\nexport specification metres.csv\n"
      "dialog set cb_length off\ndialog press pb_ok\ncommand CONFIGURATION_COMMAND\n"
      "command METALL_BY_TWO_POINTS_COMMAND\npick point 0 2000 0\npick point 2000 2000 0\nenter\nesc\n"
      "select 3\nselect add 5\ncommand SPC_WIZZARD\nselect none\nexport specification off.csv\n");
  const std::string en = test_files::FileBytes(folder / "en.csv"), ru = test_files::FileBytes(folder / "ru.csv");
  EXPECT_NE(en.find("\"\",\"Parts\"\n"), std::string::npos) << en;
  EXPECT_EQ(en.find("Детали"), std::string::npos) << en;
  EXPECT_NE(ru.find("\"\",\"Детали\"\n"), std::string::npos) << ru;
  EXPECT_NE(ru.find("\"Длина, мм\",\"Масса ед., кг\",\"Масса, кг\"\n"), std::string::npos) << ru;

  const std::string angle = "\"Уголок 50x50x5 ГОСТ 8509-93\",\"Уголок 50x50x5 ГОСТ 8509-93\",\"С245\",\"1\",";
  const std::string mixed = test_files::FileBytes(folder / "mixed.csv");
  EXPECT_NE(mixed.find("\"Qty\",\"Length\",\"Mass of one\",\"Mass\"\n"), std::string::npos) << mixed;
  EXPECT_NE(mixed.find("\"1\",\"6000 mm\",\"197.41 kg\",\"197.41 kg\"\n"), std::string::npos) << mixed;
  EXPECT_NE(mixed.find(angle + "\"1.2 m\",\"0.005 t\",\"0.005 t\"\n"), std::string::npos) << mixed;
  EXPECT_NE(mixed.find("\"Total\",\"\",\"\",\"\",\"\",\"\",\"202.07 kg\"\n"), std::string::npos) << mixed;
  const std::string mixedRu = test_files::FileBytes(folder / "mixed_ru.csv");
  EXPECT_NE(mixedRu.find(angle + "\"1.2 м\",\"0.005 т\",\"0.005 т\"\n"), std::string::npos) << mixedRu;
  const std::string metres = test_files::FileBytes(folder / "metres.csv");
  EXPECT_NE(metres.find("\"Length, m\",\"Mass of one, t\",\"Mass, t\"\n"), std::string::npos) << metres;
  EXPECT_NE(metres.find(angle + "\"1.2\",\"0.005\",\"0.005\"\n"), std::string::npos) << metres;
  const std::string off = test_files::FileBytes(folder / "off.csv");
  EXPECT_NE(off.find("\"1\",\"1.2\",\"0.005\",\"0.005\"\n"), std::string::npos) << off;
  EXPECT_NE(off.find("\"1\",\"\",\"0.008\",\"0.008\"\n"), std::string::npos) << off;  // 2000 mm, 7.5376 kg
  EXPECT_NE(off.find("\"Total\",\"\",\"\",\"\",\"\",\"\",\"0.012\"\n"), std::string::npos) << off;
}

namespace {

// The hull block of a bilge strake: a shell plate of 8 plane facets round a
// quarter circle of R2000 (moulded chords 392.07, 2400 long), web frames
// with slots for the longitudinals and three round holes of 250, a bent
// faceplate along a web's R1400 free edge.
std::string HullModel() {
  return "language en\nnew part\ncommand LOAD_METALSTRUCT_BY_XML\nset 30373 " +
         (test_paths::TestData() / "hull" / "bilge.xml").string() + "\nenter\n";
}

// The texts of the SVG's dimensions, each with where it stands on the sheet
// (SVG's Y runs down).
struct PlacedText {
  double x, y;
  std::string text;
};
// The lines that draw the parts picked into the folder.
std::string DrawingLines(const std::vector<std::string>& parts) {
  std::string lines = "command CREATE_DRAWING\n";
  for (const std::string& part : parts) lines += "pick object " + part + "\n";
  return lines + "dialog choose .\npress 31701\nenter\nexpect journal \"Drawings written: " +
         std::to_string(parts.size()) + "\"\n";
}

std::vector<PlacedText> DimensionTexts(const std::string& svg) {
  std::vector<PlacedText> texts;
  const std::regex group(R"re(<g class="dimension">([\s\S]*?)</g>)re");
  const std::regex text(R"re(<text[^>]*x="([-\d.]+)"[^>]*y="([-\d.]+)"[^>]*>([^<]*)</text>)re");
  for (auto g = std::sregex_iterator(svg.begin(), svg.end(), group); g != std::sregex_iterator(); ++g) {
    const std::string inner = (*g)[1].str();
    for (auto t = std::sregex_iterator(inner.begin(), inner.end(), text); t != std::sregex_iterator(); ++t)
      texts.push_back({std::stod((*t)[1].str()), std::stod((*t)[2].str()), (*t)[3].str()});
  }
  return texts;
}

}  // namespace

// The curved shell plate is lofted laid flat facet by facet on its moulded
// surface (8 x 392.07 = 3136.5 round, 2400 along), one closed outline; the
// web's round holes are circles where they were drilled. The plate is
// ordered by that size: its specification row's length is the developed
// 3137 (the longer side, to the millimetre), not the 2832 of the box round
// the curved plate.
TEST_F(OutputSession, CurvedShellPlateIsLoftedAndListedLaidFlat) {
  Run(R"(command CONVERT_2_DXF
pick object C300-SHELL
pick object W310-WEB
dialog choose .
press 31701
enter
expect journal "DXF files written: 2"
select C300-SHELL
command SPC_WIZZARD
select none
expect object 23 name C300-SHELL
expect object 23 param length 3137
expect object 23 param mass 829.84
export specification shell.csv
)",
      HullModel().c_str());
  const std::string csv = test_files::FileBytes(folder / "shell.csv");
  EXPECT_TRUE(std::regex_search(csv, std::regex(R"re("C300-SHELL",[^\n]*,"1","3137","829.84")re"))) << csv;
  const dxftest::Drawing shell = dxftest::ReadDxf(test_files::FileBytes(folder / "C300-SHELL_lofting.dxf"));
  ASSERT_EQ(shell.polylines.size(), 1u);
  EXPECT_TRUE(shell.polylines[0].closed);
  double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
  for (const auto& [x, y] : shell.polylines[0].points)
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  EXPECT_NEAR(xmax - xmin, 2400, 0.01);
  EXPECT_NEAR(ymax - ymin, 8 * 2 * 2000 * std::sin(M_PI / 32), 0.05);
  const dxftest::Drawing web = dxftest::ReadDxf(test_files::FileBytes(folder / "W310-WEB_lofting.dxf"));
  ASSERT_EQ(web.circles.size(), 3u);
  const double centres[][2] = {{631.43, 475.60}, {1166.73, 833.27}, {1524.40, 1368.57}};
  for (const auto& centre : centres) {
    const auto found = std::find_if(web.circles.begin(), web.circles.end(), [&](const auto& c) {
      return std::abs(c.x - centre[0]) < 0.05 && std::abs(c.y - centre[1]) < 0.05 && std::abs(c.r - 125) < 1e-3;
    });
    EXPECT_NE(found, web.circles.end()) << centre[0] << ", " << centre[1];
  }
}

// A web frame with rows of dimensions round it (its slots' sizes and
// places, its shell edge's oblique sides, three holes) is drawn at a scale
// at which every dimension stands inside the frame and off the title block; the bent
// faceplate is seen square to its bend (its quarter's 1400, not the sizes
// of a view turned by its first facet) and its bending is listed.
TEST_F(OutputSession, HullPartsAreDrawnWithinTheSheetAndSquareToTheirBend) {
  Run(DrawingLines({"W310-WEB", "13"}), HullModel().c_str());
  const std::string webSvg = test_files::FileBytes(folder / "W310-WEB.svg");
  const std::vector<PlacedText> web = DimensionTexts(webSvg);
  ASSERT_FALSE(web.empty());
  // The sizes of its slots side by side share their rows: the web keeps a
  // scale at which it reads, not a thumbnail of itself.
  EXPECT_NE(webSvg.find(">1:25<"), std::string::npos) << "the web is not drawn at 1:25";
  for (const PlacedText& t : web) {
    EXPECT_TRUE(t.x >= 20 && t.x <= 415 && t.y >= 5 && t.y <= 292) << t.text << " off the frame at " << t.x << ", " << t.y;
    EXPECT_FALSE(t.x >= 230 && t.y >= 238) << t.text << " on the title block at " << t.x << ", " << t.y;
  }
  const std::string belt = test_files::FileBytes(folder / "Belt.svg");
  std::vector<std::string> dimensions;
  for (const PlacedText& t : DimensionTexts(belt)) dimensions.push_back(t.text);
  // The quarter ring R1388..R1400 spans 1400.1 either way.
  EXPECT_NE(std::find(dimensions.begin(), dimensions.end(), "1400.1"), dimensions.end());
  for (const char* turned : {"1449.1", "1350.5"})
    EXPECT_EQ(std::find(dimensions.begin(), dimensions.end(), turned), dimensions.end()) << turned;
  const auto texts = SvgTexts(belt);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
    return t.find("arc R1394 90°") != std::string::npos;
  })) << "no bending row of the faceplate's arc";
}

// A channel bent along a line, an arc of R2000 and a line: its second view
// is its section (160 x 64), and the bending table gives the straight
// lengths and the arc.
TEST_F(OutputSession, BentProfileIsDrawnWithItsSectionAndBending) {
  Run(R"(add line 0 0 0 1000 0 0 as L1
add arc 1000 0 0 1765.3669 0 152.2409 2414.2136 0 585.7864 as A1
add line 2414.2136 0 585.7864 3121.3203 0 1292.8932 as L2
command METALL_CREATE_BY_CURVE_COMMAND
dialog set cb_standard "Швеллер с параллельными гранями полок по ГОСТ 8240-97"
dialog set cb_section 16П
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 30347 Bent
pick object L1
pick object A1
pick object L2
enter
esc
)" + DrawingLines({"4"}),
      "language en\nnew part\n");
  const auto texts = SvgTexts(test_files::FileBytes(folder / "Bent_1.svg"));
  for (const char* text : {"160", "64", "1: straight 1000", "2: arc R2000 45° 1570.8", "3: straight 1000"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "1429.5"), texts.end()) << "the whole member end-on";
}

// Belts are listed as their strips are bent: round a 100x100x5 post (outer
// corners R10) each corner is an arc at the middle of the 10 mm thickness
// (R15, 23.6 long) between flat pieces of 80, and a closed belt starts just
// after its 1 mm gap (79) and ends with its last bend; an open belt has no
// bend past its end; round a box's sharp edges the strip is knuckled, four
// sides of 500 and no knuckle across the gap.
TEST_F(OutputSession, BeltsBendingTablesListTheStripAsItIsBent) {
  Run(R"(command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Профиль гнутый замкнутый квадратный по ГОСТ 30245-2003"
dialog set cb_section 100x100x5
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 0 0
pick point 0 0 3000
enter
esc
command CREATE_BELT
pick face 1 0
pick face 1 2
pick face 1 4
pick face 1 6
set 30702 100
set 30703 10
enter
esc
command CREATE_BELT
pick face 1 0
pick face 1 2
set 30702 100
set 30703 10
set 30713 "Plain end"
enter
esc
add box 1000 0 0 500 500 800 as PLINTH
command CREATE_BELT
menu CM_CHOSE_AUTO_FACE
pick face PLINTH 0
set 30702 100
set 30703 10
enter
esc
)" + DrawingLines({"2", "3", "5"}),
      "language en\nnew part\n");
  const auto rows = [&](const char* file) {
    std::vector<std::string> found;
    for (const std::string& text : SvgTexts(test_files::FileBytes(folder / file)))
      if (std::regex_match(text, std::regex("[0-9]+: .*"))) found.push_back(text);
    return found;
  };
  const std::string arc = ": arc R15 90° 23.6";
  EXPECT_EQ(rows("Belt_1.svg"), (std::vector<std::string>{"1: straight 79", "2" + arc, "3: straight 80", "4" + arc,
                                                          "5: straight 80", "6" + arc, "7: straight 80", "8" + arc}));
  EXPECT_EQ(rows("Belt_2.svg"), (std::vector<std::string>{"1: straight 80", "2" + arc, "3: straight 80"}));
  EXPECT_EQ(rows("Belt_3.svg"),
            (std::vector<std::string>{"1: straight 499", "2: knuckle 90°", "3: straight 500", "4: knuckle 90°",
                                      "5: straight 500", "6: knuckle 90°", "7: straight 500"}));
}

// A pipe cut at 30 degrees off square gets its cut's angle whichever way
// the cut leans about its axis: seen edge-on in its main view (the cut end
// is an ellipse of one edge) or from above.
TEST_F(OutputSession, PipeCutAtASlantGetsItsAngleWhicheverWayTheCutLeans) {
  Run(R"(command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Труба стальная бесшовная горячедеформированная по ГОСТ 8732-78"
dialog set cb_section 108x5
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 0 0
pick point 1000 0 0
enter
pick point 0 500 0
pick point 1000 500 0
enter
esc
add plane 950 0 0 0.8660254 0 0.5 as ELEVATION
add plane 950 500 0 0.8660254 0.5 0 as PLAN
command CREATE_SHAPE_CUT
pick object 1
menu CM_CUT_PLANES
pick object ELEVATION
enter
esc
command CREATE_SHAPE_CUT
pick object 2
menu CM_CUT_PLANES
pick object PLAN
enter
esc
)" + DrawingLines({"1", "2"}),
      "language en\nnew part\n");
  for (const char* file : {"Труба_108x5_ГОСТ_8732-78_1.svg", "Труба_108x5_ГОСТ_8732-78_2.svg"}) {
    std::vector<std::string> dimensions;
    for (const PlacedText& t : DimensionTexts(test_files::FileBytes(folder / file))) dimensions.push_back(t.text);
    for (const char* text : {"981.2", "60°"})
      EXPECT_NE(std::find(dimensions.begin(), dimensions.end(), text), dimensions.end()) << file << ": " << text;
  }
}

// A notch a joint cut makes in an angle's upright leg (cut back to 900
// above 10 by a tube crossing over its end) is dimensioned: its length 100
// and its depth.
TEST_F(OutputSession, JointCutNotchIsDimensioned) {
  Run(R"(command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Уголок равнополочный по ГОСТ 8509-93"
dialog set cb_section 75x75x6
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 13034 1
pick point 0 0 0
pick point 1000 0 0
enter
dialog set cb_standard "Профиль гнутый замкнутый квадратный по ГОСТ 30245-2003"
dialog set cb_section 100x100x5
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 13034 9
pick point 950 -300 60
pick point 950 300 60
enter
esc
command CREATE_JOINT_CUT
pick object 1
press 13096 0
pick object 2
set 13099 0
enter
esc
)" + DrawingLines({"1"}),
      "language en\nnew part\n");
  std::vector<std::string> dimensions;
  for (const PlacedText& t : DimensionTexts(test_files::FileBytes(folder / "Уголок_75x75x6_ГОСТ_8509-93_1.svg")))
    dimensions.push_back(t.text);
  EXPECT_NE(std::find(dimensions.begin(), dimensions.end(), "100"), dimensions.end());
  EXPECT_NE(std::find(dimensions.begin(), dimensions.end(), "65"), dimensions.end());
}

// A groove 40 along and 30 across at the middle of the beam's top flange
// (through the flange and down the web to the middle line) is a slot, not
// a cope: seen from above, its width 30 and its place 55 from the flange's
// edge are on the sheet besides its length and depth.
TEST_F(OutputSession, GrooveThroughTheMiddleOfAFlangeIsDimensionedAsASlot) {
  Run(R"(command CREATE_GROOVE
pick object 1
pick point 0 0 148
set IDP_GROOVE_LENGTH1_EDIT 40
set IDP_GROOVE_LENGTH2_EDIT 30
enter
esc
)" + DrawingLines({"1"}));
  std::vector<std::string> dimensions;
  for (const PlacedText& t : DimensionTexts(test_files::FileBytes(folder / "Двутавр_30Б1_ГОСТ_26020-83_1.svg")))
    dimensions.push_back(t.text);
  for (const char* text : {"40", "148", "30", "55"})
    EXPECT_NE(std::find(dimensions.begin(), dimensions.end(), text), dimensions.end()) << text;
}

namespace {

// The texts of the dimensions of a drawing, sorted.
std::vector<std::string> SortedDimensionTexts(const std::string& svg) {
  std::vector<std::string> texts;
  for (const PlacedText& t : DimensionTexts(svg)) texts.push_back(t.text);
  return Sorted(texts);
}

}  // namespace

// A plate 400 x 300 with a notch 100 wide and 100 deep in the middle of its
// upper edge, grooved 50 deep and 200 wide at that edge's middle: the groove
// leaves two notches of 50 x 50, one each side of the notch, each with its
// own size and its place from the left end (100, 250), not one dimension of
// 200 across both.
TEST_F(OutputSession, GrooveOfTwoNotchesIsDimensionedNotchByNotch) {
  Run(R"(command PLATE_CREATE_COMMAND
set 13115 400
set 30116 300
press 30592 30593
sketch line 0 0 400 0
sketch line 400 0 400 300
sketch line 400 300 250 300
sketch line 250 300 250 200
sketch line 250 200 150 200
sketch line 150 200 150 300
sketch line 150 300 0 300
sketch line 0 300 0 0
sketch ok
enter
esc
command CREATE_GROOVE
pick object 2
pick point 200 300 10
set IDP_GROOVE_LENGTH1_EDIT 50
set IDP_GROOVE_LENGTH2_EDIT 200
enter
esc
expect object 3 valid
)" + DrawingLines({"2"}),
      "language en\nnew part\n");
  EXPECT_EQ(SortedDimensionTexts(test_files::FileBytes(folder / "Plate_1.svg")),
            Sorted({"50", "50", "50", "50", "100", "250", "400", "300"}));
}

// A double-bottom floor (1000 x 800) with an oblong lightening hole 400 x 200
// and a round hole D150 from the export, and the detailer's openings for the
// flat bar (a rectangular slot 20 wide, 125 up from the lower edge) and the
// angle (its outline with 2 mm round: 79 x 102): every hole and opening has
// its size and its place, and every dimension stands inside the frame, off
// the title block.
TEST_F(OutputSession, FloorHolesAndSlotsAreDimensioned) {
  Run("language en\nnew part\ncommand LOAD_METALSTRUCT_BY_XML\nset 30373 " +
          (test_paths::TestData() / "hull" / "double_bottom.xml").string() + R"(
enter
command CREATE_PUNCTURE
pick object FL-FLOOR
menu CM_PUNCTURE_PROFLIES
set 30243 Slots
set 30246 Rectangular
pick object BS-LG10
enter
esc
command CREATE_PUNCTURE
pick object FL-FLOOR
menu CM_PUNCTURE_PROFLIES
set 30243 Angles
pick object BS-LG11
enter
esc
)" + DrawingLines({"FL-FLOOR"}),
      "");
  const std::string svg = test_files::FileBytes(folder / "FL-FLOOR.svg");
  const std::vector<std::string> texts = SortedDimensionTexts(svg);
  // The lightening hole: 400 x 200, 300 from the left end and from the
  // lower edge; the slot: 20 x 125 at 295; the angle's opening: 79 x 102 at
  // 698; the round hole at 900, 550; the floor's 1000 x 800.
  for (const char* text : {"400", "200", "20", "125", "295", "79", "102", "698", "900", "550", "Ø150", "1000", "800"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "300"), 2);
  for (const PlacedText& t : DimensionTexts(svg)) {
    EXPECT_TRUE(t.x >= 20 && t.x <= 415 && t.y >= 5 && t.y <= 292) << t.text << " off the frame at " << t.x << ", " << t.y;
    EXPECT_FALSE(t.x >= 230 && t.y >= 238) << t.text << " on the title block at " << t.x << ", " << t.y;
  }
}

// A purlin (channel 12P, its top flush with a 26B1 rafter's) cut to the
// rafter by a joint cut with a gap of 5, which copes its top flange where
// the rafter's top flange lies (to 60 + 5 from the rafter's axis, 8.5 + 5
// deep). Set out from the rafter's axis, the cut trims its end at the web
// (2.9 + 5) and takes the cope with it in one piece: the cope still gets its
// length along the part (65 - 7.9) and its depth. Set out from 10 it takes
// the cope alone (65 - 10). The depth is the cope's floor, not the 15.5 the
// round of the rafter's root fillet reaches at the part's end.
TEST_F(OutputSession, JointCutCopeIsDimensionedAlsoWhenItTrimsTheEnd) {
  struct Case {
    const char* from;
    const char* length;
  };
  for (const Case& c : {Case{"0", "57.1"}, Case{"10", "55"}}) {
    SCOPED_TRACE(std::string("purlin from y = ") + c.from);
    std::filesystem::remove(folder / "Швеллер_12П_ГОСТ_8240-97_1.svg");
    Run(std::string(R"(command METALL_BY_TWO_POINTS_COMMAND
dialog set cb_standard "Двутавр с параллельными гранями полок по ГОСТ 26020-83"
dialog set cb_section 26Б1
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
pick point 0 0 0
pick point 1000 0 0
enter
dialog set cb_standard "Швеллер с параллельными гранями полок по ГОСТ 8240-97"
dialog set cb_section 12П
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
set 13034 4
pick point 500 )") + c.from + R"( 129
pick point 500 2000 129
enter
esc
command CREATE_JOINT_CUT
pick object 2
press 13096 0
pick object 1
set 13099 5
enter
esc
expect common volume 1 2 0
)" + DrawingLines({"2"}),
        "language en\nnew part\n");
    const std::string svg = test_files::FileBytes(folder / "Швеллер_12П_ГОСТ_8240-97_1.svg");
    const std::vector<std::string> texts = SortedDimensionTexts(svg);
    for (const char* text : {c.length, "13.5"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "15.5"), texts.end()) << "the depth at the fillet's round";
    for (const PlacedText& t : DimensionTexts(svg))
      EXPECT_TRUE(t.x >= 20 && t.x <= 415 && t.y >= 5 && t.y <= 292) << t.text << " off the frame at " << t.x << ", " << t.y;
  }
}

// A plate's own outline, drawn by its sketch (400 x 300), with a square
// cut-out 80 x 80 at 100, 100 (besides a round hole of 30 at 300, 150), or a
// notch 50 wide and 30 deep in its upper edge at 175: each has its sizes and
// its place, as an operation's notch would.
TEST_F(OutputSession, PlateOutlineCutOutsAndNotchesAreDimensioned) {
  struct Case {
    const char* name;
    const char* outline;
    std::vector<std::string> dimensions;
  };
  const std::vector<Case> cases = {
      {"cut-out",
       R"(sketch line 0 0 400 0
sketch line 400 0 400 300
sketch line 400 300 0 300
sketch line 0 300 0 0
sketch line 100 100 180 100
sketch line 180 100 180 180
sketch line 180 180 100 180
sketch line 100 180 100 100
sketch circle 300 150 15
)",
       {"80", "80", "100", "100", "300", "150", "Ø30", "400", "300"}},
      {"edge notch",
       R"(sketch line 0 0 400 0
sketch line 400 0 400 300
sketch line 400 300 225 300
sketch line 225 300 225 270
sketch line 225 270 175 270
sketch line 175 270 175 300
sketch line 175 300 0 300
sketch line 0 300 0 0
)",
       {"50", "30", "175", "400", "300"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder / "Plate_1.svg");
    Run(std::string(R"(command PLATE_CREATE_COMMAND
dialog set cb_standard "Прокат листовой горячекатаный по ГОСТ 19903-2015"
dialog set cb_section 20
dialog press pb_ok
menu CM_CHOOSE_SORTAMENT_FROM_TARSA
press 30592 30593
)") + c.outline + "sketch ok\nenter\nesc\n" + DrawingLines({"2"}),
        "language en\nnew part\n");
    const std::string svg = test_files::FileBytes(folder / "Plate_1.svg");
    EXPECT_EQ(SortedDimensionTexts(svg), Sorted(c.dimensions));
    for (const PlacedText& t : DimensionTexts(svg))
      EXPECT_TRUE(t.x >= 20 && t.x <= 415 && t.y >= 5 && t.y <= 292) << t.text << " off the frame at " << t.x << ", " << t.y;
  }
}
