#include "import/HullSections.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gemkern/MbRect.h"

namespace hullxml {
namespace {

constexpr double kEps = 1e-6;

bool AllStraight(const MbContour& outline) {
  const auto& segments = outline.GetSegments();
  return std::all_of(segments.begin(), segments.end(), [](const SPtr<MbCurve>& s) { return s && s->IsStraight(); });
}

MbVector SideOf(const MbContour& outline, std::size_t i) {
  const SPtr<MbCurve>& side = outline.GetSegment(i);
  return side->GetLimitPoint(2) - side->GetLimitPoint(1);
}

// Four straight sides, each square to the next (in any direction).
bool IsRectangle(const MbContour& outline) {
  if (outline.GetSegmentsCount() != 4 || !AllStraight(outline)) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const MbVector a = SideOf(outline, i), b = SideOf(outline, (i + 1) % 4);
    if (std::fabs(a.x * b.x + a.y * b.y) > kEps * (a.Length() + b.Length())) return false;
  }
  return true;
}

// Every side runs along U or along V.
bool AlongTheAxes(const MbContour& outline) {
  for (std::size_t i = 0; i < outline.GetSegmentsCount(); ++i) {
    const MbVector side = SideOf(outline, i);
    if (std::fabs(side.x) > kEps && std::fabs(side.y) > kEps) return false;
  }
  return true;
}

bool OnTheBox(const MbCartPoint& p, const MbRect& box) {
  return std::fabs(p.x - box.left) < kEps || std::fabs(p.x - box.right) < kEps || std::fabs(p.y - box.bottom) < kEps ||
         std::fabs(p.y - box.top) < kEps;
}

// The corners where web and flange meet: those off the outline's box.
std::vector<MbCartPoint> InnerCorners(const MbContour& outline, const MbRect& box) {
  std::vector<MbCartPoint> inner;
  for (const SPtr<MbCurve>& side : outline.GetSegments())
    if (!OnTheBox(side->GetLimitPoint(1), box)) inner.push_back(side->GetLimitPoint(1));
  return inner;
}

// How far a corner is from the nearer of the box's bottom and top.
double FromBottomOrTop(const MbCartPoint& p, const MbRect& box) { return std::min(p.y - box.bottom, box.top - p.y); }

// The foot a bulb flat's web stands on: a straight side on the box's bottom.
const MbCurve* Foot(const MbContour& outline, const MbRect& box) {
  for (const SPtr<MbCurve>& side : outline.GetSegments())
    if (side && side->IsStraight() && std::fabs(side->GetLimitPoint(1).y - box.bottom) < kEps &&
        std::fabs(side->GetLimitPoint(2).y - box.bottom) < kEps)
      return side.get();
  return nullptr;
}

// The longest straight side along the box's top: an angle's or a T-bar's
// flange, never a bulb flat's head.
double TopSide(const MbContour& outline, const MbRect& box) {
  double longest = 0.0;
  for (const SPtr<MbCurve>& side : outline.GetSegments())
    if (side && side->IsStraight() && std::fabs(side->GetLimitPoint(1).y - box.top) < kEps &&
        std::fabs(side->GetLimitPoint(2).y - box.top) < kEps)
      longest = std::max(longest, std::fabs(side->GetLimitPoint(2).x - side->GetLimitPoint(1).x));
  return longest;
}

}  // namespace

SectionSizes DescribeSection(const MbContour& outline) {
  SectionSizes sizes;
  MbRect box;
  outline.AddYourGabaritTo(box);
  if (box.IsEmpty() || outline.GetSegmentsCount() == 0) return sizes;
  sizes.height = box.GetHeight();
  sizes.width = box.GetWidth();
  if (IsRectangle(outline)) {
    sizes.shape = SectionShape::flatBar;
    sizes.webThickness = sizes.width;
    return sizes;
  }
  if (!AllStraight(outline)) {
    const MbCurve* foot = Foot(outline, box);
    const double from = foot ? std::min(foot->GetLimitPoint(1).x, foot->GetLimitPoint(2).x) : 0.0;
    const double to = foot ? std::max(foot->GetLimitPoint(1).x, foot->GetLimitPoint(2).x) : 0.0;
    // A flange with rounded corners is no bulb, though its web stands on a foot.
    if (to - from > kEps && to - from < sizes.width - kEps && TopSide(outline, box) <= to - from + kEps) {
      sizes.shape = SectionShape::bulbFlat;
      sizes.webThickness = to - from;
      sizes.webOnLeft = std::fabs(from - box.left) < kEps;
    }
    return sizes;
  }
  if (!AlongTheAxes(outline)) return sizes;
  const std::vector<MbCartPoint> inner = InnerCorners(outline, box);
  if (outline.GetSegmentsCount() == 6 && inner.size() == 1) {
    sizes.shape = SectionShape::angle;
    sizes.webThickness = std::min(inner[0].x - box.left, box.right - inner[0].x);
    sizes.flangeThickness = FromBottomOrTop(inner[0], box);
    sizes.flangeOnTop = box.top - inner[0].y < inner[0].y - box.bottom;
    sizes.webOnLeft = inner[0].x - box.left < box.right - inner[0].x;
  } else if (outline.GetSegmentsCount() == 8 && inner.size() == 2 && std::fabs(inner[0].y - inner[1].y) < kEps) {
    sizes.shape = SectionShape::tBar;
    sizes.webThickness = std::fabs(inner[0].x - inner[1].x);
    sizes.flangeThickness = FromBottomOrTop(inner[0], box);
    sizes.flangeOnTop = box.top - inner[0].y < inner[0].y - box.bottom;
  }
  return sizes;
}

}  // namespace hullxml
