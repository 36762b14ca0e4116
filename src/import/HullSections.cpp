#include "import/HullSections.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "gemkern/MbArc.h"
#include "gemkern/MbRect.h"

namespace hullxml {
namespace {

constexpr double kEps = 1e-6;
// Directions of a round's ends and sides that count as one (radians): an
// export gives an arc by its height over the chord, rounded to a few decimals.
constexpr double kRoundAngleEps = 1e-3;

bool AllStraight(const MbContour& outline) {
  const auto& segments = outline.GetSegments();
  return std::all_of(segments.begin(), segments.end(), [](const SPtr<MbCurve>& s) { return s && s->IsStraight(); });
}

// A corner of the outline drawn with straight sides: where two sides meet,
// and the radius of the arc that rounds it (0 for a sharp corner).
struct Corner {
  MbCartPoint at;
  double radius = 0.0;
};

// A unit vector along U or along V.
bool AlongAnAxis(const MbVector& v) { return std::fabs(v.x) < kRoundAngleEps || std::fabs(v.y) < kRoundAngleEps; }

// The corner a quarter circle rounds (a root or a toe radius): where the
// straight sides before and after it would meet. Only for a round between
// sides along U and V that run into it without a kink.
std::optional<MbCartPoint> RoundedCorner(const MbCurve& before, const MbCurve& round, const MbCurve& after) {
  const auto* arc = dynamic_cast<const MbArc*>(&round);
  if (!arc || !arc->IsCircle() || !before.IsStraight() || !after.IsStraight()) return std::nullopt;
  const MbVector from = arc->GetLimitTangent(1);
  if (before.GetLimitTangent(2).Angle(from) > kRoundAngleEps ||
      arc->GetLimitTangent(2).Angle(after.GetLimitTangent(1)) > kRoundAngleEps || !AlongAnAxis(from) ||
      std::fabs(arc->GetSweep() - Math::PI / 2) > kRoundAngleEps)
    return std::nullopt;
  const MbCartPoint start = arc->GetLimitPoint(1), end = arc->GetLimitPoint(2);
  // The side along U keeps its V, the side along V its U.
  return std::fabs(from.x) > std::fabs(from.y) ? MbCartPoint(end.x, start.y) : MbCartPoint(start.x, end.y);
}

// Whether b lies on the straight way from a to c, going on past a.
bool MidRun(const MbCartPoint& a, const MbCartPoint& b, const MbCartPoint& c) {
  const MbVector in = b - a, out = c - b;
  return std::fabs(in.x * out.y - in.y * out.x) <= kEps * in.Length() * out.Length() && in.x * out.x + in.y * out.y >= 0;
}

// The corners of an outline of straight sides, some of whose corners may be
// rounded by quarter circles between sides along U and V; none for any other
// outline. A point in the middle of a straight run is no corner.
std::optional<std::vector<Corner>> CornersOf(const MbContour& outline) {
  const std::size_t n = outline.GetSegmentsCount();
  std::vector<Corner> points;
  for (std::size_t i = 0; i < n; ++i) {
    const SPtr<MbCurve>& side = outline.GetSegment(i);
    const SPtr<MbCurve>& before = outline.GetSegment((i + n - 1) % n);
    const SPtr<MbCurve>& after = outline.GetSegment((i + 1) % n);
    if (!side || !before || !after) return std::nullopt;
    if (side->IsStraight()) {
      points.push_back({side->GetLimitPoint(1), 0.0});
      continue;
    }
    const std::optional<MbCartPoint> corner = RoundedCorner(*before, *side, *after);
    if (!corner) return std::nullopt;
    points.push_back({*corner, static_cast<const MbArc&>(*side).GetRadius()});
  }
  std::vector<Corner> corners;
  for (std::size_t i = 0; i < points.size(); ++i)
    if (!MidRun(points[(i + points.size() - 1) % points.size()].at, points[i].at, points[(i + 1) % points.size()].at))
      corners.push_back(points[i]);
  return corners;
}

// The side from corner i to the next (i counted round the outline).
MbVector SideOf(const std::vector<Corner>& corners, std::size_t i) {
  return corners[(i + 1) % corners.size()].at - corners[i % corners.size()].at;
}

// Four sides, each square to the next (in any direction).
bool IsRectangle(const std::vector<Corner>& corners) {
  if (corners.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const MbVector a = SideOf(corners, i), b = SideOf(corners, i + 1);
    if (std::fabs(a.x * b.x + a.y * b.y) > kEps * (a.Length() + b.Length())) return false;
  }
  return true;
}

// Every side runs along U or along V.
bool AlongTheAxes(const std::vector<Corner>& corners) {
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const MbVector side = SideOf(corners, i);
    if (std::fabs(side.x) > kEps && std::fabs(side.y) > kEps) return false;
  }
  return true;
}

bool OnTheBox(const MbCartPoint& p, const MbRect& box) {
  return std::fabs(p.x - box.left) < kEps || std::fabs(p.x - box.right) < kEps || std::fabs(p.y - box.bottom) < kEps ||
         std::fabs(p.y - box.top) < kEps;
}

// The corners where web and flange meet: those off the outline's box.
std::vector<Corner> InnerCorners(const std::vector<Corner>& corners, const MbRect& box) {
  std::vector<Corner> inner;
  for (const Corner& corner : corners)
    if (!OnTheBox(corner.at, box)) inner.push_back(corner);
  return inner;
}

// How far a corner is from the nearer of the box's bottom and top.
double FromBottomOrTop(const MbCartPoint& p, const MbRect& box) { return std::min(p.y - box.bottom, box.top - p.y); }

// An angle: six corners, one of them inner. A T-bar: eight, two of them
// inner at one height, with the web between them running to the box's far
// side (a channel has two inner corners at one height too).
bool DescribeAngleOrTBar(const std::vector<Corner>& corners, const MbRect& box, SectionSizes& sizes) {
  const std::vector<Corner> inner = InnerCorners(corners, box);
  if (corners.size() == 6 && inner.size() == 1) {
    const MbCartPoint& at = inner[0].at;
    sizes.shape = SectionShape::angle;
    sizes.webThickness = std::min(at.x - box.left, box.right - at.x);
    sizes.flangeThickness = FromBottomOrTop(at, box);
    sizes.rootRadius = inner[0].radius;
    sizes.flangeOnTop = box.top - at.y < at.y - box.bottom;
    sizes.webOnLeft = at.x - box.left < box.right - at.x;
    return true;
  }
  if (corners.size() != 8 || inner.size() != 2 || std::fabs(inner[0].at.y - inner[1].at.y) >= kEps) return false;
  const bool flangeOnTop = box.top - inner[0].at.y < inner[0].at.y - box.bottom;
  const double webFrom = std::min(inner[0].at.x, inner[1].at.x), webTo = std::max(inner[0].at.x, inner[1].at.x);
  for (const Corner& corner : corners)
    if (std::fabs(corner.at.y - (flangeOnTop ? box.bottom : box.top)) < kEps &&
        (corner.at.x < webFrom - kEps || corner.at.x > webTo + kEps))
      return false;
  sizes.shape = SectionShape::tBar;
  sizes.webThickness = webTo - webFrom;
  sizes.flangeThickness = FromBottomOrTop(inner[0].at, box);
  sizes.rootRadius = std::max(inner[0].radius, inner[1].radius);
  sizes.flangeOnTop = flangeOnTop;
  return true;
}

// The side of the box a straight side of the outline lies on; none for a
// side off the box and for an arc.
BoxSide BoxSideOf(const MbCurve& side, const MbRect& box) {
  if (!side.IsStraight()) return BoxSide::none;
  const MbCartPoint a = side.GetLimitPoint(1), b = side.GetLimitPoint(2);
  const auto both = [](double p, double q, double at) { return std::fabs(p - at) < kEps && std::fabs(q - at) < kEps; };
  if (both(a.x, b.x, box.left)) return BoxSide::left;
  if (both(a.x, b.x, box.right)) return BoxSide::right;
  if (both(a.y, b.y, box.bottom)) return BoxSide::bottom;
  if (both(a.y, b.y, box.top)) return BoxSide::top;
  return BoxSide::none;
}

// The longest straight side of the outline on one side of its box (0 when
// none lies there).
double LongestOn(const MbContour& outline, const MbRect& box, BoxSide on) {
  double longest = 0.0;
  for (const SPtr<MbCurve>& side : outline.GetSegments())
    if (side && BoxSideOf(*side, box) == on) longest = std::max(longest, side->GetLength());
  return longest;
}

// The side of the box the outline's longest straight side lies on (the
// sides of the web first when two are as long).
BoxSide FlatSide(const MbContour& outline, const MbRect& box) {
  BoxSide flat = BoxSide::none;
  double longest = kEps;
  for (const BoxSide side : {BoxSide::left, BoxSide::right, BoxSide::bottom, BoxSide::top}) {
    const double length = LongestOn(outline, box, side);
    if (length > longest + kEps) {
      flat = side;
      longest = length;
    }
  }
  return flat;
}

// The width of the foot a web stands on: a straight side on the box's bottom
// whose neighbours rise from it higher than it is wide; 0 without one.
double WebFootWidth(const MbContour& outline, const MbRect& box) {
  const std::size_t n = outline.GetSegmentsCount();
  for (std::size_t i = 0; i < n; ++i) {
    const SPtr<MbCurve>& foot = outline.GetSegment(i);
    const SPtr<MbCurve>& before = outline.GetSegment((i + n - 1) % n);
    const SPtr<MbCurve>& after = outline.GetSegment((i + 1) % n);
    if (!foot || !before || !after || BoxSideOf(*foot, box) != BoxSide::bottom) continue;
    const double width = foot->GetLength();
    const double rise = std::min(before->GetLimitPoint(1).y, after->GetLimitPoint(2).y) - box.bottom;
    if (rise > width) return width;
  }
  return 0.0;
}

}  // namespace

SectionSizes DescribeSection(const MbContour& outline) {
  SectionSizes sizes;
  MbRect box;
  outline.AddYourGabaritTo(box);
  if (box.IsEmpty() || outline.GetSegmentsCount() == 0) return sizes;
  sizes.height = box.GetHeight();
  sizes.width = box.GetWidth();
  const std::optional<std::vector<Corner>> corners = CornersOf(outline);
  if (AllStraight(outline) && corners && IsRectangle(*corners)) {
    sizes.shape = SectionShape::flatBar;
    sizes.webThickness = sizes.width;
    return sizes;
  }
  if (corners && AlongTheAxes(*corners) && DescribeAngleOrTBar(*corners, box, sizes)) return sizes;
  sizes.webThickness = WebFootWidth(outline, box);
  sizes.flatSide = FlatSide(outline, box);
  return sizes;
}

}  // namespace hullxml
