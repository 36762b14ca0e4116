#include "IFC/IfcGridPlacement.h"

#include <cmath>
#include <optional>
#include <set>
#include <vector>

#include <ifcpp/IFC4/include/IfcBoolean.h>
#include <ifcpp/IFC4/include/IfcCartesianPoint.h>
#include <ifcpp/IFC4/include/IfcDirection.h>
#include <ifcpp/IFC4/include/IfcGrid.h>
#include <ifcpp/IFC4/include/IfcGridAxis.h>
#include <ifcpp/IFC4/include/IfcGridPlacement.h>
#include <ifcpp/IFC4/include/IfcLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcLine.h>
#include <ifcpp/IFC4/include/IfcLocalPlacement.h>
#include <ifcpp/IFC4/include/IfcPolyline.h>
#include <ifcpp/IFC4/include/IfcVector.h>
#include <ifcpp/IFC4/include/IfcVirtualGridIntersection.h>

#include "IFC/IfcCommonAlgo.h"

namespace ifc::import4 {

namespace {

// Points of an axis closer to its line than this lie on it (mm).
constexpr double kOnAxisTolerance = 1e-6;
// Axes whose directions' cross product is below this run side by side.
constexpr double kParallelSine = 1e-9;

// A straight grid axis in the grid's system: a point and a unit direction.
struct GridLine {
  MbCartPoint origin;
  MbVector direction;
};

MbVector unitOrNone(double dx, double dy) {
  const double length = std::hypot(dx, dy);
  if (!(length > 0.0) || !std::isfinite(length))
    return MbVector(0.0, 0.0);
  return MbVector(dx / length, dy / length);
}

bool isDirection(const MbVector& v) { return v.x != 0.0 || v.y != 0.0; }

// A polyline whose points all lie on the line of its first two.
std::optional<GridLine> lineOfPolyline(const IfcPolyline& polyline) {
  std::vector<MbCartPoint> points;
  for (const auto& point : polyline.m_Points)
    if (point)
      points.push_back(makePoint2D(*point));
  if (points.size() < 2)
    return std::nullopt;
  const GridLine line{points[0], unitOrNone(points[1].x - points[0].x, points[1].y - points[0].y)};
  if (!isDirection(line.direction))
    return std::nullopt;
  for (const MbCartPoint& p : points) {
    const double across = (p.x - line.origin.x) * line.direction.y - (p.y - line.origin.y) * line.direction.x;
    if (!(std::fabs(across) <= kOnAxisTolerance))
      return std::nullopt;
  }
  return line;
}

std::optional<GridLine> lineOfLine(const IfcLine& line) {
  if (!line.m_Pnt || !line.m_Dir || !line.m_Dir->m_Orientation)
    return std::nullopt;
  const std::vector<double> ratios = ratiosOf(line.m_Dir->m_Orientation);
  if (ratios.size() < 2)
    return std::nullopt;
  const GridLine result{makePoint2D(*line.m_Pnt), unitOrNone(ratios[0], ratios[1])};
  if (!isDirection(result.direction))
    return std::nullopt;
  return result;
}

// The axis as it runs in the grid: its curve's sense, turned where the axis
// says so.
std::optional<GridLine> lineOfAxis(const IfcGridAxis& axis) {
  std::optional<GridLine> line;
  if (const auto polyline = std::dynamic_pointer_cast<IfcPolyline>(axis.m_AxisCurve))
    line = lineOfPolyline(*polyline);
  else if (const auto straight = std::dynamic_pointer_cast<IfcLine>(axis.m_AxisCurve))
    line = lineOfLine(*straight);
  if (line && axis.m_SameSense && !axis.m_SameSense->m_value)
    line->direction = -line->direction;
  return line;
}

// The grid the axis belongs to; null when it belongs to none.
std::shared_ptr<IfcGrid> gridOf(const IfcGridAxis& axis) {
  for (const auto* owners : {&axis.m_PartOfU_inverse, &axis.m_PartOfV_inverse, &axis.m_PartOfW_inverse})
    for (const auto& owner : *owners)
      if (const auto grid = owner.lock())
        return grid;
  return nullptr;
}

// The crossing of two axes of one grid, each moved to its left by its
// offset, raised by the third offset; in the grid's system.
std::optional<MbCartPoint3D> crossingOf(const IfcVirtualGridIntersection& at, const IfcGrid& grid) {
  if (at.m_IntersectingAxes.size() != 2 || !at.m_IntersectingAxes[0] || !at.m_IntersectingAxes[1])
    return std::nullopt;
  std::optional<GridLine> lines[2];
  for (std::size_t i = 0; i < 2; ++i) {
    const IfcGridAxis& axis = *at.m_IntersectingAxes[i];
    if (gridOf(axis).get() != &grid)
      return std::nullopt;
    lines[i] = lineOfAxis(axis);
    if (!lines[i])
      return std::nullopt;
    const double offset = i < at.m_OffsetDistances.size() ? valueOf(at.m_OffsetDistances[i]) : 0.0;
    const MbVector& d = lines[i]->direction;
    lines[i]->origin = MbCartPoint(lines[i]->origin.x - d.y * offset, lines[i]->origin.y + d.x * offset);
  }
  const MbVector& a = lines[0]->direction;
  const MbVector& b = lines[1]->direction;
  const double sine = a.x * b.y - a.y * b.x;
  if (!(std::fabs(sine) > kParallelSine))
    return std::nullopt;
  const double dx = lines[1]->origin.x - lines[0]->origin.x, dy = lines[1]->origin.y - lines[0]->origin.y;
  const double along = (dx * b.y - dy * b.x) / sine;
  const double height = at.m_OffsetDistances.size() > 2 ? valueOf(at.m_OffsetDistances[2]) : 0.0;
  const MbCartPoint3D crossing(lines[0]->origin.x + a.x * along, lines[0]->origin.y + a.y * along, height);
  if (!std::isfinite(crossing.x) || !std::isfinite(crossing.y) || !std::isfinite(crossing.z))
    return std::nullopt;
  return crossing;
}

// The placement's X in the grid's system; none when its reference direction
// gives no direction.
std::optional<MbVector> axisXOf(const IfcGridPlacement& placement, const MbCartPoint3D& origin, const IfcGrid& grid) {
  const auto& select = placement.m_PlacementRefDirection;
  if (!select)
    return MbVector(1.0, 0.0);
  MbVector x(0.0, 0.0);
  if (const auto towards = std::dynamic_pointer_cast<IfcVirtualGridIntersection>(select)) {
    if (const std::optional<MbCartPoint3D> target = crossingOf(*towards, grid))
      x = unitOrNone(target->x - origin.x, target->y - origin.y);
  } else if (const auto direction = std::dynamic_pointer_cast<IfcDirection>(select)) {
    const std::vector<double> ratios = ratiosOf(direction);
    if (ratios.size() >= 2)
      x = unitOrNone(ratios[0], ratios[1]);
  }
  if (!isDirection(x))
    return std::nullopt;
  return x;
}

// Whether every placement of the chain up to its root is a local placement
// (a grid placed on another grid's crossing is not read).
bool allLocal(const IfcLocalPlacement& local) {
  std::set<const IfcObjectPlacement*> seen{&local};
  std::shared_ptr<IfcObjectPlacement> parent = local.m_PlacementRelTo;
  while (parent) {
    const auto parentLocal = std::dynamic_pointer_cast<IfcLocalPlacement>(parent);
    if (!parentLocal || !seen.insert(parentLocal.get()).second)
      return false;
    parent = parentLocal->m_PlacementRelTo;
  }
  return true;
}

}  // namespace

bool getGridPlace(const IfcGridPlacement& placement, MbPlacement3D& place) {
  const auto& location = placement.m_PlacementLocation;
  if (!location || location->m_IntersectingAxes.empty() || !location->m_IntersectingAxes[0])
    return false;
  const std::shared_ptr<IfcGrid> grid = gridOf(*location->m_IntersectingAxes[0]);
  const auto gridLocal = grid ? std::dynamic_pointer_cast<IfcLocalPlacement>(grid->m_ObjectPlacement) : nullptr;
  if (!gridLocal || !allLocal(*gridLocal))
    return false;
  const std::optional<MbCartPoint3D> origin = crossingOf(*location, *grid);
  const std::optional<MbVector> x = origin ? axisXOf(placement, *origin, *grid) : std::nullopt;
  if (!x)
    return false;
  MbPlacement3D gridPlace;
  getPlace(*gridLocal, gridPlace);
  if (!calcSummMatrix(*gridLocal, gridPlace))
    return false;
  MbPlacement3D onGrid;
  onGrid.InitXZ(*origin, MbVector3D(x->x, x->y, 0.0), MbVector3D(0.0, 0.0, 1.0));
  calcSummMatrix(gridPlace, onGrid);
  place = onGrid;
  return true;
}

}  // namespace ifc::import4
