#pragma once
// The framework's helpers that tell commands what a picked model object is
// and where it lies (a point, a curve, an edge, a plane), name objects in
// panels, format numbers, snap angles and draw the small wire phantoms of
// points and lines.
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/MbMatrix3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/SPtr.h"
#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"

// How a phantom curve is drawn.
enum zkCurveStyle3DEnum : std::int32_t { zkCS3DSolid = 0, zkCS3DDashed = 1 };

class MbMesh;
class MbSolid;

namespace ZelkorAppl {

// A point object of the model.
bool IsPoint(const IModelObjectPtr& object);
// A face of a body.
bool IsFace(const IModelObjectPtr& object);
// The point a point object stands at.
std::optional<MbCartPoint3D> GetPointOfObj(const IModelObjectPtr& object);
// The curve of a curve object or an edge (withAxes: also of an axis), in
// model coordinates; empty when the object has none.
SPtr<MbCurve3D> GetCurve3DFromObj(const IModelObjectPtr& object, bool withAxes);
// The plane of a planar face (Z its outward normal); nullopt otherwise.
std::optional<MbPlacement3D> GetSurfaceFromPlane(const IModelObjectPtr& object);
// Whether the object is a face of a body on a cylinder.
bool IsCylinderFace(const IModelObjectPtr& object);
// A curve object whose curve runs on without a corner (it joins a path
// whole); false for an edge.
bool IsSmoothlyConnectedCurve(const IModelObjectPtr& object);
// The edges an object brings: an edge itself, a smoothly connected curve
// object itself (it is its own edge), the pieces of a curve with corners and
// the segments of a sketch (zkapi::WireEdgesOf), the edges of a body or of a
// node's bodies in body order.
// byOrder keeps each body's edges in the host's order (they always are).
// False when there are none.
bool GetEdges(const IModelObjectPtr& object, std::vector<IModelObjectPtr>& edges, bool byOrder);
// The sub-objects of a type an object brings (o3d_edge: as GetEdges; o3d_face:
// the faces of its bodies); visibleOnly is not used by this host.
std::vector<IModelObjectPtr> GetEntityCollection(const IModelObjectPtr& object, zkObj3dTypeEnum type,
                                                 bool visibleOnly);
// The model-tree type of an object as the host tells its own objects apart:
// an axis of the global system answers o3d_axisOX, o3d_axisOY or o3d_axisOZ,
// a construction point o3d_point3D, a curve o3d_userWireframe, a box
// o3d_bossExtrusion, a construction plane o3d_planeOffset, a sketch
// o3d_sketch; any other object its own type (o3d_UserObjectOperation for a
// library's user object).
zkObj3dTypeEnum GetObjectType(const IModelObjectPtr& object);
// The axis of that kind of the current local system of the part (the global
// one here): the part's axis object, made the first time it is asked for.
// Empty for a_AxisUnknown or without a part.
IModelObjectPtr GetDefaultAxisFromCurrLCS(const IPartPtr& part, Axis3d axis);
// A point taken onto an object: projected onto the plane of a planar face;
// left as it is for any other object. False when nothing was changed.
bool GetPointBySurface(const IModelObjectPtr& object, MbCartPoint3D& point);

// The chord error of the previews of commands (mm): a preview is coarser
// than the model's own meshes, shown while the user picks and replaced by
// the kept object.
inline constexpr double kPreviewSag = 1.0;

// Appends a mesh to a phantom's triangles: its points (three floats a
// point) and its triangles (indices after the points already there).
void AppendMesh(const MbMesh& mesh, std::vector<float>& points, std::vector<std::int32_t>& indices);
// The same for a solid, meshed as the previews of commands are (kPreviewSag).
void AppendMesh(const MbSolid& solid, std::vector<float>& points, std::vector<std::int32_t>& indices);
// The triangles of solids for a phantom, meshed as above when the view first
// draws it.
zkapi::IExternalTessellationObject::TriangleSource MeshSource(std::vector<SPtr<MbSolid>> solids);

// The name of an object for a panel (written into name when there is an
// object); true when the object is missing: none, or no longer in its model.
// withOwner names a face or an edge after its body.
bool GetObjectName(const IAPIObjectPtr& object, bool withOwner, std::wstring& name);
// The object a stored reference names in the document, or none.
IModelObjectPtr FindObject(const IZelkorDocument3DPtr& document, const zkapi::ObjectRef& ref);

// A number for a panel or a cursor text: at most 'digits' decimals, without
// trailing zeros (a whole number shows no point), "-0" written as "0"; from
// 1e15 up, six significant digits with an exponent (1e+300).
std::wstring FormatValue(double value, int digits);
// Snaps a changing angle (degrees) to the step. newValue is the angle the
// drag reached; when it has come to another multiple of the step than
// oldValue, it becomes that multiple and the answer is true; otherwise it
// goes back to oldValue and the answer is false. A step not above zero
// leaves newValue as it is (true).
bool AllowDiskrete(double oldValue, double& newValue, double step);
// The same for a turn dragged in several events: newValue is the angle the
// drag has reached, unsnapped, and rest becomes what the snapped angle falls
// short of it or goes past it. The caller starts the next event of the drag
// from that rest (and drops it when the drag ends), so that a drag turns by
// the steps it covers, however the host cuts it into events.
bool AllowDiskrete(double oldValue, double& newValue, double step, double& rest);
// From the coordinates of the document's work part into those the host
// shows and takes points in (the identity: while a part is edited in place
// the host works in that part's coordinates).
MbMatrix3D GetInplaceMatrix(const IZelkorDocument3DPtr& document);

// Phantoms: a point marker and a line, drawn into a tessellation object of
// the document's manager and shown.
bool DrawPoint(const IZelkorDocument3DPtr& document, const MbCartPoint3D& point,
               const IExternalTessellationObjectPtr& phantom, zkCurveStyle3DEnum style, COLORREF color, double size);
bool DrawLineByPoints(const IZelkorDocument3DPtr& document, const MbCartPoint3D& from, const MbCartPoint3D& to,
                      const IExternalTessellationObjectPtr& phantom, int width, zkCurveStyle3DEnum style,
                      COLORREF color);

}  // namespace ZelkorAppl
