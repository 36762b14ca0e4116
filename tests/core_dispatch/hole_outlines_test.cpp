// The outline of holes that run into one another: what the circles cover
// together, traced as arcs of the circles.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "holes_fastenings/HoleOutlines.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Circles of one radius with their centres along X, `step` apart.
std::vector<HoleCircle> Row(int count, double step, double radius) {
  std::vector<HoleCircle> row;
  for (int i = 0; i < count; ++i) row.push_back({MbCartPoint(i * step, 0.0), radius});
  return row;
}

// Two circles of radius r, d apart, cover 2 pi r^2 less their lens.
double TwoCirclesArea(double r, double d) {
  return 2.0 * kPi * r * r - (2.0 * r * r * std::acos(d / (2.0 * r)) - d / 2.0 * std::sqrt(4.0 * r * r - d * d));
}

TEST(UniteCircles, OutlinesAndCirclesAlone) {
  struct Case {
    std::string what;
    std::vector<HoleCircle> circles;
    std::size_t outlines;
    std::vector<std::size_t> alone;
    double area;  // of the outlines together
  };
  const double slot = kPi * 11.0 * 11.0 + 22.0 * 19.0 * 0.03;  // 20 holes d22, 0.03 apart
  std::vector<HoleCircle> twoRows = Row(20, 0.03, 11.0);
  for (HoleCircle c : Row(20, 0.03, 11.0)) twoRows.push_back({MbCartPoint(c.centre.x, 100.0), c.radius});
  std::vector<HoleCircle> rowAndOneApart = Row(3, 7.0, 11.0);
  rowAndOneApart.push_back({MbCartPoint(100.0, 0.0), 5.0});
  const Case cases[] = {
      {"circles apart or touching stay circles", {{MbCartPoint(0, 0), 5.0}, {MbCartPoint(10, 0), 5.0}}, 0, {0, 1}, 0.0},
      {"two overlapping circles", Row(2, 7.0, 11.0), 1, {}, TwoCirclesArea(11.0, 7.0)},
      {"a circle within another is the other one",
       {{MbCartPoint(0, 0), 11.0}, {MbCartPoint(2, 1), 4.0}},
       0,
       {0},
       0.0},
      {"a row nearly on one place is a slot", Row(20, 0.03, 11.0), 1, {}, slot},
      {"two such rows are two slots", twoRows, 2, {}, 2.0 * slot},
      {"a run and a hole apart", rowAndOneApart, 1, {3}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<CircleUnion> united = UniteCircles(c.circles);
    ASSERT_TRUE(united);
    EXPECT_EQ(united->outlines.size(), c.outlines);
    EXPECT_EQ(united->alone, c.alone);
    double area = 0.0;
    for (const auto& outline : united->outlines) {
      EXPECT_TRUE(outline->IsClosedContinuousC0(1e-6));
      area += outline->GetArea();
    }
    if (c.area > 0.0) EXPECT_NEAR(area, c.area, 1e-6 * c.area);
  }
}

// Holes round a ring enclose steel none of them drills: no one outline says
// that, so the holes are drilled each on its own.
TEST(UniteCircles, RingRoundSteelIsNoPlainOutline) {
  std::vector<HoleCircle> ring;
  for (int k = 0; k < 12; ++k)
    ring.push_back({MbCartPoint(50.0 * std::cos(k * kPi / 6.0), 50.0 * std::sin(k * kPi / 6.0)), 15.0});
  EXPECT_FALSE(UniteCircles(ring));
}

}  // namespace
