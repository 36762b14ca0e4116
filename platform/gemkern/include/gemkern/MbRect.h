/*
 * Keeps a box as four side values and grows it point by point. Emptiness has no flag of its own:
 * it is read from the sides being in reverse order, so the methods that shift, grow, transform or
 * compare a box test for it first. Transforming rebuilds the box through the same point inclusion
 * that fills it.
 */
#pragma once
// An axis-aligned bounding rectangle of the plane; empty until a point is added.

#include <gemkern/MbMatrix.h>

class MbRect {
public:
  // The reversed huge limits let the first included point replace all four sides. A box of one
  // point then has zero width and height but is not empty.
  double left = 1.0e300;
  double bottom = 1.0e300;
  double right = -1.0e300;
  double top = -1.0e300;

  MbRect() = default;
  MbRect(double l, double b, double r, double t) : left(l), bottom(b), right(r), top(t) {}
  MbRect(const MbCartPoint& p1, const MbCartPoint& p2) { Include(p1); Include(p2); }

  bool IsEmpty() const { return left > right || bottom > top; }
  void SetEmpty() { *this = MbRect(); }
  double GetWidth() const { return IsEmpty() ? 0.0 : right - left; }
  double GetHeight() const { return IsEmpty() ? 0.0 : top - bottom; }
  MbCartPoint GetCentre() const { return {(left + right) * 0.5, (bottom + top) * 0.5}; }
  MbCartPoint GetMin() const { return {left, bottom}; }
  MbCartPoint GetMax() const { return {right, top}; }

  void Include(const MbCartPoint& p) {
    left = std::fmin(left, p.x);
    right = std::fmax(right, p.x);
    bottom = std::fmin(bottom, p.y);
    top = std::fmax(top, p.y);
  }
  void Include(const MbRect& r) {
    // An empty box must be skipped, since its corners at 1e300 and -1e300 would stretch this one
    // over the whole range.
    if (!r.IsEmpty()) {
      Include(r.GetMin());
      Include(r.GetMax());
    }
  }
  // Grows the rectangle by d on every side.
  void Enlarge(double d) {
    // A negative d shrinks the box and can empty it: sides 0 and 2 with d = -2 become 2 and 0.
    if (!IsEmpty()) {
      left -= d; bottom -= d; right += d; top += d;
    }
  }

  bool Contains(const MbCartPoint& p, double eps = Math::lengthEpsilon) const {
    return !IsEmpty() && p.x >= left - eps && p.x <= right + eps && p.y >= bottom - eps && p.y <= top + eps;
  }
  bool Intersects(const MbRect& r, double eps = Math::lengthEpsilon) const {
    return !IsEmpty() && !r.IsEmpty() && r.left <= right + eps && left <= r.right + eps && r.bottom <= top + eps &&
           bottom <= r.top + eps;
  }

  void Move(const MbVector& v) {
    if (!IsEmpty()) {
      left += v.x; right += v.x; bottom += v.y; top += v.y;
    }
  }
  // The box of the transformed corners.
  void Transform(const MbMatrix& m) {
    if (IsEmpty())
      return;
    // The corners are copied before SetEmpty overwrites the sides. Turning a unit square by 45
    // degrees gives a box about 1.414 wide, and turning back does not restore the original.
    const MbCartPoint corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    SetEmpty();
    for (const MbCartPoint& c : corners)
      Include(m.Apply(c));
  }
  void Rotate(const MbCartPoint& centre, double angle) { Transform(MbMatrix::Rotation(centre, angle)); }

  bool IsSame(const MbRect& r, double eps = Math::lengthEpsilon) const {
    if (IsEmpty() || r.IsEmpty())
      return IsEmpty() && r.IsEmpty();
    return GetMin().IsSame(r.GetMin(), eps) && GetMax().IsSame(r.GetMax(), eps);
  }
};
