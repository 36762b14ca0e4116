// Points, vectors, axes and matrices of space.

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbCartPoint3D.h>
#include <gemkern/MbMatrix3D.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbVector3D.h>

#include <algorithm>

namespace {

// Rodrigues' rotation of a vector about a unit direction.
MbVector3D RotateAbout(const MbVector3D& v, const MbVector3D& unitAxis, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // Here | is the cross product and * the dot product or a scaling. For v = (1, 0, 0), the z axis
  // and a quarter turn, c = 0 and s = 1 leave z x v = (0, 1, 0). The axis must have unit length,
  // or the result is stretched.
  return v * c + (unitAxis | v) * s + unitAxis * ((unitAxis * v) * (1.0 - c));
}

} // namespace

// --- MbVector3D -------------------------------------------------------------

double MbVector3D::Angle(const MbVector3D& other) const {
  // atan2 of |a x b| and a.b is accurate for small and near-pi angles alike.
  const double cross = (*this | other).Length();
  const double dot = *this * other;
  // A null vector has no direction; its angle to anything is taken as 0.
  if (cross == 0.0 && dot == 0.0)
    return 0.0;
  return std::atan2(cross, dot);
}

// Opposite directions count as colinear too, hence the second test against pi. A null vector is
// colinear with everything, yet Orthogonal finds it orthogonal to nothing.
bool MbVector3D::Colinear(const MbVector3D& other, double angleEps) const {
  if (Length() < Math::NULL_LENGTH || other.Length() < Math::NULL_LENGTH)
    return true;
  const double a = Angle(other);
  return a < angleEps || Math::PI - a < angleEps;
}

bool MbVector3D::Orthogonal(const MbVector3D& other, double angleEps) const {
  if (Length() < Math::NULL_LENGTH || other.Length() < Math::NULL_LENGTH)
    return false;
  return std::fabs(Angle(other) - Math::HALF_PI) < angleEps;
}

void MbVector3D::Transform(const MbMatrix3D& matrix) { *this = matrix.Apply(*this); }

// A vector has no position, so only the direction of the axis matters and its origin is ignored.
void MbVector3D::Rotate(const MbAxis3D& axis, double angle) { *this = RotateAbout(*this, axis.GetAxisZ(), angle); }

// --- MbCartPoint3D ------------------------------------------------------------

void MbCartPoint3D::Transform(const MbMatrix3D& matrix) { *this = matrix.Apply(*this); }

void MbCartPoint3D::Rotate(const MbAxis3D& axis, double angle) {
  *this = axis.GetOrigin() + RotateAbout(*this - axis.GetOrigin(), axis.GetAxisZ(), angle);
}

// --- MbAxis3D -----------------------------------------------------------------

void MbAxis3D::Transform(const MbMatrix3D& matrix) {
  m_origin.Transform(matrix);
  m_axisZ.Transform(matrix);
  // A matrix that scales changes the length of the direction, while RotateAbout needs a unit axis.
  m_axisZ.Normalize();
}

void MbAxis3D::Rotate(const MbAxis3D& axis, double angle) {
  m_origin.Rotate(axis, angle);
  m_axisZ.Rotate(axis, angle);
}

// --- MbMatrix3D ---------------------------------------------------------------

MbMatrix3D& MbMatrix3D::Init() {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      m_el[i][j] = i == j ? 1.0 : 0.0;
  return *this;
}

// The result takes local coordinates of the placement to the outer ones: (1, 0, 0) goes to the
// origin plus the X axis.
MbMatrix3D& MbMatrix3D::Init(const MbPlacement3D& place) {
  Init();
  SetRow(0, place.GetAxisX());
  SetRow(1, place.GetAxisY());
  SetRow(2, place.GetAxisZ());
  SetOffset(place.GetOrigin());
  return *this;
}

// The product applies 'first' and then 'second', because vectors are rows multiplied from the
// left. Swapping the arguments changes the result in general.
MbMatrix3D& MbMatrix3D::Init(const MbMatrix3D& first, const MbMatrix3D& second) {
  // Collected apart from m_el because either argument may be this matrix, as in Move, Rotate and
  // Scale.
  double r[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k)
        s += first.m_el[i][k] * second.m_el[k][j];
      r[i][j] = s;
    }
  std::copy(&r[0][0], &r[0][0] + 16, &m_el[0][0]);
  return *this;
}

MbMatrix3D MbMatrix3D::Translation(const MbVector3D& shift) {
  MbMatrix3D m;
  m.SetOffset(MbCartPoint3D(shift));
  return m;
}

MbMatrix3D MbMatrix3D::Rotation(const MbAxis3D& axis, double angle) {
  MbMatrix3D m;
  const MbVector3D& k = axis.GetAxisZ();
  // Apply sums the rows weighted by the coordinates, so each row is the image of one unit vector.
  m.SetRow(0, RotateAbout({1, 0, 0}, k, angle));
  m.SetRow(1, RotateAbout({0, 1, 0}, k, angle));
  m.SetRow(2, RotateAbout({0, 0, 1}, k, angle));
  // The axis origin stays where it is: p' = o + (p - o) R.
  const MbCartPoint3D& o = axis.GetOrigin();
  // For a half turn about the vertical axis through (1, 0, 0), turned is (-1, 0, 0) and the offset
  // becomes (2, 0, 0), which brings the axis point back to (1, 0, 0).
  const MbVector3D turned = m.Apply(o.AsVector());
  m.SetOffset(MbCartPoint3D(o.AsVector() - turned));
  return m;
}

MbMatrix3D MbMatrix3D::Scaling(double factor) {
  MbMatrix3D m;
  for (int i = 0; i < 3; ++i)
    m.m_el[i][i] = factor;
  return m;
}

// Each row is a unit vector minus twice its part along the normal. For the plane z = 3 the z row
// is (0, 0, -1) and the offset (0, 0, 6), so a point at z = 5 goes to z = 1.
MbMatrix3D MbMatrix3D::Mirror(const MbCartPoint3D& planePoint, const MbVector3D& planeNormal) {
  const MbVector3D n = planeNormal.Normalized();
  const MbVector3D units[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  MbMatrix3D m;
  for (int i = 0; i < 3; ++i)
    m.SetRow(i, units[i] - n * (2.0 * (units[i] * n)));
  m.SetOffset(MbCartPoint3D(n * (2.0 * (planePoint.AsVector() * n))));
  return m;
}

// Move, Rotate and Scale act after the transformation already held, so Scale also scales an
// earlier shift.
MbMatrix3D& MbMatrix3D::Move(const MbVector3D& shift) { return Init(*this, Translation(shift)); }

MbMatrix3D& MbMatrix3D::Rotate(const MbAxis3D& axis, double angle) { return Init(*this, Rotation(axis, angle)); }

MbMatrix3D& MbMatrix3D::Scale(double factor) { return Init(*this, Scaling(factor)); }

// The triple product of the rows: the signed volume of the transformed unit cube, negative when
// the matrix mirrors.
double MbMatrix3D::Determinant3x3() const {
  return GetRow(0) * (GetRow(1) | GetRow(2));
}

// Finds the inverse. False means the linear part is singular, and result is then left untouched.
bool MbMatrix3D::Div(MbMatrix3D& result) const {
  const double det = Determinant3x3();
  const double scale = std::max({GetRow(0).MaxFactor(), GetRow(1).MaxFactor(), GetRow(2).MaxFactor()});
  // The determinant grows with the cube of the scale, so the limit does too. A uniform scaling by
  // 0.001 has determinant 1e-9 against a limit of 1e-23 and can still be inverted.
  if (scale == 0.0 || std::fabs(det) <= 1e-14 * scale * scale * scale)
    return false;
  // The inverse of the linear part is the adjugate over the determinant;
  // with row vectors, its columns are the cross products of the rows.
  const MbVector3D r0 = GetRow(0), r1 = GetRow(1), r2 = GetRow(2);
  const MbVector3D c0 = (r1 | r2) / det, c1 = (r2 | r0) / det, c2 = (r0 | r1) / det;
  MbMatrix3D inv;
  for (int i = 0; i < 3; ++i) {
    inv.m_el[i][0] = i == 0 ? c0.x : i == 1 ? c0.y : c0.z;
    inv.m_el[i][1] = i == 0 ? c1.x : i == 1 ? c1.y : c1.z;
    inv.m_el[i][2] = i == 0 ? c2.x : i == 1 ? c2.y : c2.z;
  }
  // From p' = p R + o follows p = p' R^-1 - o R^-1, so the new offset is the old one through the
  // inverse linear part, negated.
  const MbVector3D back = inv.Apply(GetOffset().AsVector());
  inv.SetOffset(MbCartPoint3D(-back));
  result = inv;
  return true;
}

// A singular matrix gives the identity with no sign of failure; call Div where that must be
// noticed.
MbMatrix3D MbMatrix3D::Inverted() const {
  MbMatrix3D inv;
  if (!Div(inv))
    inv.Init();
  return inv;
}

// Tests only that the linear part is the identity, so a zero shift passes as well.
bool MbMatrix3D::IsTranslation(double eps) const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(m_el[i][j] - (i == j ? 1.0 : 0.0)) > eps)
        return false;
  return true;
}

bool MbMatrix3D::IsSingle(double eps) const { return IsTranslation(eps) && GetOffset().AsVector().MaxFactor() <= eps; }

// Squared row lengths are compared, so a length error of d shows up as about 2d. Mirrors pass too,
// and the offset is not looked at.
bool MbMatrix3D::IsOrthogonal(double eps) const {
  const MbVector3D r0 = GetRow(0), r1 = GetRow(1), r2 = GetRow(2);
  return std::fabs(r0.Length2() - 1.0) <= eps && std::fabs(r1.Length2() - 1.0) <= eps &&
         std::fabs(r2.Length2() - 1.0) <= eps && std::fabs(r0 * r1) <= eps && std::fabs(r1 * r2) <= eps &&
         std::fabs(r0 * r2) <= eps;
}

bool MbMatrix3D::IsSame(const MbMatrix3D& other, double eps) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(m_el[i][j] - other.m_el[i][j]) > eps)
        return false;
  return true;
}

// Vectors take the linear part alone; the point overload adds the offset.
MbVector3D MbMatrix3D::Apply(const MbVector3D& v) const {
  return GetRow(0) * v.x + GetRow(1) * v.y + GetRow(2) * v.z;
}

MbCartPoint3D MbMatrix3D::Apply(const MbCartPoint3D& p) const {
  return MbCartPoint3D(Apply(p.AsVector()) + GetOffset().AsVector());
}
