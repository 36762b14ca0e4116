// Contours: building, fillets, offsets, gaps, areas, trimming, self-crossing.

#include "CurveChecks.h"

#include <gemkern/MbArc.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbLineSegment.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = Math::PI;
using curve_checks::ExpectPoint;

// Counter-clockwise rectangle centred at the origin.
SPtr<MbContour> Rectangle(double w, double h) {
  // The points start at the lower left, so segment 0 is the bottom, 1 the right, 2 the top and 3
  // the left side. Tests below depend on this order, for instance when they delete segment 3 or
  // read parameter 1.5 as the middle of the right side.
  SPtr<MbContour> c(new MbContour());
  EXPECT_TRUE(c->InitByPoints({{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}));
  return c;
}

// Rounds every corner of a closed contour the way the section builders do.
void FilletAllCorners(MbContour& c, double r) {
  // FilletTwoSegments takes the index by reference and moves it onto the arc it inserts, so ++i
  // lands on the next original side. The bound must be read again on each pass because the count
  // grows: for a rectangle i runs 0, 2, 4, 6 while the count goes from 4 to 8, and the last pass
  // rounds the corner between the last side and the first.
  for (std::ptrdiff_t i = 0; i <= static_cast<std::ptrdiff_t>(c.GetSegmentsCount()) - 1; ++i)
    EXPECT_TRUE(c.FilletTwoSegments(i, r));
}

// Area by the shoelace formula.
double Shoelace(const std::vector<MbCartPoint>& p) {
  double a = 0;
  // The modulo joins the last point to the first, so the ring need not repeat its start. The
  // result is signed, positive for counter-clockwise points: (0,0), (3,0), (0,4) sum to 12 and
  // give 6.
  for (std::size_t i = 0; i < p.size(); ++i)
    a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
  return a / 2;
}

bool IsArc(const MbContour& c, std::size_t i) { return c.GetSegment(i)->IsA() == MbePlaneType::Arc; }

TEST(Contour, InitByPointsClosesUnlessTheEndsMeet) {
  MbContour c;
  // Three points with the closing flag get a third side from (0,4) back to the start: sides 3, 5
  // and 4 give the length 12.
  ASSERT_TRUE(c.InitByPoints({{0, 0}, {3, 0}, {0, 4}}, true));
  EXPECT_EQ(c.GetSegmentsCount(), 3u);
  EXPECT_TRUE(c.IsClosed());
  EXPECT_NEAR(c.GetArea(), 6.0, 1e-12);
  EXPECT_DOUBLE_EQ(c.GetLength(), 12.0);
  // The last point repeats the first, so the ends already meet and no zero-length fourth side may
  // appear. Calling InitByPoints again replaces the earlier segments, as the counts here and below
  // show.
  ASSERT_TRUE(c.InitByPoints({{0, 0}, {3, 0}, {0, 4}, {0, 0}}, true));
  EXPECT_EQ(c.GetSegmentsCount(), 3u);
  ASSERT_TRUE(c.InitByPoints({{0, 0}, {3, 0}, {0, 4}}, false));
  EXPECT_EQ(c.GetSegmentsCount(), 2u);
  EXPECT_FALSE(c.IsClosed());
  EXPECT_NEAR(c.GetArea(), 6.0, 1e-12);  // the chord closes an open contour
  EXPECT_FALSE(c.InitByPoints({{1, 1}}));
  EXPECT_EQ(c.GetSegmentsCount(), 2u);  // unchanged
}

TEST(Contour, AreaCentroidOrientationOfRectangles) {
  struct Case { double w, h; MbVector shift; };
  // The last case is a thin sliver far from the origin. Its area of 1e-3 must hold to 1e-12, while
  // products of coordinates near 1e3 are about 1e6 and round at about 1e-10, so an area summed
  // about the origin would miss the tolerance.
  const Case cases[] = {{300, 300, {0, 0}}, {100, 20, {5, -7}}, {1, 1e-3, {1e3, 1e3}}};
  for (const Case& c : cases) {
    SPtr<MbContour> r = Rectangle(c.w, c.h);
    r->Move(c.shift);
    EXPECT_NEAR(r->GetArea(), c.w * c.h, 1e-9 * c.w * c.h);
    const MbCartPoint centre = r->GetCentroid();
    ExpectPoint(centre, c.shift.x, c.shift.y, 1e-6);
    // Reversal flips the sign of the area but must leave the centroid and the bounding box where
    // they were; a centroid divided by the absolute area would come out mirrored here.
    r->Inverse();
    EXPECT_NEAR(r->GetArea(), -c.w * c.h, 1e-9 * c.w * c.h);
    ExpectPoint(r->GetCentroid(), c.shift.x, c.shift.y, 1e-6);
    const MbRect box = r->GetGabarit();
    EXPECT_NEAR(box.GetWidth(), c.w, 1e-9);
    EXPECT_NEAR(box.GetHeight(), c.h, 1e-9);
  }
}

TEST(Contour, FilletedRectangleMatchesClosedForm) {
  struct Case { double w, h, r; };
  // Radius 30 on a side of 60 uses the side up completely, since each corner takes 30 of it. The
  // short sides then have zero length but stay in the contour, which keeps the count at 8; radius
  // 29.9 leaves them 0.2 long.
  const Case cases[] = {{300, 300, 10}, {100, 60, 29.9}, {100, 60, 30}, {40, 40, 0.5}};
  for (const Case& c : cases) {
    SPtr<MbContour> rect = Rectangle(c.w, c.h);
    FilletAllCorners(*rect, c.r);
    ASSERT_EQ(rect->GetSegmentsCount(), 8u);
    // Each arc is inserted right after the side it follows, so sides hold the even indices and
    // arcs the odd ones.
    for (std::size_t i = 1; i < 8; i += 2)
      EXPECT_TRUE(IsArc(*rect, i));
    // A rounded corner loses the square r * r less a quarter disc, so four corners lose (4 - pi) *
    // r * r. For 300 by 300 with radius 10 that is about 85.84 of 90000.
    EXPECT_NEAR(rect->GetArea(), c.w * c.h - (4 - kPi) * c.r * c.r, 1e-9 * c.w * c.h);
    ExpectPoint(rect->GetCentroid(), 0, 0, 1e-9);
    EXPECT_TRUE(rect->IsClosedContinuousC0(1e-9));
    EXPECT_FALSE(rect->IsSelfIntersect());
    // Each corner gives up 2 * r of straight side and gains a quarter circle of pi * r / 2.
    EXPECT_NEAR(rect->GetLength(), 2 * (c.w + c.h) - 8 * c.r + 2 * kPi * c.r, 1e-9);
    // Tangent continuity at every junction.
    for (std::size_t i = 0; i < 8; ++i) {
      const MbCurve& a = *rect->GetSegment(i);
      const MbCurve& b = *rect->GetSegment((i + 1) % 8);
      // The sides used up by radius 30 have no direction, so junctions that touch them are left
      // out. Elsewhere the tangent at the end of one segment (2) must equal the one at the start
      // of the next (1).
      if (!a.IsDegenerate() && !b.IsDegenerate()) {
        EXPECT_TRUE(a.GetLimitTangent(2).IsSame(b.GetLimitTangent(1), 1e-9));
      }
    }
    curve_checks::ExpectPolygonWithinSag(*rect, 0.01);
  }
}

TEST(Contour, FilletIndexRuleOfTheIShape) {
  // Twelve points counter-clockwise from the lower left; the web-to-flange
  // corners are p3, p4, p9, p10 (index 2, +1, +5, +1).
  const double hw = 50, hd = 100, t = 10, hwt = 4, r = 6;
  MbContour c;
  ASSERT_TRUE(c.InitByPoints({{-hw, -hd}, {hw, -hd}, {hw, t - hd}, {hwt, t - hd}, {hwt, hd - t}, {hw, hd - t},
                              {hw, hd}, {-hw, hd}, {-hw, hd - t}, {-hwt, hd - t}, {-hwt, t - hd}, {-hw, t - hd}}));
  // Two flanges of 100 by 10 and a web of 180 by 8 give 2000 + 1440 = 3440.
  const double bare = 2 * (2 * hw) * t + (2 * hd - 2 * t) * 2 * hwt;
  EXPECT_NEAR(c.GetArea(), bare, 1e-9);
  std::ptrdiff_t index = 2;
  // Each fillet moves the index by one onto the new arc, and the step is added to that. It runs 2
  // to 3, plus 1 is 4, to 5, plus 5 is 10, to 11, plus 1 is 12, to 13. The arcs therefore end at
  // 3, 5, 11 and 13, and the final 0 adds no further step.
  for (int step : {1, 5, 1, 0}) {
    ASSERT_TRUE(c.FilletTwoSegments(index, r));
    index += step;
  }
  ASSERT_EQ(c.GetSegmentsCount(), 16u);
  for (std::size_t i : {3u, 5u, 11u, 13u})
    EXPECT_TRUE(IsArc(c, i)) << i;
  // The arcs sit in the concave corners: material is added.
  EXPECT_NEAR(c.GetArea(), bare + 4 * (1 - kPi / 4) * r * r, 1e-9);
  ExpectPoint(c.GetCentroid(), 0, 0, 1e-9);
  const MbArc& first = static_cast<const MbArc&>(*c.GetSegment(3));
  // The centre lies one radius from the web face and one from the flange face: (4 + 6, 10 - 100 +
  // 6) = (10, -84).
  ExpectPoint(first.GetCentre(), hwt + r, t - hd + r);
  EXPECT_TRUE(first.IsClockwise());  // a right turn of the outline
}

TEST(Contour, FilletRefusalsLeaveTheContourAlone) {
  struct Case { const char* what; std::ptrdiff_t index; double radius; bool closed; };
  // A right-angled corner takes the length r from both neighbours, so 61 does not fit on the side
  // of 60. The open case has three sides and two corners, which makes 0 and 1 the valid indices
  // and 2 the first one past them.
  const Case cases[] = {
      {"radius larger than a side allows", 0, 61, true},
      {"zero radius", 0, 0, true},
      {"negative radius", 0, -1, true},
      {"index past the last corner of an open contour", 2, 1, false},
      {"negative index", -1, 1, true},
  };
  for (const Case& c : cases) {
    SPtr<MbContour> rect = Rectangle(100, 60);
    // Without the left side and the closed flag, the last segment has no successor, so there is no
    // corner to wrap around to.
    if (!c.closed)
      rect->DeleteSegment(3), rect->SetClosed(false);
    const std::size_t before = rect->GetSegmentsCount();
    std::ptrdiff_t index = c.index;
    EXPECT_FALSE(rect->FilletTwoSegments(index, c.radius)) << c.what;
    // Loops such as the one in FilletAllCorners step on from the index, so a refusal must leave it
    // as it was, along with the segments.
    EXPECT_EQ(index, c.index) << c.what;
    EXPECT_EQ(rect->GetSegmentsCount(), before) << c.what;
  }
  // Collinear neighbours have no corner to round.
  MbContour straight;
  straight.InitByPoints({{0, 0}, {1, 0}, {2, 0}}, false);
  std::ptrdiff_t index = 0;
  EXPECT_FALSE(straight.FilletTwoSegments(index, 0.1));
}

TEST(Contour, FilletBetweenLineAndArc) {
  // A "D": a diameter from (-10, 0) to (10, 0) and a half circle back over the top.
  MbContour d;
  d.AddSegment(SPtr<MbCurve>(new MbLineSegment({-10, 0}, {10, 0})));
  // The last argument is the sense: 1 runs counter-clockwise from (10, 0) over the top to (-10,
  // 0), and -1 would run below.
  d.AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(0, 0), 10, MbCartPoint(10, 0), MbCartPoint(-10, 0), 1)));
  d.SetClosed(true);
  const double half = kPi * 50;
  EXPECT_NEAR(d.GetArea(), half, 1e-9);
  std::ptrdiff_t index = 0;
  ASSERT_TRUE(d.FilletTwoSegments(index, 2.0));
  EXPECT_EQ(index, 1);
  ASSERT_EQ(d.GetSegmentsCount(), 3u);
  const MbArc& fillet = static_cast<const MbArc&>(*d.GetSegment(1));
  // Centre 2 above the line and 2 inside the circle: (sqrt(8^2 - 2^2), 2).
  ExpectPoint(fillet.GetCentre(), std::sqrt(60.0), 2.0);
  EXPECT_TRUE(d.IsClosedContinuousC0(1e-9));
  EXPECT_TRUE(d.GetSegment(0)->GetLimitTangent(2).IsSame(fillet.GetLimitTangent(1), 1e-9));
  EXPECT_TRUE(fillet.GetLimitTangent(2).IsSame(d.GetSegment(2)->GetLimitTangent(1), 1e-9));
  EXPECT_LT(d.GetArea(), half);
  // Wrap-around corner of the closed contour: between the last segment and the first.
  index = 2;
  ASSERT_TRUE(d.FilletTwoSegments(index, 2.0));
  EXPECT_EQ(index, 3);
  EXPECT_TRUE(IsArc(d, 3));
  // This corner mirrors the first one about the Y axis, so the centre only changes the sign of its
  // x.
  ExpectPoint(static_cast<const MbArc&>(*d.GetSegment(3)).GetCentre(), -std::sqrt(60.0), 2.0);
  EXPECT_TRUE(d.IsClosedContinuousC0(1e-9));
}

TEST(Contour, FilletBetweenTwoArcs) {
  // A lens: the right part of the circle about (-6, 0) and the left part of
  // the circle about (6, 0), both of radius 10, meeting at (0, -8) and (0, 8).
  MbContour lens;
  lens.AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(-6, 0), 10, MbCartPoint(0, -8), MbCartPoint(0, 8), 1)));
  lens.AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(6, 0), 10, MbCartPoint(0, 8), MbCartPoint(0, -8), 1)));
  lens.SetClosed(true);
  const double area = lens.GetArea();
  std::ptrdiff_t index = 0;
  // Index 0 is the corner at the top, (0, 8), where the first arc hands over to the second. The
  // fillet touches both circles from inside, hence the distance 10 - 1 = 9 from either centre and
  // the height sqrt(45), about 6.708.
  ASSERT_TRUE(lens.FilletTwoSegments(index, 1.0));
  const MbArc& fillet = static_cast<const MbArc&>(*lens.GetSegment(1));
  // The centre lies 9 from both circle centres.
  ExpectPoint(fillet.GetCentre(), 0, std::sqrt(81.0 - 36.0));
  EXPECT_FALSE(fillet.IsClockwise());
  EXPECT_TRUE(lens.IsClosedContinuousC0(1e-9));
  EXPECT_TRUE(lens.GetSegment(0)->GetLimitTangent(2).IsSame(fillet.GetLimitTangent(1), 1e-9));
  EXPECT_TRUE(fillet.GetLimitTangent(2).IsSame(lens.GetSegment(2)->GetLimitTangent(1), 1e-9));
  EXPECT_LT(lens.GetArea(), area);
}

TEST(Contour, OffsetOfClosedContours) {
  struct Case {
    const char* what;
    double w, h, r, d;
    bool reversed, modify;
    bool succeeds;
    double area;
  };
  const double k = 4 - kPi;
  // A positive distance shifts to the left of the direction of travel: inwards on a
  // counter-clockwise contour, outwards on a clockwise one. Sharp corners stay sharp, so 100 by 60
  // grown by 5 is a full 110 by 70. An arc of radius 10 moved inwards by 12 would have a negative
  // radius; with modify set it is dropped and its neighbours meet, giving 76 by 36, and without it
  // the call returns null.
  const Case cases[] = {
      {"outwards, sharp", 100, 60, 0, -5, false, true, true, 110 * 70},
      {"inwards, sharp", 100, 60, 0, 5, false, true, true, 90 * 50},
      {"clockwise contour: positive goes outwards", 100, 60, 0, 5, true, true, true, -110 * 70},
      {"outwards, rounded: radius grows", 100, 60, 10, -5, false, true, true, 110 * 70 - k * 15 * 15},
      {"inwards, rounded: radius shrinks", 100, 60, 10, 5, false, true, true, 90 * 50 - k * 5 * 5},
      {"inwards past the radius: arcs dropped", 100, 60, 10, 12, false, true, true, 76 * 36},
      {"inwards past the radius, no modification", 100, 60, 10, 12, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SPtr<MbContour> rect = Rectangle(c.w, c.h);
    if (c.r > 0)
      FilletAllCorners(*rect, c.r);
    if (c.reversed)
      rect->Inverse();
    const SPtr<MbContour> offset = OffsetContour(*rect, c.d, 1e-6, 1e-6, c.modify);
    ASSERT_EQ(static_cast<bool>(offset), c.succeeds) << c.what;
    if (!offset)
      continue;
    EXPECT_TRUE(offset->IsClosedContinuousC0(1e-9)) << c.what;
    // The direction of the source is kept, so the reversed case expects a negative area.
    EXPECT_NEAR(offset->GetArea(), c.area, 1e-8) << c.what;
    EXPECT_FALSE(offset->IsSelfIntersect()) << c.what;
  }
}

TEST(Contour, OffsetOfArcs) {
  // A full circle.
  const MbContour circle(MbArc(MbCartPoint(1, 2), 20), true);
  for (double d : {5.0, -5.0}) {
    const SPtr<MbContour> offset = OffsetContour(circle, d, 1e-6, 1e-6, true);
    ASSERT_TRUE(offset);
    // Positive goes inwards here too: 5 leaves radius 15 and -5 gives radius 25, about an unmoved
    // centre.
    EXPECT_NEAR(offset->GetArea(), kPi * (20 - d) * (20 - d), 1e-9);
    ExpectPoint(offset->GetCentroid(), 1, 2);
  }
  EXPECT_FALSE(OffsetContour(circle, 20, 1e-6, 1e-6, true));  // the circle vanishes

  // An open quarter arc, counter-clockwise and clockwise.
  struct Case { int sense; double d; double radius; };
  // The left side of a counter-clockwise arc faces its centre, so 2 shrinks radius 10 to 8; on a
  // clockwise arc the same 2 points away from the centre and gives 12.
  const Case cases[] = {{1, 2, 8}, {1, -2, 12}, {-1, 2, 12}, {-1, -2, 8}};
  for (const Case& c : cases) {
    // Swapping the ends with the sense makes both arcs cover the same quarter. The sweep is pi / 2
    // in both cases, so the direction has to be read from IsClockwise.
    const MbCartPoint from = c.sense > 0 ? MbCartPoint(10, 0) : MbCartPoint(0, 10);
    const MbCartPoint to = c.sense > 0 ? MbCartPoint(0, 10) : MbCartPoint(10, 0);
    const MbContour arc(MbArc(MbCartPoint(0, 0), 10, from, to, c.sense), false);
    const SPtr<MbContour> offset = OffsetContour(arc, c.d, 1e-6, 1e-6, false);
    ASSERT_TRUE(offset);
    ASSERT_EQ(offset->GetSegmentsCount(), 1u);
    const MbArc& result = static_cast<const MbArc&>(*offset->GetSegment(0));
    EXPECT_NEAR(result.GetRadius(), c.radius, 1e-12);
    EXPECT_NEAR(result.GetSweep(), kPi / 2, 1e-12);
    EXPECT_EQ(result.IsClockwise(), c.sense < 0);
  }
  // A "D" (diameter and half circle) grown by 2: the shifted diameter is cut
  // back to the grown circle; the area is the part of the radius 12 disc
  // above the chord at y = -2.
  MbContour d;
  d.AddSegment(SPtr<MbCurve>(new MbLineSegment({-10, 0}, {10, 0})));
  d.AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(0, 0), 10, MbCartPoint(10, 0), MbCartPoint(-10, 0), 1)));
  d.SetClosed(true);
  const SPtr<MbContour> grown = OffsetContour(d, -2, 1e-6, 1e-6, false);
  ASSERT_TRUE(grown);
  ASSERT_EQ(grown->GetSegmentsCount(), 2u);
  // The shifted line y = -2 meets the circle of radius 12 at x = -sqrt(144 - 4) and at the same x
  // on the right, about 11.83 from the axis.
  ExpectPoint(grown->GetSegment(0)->GetStartPoint(), -std::sqrt(140.0), -2);
  // The circular segment under a chord at distance 2 from the centre has the area R * R * acos(2 /
  // R) - 2 * sqrt(R * R - 4), with R = 12; the grown shape is the disc without it.
  const double below = 144 * std::acos(2.0 / 12.0) - 2 * std::sqrt(140.0);
  EXPECT_NEAR(grown->GetArea(), 144 * kPi - below, 1e-9);
  EXPECT_TRUE(grown->IsClosedContinuousC0(1e-9));

  // A contour that is not made of lines and circles cannot be offset.
  const MbContour ellipse(MbArc(MbPlacement(), 3, 1), true);
  EXPECT_FALSE(OffsetContour(ellipse, 0.1, 1e-6, 1e-6, true));
}

TEST(Contour, OffsetOfAnOpenPolylineLandsOnTheOuterFace) {
  // Inner face of a lipped channel (width 100, depth 200, wall 5, lip 20):
  // offsetting it by the wall thickness gives the outer face.
  const double hw = 50, hd = 100, t = 5, g = 20;
  // The face starts at the lower lip and runs down, left, up, right and down, that is clockwise,
  // so a positive offset moves it outwards. The first point (45, -80) goes to (50, -80), while the
  // corner (45, -95) goes to (50, -100).
  const std::vector<MbCartPoint> inner = {{hw - t, g - hd}, {hw - t, t - hd}, {t - hw, t - hd},
                                          {t - hw, hd - t}, {hw - t, hd - t}, {hw - t, hd - g}};
  const std::vector<MbCartPoint> outer = {{hw, g - hd}, {hw, -hd}, {-hw, -hd}, {-hw, hd}, {hw, hd}, {hw, hd - g}};
  MbContour face;
  ASSERT_TRUE(face.InitByPoints(inner, false));
  const SPtr<MbContour> offset = OffsetContour(face, t, 1e-6, 1e-6, true);
  ASSERT_TRUE(offset);
  ASSERT_EQ(offset->GetSegmentsCount(), 5u);
  // The two free ends move square to their segments and keep their y; the four corners between are
  // extended until the shifted sides meet.
  for (std::size_t i = 0; i < 5; ++i) {
    ExpectPoint(offset->GetSegment(i)->GetStartPoint(), outer[i].x, outer[i].y);
    ExpectPoint(offset->GetSegment(i)->GetEndPoint(), outer[i + 1].x, outer[i + 1].y);
  }
  // With rounded inner corners the outer corners round with radius r + t.
  std::ptrdiff_t index = 0;
  // An open face of five sides has four corners, so the bound stops one segment earlier than in
  // FilletAllCorners. The index runs 0, 2, 4, 6 and stops at 8, with nine segments in the face.
  for (; index <= static_cast<std::ptrdiff_t>(face.GetSegmentsCount()) - 2; ++index)
    ASSERT_TRUE(face.FilletTwoSegments(index, 3.0));
  const SPtr<MbContour> rounded = OffsetContour(face, t, 1e-6, 1e-6, true);
  ASSERT_TRUE(rounded);
  ASSERT_EQ(rounded->GetSegmentsCount(), 9u);
  for (std::size_t i = 1; i < 9; i += 2)
    EXPECT_NEAR(static_cast<const MbArc&>(*rounded->GetSegment(i)).GetRadius(), 8.0, 1e-12);

  // The closed section: inner face, a line across the lip end, the reversed
  // outer face, closed by a line.
  SPtr<MbContour> outerFace = OffsetContour(face, t, 1e-6, 1e-6, true);
  MbContour bare;
  bare.InitByPoints(inner, false);
  outerFace = OffsetContour(bare, t, 1e-6, 1e-6, true);
  // The outer face must run back from where the inner one ended. Reversed it starts at (50, 80),
  // so the line across the lip from (45, 80) joins the two; left as it was, that line would cut
  // across the section to the other lip.
  outerFace->Inverse();
  MbContour section(bare, true);
  section.AddSegment(SPtr<MbCurve>(new MbLineSegment(bare.GetEndPoint(), outerFace->GetStartPoint())));
  section.SegmentsAdd(outerFace, true);
  // The outer face ends at (50, -80) and the section began at (45, -80), so a line is really added
  // and the call returns true.
  EXPECT_TRUE(section.CloseByLineSeg(true));
  EXPECT_TRUE(section.IsClosedContinuousC0(1e-9));
  std::vector<MbCartPoint> ring(inner);
  // The outer points are appended backwards to match the reversed face. The ring is
  // counter-clockwise with area 2100: 1000 for the web, 950 for the flanges and 150 for the lips.
  ring.insert(ring.end(), outer.rbegin(), outer.rend());
  EXPECT_NEAR(section.GetArea(), Shoelace(ring), 1e-9);
  EXPECT_FALSE(section.IsSelfIntersect());
}

// A closed square of side 10 whose segments do not quite meet.
SPtr<MbContour> SquareWithGaps(double gapAtCorner2, double closingGap) {
  // Junction i lies in front of segment i. The third side starts gapAtCorner2 short of (10, 10),
  // which opens junction 2, and the last side stops closingGap above the origin, which opens
  // junction 0.
  SPtr<MbContour> c(new MbContour());
  c->AddSegment(SPtr<MbCurve>(new MbLineSegment({0, 0}, {10, 0})));
  c->AddSegment(SPtr<MbCurve>(new MbLineSegment({10, 0}, {10, 10})));
  c->AddSegment(SPtr<MbCurve>(new MbLineSegment({10 - gapAtCorner2, 10}, {0, 10})));
  c->AddSegment(SPtr<MbCurve>(new MbLineSegment({0, 10}, {0, closingGap})));
  c->SetClosed(true);
  return c;
}

TEST(Contour, GapsAreMeasuredAndClosed) {
  struct Case { const char* what; double gap2, closing, allowed; bool insertLines; std::size_t closed, segments; bool c0; };
  // A gap equal to the allowed width still counts as closable: 0.5 is closed at 0.5 and stays at
  // 0.4. Closing by moving ends keeps four segments; bridging adds one line for each gap, so two
  // gaps make six.
  const Case cases[] = {
      {"one gap, ends meet half way", 0.5, 0, 0.5, false, 1, 4, true},
      {"gap and closing gap", 0.5, 0.3, 0.5, false, 2, 4, true},
      {"gap wider than allowed stays", 0.5, 0, 0.4, false, 0, 4, false},
      {"bridged by new lines", 0.5, 0.3, 0.5, true, 2, 6, true},
      {"nothing to do", 0, 0, 0.5, false, 0, 4, true},
  };
  for (const Case& c : cases) {
    SPtr<MbContour> square = SquareWithGaps(c.gap2, c.closing);
    EXPECT_NEAR(square->GetJunctionGap(2), c.gap2, 1e-12) << c.what;
    EXPECT_NEAR(square->GetJunctionGap(0), c.closing, 1e-12) << c.what;
    EXPECT_EQ(square->IsClosedContinuousC0(1e-6), c.gap2 == 0 && c.closing == 0) << c.what;
    EXPECT_EQ(RemoveContourGaps(*square, c.allowed, c.insertLines, false), c.closed) << c.what;
    EXPECT_EQ(square->GetSegmentsCount(), c.segments) << c.what;
    EXPECT_EQ(square->IsClosedContinuousC0(1e-9), c.c0) << c.what;
    // The closed flag is separate from whether the ends meet, so it holds even where a gap was
    // left.
    EXPECT_TRUE(square->IsClosed()) << c.what;
  }
  SPtr<MbContour> square = SquareWithGaps(0.5, 0);
  RemoveContourGaps(*square, 0.5, false, false);
  // The ends at (10, 10) and (9.5, 10) both move to their middle.
  ExpectPoint(square->GetSegment(1)->GetEndPoint(), 9.75, 10);
}

TEST(Contour, GapBesideAnArcMovesTheLine) {
  MbContour c;
  const SPtr<MbCurve> arc(new MbArc(MbCartPoint(0, 0), 5, MbCartPoint(5, 0), MbCartPoint(0, 5), 1));
  c.AddSegment(SPtr<MbCurve>(new MbLineSegment({5, -5}, {5, -0.2})));
  c.AddSegment(arc);
  c.AddSegment(SPtr<MbCurve>(new MbLineSegment({0.1, 5}, {-5, 5})));
  // Both junctions have a line on one side and the arc on the other. The whole gap goes to the
  // line, not half to each, because moving an end of the arc would change its circle.
  EXPECT_EQ(RemoveContourGaps(c, 0.2, false, false), 2u);
  EXPECT_EQ(c.GetSegment(1), arc);  // the arc itself is kept
  ExpectPoint(c.GetSegment(0)->GetEndPoint(), 5, 0);
  ExpectPoint(c.GetSegment(2)->GetStartPoint(), 0, 5);
  EXPECT_FALSE(c.IsClosed());

  // Two arcs: the second circle is re-made through its middle from the first's end.
  MbContour arcs;
  arcs.AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(0, 0), 5, MbCartPoint(5, 0), MbCartPoint(0, 5), 1)));
  arcs.AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(0, 0), 5, MbCartPoint(-0.1, 5), MbCartPoint(-5, 0), 1)));
  EXPECT_EQ(RemoveContourGaps(arcs, 0.2, false, false), 1u);
  EXPECT_EQ(arcs.GetSegmentsCount(), 2u);
  EXPECT_LT(arcs.GetJunctionGap(1), 1e-9);
  ExpectPoint(arcs.GetEndPoint(), -5, 0);

  // Degenerate pieces shorter than the gap can be dropped first.
  MbContour withCrumb;
  // The side from (10, 0) to (10, 0.05) is shorter than the allowed 0.1. Dropping it leaves a gap
  // of 0.05 between its neighbours, which is then closed and is the one counted.
  withCrumb.InitByPoints({{0, 0}, {10, 0}, {10, 0.05}, {10, 10}}, false);
  EXPECT_EQ(RemoveContourGaps(withCrumb, 0.1, false, true), 1u);
  EXPECT_EQ(withCrumb.GetSegmentsCount(), 2u);
}

TEST(Contour, ClosingAndChecking) {
  MbContour c;
  c.InitByPoints({{0, 0}, {4, 0}, {4, 3}}, false);
  EXPECT_FALSE(c.CheckClosed());
  // True means that a line was added, not that the contour is closed; the second call returns
  // false because the ends already meet.
  EXPECT_TRUE(c.CloseByLineSeg(true));
  EXPECT_TRUE(c.IsClosed());
  EXPECT_EQ(c.GetSegmentsCount(), 3u);
  EXPECT_FALSE(c.CloseByLineSeg(true));  // already meets
  EXPECT_TRUE(c.CheckClosed(Math::lengthEpsilon));
  MbContour nearly;
  // The end misses the start by 1e-4, so the answer depends on the tolerance alone.
  nearly.InitByPoints({{0, 0}, {4, 0}, {4, 3}, {1e-4, 0}}, false);
  EXPECT_FALSE(nearly.CheckClosed(1e-6));
  EXPECT_TRUE(nearly.CheckClosed(1e-3));
  MbContour empty;
  EXPECT_FALSE(empty.CheckClosed());
  EXPECT_FALSE(empty.IsClosedContinuousC0());
  EXPECT_EQ(empty.GetArea(), 0.0);
}

TEST(Contour, SegmentsAreSharedOrCopied) {
  const SPtr<MbCurve> line(new MbLineSegment({0, 0}, {1, 0}));
  MbContour a;
  a.AddSegment(line);
  EXPECT_EQ(line.use_count(), 2u);
  // The second argument picks between sharing the segment objects and copying them.
  MbContour shared(a, false);
  MbContour copied(a, true);
  EXPECT_EQ(shared.GetSegment(0), line);
  EXPECT_NE(copied.GetSegment(0), line);
  // Transforming or reversing a contour never changes a shared segment.
  shared.Move(MbVector(5, 5));
  shared.Inverse();
  ExpectPoint(line->GetStartPoint(), 0, 0);
  // Detaching hands back the very object that was added; an index past the end gives an empty
  // pointer, as the check on 3 shows.
  const SPtr<MbCurve> taken = a.DetachSegment(0);
  EXPECT_EQ(taken, line);
  EXPECT_EQ(a.GetSegmentsCount(), 0u);
  EXPECT_FALSE(a.DetachSegment(3));

  MbContour flat;
  SPtr<MbContour> two(new MbContour());
  two->InitByPoints({{0, 0}, {1, 0}, {1, 1}}, false);
  EXPECT_TRUE(flat.SegmentsAdd(two, false));
  EXPECT_EQ(flat.GetSegmentsCount(), 2u);  // a contour is added segment by segment
  EXPECT_EQ(flat.GetSegment(1), two->GetSegment(1));
  // A segment of zero length is refused, so the count rises from 2 to 3 through the second call
  // alone.
  EXPECT_FALSE(flat.AddSegmentOrDeleteCurve(new MbLineSegment({1, 1}, {1, 1})));
  EXPECT_TRUE(flat.AddSegmentOrDeleteCurve(new MbLineSegment({1, 1}, {0, 1})));
  EXPECT_EQ(flat.GetSegmentsCount(), 3u);
}

TEST(Contour, ParametersAndTrimming) {
  SPtr<MbContour> square = Rectangle(10, 10);
  // Each side spans one unit of the parameter: the whole part picks the segment and the fraction
  // the place on it. The derivative on a side is thus its full vector, (0, 10) at 1.5.
  EXPECT_DOUBLE_EQ(square->GetTMax(), 4.0);
  ExpectPoint(square->PointOn(0.5), 0, -5);
  ExpectPoint(square->PointOn(4.5), 0, -5);  // a closed contour wraps
  EXPECT_TRUE(square->FirstDer(1.5).IsSame(MbVector(0, 10)));
  double t = 0;
  // The nearest point to (7, 1) is (5, 1) on the right side, 6 of 10 up from its start, hence 1 +
  // 0.6.
  ASSERT_TRUE(square->NearPointProjection(MbCartPoint(7, 1), t, false));
  EXPECT_NEAR(t, 1.6, 1e-12);

  struct Case { double t1, t2; int sense; double length; MbCartPoint start; };
  const Case cases[] = {
      {0.5, 2.5, 1, 20, {0, -5}},
      {3.5, 0.5, 1, 10, {-5, 0}},     // across the seam
      {2.5, 0.5, -1, 20, {0, 5}},     // against the direction
      {1.0, 1.0, 1, 40, {5, -5}},     // the whole loop from a point
  };
  for (const Case& c : cases) {
    const SPtr<MbCurve> piece = square->Trimmed(c.t1, c.t2, c.sense);
    ASSERT_TRUE(piece);
    EXPECT_NEAR(piece->GetLength(), c.length, 1e-9);
    ExpectPoint(piece->GetStartPoint(), c.start.x, c.start.y);
  }
  MbContour open;
  open.InitByPoints({{0, 0}, {10, 0}, {10, 10}}, false);
  // An open contour has no seam to run across, so a reversed range gives nothing, and equal ends
  // do not mean a full loop. Parameters outside the range are cut back to it: -1 to 9 becomes 0 to
  // 2, both sides.
  EXPECT_FALSE(open.Trimmed(1.5, 0.5, 1));
  EXPECT_FALSE(open.Trimmed(1.0, 1.0, 1));
  EXPECT_NEAR(open.Trimmed(-1, 9, 1)->GetLength(), 20, 1e-12);
}

// A comb: a bar 2 n long along X and 10 high with n slots, 1 wide, cut 7
// down from its top; slot 'deep' (if any) is cut 13 down, through the bar's
// bottom edge.
namespace {
std::vector<MbCartPoint> Comb(int n, int deep = -1) {
  std::vector<MbCartPoint> points = {{0, 0}, {2.0 * n, 0}, {2.0 * n, 10}};
  // The slots are laid from right to left because the outline is counter-clockwise and runs back
  // along the top. The default deep = -1 matches no k. The last point is (0.5, 10), so the closing
  // side slopes down to the origin.
  for (int k = n - 1; k >= 0; --k) {
    const double bottom = k == deep ? -3 : 3, left = 2.0 * k + 0.5, right = left + 1;
    points.insert(points.end(), {{right, 10}, {right, bottom}, {left, bottom}, {left, 10}});
  }
  return points;
}
}  // namespace

TEST(Contour, SelfIntersection) {
  struct Case { const char* what; std::vector<MbCartPoint> points; bool touchCounts; bool crosses; };
  // Comb(200) has 803 sides that come close to each other without meeting. The point that is not a
  // number checks that a real crossing is still found beside it, since ordered comparisons with
  // such a value are false. In the touching cases (1, 1) is visited twice, and touchCounts alone
  // decides the answer.
  const Case cases[] = {
      {"comb of 200 slots", Comb(200), true, false},
      {"comb with a slot through its bottom edge", Comb(200, 120), true, true},
      {"comb with its first slot through its bottom edge", Comb(200, 0), false, true},
      {"a bow tie with a point not a number", {{0, 0}, {2, 2}, {2, 0}, {0, 2}, {std::nan(""), 5}}, true, true},
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, true, true},
      {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true, false},
      {"touching at a vertex", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, true, true},
      {"touching at a vertex, crossings only", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}, false, false},
  };
  for (const Case& c : cases) {
    MbContour contour;
    contour.InitByPoints(c.points, true);
    EXPECT_EQ(contour.IsSelfIntersect(Math::lengthEpsilon, c.touchCounts), c.crosses) << c.what;
  }
  // An arc that swings across another segment.
  MbContour loop;
  loop.AddSegment(SPtr<MbCurve>(new MbLineSegment({-10, 0}, {10, 0})));
  loop.AddSegment(SPtr<MbCurve>(new MbLineSegment({10, 0}, {10, 5})));
  // The sense -1 takes the arc below its centre, down to (0, -5), so it crosses the bottom line y
  // = 0 at x = -sqrt(75) and x = sqrt(75), about 8.66 from the axis.
  loop.AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(0, 5), 10, MbCartPoint(10, 5), MbCartPoint(-10, 5), -1)));
  loop.AddSegment(SPtr<MbCurve>(new MbLineSegment({-10, 5}, {-10, 0})));
  loop.SetClosed(true);
  EXPECT_TRUE(loop.IsSelfIntersect());
}

TEST(Contour, TransformKeepsOrMirrorsTheArea) {
  SPtr<MbContour> rect = Rectangle(30, 20);
  FilletAllCorners(*rect, 4);
  const double area = rect->GetArea();
  rect->Rotate(MbCartPoint(100, 0), 1.0);
  EXPECT_NEAR(rect->GetArea(), area, 1e-9);
  MbMatrix mirror;
  // Negating x mirrors the plane and so reverses the direction of travel, which is why the area
  // changes sign. The arcs must change their sense with it, or the ends would no longer meet.
  mirror.SetEl(0, 0, -1);
  rect->Transform(mirror);
  EXPECT_NEAR(rect->GetArea(), -area, 1e-9);
  EXPECT_TRUE(rect->IsClosedContinuousC0(1e-9));
}

TEST(Contour, PointInside) {
  SPtr<MbContour> rect = Rectangle(10, 10);
  FilletAllCorners(*rect, 3);
  EXPECT_TRUE(rect->IsPointInside(MbCartPoint(0, 0)));
  EXPECT_TRUE(rect->IsPointInside(MbCartPoint(5, 0)));  // on the boundary
  // The rounding is centred at (2, 2) with radius 3, and this point lies about 4.1 from there,
  // though it is inside the bounding box.
  EXPECT_FALSE(rect->IsPointInside(MbCartPoint(4.9, 4.9)));  // cut off by the rounding
  EXPECT_FALSE(rect->IsPointInside(MbCartPoint(20, 0)));
}

} // namespace
