#pragma once
// A local coordinate system of the plane: an origin and unit axes X and Y
// (Y is X turned by +90 degrees unless the placement is left-handed).

#include <gemkern/MbDirection.h>
#include <gemkern/MbMatrix.h>

class MbPlacement {
public:
  MbPlacement() = default;
  MbPlacement(const MbCartPoint& origin, double angle) { Init(origin, angle); }

  // Origin and the X axis at the given angle from the global X axis.
  void Init(const MbCartPoint& origin, double angle) {
    m_origin = origin;
    m_axisX = MbVector(std::cos(angle), std::sin(angle));
    m_axisY = m_axisX.Perpendicular();
  }
  // Origin and X direction; false (axes unchanged) for a zero direction.
  bool Init(const MbCartPoint& origin, const MbVector& axisX, bool left = false) {
    m_origin = origin;
    MbVector x = axisX;
    if (!x.Normalize())
      return false;
    m_axisX = x;
    m_axisY = left ? -x.Perpendicular() : x.Perpendicular();
    return true;
  }
  bool Init(const MbCartPoint& origin, const MbDirection& axisX, bool left = false) {
    return Init(origin, axisX.AsVector(), left);
  }
  // Origin, X along axisX, Y perpendicular to X on the side of axisY (the
  // placement is left-handed when axisY lies clockwise of axisX). False (axes
  // unchanged) when either is zero or they are parallel.
  bool Init(const MbCartPoint& origin, const MbVector& axisX, const MbVector& axisY) {
    m_origin = origin;
    const double side = axisX.Normalized() | axisY.Normalized();
    if (axisX.Length() < Math::NULL_LENGTH || axisY.Length() < Math::NULL_LENGTH || std::fabs(side) < Math::angleRegion)
      return false;
    return Init(origin, axisX, side < 0.0);
  }
  void Reset() { *this = MbPlacement(); }

  const MbCartPoint& GetOrigin() const { return m_origin; }
  const MbVector& GetAxisX() const { return m_axisX; }
  const MbVector& GetAxisY() const { return m_axisY; }
  bool IsLeft() const { return (m_axisX | m_axisY) < 0.0; }

  void Move(const MbVector& v) { m_origin.Move(v); }
  void Rotate(const MbCartPoint& centre, double angle) {
    m_origin.Rotate(centre, angle);
    m_axisX.Rotate(angle);
    m_axisY.Rotate(angle);
  }
  void Transform(const MbMatrix& matrix) {
    m_origin.Transform(matrix);
    m_axisX.Transform(matrix);
    m_axisY.Transform(matrix);
    m_axisX.Normalize();
    m_axisY.Normalize();
  }

  // From local coordinates into the plane.
  void GetMatrixFrom(MbMatrix& m) const {
    m.Init();
    m.SetEl(0, 0, m_axisX.x); m.SetEl(0, 1, m_axisX.y);
    m.SetEl(1, 0, m_axisY.x); m.SetEl(1, 1, m_axisY.y);
    m.SetOffset(m_origin);
  }
  // From the plane into local coordinates.
  void GetMatrixInto(MbMatrix& m) const {
    MbMatrix from;
    GetMatrixFrom(from);
    if (!from.Div(m))
      m.Init();
  }
  MbCartPoint PointFrom(const MbCartPoint& local) const { return m_origin + m_axisX * local.x + m_axisY * local.y; }
  MbCartPoint PointInto(const MbCartPoint& p) const {
    const MbVector d = p - m_origin;
    return {d * m_axisX, d * m_axisY};
  }

  bool IsSame(const MbPlacement& other, double eps = Math::lengthEpsilon) const {
    return m_origin.IsSame(other.m_origin, eps) && m_axisX.IsSame(other.m_axisX, eps) &&
           m_axisY.IsSame(other.m_axisY, eps);
  }

private:
  MbCartPoint m_origin;
  MbVector m_axisX{1.0, 0.0};
  MbVector m_axisY{0.0, 1.0};
};
