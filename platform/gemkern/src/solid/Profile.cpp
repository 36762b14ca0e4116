#include "Profile.h"

#include "Curves.h"
#include "Occt.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRep_Tool.hxx>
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
    const bool outer = i == 0;
    if ((area > 0.0) != outer)
      std::reverse(polygon.begin(), polygon.end());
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
    std::vector<TopoDS_Edge> edges;
    TopoDS_Wire wire;
    if (!AppendPlaneEdges(place, contour, edges) || !MakeWire(edges, wire) || !BRep_Tool::IsClosed(wire)) {
      occt::SetError(error, loop + " is not closed or its pieces do not join");
      return false;
    }
    const bool outer = i == 0;
    if ((area > 0.0) != outer)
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
  if (!maker.IsDone() || (check && !BRepCheck_Analyzer(maker.Face()).IsValid())) {
    occt::SetError(error, "region: the loops cross, touch or lie outside one another");
    return false;
  }
  face = maker.Face();
  return true;
}

} // namespace gemkern::detail
