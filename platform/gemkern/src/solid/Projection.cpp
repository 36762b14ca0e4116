// Hidden-line views and flat contours of solids (OpenCASCADE HLR and
// topology walks).
#include <gemkern/SolidProjection.h>

#include "Occt.h"
#include "SolidAccess.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <GProp_GProps.hxx>
#include <HLRAlgo_Projector.hxx>
#include <HLRBRep_Algo.hxx>
#include <HLRBRep_HLRToShape.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

using namespace gemkern::occt;

namespace {

// The edge's points from start to end (its own direction, or reversed for a
// reversed edge when 'oriented'), each mapped by 'toPlane'.
MbPolyline2D EdgePoints(const TopoDS_Edge& edge, const gp_Trsf& toPlane, double sag, bool oriented) {
  MbPolyline2D points;
  if (!BRep_Tool::IsGeometric(edge)) return points;
  BRepAdaptor_Curve curve(edge);
  GCPnts_QuasiUniformDeflection sampler(curve, sag);
  if (!sampler.IsDone() || sampler.NbPoints() < 2) return points;
  for (int i = 1; i <= sampler.NbPoints(); ++i) {
    const gp_Pnt p = sampler.Value(i).Transformed(toPlane);
    points.emplace_back(p.X(), p.Y());
  }
  if (oriented && edge.Orientation() == TopAbs_REVERSED) std::reverse(points.begin(), points.end());
  return points;
}

void AddEdges(const TopoDS_Shape& compound, double sag, std::vector<MbPolyline2D>& out) {
  if (compound.IsNull()) return;
  BRepLib::BuildCurves3d(compound);
  const gp_Trsf identity;
  for (TopExp_Explorer it(compound, TopAbs_EDGE); it.More(); it.Next()) {
    MbPolyline2D points = EdgePoints(TopoDS::Edge(it.Current()), identity, sag, false);
    if (points.size() >= 2) out.push_back(std::move(points));
  }
}

// A wire of one edge that is a whole circle.
bool WholeCircle(const TopoDS_Wire& wire, gp_Circ& circle) {
  TopExp_Explorer it(wire, TopAbs_EDGE);
  if (!it.More()) return false;
  const TopoDS_Edge edge = TopoDS::Edge(it.Current());
  it.Next();
  if (it.More() || !BRep_Tool::IsGeometric(edge)) return false;
  BRepAdaptor_Curve curve(edge);
  if (curve.GetType() != GeomAbs_Circle) return false;
  if (std::fabs(curve.LastParameter() - curve.FirstParameter() - 2 * M_PI) > 1e-7) return false;
  circle = curve.Circle();
  return true;
}

MbFlatLoop LoopOfWire(const TopoDS_Wire& wire, const TopoDS_Face& face, const gp_Trsf& toPlane, double sag) {
  MbFlatLoop loop;
  gp_Circ circle;
  if (WholeCircle(wire, circle)) {
    const gp_Pnt centre = circle.Location().Transformed(toPlane);
    loop.circle = true;
    loop.centre = MbCartPoint(centre.X(), centre.Y());
    loop.radius = circle.Radius();
    return loop;
  }
  for (BRepTools_WireExplorer it(wire, face); it.More(); it.Next()) {
    MbPolyline2D points = EdgePoints(it.Current(), toPlane, sag, true);
    if (points.empty()) continue;
    // Each edge starts where the one before ended: keep that point once.
    if (!loop.points.empty()) points.erase(points.begin());
    loop.points.insert(loop.points.end(), points.begin(), points.end());
  }
  if (loop.points.size() >= 2) loop.points.back() = loop.points.front();
  return loop;
}

// The plane face of the largest area; among faces of one area, the one that
// looks most upward (then towards +Y, +X), so that a plate lying in the
// model is seen from above.
bool LargestPlaneFace(const TopoDS_Shape& shape, TopoDS_Face& best, gp_Ax3& view) {
  double bestArea = 0.0, bestLook = -2.0;
  for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) {
    const TopoDS_Face face = TopoDS::Face(it.Current());
    BRepAdaptor_Surface surface(face, false);
    if (surface.GetType() != GeomAbs_Plane) continue;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props);
    const double area = props.Mass();
    gp_Ax3 ax = surface.Plane().Position();
    gp_Dir normal = ax.Direction();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    const double look = normal.Dot(gp_Dir(0.001, 0.01, 1.0));
    const bool larger = area > bestArea * (1 + 1e-9);
    const bool same = !larger && area >= bestArea * (1 - 1e-9);
    if (!larger && !(same && look > bestLook)) continue;
    best = face;
    bestArea = area;
    bestLook = look;
    // Seen from outside: Z along the outward normal, X along the plane's X
    // axis (turned over with the normal, so that the picture is not mirrored).
    gp_Dir axisX = ax.XDirection();
    if (normal.Dot(ax.Direction()) < 0) axisX.Reverse();
    view = gp_Ax3(ax.Location(), normal, axisX);
  }
  return bestArea > 0.0;
}

}  // namespace

bool ProjectSolid(const MbSolid& solid, const MbPlacement3D& view, MbProjectionLines& lines, double sag,
                  std::string* error) {
  lines = MbProjectionLines();
  if (!IsUsable(view) || !(sag > 0.0)) {
    SetError(error, "hidden-line view: the view or the sag is not usable");
    return false;
  }
  return Guarded(error, "hidden-line view", false, [&] {
    const TopoDS_Shape& shape = gemkern::detail::SolidAccess::Shape(solid);
    if (shape.IsNull()) return false;
    Handle(HLRBRep_Algo) algo = new HLRBRep_Algo();
    algo->Add(shape);
    const gp_Ax3 ax = ToGp(view);
    algo->Projector(HLRAlgo_Projector(gp_Ax2(ax.Location(), ax.Direction(), ax.XDirection())));
    algo->Update();
    algo->Hide();
    HLRBRep_HLRToShape result(algo);
    AddEdges(result.VCompound(), sag, lines.visible);
    AddEdges(result.OutLineVCompound(), sag, lines.visible);
    AddEdges(result.Rg1LineVCompound(), sag, lines.visible);
    AddEdges(result.HCompound(), sag, lines.hidden);
    AddEdges(result.OutLineHCompound(), sag, lines.hidden);
    return !lines.visible.empty();
  });
}

bool FlatContourOfSolid(const MbSolid& solid, MbFlatContour& contour, double sag, std::string* error) {
  contour = MbFlatContour();
  if (!(sag > 0.0)) {
    SetError(error, "flat contour: the sag must be above zero");
    return false;
  }
  return Guarded(error, "flat contour", false, [&] {
    const TopoDS_Shape& shape = gemkern::detail::SolidAccess::Shape(solid);
    TopoDS_Face face;
    gp_Ax3 view;
    if (shape.IsNull() || !LargestPlaneFace(shape, face, view)) {
      SetError(error, "flat contour: the solid has no plane face");
      return false;
    }
    gp_Trsf toPlane;
    toPlane.SetTransformation(view);  // model -> the view's coordinates
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    contour.plane = FromGp(view);
    contour.outer = LoopOfWire(outer, face, toPlane, sag);
    for (TopExp_Explorer it(face, TopAbs_WIRE); it.More(); it.Next()) {
      const TopoDS_Wire wire = TopoDS::Wire(it.Current());
      if (!wire.IsSame(outer)) contour.inner.push_back(LoopOfWire(wire, face, toPlane, sag));
    }
    // Thickness: how far the solid reaches below the face along its normal.
    Bnd_Box box;
    BRepBndLib::AddOptimal(shape.Moved(TopLoc_Location(toPlane)), box, false, false);
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    contour.thickness = zmax - zmin;
    return contour.outer.circle || contour.outer.points.size() >= 4;
  });
}
