#pragma once
// A solid body: closed volumes bounded by faces. Solids are made by the
// operations of SolidMaker.h and are held by SPtr<MbSolid>. A solid may
// consist of several separate volumes (a cut can split a body in two).
//
// Queries never throw; a failing query gives an empty or zero result.

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbCube.h>
#include <gemkern/MbMatrix3D.h>
#include <gemkern/MbStepData.h>
#include <gemkern/SPtr.h>

#include <cstddef>
#include <memory>
#include <vector>

class MbCurve3D;
class MbFace;
class MbMesh;

namespace gemkern::detail {
struct SolidAccess;
}

// Mass properties for a uniform density. Lengths in mm, so the volume is in
// mm^3; mass and inertia are in the units the density gives (density 1: the
// geometric values).
struct MbMassProperties {
  double volume = 0.0;
  double mass = 0.0;  // volume x density
  MbCartPoint3D centre;
  // Inertia tensor about the centre, in global axes: the diagonal holds
  // Ixx = integral of (y^2 + z^2) dm and so on, the rest the negated
  // products of inertia, e.g. [0][1] = -integral of x*y dm.
  double inertia[3][3] = {};
};

// Where a ray first meets a solid.
struct MbSolidHit {
  std::size_t faceIndex = 0;  // index of the face hit (GetFace)
  double distance = 0.0;      // from the ray origin, along the ray
  MbCartPoint3D point;
};

class MbSolid : public RefItem {
public:
  ~MbSolid() override;
  MbSolid(const MbSolid&) = delete;
  MbSolid& operator=(const MbSolid&) = delete;

  // An independent copy: faces, edges and geometry are copied.
  SPtr<MbSolid> Duplicate() const;

  // Moves the solid in place; false (solid unchanged) for a singular matrix.
  // Faces taken before stay as they were.
  bool Transform(const MbMatrix3D& matrix);

  MbMassProperties CalculateMassProperties(double density = 1.0) const;
  // The smallest axis-aligned box around the solid.
  MbCube GetBoundingBox() const;

  // The separate pieces the solid is made of (a cut through it leaves two);
  // 1 for a solid in one piece.
  std::size_t GetPiecesCount() const;

  // Faces in a fixed order (the same for every call on an unchanged solid).
  std::size_t GetFacesCount() const;
  // Empty for an index out of range.
  SPtr<MbFace> GetFace(std::size_t index) const;
  void GetFaces(std::vector<SPtr<MbFace>>& faces) const;
  // Every edge once, as a curve: lines and circular arcs exactly, other
  // curves as polylines.
  void GetEdges(std::vector<SPtr<MbCurve3D>>& edges) const;

  // The first face met by the ray from the axis origin along its direction
  // (points behind the origin do not count); false when the ray misses.
  bool Pick(const MbAxis3D& ray, MbSolidHit& hit) const;

  // Triangles of all faces, no farther than the step's sag from the surface.
  // False (mesh empty) when the solid cannot be meshed.
  bool CalculateMesh(const MbStepData& step, MbMesh& mesh) const;

private:
  struct Impl;
  friend struct gemkern::detail::SolidAccess;

  explicit MbSolid(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> m_impl;
};

// Many lines against one solid: where each line crosses the solid's faces.
// The faces, their boxes and the classifiers of their loops are made once,
// and a point on a flat face is tested only against the loops near it, so
// that a line costs the faces and holes it passes near rather than every
// hole of the solid (a plate of many holes asked along each of its holes).
// The solid must outlive the probe.
class MbSolidLineProbe {
public:
  explicit MbSolidLineProbe(const MbSolid& solid);
  ~MbSolidLineProbe();
  MbSolidLineProbe(const MbSolidLineProbe&) = delete;
  MbSolidLineProbe& operator=(const MbSolidLineProbe&) = delete;

  // The distances from the axis origin along its direction (negative behind
  // it) at which the whole line crosses a face, in ascending order; empty
  // when it misses the solid or the query fails.
  std::vector<double> Crossings(const MbAxis3D& line) const;

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};
