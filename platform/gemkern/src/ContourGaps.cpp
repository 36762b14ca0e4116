// Closing small gaps between the segments of a contour.

#include "Carrier.h"

#include <gemkern/MbContour.h>

namespace {

// A copy of a line segment with one end moved.
SPtr<MbCurve> MovedLine(const MbCurve& line, const MbCartPoint* start, const MbCartPoint* end) {
  return SPtr<MbCurve>(new MbLineSegment(start ? *start : line.GetStartPoint(), end ? *end : line.GetEndPoint()));
}

bool IsLine(const MbCurve& c) { return c.IsA() == MbePlaneType::LineSegment; }

// A circular arc made to start at 'start' instead (through its middle to its end).
SPtr<MbCurve> ArcFrom(const MbCurve& arc, const MbCartPoint& start) {
  if (arc.IsA() != MbePlaneType::Arc || !static_cast<const MbArc&>(arc).IsCircle())
    return nullptr;
  const MbCartPoint middle = arc.PointOn(0.5 * (arc.GetTMin() + arc.GetTMax()));
  return MbArc::Create(start, middle, arc.GetEndPoint());
}

// Closes the junction before segment 'after' (its neighbour 'before' is the
// previous segment, cyclically). Gives the number of segments inserted.
std::size_t CloseJunction(std::vector<SPtr<MbCurve>>& segments, std::size_t before, std::size_t after,
                          bool insertLines) {
  const SPtr<MbCurve> a = segments[before];
  const SPtr<MbCurve> b = segments[after];
  const MbCartPoint end = a->GetEndPoint();
  const MbCartPoint start = b->GetStartPoint();
  if (!insertLines) {
    if (IsLine(*a) && IsLine(*b)) {
      const MbCartPoint middle = MiddlePoint(end, start);
      segments[before] = MovedLine(*a, nullptr, &middle);
      segments[after] = MovedLine(*b, &middle, nullptr);
      return 0;
    }
    if (IsLine(*a)) {
      segments[before] = MovedLine(*a, nullptr, &start);
      return 0;
    }
    if (IsLine(*b)) {
      segments[after] = MovedLine(*b, &end, nullptr);
      return 0;
    }
    if (SPtr<MbCurve> moved = ArcFrom(*b, end)) {
      segments[after] = moved;
      return 0;
    }
  }
  segments.insert(segments.begin() + static_cast<std::ptrdiff_t>(after == 0 ? segments.size() : after),
                  SPtr<MbCurve>(new MbLineSegment(end, start)));
  return 1;
}

} // namespace

std::size_t RemoveContourGaps(MbContour& contour, double gap, bool insertLines, bool removeDegenerate) {
  std::vector<SPtr<MbCurve>> segments = contour.GetSegments();
  if (removeDegenerate)
    for (std::size_t i = segments.size(); i-- > 0 && segments.size() > 1;)
      if (segments[i]->GetLength() < gap)
        segments.erase(segments.begin() + static_cast<std::ptrdiff_t>(i));
  std::size_t repaired = 0;
  const bool isClosed = contour.IsClosed();
  // Junctions before segments 1..n-1, then the closing one before segment 0.
  for (std::size_t after = 1; after <= segments.size() && segments.size() > (isClosed ? 0u : 1u); ++after) {
    const bool closing = after == segments.size();
    if (closing && !isClosed)
      break;
    const std::size_t at = closing ? 0 : after;
    const std::size_t before = closing ? segments.size() - 1 : after - 1;
    const double width = segments[before]->GetEndPoint().DistanceToPoint(segments[at]->GetStartPoint());
    if (width <= Math::lengthEpsilon || width > gap + Math::lengthEpsilon)
      continue;
    const std::size_t inserted = CloseJunction(segments, before, at, insertLines);
    after += inserted;
    ++repaired;
    if (closing)
      break;
  }
  contour.DeleteSegments();
  for (const SPtr<MbCurve>& s : segments)
    contour.AddSegment(s);
  contour.SetClosed(isClosed);
  return repaired;
}
