/*
 * Builds section outlines from descriptor sizes and repairs gaps in contours. Most builders check
 * the sizes, lay out a sharp polygon and then round its corners; the I, T, U and L shapes first
 * find their sloped faces by crossing help lines. The C shape instead offsets its rounded inner
 * face by the wall and joins the two lines. Polygons stay in a unique_ptr until they are complete,
 * so a failed check or rounding frees them. The gap functions measure the widest gap first and
 * hand it to the kernel as the repair tolerance.
 */
#include "IFC/ProfileContours.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

#include <gemkern/MbArc.h>
#include <gemkern/MbLine.h>
#include <gemkern/MbLineSegment.h>

namespace {

// Serves both as the tolerance of the continuity tests and as the floor of the measured gap.
constexpr double kGapTolerance = 1e-6;
constexpr double kOffsetTolerance = 1e-6;

// Infinity would pass value > 0, hence the finiteness test; NaN fails both.
bool Positive(double value) { return std::isfinite(value) && value > 0.0; }

// A radius rounds a corner only when it is a positive number.
bool Rounds(double radius) { return Positive(radius); }

// A face at this slope still crosses the sides of the section.
bool UsableSlope(double angle) { return std::isfinite(angle) && std::fabs(angle) < Math::HALF_PI; }

bool Finite(const MbCartPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The bounds are half sizes and the comparison is strict, so a point on the bounding rectangle is
// refused. Callers pass 0 for a coordinate they do not want tested.
bool StrictlyInside(const MbCartPoint& p, double hw, double hd) {
  return Finite(p) && std::fabs(p.x) < hw && std::fabs(p.y) < hd;
}

// The closed polygon through the points, or null when the points do not
// bound a counter-clockwise area without crossing or touching themselves.
std::unique_ptr<MbContour> Polygon(const std::vector<MbCartPoint>& points) {
  for (const MbCartPoint& p : points)
    if (!Finite(p))
      return nullptr;
  auto contour = std::make_unique<MbContour>();
  // The corner indexes given to RoundCorners count on one segment per point, so any other segment
  // count is refused. The area test also turns down points listed clockwise, whose signed area is
  // not positive.
  if (!contour->InitByPoints(points, true) || contour->GetSegmentsCount() != points.size() ||
      !(contour->GetArea() > 0.0) || contour->IsSelfIntersect())
    return nullptr;
  return contour;
}

// Rounds the corner; false when a radius is asked for that the corner's
// sides cannot take (larger than the section).
bool Fillet(MbContour& contour, std::ptrdiff_t& index, double radius) {
  // Zero, negative or non-finite radii leave the corner sharp and count as success. Otherwise the
  // kernel call also moves the index, which RoundCorners relies on.
  return !Rounds(radius) || contour.FilletTwoSegments(index, radius);
}

// Rounds corners one after another: before each corner the index moves on by
// its step. A rounded corner leaves the index at its new arc and an unrounded
// one at its first segment, so one step reaches the next corner either way.
struct CornerStep {
  // Segments to move on before rounding; 0 stays at the starting corner, and more than 1 passes
  // over corners that remain sharp.
  std::ptrdiff_t step;
  double radius;
};

// Index n means the corner between segments n and n + 1. Starting at 1, rounding inserts an arc as
// segment 2 and leaves the index there; a step of 1 gives 3, the straight segment that was number
// 2, whose end is the next corner.
bool RoundCorners(MbContour& contour, std::ptrdiff_t index, std::initializer_list<CornerStep> corners) {
  for (const CornerStep& corner : corners) {
    index += corner.step;
    if (!Fillet(contour, index, corner.radius))
      return false;
  }
  return true;
}

// The section with its corners rounded; null when a radius does not fit.
MbContour* Rounded(std::unique_ptr<MbContour> contour, std::ptrdiff_t index, std::initializer_list<CornerStep> corners) {
  // Ownership goes to the caller on success; on failure the unique_ptr deletes the partly rounded
  // contour.
  if (!contour || !RoundCorners(*contour, index, corners))
    return nullptr;
  return contour.release();
}

// Rounds every corner of a contour (of an open one, the inner corners);
// false when the radius does not fit a corner.
bool RoundAllCorners(MbContour& contour, double radius) {
  if (!Rounds(radius) || contour.GetSegmentsCount() < 2)
    return true;
  // Evaluated again on each pass because every rounding adds a segment. A rectangle's corners are
  // met at indexes 0, 2, 4 and 6 while the count grows from 4 to 7. An open contour's last segment
  // has no successor, so its range ends one earlier.
  const auto last = [&contour] {
    const auto count = static_cast<std::ptrdiff_t>(contour.GetSegmentsCount());
    return contour.IsClosed() ? count - 1 : count - 2;
  };
  for (std::ptrdiff_t index = 0; index <= last(); ++index)
    if (!contour.FilletTwoSegments(index, radius))
      return false;
  return true;
}

// Starts at the lower left corner and runs counter-clockwise, as Polygon requires; a 300 by 300
// rectangle has its corners at plus and minus 150.
std::unique_ptr<MbContour> Rectangle(double width, double height) {
  const double hw = width / 2, hh = height / 2;
  return Polygon({{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
}

std::unique_ptr<MbContour> RoundedRectangle(double width, double height, double radius) {
  auto contour = Rectangle(width, height);
  if (contour && !RoundAllCorners(*contour, radius))
    return nullptr;
  return contour;
}

SPtr<MbContour> Circle(double radius) { return SPtr<MbContour>(new MbContour(MbArc(MbCartPoint(), radius), true)); }

// The region of an outer contour and a hole, the hole turned clockwise.
MbRegion* RegionWithHole(SPtr<MbContour> outer, SPtr<MbContour> inner) {
  // Both contours arrive running the same way, so reversing the hole alone sets them against each
  // other.
  inner->Inverse();
  return new MbRegion({std::move(outer), std::move(inner)}, true);
}

// The crossing of two help lines, or false when they never meet.
bool Cross(const MbLine& a, const MbLine& b, MbCartPoint& result) { return LineLine(a, b, result) == 1; }

MbCartPoint MirrorX(const MbCartPoint& p) { return {-p.x, p.y}; }
MbCartPoint MirrorY(const MbCartPoint& p) { return {p.x, -p.y}; }

// Inner face of the C shape: an open polyline from the lower lip round to the
// upper lip, its corners rounded.
MbContourPtr CShapeInnerFace(const aecmath::ProfileCShapeDesc& desc) {
  const double hw = desc.width / 2, hd = desc.depth / 2, t = desc.wallThickness, g = desc.girth;
  // Depth 400, width 300, wall 20 and girth 50 give (130, -150), (130, -180), (-130, -180), (-130,
  // 180), (130, 180) and (130, 150). The girth is measured from the outer face, so it includes the
  // wall.
  const MbCartPoint points[] = {{hw - t, g - hd}, {hw - t, t - hd}, {t - hw, t - hd},
                                {t - hw, hd - t}, {hw - t, hd - t}, {hw - t, hd - g}};
  // Left open between the two lips, so RoundAllCorners sees five segments and rounds the four
  // corners between them.
  MbContourPtr inner(new MbContour());
  for (std::size_t i = 0; i + 1 < std::size(points); ++i)
    inner->AddSegmentOrDeleteCurve(new MbLineSegment(points[i], points[i + 1]));
  return RoundAllCorners(*inner, desc.internalFilletRadius) ? inner : MbContourPtr();
}

bool ValidCShape(const aecmath::ProfileCShapeDesc& d) {
  // A wall thinner than the girth leaves the lip a length on the inner face, and twice the girth
  // below the depth keeps the lips apart: with girth 50 and depth 400, 300 remains between them.
  return Positive(d.depth) && Positive(d.width) && Positive(d.wallThickness) && Positive(d.girth) &&
         2 * d.wallThickness < d.width && 2 * d.wallThickness < d.depth && d.wallThickness < d.girth &&
         2 * d.girth < d.depth;
}

}  // namespace

namespace aecmath {

MbContour* createRectangleShapeContour(const ProfileRectangleDesc& desc) {
  if (!Positive(desc.width) || !Positive(desc.height))
    return nullptr;
  return Rectangle(desc.width, desc.height).release();
}

MbContour* createRoundedRectangleShapeContour(const ProfileRectangleDesc& desc, double radius) {
  // The radius has to be positive here, whereas the RoundedRectangle helper takes zero as a
  // request for sharp corners.
  if (!Positive(desc.width) || !Positive(desc.height) || !Positive(radius))
    return nullptr;
  return RoundedRectangle(desc.width, desc.height, radius).release();
}

MbRegion* createHollowRectangleShapeContour(const ProfileHollowRectangleDesc& desc) {
  const double wall = desc.wallThickness;
  // Twice the wall has to leave an opening: width 300 and wall 50 leave 200, while wall 150 is
  // refused.
  if (!Positive(desc.width) || !Positive(desc.depth) || !Positive(wall) || 2 * wall >= desc.width ||
      2 * wall >= desc.depth)
    return nullptr;
  SPtr<MbContour> outer(RoundedRectangle(desc.width, desc.depth, desc.outerFilletRadius).release());
  SPtr<MbContour> inner(
      RoundedRectangle(desc.width - 2 * wall, desc.depth - 2 * wall, desc.innerFilletRadius).release());
  if (!outer || !inner)
    return nullptr;
  return RegionWithHole(std::move(outer), std::move(inner));
}

MbContour* createEllipseShapeContour(const ProfileEllipseDesc& desc) {
  if (!Positive(desc.width) || !Positive(desc.depth))
    return nullptr;
  // The arc takes half-axes, so width 300 and depth 200 give 150 and 100.
  return new MbContour(MbArc(MbPlacement(), desc.width / 2, desc.depth / 2), true);
}

MbRegion* createHollowCircleShapeContour(const ProfileHollowCircleDesc& desc) {
  // The wall must be below the radius so that the hole keeps a positive one: 150 with wall 50
  // leaves 100.
  if (!Positive(desc.radius) || !Positive(desc.wallThickness) || desc.wallThickness >= desc.radius)
    return nullptr;
  return RegionWithHole(Circle(desc.radius), Circle(desc.radius - desc.wallThickness));
}

// Only the upper right root and tip are calculated; the other six inner points are reflections.
// With width 300, depth 400, both thicknesses 100 and no slope, root is (50, 100) and tip is (150,
// 100). A positive slope lowers the root and raises the tip, so the flange thins outwards while
// keeping its nominal thickness halfway along.
MbContour* createIShapeContour(const ProfileIShapeDesc& desc) {
  const double hw = desc.width / 2, hd = desc.depth / 2;
  const double t = desc.flangeThickness, hwt = desc.webThickness / 2;
  if (!Positive(hw) || !Positive(hd) || !Positive(t) || !Positive(hwt) || hwt >= hw || t >= hd ||
      !UsableSlope(desc.flangeSlope))
    return nullptr;
  // The inner face of the upper flange's right half, through its thickness
  // halfway along the flange.
  const MbLine flange(MbCartPoint(hw / 2, hd - t), desc.flangeSlope);
  const MbLine web(MbCartPoint(hwt, 0), Math::HALF_PI);
  const MbLine right(MbCartPoint(hw, 0), Math::HALF_PI);
  MbCartPoint root, tip;
  // The tip lies on x = hw and would fail a strict test, so its height alone is tested. Both
  // heights must be above 0, or the upper faces would meet their reflections from the lower
  // flange.
  if (!Cross(flange, web, root) || !Cross(flange, right, tip) || !StrictlyInside(root, hw, hd) || !(root.y > 0) ||
      !StrictlyInside({0, tip.y}, hw, hd) || !(tip.y > 0))
    return nullptr;
  const MbCartPoint lowerRoot = MirrorY(root), lowerTip = MirrorY(tip);
  const double r = desc.filletRadius, e = desc.flangeEdgeRadius;
  // Index 1 is the corner at lowerTip. The steps of 1 go on to lowerRoot, root and tip; the step
  // of 3 passes the two outer corners of the upper flange and lands on the mirrored tip. The order
  // of the points and the order of the steps must be changed together.
  return Rounded(Polygon({{-hw, -hd}, {hw, -hd}, lowerTip, lowerRoot, root, tip, {hw, hd}, {-hw, hd}, MirrorX(tip),
                          MirrorX(root), MirrorX(lowerRoot), MirrorX(lowerTip)}),
                 1, {{0, e}, {1, r}, {1, r}, {1, e}, {3, e}, {1, r}, {1, r}, {1, e}});
}

MbContour* createTShapeContour(const ProfileTShapeDesc& desc) {
  const double hd = desc.depth / 2, hw = desc.flangeWidth / 2;
  if (!Positive(hd) || !Positive(hw) || !Positive(desc.webThickness) || !Positive(desc.flangeThickness) ||
      !UsableSlope(desc.webSlope) || !UsableSlope(desc.flangeSlope))
    return nullptr;
  const MbLine bottom(MbCartPoint(0, -hd), 0.0);
  const MbLine right(MbCartPoint(hw, 0), Math::HALF_PI);
  // The web's side passes through half its thickness at mid-depth. A positive slope leans it
  // outwards going up, so the web is thickest at the flange.
  const MbLine web(MbCartPoint(desc.webThickness / 2, 0), Math::HALF_PI - desc.webSlope);
  const MbLine flange(MbCartPoint(desc.flangeWidth / 4, hd - desc.flangeThickness), desc.flangeSlope);
  MbCartPoint p1, p2, p3;
  if (!Cross(bottom, web, p1) || !Cross(web, flange, p2) || !Cross(flange, right, p3) || !(p1.x > 0) ||
      !StrictlyInside(p2, hw, hd) || !(p2.x > 0) || !StrictlyInside({0, p3.y}, hw, hd))
    return nullptr;
  // Index 0 is the corner at p1, and the step of 3 again skips the flange's two outer corners. The
  // final step reaches the mirrored p1, where the last segment meets the first.
  return Rounded(Polygon({MirrorX(p1), p1, p2, p3, {hw, hd}, {-hw, hd}, MirrorX(p3), MirrorX(p2)}), 0,
                 {{0, desc.webEdgeRadius}, {1, desc.filletRadius}, {1, desc.flangeEdgeRadius},
                  {3, desc.flangeEdgeRadius}, {1, desc.filletRadius}, {1, desc.webEdgeRadius}});
}

MbContour* createUShapeContour(const ProfileUShapeDesc& desc) {
  const double hd = desc.depth / 2, hw = desc.flangeWidth / 2;
  if (!Positive(hd) || !Positive(hw) || !Positive(desc.webThickness) || !Positive(desc.flangeThickness) ||
      desc.webThickness >= desc.flangeWidth || !UsableSlope(desc.flangeSlope))
    return nullptr;
  // The flange has its nominal thickness at x = 0, the middle of its width. The web stands at the
  // left edge, so with width 300 and web 100 its inner face is at x = -50.
  const MbLine flange(MbCartPoint(0, hd - desc.flangeThickness), desc.flangeSlope);
  const MbLine web(MbCartPoint(desc.webThickness - hw, 0), Math::HALF_PI);
  const MbLine right(MbCartPoint(hw, 0), Math::HALF_PI);
  MbCartPoint q1, q2;
  if (!Cross(flange, web, q1) || !Cross(flange, right, q2) || !StrictlyInside(q1, hw, hd) || !(q1.y > 0) ||
      !StrictlyInside({0, q2.y}, hw, hd) || !(q2.y > 0))
    return nullptr;
  // Starts at the lower flange tip and ends at the upper one; the four corners of the bounding
  // rectangle remain sharp.
  return Rounded(Polygon({{-hw, -hd}, {hw, -hd}, MirrorY(q2), MirrorY(q1), q1, q2, {hw, hd}, {-hw, hd}}), 1,
                 {{0, desc.edgeRadius}, {1, desc.filletRadius}, {1, desc.filletRadius}, {1, desc.edgeRadius}});
}

MbContour* createLShapeContour(const ProfileLShapeDesc& desc) {
  const double hd = desc.depth / 2, hw = desc.width / 2, t = desc.thickness;
  if (!Positive(hd) || !Positive(hw) || !Positive(t) || !UsableSlope(desc.legSlope))
    return nullptr;
  const MbLine right(MbCartPoint(hw, 0), Math::HALF_PI);
  const MbLine top(MbCartPoint(0, hd), 0.0);
  // The angles are chosen so that a positive slope thickens both legs towards their common corner.
  // Each leg has its nominal thickness where its inner face crosses an axis of the section.
  const MbLine vertical(MbCartPoint(t - hw, 0), desc.legSlope - Math::HALF_PI);
  const MbLine horizontal(MbCartPoint(0, t - hd), -desc.legSlope);
  MbCartPoint p2, p3, p4;
  // These tests also catch a thickness too large for the section, which is not compared with the
  // sizes beforehand. p2 lies on the right edge and p4 on the top edge, so each has just its other
  // coordinate tested.
  if (!Cross(horizontal, right, p2) || !Cross(horizontal, vertical, p3) || !Cross(vertical, top, p4) ||
      !StrictlyInside({0, p2.y}, hw, hd) || !StrictlyInside(p3, hw, hd) || !StrictlyInside({p4.x, 0}, hw, hd))
    return nullptr;
  return Rounded(Polygon({{-hw, -hd}, {hw, -hd}, p2, p3, p4, {-hw, hd}}), 1,
                 {{0, desc.edgeRadius}, {1, desc.filletRadius}, {1, desc.edgeRadius}});
}

MbContourPtr createCShapeContour(const ProfileCShapeDesc& desc) {
  if (!ValidCShape(desc))
    return {};
  const MbContourPtr inner = CShapeInnerFace(desc);
  if (!inner)
    return {};
  const MbContourPtr outer =
      OffsetContour(*inner, desc.wallThickness, kOffsetTolerance, kOffsetTolerance, true, Math::DefaultMathVersion);
  if (!outer)
    return {};
  // The offset runs the same way as the inner face, from lower to upper lip. Reversed, it starts
  // at the upper lip beside the inner face's end, so the joining segment closes that lip and
  // CloseByLineSeg closes the lower one. Without the reversal both joints would span the opening.
  outer->Inverse();
  MbContourPtr result(new MbContour());
  result->SegmentsAdd(inner, false);
  result->AddSegment(SPtr<MbCurve>(new MbLineSegment(inner->GetEndPoint(), outer->GetStartPoint())));
  result->SegmentsAdd(outer, false);
  result->CloseByLineSeg(true);
  return result;
}

MbContourPtr createContour(const std::vector<MbCartPoint>& points, bool closed) {
  MbContourPtr contour(new MbContour());
  if (points.size() == 1)
    contour->AddSegment(SPtr<MbCurve>(new MbLineSegment(points.front(), points.front())));
  else if (points.size() > 1)
    contour->InitByPoints(points, closed);
  return contour;
}

void removeContourGaps(MbContour& contour, bool shouldBeClosed) {
  // A closed and continuous contour is left alone; any other has its gaps
  // closed, and is marked closed first when it should be.
  if (contour.IsClosed() && contour.IsClosedContinuousC0(kGapTolerance))
    return;
  removeGapsInContour(contour, shouldBeClosed);
}

}  // namespace aecmath

double getMaxContourGap(const MbContour& contour, bool closed) {
  const std::size_t count = contour.GetSegmentsCount();
  // Four segments have four junctions when closed and three when open. The test for zero keeps the
  // unsigned count - 1 from wrapping round on an empty contour.
  const std::size_t junctions = closed ? count : (count > 0 ? count - 1 : 0);
  double gap = kGapTolerance;
  for (std::size_t i = 1; i <= junctions; ++i) {
    const MbCartPoint end = contour.GetSegment(i - 1)->GetEndPoint();
    // The remainder brings the last junction back to the first segment: with four segments, i = 4
    // compares the end of segment 3 with the start of segment 0.
    const MbCartPoint start = contour.GetSegment(i % count)->GetStartPoint();
    gap = std::max(gap, std::hypot(start.x - end.x, start.y - end.y));
  }
  return gap;
}

void removeGapsInContour(MbContour& contour, bool shouldBeClosed) {
  // The argument, not the contour's own closed state, decides whether the last-to-first distance
  // counts, so the tolerance covers that gap even when the contour is still open.
  const double gap = getMaxContourGap(contour, shouldBeClosed);
  if (shouldBeClosed)
    contour.SetClosed(true);
  RemoveContourGaps(contour, gap, false, false);
}

bool areThereAnyGapsInContour(const MbContour& contour, bool shouldBeClosed) {
  if (shouldBeClosed && !contour.IsClosed())
    return true;
  return !contour.IsClosedContinuousC0(kGapTolerance);
}
