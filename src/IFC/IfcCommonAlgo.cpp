#include "IFC/IfcCommonAlgo.h"

#include <cmath>
#include <set>

#include <gemkern/MbMatrix3D.h>
#include <ifcpp/IFC4/include/IfcAxis2Placement2D.h>
#include <ifcpp/IFC4/include/IfcAxis2Placement3D.h>
#include <ifcpp/IFC4/include/IfcCartesianPoint.h>
#include <ifcpp/IFC4/include/IfcCartesianTransformationOperator2D.h>
#include <ifcpp/IFC4/include/IfcCartesianTransformationOperator3D.h>
#include <ifcpp/IFC4/include/IfcDirection.h>
#include <ifcpp/IFC4/include/IfcLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcLocalPlacement.h>
#include <ifcpp/IFC4/include/IfcReal.h>
#include <ifcpp/model/BuildingObject.h>

namespace ifc::import4 {

namespace {

template <class Value>
std::vector<double> valuesOf(const std::vector<std::shared_ptr<Value>>& values) {
  std::vector<double> result;
  result.reserve(values.size());
  for (const auto& value : values)
    result.push_back(valueOf(value));
  return result;
}

// The two ratios multiplied by the inverse of their length, unless that
// length is below 1e-30.
MbVector normalised(double dx, double dy) {
  const double length = std::hypot(dx, dy);
  return length >= 1e-30 ? MbVector(dx / length, dy / length) : MbVector(dx, dy);
}

}  // namespace

namespace {
std::string placeOf(const BuildingEntity& entity, const std::string& reason) {
  return "#" + std::to_string(entity.m_entity_id) + " " + entity.className() + ": " + reason;
}
}  // namespace

BadIfcData::BadIfcData(const BuildingEntity& entity, const std::string& reason)
    : std::runtime_error(placeOf(entity, reason)) {}

UnusableGeometry::UnusableGeometry(const BuildingEntity& entity, const std::string& reason)
    : std::runtime_error(placeOf(entity, reason)) {}

std::vector<double> coordinatesOf(const std::shared_ptr<IfcCartesianPoint>& point) {
  return point ? valuesOf(point->m_Coordinates) : std::vector<double>();
}

std::vector<double> ratiosOf(const std::shared_ptr<IfcDirection>& direction) {
  return direction ? valuesOf(direction->m_DirectionRatios) : std::vector<double>();
}

MbVector3D directionOf(const IfcDirection& direction, const std::string& what) {
  const std::vector<double> ratios = valuesOf(direction.m_DirectionRatios);
  if (ratios.size() != 3)
    throw UnusableGeometry(direction, what + " has " + std::to_string(ratios.size()) + " ratios instead of 3");
  MbVector3D unit(ratios[0], ratios[1], ratios[2]);
  if (!(unit.Length() >= 1e-30) || !unit.Normalize())
    throw UnusableGeometry(direction, what + " is zero");
  return unit;
}

void transformCurveFromLCS(const SPtr<MbCurve>& curve, const MbPlacement& place) {
  if (!curve)
    return;
  MbMatrix from;
  place.GetMatrixFrom(from);
  curve->Transform(from);
}

void calcSummMatrix(const MbPlacement3D& first, MbPlacement3D& sum) {
  MbMatrix3D product;
  product.Init(sum.GetMatrixFrom(), first.GetMatrixFrom());
  sum = MbPlacement3D(product);
}

std::vector<double> locationOf(const IfcAxis2Placement2D& axis) {
  const std::vector<double> xy = coordinatesOf(axis.m_Location);
  if (axis.m_Location && xy.size() == 3)
    throw BadIfcData(*axis.m_Location, "the location of a 2D placement has 3 coordinates instead of 2");
  return xy;
}

void makePlacement2D(const IfcAxis2Placement2D& axis, MbPlacement& place) {
  const std::vector<double> origin = locationOf(axis);
  // Without RefDirection the X axis is the system's own (IFC's default).
  const std::vector<double> ratios = axis.m_RefDirection ? ratiosOf(axis.m_RefDirection) : std::vector<double>{1.0, 0.0};
  if (!axis.m_Location || origin.size() != 2 || ratios.size() != 2)
    return;
  place.Init(MbCartPoint(origin[0], origin[1]), MbDirection(normalised(ratios[0], ratios[1])), false);
}

void makePlacement2D(const IfcCartesianTransformationOperator2D& op, MbPlacement& place) {
  if (!op.m_LocalOrigin)
    return;
  const MbCartPoint origin = makePoint2D(*op.m_LocalOrigin);
  // IFC's base axes: Axis1 or the system's X; the Y axis square to it, on
  // the side Axis2 points to (so that an operator may mirror).
  const std::vector<double> given1 = ratiosOf(op.m_Axis1);
  MbVector x = given1.size() == 2 ? normalised(given1[0], given1[1]) : MbVector(1.0, 0.0);
  if (x.Length() < Math::NULL_LENGTH)
    x = MbVector(1.0, 0.0);
  MbVector y = x.Perpendicular();
  const std::vector<double> given2 = ratiosOf(op.m_Axis2);
  if (given2.size() == 2 && y.x * given2[0] + y.y * given2[1] < 0.0)
    y = -y;
  place.Init(origin, x, y);
}

MbCartPoint makePoint2D(const IfcCartesianPoint& point) {
  const std::vector<double> xy = valuesOf(point.m_Coordinates);
  return MbCartPoint(xy.size() > 0 ? xy[0] : 0.0, xy.size() > 1 ? xy[1] : 0.0);
}

void getPlace(const std::shared_ptr<IfcCartesianPoint>& location, const std::shared_ptr<IfcDirection>& axisX,
              const std::shared_ptr<IfcDirection>& axisZ, MbPlacement3D& place) {
  const std::vector<double> xyz = coordinatesOf(location);
  if (location && xyz.size() != 3)
    throw BadIfcData(*location, "the location of a 3D placement has " + std::to_string(xyz.size()) +
                                    " coordinates instead of 3");
  const MbCartPoint3D origin = location ? MbCartPoint3D(xyz[0], xyz[1], xyz[2]) : MbCartPoint3D();
  // IFC's defaults: the Z axis is the system's own without Axis, and the X
  // axis without RefDirection the system's X made square to it (its Y when
  // Z runs along X).
  MbVector3D z(0.0, 0.0, 1.0);
  if (axisZ)
    z = directionOf(*axisZ, "the Axis of a placement");
  MbVector3D x(1.0, 0.0, 0.0);
  if (axisX) {
    x = directionOf(*axisX, "the RefDirection of a placement");
    if ((x | z).Length() < Math::angleRegion)
      throw UnusableGeometry(*axisX, "the RefDirection of a placement runs along its Axis");
  } else if ((x | z).Length() < Math::angleRegion) {
    x = MbVector3D(0.0, 1.0, 0.0);
  }
  place.InitXZ(origin, x, z);
}

void getPlace(const IfcCartesianTransformationOperator3D& op, MbPlacement3D& place) {
  getPlace(op.m_LocalOrigin, op.m_Axis1, op.m_Axis3, place);
  // IFC's base axes: Y is Axis2, or the system's Y without it, made square
  // to Z and then to X. That Y may stand against Z x X (the operator
  // mirrors); where it gives no direction, Y is Z x X.
  const MbVector3D& x = place.GetAxisX();
  const MbVector3D& z = place.GetAxisZ();
  MbVector3D y = op.m_Axis2 ? directionOf(*op.m_Axis2, "the Axis2 of an operator") : MbVector3D(0.0, 1.0, 0.0);
  y = y - z * (y * z);
  y = y - x * (y * x);
  if (y.Length() < Math::angleRegion)
    return;
  if (y * place.GetAxisY() < 0.0)
    place = MbPlacement3D(place.GetOrigin(), z, x, true);
}

void getPlace(const std::shared_ptr<IfcAxis2Placement>& axis, MbPlacement3D& place) {
  if (const auto axis3D = std::dynamic_pointer_cast<IfcAxis2Placement3D>(axis)) {
    getPlace(axis3D->m_Location, axis3D->m_RefDirection, axis3D->m_Axis, place);
  } else if (const auto axis2D = std::dynamic_pointer_cast<IfcAxis2Placement2D>(axis)) {
    // The 3D placement with the same origin and X in the XY plane, Z up.
    MbPlacement flat;
    makePlacement2D(*axis2D, flat);
    const MbCartPoint& origin = flat.GetOrigin();
    const MbVector& x = flat.GetAxisX();
    place.InitXZ(MbCartPoint3D(origin.x, origin.y, 0.0), MbVector3D(x.x, x.y, 0.0), MbVector3D(0.0, 0.0, 1.0));
  }
}

void getPlace(const IfcLocalPlacement& local, MbPlacement3D& place) {
  getPlace(local.m_RelativePlacement, place);
}

bool calcSummMatrix(const IfcLocalPlacement& local, MbPlacement3D& sum) {
  std::set<const IfcLocalPlacement*> met{&local};
  for (auto parent = std::dynamic_pointer_cast<IfcLocalPlacement>(local.m_PlacementRelTo); parent;
       parent = std::dynamic_pointer_cast<IfcLocalPlacement>(parent->m_PlacementRelTo)) {
    if (!met.insert(parent.get()).second)
      return false;
    MbPlacement3D place;
    getPlace(*parent, place);
    calcSummMatrix(place, sum);
  }
  return true;
}

}  // namespace ifc::import4
