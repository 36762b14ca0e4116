#pragma once
// An infinite straight line of the plane (a construction line).

#include <gemkern/MbCartPoint.h>

class MbLine {
public:
  // The line through a point at an angle to the X axis.
  MbLine(const MbCartPoint& origin, double angle) : m_origin(origin), m_direction(std::cos(angle), std::sin(angle)) {}
  // The line through two points (direction from the first to the second; a
  // zero direction when they coincide).
  MbLine(const MbCartPoint& p1, const MbCartPoint& p2) : m_origin(p1), m_direction((p2 - p1).Normalized()) {}

  const MbCartPoint& GetOrigin() const { return m_origin; }
  const MbVector& GetDirection() const { return m_direction; }
  MbCartPoint PointOn(double t) const { return m_origin + m_direction * t; }
  // Signed distance: positive to the left of the direction.
  double SignedDistance(const MbCartPoint& p) const { return m_direction | (p - m_origin); }

private:
  MbCartPoint m_origin;
  MbVector m_direction;
};

// The crossing point of two lines: 1 and the point in 'result', or 0 (result
// untouched) for parallel or coincident lines (angle below Math::angleRegion).
inline int LineLine(const MbLine& a, const MbLine& b, MbCartPoint& result) {
  const double cross = a.GetDirection() | b.GetDirection();
  if (std::fabs(cross) < Math::angleRegion)
    return 0;
  const double t = ((b.GetOrigin() - a.GetOrigin()) | b.GetDirection()) / cross;
  result = a.PointOn(t);
  return 1;
}
