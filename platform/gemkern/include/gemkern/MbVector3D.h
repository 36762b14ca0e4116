#pragma once
// A free vector in space.

#include <gemkern/Tolerance.h>

#include <cmath>

class MbMatrix3D;
class MbAxis3D;

class MbVector3D {
public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  constexpr MbVector3D() = default;
  constexpr MbVector3D(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

  void Init(double xx, double yy, double zz) { x = xx; y = yy; z = zz; }
  void SetZero() { x = y = z = 0.0; }

  double Length() const { return std::sqrt(x * x + y * y + z * z); }
  double Length2() const { return x * x + y * y + z * z; }
  // Largest absolute component.
  double MaxFactor() const { return std::fmax(std::fabs(x), std::fmax(std::fabs(y), std::fabs(z))); }
  bool IsZero(double eps = Math::lengthEpsilon) const { return MaxFactor() < eps; }
  bool IsNormalized(double eps = Math::lengthEpsilon) const { return std::fabs(Length() - 1.0) < eps; }

  // Scales the vector to unit length; a vector shorter than Math::NULL_LENGTH
  // is left as it is and the result is false.
  bool Normalize() {
    const double len = Length();
    if (len < Math::NULL_LENGTH)
      return false;
    x /= len; y /= len; z /= len;
    return true;
  }
  MbVector3D Normalized() const { MbVector3D v(*this); v.Normalize(); return v; }
  void Invert() { x = -x; y = -y; z = -z; }

  // Angle to another vector in [0, pi]; 0 when either is zero.
  double Angle(const MbVector3D& other) const;
  // Parallel or anti-parallel within the angle tolerance (a zero vector is colinear to all).
  bool Colinear(const MbVector3D& other, double angleEps = Math::angleRegion) const;
  // Perpendicular within the angle tolerance.
  bool Orthogonal(const MbVector3D& other, double angleEps = Math::angleRegion) const;

  // Matrix transform of a free vector: the translation of the matrix is ignored.
  void Transform(const MbMatrix3D& matrix);
  // Turns the vector about the axis direction (the axis position does not matter).
  void Rotate(const MbAxis3D& axis, double angle);

  bool IsSame(const MbVector3D& other, double eps = Math::lengthEpsilon) const {
    return std::fabs(x - other.x) < eps && std::fabs(y - other.y) < eps && std::fabs(z - other.z) < eps;
  }
  bool operator==(const MbVector3D&) const = default;

  MbVector3D operator-() const { return {-x, -y, -z}; }
  MbVector3D& operator+=(const MbVector3D& v) { x += v.x; y += v.y; z += v.z; return *this; }
  MbVector3D& operator-=(const MbVector3D& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
  MbVector3D& operator*=(double f) { x *= f; y *= f; z *= f; return *this; }
  MbVector3D& operator/=(double f) { x /= f; y /= f; z /= f; return *this; }
};

inline MbVector3D operator+(MbVector3D a, const MbVector3D& b) { return a += b; }
inline MbVector3D operator-(MbVector3D a, const MbVector3D& b) { return a -= b; }
inline MbVector3D operator*(MbVector3D a, double f) { return a *= f; }
inline MbVector3D operator*(double f, MbVector3D a) { return a *= f; }
inline MbVector3D operator/(MbVector3D a, double f) { return a /= f; }
// Dot product.
inline double operator*(const MbVector3D& a, const MbVector3D& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Cross product.
inline MbVector3D operator|(const MbVector3D& a, const MbVector3D& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
