// The framework's section templates: every catalogue section gets a correct
// region whose area is the catalogue's, and sizes that make no section are
// refused with a reason.
#include <cmath>

#include "gemkern/MbRegion.h"
#include "mardune/ShapeContourBuilder.h"
#include "profiles_support.h"

using namespace profiles_test;

namespace {

struct Built {
  bool ok = false;
  MbContourPtrList contours;
  NamedFaces faces;
  std::wstring error;
};

Built Build(const std::wstring& name, const MapSizes& sizes) {
  Built built;
  built.ok = ShapeContourBuilder::CalcShapeContour(cba_Other, name, sizes, built.contours, built.faces, &built.error);
  return built;
}

// Half a unit of the last digit the standard's table gives: the tables of
// GOST 8239 and GOST 8240 (both series) round areas to three significant
// digits, the others (and the areas computed by the standards' formulas) to
// hundredths.
double TableRounding(const mardune::SectionStandard& standard, double area) {
  if (standard.key != L"GOST 8239-89" && standard.key.rfind(L"GOST 8240-97", 0) != 0)
    return 0.005;
  return 0.5 * std::pow(10.0, std::floor(std::log10(area)) - 2);
}

TEST(SectionTemplates, EveryCatalogueSectionHasItsStandardsArea) {
  int checked = 0;
  for (const mardune::SectionStandard& standard : Catalogue().Standards()) {
    if (standard.shape == mardune::SectionShape::Sheet)
      continue;
    for (const std::wstring& designation : Catalogue().Designations(standard.key)) {
      const mardune::SectionRecord& section = *Catalogue().Find(standard.key, designation);
      SCOPED_TRACE(std::string(standard.key.begin(), standard.key.end()) + " " +
                   std::string(designation.begin(), designation.end()));
      const Built built = Build(standard.code, section.Sizes());
      ASSERT_TRUE(built.ok);
      const MbRegion region(built.contours, true);
      EXPECT_TRUE(region.IsCorrect());
      // Within 0.2 % of the tabulated area, beyond the rounding of the table.
      EXPECT_NEAR(region.GetArea() / 100.0, section.area,
                  0.002 * section.area + TableRounding(standard, section.area));
      // The bounding rectangle is centred at the origin.
      EXPECT_NEAR(region.GetGabarit().GetCentre().x, 0.0, 1e-9);
      EXPECT_NEAR(region.GetGabarit().GetCentre().y, 0.0, 1e-9);
      ++checked;
    }
  }
  EXPECT_GT(checked, 400);
}

// The inner faces of sloped flanges fall by the slope from the web to the
// flange end, through the mean thickness at the middle of the overhang; the
// outer faces stay flat and the section keeps its height and width.
TEST(SectionTemplates, SlopedFlangesFallFromTheWebToTheFlangeEnd) {
  const struct {
    const char* what;
    std::wstring standard, designation, code;
    double x;  // middle of the right-hand overhang, from the centre
  } cases[] = {
      {"I-beam 20 (12 %)", L"GOST 8239-89", L"20", L"I", (5.2 / 2 + 100.0 / 2) / 2},
      {"channel 20У (10 %)", L"GOST 8240-97 U", L"20У", L"U", -76.0 / 2 + 5.2 + (76.0 - 5.2) / 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const mardune::SectionRecord& section = CatalogueSection(c.standard, c.designation);
    const double h = *section.Dimension(L"h"), t = *section.Dimension(L"tg");
    const double slope = *section.Dimension(L"i") / 100.0;
    const Built built = Build(c.code, section.Sizes());
    ASSERT_TRUE(built.ok);
    const MbRegion region(built.contours, true);
    EXPECT_NEAR(region.GetGabarit().GetHeight(), h, 1e-9);
    EXPECT_NEAR(region.GetGabarit().GetWidth(), *section.Dimension(L"b"), 1e-9);
    // The flange's inner face seen from the bottom: its height above the
    // outer face at the middle of the overhang and 5 mm either side of it.
    const auto innerFace = [&](double x) {
      double best = 1e9;
      for (const auto& contour : built.contours)
        for (std::size_t i = 0; i < contour->GetSegmentsCount(); ++i) {
          const MbCurve& segment = *contour->GetSegment(i);
          const MbCartPoint a = segment.PointOn(segment.GetTMin()), b = segment.PointOn(segment.GetTMax());
          if (!segment.IsStraight() || std::min(a.x, b.x) > x || std::max(a.x, b.x) < x || a.x == b.x)
            continue;
          const double y = a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
          if (y > -h / 2 + 1e-6)
            best = std::min(best, y + h / 2);
        }
      return best;
    };
    EXPECT_NEAR(innerFace(c.x), t, 1e-6);
    EXPECT_NEAR(innerFace(c.x - 5) - innerFace(c.x + 5), 10 * slope, 1e-6);
  }
}

TEST(SectionTemplates, AnglesStandOnTheirHorizontalLegWithTheLongerLegUp) {
  const mardune::SectionRecord& angle = CatalogueSection(L"GOST 8510-86", L"63x40x5");
  const Built built = Build(L"LU", angle.Sizes());
  ASSERT_TRUE(built.ok);
  const MbRect box = MbRegion(built.contours, true).GetGabarit();
  EXPECT_NEAR(box.GetHeight(), 63.0, 1e-9);
  EXPECT_NEAR(box.GetWidth(), 40.0, 1e-9);
  // The leg material lies along the left side and the bottom.
  const MbRegion region(built.contours, true);
  EXPECT_LT(region.GetCentroid().x, 0.0);
  EXPECT_LT(region.GetCentroid().y, 0.0);
}

TEST(SectionTemplates, OuterFlatFacesAreNamedBySide) {
  const Built built = Build(L"I", CatalogueSection(L"GOST 26020-83", L"20Б1").Sizes());
  ASSERT_TRUE(built.ok);
  EXPECT_EQ(built.faces.at(L"bottom").size(), 1u);
  EXPECT_EQ(built.faces.at(L"top").size(), 1u);
  EXPECT_EQ(built.faces.at(L"left").size(), 2u);   // the two flange ends
  EXPECT_EQ(built.faces.at(L"right").size(), 2u);
  const auto& outer = *built.contours.front();
  const MbCurve& bottom = *outer.GetSegment(built.faces.at(L"bottom").front());
  EXPECT_NEAR(bottom.GetLength(), 100.0, 1e-9);  // the flange width of 20Б1
}

TEST(SectionTemplates, SizesThatMakeNoSectionAreRefused) {
  const MapSizes beam{{L"Высота", 200}, {L"Ширина полки", 100}, {L"Толщина стенки", 6}, {L"Толщина полки", 8},
                      {L"Радиус сопряжения", 12}};
  const auto without = [&](const std::wstring& name) {
    MapSizes sizes = beam;
    sizes.erase(name);
    return sizes;
  };
  const auto with = [&](const std::wstring& name, double value) {
    MapSizes sizes = beam;
    sizes[name] = value;
    return sizes;
  };
  const struct {
    const char* what;
    std::wstring name;
    MapSizes sizes;
  } cases[] = {
      {"unknown template", L"Z", beam},
      {"a sheet is no profile section", L"RECP", {{L"Толщина листа", 10}}},
      {"missing height", L"I", without(L"Высота")},
      {"negative web", L"I", with(L"Толщина стенки", -6)},
      {"not a number", L"I", with(L"Толщина полки", std::nan(""))},
      {"flanges thicker than half the height", L"I", with(L"Толщина полки", 100)},
      {"web wider than the flanges", L"U", with(L"Толщина стенки", 100)},
      {"fillet larger than the web's room", L"I", with(L"Радиус сопряжения", 60)},
      {"negative radius", L"I", with(L"Радиус сопряжения", -1)},
      {"slope that leaves no flange end", L"I", with(L"Уклон внутренних граней полок", 50)},
      {"negative slope", L"U", with(L"Уклон внутренних граней полок", -10)},
      {"angle thicker than its leg", L"L", {{L"Ширина полки", 50}, {L"Толщина полки", 50}}},
      {"pipe wall over the radius", L"RPH", {{L"Наружный диаметр", 50}, {L"Толщина стенки", 25}}},
      {"hollow corner radius too large", L"RECPH",
       {{L"Высота", 100}, {L"Ширина", 60}, {L"Толщина стенки", 4}, {L"Наружный радиус закругления", 40}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Built built = Build(c.name, c.sizes);
    EXPECT_FALSE(built.ok);
    EXPECT_TRUE(built.contours.empty());
    EXPECT_TRUE(built.faces.empty());
    EXPECT_FALSE(built.error.empty());
  }
}

TEST(SectionTemplates, HollowSectionsHaveOneHoleRunningTheOtherWay) {
  for (const auto& [code, sizes] : std::vector<std::pair<std::wstring, MapSizes>>{
           {L"RPH", CatalogueSection(L"GOST 8732-78", Catalogue().Designations(L"GOST 8732-78").front()).Sizes()},
           {L"RECPH", {{L"Высота", 100}, {L"Ширина", 60}, {L"Толщина стенки", 4}, {L"Наружный радиус закругления", 8}}},
           {L"RECPH", {{L"Высота", 100}, {L"Ширина", 60}, {L"Толщина стенки", 4}}}}) {
    const Built built = Build(code, sizes);
    ASSERT_TRUE(built.ok);
    ASSERT_EQ(built.contours.size(), 2u);
    EXPECT_GT(built.contours[0]->GetArea(), 0.0);
    EXPECT_LT(built.contours[1]->GetArea(), 0.0);
  }
}

}  // namespace
