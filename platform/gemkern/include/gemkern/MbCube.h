/*
 * Grows a pair of corners over points and other boxes and answers questions about size,
 * containment and overlap. Emptiness is not a flag: it is read from the corners being inverted on
 * some axis. The inverted start values thus mark an empty box and also let the first included
 * point become both corners. Size, overlap, move and transform test for emptiness first, which
 * keeps those huge values out of their arithmetic.
 */
#pragma once
// An axis-aligned bounding box of space; empty (minimum 1e300, maximum -1e300)
// until a point is added.

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbMatrix3D.h>

class MbCube {
public:
  MbCartPoint3D pmin{1.0e300, 1.0e300, 1.0e300};
  MbCartPoint3D pmax{-1.0e300, -1.0e300, -1.0e300};

  MbCube() = default;
  // The two points may be any opposite corners, in any order, because Include sorts each axis.
  MbCube(const MbCartPoint3D& p1, const MbCartPoint3D& p2) { Include(p1); Include(p2); }

  bool IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }
  void SetEmpty() { *this = MbCube(); }
  double GetLengthX() const { return IsEmpty() ? 0.0 : pmax.x - pmin.x; }
  double GetLengthY() const { return IsEmpty() ? 0.0 : pmax.y - pmin.y; }
  double GetLengthZ() const { return IsEmpty() ? 0.0 : pmax.z - pmin.z; }
  double GetDiagonal() const { return IsEmpty() ? 0.0 : pmin.DistanceToPoint(pmax); }
  MbCartPoint3D GetCentre() const { return MiddlePoint(pmin, pmax); }

  // std::fmin and std::fmax return the other operand when one is NaN, so a NaN coordinate leaves
  // that bound as it was.
  void Include(const MbCartPoint3D& p) {
    pmin.Init(std::fmin(pmin.x, p.x), std::fmin(pmin.y, p.y), std::fmin(pmin.z, p.z));
    pmax.Init(std::fmax(pmax.x, p.x), std::fmax(pmax.y, p.y), std::fmax(pmax.z, p.z));
  }
  // The corners of an empty box must not be included as points: they would stretch this box to
  // 1e300 both ways.
  void Include(const MbCube& c) {
    if (!c.IsEmpty()) {
      Include(c.pmin);
      Include(c.pmax);
    }
  }
  // A negative d shrinks the box; past half the extent the corners cross and it becomes empty
  // (0..4 with d = -3 gives 3..1).
  void Enlarge(double d) {
    if (!IsEmpty()) {
      pmin -= MbVector3D(d, d, d);
      pmax += MbVector3D(d, d, d);
    }
  }

  bool Contains(const MbCartPoint3D& p, double eps = Math::lengthEpsilon) const {
    return !IsEmpty() && p.x >= pmin.x - eps && p.x <= pmax.x + eps && p.y >= pmin.y - eps && p.y <= pmax.y + eps &&
           p.z >= pmin.z - eps && p.z <= pmax.z + eps;
  }
  bool Intersects(const MbCube& c, double eps = Math::lengthEpsilon) const {
    return !IsEmpty() && !c.IsEmpty() && c.pmin.x <= pmax.x + eps && pmin.x <= c.pmax.x + eps &&
           c.pmin.y <= pmax.y + eps && pmin.y <= c.pmax.y + eps && c.pmin.z <= pmax.z + eps &&
           pmin.z <= c.pmax.z + eps;
  }

  void Move(const MbVector3D& v) {
    if (!IsEmpty()) {
      pmin.Move(v);
      pmax.Move(v);
    }
  }
  // The box of the eight transformed corners.
  void Transform(const MbMatrix3D& m) {
    if (IsEmpty())
      return;
    // The corners are copied before SetEmpty overwrites them.
    const MbCartPoint3D lo = pmin, hi = pmax;
    SetEmpty();
    // Bits 0, 1 and 2 of i pick the high x, y and z, so i = 5 gives (hi.x, lo.y, hi.z). A rotated
    // box generally grows, and turning it back does not shrink it again.
    for (int i = 0; i < 8; ++i)
      Include(m.Apply(MbCartPoint3D(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z)));
  }
  void Rotate(const MbAxis3D& axis, double angle) { Transform(MbMatrix3D::Rotation(axis, angle)); }

  bool IsSame(const MbCube& c, double eps = Math::lengthEpsilon) const {
    if (IsEmpty() || c.IsEmpty())
      return IsEmpty() && c.IsEmpty();
    return pmin.IsSame(c.pmin, eps) && pmax.IsSame(c.pmax, eps);
  }
};
