/*
 * Builds, combines, inverts and applies affine maps of the plane. The static builders each make
 * one elementary step; Move, Rotate and Scale append such a step after whatever the matrix already
 * does. The overloads of Apply differ on purpose: points receive the translation, vectors do not.
 * Apply, Determinant and Div never read column 2, so they rely on it staying 0, 0, 1.
 */
#pragma once
// A 3x3 homogeneous transform of the plane, the identity by default.
// Same convention as MbMatrix3D: points are rows (p' = p * M), row 2 holds
// the translation, and a * b applies a first, then b.

#include <gemkern/MbCartPoint.h>

#include <algorithm>

class MbMatrix {
public:
  MbMatrix() { Init(); }

  MbMatrix& Init() {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        m_el[i][j] = i == j ? 1.0 : 0.0;
    return *this;
  }
  // The product: applying the result equals applying first, then second.
  MbMatrix& Init(const MbMatrix& first, const MbMatrix& second) {
    // The product is gathered in a local array because Move, Rotate and Scale pass this same
    // matrix as 'first'; writing in place would overwrite elements still to be read.
    double r[3][3];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        r[i][j] = first.m_el[i][0] * second.m_el[0][j] + first.m_el[i][1] * second.m_el[1][j] +
                  first.m_el[i][2] * second.m_el[2][j];
    std::copy(&r[0][0], &r[0][0] + 9, &m_el[0][0]);
    return *this;
  }

  static MbMatrix Translation(const MbVector& shift) {
    MbMatrix m;
    m.SetOffset(MbCartPoint(shift.x, shift.y));
    return m;
  }
  // Counter-clockwise turn about a centre.
  static MbMatrix Rotation(const MbCartPoint& centre, double angle) {
    MbMatrix m;
    const double c = std::cos(angle), s = std::sin(angle);
    m.m_el[0][0] = c;  m.m_el[0][1] = s;
    m.m_el[1][0] = -s; m.m_el[1][1] = c;
    // The bare turn is about the origin and carries the centre to 'turned'; the offset brings it
    // back. For centre (1, 0) and a quarter turn, turned is (0, 1) and the offset (1, -1), so the
    // centre maps to itself.
    const MbVector turned = m.Apply(centre.AsVector());
    m.SetOffset(MbCartPoint(centre.x - turned.x, centre.y - turned.y));
    return m;
  }
  static MbMatrix Scaling(double factor) {
    MbMatrix m;
    m.m_el[0][0] = m.m_el[1][1] = factor;
    return m;
  }

  double El(int row, int col) const { return m_el[row][col]; }
  void SetEl(int row, int col, double value) { m_el[row][col] = value; }
  MbCartPoint GetOffset() const { return {m_el[2][0], m_el[2][1]}; }
  void SetOffset(const MbCartPoint& p) { m_el[2][0] = p.x; m_el[2][1] = p.y; }

  MbMatrix& Move(const MbVector& shift) { return Init(*this, Translation(shift)); }
  MbMatrix& Rotate(const MbCartPoint& centre, double angle) { return Init(*this, Rotation(centre, angle)); }
  // Scaling is about the origin, so the translation gathered so far is scaled too: offset (3, 0)
  // with factor 2 becomes (6, 0).
  MbMatrix& Scale(double factor) { return Init(*this, Scaling(factor)); }

  double Determinant() const { return m_el[0][0] * m_el[1][1] - m_el[0][1] * m_el[1][0]; }
  // Reverses orientation (a mirror).
  bool IsInvert() const { return Determinant() < 0.0; }
  bool IsSingle(double eps = Math::accuracy) const { return IsSame(MbMatrix(), eps); }
  // One absolute tolerance serves both the dimensionless elements and the translation.
  bool IsSame(const MbMatrix& other, double eps = Math::accuracy) const {
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (std::fabs(m_el[i][j] - other.m_el[i][j]) > eps)
          return false;
    return true;
  }
  // The inverse into 'result'; false (result untouched) for a singular matrix.
  bool Div(MbMatrix& result) const {
    const double det = Determinant();
    const double scale = std::max({std::fabs(m_el[0][0]), std::fabs(m_el[0][1]), std::fabs(m_el[1][0]),
                                   std::fabs(m_el[1][1])});
    // The determinant grows with the square of the elements, so the limit is relative to scale
    // squared. A uniform scaling by 1e-9 has determinant 1e-18 against a limit of 1e-32 and still
    // inverts.
    if (scale == 0.0 || std::fabs(det) <= 1e-14 * scale * scale)
      return false;
    MbMatrix inv;
    inv.m_el[0][0] = m_el[1][1] / det;
    inv.m_el[0][1] = -m_el[0][1] / det;
    inv.m_el[1][0] = -m_el[1][0] / det;
    inv.m_el[1][1] = m_el[0][0] / det;
    // From p' = p * L + o follows p = p' * inv(L) - o * inv(L), hence the negated offset.
    const MbVector back = inv.Apply(GetOffset().AsVector());
    inv.SetOffset(MbCartPoint(-back.x, -back.y));
    // Assigned last, so 'result' may be this matrix itself.
    result = inv;
    return true;
  }

  MbVector Apply(const MbVector& v) const {
    return {v.x * m_el[0][0] + v.y * m_el[1][0], v.x * m_el[0][1] + v.y * m_el[1][1]};
  }
  MbCartPoint Apply(const MbCartPoint& p) const {
    const MbVector v = Apply(p.AsVector());
    return {v.x + m_el[2][0], v.y + m_el[2][1]};
  }

  friend MbMatrix operator*(const MbMatrix& first, const MbMatrix& second) {
    MbMatrix r;
    r.Init(first, second);
    return r;
  }

private:
  double m_el[3][3];
};
