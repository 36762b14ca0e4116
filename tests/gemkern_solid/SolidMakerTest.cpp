// Making solids: volumes checked against closed-form values.

#include "SolidShapes.h"

#include <gemkern/LightBooleans.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbFace.h>
#include <gemkern/MbSolid.h>
#include <gemkern/ModelExtent.h>
#include <gemkern/PlaneCut.h>
#include <gemkern/PlanePolygon.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

using namespace solid_test;

namespace {

double Volume(const SPtr<MbSolid>& solid) { return solid ? solid->CalculateMassProperties().volume : -1.0; }

// Relative tolerance for exact (planar or circular) solids.
void ExpectVolume(const SPtr<MbSolid>& solid, double expected, double relative = 1e-9) {
  ASSERT_TRUE(solid);
  EXPECT_NEAR(Volume(solid), expected, expected * relative);
}

const MbPlacement3D tilted(MbCartPoint3D(100, 50, -20), MbVector3D(1, 1, 0), MbVector3D(0, 0, 1));
const MbPlacement3D leftHanded(MbCartPoint3D(5, 6, 7), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0), true);

} // namespace

struct ExtrusionCase {
  const char* name;
  MbPlacement3D place;
  MbPolygonRegion region;
  MbVector3D direction;
  double expected;
};

class Extrusion : public ::testing::TestWithParam<ExtrusionCase> {};

// Checked fully or lightly (a preview), the solid is the same and turned
// outward, whichever way the region runs and the direction points.
TEST_P(Extrusion, VolumeIsAreaTimesHeight) {
  const ExtrusionCase& c = GetParam();
  std::string error;
  ExpectVolume(ExtrudeSolid(c.place, c.region, c.direction, &error), c.expected);
  const MbRegion region = RegionOf(c.region);
  for (const MbeSolidCheck check : {MbeSolidCheck::Full, MbeSolidCheck::Light}) {
    const SPtr<MbSolid> solid = ExtrudeSolid(c.place, region, c.direction, &error, check);
    ASSERT_TRUE(solid) << error;
    ExpectVolume(solid, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Regions, Extrusion,
    ::testing::Values(
        ExtrusionCase{"rectangle", MbPlacement3D(), {Rectangle(300, 200)}, {0, 0, 1000}, 300.0 * 200 * 1000},
        ExtrusionCase{"clockwise_outer", MbPlacement3D(), {Reversed(Rectangle(300, 200))}, {0, 0, -50}, 3.0e6},
        ExtrusionCase{"i_section_tilted",
                      tilted,
                      {ISection(200, 100, 5.6, 8.5)},
                      tilted.GetAxisZ() * 6000,
                      ISectionArea(200, 100, 5.6, 8.5) * 6000},
        ExtrusionCase{"plate_with_holes",
                      MbPlacement3D(),
                      {Rectangle(100, 100), Rectangle(20, 20, -20, -20), Reversed(Rectangle(10, 30, 25, 10))},
                      {0, 0, 10},
                      (10000.0 - 400 - 300) * 10},
        ExtrusionCase{"oblique_direction", MbPlacement3D(), {Rectangle(40, 30)}, {0, 50, 100}, 40.0 * 30 * 100},
        ExtrusionCase{"left_handed_placement", leftHanded, {Rectangle(40, 30, 100, 0)}, {0, 0, 12}, 40.0 * 30 * 12},
        ExtrusionCase{"closing_point_repeated",
                      MbPlacement3D(),
                      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
                      {0, 0, 1},
                      100.0}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadRegionCase {
  const char* name;
  MbPolygonRegion region;
  MbVector3D direction;
};

class BadExtrusion : public ::testing::TestWithParam<BadRegionCase> {};

TEST_P(BadExtrusion, FailsWithAMessage) {
  const BadRegionCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(ExtrudeSolid(MbPlacement3D(), c.region, c.direction, &error));
  EXPECT_FALSE(error.empty());
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Regions, BadExtrusion,
    ::testing::Values(BadRegionCase{"no_loops", {}, {0, 0, 1}},
                      BadRegionCase{"two_points", {{{0, 0}, {10, 0}}}, {0, 0, 1}},
                      BadRegionCase{"collinear", {{{0, 0}, {10, 0}, {20, 0}}}, {0, 0, 1}},
                      BadRegionCase{"bow_tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, {0, 0, 1}},
                      BadRegionCase{"uneven_bow_tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 20}}}, {0, 0, 1}},
                      BadRegionCase{"hole_outside", {Rectangle(10, 10), Rectangle(2, 2, 50, 50)}, {0, 0, 1}},
                      BadRegionCase{"hole_crossing", {Rectangle(10, 10), Rectangle(4, 4, 5, 0)}, {0, 0, 1}},
                      BadRegionCase{"not_a_number", {{{0, 0}, {10, 0}, {notANumber, 10}}}, {0, 0, 1}},
                      BadRegionCase{"zero_direction", {Rectangle(10, 10)}, {0, 0, 0}},
                      BadRegionCase{"direction_in_plane", {Rectangle(10, 10)}, {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Loops that do not bound one region are refused with one reason, whether
// the region comes as corners or as contours of straight pieces; loops that
// keep just clear of each other are made. Fine outlines of thousands of sides
// show that sides far apart in the outline are still compared.
namespace outlines {

const char* const kRefused = "region: the loops cross, touch or lie outside one another";

std::vector<MbCartPoint> Circle(double radius, int sides, double cx = 0.0, double cy = 0.0) {
  std::vector<MbCartPoint> corners;
  for (int k = 0; k < sides; ++k)
    corners.emplace_back(cx + radius * std::cos(2 * Math::PI * k / sides),
                         cy + radius * std::sin(2 * Math::PI * k / sides));
  return corners;
}

std::vector<MbCartPoint> Swapped(std::vector<MbCartPoint> loop, std::size_t i, std::size_t j) {
  std::swap(loop[i], loop[j]);
  return loop;
}

// A comb of `teeth` teeth 1 wide and 20 long, `gap` apart.
std::vector<MbCartPoint> Comb(int teeth, double gap) {
  std::vector<MbCartPoint> corners{{0, 0}};
  for (int t = 0; t < teeth; ++t) {
    const double x = t * (1 + gap);
    corners.insert(corners.end(), {{x, 21}, {x + 1, 21}, {x + 1, 1}});
    if (t + 1 < teeth)
      corners.push_back({x + 1 + gap, 1});
  }
  corners.push_back({teeth * (1 + gap) - gap, 0});
  return corners;
}

MbPolygonRegion PlateWithHoles(int across) {
  MbPolygonRegion loops{Rectangle(100.0 * across, 100.0 * across)};
  for (int i = 0; i < across; ++i)
    for (int j = 0; j < across; ++j)
      loops.push_back(Reversed(Circle(20, 16, 100.0 * (i - (across - 1) / 2.0), 100.0 * (j - (across - 1) / 2.0))));
  return loops;
}

double Area(const MbPolygonRegion& loops) {
  double area = 0;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    double twice = 0;
    for (std::size_t k = 0; k < loops[i].size(); ++k) {
      const MbCartPoint& a = loops[i][k];
      const MbCartPoint& b = loops[i][(k + 1) % loops[i].size()];
      twice += a.x * b.y - b.x * a.y;
    }
    area += (i == 0 ? 0.5 : -0.5) * std::fabs(twice);
  }
  return area;
}

struct Case {
  const char* name;
  MbPolygonRegion loops;
  bool bounds;
};

class Outline : public ::testing::TestWithParam<Case> {};

TEST_P(Outline, BoundsARegionOrIsRefusedWithTheReason) {
  const Case& c = GetParam();
  const MbRegion contours = RegionOf(c.loops);
  std::string byCorners, byContours;
  const SPtr<MbSolid> cornersSolid = ExtrudeSolid(MbPlacement3D(), c.loops, {0, 0, 10}, &byCorners);
  const SPtr<MbSolid> contoursSolid = ExtrudeSolid(MbPlacement3D(), contours, {0, 0, 10}, &byContours);
  if (c.bounds) {
    ExpectVolume(cornersSolid, Area(c.loops) * 10, 1e-9);
    ExpectVolume(contoursSolid, Area(c.loops) * 10, 1e-9);
  } else {
    EXPECT_FALSE(cornersSolid);
    EXPECT_FALSE(contoursSolid);
    EXPECT_EQ(byCorners, kRefused);
    EXPECT_EQ(byContours, kRefused);
  }
}

const std::vector<MbCartPoint> fine = Circle(50, 2000);

// A star of 2000 corners, 55 and 60 from its middle in turn: spikes 5 long
// and a third of a millimetre apart, so that the boxes of many sides overlap
// (the check halved its cells on and on among them).
std::vector<MbCartPoint> Star(int corners) {
  std::vector<MbCartPoint> star = Circle(60, corners);
  for (std::size_t k = 1; k < star.size(); k += 2) star[k] = MbCartPoint(star[k].x * 55 / 60, star[k].y * 55 / 60);
  return star;
}
const std::vector<MbCartPoint> spiky = Star(2000);

INSTANTIATE_TEST_SUITE_P(
    Regions, Outline,
    ::testing::Values(
        Case{"bow_tie", {{{0, 0}, {10, 10}, {10, 0}, {0, 20}}}, false},
        Case{"corner_on_a_side", {{{0, 0}, {20, 0}, {20, 10}, {12, 10}, {10, 0}, {8, 10}, {0, 10}}}, false},
        Case{"two_corners_at_one_point",
             {{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}, {0, 10}}},
             false},
        Case{"side_folding_back", {{{0, 0}, {10, 0}, {10, 10}, {5, 10}, {8, 10}, {0, 10}}}, false},
        Case{"fine_circle_with_two_corners_swapped", {Swapped(fine, 700, 701)}, false},
        Case{"fine_circle_with_far_corners_swapped", {Swapped(fine, 10, 1500)}, false},
        Case{"star_with_two_near_corners_swapped", {Swapped(spiky, 250, 252)}, false},
        Case{"star_with_far_corners_swapped", {Swapped(spiky, 250, 1251)}, false},
        Case{"hole_outside", {Rectangle(10, 10), Rectangle(2, 2, 50, 50)}, false},
        Case{"hole_crossing_the_outer", {Rectangle(10, 10), Rectangle(4, 4, 5, 0)}, false},
        Case{"hole_touching_the_outer", {Rectangle(10, 10), Rectangle(2, 2, 4, 0)}, false},
        Case{"hole_within_the_tolerance_of_the_outer", {Rectangle(10, 10), Rectangle(2, 2, 4 - 5e-7, 0)}, false},
        Case{"hole_corner_on_a_fine_circle", {fine, {{0, 0}, {20, 20}, {50, 0}}}, false},
        Case{"hole_in_a_hole", {Rectangle(100, 100), Rectangle(40, 40), Rectangle(10, 10)}, false},
        Case{"outer_in_a_hole", {Rectangle(10, 10), Rectangle(40, 40)}, false},
        Case{"holes_crossing", {Rectangle(100, 100), Rectangle(20, 20), Rectangle(20, 20, 10, 0)}, false},
        Case{"holes_on_one_another", {Rectangle(100, 100), Rectangle(20, 20), Rectangle(20, 20)}, false},
        Case{"one_hole_of_many_touching", [] {
               MbPolygonRegion loops = PlateWithHoles(8);
               loops.push_back(Rectangle(10, 10, 75, 50));  // its side on a corner of the round hole about (50, 50)
               return loops;
             }(),
             false},
        Case{"hole_clear_of_the_outer", {Rectangle(10, 10), Rectangle(2, 2, 4 - 1e-5, 0)}, true},
        Case{"comb_of_narrow_gaps", {Comb(40, 0.01)}, true},
        Case{"fine_ring", {fine, Circle(49.9, 2000)}, true},
        Case{"star_of_long_spikes", {spiky}, true},
        Case{"star_round_a_hole", {spiky, Reversed(Circle(50, 2000))}, true},
        Case{"plate_with_64_holes", PlateWithHoles(8), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace outlines

// A section at the start of a quarter arc of radius 100 about (0, 100, 0) in
// the XY plane, starting at the origin heading +X: the section lies in the
// YZ plane. By Pappus the volume is area x (distance of the section's
// centroid from the arc's axis) x angle.
TEST(Sweep, AlongAnArcFollowsPappus) {
  const MbArc3D path(MbPlacement3D(MbCartPoint3D(0, 100, 0), MbVector3D(0, 0, 1), MbVector3D(0, -1, 0)), 100, 0,
                     Math::HALF_PI);
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  ASSERT_TRUE(section.GetOrigin().IsSame(path.GetLimitPoint(1)));
  ASSERT_TRUE(section.GetAxisZ().IsSame(path.GetLimitTangent(1)));

  struct Case {
    MbPolygonRegion region;
    double area;
    double centroidRadius;
  };
  // Section X runs towards the arc's centre, so a section shifted by +30 in X sweeps at radius 70.
  const Case cases[] = {{{Rectangle(20, 10)}, 200, 100},
                        {{Rectangle(20, 10, 30, 0)}, 200, 70},
                        {{Rectangle(20, 16), Rectangle(8, 6)}, 320 - 48, 100}};
  for (const Case& c : cases) {
    std::string error;
    const SPtr<MbSolid> solid = SweepSolid(section, c.region, path, &error);
    ASSERT_TRUE(solid) << error;
    ExpectVolume(solid, c.area * c.centroidRadius * Math::HALF_PI, 1e-6);
  }
}

TEST(Sweep, MitresCornersOfAPolyline) {
  // Two legs of 100 with a right-angle corner: a section symmetric about the
  // path sweeps area x path length.
  const MbPolyline3D path({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, false);
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  std::string error;
  const SPtr<MbSolid> solid = SweepSolid(section, {Rectangle(20, 10), Rectangle(6, 4)}, path, &error);
  ASSERT_TRUE(solid) << error;
  ExpectVolume(solid, (200.0 - 24) * 200, 1e-6);
}

TEST(Sweep, FollowsAContourOfLinesAndArcs) {
  MbContour3D path;
  ASSERT_TRUE(path.AddSegment(SPtr<MbCurve3D>(new MbLineSegment3D({0, 0, 0}, {100, 0, 0}))));
  ASSERT_TRUE(path.AddSegment(SPtr<MbCurve3D>(
      new MbArc3D(MbPlacement3D(MbCartPoint3D(100, 50, 0), MbVector3D(0, 0, 1), MbVector3D(0, -1, 0)), 50, 0,
                  Math::PI))));
  ASSERT_TRUE(path.AddSegment(SPtr<MbCurve3D>(new MbLineSegment3D({100, 100, 0}, {0, 100, 0}))));
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  std::string error;
  const SPtr<MbSolid> solid = SweepSolid(section, {Rectangle(10, 10)}, path, &error);
  ASSERT_TRUE(solid) << error;
  ExpectVolume(solid, 100.0 * path.GetLength(), 1e-6);
}

TEST(Sweep, RejectsADegeneratePath) {
  const MbLineSegment3D path({1, 1, 1}, {1, 1, 1});
  std::string error;
  EXPECT_FALSE(SweepSolid(MbPlacement3D(), {Rectangle(10, 10)}, path, &error));
  EXPECT_FALSE(error.empty());
}

TEST(Primitives, BoxAndCylinder) {
  ExpectVolume(BoxSolid(tilted, 10, 20, 30), 6000);
  ExpectVolume(CylinderSolid(tilted, 5, 20), Math::PI * 25 * 20);

  // A left-handed placement spans its own Y axis, which is -Y here.
  const MbPlacement3D left(MbCartPoint3D(), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0), true);
  const SPtr<MbSolid> box = BoxSolid(left, 10, 20, 30);
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->GetBoundingBox().IsSame(MbCube({0, -20, 0}, {10, 0, 30}), 1e-7));

  std::string error;
  EXPECT_FALSE(BoxSolid(MbPlacement3D(), 0, 1, 1, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(BoxSolid(MbPlacement3D(), 1, notANumber, 1));
  EXPECT_FALSE(BoxSolid(MbPlacement3D(MbCartPoint3D(notANumber, 0, 0)), 1, 1, 1));
  EXPECT_FALSE(CylinderSolid(MbPlacement3D(), -1, 1));
  EXPECT_FALSE(ExtrudeSolid(MbPlacement3D(MbCartPoint3D(0, 0, notANumber)), {Rectangle(1, 1)}, {0, 0, 1}));
}

TEST(Boolean, CylinderHoleRemovesItsVolume) {
  const double r = 11, t = 10;
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), 200, 100, t);
  const SPtr<MbSolid> drill = CylinderSolid(MbPlacement3D(MbCartPoint3D(50, 50, -5)), r, 2 * t);
  ASSERT_TRUE(plate && drill);
  std::string error;
  const SPtr<MbSolid> holed = BooleanSolid(*plate, *drill, MbeBooleanType::Cut, &error);
  ASSERT_TRUE(holed) << error;
  ExpectVolume(holed, 200 * 100 * t - Math::PI * r * r * t);
  // The arguments are unchanged.
  ExpectVolume(plate, 200 * 100 * t);
}

TEST(Boolean, UnionCommonAndCutOfOverlappingBoxes) {
  const SPtr<MbSolid> a = BoxSolid(MbPlacement3D(), 100, 100, 100);
  const SPtr<MbSolid> b = BoxSolid(MbPlacement3D(MbCartPoint3D(50, 50, 50)), 100, 100, 100);
  ASSERT_TRUE(a && b);
  ExpectVolume(BooleanSolid(*a, *b, MbeBooleanType::Union), 2e6 - 125000);
  ExpectVolume(BooleanSolid(*a, *b, MbeBooleanType::Common), 125000);
  ExpectVolume(BooleanSolid(*a, *b, MbeBooleanType::Cut), 1e6 - 125000);
}

TEST(Boolean, PiecesAndEmptyResults) {
  const SPtr<MbSolid> bar = BoxSolid(MbPlacement3D(), 100, 10, 10);
  const SPtr<MbSolid> slab = BoxSolid(MbPlacement3D(MbCartPoint3D(40, -1, -1)), 20, 12, 12);
  const SPtr<MbSolid> far = BoxSolid(MbPlacement3D(MbCartPoint3D(500, 0, 0)), 10, 10, 10);
  const SPtr<MbSolid> cover = BoxSolid(MbPlacement3D(MbCartPoint3D(-1, -1, -1)), 102, 12, 12);
  ASSERT_TRUE(bar && slab && far && cover);

  // Cut in two: one solid of two volumes.
  const SPtr<MbSolid> pieces = BooleanSolid(*bar, *slab, MbeBooleanType::Cut);
  ExpectVolume(pieces, 8000);
  EXPECT_EQ(pieces->GetFacesCount(), 12u);
  ExpectVolume(BooleanSolid(*bar, *far, MbeBooleanType::Union), 11000);

  std::string error;
  EXPECT_FALSE(BooleanSolid(*bar, *cover, MbeBooleanType::Cut, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(BooleanSolid(*bar, *far, MbeBooleanType::Common, &error));
  EXPECT_FALSE(error.empty());
}

// Many tools in one operation: one boolean, whatever their number.
TEST(Boolean, ManyToolsAtOnce) {
  const double r = 5, t = 10;
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), 500, 100, t);
  std::vector<SPtr<MbSolid>> drills;
  for (int i = 0; i < 20; ++i)
    drills.push_back(CylinderSolid(MbPlacement3D(MbCartPoint3D(12.5 + 25 * i, 50, -5)), r, 2 * t));
  const std::uint64_t before = BooleanOperationCount();
  std::string error;
  const SPtr<MbSolid> holed = BooleanSolid(*plate, drills, MbeBooleanType::Cut, &error);
  EXPECT_EQ(BooleanOperationCount(), before + 1);
  ASSERT_TRUE(holed) << error;
  ExpectVolume(holed, 500 * 100 * t - 20 * Math::PI * r * r * t);
  // Union: two boxes overlapping a third and each other give one solid of all.
  const SPtr<MbSolid> a = BoxSolid(MbPlacement3D(), 10, 10, 10);
  ExpectVolume(BooleanSolid(*a, {BoxSolid(MbPlacement3D(MbCartPoint3D(5, 0, 0)), 10, 10, 10),
                                 BoxSolid(MbPlacement3D(MbCartPoint3D(0, 5, 0)), 10, 10, 10)},
                            MbeBooleanType::Union),
               2000);
  // No tools: the first as it is; a missing tool: refused.
  ExpectVolume(BooleanSolid(*a, std::vector<SPtr<MbSolid>>{}, MbeBooleanType::Cut), 1000);
  error.clear();
  EXPECT_FALSE(BooleanSolid(*a, std::vector<SPtr<MbSolid>>{nullptr}, MbeBooleanType::Cut, &error));
  EXPECT_FALSE(error.empty());
}

// An operation previewed (light booleans) and then kept is made once: the
// preview made again of the same solids and the kept object take the
// preview's result; the kept object checks it fully and takes it out, so
// the next kept one makes it anew, and other solids make their own.
TEST(Boolean, AKeptPreviewTakesThePreviewsResult) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 100, 100, 100);
  const SPtr<MbSolid> drill = CylinderSolid(MbPlacement3D(MbCartPoint3D(50, 50, -10)), 10, 120);
  const SPtr<MbSolid> other = CylinderSolid(MbPlacement3D(MbCartPoint3D(30, 30, -10)), 10, 120);
  const MbPlacement3D plane(MbCartPoint3D(0, 0, 30), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  const double holed = 1e6 - Math::PI * 100 * 100;
  const struct {
    const char* name;
    std::function<SPtr<MbSolid>(const MbSolid&, MbeSolidCheck)> operation;
    double volume;
  } cases[] = {
      {"boolean", [&](const MbSolid& tool, MbeSolidCheck) { return BooleanSolid(*box, tool, MbeBooleanType::Cut); },
       holed},
      {"plane cut",
       [&](const MbSolid& tool, MbeSolidCheck check) {
         const SPtr<MbSolid> cut = BooleanSolid(*box, tool, MbeBooleanType::Cut);
         return cut ? CutSolidByPlane(*cut, plane, true, nullptr, check) : nullptr;
       },
       holed * 0.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t before = BooleanOperationCount();
    {
      const MbLightBooleans light;
      ExpectVolume(c.operation(*drill, MbeSolidCheck::Light), c.volume);
      const std::uint64_t made = BooleanOperationCount() - before;
      EXPECT_GE(made, 1u);
      ExpectVolume(c.operation(*drill, MbeSolidCheck::Light), c.volume);
      EXPECT_EQ(BooleanOperationCount() - before, made);
      before += made;
    }
    const SPtr<MbSolid> kept = c.operation(*drill, MbeSolidCheck::Full);
    ExpectVolume(kept, c.volume);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(CheckSolid(*kept));
    EXPECT_EQ(BooleanOperationCount(), before);
    ExpectVolume(c.operation(*drill, MbeSolidCheck::Full), c.volume);
    EXPECT_GT(BooleanOperationCount(), before);
    before = BooleanOperationCount();
    {
      const MbLightBooleans light;
      ExpectVolume(c.operation(*other, MbeSolidCheck::Light), c.volume);
    }
    EXPECT_GT(BooleanOperationCount(), before);
  }
  // The larger side of a split keeps its side through the preview.
  const MbPlacement3D low(MbCartPoint3D(0, 0, 80), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  for (const MbeSolidCheck check : {MbeSolidCheck::Light, MbeSolidCheck::Light, MbeSolidCheck::Full}) {
    std::optional<MbLightBooleans> light;
    if (check == MbeSolidCheck::Light)
      light.emplace();
    bool positive = true;
    ExpectVolume(CutSolidByPlaneLarger(*box, low, positive, nullptr, check), 800000);
    EXPECT_FALSE(positive);
  }
}

// A member built anew makes its prism again: the shape made before placed
// anew at the same place. Its operation takes the result its preview made
// on the prism before (with the volume the preview measured); the same prism
// placed elsewhere makes its own.
TEST(Boolean, APrismMadeAgainAtItsPlaceTakesItsPreviewsResult) {
  const MbRegion region = RegionOf({Rectangle(100, 40)});
  const MbPlacement3D at(MbCartPoint3D(1000, 0, 0));
  const MbPlacement3D elsewhere(MbCartPoint3D(1000, 4000, 0));
  const MbVector3D along(0, 0, 500);
  const SPtr<MbSolid> shown = ExtrudeSolid(at, region, along);
  ASSERT_TRUE(shown);
  const MbPlacement3D plane(MbCartPoint3D(0, 0, 300), MbVector3D(0, 0, -1), MbVector3D(1, 0, 0));
  std::uint64_t before = BooleanOperationCount();
  {
    const MbLightBooleans light;
    ExpectVolume(CutSolidByPlane(*shown, plane, true, nullptr, MbeSolidCheck::Light), 4000 * 300);
  }
  EXPECT_EQ(BooleanOperationCount(), before + 1);
  const SPtr<MbSolid> again = ExtrudeSolid(at, region, along);
  ASSERT_TRUE(again);
  EXPECT_NE(again.get(), shown.get());
  ExpectVolume(CutSolidByPlane(*again, plane, true, nullptr, MbeSolidCheck::Full), 4000 * 300);
  EXPECT_EQ(BooleanOperationCount(), before + 1);

  before = BooleanOperationCount();
  const SPtr<MbSolid> moved = ExtrudeSolid(elsewhere, region, along);
  ASSERT_TRUE(moved);
  {
    const MbLightBooleans light;
    ExpectVolume(CutSolidByPlane(*moved, plane, true, nullptr, MbeSolidCheck::Light), 4000 * 300);
  }
  EXPECT_EQ(BooleanOperationCount(), before + 1);
}

namespace {

// A rigid motion of the model: an optional quarter turn about the world's Z
// through the origin, then a shift.
struct Motion {
  bool turn = false;
  MbVector3D shift;

  MbVector3D Vector(const MbVector3D& v) const { return turn ? MbVector3D(-v.y, v.x, v.z) : v; }
  MbCartPoint3D Point(const MbCartPoint3D& p) const {
    const MbVector3D turned = Vector(MbVector3D(p.x, p.y, p.z));
    return MbCartPoint3D(turned.x, turned.y, turned.z) + shift;
  }
  MbPlacement3D Place(const MbPlacement3D& place) const {
    return MbPlacement3D(Point(place.GetOrigin()), Vector(place.GetAxisZ()), Vector(place.GetAxisX()));
  }
};

// The solid `make` gives, made for a preview (under light booleans) or not,
// and the number of booleans made for it.
SPtr<MbSolid> MadeCounting(bool preview, std::uint64_t& booleans, const std::function<SPtr<MbSolid>()>& make) {
  const std::uint64_t before = BooleanOperationCount();
  std::optional<MbLightBooleans> light;
  if (preview)
    light.emplace();
  SPtr<MbSolid> made = make();
  booleans = BooleanOperationCount() - before;
  return made;
}

void ExpectSameMasses(const SPtr<MbSolid>& solid, const SPtr<MbSolid>& fresh) {
  ASSERT_TRUE(solid);
  ASSERT_TRUE(fresh);
  const MbMassProperties a = solid->CalculateMassProperties(), b = fresh->CalculateMassProperties();
  EXPECT_NEAR(a.volume, b.volume, 1e-9 * b.volume);
  EXPECT_NEAR(a.centre.x, b.centre.x, 1e-6);
  EXPECT_NEAR(a.centre.y, b.centre.y, 1e-6);
  EXPECT_NEAR(a.centre.z, b.centre.z, 1e-6);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(a.inertia[r][c], b.inertia[r][c], 1e-9 * std::fabs(b.inertia[0][0]));
  EXPECT_EQ(solid->GetFacesCount(), fresh->GetFacesCount());
  EXPECT_EQ(solid->GetPiecesCount(), fresh->GetPiecesCount());
}

} // namespace

// A member notched by a forming body and then cut by a plane; its copy, the
// member's prism and the forming body's placed anew by one motion (shifted,
// or turned and shifted), takes both results checked before, moved into
// place: no boolean is made, and the solids measure as a fresh build of the
// moved shapes does. A forming body moved otherwise or left behind, a plane
// not moved with them, or a preview (light check) makes its own.
TEST(Boolean, OperandsMovedTogetherTakeTheResultMovedIntoPlace) {
  const std::vector<MbCartPoint> beamLoop = Rectangle(60, 170), columnLoop = Rectangle(90, 90);
  const MbRegion beamRegion = RegionOf({beamLoop}), columnRegion = RegionOf({columnLoop});
  const MbPlacement3D beam(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  const MbPlacement3D column(MbCartPoint3D(950, 40, -200), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  const MbPlacement3D plane(MbCartPoint3D(500, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  // The chain on shared (kept) prisms, or on prisms of their own: a fresh build.
  const auto chain = [&](const Motion& member, const Motion& forming, const Motion& cut, bool shared) {
    const MbPlacement3D b = member.Place(beam), c = forming.Place(column);
    const SPtr<MbSolid> prism = shared ? ExtrudeSolid(b, beamRegion, b.GetAxisZ() * 1000)
                                       : ExtrudeSolid(b, MbPolygonRegion{beamLoop}, b.GetAxisZ() * 1000);
    const SPtr<MbSolid> tool = shared ? ExtrudeSolid(c, columnRegion, c.GetAxisZ() * 400)
                                      : ExtrudeSolid(c, MbPolygonRegion{columnLoop}, c.GetAxisZ() * 400);
    const SPtr<MbSolid> notched = prism && tool ? BooleanSolid(*prism, *tool, MbeBooleanType::Cut) : nullptr;
    return notched ? CutSolidByPlane(*notched, cut.Place(plane), true) : nullptr;
  };
  const double notchedHalf = 60 * 170 * 500 - 35 * 170 * 90;
  ExpectVolume(chain({}, {}, {}, true), notchedHalf);

  const Motion copy{false, MbVector3D(0, 4000, 0)}, turned{true, MbVector3D(3000, 2000, 0)};
  const struct {
    const char* name;
    Motion member, forming, cut;
    bool preview;
    std::uint64_t booleans;  // made for the copy
  } cases[] = {
      {"shifted together", copy, copy, copy, false, 0},
      {"turned and shifted together", turned, turned, turned, false, 0},
      {"the forming body moved otherwise", copy, {false, MbVector3D(0, 4010, 0)}, copy, false, 2},
      {"the forming body left behind", turned, {}, turned, false, 2},
      {"the plane moved otherwise", copy, copy, {false, MbVector3D(5, 4000, 0)}, false, 1},
      {"a preview", copy, copy, copy, true, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t booleans = 0;
    const SPtr<MbSolid> copied =
        MadeCounting(c.preview, booleans, [&] { return chain(c.member, c.forming, c.cut, true); });
    EXPECT_EQ(booleans, c.booleans);
    ExpectSameMasses(copied, chain(c.member, c.forming, c.cut, false));
  }
}

// The solid made in a thread of its own, which has kept nothing: what the
// kernel makes of the inputs afresh.
SPtr<MbSolid> MadeAfresh(const std::function<SPtr<MbSolid>()>& make) {
  SPtr<MbSolid> made;
  std::thread([&] { made = make(); }).join();
  return made;
}

// A chain built for a phantom (a set of copies) keeps its results for its
// place: the same chain built again outside it, of the same solids at the
// same place (the copies kept), takes them without a boolean and measures as
// a fresh build; the phantom built again makes its own, and so does a chain
// whose forming body moved.
TEST(Boolean, APhantomsResultsAreTakenByTheSameChainAtItsPlace) {
  std::thread([] {
    const MbRegion beamRegion = RegionOf({Rectangle(60, 170)}), columnRegion = RegionOf({Rectangle(90, 90)});
    const MbPlacement3D beam(MbCartPoint3D(0, 4000, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
    const MbPlacement3D plane(MbCartPoint3D(500, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
    const auto chain = [&](double columnX) {
      const MbPlacement3D column(MbCartPoint3D(columnX, 4040, -200), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
      const SPtr<MbSolid> prism = ExtrudeSolid(beam, beamRegion, beam.GetAxisZ() * 1000);
      const SPtr<MbSolid> tool = ExtrudeSolid(column, columnRegion, column.GetAxisZ() * 400);
      const SPtr<MbSolid> notched = prism && tool ? BooleanSolid(*prism, *tool, MbeBooleanType::Cut) : nullptr;
      return notched ? CutSolidByPlane(*notched, plane, true) : nullptr;
    };
    std::uint64_t booleans = 0;
    {
      const MbResultsForKeeping phantom;
      MadeCounting(false, booleans, [&] { return chain(950); });
      EXPECT_EQ(booleans, 2u);
      MadeCounting(false, booleans, [&] { return chain(950); });
      EXPECT_EQ(booleans, 2u);
    }
    const SPtr<MbSolid> kept = MadeCounting(false, booleans, [&] { return chain(950); });
    EXPECT_EQ(booleans, 0u);
    ExpectSameMasses(kept, MadeAfresh([&] { return chain(950); }));
    MadeCounting(false, booleans, [&] { return chain(960); });
    EXPECT_EQ(booleans, 2u);
  }).join();
}

// A sweep is made once for its inputs: the same inputs again take the solid
// made before, and so do the section and path placed anew by one rigid
// motion, moved into place; a preview, or any input changed, makes its own.
// The section's hole, swept along an arc, is cut by one boolean each time the
// sweep is made, so the count tells whether it was.
TEST(Sweep, AMadeSweepIsTakenByTheSameInputsAndMovedWithThem) {
  const MbPlacement3D arcPlace(MbCartPoint3D(0, 100, 0), MbVector3D(0, 0, 1), MbVector3D(0, -1, 0));
  const MbPlacement3D sectionPlace(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  const MbPolygonRegion section{Rectangle(20, 16), Rectangle(8, 6)};
  struct Inputs {
    MbPlacement3D place;
    MbPolygonRegion region;
    double angle;  // of the arc
  };
  const auto sweep = [&](const Motion& motion, const Inputs& in) {
    const MbArc3D path(motion.Place(arcPlace), 100, 0, in.angle);
    return SweepSolid(motion.Place(in.place), in.region, path);
  };
  const Inputs first{sectionPlace, section, Math::HALF_PI};
  const SPtr<MbSolid> made = sweep({}, first);
  ExpectVolume(made, (320 - 48) * 100 * Math::HALF_PI, 1e-6);

  const Motion shifted{false, MbVector3D(0, 4000, 0)}, turned{true, MbVector3D(3000, 2000, 500)};
  const MbPlacement3D turnedSection(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 0, 1));
  const struct {
    const char* name;
    Motion motion;
    Inputs inputs;
    bool preview;
    std::uint64_t booleans;  // 0: taken
  } cases[] = {
      {"the same inputs", {}, first, false, 0},
      {"shifted with its path", shifted, first, false, 0},
      {"turned and shifted with its path", turned, first, false, 0},
      {"a preview of the same inputs", {}, first, true, 1},
      {"a longer path", {}, {sectionPlace, section, Math::HALF_PI + 0.1}, false, 1},
      {"the hole placed otherwise", {}, {sectionPlace, {Rectangle(20, 16), Rectangle(8, 6, 2, 1)}, Math::HALF_PI},
       false, 1},
      {"the section turned about the path", {}, {turnedSection, section, Math::HALF_PI}, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t booleans = 0;
    const SPtr<MbSolid> solid = MadeCounting(c.preview, booleans, [&] { return sweep(c.motion, c.inputs); });
    EXPECT_EQ(booleans, c.booleans);
    ExpectSameMasses(solid, MadeAfresh([&] { return sweep(c.motion, c.inputs); }));
  }
}

// A kept sweep moved to where its section or its path reaches beyond the
// model extent is refused, as a sweep made there is, and not taken.
TEST(Sweep, AKeptSweepMovedBeyondTheModelExtentIsRefused) {
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  const MbPolygonRegion region{Rectangle(20, 10)};
  const MbLineSegment3D path({0, 0, 0}, {1000, 0, 0});
  ASSERT_TRUE(SweepSolid(section, region, path));
  const struct {
    const char* name;
    MbVector3D shift;
  } cases[] = {
      {"the section beyond it", MbVector3D(0, 0, 2e7)},
      {"the path's end beyond it", MbVector3D(Math::modelExtent - 500, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Motion motion{false, c.shift};
    const MbLineSegment3D moved(motion.Point(path.GetPoint1()), motion.Point(path.GetPoint2()));
    std::string error;
    EXPECT_FALSE(SweepSolid(motion.Place(section), region, moved, &error));
    EXPECT_NE(error.find("model extent"), std::string::npos) << error;
  }
}

// A sweep of a path that differs from a kept one's in one datum of one kind
// of curve is made of its own inputs, not taken.
TEST(Sweep, APathDifferingInOneDatumIsNotTheKeptOnes) {
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  const auto polyline = [](double y) {
    return SPtr<MbCurve3D>(new MbPolyline3D({{0, 0, 0}, {100, 0, 0}, {100, y, 0}}, false));
  };
  const auto contour = [](double y) {
    SPtr<MbContour3D> path(new MbContour3D);
    path->AddSegment(SPtr<MbCurve3D>(new MbLineSegment3D({0, 0, 0}, {100, 0, 0})));
    path->AddSegment(SPtr<MbCurve3D>(new MbLineSegment3D({100, 0, 0}, {100, y, 0})));
    return SPtr<MbCurve3D>(path);
  };
  const auto arc = [](double radius) {
    return SPtr<MbCurve3D>(new MbArc3D(
        MbPlacement3D(MbCartPoint3D(0, radius, 0), MbVector3D(0, 0, 1), MbVector3D(0, -1, 0)), radius, 0, 1.0));
  };
  const struct {
    const char* name;
    SPtr<MbCurve3D> kept, other;
  } cases[] = {
      {"polyline", polyline(100), polyline(120)},
      {"contour of segments", contour(100), contour(120)},
      {"arc", arc(100), arc(110)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MbPolygonRegion region{Rectangle(20, 10)};
    ASSERT_TRUE(SweepSolid(section, region, *c.kept));
    const SPtr<MbSolid> other = SweepSolid(section, region, *c.other);
    ExpectVolume(other, 200 * c.other->GetLength(), 1e-6);
    ExpectSameMasses(other, MadeAfresh([&] { return SweepSolid(section, region, *c.other); }));
  }
}

// The plate and the flange of a knee plate made of polygons and joined: an
// object built again from the inputs its preview was made of works on the
// preview's plate and flange and takes the preview's union; other inputs
// make their own, and so does a build after the one that took it.
TEST(Boolean, AMergeOfPrismsMadeAgainTakesItsPreviewsResult) {
  const MbPlacement3D place(MbCartPoint3D(10, 20, 30), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  const auto plate = [&](double flangeWidth) {
    const SPtr<MbSolid> flat = ExtrudeSolid(place, MbPolygonRegion{Rectangle(200, 200)}, MbVector3D(0, 0, 10));
    const MbPlacement3D edge(MbCartPoint3D(110, 20, 30), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
    const SPtr<MbSolid> flange =
        ExtrudeSolid(edge, MbPolygonRegion{Rectangle(200, 10, 0, 5)}, MbVector3D(flangeWidth, 0, 0));
    return flat && flange ? MergeSolids(*flat, *flange) : nullptr;
  };
  std::uint64_t previewed = 0;
  ExpectVolume(MadeCounting(true, previewed, [&] { return plate(40); }), 200 * 200 * 10 + 200 * 10 * 40);
  EXPECT_EQ(previewed, 1u);
  const struct {
    const char* name;
    double flangeWidth;
    std::uint64_t booleans;
  } cases[] = {
      {"the object of the preview", 40, 0},
      {"built once more", 40, 1},
      {"a wider flange", 50, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::uint64_t booleans = 0;
    const SPtr<MbSolid> solid = MadeCounting(false, booleans, [&] { return plate(c.flangeWidth); });
    EXPECT_EQ(booleans, c.booleans);
    ExpectSameMasses(solid, MadeAfresh([&] { return plate(c.flangeWidth); }));
    EXPECT_TRUE(solid && CheckSolid(*solid));
  }
}

// A cube of 2 x 2 x 2 as 12 triangles turned outward.
MbMesh CubeMesh() {
  MbMesh mesh;
  for (int i = 0; i < 8; ++i) mesh.points.emplace_back(i & 1 ? 2 : 0, i & 2 ? 2 : 0, i & 4 ? 2 : 0);
  mesh.triangles = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                    2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
  return mesh;
}

TEST(MeshSolid, AClosedMeshBoundsItsSolidWithoutBooleans) {
  const std::uint64_t before = BooleanOperationCount();
  MbMesh inward = CubeMesh();
  for (std::size_t t = 0; t < inward.triangles.size(); t += 3) std::swap(inward.triangles[t + 1], inward.triangles[t + 2]);
  for (const MbMesh& mesh : {CubeMesh(), inward}) {
    std::string error;
    const SPtr<MbSolid> solid = MeshSolid(mesh, &error);
    ExpectVolume(solid, 8);
    ASSERT_TRUE(solid) << error;
    EXPECT_EQ(solid->GetFacesCount(), 12u);
  }
  EXPECT_EQ(BooleanOperationCount(), before);
}

// Plane polygons are one face each: the cube's sides as squares give 6 faces;
// a side whose points leave its plane is refused.
TEST(MeshSolid, EachPlanePolygonIsOneFace) {
  const MbMesh cube = CubeMesh();
  const std::vector<std::vector<std::uint32_t>> squares = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::string error;
  const SPtr<MbSolid> solid = PolygonMeshSolid(cube.points, squares, &error);
  ExpectVolume(solid, 8);
  ASSERT_TRUE(solid) << error;
  EXPECT_EQ(solid->GetFacesCount(), 6u);
  std::vector<MbCartPoint3D> bent = cube.points;
  bent[7].z += 0.01;
  EXPECT_FALSE(PolygonMeshSolid(bent, squares, &error));
  EXPECT_NE(error.find("polygon 2: its points do not lie on one plane"), std::string::npos) << error;
}

// A polygon's plane is as exact far from the origin as near it: the cube of
// squares anywhere within the model extent is the same solid of six faces,
// and its sides' normals are square to them.
TEST(MeshSolid, PlanePolygonsFarFromTheOriginAreOneFaceEach) {
  const std::vector<std::vector<std::uint32_t>> squares = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                           {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const MbVector3D offset : {MbVector3D(0, 0, 0), MbVector3D(3.0e6, -3.0e6, 0), MbVector3D(1.0e6, -1.0e6, 9.0e6),
                                  MbVector3D(9.99e6, -9.99e6, 9.99e6)}) {
    MbMesh cube = CubeMesh();
    for (MbCartPoint3D& p : cube.points) p += offset;
    std::string error;
    const SPtr<MbSolid> solid = PolygonMeshSolid(cube.points, squares, &error);
    ExpectVolume(solid, 8);
    ASSERT_TRUE(solid) << offset.x << ": " << error;
    EXPECT_EQ(solid->GetFacesCount(), 6u);
    const MbVector3D side = NewellNormal({cube.points[0], cube.points[1], cube.points[5], cube.points[4]});
    EXPECT_NEAR(side.x, 0.0, 1e-12);
    EXPECT_NEAR(side.y, -8.0, 1e-12);
    EXPECT_NEAR(side.z, 0.0, 1e-12);
  }
}

TEST(MeshSolid, RefusesWhatBoundsNoSolid) {
  const struct {
    const char* name;
    std::function<void(MbMesh&)> damage;
    const char* reason;
  } cases[] = {
      {"empty", [](MbMesh& m) { m.triangles.clear(); }, "no whole triangles"},
      {"open", [](MbMesh& m) { m.triangles.resize(m.triangles.size() - 3); }, "not closed"},
      {"one turned over", [](MbMesh& m) { std::swap(m.triangles[1], m.triangles[2]); }, "the same way"},
      {"no such point", [](MbMesh& m) { m.triangles[4] = 8; }, "does not have"},
      {"no area", [](MbMesh& m) { m.points[3] = m.points[0]; }, "no area"},
      {"not finite", [](MbMesh& m) { m.points[7].z = std::numeric_limits<double>::infinity(); }, "not finite"},
  };
  for (const auto& c : cases) {
    MbMesh mesh = CubeMesh();
    c.damage(mesh);
    std::string error;
    EXPECT_FALSE(MeshSolid(mesh, &error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(PlaneCut, KeepsEitherSide) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 100, 60, 40);
  ASSERT_TRUE(box);
  const MbPlacement3D plane(MbCartPoint3D(25, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));

  const SPtr<MbSolid> positive = CutSolidByPlane(*box, plane, true);
  const SPtr<MbSolid> negative = CutSolidByPlane(*box, plane, false);
  ExpectVolume(positive, 75 * 60 * 40);
  ExpectVolume(negative, 25 * 60 * 40);
  EXPECT_TRUE(positive->GetBoundingBox().IsSame(MbCube({25, 0, 0}, {100, 60, 40}), 1e-7));
  EXPECT_TRUE(negative->GetBoundingBox().IsSame(MbCube({0, 0, 0}, {25, 60, 40}), 1e-7));

  // The cut surface is a face of the result, lying on the plane.
  bool onPlane = false;
  std::vector<SPtr<MbFace>> faces;
  positive->GetFaces(faces);
  for (const auto& face : faces) {
    MbPlacement3D p;
    if (face->GetPlacement(p) && p.GetAxisZ().Colinear(plane.GetAxisZ()) &&
        std::fabs((p.GetOrigin() - plane.GetOrigin()) * plane.GetAxisZ()) < 1e-9)
      onPlane = true;
  }
  EXPECT_TRUE(onPlane);
}

// The light check takes the cut as made: the same halves as the full one.
TEST(PlaneCut, InclinedPlaneThroughTheCentreHalvesABox) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 100, 60, 40);
  const MbPlacement3D plane(MbCartPoint3D(50, 30, 20), MbVector3D(1, 2, 3), MbVector3D(0, 0, 1));
  for (const MbeSolidCheck check : {MbeSolidCheck::Full, MbeSolidCheck::Light}) {
    ExpectVolume(CutSolidByPlane(*box, plane, true, nullptr, check), 120000);
    ExpectVolume(CutSolidByPlane(*box, plane, false, nullptr, check), 120000);
  }
}

TEST(PlaneCut, PlaneBesideTheSolid) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 10, 10, 10);
  const MbPlacement3D plane(MbCartPoint3D(0, 0, 20), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  std::string error;
  EXPECT_FALSE(CutSolidByPlane(*box, plane, true, &error));
  EXPECT_FALSE(error.empty());
  ExpectVolume(CutSolidByPlane(*box, plane, false), 1000);
}

// The larger side from one split: the side, its volume and its faces are
// those of the cut that keeps that side. A U-shaped bar cut across its legs
// leaves two pieces on one side, whose volumes count together.
TEST(PlaneCut, TheLargerSideIsTheCutOfThatSide) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 100, 60, 40);
  const SPtr<MbSolid> u = ExtrudeSolid(MbPlacement3D(),
                                       MbPolygonRegion{{{0, 0}, {100, 0}, {100, 100}, {90, 100}, {90, 10}, {10, 10},
                                                        {10, 100}, {0, 100}}},
                                       MbVector3D(0, 0, 10));
  ASSERT_TRUE(box && u);
  const MbVector3D alongX(1, 0, 0), alongY(0, 1, 0);
  struct Case {
    const char* name;
    const SPtr<MbSolid>& solid;
    MbPlacement3D plane;
    bool positive;    // the side kept
    double volume;
  };
  const Case cases[] = {
      {"more behind the plane", box, MbPlacement3D(MbCartPoint3D(70, 0, 0), alongX, alongY), false, 70 * 60 * 40},
      {"more in front of it", box, MbPlacement3D(MbCartPoint3D(30, 0, 0), alongX, alongY), true, 70 * 60 * 40},
      {"beside the solid, which lies behind", box,
       MbPlacement3D(MbCartPoint3D(0, 0, 50), MbVector3D(0, 0, 1), alongX), false, 100 * 60 * 40},
      {"across both legs of a U: two pieces in front", u, MbPlacement3D(MbCartPoint3D(0, 20, 0), alongY, alongX),
       true, 2 * 10 * 80 * 10},
      {"across both legs of a U: the two pieces behind", u,
       MbPlacement3D(MbCartPoint3D(0, 80, 0), alongY, alongX), false, (100 * 10 + 2 * 10 * 70) * 10},
  };
  for (const Case& c : cases) {
    for (const MbeSolidCheck check : {MbeSolidCheck::Full, MbeSolidCheck::Light}) {
      bool positive = !c.positive;
      const SPtr<MbSolid> larger = CutSolidByPlaneLarger(*c.solid, c.plane, positive, nullptr, check);
      ASSERT_TRUE(larger) << c.name;
      EXPECT_EQ(positive, c.positive) << c.name;
      EXPECT_NEAR(Volume(larger), c.volume, c.volume * 1e-9) << c.name;
      const SPtr<MbSolid> cut = CutSolidByPlane(*c.solid, c.plane, c.positive, nullptr, check);
      ASSERT_TRUE(cut) << c.name;
      EXPECT_EQ(larger->GetFacesCount(), cut->GetFacesCount()) << c.name;
      EXPECT_TRUE(larger->GetBoundingBox().IsSame(cut->GetBoundingBox(), 1e-7)) << c.name;
    }
  }
  bool positive = true;
  std::string error;
  EXPECT_FALSE(CutSolidByPlaneLarger(*box, MbPlacement3D(MbCartPoint3D(0, 0, 1e20)), positive, &error));
  EXPECT_FALSE(error.empty());
}

// Beyond the model extent every entry point refuses at once, naming the
// extent; just inside it the same operations still build.
struct ExtentCase {
  const char* name;
  std::function<SPtr<MbSolid>(std::string*)> make;
  bool builds;
};

class ModelExtent : public ::testing::TestWithParam<ExtentCase> {};

TEST_P(ModelExtent, RefusesWhatReachesBeyondIt) {
  const ExtentCase& c = GetParam();
  std::string error;
  const SPtr<MbSolid> solid = c.make(&error);
  EXPECT_EQ(static_cast<bool>(solid), c.builds) << error;
  if (!c.builds) {
    EXPECT_NE(error.find("model extent"), std::string::npos) << error;
  }
}

const MbPlacement3D alongX(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
const MbLineSegment3D shortPath({0, 0, 0}, {1000, 0, 0});

INSTANTIATE_TEST_SUITE_P(
    Solids, ModelExtent,
    ::testing::Values(
        ExtentCase{"region_far_off",
                   [](std::string* e) { return ExtrudeSolid({}, {Rectangle(10, 10, 1e20, 0)}, {0, 0, 1}, e); }, false},
        ExtentCase{"region_huge",
                   [](std::string* e) { return ExtrudeSolid({}, {Rectangle(1e200, 1e200)}, {0, 0, 1}, e); }, false},
        ExtentCase{"placement_far_off",
                   [](std::string* e) {
                     return ExtrudeSolid(MbPlacement3D(MbCartPoint3D(0, 0, 2e7)), {Rectangle(10, 10)}, {0, 0, 1}, e);
                   },
                   false},
        ExtentCase{"extrusion_too_long",
                   [](std::string* e) { return ExtrudeSolid({}, {Rectangle(10, 10)}, {0, 0, 1e300}, e); }, false},
        ExtentCase{"extrusion_near_the_edge",
                   [](std::string* e) {
                     return ExtrudeSolid(MbPlacement3D(MbCartPoint3D(9.9e6, 0, 0)), {Rectangle(10, 10)},
                                         {0, 0, 9.9e6}, e);
                   },
                   true},
        ExtentCase{"sweep_region_far_off",
                   [](std::string* e) { return SweepSolid(alongX, {Rectangle(10, 10, 1e20, 0)}, shortPath, e); },
                   false},
        ExtentCase{"sweep_path_far_off",
                   [](std::string* e) {
                     const MbPolyline3D path({{0, 0, 0}, {100, 0, 0}, {100, 1e12, 0}}, false);
                     return SweepSolid(alongX, {Rectangle(10, 10)}, path, e);
                   },
                   false},
        ExtentCase{"sweep_arc_huge",
                   [](std::string* e) {
                     const MbArc3D path(MbPlacement3D(MbCartPoint3D(0, 1e12, 0), MbVector3D(0, 0, 1),
                                                      MbVector3D(0, -1, 0)),
                                        1e12, 0, 1e-9);
                     return SweepSolid(alongX, {Rectangle(10, 10)}, path, e);
                   },
                   false},
        ExtentCase{"box_too_big", [](std::string* e) { return BoxSolid({}, 1e8, 1, 1, e); }, false},
        ExtentCase{"box_far_off",
                   [](std::string* e) { return BoxSolid(MbPlacement3D(MbCartPoint3D(-1e20, 0, 0)), 1, 1, 1, e); },
                   false},
        ExtentCase{"cylinder_too_tall", [](std::string* e) { return CylinderSolid({}, 1, 1e200, e); }, false},
        ExtentCase{"plane_far_off",
                   [](std::string* e) {
                     return CutSolidByPlane(*BoxSolid({}, 10, 10, 10), MbPlacement3D(MbCartPoint3D(0, 0, 1e20)), true,
                                            e);
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// A long zig-zag, turning by a right angle at every corner, is mitred at
// each: a section centred on the path sweeps its area times the path's
// length (a corner costs a section, not a boolean, so this stays quick). A
// path of more pieces than a path may have is refused before any sweeping.
TEST(Sweep, LongZigZagIsMitredAtEveryCorner) {
  const auto zigZag = [](std::size_t pieces) {
    std::vector<MbCartPoint3D> points;
    for (std::size_t i = 0; i <= pieces; ++i)
      points.emplace_back(100.0 * static_cast<double>(i), i % 2 ? 100.0 : 0.0, 0.0);
    return MbPolyline3D(points, false);
  };
  const MbPolyline3D longZigZag = zigZag(100);
  const MbPlacement3D start(longZigZag.GetLimitPoint(1), longZigZag.GetLimitTangent(1), MbVector3D(0, 0, 1));
  std::string error;
  const SPtr<MbSolid> solid = SweepSolid(start, {Rectangle(20, 10), Rectangle(6, 4)}, longZigZag, &error);
  ASSERT_TRUE(solid) << error;
  ExpectVolume(solid, (200.0 - 24) * longZigZag.GetLength(), 1e-6);

  EXPECT_FALSE(SweepSolid(start, {Rectangle(10, 10)}, zigZag(Math::maxPathPieces + 1), &error));
  EXPECT_NE(error.find("pieces"), std::string::npos) << error;
}

// The volumes of a solid cut in pieces, largest first; a merge of a bar and
// a piece at its end is one bar of six faces; an offset grows a box on every
// side and refuses a distance of none.
TEST(SolidParts, PiecesMergeAndOffset) {
  const SPtr<MbSolid> bar = BoxSolid(MbPlacement3D(), 100, 10, 10);
  const SPtr<MbSolid> slab = BoxSolid(MbPlacement3D(MbCartPoint3D(30, -1, -1)), 20, 12, 12);
  ASSERT_TRUE(bar && slab);
  const SPtr<MbSolid> pieces = BooleanSolid(*bar, *slab, MbeBooleanType::Cut);
  ASSERT_TRUE(pieces);
  const auto parts = SolidParts(*pieces);
  ASSERT_EQ(parts.size(), 2u);
  ExpectVolume(parts[0], 5000);
  ExpectVolume(parts[1], 3000);
  ASSERT_EQ(SolidParts(*bar).size(), 1u);

  const SPtr<MbSolid> end = BoxSolid(MbPlacement3D(MbCartPoint3D(100, 0, 0)), 25, 10, 10);
  std::string error;
  const SPtr<MbSolid> longer = MergeSolids(*bar, *end, &error);
  ASSERT_TRUE(longer) << error;
  ExpectVolume(longer, 12500);
  EXPECT_EQ(longer->GetFacesCount(), 6u);

  const SPtr<MbSolid> grown = OffsetSolid(*bar, 2, &error);
  ASSERT_TRUE(grown) << error;
  ExpectVolume(grown, 104 * 14 * 14);
  EXPECT_FALSE(OffsetSolid(*bar, 0, &error));
  // Shrunk to nothing (the bar is 10 across): no solid, with the reason.
  error.clear();
  EXPECT_FALSE(OffsetSolid(*bar, -5, &error));
  EXPECT_FALSE(error.empty());
}

TEST(SolidMakerTest, SolidsMeetWhenTheyOverlapTouchOrNest) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 100, 100, 100);
  struct Case {
    MbCartPoint3D corner;
    double size;
    bool meet;
  };
  for (const Case& c : std::vector<Case>{{{50, 50, 50}, 100, true},    // overlapping
                                         {{100, 0, 0}, 50, true},      // on a face
                                         {{100, 100, 100}, 50, true},  // at a corner
                                         {{10, 10, 10}, 20, true},     // inside
                                         {{101, 0, 0}, 50, false}})    // apart
    EXPECT_EQ(IsSolidsIntersection(*box, *BoxSolid(MbPlacement3D(c.corner), c.size, c.size, c.size)), c.meet)
        << c.corner.x << " " << c.size;
}
