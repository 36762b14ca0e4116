#pragma once
// A point in space (millimetres).

#include <gemkern/MbVector3D.h>

class MbCartPoint3D {
public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr MbCartPoint3D() = default;
  constexpr MbCartPoint3D(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  explicit constexpr MbCartPoint3D(const MbVector3D& v) : x(v.x), y(v.y), z(v.z) {}

  void Init(double xx, double yy, double zz) { x = xx; y = yy; z = zz; }
  void SetZero() { x = y = z = 0.0; }
  // The position vector of the point.
  MbVector3D AsVector() const { return {x, y, z}; }

  double DistanceToPoint(const MbCartPoint3D& p) const { return (p - *this).Length(); }
  double DistanceToPoint2(const MbCartPoint3D& p) const { return (p - *this).Length2(); }

  void Move(const MbVector3D& v) { x += v.x; y += v.y; z += v.z; }
  void Transform(const MbMatrix3D& matrix);
  // Turns the point about the axis line.
  void Rotate(const MbAxis3D& axis, double angle);

  bool IsSame(const MbCartPoint3D& p, double eps = Math::lengthEpsilon) const {
    return std::fabs(x - p.x) < eps && std::fabs(y - p.y) < eps && std::fabs(z - p.z) < eps;
  }
  bool operator==(const MbCartPoint3D&) const = default;

  MbCartPoint3D& operator+=(const MbVector3D& v) { Move(v); return *this; }
  MbCartPoint3D& operator-=(const MbVector3D& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }

  friend MbVector3D operator-(const MbCartPoint3D& a, const MbCartPoint3D& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  friend MbCartPoint3D operator+(MbCartPoint3D p, const MbVector3D& v) { return p += v; }
  friend MbCartPoint3D operator-(MbCartPoint3D p, const MbVector3D& v) { return p -= v; }
};

// Point half way between two points.
inline MbCartPoint3D MiddlePoint(const MbCartPoint3D& a, const MbCartPoint3D& b) {
  return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
}
