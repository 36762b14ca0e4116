#pragma once
// A free vector in the plane.

#include <gemkern/Tolerance.h>

#include <cmath>

class MbMatrix;

class MbVector {
public:
  double x = 0.0;
  double y = 0.0;

  constexpr MbVector() = default;
  constexpr MbVector(double xx, double yy) : x(xx), y(yy) {}

  void Init(double xx, double yy) { x = xx; y = yy; }
  void SetZero() { x = y = 0.0; }

  double Length() const { return std::hypot(x, y); }
  double Length2() const { return x * x + y * y; }
  double MaxFactor() const { return std::fmax(std::fabs(x), std::fabs(y)); }
  bool IsZero(double eps = Math::lengthEpsilon) const { return MaxFactor() < eps; }

  // Scales to unit length; a vector shorter than Math::NULL_LENGTH stays and gives false.
  bool Normalize() {
    const double len = Length();
    if (len < Math::NULL_LENGTH)
      return false;
    x /= len; y /= len;
    return true;
  }
  MbVector Normalized() const { MbVector v(*this); v.Normalize(); return v; }
  void Invert() { x = -x; y = -y; }
  // The vector turned by +90 degrees (to the left).
  MbVector Perpendicular() const { return {-y, x}; }

  // Angle from the X axis, counter-clockwise, in [0, 2*pi); 0 for a zero vector.
  double DirectionAngle() const {
    if (x == 0.0 && y == 0.0)
      return 0.0;
    double a = std::atan2(y, x);
    if (a < 0.0)
      a += Math::PI2;
    return a >= Math::PI2 ? 0.0 : a;
  }
  // Angle to another vector in [0, pi].
  double Angle(const MbVector& other) const {
    return std::fabs(std::atan2(x * other.y - y * other.x, x * other.x + y * other.y));
  }
  bool Colinear(const MbVector& other, double angleEps = Math::angleRegion) const {
    const double a = Angle(other);
    return a < angleEps || Math::PI - a < angleEps;
  }

  // Linear part of the matrix only.
  void Transform(const MbMatrix& matrix);
  void Rotate(double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
  }

  bool IsSame(const MbVector& v, double eps = Math::lengthEpsilon) const {
    return std::fabs(x - v.x) < eps && std::fabs(y - v.y) < eps;
  }
  bool operator==(const MbVector&) const = default;

  MbVector operator-() const { return {-x, -y}; }
  MbVector& operator+=(const MbVector& v) { x += v.x; y += v.y; return *this; }
  MbVector& operator-=(const MbVector& v) { x -= v.x; y -= v.y; return *this; }
  MbVector& operator*=(double f) { x *= f; y *= f; return *this; }
  MbVector& operator/=(double f) { x /= f; y /= f; return *this; }
};

inline MbVector operator+(MbVector a, const MbVector& b) { return a += b; }
inline MbVector operator-(MbVector a, const MbVector& b) { return a -= b; }
inline MbVector operator*(MbVector a, double f) { return a *= f; }
inline MbVector operator*(double f, MbVector a) { return a *= f; }
inline MbVector operator/(MbVector a, double f) { return a /= f; }
// Dot product.
inline double operator*(const MbVector& a, const MbVector& b) { return a.x * b.x + a.y * b.y; }
// Cross product (the z component): positive when b lies to the left of a.
inline double operator|(const MbVector& a, const MbVector& b) { return a.x * b.y - a.y * b.x; }
