// The contours of the plate forms: their areas from the forms' sizes, with
// chamfers and roundings, and the sizes that make no plate.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "mardune/EnforcePlate.h"

using namespace mardune;

namespace {

struct ContourCase {
  const char* what;
  const wchar_t* kind;
  std::int32_t form;
  VariableMap sizes;
  double gap;
  double area;  // expected; 0: no plate
  KneeCornerForm corner = kcf_chamfer;
  double chamfer1 = 0.0;
  double chamfer2 = 0.0;
  double width = 0.0;
};

const double kSqrt2 = std::sqrt(2.0);
// A circular segment of radius R over a chord c.
double Segment(double R, double c) {
  const double angle = 2 * std::asin(c / (2 * R));
  return R * R / 2 * (angle - std::sin(angle));
}
// What a fillet of radius r takes from a right-angled corner.
const double kFillet10 = 100 - std::numbers::pi * 100 / 4;

const ContourCase kCases[] = {
    {"rib rectangle shorter than the gap", kStiffeningPlateKind, spf_rect_spec_v1, {{L"a", 95}, {L"c", 0}, {L"L1", 180}},
     183, 95 * 180},
    {"rib rectangle over the whole gap, chamfered", kStiffeningPlateKind, spf_rect_spec_v1,
     {{L"a", 80}, {L"c", 15}, {L"L1", 0}}, 183, 80 * 183 - 2 * 112.5},
    {"rib rectangle on a third face", kStiffeningPlateKind, spf_rect_spec_v2, {{L"a", 60}, {L"c", 10}}, 100,
     6000 - 100},
    {"triangular rib", kStiffeningPlateKind, spf_triangle, {{L"a", 80}, {L"b", 120}, {L"c", 15}}, 183,
     80 * 120 / 2.0 - 112.5},
    {"triangular rib longer than the gap", kStiffeningPlateKind, spf_triangle, {{L"a", 80}, {L"b", 120}, {L"c", 0}},
     100, 80 * 100 / 2.0},
    {"multi-angle rib", kStiffeningPlateKind, spf_multiAngle,
     {{L"a", 80}, {L"b", 60}, {L"c", 0}, {L"d", 40}, {L"e", 40}}, 200, 200 * 80 - 120 * 20 / 2.0 - 40 * 20},
    {"multi-angle rib between faces at an angle", kStiffeningPlateKind, spf_multiAngle,
     {{L"a", 80}, {L"b", 80}, {L"c", 0}, {L"d", 40}, {L"e", 40}}, 0, 0},
    {"multi-angle rib whose ends overlap", kStiffeningPlateKind, spf_multiAngle,
     {{L"a", 80}, {L"b", 80}, {L"c", 0}, {L"d", 120}, {L"e", 120}}, 200, 0},
    {"plain plate over the face's width", kStiffeningPlateKind, spf_simple_plate, {{L"a", 0}}, 150, 150 * 70, kcf_chamfer,
     0, 0, 70},
    {"knee form 1, chamfered", kKneePlateKind, spf_knee_form1,
     {{L"a", 200}, {L"b", 200}, {L"c", 10}, {L"d", 40}, {L"e", 40}, {L"r", 10}}, 0,
     200 * 200 - 160 * 160 / 2.0 - 2 * 50 * std::sin(3 * std::numbers::pi / 4) - 50, kcf_chamfer, 10, 10},
    {"knee form 4, rounded", kKneePlateKind, spf_knee_form4,
     {{L"a", 200}, {L"b", 100}, {L"d", 100}, {L"r", 10}, {L"r1", 10}, {L"c", 50}, {L"c1", 50}}, 0,
     200 * 100 - 2 * kFillet10, kcf_round},
    {"knee form 5, chamfered", kKneePlateKind, spf_knee_form5,
     {{L"a", 200}, {L"d", 100}, {L"c", 20}, {L"c1", 20}}, 0, 200 * 100 - 2 * 200},
    {"knee form 2, concave edge", kKneePlateKind, spf_knee_form2,
     {{L"a", 200}, {L"b", 200}, {L"d", 40}, {L"e", 40}, {L"R", 250}}, 0,
     200 * 200 - 160 * 160 / 2.0 - Segment(250, 160 * kSqrt2)},
    {"knee form 3, convex edge", kKneePlateKind, spf_knee_form3,
     {{L"a", 200}, {L"b", 200}, {L"d", 40}, {L"e", 40}, {L"R", 250}}, 0,
     200 * 200 - 160 * 160 / 2.0 + Segment(250, 160 * kSqrt2)},
    {"knee form 2, radius below half the edge", kKneePlateKind, spf_knee_form2,
     {{L"a", 200}, {L"b", 200}, {L"d", 40}, {L"e", 40}, {L"R", 100}}, 0, 0},
    {"knee form 6, stepped", kKneePlateKind, spf_knee_form6,
     {{L"a", 200}, {L"b", 200}, {L"d", 80}, {L"e", 80}, {L"R", 0}, {L"c", 0}}, 0, 200 * 200 - 120 * 120},
    {"knee chamfer longer than its edge", kKneePlateKind, spf_knee_form1,
     {{L"a", 200}, {L"b", 200}, {L"c", 0}, {L"d", 40}, {L"e", 40}}, 0, 0, kcf_chamfer, 300, 10},
    {"butt-knee trapezoid", kButtKneePlateKind, bkf_trapezoid, {{L"a", 150}, {L"b", 150}, {L"c", 30}, {L"d", 30}}, 0,
     150 * 150 - 120 * 120 / 2.0},
    {"butt-knee of no size", kButtKneePlateKind, bkf_trapezoid, {}, 0, 0},
    {"unknown form", kStiffeningPlateKind, 42, {{L"a", 10}}, 100, 0},
};

// The contour of the input has the area (0: the input is refused with a
// reason); arcs are drawn as chords, within a tenth of a per cent.
std::vector<MbCartPoint> ExpectArea(const PlateContourInput& input, double area) {
  std::wstring error;
  const auto contour = EnforcePlateContour(input, error);
  if (area == 0) {
    EXPECT_TRUE(contour.empty());
    EXPECT_FALSE(error.empty());
  } else {
    EXPECT_FALSE(contour.empty()) << std::string(error.begin(), error.end());
    EXPECT_NEAR(std::fabs(PolygonArea(contour)), area, area * 1e-3);
  }
  return contour;
}

}  // namespace

TEST(PlateContour, AreaFollowsTheFormsSizes) {
  for (const ContourCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const auto contour =
        ExpectArea({c.kind, c.form, c.sizes, c.gap, c.width, c.corner, c.chamfer1, c.chamfer2}, c.area);
    for (const MbCartPoint& p : contour) {
      EXPECT_GE(p.x, -1e-9);
      EXPECT_GE(p.y, -1e-9);
      if (c.gap > 0) {
        EXPECT_LE(p.x, c.gap + 1e-9);
      }
    }
  }
}

TEST(PlateContour, EveryFormStartsWithSizesThatMakeAPlate) {
  for (std::int32_t form = spf_multiAngle; form <= spf_rect_spec_v2; ++form) {
    std::wstring error;
    EXPECT_FALSE(EnforcePlateContour({kStiffeningPlateKind, form, DefaultPlateSizes(kStiffeningPlateKind, form), 183},
                                     error)
                     .empty())
        << form;
  }
  for (std::int32_t form = spf_knee_form1; form <= spf_knee_form6; ++form)
    for (KneeCornerForm corner : {kcf_chamfer, kcf_round}) {
      std::wstring error;
      EXPECT_FALSE(EnforcePlateContour({kKneePlateKind, form, DefaultPlateSizes(kKneePlateKind, form), 0, 0, corner, 10,
                                        10},
                                       error)
                       .empty())
          << form << " " << corner;
    }
  std::wstring error;
  EXPECT_FALSE(EnforcePlateContour({kButtKneePlateKind, bkf_trapezoid,
                                    DefaultPlateSizes(kButtKneePlateKind, bkf_trapezoid)},
                                   error)
                   .empty());
}

// The flat part of a flanged knee plate of form 1 ends where the bend starts
// (thickness + bend radius inside the free edge), along the flange's length:
// a straight cut gives the plate its outline back there. Flanges that cannot
// be made are refused with a reason.
TEST(PlateContour, AFlangedKneePlateLeavesTheStripUnderItsFlange) {
  const VariableMap sizes{{L"a", 200}, {L"b", 200}, {L"c", 10}, {L"d", 40}, {L"e", 40}, {L"r", 10}};
  const double edge = 160 * kSqrt2;
  struct FlangeCase {
    const char* what;
    void (*change)(KneeFlange&);
    double area;  // 0: refused
  };
  const FlangeCase cases[] = {
      {"whole edge", [](KneeFlange&) {}, 27150 - edge * 15},
      {"straight cuts at both ends",
       [](KneeFlange& f) { f.useCut = true, f.cutLength1 = 20, f.cutLength2 = 30; }, 27150 - (edge - 50) * 15},
      {"a straight cut at the bottom only",
       [](KneeFlange& f) { f.useCut = true, f.cutPosition = kfcp_bottom, f.cutLength1 = 20; }, 27150 - (edge - 20) * 15},
      {"round cuts keep the whole strip", [](KneeFlange& f) { f.useCut = true, f.cutType = kfct_round; },
       27150 - edge * 15},
      {"cuts that leave no flange", [](KneeFlange& f) { f.useCut = true, f.cutLength1 = f.cutLength2 = 120; }, 0},
      {"a cut length below zero", [](KneeFlange& f) { f.useCut = true, f.cutLength1 = -5; }, 0},
      {"a round cut without a radius", [](KneeFlange& f) { f.useCut = true, f.cutType = kfct_round, f.cutRadius2 = 0; },
       0},
      {"no bend radius", [](KneeFlange& f) { f.bendRadius = 0; }, 0},
      {"a bend deeper than the plate", [](KneeFlange& f) { f.bendRadius = 150; }, 0},
  };
  for (const FlangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    PlateContourInput input{kKneePlateKind, spf_knee_form1, sizes, 0, 0, kcf_chamfer, 10, 10};
    input.flange.use = true;
    input.thickness = 10;
    c.change(input.flange);
    ExpectArea(input, c.area);
  }
  // Another form keeps its own outline and no flange edge.
  PlateContourInput form2{kKneePlateKind, spf_knee_form2, DefaultPlateSizes(kKneePlateKind, spf_knee_form2)};
  form2.flange.use = true;
  EXPECT_FALSE(KneeFlangeEdge(form2));
}

// The flange's section: the quarter ring of the bend and the straight leg;
// a flange not wider than the thickness and the bend radius is refused.
TEST(PlateContour, FlangeSection) {
  KneeFlange flange;
  flange.width = 40;
  flange.bendRadius = 5;
  std::wstring error;
  const auto section = KneeFlangeSection(flange, 10, error);
  ASSERT_FALSE(section.empty());
  EXPECT_NEAR(PolygonArea(section), std::numbers::pi / 4 * (15 * 15 - 5 * 5) + 10 * 25, 0.1);
  flange.width = 15;
  EXPECT_TRUE(KneeFlangeSection(flange, 10, error).empty());
  EXPECT_FALSE(error.empty());
}
