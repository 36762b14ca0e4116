#pragma once
// A direction of the plane: a unit vector (or the zero vector when made from
// one too short to have a direction).

#include <gemkern/MbVector.h>

class MbDirection {
public:
  // The X direction.
  MbDirection() = default;
  // Normalised; a vector shorter than Math::NULL_LENGTH gives the zero direction.
  explicit MbDirection(const MbVector& v) : m_v(v) {
    if (!m_v.Normalize())
      m_v.SetZero();
  }
  explicit MbDirection(double angle) : m_v(std::cos(angle), std::sin(angle)) {}

  double ax() const { return m_v.x; }
  double ay() const { return m_v.y; }
  bool IsZero() const { return m_v.x == 0.0 && m_v.y == 0.0; }
  const MbVector& AsVector() const { return m_v; }
  double DirectionAngle() const { return m_v.DirectionAngle(); }

private:
  MbVector m_v{1.0, 0.0};
};
