#include "Profile.h"

#include "Curves.h"
#include "Occt.h"
#include "RegionCheck.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <ElSLib.hxx>
#include <Geom_Plane.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>
#include <gemkern/MbLineSegment.h>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

namespace gemkern::detail {

namespace {

// The polygon without repeated points (the closing one included).
std::vector<MbCartPoint> CleanPolygon(const std::vector<MbCartPoint>& polygon) {
  std::vector<MbCartPoint> clean;
  for (const MbCartPoint& p : polygon)
    if (clean.empty() || !clean.back().IsSame(p, Math::region))
      clean.push_back(p);
  while (clean.size() > 1 && clean.back().IsSame(clean.front(), Math::region))
    clean.pop_back();
  return clean;
}

bool Finite(const std::vector<MbCartPoint>& polygon) {
  return std::all_of(polygon.begin(), polygon.end(),
                     [](const MbCartPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

TopoDS_Wire PolygonWire(const MbPlacement3D& place, const std::vector<MbCartPoint>& polygon) {
  BRepBuilderAPI_MakePolygon maker;
  for (const MbCartPoint& p : polygon)
    maker.Add(occt::ToGp(place.PointOn(p)));
  maker.Close();
  return maker.IsDone() ? maker.Wire() : TopoDS_Wire();
}

// The start of every piece of a contour of straight pieces, in order; false
// when a piece is not straight. `joined`: every piece starts where the one
// before it ends, and the last ends where the first starts.
bool StraightCorners(const MbContour& contour, std::vector<MbCartPoint>& corners, bool& joined) {
  corners.clear();
  joined = true;
  const std::vector<SPtr<MbCurve>>& pieces = contour.GetSegments();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (pieces[i]->IsA() != MbePlaneType::LineSegment)
      return false;
    const auto& line = static_cast<const MbLineSegment&>(*pieces[i]);
    const auto& next = static_cast<const MbCurve&>(*pieces[(i + 1) % pieces.size()]);
    joined = joined && line.GetPoint2().IsSame(next.GetStartPoint(), Math::region);
    corners.push_back(line.GetPoint1());
  }
  return !pieces.empty();
}

// The loop's corners turned, when needed, to run counter-clockwise for the
// outer loop and clockwise for a hole.
void Orient(std::vector<MbCartPoint>& corners, double area, bool outer) {
  if ((area > 0.0) != outer)
    std::reverse(corners.begin(), corners.end());
}

// The corners of every loop of a plane face whose edges are all straight, in
// the plane's coordinates, each in the direction of travel about the face's
// normal; false for a face with another edge or surface.
bool StraightLoops(const TopoDS_Face& face, std::vector<std::vector<MbCartPoint>>& loops) {
  const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
  if (plane.IsNull())
    return false;
  const gp_Pln pln = plane->Pln();
  for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
    if (wires.Value().ShapeType() != TopAbs_WIRE)
      return false;
    std::vector<MbCartPoint> corners;
    for (BRepTools_WireExplorer edges(TopoDS::Wire(wires.Value()), face); edges.More(); edges.Next()) {
      if (BRepAdaptor_Curve(edges.Current()).GetType() != GeomAbs_Line)
        return false;
      double u = 0.0, v = 0.0;
      ElSLib::Parameters(pln, BRep_Tool::Pnt(edges.CurrentVertex()), u, v);
      corners.emplace_back(u, v);
    }
    if (face.Orientation() == TopAbs_REVERSED)
      std::reverse(corners.begin(), corners.end());
    loops.push_back(std::move(corners));
  }
  return true;
}

} // namespace

double SignedArea(const std::vector<MbCartPoint>& polygon) {
  double twice = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const MbCartPoint& a = polygon[i];
    const MbCartPoint& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return 0.5 * twice;
}

bool MakeLoops(const MbPlacement3D& place, const MbPolygonRegion& region, ProfileLoops& loops, std::string* error) {
  loops.place = place;
  loops.wires.clear();
  if (region.empty()) {
    occt::SetError(error, "region: no outer boundary");
    return false;
  }
  for (std::size_t i = 0; i < region.size(); ++i) {
    std::vector<MbCartPoint> polygon = CleanPolygon(region[i]);
    if (!Finite(polygon)) {
      occt::SetError(error, "region: loop " + std::to_string(i) + " has a coordinate that is not a number");
      return false;
    }
    const double area = SignedArea(polygon);
    if (polygon.size() < 3 || std::fabs(area) < Math::region) {
      occt::SetError(error, "region: loop " + std::to_string(i) + " encloses no area");
      return false;
    }
    Orient(polygon, area, i == 0);
    TopoDS_Wire wire = PolygonWire(place, polygon);
    if (wire.IsNull()) {
      occt::SetError(error, "region: loop " + std::to_string(i) + " is not a polygon");
      return false;
    }
    loops.wires.push_back(wire);
  }
  return true;
}

bool MakeLoops(const MbPlacement3D& place, const MbRegion& region, ProfileLoops& loops, std::string* error) {
  loops.place = place;
  loops.wires.clear();
  if (region.GetContoursCount() == 0) {
    occt::SetError(error, "region: no outer boundary");
    return false;
  }
  for (std::size_t i = 0; i < region.GetContoursCount(); ++i) {
    const MbContour& contour = *region.GetContour(i);
    const std::string loop = "region: loop " + std::to_string(i);
    const double area = contour.GetArea();
    if (!std::isfinite(area) || std::fabs(area) < Math::region) {
      occt::SetError(error, loop + " encloses no area");
      return false;
    }
    // A loop of straight pieces is a polygon: its wire is made from its
    // corners at once rather than joined piece by piece.
    std::vector<MbCartPoint> corners;
    bool joined = false;
    if (StraightCorners(contour, corners, joined)) {
      corners = CleanPolygon(corners);
      TopoDS_Wire wire;
      if (joined && corners.size() >= 3) {
        Orient(corners, area, i == 0);
        wire = PolygonWire(place, corners);
      }
      if (wire.IsNull()) {
        occt::SetError(error, loop + " is not closed or its pieces do not join");
        return false;
      }
      loops.wires.push_back(wire);
      continue;
    }
    std::vector<TopoDS_Edge> edges;
    TopoDS_Wire wire;
    if (!AppendPlaneEdges(place, contour, edges) || !MakeWire(edges, wire) || !BRep_Tool::IsClosed(wire)) {
      occt::SetError(error, loop + " is not closed or its pieces do not join");
      return false;
    }
    if ((area > 0.0) != (i == 0))
      wire.Reverse();
    loops.wires.push_back(wire);
  }
  return true;
}

bool ProfileFace(const ProfileLoops& loops, TopoDS_Face& face, std::string* error, bool check) {
  if (loops.wires.empty() || !occt::IsUsable(loops.place)) {
    occt::SetError(error, "region: no outer boundary or a degenerate placement");
    return false;
  }
  const MbPlacement3D& place = loops.place;
  const gp_Pln plane(occt::ToGp(place.GetOrigin()), gp_Dir(occt::ToGp(place.GetAxisX() | place.GetAxisY())));
  BRepBuilderAPI_MakeFace maker(plane, loops.wires.front(), true);
  for (std::size_t i = 1; i < loops.wires.size() && maker.IsDone(); ++i)
    maker.Add(loops.wires[i]);
  if (!maker.IsDone() || (check && !FaceBoundsRegion(maker.Face()))) {
    occt::SetError(error, "region: the loops cross, touch or lie outside one another");
    return false;
  }
  face = maker.Face();
  return true;
}

bool FaceBoundsRegion(const TopoDS_Face& face) {
  std::vector<std::vector<MbCartPoint>> loops;
  if (!StraightLoops(face, loops))
    return BRepCheck_Analyzer(face).IsValid();
  // The outer loop runs counter-clockwise about the face's normal, the holes
  // clockwise: one loop, put first, runs counter-clockwise.
  const auto holes =
      std::partition(loops.begin(), loops.end(), [](const auto& loop) { return SignedArea(loop) > 0.0; });
  return holes - loops.begin() == 1 && LoopsBoundRegion(loops, Math::region);
}

} // namespace gemkern::detail
