#pragma once
// A 4x4 homogeneous transform of space, the identity by default.
//
// Points are rows: p' = p * M. The upper 3x3 block holds the images of the
// unit axes (row i is the image of axis i), row 3 holds the translation.
// Consequently the product a * b (and Init(a, b)) applies a first, then b.

#include <gemkern/MbCartPoint3D.h>

class MbPlacement3D;
class MbAxis3D;

class MbMatrix3D {
public:
  MbMatrix3D() { Init(); }
  // The matrix from the local system of a placement into space (GetMatrixFrom).
  explicit MbMatrix3D(const MbPlacement3D& place) { Init(place); }

  // Identity.
  MbMatrix3D& Init();
  MbMatrix3D& Init(const MbPlacement3D& place);
  // The product: applying the result equals applying first, then second.
  MbMatrix3D& Init(const MbMatrix3D& first, const MbMatrix3D& second);

  static MbMatrix3D Translation(const MbVector3D& shift);
  static MbMatrix3D Rotation(const MbAxis3D& axis, double angle);
  static MbMatrix3D Scaling(double factor);
  // Mirror in the plane through a point with the given normal.
  static MbMatrix3D Mirror(const MbCartPoint3D& planePoint, const MbVector3D& planeNormal);

  double El(int row, int col) const { return m_el[row][col]; }
  void SetEl(int row, int col, double value) { m_el[row][col] = value; }

  MbVector3D GetRow(int row) const { return {m_el[row][0], m_el[row][1], m_el[row][2]}; }
  void SetRow(int row, const MbVector3D& v) { m_el[row][0] = v.x; m_el[row][1] = v.y; m_el[row][2] = v.z; }
  MbCartPoint3D GetOffset() const { return {m_el[3][0], m_el[3][1], m_el[3][2]}; }
  // Sets the translation part; the rotation part is kept.
  void SetOffset(const MbCartPoint3D& p) { m_el[3][0] = p.x; m_el[3][1] = p.y; m_el[3][2] = p.z; }

  // Then-operations: the given transform is applied after this one.
  MbMatrix3D& Move(const MbVector3D& shift);
  MbMatrix3D& Rotate(const MbAxis3D& axis, double angle);
  MbMatrix3D& Scale(double factor);

  // The inverse into 'result'; false (result untouched) for a singular matrix.
  bool Div(MbMatrix3D& result) const;
  MbMatrix3D Inverted() const;  // identity for a singular matrix
  double Determinant3x3() const;

  bool IsSingle(double eps = Math::accuracy) const;         // identity
  bool IsTranslation(double eps = Math::accuracy) const;    // no rotation or scale, any offset
  bool IsRotation(double eps = Math::accuracy) const { return !IsTranslation(eps); }
  // Orthonormal linear part (rotation or mirror, no scale).
  bool IsOrthogonal(double eps = Math::accuracy) const;
  bool IsSame(const MbMatrix3D& other, double eps = Math::accuracy) const;

  MbCartPoint3D Apply(const MbCartPoint3D& p) const;
  MbVector3D Apply(const MbVector3D& v) const;

  friend MbMatrix3D operator*(const MbMatrix3D& first, const MbMatrix3D& second) {
    MbMatrix3D r;
    r.Init(first, second);
    return r;
  }

private:
  double m_el[4][4];
};
