// Plane curves: line segments, arcs, polylines.

#include "CurveChecks.h"

#include <gemkern/MbArc.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbLine.h>
#include <gemkern/MbLineSegment.h>
#include <gemkern/MbPolyline.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks plane curves by building small shapes whose lengths, areas and points can be worked out
// by hand, then comparing them with what the curve methods return. Points go through the helpers
// from CurveChecks.h, and signed areas through ClosedArea, which shuts an open curve with its
// chord. Parameters differ by curve: a segment runs from 0 to 1, a polyline by one unit per piece,
// and an arc by angle in radians. Trimmed takes two such parameters and a direction, 1 along the
// curve or -1 against it. The tests share no state, so their order does not matter.
constexpr double kPi = Math::PI;

using curve_checks::DistanceToCurve;
using curve_checks::ExpectPoint;
using curve_checks::ExpectPolygonWithinSag;

// A single open curve has no area of its own, so the chord from its end back to its start is added
// to close the loop. Counter-clockwise loops come out positive. The moments are only there because
// the call needs them. On a closed curve the chord has no length and adds nothing.
double ClosedArea(const MbCurve& curve) {
  double area = 0, mx = 0, my = 0;
  const MbCartPoint origin;
  curve.AddAreaIntegrals(origin, area, mx, my);
  MbLineSegment(curve.GetEndPoint(), curve.GetStartPoint()).AddAreaIntegrals(origin, area, mx, my);
  return area;
}

TEST(LineSegment, PointsLengthProjectionTrim) {
  const MbLineSegment s(MbCartPoint(1, 1), MbCartPoint(4, 5));
  EXPECT_DOUBLE_EQ(s.GetLength(), 5.0);
  ExpectPoint(s.PointOn(0.5), 2.5, 3);
  ExpectPoint(s.PointOn(7.0), 4, 5);  // clamped
  // The tangent is a unit vector: (3, 4) / 5 = (0.6, 0.8).
  EXPECT_TRUE(s.GetLimitTangent(1).IsSame(MbVector(0.6, 0.8)));
  double t = 0;
  // The last argument lets the result leave the curve. The raw parameter is (7, 7) * (3, 4) / 25 =
  // 49 / 25 = 1.96, which is cut to 1 when extension is off.
  ASSERT_TRUE(s.NearPointProjection(MbCartPoint(8, 8), t, false));
  EXPECT_DOUBLE_EQ(t, 1.0);
  ASSERT_TRUE(s.NearPointProjection(MbCartPoint(8, 8), t, true));
  EXPECT_NEAR(t, 1.96, 1e-12);  // beyond the end, on the extension

  const SPtr<MbCurve> forward = s.Trimmed(0.25, 0.75, 1);
  ASSERT_TRUE(forward);
  ExpectPoint(forward->GetStartPoint(), 1.75, 2);
  ExpectPoint(forward->GetEndPoint(), 3.25, 4);
  // With direction -1 the first parameter must be the larger one, and the piece starts there.
  const SPtr<MbCurve> backward = s.Trimmed(0.75, 0.25, -1);
  ASSERT_TRUE(backward);
  ExpectPoint(backward->GetStartPoint(), 3.25, 4);
  EXPECT_FALSE(s.Trimmed(0.75, 0.25, 1));  // open curve, wrong order
  // Equal parameters leave nothing of an open curve; on a closed one they mean a full turn, as the
  // circle below shows.
  EXPECT_FALSE(s.Trimmed(0.5, 0.5, 1));
  ExpectPoint(s.Trimmed(-3, 9, 1)->GetStartPoint(), 1, 1);  // clamped into range
}

TEST(Line, CrossingOfConstructionLines) {
  // Starts at a point that is no answer below, so a result that was not written would show.
  MbCartPoint p(7, 7);
  EXPECT_EQ(LineLine(MbLine(MbCartPoint(0, -5), 0.0), MbLine(MbCartPoint(3, 0), kPi / 2), p), 1);
  ExpectPoint(p, 3, -5);
  // The angles differ by half a turn, so the lines are parallel with opposite directions; that
  // gives 0 crossings and must not write p.
  EXPECT_EQ(LineLine(MbLine(MbCartPoint(0, 0), 0.3), MbLine(MbCartPoint(0, 1), 0.3 + kPi), p), 0);
  ExpectPoint(p, 3, -5);  // untouched
  EXPECT_EQ(LineLine(MbLine(MbCartPoint(0, 0), kPi / 4), MbLine(MbCartPoint(2, 0), 3 * kPi / 4), p), 1);
  ExpectPoint(p, 1, 1);
}

TEST(Arc, CircleThroughThreePoints) {
  // The order of the points decides the direction: the first two rows use the same three points
  // from opposite ends.
  struct Case { MbCartPoint p1, p2, p3; MbCartPoint centre; double radius; bool clockwise; };
  const Case cases[] = {
      {{1, 0}, {0, 1}, {-1, 0}, {0, 0}, 1.0, false},
      {{-1, 0}, {0, 1}, {1, 0}, {0, 0}, 1.0, true},
      {{5, 2}, {3, 4}, {1, 2}, {3, 2}, 2.0, false},
      {{0, -2}, {2, 0}, {0, 2}, {0, 0}, 2.0, false},
  };
  for (const Case& c : cases) {
    const SPtr<MbArc> arc = MbArc::Create(c.p1, c.p2, c.p3);
    ASSERT_TRUE(arc);
    ExpectPoint(arc->GetCentre(), c.centre.x, c.centre.y);
    EXPECT_NEAR(arc->GetRadius(), c.radius, 1e-12);
    EXPECT_EQ(arc->IsClockwise(), c.clockwise);
    EXPECT_TRUE(arc->GetStartPoint().IsSame(c.p1, 1e-9));
    EXPECT_TRUE(arc->GetEndPoint().IsSame(c.p3, 1e-9));
    // Each row is a half circle, and the other half has the same ends, centre and radius. The
    // middle point tells them apart.
    EXPECT_LT(DistanceToCurve(*arc, c.p2), 1e-9);  // passes through the middle point
  }
  EXPECT_FALSE(MbArc::Create({0, 0}, {1, 1}, {2, 2}));  // collinear
  EXPECT_FALSE(MbArc::Create({0, 0}, {0, 0}, {2, 2}));  // coincident
  EXPECT_FALSE(MbArc::Create({0, 0}, {1, 1}, {0, 0}));
}

TEST(Arc, SweepDirectionAndInverse) {
  // The two points only give directions from the centre: (1, 0) lies at distance 1, yet the radius
  // is 2. The length is 2 * pi / 2 = pi.
  const MbArc ccw(MbCartPoint(0, 0), 2.0, MbCartPoint(1, 0), MbCartPoint(0, 1), 1);
  EXPECT_NEAR(ccw.GetSweep(), kPi / 2, 1e-12);
  EXPECT_NEAR(ccw.GetLength(), kPi, 1e-12);
  ExpectPoint(ccw.PointOn(ccw.GetTMin() + kPi / 4), std::sqrt(2.0), std::sqrt(2.0));
  // Same ends, but travelled clockwise: the sweep is 2 pi - pi / 2, and its middle lies 135
  // degrees below the X axis.
  const MbArc cw(MbCartPoint(0, 0), 2.0, MbCartPoint(1, 0), MbCartPoint(0, 1), -1);
  EXPECT_NEAR(cw.GetSweep(), 1.5 * kPi, 1e-12);
  ExpectPoint(cw.PointOn(0.5 * (cw.GetTMin() + cw.GetTMax())), -std::sqrt(2.0), -std::sqrt(2.0));

  MbArc reversed(ccw);
  reversed.Inverse();
  EXPECT_TRUE(reversed.IsClockwise());
  EXPECT_TRUE(reversed.GetStartPoint().IsSame(ccw.GetEndPoint()));
  EXPECT_TRUE(reversed.GetEndPoint().IsSame(ccw.GetStartPoint()));
  // The parameter still grows along the reversed arc: it starts at 90 degrees, and pi / 4 further
  // on is 45 degrees.
  ExpectPoint(reversed.PointOn(reversed.GetTMin() + kPi / 4), std::sqrt(2.0), std::sqrt(2.0));
  EXPECT_NEAR(ClosedArea(ccw), -ClosedArea(reversed), 1e-12);
  // Quarter disc minus the triangle under the chord.
  EXPECT_NEAR(ClosedArea(ccw), kPi - 2.0, 1e-12);
}

TEST(Arc, AreaLengthAndCentroidOfFullCurves) {
  struct Case { MbArc arc; double area, length; };
  const double ellipseLength = 9.688448220547675;  // perimeter of half axes 2 and 1
  const Case cases[] = {
      {MbArc(MbCartPoint(3, -1), 2.0), 4 * kPi, 4 * kPi},
      {MbArc(MbPlacement(MbCartPoint(1, 1), 0.4), 2.0, 1.0), 2 * kPi, ellipseLength},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(c.arc.IsClosed());
    double area = 0, mx = 0, my = 0;
    c.arc.AddAreaIntegrals(MbCartPoint(), area, mx, my);
    EXPECT_NEAR(area, c.area, 1e-12);
    // The integrals are taken about (0, 0), so moment divided by area gives the centroid in
    // absolute coordinates, which for a full circle or ellipse is its centre.
    EXPECT_NEAR(mx / area, c.arc.GetCentre().x, 1e-12);
    EXPECT_NEAR(my / area, c.arc.GetCentre().y, 1e-12);
    EXPECT_NEAR(c.arc.GetLength(), c.length, 1e-9);
  }
}

// An outline's area is summed alone where its moments are not wanted: it
// must be the very sum the moments' pass makes, or an outline could turn
// one way when measured and the other when its centroid is taken.
TEST(Curve, AreaAloneIsTheAreaOfTheIntegrals) {
  const MbArc arc(MbCartPoint(3, -1), 2.0, MbCartPoint(5, -1), MbCartPoint(3, 1), 1);
  const MbArc ellipse(MbPlacement(MbCartPoint(1, 1), 0.4), 2.0, 1.0, 0.3, 2.9);
  const MbLineSegment segment(MbCartPoint(-2, 7), MbCartPoint(4, -3));
  const MbPolyline polyline({{0, 0}, {4, 1}, {5, 6}, {-1, 3}}, true);
  MbContour contour;  // a line and the arc beyond it
  ASSERT_TRUE(contour.AddSegment(SPtr<MbCurve>(new MbLineSegment(MbCartPoint(3, 1), MbCartPoint(5, -1)))));
  // The contour holds its pieces through SPtr, which deletes them, so it gets a heap copy and not
  // the arc on the stack. The arc starts at (5, -1), where the line ends.
  ASSERT_TRUE(contour.AddSegment(SPtr<MbCurve>(new MbArc(arc))));
  const MbCurve* curves[] = {&arc, &ellipse, &segment, &polyline, &contour};
  for (const MbCurve* curve : curves) {
    // The integral of an open curve depends on the origin, so agreement is checked at two of them.
    for (const MbCartPoint origin : {MbCartPoint(), MbCartPoint(0.7, -2.5)}) {
      double area = 0.25, mx = 0, my = 0;  // added to what is there
      curve->AddAreaIntegrals(origin, area, mx, my);
      double alone = 0.25;
      curve->AddArea(origin, alone);
      // Exact equality: a tolerance would accept two sums built in different ways. The check after
      // it rules out that both calls added nothing.
      EXPECT_EQ(alone, area);
      EXPECT_NE(alone, 0.25);
    }
  }
}

TEST(Arc, TransformsKeepThePointsOnTheCurve) {
  const MbArc arc(MbCartPoint(1, 2), 3.0, MbCartPoint(4, 2), MbCartPoint(1, 5), 1);
  // A product applies its left factor first, so the first case rotates and then shifts.
  const MbMatrix cases[] = {
      MbMatrix::Rotation(MbCartPoint(5, 5), 0.7) * MbMatrix::Translation(MbVector(-3, 1)),
      [] { MbMatrix m; m.SetEl(1, 1, -1.0); return m; }(),        // mirror in the X axis
      [] { MbMatrix m; m.SetEl(0, 0, 2.0); return m; }(),         // stretch: an ellipse
      [] { MbMatrix m; m.SetEl(1, 0, 0.5); return m; }(),         // shear
  };
  for (const MbMatrix& m : cases) {
    MbArc moved(arc);
    moved.Transform(m);
    EXPECT_TRUE(moved.GetStartPoint().IsSame(m.Apply(arc.GetStartPoint()), 1e-9));
    EXPECT_TRUE(moved.GetEndPoint().IsSame(m.Apply(arc.GetEndPoint()), 1e-9));
    for (int i = 1; i < 10; ++i) {
      const double t = arc.GetTMin() + arc.GetSweep() * i / 10;
      // Compares by distance to the curve and not by parameter, since equal parameters need not
      // give matching points once a circle has become an ellipse.
      EXPECT_LT(DistanceToCurve(moved, m.Apply(arc.PointOn(t))), 1e-9);
    }
    // Area scales with the determinant (a mirror reverses the direction).
    EXPECT_NEAR(ClosedArea(moved), ClosedArea(arc) * m.Determinant(), 1e-9);
  }
}

TEST(Arc, GabaritPolygonTrimProjection) {
  const MbArc quarter(MbCartPoint(0, 0), 1.0, MbCartPoint(1, -1), MbCartPoint(1, 1), 1);  // -45..45 degrees
  const MbRect box = quarter.GetGabarit();
  EXPECT_NEAR(box.right, 1.0, 1e-12);  // passes through angle 0
  EXPECT_NEAR(box.left, std::sqrt(0.5), 1e-12);
  // The quarter turn puts the half axis of 3 along Y, so the box is 2 wide and 6 high.
  const MbArc ellipse(MbPlacement(MbCartPoint(0, 0), kPi / 2), 3.0, 1.0);
  EXPECT_TRUE(ellipse.GetGabarit().IsSame(MbRect(-1, -3, 1, 3), 1e-12));

  for (double sag : {0.1, 1e-3, 1e-5})
    ExpectPolygonWithinSag(MbArc(MbCartPoint(2, 2), 50.0, MbCartPoint(3, 2), MbCartPoint(2, 1), -1), sag);
  ExpectPolygonWithinSag(MbArc(MbPlacement(MbCartPoint(0, 0), 0.3), 40.0, 5.0, 0.2, 2.5), 0.01);

  const MbArc circle(MbCartPoint(0, 0), 1.0);
  // From 270 degrees forward to 90 degrees the piece passes parameter 0, so it must be joined over
  // the seam: half a turn with its middle at (1, 0).
  const SPtr<MbCurve> acrossSeam = circle.Trimmed(1.5 * kPi, 0.5 * kPi, 1);
  ASSERT_TRUE(acrossSeam);
  EXPECT_NEAR(acrossSeam->GetLength(), kPi, 1e-12);
  ExpectPoint(acrossSeam->PointOn(0.5 * (acrossSeam->GetTMin() + acrossSeam->GetTMax())), 1, 0);
  const SPtr<MbCurve> fullTurn = circle.Trimmed(1.0, 1.0, 1);
  ASSERT_TRUE(fullTurn);
  EXPECT_TRUE(fullTurn->IsClosed());
  const SPtr<MbCurve> backwards = circle.Trimmed(0.5 * kPi, 0.0, -1);
  ASSERT_TRUE(backwards);
  ExpectPoint(backwards->GetStartPoint(), 0, 1);
  ExpectPoint(backwards->GetEndPoint(), 1, 0);
  EXPECT_FALSE(quarter.Trimmed(0.5, 0.1, 1));

  double t = 0;
  ASSERT_TRUE(quarter.NearPointProjection(MbCartPoint(-5, 0.1), t, false));  // beyond the ends: nearer end
  ExpectPoint(quarter.PointOn(t), std::sqrt(0.5), std::sqrt(0.5));
  // The nearest point of the whole circle is (-1, 0) at angle pi, outside the arc's own -45 to 45
  // degrees.
  ASSERT_TRUE(quarter.NearPointProjection(MbCartPoint(-5, 0), t, true));
  EXPECT_NEAR(t, kPi, 1e-12);  // on the extension of the arc to its circle
  const MbArc ellipseArc(MbPlacement(MbCartPoint(0, 0), 0.0), 3.0, 1.0, 0.0, kPi);
  ASSERT_TRUE(ellipseArc.NearPointProjection(MbCartPoint(0, 5), t, false));
  ExpectPoint(ellipseArc.PointOn(t), 0, 1);
}

TEST(Polyline, PiecesInverseTrim) {
  MbPolyline open({{0, 0}, {4, 0}, {4, 3}}, false);
  EXPECT_DOUBLE_EQ(open.GetLength(), 7.0);
  EXPECT_DOUBLE_EQ(open.GetTMax(), 2.0);
  ExpectPoint(open.PointOn(1.5), 4, 1.5);
  // Half of the first piece and half of the second: 2 + 1.5 = 3.5.
  const SPtr<MbCurve> piece = open.Trimmed(0.5, 1.5, 1);
  ASSERT_TRUE(piece);
  EXPECT_DOUBLE_EQ(piece->GetLength(), 3.5);
  EXPECT_FALSE(open.IsStraight());
  EXPECT_TRUE(MbPolyline({{0, 0}, {1, 1}, {3, 3}}, false).IsStraight());

  // The closed flag adds the piece from (4, 3) back to (0, 0), of length 5, giving 12.
  MbPolyline ring({{0, 0}, {4, 0}, {4, 3}}, true);
  EXPECT_DOUBLE_EQ(ring.GetLength(), 12.0);
  EXPECT_NEAR(ClosedArea(ring), 6.0, 1e-12);
  ring.Inverse();
  ExpectPoint(ring.GetStartPoint(), 0, 0);  // the start stays
  EXPECT_NEAR(ClosedArea(ring), -6.0, 1e-12);
  // After the reversal the last piece has length 4 and the first has length 5, so the halves on
  // either side of the seam are 2 and 2.5.
  const SPtr<MbCurve> wrap = ring.Trimmed(2.5, 0.5, 1);  // across the seam
  ASSERT_TRUE(wrap);
  EXPECT_NEAR(wrap->GetLength(), 2.5 + 2.0, 1e-12);

  // With one point there is no piece: the length is zero, a parameter still yields the point, and
  // there is nothing to trim.
  const MbPolyline single({{1, 1}}, false);
  ExpectPoint(single.PointOn(0.3), 1, 1);
  EXPECT_EQ(single.GetLength(), 0.0);
  EXPECT_FALSE(single.Trimmed(0, 1, 1));
}

} // namespace
