#include "GrazingTools.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <Bnd_Box.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Trsf.hxx>

#include <cmath>
#include <optional>
#include <vector>

namespace gemkern::detail {
namespace {

// Below this angle (its sine) the boolean takes a plane along the axis as
// parallel; from it up to kGrazing it loses its way.
constexpr double kAlong = 1e-9;
constexpr double kGrazing = 1e-5;

bool Parallel(const gp_Dir& a, const gp_Dir& b, double sine) { return gp_Vec(a).Crossed(gp_Vec(b)).Magnitude() < sine; }

// The planes of the solid's planar faces, and their normals, one for each
// direction.
struct Planes {
  std::vector<gp_Pln> planes;
  std::vector<gp_Dir> normals;

  explicit Planes(const TopoDS_Shape& solid) {
    for (TopExp_Explorer e(solid, TopAbs_FACE); e.More(); e.Next()) {
      const BRepAdaptor_Surface surface(TopoDS::Face(e.Current()), false);
      if (surface.GetType() != GeomAbs_Plane)
        continue;
      planes.push_back(surface.Plane());
      const gp_Dir normal = surface.Plane().Axis().Direction();
      bool known = false;
      for (const gp_Dir& n : normals)
        known = known || Parallel(n, normal, 1e-15);
      if (!known)
        normals.push_back(normal);
    }
  }
};

// The axis of a round tool: its cylinders and cones about one line, its
// planes square to it; none for any other tool.
std::optional<gp_Ax1> RoundAxis(const TopoDS_Shape& tool) {
  std::optional<gp_Ax1> axis;
  std::vector<gp_Dir> planes;
  for (TopExp_Explorer e(tool, TopAbs_FACE); e.More(); e.Next()) {
    const BRepAdaptor_Surface surface(TopoDS::Face(e.Current()), false);
    gp_Ax1 own;
    switch (surface.GetType()) {
    case GeomAbs_Plane: planes.push_back(surface.Plane().Axis().Direction()); continue;
    case GeomAbs_Cylinder: own = surface.Cylinder().Axis(); break;
    case GeomAbs_Cone: own = surface.Cone().Axis(); break;
    default: return std::nullopt;
    }
    if (!axis)
      axis = own;
    else if (!Parallel(axis->Direction(), own.Direction(), 1e-12) || gp_Lin(*axis).Distance(own.Location()) > 1e-9)
      return std::nullopt;
  }
  for (const gp_Dir& plane : planes)
    if (!axis || !Parallel(plane, axis->Direction(), 1e-12))
      return std::nullopt;
  return axis;
}

// The direction the axis's direction turns to: along every plane it
// grazes; none where it grazes none, or planes it cannot lie along at once.
std::optional<gp_Dir> Straightened(const gp_Dir& d, const std::vector<gp_Dir>& normals) {
  std::vector<gp_Dir> grazed;
  for (const gp_Dir& n : normals) {
    const double off = std::fabs(n.Dot(d));
    if (off >= kAlong && off < kGrazing)
      grazed.push_back(n);
  }
  if (grazed.empty())
    return std::nullopt;
  const gp_Dir& first = grazed.front();
  gp_Vec along = gp_Vec(d) - gp_Vec(first) * first.Dot(d);
  for (const gp_Dir& n : grazed)
    if (!Parallel(n, first, 1e-12)) {
      along = gp_Vec(first).Crossed(gp_Vec(n));
      if (along.Magnitude() < 0.5)
        return std::nullopt;  // two planes nearly alike
      if (along.Dot(gp_Vec(d)) < 0)
        along.Reverse();
      break;
    }
  const gp_Dir turned(along);
  for (const gp_Dir& n : grazed)
    if (std::fabs(n.Dot(turned)) > 1e-14)
      return std::nullopt;  // three planes or more
  if (!Parallel(turned, d, 2 * kGrazing))
    return std::nullopt;
  return turned;
}

// The point the tool turns about: where its axis meets the first plane it
// grazes within the solid's box (a hole centred on a plate's edge turns
// into the plane of that edge's face), else the point of the axis nearest
// the middle of the box. The same for every tool of the axis.
gp_Pnt Pivot(const gp_Ax1& axis, const std::vector<gp_Pln>& planes, const Bnd_Box& box) {
  const gp_Dir& d = axis.Direction();
  for (const gp_Pln& plane : planes) {
    const gp_Dir& n = plane.Axis().Direction();
    const double off = std::fabs(n.Dot(d));
    if (off < kAlong || off >= kGrazing)
      continue;
    const double along = gp_Vec(axis.Location(), plane.Location()).Dot(gp_Vec(n)) / n.Dot(d);
    const gp_Pnt meeting = axis.Location().Translated(gp_Vec(d) * along);
    if (!box.IsOut(meeting))
      return meeting;
  }
  const gp_Pnt middle = box.IsVoid() ? gp::Origin() : gp_Pnt((box.CornerMin().XYZ() + box.CornerMax().XYZ()) / 2);
  return axis.Location().Translated(gp_Vec(d) * gp_Vec(axis.Location(), middle).Dot(gp_Vec(d)));
}

} // namespace

TopTools_ListOfShape StraightenGrazingTools(const TopoDS_Shape& solid, const TopTools_ListOfShape& tools) {
  std::optional<Planes> planes;  // found at the first round tool
  std::optional<Bnd_Box> box;    // at the first one turned
  TopTools_ListOfShape result;
  for (const TopoDS_Shape& tool : tools) {
    const std::optional<gp_Ax1> axis = RoundAxis(tool);
    if (axis && !planes)
      planes.emplace(solid);
    const std::optional<gp_Dir> turned = axis ? Straightened(axis->Direction(), planes->normals) : std::nullopt;
    if (!turned) {
      result.Append(tool);
      continue;
    }
    if (!box) {
      box.emplace();
      BRepBndLib::Add(solid, *box, false);
    }
    const gp_Vec about = gp_Vec(axis->Direction()).Crossed(gp_Vec(*turned));
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(Pivot(*axis, planes->planes, *box), gp_Dir(about)), std::asin(std::min(1.0, about.Magnitude())));
    result.Append(BRepBuilderAPI_Transform(tool, turn, true).Shape());
  }
  return result;
}

} // namespace gemkern::detail
