// Regions: outer contour with holes.

#include "CurveChecks.h"

#include <gemkern/MbArc.h>
#include <gemkern/MbRegion.h>

#include <gtest/gtest.h>

namespace {

// Builds regions from an outline and holes and checks their area, centroid, correctness and
// ownership of contours. Area is a signed sum over the contours, so it relies on the outline
// running counter-clockwise and the holes clockwise. Box makes counter-clockwise contours and
// Reversed turns them for use as holes. The second argument of the MbRegion constructor decides
// whether the contours are shared (true) or copied (false).
constexpr double kPi = Math::PI;
using curve_checks::ExpectPoint;

SPtr<MbContour> Box(double x0, double y0, double x1, double y1) {
  SPtr<MbContour> c(new MbContour());
  c->InitByPoints({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
  return c;
}

SPtr<MbContour> Circle(double r) { return SPtr<MbContour>(new MbContour(MbArc(MbCartPoint(0, 0), r), true)); }

// The pointer is passed by value but the contour is not copied: the caller's contour itself is
// turned.
SPtr<MbContour> Reversed(SPtr<MbContour> c) {
  c->Inverse();
  return c;
}

TEST(Region, AreaAndCentroidWithHoles) {
  struct Case {
    const char* what;
    std::vector<SPtr<MbContour>> contours;
    double area;
    MbCartPoint centroid;
  };
  // Hole areas are subtracted: 300 * 300 - 200 * 200 = 50000. In the last row each centroid
  // coordinate is (500000 - 16000) / 9600, about 50.42, pushed away from the hole.
  const Case cases[] = {
      {"hollow square 300, wall 50", {Box(-150, -150, 150, 150), Reversed(Box(-100, -100, 100, 100))}, 50000, {0, 0}},
      {"hollow circle", {Circle(150), Reversed(Circle(100))}, kPi * (150 * 150 - 100 * 100), {0, 0}},
      // A 100 x 100 square with an off-centre 20 x 20 hole at (30..50, 30..50).
      {"hole off centre", {Box(0, 0, 100, 100), Reversed(Box(30, 30, 50, 50))}, 9600,
       {(10000 * 50 - 400 * 40) / 9600.0, (10000 * 50 - 400 * 40) / 9600.0}},
  };
  for (const Case& c : cases) {
    MbRegion region(c.contours, true);
    EXPECT_TRUE(region.IsCorrect()) << c.what;
    // The tolerance is relative: for an area of 50000 it is 0.0005.
    EXPECT_NEAR(region.GetArea(), c.area, 1e-8 * c.area) << c.what;
    ExpectPoint(region.GetCentroid(), c.centroid.x, c.centroid.y, 1e-9);
    // Rotating the region keeps its area and turns its centroid along.
    region.Rotate(MbCartPoint(0, 0), kPi / 2);
    EXPECT_NEAR(region.GetArea(), c.area, 1e-8 * c.area) << c.what;
    // A quarter turn about the origin takes (x, y) to (-y, x).
    ExpectPoint(region.GetCentroid(), -c.centroid.y, c.centroid.x, 1e-9);
  }
}

TEST(Region, SetCorrectOrdersAndOrientsWithoutTouchingTheCallersContours) {
  const SPtr<MbContour> hole = Box(-1, -1, 1, 1);   // counter-clockwise: wrong for a hole
  const SPtr<MbContour> outer = Reversed(Box(-5, -5, 5, 5));  // clockwise: wrong for the outline
  MbRegion region({hole, outer}, true);
  EXPECT_FALSE(region.IsCorrect());
  EXPECT_NEAR(region.GetArea(), 4 - 100, 1e-12);  // the first contour counts as the outline
  EXPECT_TRUE(region.SetCorrect());
  EXPECT_GT(region.GetContour(0)->GetArea(), 0);
  EXPECT_LT(region.GetContour(1)->GetArea(), 0);
  EXPECT_NEAR(region.GetArea(), 96, 1e-12);
  EXPECT_GT(hole->GetArea(), 0);   // shared contours are not turned in place
  EXPECT_LT(outer->GetArea(), 0);
}

TEST(Region, IncorrectRegions) {
  struct Case { const char* what; std::vector<SPtr<MbContour>> contours; };
  const SPtr<MbContour> open = Box(0, 0, 10, 10);
  open->SetClosed(false);
  MbContour bowTie;
  // The edges (0, 0)-(2, 2) and (2, 0)-(0, 2) cross at (1, 1).
  bowTie.InitByPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  const Case cases[] = {
      {"empty", {}},
      {"hole outside the outline", {Box(0, 0, 10, 10), Reversed(Box(20, 20, 30, 30))}},
      {"open outline", {open}},
      {"self-crossing outline", {SPtr<MbContour>(new MbContour(bowTie, true))}},
  };
  for (const Case& c : cases) {
    MbRegion region(c.contours, true);
    // SetCorrect can reorder and turn contours, but that cures none of these cases.
    region.SetCorrect();
    EXPECT_FALSE(region.IsCorrect()) << c.what;
  }
}

TEST(Region, CopiesOwnTheirContours) {
  const SPtr<MbContour> box = Box(0, 0, 2, 2);
  MbRegion copied({box}, false);
  EXPECT_NE(copied.GetContour(0), box);
  // The null contour is dropped, so the count is 1.
  MbRegion shared({box, nullptr}, true);
  EXPECT_EQ(shared.GetContoursCount(), 1u);
  EXPECT_EQ(shared.GetContour(0), box);
  // Copying a region duplicates even shared contours, so moving the clone leaves box in place.
  MbRegion clone(shared);
  clone.Move(MbVector(10, 0));
  EXPECT_NEAR(box->GetGabarit().left, 0, 1e-12);
  EXPECT_NEAR(clone.GetGabarit().left, 10, 1e-12);
  EXPECT_NEAR(MbRegion(*box).GetArea(), 4, 1e-12);
}

} // namespace
