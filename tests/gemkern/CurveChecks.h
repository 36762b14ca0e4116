#pragma once
// Checks shared by the curve tests.

#include <gemkern/MbCurve.h>

#include <gtest/gtest.h>

namespace curve_checks {

inline void ExpectPoint(const MbCartPoint& p, double x, double y, double eps = 1e-9) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
}

// Distance from p to the curve (by projection).
inline double DistanceToCurve(const MbCurve& curve, const MbCartPoint& p) {
  double t = curve.GetTMin();
  EXPECT_TRUE(curve.NearPointProjection(p, t, false));
  return curve.PointOn(t).DistanceToPoint(p);
}

// Every chord of the polygon stays within sag of the curve, and the polygon
// starts and ends at the curve's ends.
inline void ExpectPolygonWithinSag(const MbCurve& curve, double sag) {
  std::vector<MbCartPoint> points;
  curve.CalculatePolygon(sag, points);
  ASSERT_GE(points.size(), 2u);
  EXPECT_TRUE(points.front().IsSame(curve.GetStartPoint()));
  EXPECT_TRUE(points.back().IsSame(curve.GetEndPoint()));
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    EXPECT_LT(DistanceToCurve(curve, points[i]), 1e-9);
    EXPECT_LE(DistanceToCurve(curve, MiddlePoint(points[i], points[i + 1])), sag * (1 + 1e-9));
  }
}

} // namespace curve_checks
