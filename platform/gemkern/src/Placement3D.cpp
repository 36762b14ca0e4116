// Local coordinate systems of space.

#include <gemkern/MbPlacement3D.h>

#include <initializer_list>

namespace {

const MbVector3D kGlobalX{1.0, 0.0, 0.0};
const MbVector3D kGlobalZ{0.0, 0.0, 1.0};

// The fixed perpendicular of a unit direction used when a secondary axis is
// missing: along globalZ x d, or the global X axis when d is parallel to Z.
MbVector3D DefaultPerpendicular(const MbVector3D& unit) {
  // For a unit direction (1,0,0) this gives (0,1,0). A direction close to global Z gives a
  // near-zero product and needs the other axis.
  MbVector3D p = kGlobalZ | unit;
  if (p.Length() <= Math::angleRegion)
    p = kGlobalX - unit * (kGlobalX * unit);
  p.Normalize();
  return p;
}

// The part of 'towards' perpendicular to the unit direction, normalised; the
// default perpendicular when 'towards' is zero or parallel to it.
MbVector3D PerpendicularPart(const MbVector3D& unit, const MbVector3D& towards) {
  MbVector3D p = towards - unit * (towards * unit);
  // The limit scales with the length of towards, so it works as an angle test. A zero vector also
  // passes it, as 0 <= 0.
  if (p.Length() <= Math::angleRegion * towards.Length() || !p.Normalize())
    return DefaultPerpendicular(unit);
  return p;
}

} // namespace

void MbPlacement3D::Reset() { *this = MbPlacement3D(); }

// Stores the axes as given, without checks; the constant true lets the initialisers end by
// returning this call.
bool MbPlacement3D::SetAxes(const MbVector3D& axisX, const MbVector3D& axisY, const MbVector3D& axisZ) {
  m_axisX = axisX;
  m_axisY = axisY;
  m_axisZ = axisZ;
  return true;
}

// Z keeps its direction and X is bent to be perpendicular to it. A zero axisZ returns false with
// the axes unchanged, though the origin has already been replaced.
bool MbPlacement3D::Init(const MbCartPoint3D& origin, const MbVector3D& axisZ, const MbVector3D& axisX, bool left) {
  m_origin = origin;
  MbVector3D z = axisZ;
  if (!z.Normalize())
    return false;
  const MbVector3D x = PerpendicularPart(z, axisX);
  // Swapping the factors of the cross product flips Y, which is the whole difference between a
  // left and a right system.
  const MbVector3D y = left ? (x | z) : (z | x);
  return SetAxes(x, y, z);
}

bool MbPlacement3D::Init(const MbCartPoint3D& origin, const MbVector3D& axisZ, bool left) {
  // The zero X vector makes PerpendicularPart choose its default direction.
  return Init(origin, axisZ, MbVector3D(), left);
}

bool MbPlacement3D::Init(const MbMatrix3D& from) {
  m_origin = from.GetOffset();
  // The rows are only scaled to unit length, not made perpendicular, so the matrix's handedness is
  // kept along with any skew.
  MbVector3D x = from.GetRow(0), y = from.GetRow(1), z = from.GetRow(2);
  if (!x.Normalize() || !y.Normalize() || !z.Normalize())
    return false;
  return SetAxes(x, y, z);
}

bool MbPlacement3D::InitXY(const MbCartPoint3D& origin, const MbVector3D& axisX, const MbVector3D& axisY,
                           bool orthogonalise) {
  m_origin = origin;
  MbVector3D x = axisX, y = axisY;
  // Both branches give perpendicular axes; the flag chooses which one keeps its direction: X when
  // true, Y when false. Z then comes from the cross product, so the system is right-handed.
  if (orthogonalise) {
    if (!x.Normalize())
      return false;
    y = PerpendicularPart(x, axisY);
  } else {
    if (!y.Normalize())
      return false;
    x = PerpendicularPart(y, axisX);
  }
  return SetAxes(x, y, x | y);
}

bool MbPlacement3D::InitXZ(const MbCartPoint3D& origin, const MbVector3D& axisX, const MbVector3D& axisZ) {
  return Init(origin, axisZ, axisX, false);
}

bool MbPlacement3D::InitYZ(const MbCartPoint3D& origin, const MbVector3D& axisY, const MbVector3D& axisZ) {
  m_origin = origin;
  MbVector3D z = axisZ;
  if (!z.Normalize())
    return false;
  const MbVector3D y = PerpendicularPart(z, axisY);
  // Y x Z gives X in a right-handed system.
  return SetAxes(y | z, y, z);
}

// Replaces tiny coordinates with an exact zero, each on its own.
void MbPlacement3D::CheckOrigin() {
  for (double* c : {&m_origin.x, &m_origin.y, &m_origin.z})
    if (std::fabs(*c) < Math::lengthEpsilon)
      *c = 0.0;
}

void MbPlacement3D::ResetFlag() {
  // Handedness has to be read before the axes are rebuilt, because the new Y is derived from it. A
  // zero Z axis leaves the placement as it was.
  const bool left = !IsRight();
  MbVector3D z = m_axisZ;
  if (!z.Normalize())
    return;
  const MbVector3D x = PerpendicularPart(z, m_axisX);
  SetAxes(x, left ? (x | z) : (z | x), z);
}

bool MbPlacement3D::IsDegenerate(double metricEps, double angleEps) const {
  const MbVector3D* axes[3] = {&m_axisX, &m_axisY, &m_axisZ};
  for (const MbVector3D* a : axes)
    if (std::fabs(a->Length() - 1.0) > metricEps)
      return true;
  return !m_axisX.Orthogonal(m_axisY, angleEps) || !m_axisY.Orthogonal(m_axisZ, angleEps) ||
         !m_axisX.Orthogonal(m_axisZ, angleEps);
}

bool MbPlacement3D::IsSame(const MbPlacement3D& other, double eps) const {
  return m_origin.IsSame(other.m_origin, eps) && m_axisX.IsSame(other.m_axisX, eps) &&
         m_axisY.IsSame(other.m_axisY, eps) && m_axisZ.IsSame(other.m_axisZ, eps);
}

// Negating two axes is a half turn about Y, so the handedness does not change.
void MbPlacement3D::Invert() {
  m_axisX.Invert();
  m_axisZ.Invert();
}

void MbPlacement3D::Rotate(const MbAxis3D& axis, double angle) {
  m_origin.Rotate(axis, angle);
  m_axisX.Rotate(axis, angle);
  m_axisY.Rotate(axis, angle);
  m_axisZ.Rotate(axis, angle);
}

void MbPlacement3D::Transform(const MbMatrix3D& matrix) {
  m_origin.Transform(matrix);
  for (MbVector3D* a : {&m_axisX, &m_axisY, &m_axisZ}) {
    a->Transform(matrix);
    // Scaling back to unit length removes any scale in the matrix from the axes, while the origin
    // still moves with it.
    a->Normalize();
  }
}

void MbPlacement3D::GetMatrixFrom(MbMatrix3D& m) const { m.Init(*this); }

void MbPlacement3D::GetMatrixInto(MbMatrix3D& m) const {
  MbMatrix3D from(*this);
  if (!from.Div(m))
    m.Init();
}
