#pragma once
// A point in the plane (millimetres).

#include <gemkern/MbVector.h>

class MbCartPoint {
public:
  double x = 0.0;
  double y = 0.0;

  constexpr MbCartPoint() = default;
  constexpr MbCartPoint(double xx, double yy) : x(xx), y(yy) {}

  void Init(double xx, double yy) { x = xx; y = yy; }
  void SetZero() { x = y = 0.0; }
  MbVector AsVector() const { return {x, y}; }

  double DistanceToPoint(const MbCartPoint& p) const { return std::hypot(p.x - x, p.y - y); }

  void Move(const MbVector& v) { x += v.x; y += v.y; }
  void Move(double dx, double dy) { x += dx; y += dy; }
  void Transform(const MbMatrix& matrix);
  // Turns the point about a centre.
  void Rotate(const MbCartPoint& centre, double angle) {
    MbVector v(x - centre.x, y - centre.y);
    v.Rotate(angle);
    x = centre.x + v.x;
    y = centre.y + v.y;
  }

  bool IsSame(const MbCartPoint& p, double eps = Math::lengthEpsilon) const {
    return std::fabs(x - p.x) < eps && std::fabs(y - p.y) < eps;
  }
  bool operator==(const MbCartPoint&) const = default;

  MbCartPoint& operator+=(const MbVector& v) { Move(v); return *this; }
  MbCartPoint& operator-=(const MbVector& v) { x -= v.x; y -= v.y; return *this; }

  friend MbVector operator-(const MbCartPoint& a, const MbCartPoint& b) { return {a.x - b.x, a.y - b.y}; }
  friend MbCartPoint operator+(MbCartPoint p, const MbVector& v) { return p += v; }
  friend MbCartPoint operator-(MbCartPoint p, const MbVector& v) { return p -= v; }
};

inline MbCartPoint MiddlePoint(const MbCartPoint& a, const MbCartPoint& b) {
  return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5};
}
