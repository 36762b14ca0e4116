// Section contour builders: points, help-line crossings, which corners get
// which radius, holes, the lipped channel and sizes that describe no section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include <gemkern/MbArc.h>
#include <gemkern/MbLineSegment.h>

#include "IFC/ProfileContours.h"

using namespace aecmath;

namespace {

// Plain copy of an arc's data, so that expected arcs can be written as literals and compared
// without kernel objects.
struct Arc {
  MbCartPoint centre;
  double radius;
};

// In a continuous closed contour each segment ends where the next one starts, so the start points
// list every corner once, in drawing order. On a rounded contour they would be the ends of the
// arcs instead.
std::vector<MbCartPoint> StartPoints(const MbContour& contour) {
  std::vector<MbCartPoint> points;
  for (const auto& segment : contour.GetSegments())
    points.push_back(segment->GetStartPoint());
  return points;
}

// Segments of other types are dropped by the cast, so the result tells nothing about where the
// arcs sit between the lines.
std::vector<Arc> Arcs(const MbContour& contour) {
  std::vector<Arc> arcs;
  for (const auto& segment : contour.GetSegments())
    if (const auto* arc = dynamic_cast<const MbArc*>(segment.get()))
      arcs.push_back({arc->GetCentre(), arc->GetRadius()});
  return arcs;
}

void ExpectPoints(const std::vector<MbCartPoint>& actual, const std::vector<MbCartPoint>& expected) {
  // The size is asserted because the loop indexes actual by the size of expected. A failure leaves
  // only this helper, and the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "point " << i;
  }
}

// The contour's arcs are exactly the expected ones, in any order.
void ExpectArcs(const MbContour& contour, const std::vector<Arc>& expected) {
  const std::vector<Arc> arcs = Arcs(contour);
  // A plain expectation is enough, as the search below never indexes by position. Going on after a
  // wrong count also names the arcs that are missing.
  EXPECT_EQ(arcs.size(), expected.size());
  for (const Arc& want : expected) {
    // Centre and radius must match in the same arc. The lipped channel has pairs of arcs about one
    // centre that differ only in radius.
    const bool found = std::any_of(arcs.begin(), arcs.end(), [&](const Arc& arc) {
      return arc.centre.IsSame(want.centre, 1e-9) && std::fabs(arc.radius - want.radius) < 1e-9;
    });
    EXPECT_TRUE(found) << "no arc of radius " << want.radius << " about (" << want.centre.x << ", "
                       << want.centre.y << ")";
  }
}

// A closed, continuous, counter-clockwise contour free of self-crossings.
void ExpectSoundOuterContour(const MbContour& contour) {
  EXPECT_TRUE(contour.IsClosed());
  // IsClosed reports a mark that SetClosed can put on a contour whose ends lie apart, so the
  // meeting of the ends is asked separately.
  EXPECT_TRUE(contour.IsClosedContinuousC0(1e-9));
  // The area is signed: positive when the contour runs counter-clockwise, negative for holes,
  // which run the other way.
  EXPECT_GT(contour.GetArea(), 0.0);
  EXPECT_FALSE(contour.IsSelfIntersect());
}

// Arcs are skipped, so a rounded contour can pass as well. A line fails only when it advances in
// both x and y by more than 1e-12, which is what a stray slope would cause.
bool AxisParallelLinesOnly(const MbContour& contour) {
  for (const auto& segment : contour.GetSegments()) {
    const auto* line = dynamic_cast<const MbLineSegment*>(segment.get());
    if (!line)
      continue;
    const MbVector d = line->GetPoint2() - line->GetPoint1();
    if (std::fabs(d.x) > 1e-12 && std::fabs(d.y) > 1e-12)
      return false;
  }
  return true;
}

// Takes over a raw pointer from a builder, contour or region alike, so that it is freed even when
// an assertion leaves the test early. A null result becomes an empty pointer, which the
// ASSERT_TRUE after each call catches.
template <class T>
std::unique_ptr<T> Own(T* item) {
  return std::unique_ptr<T>(item);
}

// The corner's r by r square keeps only a quarter disc of area PI * r² / 4, so about 0.2146 * r²
// is lost. For r = 12 that is about 30.9. Rounding an inward corner adds the same amount instead.
constexpr double kQuarterLoss = 1.0 - Math::PI / 4;  // area a rounded square corner loses, per r²

}  // namespace

TEST(ContourBuilders, RectangleHasItsCornersAboutTheCentre) {
  const auto contour = Own(createRectangleShapeContour(ProfileRectangleDesc(300, 300)));
  ASSERT_TRUE(contour);
  // The order starts at the lower left corner and runs counter-clockwise, with the origin in the
  // middle: 300 / 2 = 150.
  ExpectPoints(StartPoints(*contour), {{-150, -150}, {150, -150}, {150, 150}, {-150, 150}});
  ExpectSoundOuterContour(*contour);
}

TEST(ContourBuilders, IShapeRoundsTheFourWebToFlangeCorners) {
  // Width, depth, web thickness, flange thickness and fillet radius, in the order the descriptor
  // takes them.
  const double b = 100, h = 200, s = 6, t = 10, r = 12;
  const auto sharp = Own(createIShapeContour(ProfileIShapeDesc(b, h, s, t, 0)));
  ASSERT_TRUE(sharp);
  // The web faces lie at s / 2 = 3 and the inner flange faces at h / 2 - t = 90.
  ExpectPoints(StartPoints(*sharp), {{-50, -100}, {50, -100}, {50, -90}, {3, -90}, {3, 90}, {50, 90}, {50, 100},
                                     {-50, 100}, {-50, 90}, {-3, 90}, {-3, -90}, {-50, -90}});

  const auto rounded = Own(createIShapeContour(ProfileIShapeDesc(b, h, s, t, r)));
  ASSERT_TRUE(rounded);
  // The 12 lines of the sharp outline stay and each of the 4 fillets adds one arc.
  EXPECT_EQ(rounded->GetSegmentsCount(), 16u);
  // A fillet centre lies one radius off both faces: x = 3 + 12 = 15 and y = 90 - 12 = 78. The
  // outer flange corners get no arc.
  ExpectArcs(*rounded, {{{15, -78}, r}, {{15, 78}, r}, {{-15, 78}, r}, {{-15, -78}, r}});
  ExpectSoundOuterContour(*rounded);
  // The fillets fill inward corners, so their area is added: 2000 for the flanges, 1080 for the
  // web and about 123.6 for the fillets.
  EXPECT_NEAR(rounded->GetArea(), 2 * b * t + (h - 2 * t) * s + 4 * kQuarterLoss * r * r, 1e-6);
}

// The flange is at the top. Its underside lies at 50 - 12 = 38 and the stem reaches down to -50,
// so the origin is at half the depth and not at the centre of gravity.
TEST(ContourBuilders, TShapeWithoutRadiiOrSlopes) {
  const auto contour = Own(createTShapeContour(ProfileTShapeDesc(100, 120, 8, 12, 0, 0, 0, 0, 0)));
  ASSERT_TRUE(contour);
  ExpectPoints(StartPoints(*contour),
               {{-4, -50}, {4, -50}, {4, 38}, {60, 38}, {60, 50}, {-60, 50}, {-60, 38}, {-4, 38}});
  EXPECT_TRUE(AxisParallelLinesOnly(*contour));
  ExpectSoundOuterContour(*contour);
}

TEST(ContourBuilders, TShapeRoundsEachCornerWithItsRadius) {
  // Three different radii, so that a radius applied to the wrong pair of corners cannot pass.
  const double fillet = 9, flangeEdge = 3, webEdge = 2;
  const auto contour = Own(createTShapeContour(ProfileTShapeDesc(100, 120, 8, 12, fillet, flangeEdge, webEdge, 0, 0)));
  ASSERT_TRUE(contour);
  // 8 lines and 6 arcs; the two top corners of the flange stay sharp.
  EXPECT_EQ(contour->GetSegmentsCount(), 14u);
  // Each centre is offset into the side the arc curves about. The stem's foot gives 4 - 2 = 2 and
  // -50 + 2 = -48, the fillet 4 + 9 = 13 and 38 - 9 = 29, and the flange edge 60 - 3 = 57 and 38 +
  // 3 = 41.
  ExpectArcs(*contour, {{{2, -48}, webEdge},
                        {{-2, -48}, webEdge},
                        {{13, 29}, fillet},
                        {{-13, 29}, fillet},
                        {{57, 41}, flangeEdge},
                        {{-57, 41}, flangeEdge}});
  ExpectSoundOuterContour(*contour);
}

// Slopes are angles in radians. The web thickness holds at mid depth, y = 0, and the flange
// thickness at x = 30, halfway from the axis to the flange's edge; the faces turn about these
// points.
TEST(ContourBuilders, TShapeSlopesTurnTheWebAndFlangeFaces) {
  const double hd = 50, wt = 8, ft = 12, webSlope = 0.05, flangeSlope = 0.08;
  const auto contour = Own(createTShapeContour(ProfileTShapeDesc(100, 120, wt, ft, 0, 0, 0, webSlope, flangeSlope)));
  ASSERT_TRUE(contour);
  const std::vector<MbCartPoint> points = StartPoints(*contour);
  // The checks below index up to points[7], so a wrong count has to stop the test here.
  ASSERT_EQ(points.size(), 8u);
  // The stem's foot is narrower than its measured width at mid depth.
  EXPECT_NEAR(points[1].x, wt / 2 - hd * std::tan(webSlope), 1e-9);
  EXPECT_NEAR(points[1].y, -hd, 1e-9);
  // The flange underside meets the flange's edge above the measured point.
  EXPECT_NEAR(points[3].x, 60, 1e-9);
  // 38 + 30 * tan(0.08) is about 40.405, so the flange is thinner at its edge than the 12 it
  // measures at x = 30.
  EXPECT_NEAR(points[3].y, hd - ft + 30 * std::tan(flangeSlope), 1e-9);
  // p2 lies on both faces.
  const MbCartPoint p2 = points[2];
  // The web face is the line x = 4 + y * tan(webSlope). Putting p2 into both line equations checks
  // the intersection without solving for it here.
  EXPECT_NEAR(p2.x - wt / 2, p2.y * std::tan(webSlope), 1e-9);
  EXPECT_NEAR(p2.y - (hd - ft), (p2.x - 30) * std::tan(flangeSlope), 1e-9);
  // The section is symmetric.
  EXPECT_NEAR(points[0].x, -points[1].x, 1e-12);
  // Point 7 is the mirror image of point 2 across the vertical axis, as point 0 is of point 1.
  EXPECT_NEAR(points[7].x, -p2.x, 1e-12);
  ExpectSoundOuterContour(*contour);
}

TEST(ContourBuilders, ChannelWithParallelFlanges) {
  // R is the fillet between web and flange, r the radius at the flange's inner edge.
  const double h = 200, b = 80, s = 6, t = 10, R = 9, r = 4;
  const auto sharp = Own(createUShapeContour(ProfileUShapeDesc(h, b, s, t, 0, 0, 0)));
  ASSERT_TRUE(sharp);
  // The back of the web is at x = -40 and the channel opens to the right. The web's inner face
  // lies at -40 + 6 = -34.
  ExpectPoints(StartPoints(*sharp),
               {{-40, -100}, {40, -100}, {40, -90}, {-34, -90}, {-34, 90}, {40, 90}, {40, 100}, {-40, 100}});
  EXPECT_TRUE(AxisParallelLinesOnly(*sharp));

  const auto rounded = Own(createUShapeContour(ProfileUShapeDesc(h, b, s, t, R, r, 0)));
  ASSERT_TRUE(rounded);
  EXPECT_EQ(rounded->GetSegmentsCount(), 12u);
  // Rounding must not tilt a line: each one is shortened along its own direction to where the arc
  // touches it.
  EXPECT_TRUE(AxisParallelLinesOnly(*rounded));
  // Edge centres lie inside the flange at 40 - 4 = 36 and 90 + 4 = 94. Fillet centres lie in the
  // opening at -34 + 9 = -25 and 90 - 9 = 81. The four outermost corners stay sharp.
  ExpectArcs(*rounded, {{{36, -94}, r}, {{36, 94}, r}, {{-25, -81}, R}, {{-25, 81}, R}});
  ExpectSoundOuterContour(*rounded);
}

// The flange thickness holds at x = 0, half of the width, and the inner face turns about that
// point.
TEST(ContourBuilders, ChannelFlangeSlopeThickensTheFlangesTowardsTheWeb) {
  const double hd = 100, hw = 40, s = 6, t = 10, slope = 0.1;
  const auto contour = Own(createUShapeContour(ProfileUShapeDesc(2 * hd, 2 * hw, s, t, 0, 0, slope)));
  ASSERT_TRUE(contour);
  const std::vector<MbCartPoint> points = StartPoints(*contour);
  ASSERT_EQ(points.size(), 8u);
  // The height of the inner face is 90 + x * tan(slope). At the web, x = -34, that is about 86.59
  // and the flange is 13.41 thick; at the edge, x = 40, it is about 94.01 and the flange is 5.99
  // thick.
  const double atWeb = hd - t + (s - hw) * std::tan(slope), atEdge = hd - t + hw * std::tan(slope);
  ExpectPoints(points, {{-hw, -hd}, {hw, -hd}, {hw, -atEdge}, {s - hw, -atWeb}, {s - hw, atWeb}, {hw, atEdge},
                        {hw, hd}, {-hw, hd}});
  ExpectSoundOuterContour(*contour);
}

TEST(ContourBuilders, AngleWithEqualLegs) {
  const double leg = 100, t = 10, R = 12, r = 4;
  const auto sharp = Own(createLShapeContour(ProfileLShapeDesc(leg, leg, t, 0, 0, 0)));
  ASSERT_TRUE(sharp);
  // The heel is the lower left corner and both inner faces lie 10 off the back, at -40.
  ExpectPoints(StartPoints(*sharp), {{-50, -50}, {50, -50}, {50, -40}, {-40, -40}, {-40, 50}, {-50, 50}});
  EXPECT_TRUE(AxisParallelLinesOnly(*sharp));

  const auto rounded = Own(createLShapeContour(ProfileLShapeDesc(leg, leg, t, R, r, 0)));
  ASSERT_TRUE(rounded);
  // 6 lines, one fillet in the inner corner and one arc at the inner edge of each toe.
  EXPECT_EQ(rounded->GetSegmentsCount(), 9u);
  EXPECT_TRUE(AxisParallelLinesOnly(*rounded));
  // The toe centre is 50 - 4 = 46 and -40 - 4 = -44, inside the leg. The fillet centre is -40 + 12
  // = -28 both ways, outside the steel.
  ExpectArcs(*rounded, {{{46, -44}, r}, {{-28, -28}, R}, {{-44, 46}, r}});
  ExpectSoundOuterContour(*rounded);
  // The legs overlap in one t by t square, hence 2 * leg - t. The fillet adds area and the two
  // toes lose it: 1900 + 0.2146 * (144 - 32) is about 1924.04.
  EXPECT_NEAR(rounded->GetArea(), t * (2 * leg - t) + kQuarterLoss * (R * R - 2 * r * r), 1e-6);
}

// Each leg has its nominal thickness where its inner face crosses a centre axis, not at the heel
// or the toe.
TEST(ContourBuilders, AngleLegSlopeThinsTheLegsTowardsTheirToes) {
  const double hd = 50, hw = 30, t = 8, slope = 0.05;
  const auto contour = Own(createLShapeContour(ProfileLShapeDesc(2 * hd, 2 * hw, t, 0, 0, slope)));
  ASSERT_TRUE(contour);
  const std::vector<MbCartPoint> points = StartPoints(*contour);
  ASSERT_EQ(points.size(), 6u);
  // Horizontal leg face through (0, t - hd), falling towards the toe.
  EXPECT_NEAR(points[2].x, hw, 1e-9);
  // 8 - 50 - 30 * tan(0.05) is about -43.50, so the toe is about 6.5 thick instead of 8.
  EXPECT_NEAR(points[2].y, t - hd - hw * std::tan(slope), 1e-9);
  // Vertical leg face through (t - hw, 0), leaning towards the back at the top.
  EXPECT_NEAR(points[4].y, hd, 1e-9);
  // 8 - 30 - 50 * tan(0.05) is about -24.50, the same thinning over the longer half leg.
  EXPECT_NEAR(points[4].x, t - hw - hd * std::tan(slope), 1e-9);
  ExpectSoundOuterContour(*contour);
}

TEST(ContourBuilders, HollowRectangleHasAHoleRunningTheOtherWay) {
  const auto region = Own(createHollowRectangleShapeContour(ProfileHollowRectangleDesc(300, 300, 50, 0, 0)));
  ASSERT_TRUE(region);
  ASSERT_EQ(region->GetContoursCount(), 2u);
  EXPECT_NEAR(region->GetContour(0)->GetArea(), 300.0 * 300, 1e-6);
  // The wall is taken off both sides, 300 - 2 * 50 = 200. The sign is negative because the hole
  // runs clockwise.
  EXPECT_NEAR(region->GetContour(1)->GetArea(), -200.0 * 200, 1e-6);
  // The second point is straight above the first, where an outer contour would go right.
  ExpectPoints(StartPoints(*region->GetContour(1)), {{-100, -100}, {-100, 100}, {100, 100}, {100, -100}});
  EXPECT_TRUE(region->IsCorrect());

  const double outer = 20, inner = 10;
  // The descriptor takes the inner radius before the outer one.
  const auto rounded = Own(createHollowRectangleShapeContour(ProfileHollowRectangleDesc(300, 200, 10, inner, outer)));
  ASSERT_TRUE(rounded);
  // The outer arcs are centred at 150 - 20 = 130 and 100 - 20 = 80. The inner ones come to the
  // same centres, 140 - 10 and 90 - 10, because the radii differ by exactly the wall thickness.
  ExpectArcs(*rounded->GetContour(0), {{{130, -80}, outer}, {{130, 80}, outer}, {{-130, 80}, outer},
                                        {{-130, -80}, outer}});
  ExpectArcs(*rounded->GetContour(1), {{{130, -80}, inner}, {{130, 80}, inner}, {{-130, 80}, inner},
                                        {{-130, -80}, inner}});
  EXPECT_TRUE(rounded->IsCorrect());
  // Rounding the outside loses area while rounding the hole gives some back, so the difference of
  // the squares counts: 9600 - 4 * 0.2146 * 300 is about 9342.5.
  EXPECT_NEAR(rounded->GetArea(), 300.0 * 200 - 280.0 * 180 - 4 * kQuarterLoss * (outer * outer - inner * inner),
              1e-6);
}

TEST(ContourBuilders, CirclesAndEllipses) {
  const auto ellipse = Own(createEllipseShapeContour(ProfileEllipseDesc(300, 200)));
  ASSERT_TRUE(ellipse);
  // One curve closing onto itself; there are no corners to join.
  EXPECT_EQ(ellipse->GetSegmentsCount(), 1u);
  ExpectSoundOuterContour(*ellipse);
  // The descriptor holds full width and depth, so the semi-axes are 150 and 100.
  EXPECT_NEAR(ellipse->GetArea(), Math::PI * 150 * 100, 1e-6);
  EXPECT_TRUE(ellipse->PointOn(0).IsSame({150, 0}, 1e-9));

  // Unlike the ellipse, the pipe is given by its radius, and the wall lies inside it: the hole's
  // radius is 50 - 5 = 45.
  const auto pipe = Own(createHollowCircleShapeContour(ProfileHollowCircleDesc(50, 5)));
  ASSERT_TRUE(pipe);
  ASSERT_EQ(pipe->GetContoursCount(), 2u);
  EXPECT_NEAR(pipe->GetContour(0)->GetArea(), Math::PI * 50 * 50, 1e-6);
  EXPECT_NEAR(pipe->GetContour(1)->GetArea(), -Math::PI * 45 * 45, 1e-6);
  EXPECT_TRUE(pipe->IsCorrect());
}

TEST(ContourBuilders, LippedChannelJoinsTheInnerFaceToItsOffset) {
  const double h = 200, b = 80, t = 3, g = 20;
  // The result is used without Own, as this builder hands back an object that already manages its
  // own lifetime.
  const auto sharp = createCShapeContour(ProfileCShapeDesc(h, b, t, g, 0));
  ASSERT_TRUE(sharp);
  // Five lines of inner face, the joint, five lines of outer face and the closing segment.
  EXPECT_EQ(sharp->GetSegmentsCount(), 12u);
  ExpectSoundOuterContour(*sharp);
  // Inner face from the lower lip, the joint across the upper lip, the outer
  // face back down and the closing segment across the lower lip.
  ExpectPoints(StartPoints(*sharp), {{37, -80},
                                     {37, -97},
                                     {-37, -97},
                                     {-37, 97},
                                     {37, 97},
                                     {37, 80},
                                     {40, 80},
                                     {40, 100},
                                     {-40, 100},
                                     {-40, -100},
                                     {40, -100},
                                     {40, -80}});
  // A closed box ring of 16000 - 74 * 194 = 1644, less the gap in the right wall between the lips,
  // 3 * (200 - 2 * 20) = 480, leaves 1164.
  EXPECT_NEAR(sharp->GetArea(), b * h - (b - 2 * t) * (h - 2 * t) - t * (h - 2 * g), 1e-6);

  const double r = 4;
  const auto rounded = createCShapeContour(ProfileCShapeDesc(h, b, t, g, r));
  ASSERT_TRUE(rounded);
  // The 12 lines and 4 arcs on each face.
  EXPECT_EQ(rounded->GetSegmentsCount(), 20u);
  ExpectSoundOuterContour(*rounded);
  // The radius given is the inner one. The outer face is the inner one offset by the wall, so its
  // arcs keep the centres, 37 - 4 = 40 - 7 = 33, and have radius 4 + 3 = 7.
  ExpectArcs(*rounded, {{{33, -93}, r}, {{-33, -93}, r}, {{-33, 93}, r}, {{33, 93}, r},
                        {{33, -93}, r + t}, {{-33, -93}, r + t}, {{-33, 93}, r + t}, {{33, 93}, r + t}});
  // Inner arcs add area and outer ones lose it: 4 * 0.2146 * (16 - 49) is about -28.3, giving
  // about 1135.7.
  EXPECT_NEAR(rounded->GetArea(),
              b * h - (b - 2 * t) * (h - 2 * t) - t * (h - 2 * g) + 4 * kQuarterLoss * (r * r - (r + t) * (r + t)),
              1e-6);
}

TEST(ContourBuilders, SizesThatDescribeNoSectionGiveNothing) {
  const double nan = std::nan(""), inf = INFINITY;
  // Pairs a readable name with a deferred call, so each builder runs inside the loop and its
  // failure carries that name.
  struct Case {
    const char* what;
    std::function<bool()> builds;
  };
  // Takes ownership of whatever raw pointer type a builder returns, so an object built against
  // expectation is still freed before the answer is given.
  const auto contour = [](auto* item) {
    const std::unique_ptr<std::remove_pointer_t<decltype(item)>> held(item);
    return held != nullptr;
  };
  // Several cases sit exactly on the limit, where a part shrinks to nothing: a wall of 50 in a
  // width of 100 leaves no hole, and lips of 100 in a depth of 200 meet. Equality must therefore
  // be refused, not only excess.
  const Case cases[] = {
      {"rectangle of zero width", [&] { return contour(createRectangleShapeContour({0, 10})); }},
      {"rectangle of NaN height", [&] { return contour(createRectangleShapeContour({10, nan})); }},
      {"hollow rectangle, wall of half the width",
       [&] { return contour(createHollowRectangleShapeContour({100, 200, 50, 0, 0})); }},
      {"hollow rectangle without wall", [&] { return contour(createHollowRectangleShapeContour({100, 200, 0, 0, 0})); }},
      {"ellipse of negative depth", [&] { return contour(createEllipseShapeContour({10, -1})); }},
      {"hollow circle, wall as thick as the radius",
       [&] { return contour(createHollowCircleShapeContour({10, 10})); }},
      {"hollow circle of infinite radius", [&] { return contour(createHollowCircleShapeContour({inf, 1})); }},
      {"I shape, web as wide as the flanges", [&] { return contour(createIShapeContour({100, 200, 100, 10, 0})); }},
      {"I shape, flanges meeting", [&] { return contour(createIShapeContour({100, 200, 6, 100, 0})); }},
      {"I shape of zero depth", [&] { return contour(createIShapeContour({100, 0, 6, 10, 0})); }},
      {"T shape, web parallel to the foot", [&] { return contour(createTShapeContour({100, 120, 8, 12, 0, 0, 0, Math::HALF_PI, 0})); }},
      {"T shape, web wider than the flange", [&] { return contour(createTShapeContour({100, 120, 130, 12, 0, 0, 0, 0, 0})); }},
      {"T shape, flange as deep as the section", [&] { return contour(createTShapeContour({100, 120, 8, 100, 0, 0, 0, 0, 0})); }},
      {"T shape, steep flange slope", [&] { return contour(createTShapeContour({100, 120, 8, 12, 0, 0, 0, 0, 1.5})); }},
      {"U shape, web filling the width", [&] { return contour(createUShapeContour({200, 80, 80, 10, 0, 0, 0})); }},
      {"U shape, flanges meeting", [&] { return contour(createUShapeContour({200, 80, 6, 100, 0, 0, 0})); }},
      {"U shape, vertical flange slope", [&] { return contour(createUShapeContour({200, 80, 6, 10, 0, 0, Math::HALF_PI})); }},
      {"L shape, leg thicker than the other leg is long", [&] { return contour(createLShapeContour({100, 60, 60, 0, 0, 0})); }},
      {"L shape of NaN thickness", [&] { return contour(createLShapeContour({100, 60, nan, 0, 0, 0})); }},
      {"L shape, slope crossing the faces outside", [&] { return contour(createLShapeContour({100, 60, 8, 0, 0, -1.2})); }},
      {"C shape, lips as long as half the depth", [] { return bool(createCShapeContour({200, 80, 3, 100, 0})); }},
      {"C shape, lips no longer than the wall", [] { return bool(createCShapeContour({200, 80, 3, 3, 0})); }},
      {"C shape, walls filling the width", [] { return bool(createCShapeContour({200, 6, 3, 20, 0})); }},
  };
  for (const Case& c : cases)
    EXPECT_FALSE(c.builds()) << c.what;
}

TEST(ContourBuilders, RadiusNotAboveZeroLeavesTheCornerSharp) {
  // A negative and a NaN radius are both treated as no radius, unlike a NaN thickness, which
  // refuses the section. NaN compares false with everything, so "r > 0" sorts out both, while "r
  // <= 0" would let NaN through.
  const auto contour = Own(createLShapeContour(ProfileLShapeDesc(100, 100, 10, -5, std::nan(""), 0)));
  ASSERT_TRUE(contour);
  EXPECT_EQ(contour->GetSegmentsCount(), 6u);
}
