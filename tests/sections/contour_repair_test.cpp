// Contours from point lists, the widest gap of a contour and its repair.
#include <gtest/gtest.h>

#include <gemkern/MbLineSegment.h>

#include "IFC/ProfileContours.h"

using namespace aecmath;

namespace {

using Segment = std::pair<MbCartPoint, MbCartPoint>;

// Joins the segments exactly as given, so neighbouring ends may lie apart. The closed argument
// only sets the mark: no closing segment is added and no point moves.
MbContourPtr Chain(const std::vector<Segment>& segments, bool closed) {
  MbContourPtr contour(new MbContour());
  for (const auto& [from, to] : segments)
    contour->AddSegment(SPtr<MbCurve>(new MbLineSegment(from, to)));
  contour->SetClosed(closed);
  return contour;
}

// A 100 x 50 rectangle whose third side starts 'gap' away from the end of the second.
MbContourPtr RectangleWithGap(double gap, bool closed) {
  // With gap 0.5 the third side starts at (100, 50.5) instead of (100, 50). The other junctions,
  // including the closing one, meet exactly.
  return Chain({{{0, 0}, {100, 0}}, {{100, 0}, {100, 50}}, {{100, 50 + gap}, {0, 50}}, {{0, 50}, {0, 0}}}, closed);
}

// Three sides of a square with the fourth missing up to 'gap'.
MbContourPtr OpenLoop(double gap) {
  // The inner junctions meet, so the only gap is the closing one, from (0, gap) back to (0, 0).
  return Chain({{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, gap}}}, false);
}

}  // namespace

TEST(ContourRepair, CreateContourJoinsThePointsInOrder) {
  const MbCartPoint a(0, 0), b(10, 0), c(10, 5);
  struct Case {
    std::vector<MbCartPoint> points;
    bool closed;
    std::size_t segments;
  };
  // An open list of n points gives n - 1 segments and a closed one n, unless the last point
  // repeats the first, when no extra closing segment is added. The last case shows that "repeats"
  // is meant within LengthEps: the point is about 0.71 * LengthEps off.
  const Case cases[] = {
      {{}, true, 0},
      {{a, b, c}, true, 3},
      {{a, b, c}, false, 2},
      {{a, b, c, a}, true, 3},
      {{a, b, a}, true, 2},
      {{a, b, c, {Math::LengthEps / 2, -Math::LengthEps / 2}}, true, 3},
  };
  for (const Case& k : cases) {
    const MbContourPtr contour = createContour(k.points, k.closed);
    ASSERT_TRUE(contour);
    ASSERT_EQ(contour->GetSegmentsCount(), k.segments) << k.points.size() << " points, closed " << k.closed;
    // Writing i + 1 < size keeps the empty list from wrapping around below zero. The closing
    // segment has no next point in the list and is checked separately after the loop.
    for (std::size_t i = 0; i + 1 < k.points.size() && i < k.segments; ++i) {
      EXPECT_TRUE(contour->GetSegment(i)->GetStartPoint().IsSame(k.points[i]));
      EXPECT_TRUE(contour->GetSegment(i)->GetEndPoint().IsSame(k.points[i + 1]));
    }
  }
  const MbContourPtr closedTriangle = createContour({a, b, c}, true);
  EXPECT_TRUE(closedTriangle->GetSegment(2)->GetEndPoint().IsSame(a));
  EXPECT_TRUE(closedTriangle->IsClosedContinuousC0());
}

// Unlike the empty list, a single point still yields a segment, one of zero length.
TEST(ContourRepair, CreateContourOfOnePointIsOneSegmentOntoItself) {
  const MbContourPtr contour = createContour({{3, 4}}, true);
  ASSERT_EQ(contour->GetSegmentsCount(), 1u);
  EXPECT_TRUE(contour->GetSegment(0)->GetStartPoint().IsSame({3, 4}));
  EXPECT_TRUE(contour->GetSegment(0)->GetEndPoint().IsSame({3, 4}));
}

TEST(ContourRepair, MaxGapIsTheWidestJunction) {
  // The result never falls below 1e-6, even for a sound or an empty contour, so callers cannot
  // read it as zero for "no gap".
  EXPECT_EQ(getMaxContourGap(*RectangleWithGap(0, true), true), 1e-6);
  EXPECT_EQ(getMaxContourGap(MbContour(), true), 1e-6);
  EXPECT_EQ(getMaxContourGap(MbContour(), false), 1e-6);
  EXPECT_DOUBLE_EQ(getMaxContourGap(*RectangleWithGap(0.5, true), true), 0.5);
  // Inner junctions count whether or not the contour is taken as closed.
  EXPECT_DOUBLE_EQ(getMaxContourGap(*RectangleWithGap(0.5, false), false), 0.5);
  // The closing junction counts only for a closed contour.
  EXPECT_EQ(getMaxContourGap(*OpenLoop(2), false), 1e-6);
  EXPECT_DOUBLE_EQ(getMaxContourGap(*OpenLoop(2), true), 2);
}

TEST(ContourRepair, GapsAreFoundWhereverTheContourIsNotClosedAndContinuous) {
  EXPECT_FALSE(areThereAnyGapsInContour(*RectangleWithGap(0, true), true));
  EXPECT_FALSE(areThereAnyGapsInContour(*RectangleWithGap(0, true), false));
  EXPECT_TRUE(areThereAnyGapsInContour(*RectangleWithGap(0.5, true), false));
  // All four ends meet here, but the contour is not marked closed, and that alone counts as a gap.
  EXPECT_TRUE(areThereAnyGapsInContour(*RectangleWithGap(0, false), true));
  // Passing false does not excuse an open contour: its inner junctions are sound and it is still
  // reported.
  EXPECT_TRUE(areThereAnyGapsInContour(*OpenLoop(0.1), false));
}

TEST(ContourRepair, RemoveGapsInContourClosesEveryGap) {
  const MbContourPtr inner = RectangleWithGap(0.5, true);
  // The contour is already marked closed, so false does not keep its gap from being mended.
  removeGapsInContour(*inner, false);
  EXPECT_FALSE(areThereAnyGapsInContour(*inner, true));

  const MbContourPtr loop = OpenLoop(0.3);
  removeGapsInContour(*loop, true);
  EXPECT_TRUE(loop->IsClosed());
  EXPECT_FALSE(areThereAnyGapsInContour(*loop, true));
  // Closing may shift an end by up to the gap, and 0.3 along a side of 10 changes the area by no
  // more than 3. Which end moves is left open.
  EXPECT_NEAR(loop->GetArea(), 100, 10 * 0.3);
}

TEST(ContourRepair, RemoveContourGapsLeavesASoundContourAlone) {
  const MbContourPtr contour = RectangleWithGap(0, true);
  // Copies the pointers, not the curves. Equality afterwards means that no segment was replaced.
  const std::vector<SPtr<MbCurve>> before = contour->GetSegments();
  removeContourGaps(*contour, true);
  EXPECT_EQ(contour->GetSegments(), before);
  // A curve moved in place would keep its pointer, so a point is checked as well.
  EXPECT_TRUE(contour->GetSegment(2)->GetStartPoint().IsSame({100, 50}));
}

TEST(ContourRepair, RemoveContourGapsClosesWhatShouldBeClosed) {
  const MbContourPtr loop = OpenLoop(0.2);
  removeContourGaps(*loop, true);
  EXPECT_TRUE(loop->IsClosed());
  EXPECT_TRUE(loop->IsClosedContinuousC0(1e-6));

  const MbContourPtr closed = RectangleWithGap(0.5, true);
  // The contour's own closed mark is enough to have it closed, even with the argument false.
  removeContourGaps(*closed, false);
  EXPECT_TRUE(closed->IsClosedContinuousC0(1e-6));
  EXPECT_NEAR(closed->GetArea(), 5000, 0.5 * 100);
}

TEST(ContourRepair, RemoveContourGapsKeepsAnOpenContourOpen) {
  const MbContourPtr polyline =
      Chain({{{0, 0}, {10, 0}}, {{10, 0.1}, {10, 10}}, {{10, 10}, {20, 10}}}, false);
  removeContourGaps(*polyline, false);
  EXPECT_FALSE(polyline->IsClosed());
  ASSERT_EQ(polyline->GetSegmentsCount(), 3u);
  // Only the meeting is required, not which of the two ends moves. The free ends below have to
  // stay where they were.
  EXPECT_TRUE(polyline->GetSegment(0)->GetEndPoint().IsSame(polyline->GetSegment(1)->GetStartPoint(), 1e-9));
  EXPECT_TRUE(polyline->GetSegment(0)->GetStartPoint().IsSame({0, 0}));
  EXPECT_TRUE(polyline->GetSegment(2)->GetEndPoint().IsSame({20, 10}));
}
