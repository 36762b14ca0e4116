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

#include "gemkern/MbCartPoint.h"
#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbContour.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/MbFace.h"
#include "gemkern/MbMatrix3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/SPtr.h"
#include "zkapi/zkapi.h"

namespace zkapi {

// Kinds of the construction objects.
inline constexpr const wchar_t kConstructionPointKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B01}";
inline constexpr const wchar_t kConstructionCurveKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B02}";
inline constexpr const wchar_t kConstructionBoxKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B03}";
inline constexpr const wchar_t kConstructionPlaneKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B04}";
inline constexpr const wchar_t kConstructionSketchKind[] = L"{6B1C2A40-5D37-4E8A-9F10-3A7C0D5E2B05}";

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

// The curve of a record that keeps one as a construction curve does (its
// kind and points); empty for a record without a curve or with a damaged one.
SPtr<MbCurve3D> CurveOfRecord(const IUserParameters& record);
// Writes a curve into a record as a construction curve keeps it: a straight
// curve by its ends, an open arc by its ends and middle, any other curve as a
// polyline through points along it. False, the record unchanged, for a curve
// that makes no construction curve.
bool WriteCurveRecord(IUserParameters& record, const MbCurve3D& curve, std::string* error = nullptr);
// Carries the points, curve and plane a construction record keeps by the
// matrix (the record transformer of the construction kinds).
void TransformConstructionRecord(IUserParameters& record, const MbMatrix3D& matrix);

// A construction plane through the point with the normal (no body; a
// command takes it as a plane, PlaneOfObject). Empty for a normal of no
// length.
SmartPtr<IUserObject3D> CreatePlaneObject(IPart& part, const MbCartPoint3D& point, const MbVector3D& normal,
                                          std::string* error = nullptr);

// ---- sketches
// A sketch: closed loops of lines and arcs drawn on a plane (its XY plane;
// coordinates in the sketch are the plane's). It is drawn in the host's
// sketch sub-process (IProcess::RunSketch) and has no body.

// One piece of a sketch: a line from p1 to p2, an arc from p1 through p2
// to p3, or a whole circle about p1 of the radius (a loop of its own).
struct SketchSegment {
  enum Kind : std::int32_t { Line = 1, Arc = 2, Circle = 3 };
  Kind kind = Line;
  MbCartPoint p1;
  MbCartPoint p2;
  MbCartPoint p3;
  double radius = 0.0;
  // Where the segment begins and ends (a circle: at its rightmost point).
  MbCartPoint Start() const { return kind == Circle ? MbCartPoint(p1.x + radius, p1.y) : p1; }
  MbCartPoint End() const { return kind == Circle ? Start() : kind == Arc ? p3 : p2; }
};

struct SketchGeometry {
  MbPlacement3D plane;
  std::vector<SPtr<MbContour>> loops;
};

// The loops the segments draw: every segment starts where the one before it
// ends, and a loop is done when a segment ends where the loop began; the next
// segment starts a new loop. Nullopt, with a reason, for no segments, a
// segment of (nearly) no length or beyond the model extent, an arc through
// points on one line, a segment that does not start where the one before
// ends, a loop left open, or a loop that crosses itself.
std::optional<std::vector<SPtr<MbContour>>> SketchLoops(const std::vector<SketchSegment>& segments,
                                                       std::string* error = nullptr);
// Whether one segment is drawable on its own (finite, within the extent, of
// some length; an arc not through points on one line); false with a reason.
bool CheckSketchSegment(const SketchSegment& segment, std::string* error = nullptr);
// A new sketch object of the part (not yet in its tree); empty, with the
// reason of SketchLoops, when the segments make no loops.
SmartPtr<IUserObject3D> CreateSketchObject(IPart& part, const MbPlacement3D& plane,
                                           const std::vector<SketchSegment>& segments, std::string* error = nullptr);
// Writes a sketch into a record of kConstructionSketchKind (a sketch edited
// again); false, the record unchanged, when the segments make no loops.
bool WriteSketchRecord(IUserParameters& record, const MbPlacement3D& plane,
                       const std::vector<SketchSegment>& segments, std::string* error = nullptr);
// The plane and loops of a sketch object; nullopt for any other object or a
// damaged record.
std::optional<SketchGeometry> SketchOfObject(const SmartPtr<IModelObject>& object);
// The segments a sketch object was drawn with (empty for other objects).
std::vector<SketchSegment> SketchSegmentsOf(const SmartPtr<IModelObject>& object);
bool IsSketchObject(const SmartPtr<IModelObject>& object);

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
// The curve of a construction curve, of an edge of a body or of a wire
// edge, in model coordinates (a copy the caller may change); empty for other
// objects.
SPtr<MbCurve3D> CurveOfObject(const SmartPtr<IModelObject>& object);
// The pieces of a curve that join smoothly inside: a polyline's straight
// pieces, a contour's segments (each split the same way), any other curve
// whole.
std::vector<SPtr<MbCurve3D>> CurvePieces(const MbCurve3D& curve);
// Whether a curve runs on without a corner: each piece goes on in the
// direction the one before it ends in (a closed curve's last piece into the
// first as well).
bool IsSmoothCurve(const MbCurve3D& curve);
// The edges of a construction curve (its pieces, CurvePieces) or of a sketch
// (its segments, on its plane): model objects of type o3d_edge that belong
// to no body. CurveOfObject gives an edge's piece, and its reference (the
// object's number, the edge's index, no body) finds it again. Empty for other
// objects; WireEdgeOf is empty for an index past the last edge.
std::vector<SmartPtr<IModelObject>> WireEdgesOf(const SmartPtr<IModelObject>& object);
SmartPtr<IModelObject> WireEdgeOf(const SmartPtr<IModelObject>& object, int index);
// Whether two model objects are one: the same object, or two handles of one
// wire edge (each call of WireEdgesOf makes new handles).
bool SameModelObject(const SmartPtr<IModelObject>& a, const SmartPtr<IModelObject>& b);
// The plane of a planar face (origin a point of the face, Z its outward
// normal) or of a construction plane (its point and normal); nullopt for
// other objects.
std::optional<MbPlacement3D> PlaneOfObject(const SmartPtr<IModelObject>& object);
// The kernel face of a face of a body; empty for other objects.
SPtr<MbFace> MathFaceOf(const SmartPtr<IModelObject>& object);

}  // namespace zkapi
