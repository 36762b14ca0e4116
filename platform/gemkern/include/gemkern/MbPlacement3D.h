#pragma once
// A local coordinate system in space: an origin and three unit axes X, Y, Z.
//
// Placements are right-handed (Z = X x Y) unless made left-handed on purpose
// with the 'left' flag of Init. The default placement is the global system.

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbCartPoint.h>
#include <gemkern/MbCartPoint3D.h>
#include <gemkern/MbMatrix3D.h>

class MbPlacement3D {
public:
  MbPlacement3D() = default;
  explicit MbPlacement3D(const MbCartPoint3D& origin) : m_origin(origin) {}
  // Same as Init(origin, axisZ, axisX, left).
  MbPlacement3D(const MbCartPoint3D& origin, const MbVector3D& axisZ, const MbVector3D& axisX, bool left = false) {
    Init(origin, axisZ, axisX, left);
  }
  // The placement whose GetMatrixFrom is the given matrix (scale removed).
  explicit MbPlacement3D(const MbMatrix3D& from) { Init(from); }

  // Back to the global system: origin 0, axes X, Y, Z.
  void Reset();

  // All Init forms set the origin, then build the axes. The first named
  // direction is kept (normalised), the second is made perpendicular to it.
  // When the second direction is zero or parallel to the first, an arbitrary
  // but fixed perpendicular is chosen (see Init(origin, axisZ, left)). When the
  // kept direction is zero the axes stay as they were and the result is false.

  // Z along axisZ, X towards axisX, Y = Z x X (negated when left).
  bool Init(const MbCartPoint3D& origin, const MbVector3D& axisZ, const MbVector3D& axisX, bool left = false);
  // Z along axisZ; X is the unit perpendicular of Z nearest to the global X
  // axis when Z is parallel to the global Z axis, else along globalZ x Z.
  bool Init(const MbCartPoint3D& origin, const MbVector3D& axisZ, bool left = false);
  // The placement of the matrix: origin = offset, axes = normalised rows.
  bool Init(const MbMatrix3D& from);
  // X along axisX. With 'orthogonalise' Y is made perpendicular to X; without
  // it Y is kept and X is made perpendicular to Y. Z = X x Y.
  bool InitXY(const MbCartPoint3D& origin, const MbVector3D& axisX, const MbVector3D& axisY, bool orthogonalise = true);
  // Z along axisZ, X towards axisX, Y = Z x X.
  bool InitXZ(const MbCartPoint3D& origin, const MbVector3D& axisX, const MbVector3D& axisZ);
  // Z along axisZ, Y towards axisY, X = Y x Z.
  bool InitYZ(const MbCartPoint3D& origin, const MbVector3D& axisY, const MbVector3D& axisZ);

  const MbCartPoint3D& GetOrigin() const { return m_origin; }
  const MbVector3D& GetAxisX() const { return m_axisX; }
  const MbVector3D& GetAxisY() const { return m_axisY; }
  const MbVector3D& GetAxisZ() const { return m_axisZ; }
  void SetOrigin(const MbCartPoint3D& p) { m_origin = p; }
  // Snaps origin coordinates smaller than Math::lengthEpsilon to exact zero.
  void CheckOrigin();
  // Normalises and re-orthogonalises the axes after a change (Z kept, then X;
  // the handedness is kept).
  void ResetFlag();

  bool IsRight() const { return ((m_axisX | m_axisY) * m_axisZ) > 0.0; }
  // Axes of zero length, or not mutually perpendicular within angleEps, or
  // not of unit length within metricEps.
  bool IsDegenerate(double metricEps = Math::metricRegion, double angleEps = Math::angleRegion) const;
  bool IsSame(const MbPlacement3D& other, double eps = Math::lengthEpsilon) const;

  // A half turn about the placement's own Y axis: X and Z reverse, Y stays
  // (right-handedness is kept).
  void Invert();
  void Move(const MbVector3D& v) { m_origin.Move(v); }
  void Rotate(const MbAxis3D& axis, double angle);
  // Origin and axes are transformed, then the axes are normalised (a scale
  // moves the origin only).
  void Transform(const MbMatrix3D& matrix);

  // From local coordinates into space.
  void GetMatrixFrom(MbMatrix3D& m) const;
  MbMatrix3D GetMatrixFrom() const { MbMatrix3D m; GetMatrixFrom(m); return m; }
  // From space into local coordinates.
  void GetMatrixInto(MbMatrix3D& m) const;
  MbMatrix3D GetMatrixInto() const { MbMatrix3D m; GetMatrixInto(m); return m; }

  // A point given in local coordinates, in space.
  MbCartPoint3D PointFrom(const MbCartPoint3D& local) const {
    return m_origin + m_axisX * local.x + m_axisY * local.y + m_axisZ * local.z;
  }
  // A point of the XY plane of the placement, in space.
  MbCartPoint3D PointOn(const MbCartPoint& p) const { return m_origin + m_axisX * p.x + m_axisY * p.y; }
  MbVector3D VectorFrom(const MbVector3D& local) const {
    return m_axisX * local.x + m_axisY * local.y + m_axisZ * local.z;
  }
  MbVector3D VectorOn(const MbVector& v) const { return m_axisX * v.x + m_axisY * v.y; }
  // A point of space in local coordinates (exact for orthonormal axes).
  MbCartPoint3D PointInto(const MbCartPoint3D& p) const {
    const MbVector3D d = p - m_origin;
    return {d * m_axisX, d * m_axisY, d * m_axisZ};
  }
  MbVector3D VectorInto(const MbVector3D& v) const { return {v * m_axisX, v * m_axisY, v * m_axisZ}; }
  // Projections onto the XY plane of the placement, in its 2D coordinates.
  MbCartPoint PointProjection(const MbCartPoint3D& p) const {
    const MbVector3D d = p - m_origin;
    return {d * m_axisX, d * m_axisY};
  }
  MbVector VectorProjection(const MbVector3D& v) const { return {v * m_axisX, v * m_axisY}; }

private:
  // Sets the three axes as given; always true, so that the Init forms can end with it.
  bool SetAxes(const MbVector3D& axisX, const MbVector3D& axisY, const MbVector3D& axisZ);

  MbCartPoint3D m_origin;
  MbVector3D m_axisX{1.0, 0.0, 0.0};
  MbVector3D m_axisY{0.0, 1.0, 0.0};
  MbVector3D m_axisZ{0.0, 0.0, 1.0};
};
