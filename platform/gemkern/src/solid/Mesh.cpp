#include "Occt.h"
#include "SolidAccess.h"

#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <Precision.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>

#include <algorithm>
#include <array>
#include <unordered_set>

namespace gemkern::detail {

namespace {

// Largest angle between a triangle and the surface it approximates.
constexpr double meshAngle = 0.35;

MbVector3D TriangleNormal(const MbCartPoint3D& a, const MbCartPoint3D& b, const MbCartPoint3D& c) {
  return ((b - a) | (c - a)).Normalized();
}

// The nodes of a planar face's triangulation (numbered from 1 as there) and
// its triangles, turned so that they face one side of the plane.
struct FaceTriangles {
  std::vector<gp_Pnt> nodes;  // nodes[i - 1] is node i
  std::vector<std::array<int, 3>> triangles;
};

void AppendCap(const FaceTriangles& face, const gp_Vec& shift, bool reversed, const MbVector3D& normal,
               MbMesh& mesh) {
  const auto first = static_cast<std::uint32_t>(mesh.points.size());
  for (const gp_Pnt& node : face.nodes) {
    mesh.points.push_back(occt::FromGp(node.Translated(shift)));
    mesh.normals.push_back(normal);
  }
  for (std::array<int, 3> t : face.triangles) {
    if (reversed)
      std::swap(t[1], t[2]);
    for (int index : t)
      mesh.triangles.push_back(first + static_cast<std::uint32_t>(index - 1));
  }
}

// The side face swept by one edge: a strip of quads between the edge's
// nodes at the start and at the end, each quad's lower side running against
// the start cap's triangles along it (so that the whole mesh faces outward).
// Each point's normal is that of the quads beside it.
void AppendStrip(const FaceTriangles& face, std::vector<int> nodes, const gp_Vec& vector, MbMesh& mesh) {
  const auto first = static_cast<std::uint32_t>(mesh.points.size());
  std::vector<MbVector3D> normals(nodes.size(), MbVector3D());
  for (std::size_t j = 0; j + 1 < nodes.size(); ++j) {
    const gp_Vec along(face.nodes[static_cast<std::size_t>(nodes[j] - 1)],
                       face.nodes[static_cast<std::size_t>(nodes[j + 1] - 1)]);
    const MbVector3D normal = occt::FromGp(along.Crossed(vector));  // weighted by the quad's width
    normals[j] += normal;
    normals[j + 1] += normal;
    const auto a = first + static_cast<std::uint32_t>(2 * j);
    mesh.triangles.insert(mesh.triangles.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
  }
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    const gp_Pnt& node = face.nodes[static_cast<std::size_t>(nodes[j] - 1)];
    const MbVector3D normal = normals[j].Normalized();
    mesh.points.push_back(occt::FromGp(node));
    mesh.points.push_back(occt::FromGp(node.Translated(vector)));
    mesh.normals.insert(mesh.normals.end(), {normal, normal});
  }
}

} // namespace

bool MeshPrism(const TopoDS_Face& base, const gp_Vec& vector, const MbStepData& step, MbMesh& mesh) {
  const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(base));
  if (plane.IsNull() || !MeshShape(base, step))
    return false;
  TopLoc_Location location;
  const Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(base, location);
  if (triangulation.IsNull() || triangulation->NbTriangles() == 0)
    return false;
  const gp_Trsf trsf = location.Transformation();
  FaceTriangles face;
  for (int i = 1; i <= triangulation->NbNodes(); ++i)
    face.nodes.push_back(triangulation->Node(i).Transformed(trsf));
  // The triangles run counter-clockwise about the plane's normal; the start
  // cap faces away from the vector, the end cap along it.
  const gp_Dir normal = plane->Axis().Direction();
  const bool startReversed = normal.XYZ().Dot(vector.XYZ()) > 0.0;
  std::unordered_set<std::uint64_t> startEdges;  // a -> b of the start cap's triangles
  const auto key = [](int a, int b) { return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b); };
  for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
    std::array<int, 3> t{};
    triangulation->Triangle(i).Get(t[0], t[1], t[2]);
    face.triangles.push_back(t);
    if (startReversed)
      std::swap(t[1], t[2]);
    for (int k = 0; k < 3; ++k)
      startEdges.insert(key(t[k], t[(k + 1) % 3]));
  }
  const MbVector3D outward = occt::FromGp(startReversed ? normal.Reversed() : normal);
  AppendCap(face, gp_Vec(), startReversed, outward, mesh);
  AppendCap(face, vector, !startReversed, -outward, mesh);

  for (TopExp_Explorer explorer(base, TopAbs_EDGE); explorer.More(); explorer.Next()) {
    const Handle(Poly_PolygonOnTriangulation) polygon =
        BRep_Tool::PolygonOnTriangulation(TopoDS::Edge(explorer.Current()), triangulation, location);
    if (polygon.IsNull() || polygon->NbNodes() < 2)
      return false;
    std::vector<int> nodes;
    for (int i = 1; i <= polygon->NbNodes(); ++i)
      nodes.push_back(polygon->Node(i));
    if (startEdges.count(key(nodes[0], nodes[1])) != 0)
      std::reverse(nodes.begin(), nodes.end());
    else if (startEdges.count(key(nodes[1], nodes[0])) == 0)
      return false;  // the edge's nodes are not the cap's
    AppendStrip(face, std::move(nodes), vector, mesh);
  }
  return true;
}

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
