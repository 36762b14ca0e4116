// Lines and circles that carry contour segments.

#include "Carrier.h"

#include <cmath>

namespace gemkern_detail {

// Reduces line segments and circular arcs to their full line or circle, so that shifting,
// projecting and crossing them become plain geometry. CarrierOf takes the carrier from a curve,
// the methods of Carrier work on it without changing it, and SegmentOn cuts a finished piece from
// it between two points. A missing result shows as an empty optional or an empty list.
std::optional<Carrier> CarrierOf(const MbCurve& curve) {
  if (curve.IsA() == MbePlaneType::LineSegment) {
    const auto& line = static_cast<const MbLineSegment&>(curve);
    Carrier c;
    c.point = line.GetPoint1();
    c.direction = line.GetPoint2() - line.GetPoint1();
    if (!c.direction.Normalize() || line.GetLength() < Math::lengthEpsilon)
      return std::nullopt;
    return c;
  }
  if (curve.IsA() == MbePlaneType::Arc) {
    const auto& arc = static_cast<const MbArc&>(curve);
    if (!arc.IsCircle() || arc.GetRadius() < Math::lengthEpsilon)
      return std::nullopt;
    Carrier c;
    c.isLine = false;
    c.point = arc.GetCentre();
    c.radius = arc.GetRadius();
    c.sense = arc.IsClockwise() ? -1 : 1;
    return c;
  }
  return std::nullopt;
}

std::optional<Carrier> Carrier::Offset(double d) const {
  Carrier c = *this;
  if (isLine) {
    c.point += direction.Perpendicular() * d;
    return c;
  }
  // Left of a counter-clockwise circle is its inside.
  c.radius = radius - sense * d;
  // With radius 10 and d = 2 a counter-clockwise circle shrinks to 8 and a clockwise one grows to
  // 12; d = 10 would shrink the first to a point.
  if (c.radius <= 0.0)
    return std::nullopt;
  return c;
}

MbCartPoint Carrier::Project(const MbCartPoint& p) const {
  if (isLine)
    return point + direction * ((p - point) * direction);
  MbVector r = p - point;
  // From the centre all points of the circle are equally near, so the one in the +X direction is
  // taken.
  if (!r.Normalize())
    r = MbVector(1.0, 0.0);
  return point + r * radius;
}

namespace {

std::vector<MbCartPoint> LineCircle(const Carrier& line, const Carrier& circle) {
  const MbCartPoint foot = line.Project(circle.point);
  const double h = foot.DistanceToPoint(circle.point);
  const double tol = Math::lengthEpsilon * std::max(1.0, circle.radius);
  if (h > circle.radius + tol)
    return {};
  // Within the tolerance h may exceed the radius, which would put a negative number under the
  // root.
  const double half = std::sqrt(std::max(0.0, circle.radius * circle.radius - h * h));
  if (half <= tol)
    return {foot};
  return {foot - line.direction * half, foot + line.direction * half};
}

std::vector<MbCartPoint> CircleCircle(const Carrier& a, const Carrier& b) {
  const MbVector d = b.point - a.point;
  const double dist = d.Length();
  const double tol = Math::lengthEpsilon * std::max({1.0, a.radius, b.radius});
  if (dist < Math::NULL_LENGTH || dist > a.radius + b.radius + tol || dist < std::fabs(a.radius - b.radius) - tol)
    return {};
  // Distance from a's centre to the common chord: radii 3 and 4 at distance 5 give 18 / 10 = 1.8,
  // and half the chord is 2.4.
  const double along = (dist * dist + a.radius * a.radius - b.radius * b.radius) / (2.0 * dist);
  const double half = std::sqrt(std::max(0.0, a.radius * a.radius - along * along));
  const MbVector u = d / dist;
  const MbCartPoint base = a.point + u * along;
  if (half <= tol)
    return {base};
  return {base + u.Perpendicular() * half, base - u.Perpendicular() * half};
}

} // namespace

std::vector<MbCartPoint> Carrier::Intersect(const Carrier& other) const {
  if (isLine && other.isLine) {
    const double cross = direction | other.direction;
    if (std::fabs(cross) < Math::angleRegion)
      return {};
    // The direction has unit length, so t is the distance from point to the crossing.
    const double t = ((other.point - point) | other.direction) / cross;
    return {point + direction * t};
  }
  if (isLine)
    return LineCircle(*this, other);
  if (other.isLine)
    return LineCircle(other, *this);
  return CircleCircle(*this, other);
}

SPtr<MbCurve> SegmentOn(const Carrier& carrier, const MbCartPoint& start, const MbCartPoint& end) {
  // A piece cut down to nothing stays as a point-like line segment (an arc
  // between equal points would be a full circle).
  if (carrier.isLine || start.DistanceToPoint(end) < Math::lengthEpsilon)
    return SPtr<MbCurve>(new MbLineSegment(start, end));
  // The arc takes only the angles of start and end about the centre; its radius stays the
  // carrier's.
  return SPtr<MbCurve>(new MbArc(carrier.point, carrier.radius, start, end, carrier.sense));
}

} // namespace gemkern_detail
