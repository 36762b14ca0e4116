#pragma once
// An axis in space: a point and a unit direction.

#include <gemkern/MbCartPoint3D.h>

class MbMatrix3D;

class MbAxis3D {
public:
  // The global Z axis.
  MbAxis3D() = default;
  // The direction is normalised (a direction shorter than Math::NULL_LENGTH is kept as given).
  MbAxis3D(const MbCartPoint3D& origin, const MbVector3D& direction) : m_origin(origin), m_axisZ(direction) {
    m_axisZ.Normalize();
  }
  // The axis through two points, pointing from the first to the second.
  MbAxis3D(const MbCartPoint3D& from, const MbCartPoint3D& to) : MbAxis3D(from, to - from) {}

  const MbCartPoint3D& GetOrigin() const { return m_origin; }
  const MbVector3D& GetAxisZ() const { return m_axisZ; }
  void SetOrigin(const MbCartPoint3D& p) { m_origin = p; }
  void SetAxisZ(const MbVector3D& v) { m_axisZ = v; m_axisZ.Normalize(); }

  void Move(const MbVector3D& v) { m_origin.Move(v); }
  void Invert() { m_axisZ.Invert(); }
  // Origin and direction are transformed; the direction is normalised again.
  void Transform(const MbMatrix3D& matrix);
  void Rotate(const MbAxis3D& axis, double angle);

  // Distance from a point to the axis line.
  double DistanceToPoint(const MbCartPoint3D& p) const { return ((p - m_origin) | m_axisZ).Length(); }
  bool IsSame(const MbAxis3D& other, double eps = Math::lengthEpsilon) const {
    return m_origin.IsSame(other.m_origin, eps) && m_axisZ.IsSame(other.m_axisZ, eps);
  }

private:
  MbCartPoint3D m_origin;
  MbVector3D m_axisZ{0.0, 0.0, 1.0};
};
