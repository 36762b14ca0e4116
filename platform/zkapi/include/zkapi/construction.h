#pragma once
// Construction geometry of the host: the points, curves (a line, a polyline,
// an arc) and boxes a user draws to build on. Each is a node of its part's
// model tree (a user object of one of the host's own kinds) whose record
// holds its geometry, so that it is saved, opened and referred to like any
// other object. A box has one result body with faces and edges; points and
// curves have none.
//
// The queries at the end tell the geometry of any model object a command is
// handed: a construction point or curve, an edge of a body, a planar face.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/SPtr.h"
#include "zkapi/zkapi.h"

namespace zkapi {

// Kinds of the construction objects.
inline constexpr const wchar_t kConstructionPointKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B01}";
inline constexpr const wchar_t kConstructionCurveKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B02}";
inline constexpr const wchar_t kConstructionBoxKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B03}";
inline constexpr const wchar_t kConstructionPlaneKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B04}";

enum class ConstructionCurve : std::int32_t {
  Line = 1,      // two points
  Polyline = 2,  // two or more points, open
  Arc = 3,       // start, a point on the arc, end
};

// New construction objects of the part, not yet in its tree (IPart::AddObject
// puts them there). Empty, with a reason in error, for geometry that makes no
// object: non-finite numbers, too few points, coincident points, an arc
// through collinear points, a box with a side not above zero.
SmartPtr<IUserObject3D> CreatePointObject(IPart& part, const MbCartPoint3D& point, std::string* error = nullptr);
SmartPtr<IUserObject3D> CreateCurveObject(IPart& part, ConstructionCurve kind,
                                          const std::vector<MbCartPoint3D>& points, std::string* error = nullptr);
// The box from the corner along +X, +Y and +Z by the three sizes.
SmartPtr<IUserObject3D> CreateBoxObject(IPart& part, const MbCartPoint3D& corner, const MbVector3D& sizes,
                                        std::string* error = nullptr);

// A construction plane through the point with the normal (no body; a
// command takes it as a plane, PlaneOfObject). Empty for a normal of no
// length.
SmartPtr<IUserObject3D> CreatePlaneObject(IPart& part, const MbCartPoint3D& point, const MbVector3D& normal,
                                          std::string* error = nullptr);

// An axis of the global coordinate system (1 X, 2 Y, 3 Z): a construction
// line from the origin along the axis, 1000 long, that knows which axis it
// is, named "Axis X" ... Empty for another number. WriteAxisRecord writes
// such an axis into a record of kConstructionCurveKind (false for another
// number); AxisName is its name.
SmartPtr<IUserObject3D> CreateAxisObject(IPart& part, int axis, std::string* error = nullptr);
bool WriteAxisRecord(IUserParameters& record, int axis);
std::wstring AxisName(int axis);
// Which axis an object made by CreateAxisObject is; 0 for any other object.
int AxisOfObject(const SmartPtr<IModelObject>& object);

// The kind a model object is of (empty for anything but a user object).
std::wstring KindOf(const SmartPtr<IModelObject>& object);

// The point of a construction point.
std::optional<MbCartPoint3D> PointOfObject(const SmartPtr<IModelObject>& object);
// The curve of a construction curve or of an edge of a body, in model
// coordinates (a copy the caller may change); empty for other objects.
SPtr<MbCurve3D> CurveOfObject(const SmartPtr<IModelObject>& object);
// The plane of a planar face (origin a point of the face, Z its outward
// normal) or of a construction plane (its point and normal); nullopt for
// other objects.
std::optional<MbPlacement3D> PlaneOfObject(const SmartPtr<IModelObject>& object);

}  // namespace zkapi
