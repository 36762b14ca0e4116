// Curves of space.

#include <gemkern/MbArc.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbPlaneCurve.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Largest distance from the middle of a chord of the polygon to the arc's circle.
double WorstSag(const MbArc3D& arc, const std::vector<MbCartPoint3D>& points) {
  // Starting at zero means points outside the circle, whose difference is negative, do not count,
  // and fewer than two points give 0. With both ends of a chord on the circle, its middle is where
  // the chord lies farthest from the arc.
  double worst = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    worst = std::max(worst, arc.GetRadius() - arc.GetCentre().DistanceToPoint(MiddlePoint(points[i - 1], points[i])));
  return worst;
}

SPtr<MbCurve3D> Line(const MbCartPoint3D& a, const MbCartPoint3D& b) {
  return SPtr<MbCurve3D>(new MbLineSegment3D(a, b));
}

} // namespace

TEST(Arc3D, ThroughThreePoints) {
  const MbCartPoint3D p1(10, 0, 5), p2(0, 10, 5), p3(-10, 0, 5);
  const SPtr<MbArc3D> arc = MbArc3D::Create(p1, p2, p3);
  ASSERT_TRUE(arc);
  EXPECT_NEAR(arc->GetRadius(), 10, 1e-12);
  EXPECT_TRUE(arc->GetCentre().IsSame(MbCartPoint3D(0, 0, 5), 1e-12));
  EXPECT_TRUE(arc->GetLimitPoint(1).IsSame(p1, 1e-12));
  EXPECT_TRUE(arc->GetLimitPoint(2).IsSame(p3, 1e-12));
  // The middle parameter meets p2 only because p2 lies halfway round, at 90 degrees of a half
  // circle from 0 to 180. A less even choice of points would break this check though the arc were
  // right.
  EXPECT_TRUE(arc->PointOn((arc->GetTMin() + arc->GetTMax()) / 2).IsSame(p2, 1e-12));
  EXPECT_NEAR(arc->GetLength(), 10 * Math::PI, 1e-12);
  EXPECT_TRUE(arc->GetLimitTangent(1).IsSame(MbVector3D(0, 1, 0), 1e-12));
  EXPECT_FALSE(arc->IsClosed());
  EXPECT_FALSE(arc->IsStraight());

  // The other way round through the same points.
  const SPtr<MbArc3D> back = MbArc3D::Create(p3, p2, p1);
  ASSERT_TRUE(back);
  // Leaving (-10, 0) towards (0, 10) also heads along +Y, so the start tangent equals that of the
  // first arc although the turn is opposite.
  EXPECT_TRUE(back->GetLimitTangent(1).IsSame(MbVector3D(0, 1, 0), 1e-12));

  // No circle passes through three points in line, and two equal points leave the circle
  // undetermined, so both calls must give a null pointer.
  EXPECT_FALSE(MbArc3D::Create(p1, MbCartPoint3D(0, 0, 5), p3));
  EXPECT_FALSE(MbArc3D::Create(p1, p1, p3));
}

TEST(Arc3D, PolygonKeepsTheSag) {
  // The arc spans 2.7 radians. A chord with sag s covers at most 2 * acos(1 - s / 50), so with
  // vertices on the circle the three sags need at least 3, 10 and 68 chords, and the point count
  // must grow at each pass.
  const MbArc3D arc(MbPlacement3D(), 50, 0.2, 2.9);
  std::size_t previous = 0;
  for (double sag : {5.0, 0.5, 0.01}) {
    std::vector<MbCartPoint3D> points;
    arc.CalculatePolygon(MbStepData(ist_SpaceStep, sag), points);
    EXPECT_LE(WorstSag(arc, points), sag);
    EXPECT_GT(points.size(), previous);
    EXPECT_TRUE(points.front().IsSame(arc.GetLimitPoint(1)));
    EXPECT_TRUE(points.back().IsSame(arc.GetLimitPoint(2)));
    previous = points.size();
  }
}

TEST(Arc3D, TransformScalesTheRadius) {
  MbArc3D arc(MbPlacement3D(MbCartPoint3D(1, 0, 0)), 2, 0, Math::HALF_PI);
  MbMatrix3D m = MbMatrix3D::Scaling(3);
  // The move comes after the scaling, so z ends at 7, not 21. The arc's end (1, 2, 0) becomes (3,
  // 6, 0), then (3, 6, 7).
  m.Move(MbVector3D(0, 0, 7));
  arc.Transform(m);
  EXPECT_NEAR(arc.GetRadius(), 6, 1e-12);
  EXPECT_TRUE(arc.GetLimitPoint(2).IsSame(MbCartPoint3D(3, 6, 7), 1e-12));
}

TEST(Polyline3D, ParameterAndShape) {
  const MbPolyline3D open({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false);
  // Each piece takes one unit of parameter whatever its length, so 1.5 is halfway along the second
  // piece and the derivative there is that piece's whole vector.
  EXPECT_EQ(open.GetTMax(), 2);
  EXPECT_TRUE(open.PointOn(1.5).IsSame(MbCartPoint3D(10, 5, 0)));
  EXPECT_TRUE(open.FirstDer(1.5).IsSame(MbVector3D(0, 10, 0)));
  EXPECT_NEAR(open.GetLength(), 20, 1e-12);
  EXPECT_FALSE(open.IsClosed());
  EXPECT_FALSE(open.IsStraight());

  // The repeated closing point is dropped: three pieces.
  const MbPolyline3D closed({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}}, true);
  EXPECT_EQ(closed.GetPointsCount(), 3u);
  EXPECT_EQ(closed.GetTMax(), 3);
  EXPECT_TRUE(closed.IsClosed());
  EXPECT_TRUE(closed.PointOn(3).IsSame(MbCartPoint3D()));

  EXPECT_TRUE(MbPolyline3D({{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}, false).IsStraight());
  // Points in line are not enough: the last piece turns back, so the polyline is not straight.
  EXPECT_FALSE(MbPolyline3D({{0, 0, 0}, {3, 3, 3}, {1, 1, 1}}, false).IsStraight());
  // Degenerate input makes a point, not a crash.
  const MbPolyline3D none({}, false);
  EXPECT_EQ(none.GetTMax(), 0);
  EXPECT_TRUE(none.PointOn(5).IsSame(MbCartPoint3D()));
}

TEST(Contour3D, SegmentsCoverOneUnitOfParameterEach) {
  MbContour3D contour;
  ASSERT_TRUE(contour.AddSegment(Line({0, 0, 0}, {10, 0, 0})));
  // The arc runs from (10, 0, 0), where the line ends, through (15, 5, 0) to (10, 10, 0).
  const SPtr<MbCurve3D> arc(new MbArc3D(MbPlacement3D(MbCartPoint3D(10, 5, 0)), 5, -Math::HALF_PI, Math::HALF_PI));
  ASSERT_TRUE(contour.AddSegment(arc));
  EXPECT_FALSE(contour.AddSegment(Line({0, 0, 0}, {1, 0, 0})));  // does not start at the end
  EXPECT_EQ(contour.GetSegmentsCount(), 2u);

  EXPECT_EQ(contour.GetTMax(), 2);
  EXPECT_TRUE(contour.PointOn(0.5).IsSame(MbCartPoint3D(5, 0, 0)));
  EXPECT_TRUE(contour.PointOn(1.5).IsSame(MbCartPoint3D(15, 5, 0), 1e-12));
  // Derivatives are by the contour's parameter: the arc's range is pi.
  EXPECT_TRUE(contour.FirstDer(1.5).IsSame(MbVector3D(0, 5 * Math::PI, 0), 1e-12));
  EXPECT_NEAR(contour.GetLength(), 10 + 5 * Math::PI, 1e-12);
  EXPECT_FALSE(contour.IsStraight());

  std::vector<MbCartPoint3D> points;
  contour.CalculatePolygon(MbStepData(ist_SpaceStep, 0.1), points);
  EXPECT_TRUE(points.front().IsSame(MbCartPoint3D()));
  EXPECT_TRUE(points.back().IsSame(MbCartPoint3D(10, 10, 0), 1e-12));
  // The joint ends one segment and starts the next, yet must appear once in the polygon.
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_FALSE(points[i].IsSame(points[i - 1]));

  const SPtr<MbCurve3D> copy = contour.Duplicate();
  // Only a copy with segments of its own passes: moving it must leave the original's end at z = 0.
  copy->Transform(MbMatrix3D::Translation(MbVector3D(0, 0, 1)));
  EXPECT_TRUE(contour.GetLimitPoint(2).IsSame(MbCartPoint3D(10, 10, 0), 1e-12));
  EXPECT_TRUE(copy->GetLimitPoint(2).IsSame(MbCartPoint3D(10, 10, 1), 1e-12));
}

TEST(Contour3D, Straightness) {
  MbContour3D along;
  along.AddSegment(Line({0, 0, 0}, {5, 5, 0}));
  along.AddSegment(Line({5, 5, 0}, {9, 9, 0}));
  EXPECT_TRUE(along.IsStraight());

  MbContour3D back;
  back.AddSegment(Line({0, 0, 0}, {5, 5, 0}));
  back.AddSegment(Line({5, 5, 0}, {2, 2, 0}));
  EXPECT_FALSE(back.IsStraight());
  EXPECT_FALSE(MbContour3D().IsStraight());
}

TEST(PlaneCurve, LaysAPlaneCurveOnAPlacement) {
  // The vectors are the normal and the X axis. Their cross product gives Y = (0, 0, 1), so the
  // drawing's (30, 40) lands at (30, 0, 140).
  const MbPlacement3D place(MbCartPoint3D(0, 0, 100), MbVector3D(0, -1, 0), MbVector3D(1, 0, 0));
  SPtr<MbContour> drawn(new MbContour);
  drawn->InitByPoints({{0, 0}, {30, 0}, {30, 40}}, false);
  MbPlaneCurve curve(place, *drawn, true);
  EXPECT_TRUE(curve.GetLimitPoint(2).IsSame(MbCartPoint3D(30, 0, 140)));
  EXPECT_TRUE(curve.GetLimitTangent(2).IsSame(MbVector3D(0, 0, 1)));
  EXPECT_NEAR(curve.GetLength(), 70, 1e-12);
  EXPECT_FALSE(curve.IsStraight());
  std::vector<MbCartPoint3D> points;
  curve.CalculatePolygon(MbStepData(), points);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_TRUE(points[1].IsSame(MbCartPoint3D(30, 0, 100)));

  // A scale changes this curve only, not the shared drawing.
  curve.Transform(MbMatrix3D::Scaling(2));
  EXPECT_NEAR(curve.GetLength(), 140, 1e-12);
  // The placement's origin is scaled too, from z = 100 to 200, and the drawing's height of 40
  // becomes 80, hence 280.
  EXPECT_TRUE(curve.GetLimitPoint(2).IsSame(MbCartPoint3D(60, 0, 280)));
  EXPECT_NEAR(drawn->GetLength(), 70, 1e-12);

  // A curve not held by any SPtr is copied even when asked to share.
  const MbContour onStack(*drawn, true);
  const MbPlaneCurve copied(place, onStack, true);
  // Addresses are compared because a copy has the same shape, so points could not tell it from a
  // shared curve.
  EXPECT_NE(&copied.GetCurve(), &onStack);
}
