/*
 * Narrows double coordinates to float and widens them back; the narrowing constructor is explicit
 * because it rounds, so a round trip need not restore the original point.
 */
#pragma once
// A point in space in single precision (display data).

#include <gemkern/MbCartPoint3D.h>

class MbFloatPoint3D {
public:
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr MbFloatPoint3D() = default;
  constexpr MbFloatPoint3D(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}
  explicit constexpr MbFloatPoint3D(const MbCartPoint3D& p)
      : x(static_cast<float>(p.x)), y(static_cast<float>(p.y)), z(static_cast<float>(p.z)) {}

  MbCartPoint3D ToCartPoint3D() const { return {x, y, z}; }
  bool operator==(const MbFloatPoint3D&) const = default;
};
