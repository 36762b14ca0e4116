#include "Occt.h"
#include "SolidAccess.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <TopLoc_Location.hxx>

#include <array>

namespace gemkern::detail {

namespace {

// Largest angle between a triangle and the surface it approximates.
constexpr double meshAngle = 0.35;

MbVector3D TriangleNormal(const MbCartPoint3D& a, const MbCartPoint3D& b, const MbCartPoint3D& c) {
  return ((b - a) | (c - a)).Normalized();
}

} // namespace

bool MeshShape(const TopoDS_Shape& shape, const MbStepData& step) {
  BRepMesh_IncrementalMesh mesher(shape, step.GetSag(), false, meshAngle, false);
  return mesher.IsDone();
}

void AppendFaceMesh(const TopoDS_Face& face, MbMesh& mesh) {
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);
  if (triangulation.IsNull() || triangulation->NbTriangles() == 0)
    return;
  const gp_Trsf trsf = location.Transformation();
  const bool reversed = face.Orientation() == TopAbs_REVERSED;
  const auto first = static_cast<std::uint32_t>(mesh.points.size());

  for (int i = 1; i <= triangulation->NbNodes(); ++i)
    mesh.points.push_back(occt::FromGp(triangulation->Node(i).Transformed(trsf)));

  std::vector<std::array<std::uint32_t, 3>> triangles;
  for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
    int a, b, c;
    triangulation->Triangle(i).Get(a, b, c);
    if (reversed)
      std::swap(b, c);
    triangles.push_back({first + static_cast<std::uint32_t>(a - 1), first + static_cast<std::uint32_t>(b - 1),
                         first + static_cast<std::uint32_t>(c - 1)});
  }

  // Normals of the surface where the nodes have parameters; otherwise the
  // average of the triangles around the node.
  std::vector<MbVector3D> normals(static_cast<std::size_t>(triangulation->NbNodes()));
  std::vector<bool> exact(normals.size(), false);
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (triangulation->HasUVNodes() && !surface.IsNull()) {
    for (int i = 1; i <= triangulation->NbNodes(); ++i) {
      const gp_Pnt2d uv = triangulation->UVNode(i);
      GeomLProp_SLProps props(surface, uv.X(), uv.Y(), 1, Precision::Confusion());
      if (props.IsNormalDefined()) {
        normals[static_cast<std::size_t>(i - 1)] = occt::FromGp(reversed ? props.Normal().Reversed() : props.Normal());
        exact[static_cast<std::size_t>(i - 1)] = true;
      }
    }
  }
  for (const auto& t : triangles) {
    const MbVector3D n = TriangleNormal(mesh.points[t[0]], mesh.points[t[1]], mesh.points[t[2]]);
    for (std::uint32_t index : t)
      if (!exact[index - first])
        normals[index - first] += n;
  }
  for (MbVector3D& n : normals)
    mesh.normals.push_back(n.Normalized());
  for (const auto& t : triangles)
    mesh.triangles.insert(mesh.triangles.end(), t.begin(), t.end());
}

} // namespace gemkern::detail

void MbMesh::AddMesh(const MbMesh& other) {
  const auto shift = static_cast<std::uint32_t>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  normals.insert(normals.end(), other.normals.begin(), other.normals.end());
  for (std::uint32_t index : other.triangles)
    triangles.push_back(index + shift);
}
