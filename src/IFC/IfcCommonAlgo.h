#pragma once
// IFC placements, points and directions as kernel values, and the one way
// placements are composed in the IFC import.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gemkern/MbCartPoint.h>
#include <gemkern/MbCurve.h>
#include <gemkern/MbPlacement.h>
#include <gemkern/MbPlacement3D.h>

class BuildingEntity;
class IfcAxis2Placement;
class IfcAxis2Placement2D;
class IfcCartesianPoint;
class IfcCartesianTransformationOperator2D;
class IfcCartesianTransformationOperator3D;
class IfcDirection;
class IfcLocalPlacement;

namespace ifc::import4 {

// Data of the file the import cannot take: the file is refused. what() names
// the instance at fault ("#41 IfcCartesianPoint: ...", UTF-8).
class BadIfcData : public std::runtime_error {
public:
  BadIfcData(const BuildingEntity& entity, const std::string& reason);
};

// Geometry of one member the import cannot take (a zero direction, a
// RefDirection along its Axis): the member is not imported. what() names the
// instance at fault, as BadIfcData does.
class UnusableGeometry : public std::runtime_error {
public:
  UnusableGeometry(const BuildingEntity& entity, const std::string& reason);
};

// The value of an optional IFC number (a measure, a ratio, a parameter);
// fallback when it is absent.
template <class Measure>
double valueOf(const std::shared_ptr<Measure>& measure, double fallback = 0.0) {
  return measure ? measure->m_value : fallback;
}

// The coordinates or ratios of an IFC point or direction; absent entries
// count as 0. Empty for an absent point or direction.
std::vector<double> coordinatesOf(const std::shared_ptr<IfcCartesianPoint>& point);
std::vector<double> ratiosOf(const std::shared_ptr<IfcDirection>& direction);

// A 3D direction as a unit vector; UnusableGeometry (naming it as what) when
// it has not three ratios or is zero.
MbVector3D directionOf(const IfcDirection& direction, const std::string& what);

// Transforms the curve from the placement's local system into the system
// the placement is given in. Nothing for an empty curve.
void transformCurveFromLCS(const SPtr<MbCurve>& curve, const MbPlacement& place);

// Places sum inside first: afterwards sum maps its local coordinates
// through the old sum and then through first. Every composition of the
// import goes through here.
void calcSummMatrix(const MbPlacement3D& first, MbPlacement3D& sum);

// The location of a 2D axis placement: its coordinates, empty without one;
// BadIfcData for a location of three coordinates.
std::vector<double> locationOf(const IfcAxis2Placement2D& axis);
// A 2D axis placement; place unchanged unless it has a location of two
// coordinates and a reference direction of two ratios or none (the X axis of
// the system it is given in, as IFC means it). BadIfcData for a location of
// three coordinates.
void makePlacement2D(const IfcAxis2Placement2D& axis, MbPlacement& place);
// A 2D transformation operator: the origin (missing coordinates count as 0)
// and IFC's base axes: X along Axis1 (the system's X without it), Y square to
// X on the side of Axis2 (turned +90 degrees from X without it). Nothing
// without a local origin. The scale is not used.
void makePlacement2D(const IfcCartesianTransformationOperator2D& op, MbPlacement& place);
// The first two coordinates; missing ones count as 0.
MbCartPoint makePoint2D(const IfcCartesianPoint& point);

// A 3D placement from a location and X and Z directions: the origin (the
// global origin without a location; BadIfcData for a location that has not
// three coordinates) and the axes as IFC derives them: Z along the Z
// direction, (0,0,1) without one; X the X direction made square to Z, the
// system's X (its Y when Z runs along X) without one. UnusableGeometry for a
// direction of other than three ratios, a zero one, or an X along Z.
void getPlace(const std::shared_ptr<IfcCartesianPoint>& location, const std::shared_ptr<IfcDirection>& axisX,
              const std::shared_ptr<IfcDirection>& axisZ, MbPlacement3D& place);
// A 3D transformation operator's origin and axes (its scale is not used), as
// IFC's base axes give them: Z and X as getPlace derives them from Axis3 and
// Axis1, Y from Axis2 (the system's Y without it) made square to both, so
// that the placement is left-handed where the operator mirrors.
void getPlace(const IfcCartesianTransformationOperator3D& op, MbPlacement3D& place);
// An axis placement, 3D or 2D (the 2D one in the XY plane, its Z the
// system's Z); the identity for none.
void getPlace(const std::shared_ptr<IfcAxis2Placement>& axis, MbPlacement3D& place);
// The relative placement of a local placement (an axis placement, 3D or 2D).
void getPlace(const IfcLocalPlacement& local, MbPlacement3D& place);
// Places sum inside the placements of the chain the local placement is
// relative to, up to its root. False (and sum as far as it got) when the
// chain comes back to a placement already met.
bool calcSummMatrix(const IfcLocalPlacement& local, MbPlacement3D& sum);

}  // namespace ifc::import4
