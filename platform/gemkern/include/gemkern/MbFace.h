#pragma once
// Faces of a solid, their loops and the oriented edges of a loop.
//
// A face keeps what it needs of its solid's topology, so it stays usable
// after the solid is changed or released. Its loops are read from the
// topology on first use: asking a face only for its surface (planarity,
// normals, a cylinder's axis) costs no walk over its edges. A face is not
// to be shared between threads. Loops run counter-clockwise about
// the face's outward normal for the outer boundary and clockwise for holes;
// the first loop of a face is its outer boundary.

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbStepData.h>
#include <gemkern/SPtr.h>

#include <cstddef>
#include <memory>
#include <vector>

class MbFace;
class MbMesh;

namespace gemkern::detail {
struct SolidTopology;
struct SolidAccess;
}

// An edge as a loop walks it.
class MbOrientedEdge {
public:
  // Start and end in the direction of the loop.
  const MbCartPoint3D& GetBegPoint() const { return m_begin; }
  const MbCartPoint3D& GetEndPoint() const { return m_end; }
  // The edge's curve, running in the direction of the loop.
  const SPtr<MbCurve3D>& GetCurve() const { return m_curve; }
  // The edge is a closed curve (a full circle, say).
  bool IsClosed() const { return m_curve && m_curve->IsClosed(); }
  // The face on the other side of the edge (the face itself for a seam),
  // empty when there is none.
  SPtr<MbFace> GetNeighbourFace() const;

private:
  friend struct gemkern::detail::SolidAccess;

  MbCartPoint3D m_begin;
  MbCartPoint3D m_end;
  SPtr<MbCurve3D> m_curve;
  std::shared_ptr<const gemkern::detail::SolidTopology> m_topology;
  std::size_t m_neighbour = 0;
  bool m_hasNeighbour = false;
};

// A closed chain of edges bounding a face.
class MbLoop {
public:
  std::size_t GetEdgesCount() const { return m_edges.size(); }
  const MbOrientedEdge& GetOrientedEdge(std::size_t i) const { return m_edges[i]; }
  const std::vector<MbOrientedEdge>& GetEdges() const { return m_edges; }

private:
  friend struct gemkern::detail::SolidAccess;

  std::vector<MbOrientedEdge> m_edges;
};

class MbFace : public RefItem {
public:
  ~MbFace() override;
  MbFace(const MbFace&) = delete;
  MbFace& operator=(const MbFace&) = delete;

  // Position of the face in its solid's face list.
  std::size_t GetIndex() const { return m_index; }
  // The same face of the same solid.
  bool IsSame(const MbFace& other) const { return m_topology == other.m_topology && m_index == other.m_index; }

  // The surface is a plane within the tolerance.
  bool IsPlanar(double eps = 1.0e-8) const;
  // For a planar face, the plane: Z is the surface normal (not turned by
  // the sense), the origin a point of the plane. False for other faces.
  bool GetPlacement(MbPlacement3D& place) const;
  // True when the outward normal is the surface normal, false when it is
  // the reversed one.
  bool IsSameSense() const { return m_sameSense; }

  // The face's extent in the surface parameters.
  void GetSurfaceRange(double& umin, double& umax, double& vmin, double& vmax) const;
  MbCartPoint3D PointOn(double u, double v) const;
  // Unit normal of the surface at (u, v), not turned by the sense.
  MbVector3D Normal(double u, double v) const;
  // Parameters of the point of the (unbounded) surface nearest to p.
  bool NearPointProjection(const MbCartPoint3D& p, double& u, double& v) const;
  // For a face on a circular cylinder: its axis and radius.
  bool GetCylinderAxis(MbAxis3D& axis, double& radius) const;
  // Points where the line of the axis meets the (unbounded) surface; none
  // for a line lying in or parallel to a plane.
  void IntersectLine(const MbAxis3D& line, std::vector<MbCartPoint3D>& points) const;

  std::size_t GetLoopsCount() const { return Loops().size(); }
  const MbLoop& GetLoop(std::size_t i) const { return Loops()[i]; }

  // Triangles of this face (see MbSolid::CalculateMesh); false when the face
  // cannot be meshed.
  bool CalculateMesh(const MbStepData& step, MbMesh& mesh) const;

private:
  friend struct gemkern::detail::SolidAccess;

  MbFace(std::shared_ptr<const gemkern::detail::SolidTopology> topology, std::size_t index);
  // The loops, read on the first call.
  const std::vector<MbLoop>& Loops() const;

  std::shared_ptr<const gemkern::detail::SolidTopology> m_topology;
  std::size_t m_index;
  bool m_sameSense = true;
  mutable bool m_loopsRead = false;
  mutable std::vector<MbLoop> m_loops;
};
