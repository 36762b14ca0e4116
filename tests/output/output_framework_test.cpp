// The framework's production output without the plug-in: hidden-line views
// and flat contours of known solids, the scales of drawings, DXF files read
// back, the lofting settings file, and sheets rendered by common viewers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "DxfReader.h"
#include "gemkern/SolidMaker.h"
#include "gemkern/SolidProjection.h"
#include "mardune/DocEditor.h"
#include "mardune/Lofting.h"
#include "mardune/SpcWizzard.h"
#include "mardune/OutputSheet.h"
#include "scratch_folder.h"

namespace {

struct Extent {
  double xmin = 1e300, xmax = -1e300, ymin = 1e300, ymax = -1e300;
};
Extent ExtentOf(const std::vector<MbPolyline2D>& lines) {
  Extent e;
  for (const auto& line : lines)
    for (const auto& p : line) {
      e.xmin = std::min(e.xmin, p.x), e.xmax = std::max(e.xmax, p.x);
      e.ymin = std::min(e.ymin, p.y), e.ymax = std::max(e.ymax, p.y);
    }
  return e;
}

// A 400 x 300 x 20 plate with a round hole of radius 50 at (200, 150) and a
// square cut-out 40 x 40 at (40, 40).
SPtr<MbSolid> PlateWithHoles() {
  SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), 400, 300, 20);
  SPtr<MbSolid> hole = CylinderSolid(MbPlacement3D(MbCartPoint3D(200, 150, -1)), 50, 22);
  SPtr<MbSolid> cutout = BoxSolid(MbPlacement3D(MbCartPoint3D(40, 40, -1)), 40, 40, 22);
  plate = BooleanSolid(*plate, *hole, MbeBooleanType::Cut);
  return BooleanSolid(*plate, *cutout, MbeBooleanType::Cut);
}

class OutputFiles : public test_files::ScratchFolderTest {
protected:
  OutputFiles() : ScratchFolderTest("ferrolan_output_") {}
};

}  // namespace

TEST(HiddenLineView, BoxSeenFromAboveShowsItsOutlineAndTheEdgesBelowItAsHidden) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 200, 100, 50);
  MbProjectionLines lines;
  ASSERT_TRUE(ProjectSolid(*box, MbPlacement3D(), lines));
  const Extent e = ExtentOf(lines.visible);
  EXPECT_NEAR(e.xmin, 0, 1e-6);
  EXPECT_NEAR(e.xmax, 200, 1e-6);
  EXPECT_NEAR(e.ymin, 0, 1e-6);
  EXPECT_NEAR(e.ymax, 100, 1e-6);
  // The bottom face's edges lie under the top face's: hidden, in the same place.
  EXPECT_FALSE(lines.hidden.empty());
  const Extent h = ExtentOf(lines.hidden);
  EXPECT_LE(h.xmax, 200 + 1e-6);
}

TEST(HiddenLineView, TheViewDecidesWhatIsSeen) {
  // Seen along -X from beyond the box's end: the 100 x 50 end face.
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 200, 100, 50);
  const MbPlacement3D fromEnd(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  MbProjectionLines lines;
  ASSERT_TRUE(ProjectSolid(*box, fromEnd, lines));
  const Extent e = ExtentOf(lines.visible);
  EXPECT_NEAR(e.xmax - e.xmin, 100, 1e-6);
  EXPECT_NEAR(e.ymax - e.ymin, 50, 1e-6);
}

TEST(FlatContour, PlateGivesItsOutlineItsRoundHoleAsACircleAndItsCutOut) {
  MbFlatContour contour;
  std::string error;
  ASSERT_TRUE(FlatContourOfSolid(*PlateWithHoles(), contour, 0.05, &error)) << error;
  EXPECT_NEAR(contour.thickness, 20, 1e-6);
  ASSERT_FALSE(contour.outer.circle);
  Extent outer = ExtentOf({contour.outer.points});
  EXPECT_NEAR(outer.xmax - outer.xmin, 400, 1e-6);
  EXPECT_NEAR(outer.ymax - outer.ymin, 300, 1e-6);
  ASSERT_EQ(contour.inner.size(), 2u);
  int circles = 0;
  for (const MbFlatLoop& loop : contour.inner) {
    if (!loop.circle) {
      EXPECT_NEAR(ExtentOf({loop.points}).xmax - ExtentOf({loop.points}).xmin, 40, 1e-6);
      continue;
    }
    ++circles;
    EXPECT_NEAR(loop.radius, 50, 1e-6);
    // Seen from above, not mirrored: the hole lies where it was drilled.
    EXPECT_NEAR(loop.centre.x - outer.xmin, 200, 1e-6);
    EXPECT_NEAR(loop.centre.y - outer.ymin, 150, 1e-6);
  }
  EXPECT_EQ(circles, 1);
}

TEST(DrawingScale, LargestStandardScaleThatFits) {
  struct Case {
    double width, height, spaceWidth, spaceHeight, scale;
    const wchar_t* text;
  } cases[] = {
      {6000, 300, 200, 40, 1 / 40.0, L"1:40"},  // 1:25 is 240 wide
      {100, 50, 200, 100, 2, L"2:1"},
      {10, 10, 200, 200, 10, L"10:1"},
      {400, 300, 400, 300, 1, L"1:1"},
      {400, 300, 399, 300, 1 / 2.0, L"1:2"},
      {1000, 100, 400, 100, 1 / 2.5, L"1:2.5"},
      {1e6, 1, 100, 100, 0, nullptr},  // beyond 1:1000
  };
  for (const Case& c : cases) {
    const double scale = drawing::StandardScale(c.width, c.height, c.spaceWidth, c.spaceHeight);
    EXPECT_DOUBLE_EQ(scale, c.scale) << c.width << " x " << c.height;
    if (c.text) {
      EXPECT_EQ(drawing::ScaleText(scale), c.text);
    }
  }
}

TEST(OutputFileNames, CharactersNoFileNameHoldsAreReplaced) {
  EXPECT_EQ(output::OutputFilePath(L"out", L"Двутавр 20К1:1", L".svg").string(), "out/Двутавр 20К1_1.svg");
  EXPECT_EQ(output::OutputFilePath(L"out", L"a/b\\c*?", L".dxf").string(), "out/a_b_c__.dxf");
  EXPECT_EQ(output::OutputFilePath(L"out", L"..", L"").string(), "out/part");
  EXPECT_EQ(output::OutputFilePath(L"out", L"", L".dxf").string(), "out/part.dxf");
}

TEST_F(OutputFiles, LoftingDxfOfAPlateReadsBackWithItsOutlineHoleAndMarking) {
  lofting::DxfSettings settings;
  output::DxfDrawing dxf;
  double width = 0;
  std::string error;
  ASSERT_TRUE(lofting::AddPart(*PlateWithHoles(), L"P-1 плита", settings, 0, dxf, width, error)) << error;
  EXPECT_NEAR(width, 400, 1e-6);
  const auto path = folder / "plate.dxf";
  ASSERT_TRUE(dxf.Write(path, error)) << error;
  const dxftest::Drawing read = dxftest::ReadDxf(dxftest::ReadFile(path.string()));
  EXPECT_TRUE(read.complete);
  EXPECT_EQ(read.layers, (std::vector<std::string>{"CONTOUR", "HOLES", "MARKING"}));
  ASSERT_EQ(read.polylines.size(), 2u);  // the outline and the square cut-out
  EXPECT_EQ(read.polylines[0].layer, "CONTOUR");
  EXPECT_TRUE(read.polylines[0].closed);
  EXPECT_EQ(read.polylines[0].points.size(), 4u);
  for (const auto& [x, y] : read.polylines[0].points) {
    EXPECT_TRUE(std::abs(x) < 1e-6 || std::abs(x - 400) < 1e-6) << x;
    EXPECT_TRUE(std::abs(y) < 1e-6 || std::abs(y - 300) < 1e-6) << y;
  }
  EXPECT_EQ(read.polylines[1].layer, "HOLES");
  ASSERT_EQ(read.circles.size(), 1u);
  EXPECT_EQ(read.circles[0].layer, "HOLES");
  EXPECT_NEAR(read.circles[0].x, 200, 1e-3);
  EXPECT_NEAR(read.circles[0].y, 150, 1e-3);
  EXPECT_NEAR(read.circles[0].r, 50, 1e-3);
  ASSERT_EQ(read.texts.size(), 1u);
  EXPECT_EQ(read.texts[0].text, "P-1 \\U+043F\\U+043B\\U+0438\\U+0442\\U+0430");
}

TEST_F(OutputFiles, SettingsFileGivesLayersOrIsRefusedWithTheReason) {
  struct Case {
    const char* text;
    bool read;
    const char* reason;  // part of the reason when refused
  } cases[] = {
      {"<dxfSettings><layer role=\"outer\" name=\"CUT\" colour=\"2\"/><marking height=\"5\"/></dxfSettings>", true, ""},
      {"<dxfSettings/>", true, ""},
      {"not xml <", false, "no DXF settings file"},
      {"<other/>", false, "no DXF settings file"},
      {"<dxfSettings><layer role=\"side\" name=\"X\" colour=\"2\"/></dxfSettings>", false, "layer \"side\""},
      {"<dxfSettings><layer role=\"inner\" name=\"X\" colour=\"0\"/></dxfSettings>", false, "colour 1 to 255"},
      {"<dxfSettings><layer role=\"inner\" name=\"\" colour=\"3\"/></dxfSettings>", false, "a name"},
      {"<dxfSettings><marking height=\"-1\"/></dxfSettings>", false, "text height"},
  };
  for (const Case& c : cases) {
    const auto path = folder / "settings.xml";
    std::ofstream(path, std::ios::trunc) << c.text;
    lofting::DxfSettings settings;
    std::string error;
    EXPECT_EQ(lofting::ReadSettings(path.wstring(), settings, error), c.read) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    if (c.read && std::string(c.text).find("CUT") != std::string::npos) {
      EXPECT_EQ(settings.outer.name, "CUT");
      EXPECT_EQ(settings.outer.colour, 2);
      EXPECT_EQ(settings.inner.name, "HOLES");  // not given: the default
      EXPECT_EQ(settings.textHeight, 5);
    }
  }
  lofting::DxfSettings settings;
  std::string error;
  EXPECT_FALSE(lofting::ReadSettings((folder / "missing.xml").wstring(), settings, error));
  EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST_F(OutputFiles, FailedWriteLeavesNoFileAndKeepsTheOldOne) {
  const auto path = folder / "sheet.svg";
  std::ofstream(path) << "old";
  std::string error;
  EXPECT_FALSE(output::WriteWholeFile(path, error, [](const std::filesystem::path&) { return false; }));
  EXPECT_EQ(test_files::FileBytes(path), "old");
  EXPECT_FALSE(std::filesystem::exists(folder / "sheet.svg.part"));
  EXPECT_FALSE(output::WriteSvg(output::Sheet(), folder / "no" / "such" / "folder.svg", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

namespace {

// The share of dark pixels of a page rendered to a grey image by the
// system's PDF renderer (pdftoppm), -1 when it cannot be rendered.
double DarkShare(const std::filesystem::path& pdf, const std::filesystem::path& folder) {
  const auto base = folder / "page";
  const std::string command = "pdftoppm -gray -r 40 -singlefile \"" + pdf.string() + "\" \"" + base.string() + "\"";
  if (std::system(command.c_str()) != 0) return -1;
  std::ifstream in(base.string() + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P5" || width <= 0 || height <= 0) return -1;
  std::string pixels(static_cast<std::size_t>(width) * height, '\0');
  in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  std::size_t dark = 0;
  for (unsigned char p : pixels) dark += p < 128;
  return static_cast<double>(dark) / pixels.size();
}

}  // namespace

TEST_F(OutputFiles, SheetRendersInCommonViewersAsAPictureThatIsNotEmpty) {
  output::Sheet sheet;
  MbProjectionLines lines;
  ASSERT_TRUE(ProjectSolid(*PlateWithHoles(), MbPlacement3D(), lines));
  for (const auto& line : lines.visible) {
    std::vector<MbCartPoint> points;
    for (const auto& p : line) points.emplace_back(p.x / 2 + 50, p.y / 2 + 50);
    sheet.AddLine(output::LineStyle::Visible, points);
  }
  sheet.AddRectangle(output::LineStyle::Visible, 20, 5, 395, 287);
  sheet.AddText(30, 20, 5, L"Пластина 400x300");
  std::string error;
  ASSERT_TRUE(output::WritePdf({sheet}, folder / "sheet.pdf", error)) << error;
  ASSERT_TRUE(output::WriteSvg(sheet, folder / "sheet.svg", error)) << error;
  const double pdfShare = DarkShare(folder / "sheet.pdf", folder);
  EXPECT_GT(pdfShare, 0.002);
  EXPECT_LT(pdfShare, 0.5);
  // The SVG through the system's SVG renderer (rsvg-convert), then the same.
  const std::string convert = "rsvg-convert -f pdf -o \"" + (folder / "svg.pdf").string() + "\" \"" +
                              (folder / "sheet.svg").string() + "\"";
  ASSERT_EQ(std::system(convert.c_str()), 0);
  const double svgShare = DarkShare(folder / "svg.pdf", folder);
  EXPECT_GT(svgShare, 0.002);
  EXPECT_LT(svgShare, 0.5);
}

TEST(SpecificationTable, EqualPartsShareAPositionAndTheTotalIsEveryPartsMass) {
  const auto row = [](const wchar_t* designation, double length, double mass) {
    SpcRow r;
    r.designation = designation;
    r.name = L"Plate";
    r.material = L"C245";
    r.length = length;
    r.mass = mass;
    return r;
  };
  // Three equal plates and one drilled (lighter); two beams of one section
  // but of other lengths.
  const std::vector<SpcRow> rows = {row(L"Sheet 20", 400, 25.12), row(L"Sheet 20", 400, 25.12),
                                    row(L"Sheet 20", 400, 23.83), row(L"Sheet 20", 400, 25.12),
                                    row(L"I 30", 6000, 196.66),   row(L"I 30", 4000, 128.06)};
  const auto table = spc::MakeTable(rows, IAPIObjectPtr());
  ASSERT_EQ(table.size(), 1u);
  const auto& positions = table[0].positions;
  ASSERT_EQ(positions.size(), 4u);
  EXPECT_EQ(positions[0].position, 1);
  EXPECT_EQ(positions[0].row.quantity, 3);
  EXPECT_EQ(positions[1].row.quantity, 1);
  EXPECT_DOUBLE_EQ(positions[1].row.mass, 23.83);
  EXPECT_EQ(positions[3].position, 4);
  EXPECT_NEAR(spc::TotalMass(table), 3 * 25.12 + 23.83 + 196.66 + 128.06, 1e-9);
}
