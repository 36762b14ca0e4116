/*
 * Reads one face of a solid: its boundary loops, its surface, points projected onto it, line hits
 * and its mesh. An MbFace holds only a shared topology and an index, and the queries fetch the
 * OpenCASCADE face from them when asked. The work runs inside occt::Guarded with a fallback value
 * such as false, an empty point or a zero vector. Loops are walked at the first request and kept;
 * their edges share the topology and note a neighbour's index, from which the adjoining face is
 * made on demand.
 */
#include "Occt.h"
#include "SolidAccess.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <GeomAPI_IntCS.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Line.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Cylinder.hxx>

using gemkern::detail::SolidAccess;
using gemkern::detail::SolidTopology;
namespace occt = gemkern::occt;

namespace {

// The surface stands where the face is placed, but is neither trimmed to the face's wires nor
// turned for a reversed face. Points and normals taken from it follow the same rule.
Handle(Geom_Surface) SurfaceOf(const TopoDS_Face& face) { return BRep_Tool::Surface(face); }

// The wires of a face, outer boundary first.
std::vector<TopoDS_Wire> WiresOf(const TopoDS_Face& face) {
  std::vector<TopoDS_Wire> wires;
  const TopoDS_Wire outer = BRepTools::OuterWire(face);
  for (TopExp_Explorer e(face, TopAbs_WIRE); e.More(); e.Next()) {
    const TopoDS_Wire& wire = TopoDS::Wire(e.Current());
    // IsSame ignores orientation, so the outer wire is recognised whichever way the explorer hands
    // it out.
    if (wire.IsSame(outer))
      wires.insert(wires.begin(), wire);
    else
      wires.push_back(wire);
  }
  return wires;
}

} // namespace

// ---------------------------------------------------------------- SolidAccess

SPtr<MbFace> SolidAccess::MakeFace(const std::shared_ptr<const SolidTopology>& topology, std::size_t index) {
  return occt::Guarded(nullptr, "face", SPtr<MbFace>(), [&] {
    SPtr<MbFace> face(new MbFace(topology, index));
    face->m_sameSense = topology->Face(index).Orientation() != TopAbs_REVERSED;
    return face;
  });
}

// Appends to m_loops without clearing it, so it must run once for a face; Loops sees to that.
void SolidAccess::FillLoops(const MbFace& face) {
  const TopoDS_Face f = face.m_topology->Face(face.m_index);
  for (const TopoDS_Wire& wire : WiresOf(f)) {
    MbLoop loop;
    // This explorer follows the wire from edge to connected edge, where TopExp_Explorer would give
    // the edges in stored order.
    for (BRepTools_WireExplorer e(wire, f); e.More(); e.Next()) {
      const TopoDS_Edge& edge = e.Current();
      // A degenerated edge, such as a cone's apex, has no curve in space to give.
      if (BRep_Tool::Degenerated(edge))
        continue;
      MbOrientedEdge oriented;
      oriented.m_curve = gemkern::detail::CurveOfEdge(edge);
      if (!oriented.m_curve)
        continue;
      // With `true` the vertices are swapped for a reversed edge, so begin and end run the way the
      // loop does.
      oriented.m_begin = occt::FromGp(BRep_Tool::Pnt(TopExp::FirstVertex(edge, true)));
      oriented.m_end = occt::FromGp(BRep_Tool::Pnt(TopExp::LastVertex(edge, true)));
      oriented.m_topology = face.m_topology;
      const TopTools_ListOfShape* around = face.m_topology->edgeFaces.Seek(edge);
      if (around) {
        for (const TopoDS_Shape& other : *around) {
          std::size_t index = 0;
          if (!face.m_topology->FaceIndex(other, index))
            continue;
          // The face itself counts as neighbour only when no other is found, as along a cylinder's
          // seam. For face 4, the list {4, 7} sets 4 and then replaces it by 7; {7, 4} keeps 7.
          if (!oriented.m_hasNeighbour || index != face.m_index) {
            oriented.m_neighbour = index;
            oriented.m_hasNeighbour = true;
          }
        }
      }
      loop.m_edges.push_back(std::move(oriented));
    }
    if (!loop.m_edges.empty())
      face.m_loops.push_back(std::move(loop));
  }
}

// ---------------------------------------------------------------- MbOrientedEdge

SPtr<MbFace> MbOrientedEdge::GetNeighbourFace() const {
  // Each call makes a new MbFace, so neighbours cannot be told apart by comparing pointers.
  if (!m_hasNeighbour || !m_topology)
    return {};
  return SolidAccess::MakeFace(m_topology, m_neighbour);
}

// ---------------------------------------------------------------- MbFace

MbFace::MbFace(std::shared_ptr<const SolidTopology> topology, std::size_t index)
    : m_topology(std::move(topology)), m_index(index) {}

MbFace::~MbFace() = default;

const std::vector<MbLoop>& MbFace::Loops() const {
  if (!m_loopsRead) {
    // Set before the walk, so that a walk that fails is not tried again at every call.
    m_loopsRead = true;
    // A face whose edges cannot be walked has no loops.
    if (!occt::Guarded(nullptr, "face loops", false, [&] {
          SolidAccess::FillLoops(*this);
          return true;
        }))
      m_loops.clear();
  }
  return m_loops;
}

bool MbFace::IsPlanar(double eps) const {
  return occt::Guarded(nullptr, "planar test", false, [&] {
    return GeomLib_IsPlanarSurface(SurfaceOf(SolidAccess::Face(*this)), eps).IsPlanar();
  });
}

// The tolerance is fixed here, so a face that IsPlanar accepts with a looser eps may still have no
// placement. `place` is left alone when the surface is not planar.
bool MbFace::GetPlacement(MbPlacement3D& place) const {
  return occt::Guarded(nullptr, "face plane", false, [&] {
    GeomLib_IsPlanarSurface planar(SurfaceOf(SolidAccess::Face(*this)), 1.0e-8);
    if (!planar.IsPlanar())
      return false;
    place = occt::FromGp(planar.Plan().Position());
    return true;
  });
}

void MbFace::GetSurfaceRange(double& umin, double& umax, double& vmin, double& vmax) const {
  // The guarded answer is dropped, so the zeros are what a caller sees when the bounds cannot be
  // read.
  umin = umax = vmin = vmax = 0.0;
  occt::Guarded(nullptr, "surface range", false, [&] {
    BRepTools::UVBounds(SolidAccess::Face(*this), umin, umax, vmin, vmax);
    return true;
  });
}

MbCartPoint3D MbFace::PointOn(double u, double v) const {
  return occt::Guarded(nullptr, "surface point", MbCartPoint3D(), [&] {
    return occt::FromGp(SurfaceOf(SolidAccess::Face(*this))->Value(u, v));
  });
}

// The normal of the surface, not turned for a reversed face; a zero vector where it is undefined,
// as at a cone's apex.
MbVector3D MbFace::Normal(double u, double v) const {
  return occt::Guarded(nullptr, "surface normal", MbVector3D(), [&] {
    GeomLProp_SLProps props(SurfaceOf(SolidAccess::Face(*this)), u, v, 1, Precision::Confusion());
    return props.IsNormalDefined() ? occt::FromGp(props.Normal()) : MbVector3D();
  });
}

// Projects onto the untrimmed surface and takes the nearest solution, which may lie outside the
// face's boundary.
bool MbFace::NearPointProjection(const MbCartPoint3D& p, double& u, double& v) const {
  return occt::Guarded(nullptr, "point projection", false, [&] {
    GeomAPI_ProjectPointOnSurf projection(occt::ToGp(p), SurfaceOf(SolidAccess::Face(*this)));
    if (!projection.IsDone() || projection.NbPoints() < 1)
      return false;
    projection.LowerDistanceParameters(u, v);
    return true;
  });
}

bool MbFace::GetCylinderAxis(MbAxis3D& axis, double& radius) const {
  return occt::Guarded(nullptr, "cylinder", false, [&] {
    GeomAdaptor_Surface surface(SurfaceOf(SolidAccess::Face(*this)));
    // Goes by the surface's own type: a spline surface shaped like a cylinder is refused.
    if (surface.GetType() != GeomAbs_Cylinder)
      return false;
    const gp_Cylinder cylinder = surface.Cylinder();
    axis = MbAxis3D(occt::FromGp(cylinder.Location()), occt::FromGp(cylinder.Axis().Direction()));
    radius = cylinder.Radius();
    return true;
  });
}

void MbFace::IntersectLine(const MbAxis3D& line, std::vector<MbCartPoint3D>& points) const {
  points.clear();
  // gp_Dir throws on a vector of no length.
  if (line.GetAxisZ().IsZero())
    return;
  occt::Guarded(nullptr, "line intersection", false, [&] {
    Handle(Geom_Line) geomLine = new Geom_Line(occt::ToGp(line.GetOrigin()), gp_Dir(occt::ToGp(line.GetAxisZ())));
    GeomAPI_IntCS intersection(geomLine, SurfaceOf(SolidAccess::Face(*this)));
    if (!intersection.IsDone())
      return false;
    // OpenCASCADE counts from 1. The line is endless both ways and the surface untrimmed, so hits
    // may lie behind the origin or outside the face.
    for (int i = 1; i <= intersection.NbPoints(); ++i)
      points.push_back(occt::FromGp(intersection.Point(i)));
    return true;
  });
}

bool MbFace::CalculateMesh(const MbStepData& step, MbMesh& mesh) const {
  mesh.Clear();
  const bool done = occt::Guarded(nullptr, "face mesh", false, [&] {
    const TopoDS_Face face = SolidAccess::Face(*this);
    if (!gemkern::detail::MeshShape(face, step))
      return false;
    gemkern::detail::AppendFaceMesh(face, mesh);
    return !mesh.IsEmpty();
  });
  // A failure midway may leave part of a mesh, which the caller must not get.
  if (!done)
    mesh.Clear();
  return done;
}
