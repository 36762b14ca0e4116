/*
 * Answers geometric questions about model objects, follows the references between them, and
 * prepares points, lines and meshes for display. Most queries turn an object into a kernel point,
 * curve, plane or face, and report an unsuitable object with an empty result or false. Faces and
 * edges are traced back to the feature that made them whenever its name, its place in the model or
 * its dependencies matter. Preview shapes go to a phantom object as flat arrays, three floats to a
 * point, with triangles given by point indices.
 */
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ObjectLookup.h"

#include <charconv>
#include <cmath>
#include <set>
#include <string>

#include "gemkern/MbAxis3D.h"
#include "gemkern/MbFace.h"
#include "gemkern/MbMesh.h"
#include "gemkern/MbSolid.h"
#include "zkapi/construction.h"
#include "zkapi/seams.h"
#include "zkapi/tessellation.h"
#include "zkapi/host.h"

namespace ZelkorAppl {
namespace {

// A body stands for itself and a feature for its resulting bodies; an object that is neither gives
// an empty list.
std::vector<IBodyPtr> BodiesOf(const IModelObjectPtr& object) {
  if (IBodyPtr body{object}) return {body};
  std::vector<IBodyPtr> bodies;
  if (IFeaturePtr feature{object})
    for (const auto& body : feature->GetResultBodies())
      if (body) bodies.push_back(body);
  return bodies;
}

// Whether a user object (or the node that made a body, face or edge) is
// still a node of its model.
bool IsInModel(const IModelObjectPtr& object) {
  // The object must not be null. One that is no user object is judged by its feature: without a
  // feature it counts as gone, and a feature that is no user object counts as present.
  IModelObjectPtr node = object;
  if (!IUserObject3DPtr(node)) {
    IFeaturePtr feature = object->GetFeature();
    if (!feature) return false;
    node = IModelObjectPtr(feature);
  }
  IUserObject3DPtr user(node);
  return !user || user->IsInModel();
}

void AppendFloat(std::vector<float>& points, const MbCartPoint3D& p) {
  points.insert(points.end(), {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)});
}

bool ShowTriangles(const IExternalTessellationObjectPtr& phantom, const std::vector<float>& points,
                   const std::vector<std::int32_t>& indices, COLORREF color) {
  if (!phantom) return false;
  phantom->SetTriangles(points, indices);
  phantom->SetColor(color, 1.0);
  phantom->Show(true);
  return true;
}

}  // namespace

bool IsPoint(const IModelObjectPtr& object) {
  return object && (object->GetObjectType() == o3d_point3D || zkapi::PointOfObject(object).has_value());
}

bool IsFace(const IModelObjectPtr& object) { return object && object->GetObjectType() == o3d_face; }

std::optional<MbCartPoint3D> GetPointOfObj(const IModelObjectPtr& object) {
  return object ? zkapi::PointOfObject(object) : std::nullopt;
}

SPtr<MbCurve3D> GetCurve3DFromObj(const IModelObjectPtr& object, bool withAxes) {
  // AxisOfObject is non-zero for a coordinate axis, so axes are refused here unless the caller
  // asked for them.
  if (!object || (!withAxes && zkapi::AxisOfObject(object) != 0)) return {};
  return zkapi::CurveOfObject(object);
}

std::optional<MbPlacement3D> GetSurfaceFromPlane(const IModelObjectPtr& object) {
  return object ? zkapi::PlaneOfObject(object) : std::nullopt;
}

bool IsCylinderFace(const IModelObjectPtr& object) {
  const SPtr<MbFace> face = object ? zkapi::MathFaceOf(object) : SPtr<MbFace>();
  MbAxis3D axis;
  double radius = 0;
  return face && face->GetCylinderAxis(axis, radius);
}

bool IsSmoothlyConnectedCurve(const IModelObjectPtr& object) {
  // Edges are turned away even if smooth; GetEdges tests for them separately.
  if (!object || object->GetObjectType() == o3d_edge) return false;
  const SPtr<MbCurve3D> curve = zkapi::CurveOfObject(object);
  return curve && zkapi::IsSmoothCurve(*curve);
}

bool GetEdges(const IModelObjectPtr& object, std::vector<IModelObjectPtr>& edges, bool) {
  // Cleared first, so the list never mixes old and new results. The sources are tried in order,
  // and bodies are searched only if the object is no single edge and has no wire edges.
  edges.clear();
  if (!object) return false;
  if (object->GetObjectType() == o3d_edge || IsSmoothlyConnectedCurve(object)) {
    edges.push_back(object);
    return true;
  }
  // A curve with corners gives its pieces, a sketch its segments; a body
  // its edges.
  edges = zkapi::WireEdgesOf(object);
  if (!edges.empty()) return true;
  for (const auto& body : BodiesOf(object))
    for (const auto& edge : body->GetEdges()) edges.emplace_back(edge);
  return !edges.empty();
}

std::vector<IModelObjectPtr> GetEntityCollection(const IModelObjectPtr& object, zkObj3dTypeEnum type, bool) {
  std::vector<IModelObjectPtr> items;
  if (type == o3d_edge) {
    // The return value can be ignored, since the list is empty exactly when no edge was found.
    GetEdges(object, items, true);
  } else if (type == o3d_face && object) {
    if (IsFace(object)) return {object};
    for (const auto& body : BodiesOf(object))
      for (const auto& face : body->GetFaces()) items.emplace_back(face);
  }
  return items;
}

zkObj3dTypeEnum GetObjectType(const IModelObjectPtr& object) {
  if (!object) return o3d_unknown;
  // The most specific answer comes first: coordinate axis, then construction kind, then the type
  // the object itself reports. Moving the last step forward would hide the first two.
  switch (zkapi::AxisOfObject(object)) {
    case 1:
      return o3d_axisOX;
    case 2:
      return o3d_axisOY;
    case 3:
      return o3d_axisOZ;
    default:
      break;
  }
  // The host's own construction objects by their kind.
  static const std::pair<const wchar_t*, zkObj3dTypeEnum> kHostKinds[] = {
      {zkapi::kConstructionPointKind, o3d_point3D},   {zkapi::kConstructionCurveKind, o3d_userWireframe},
      {zkapi::kConstructionBoxKind, o3d_bossExtrusion}, {zkapi::kConstructionPlaneKind, o3d_planeOffset},
      {zkapi::kConstructionSketchKind, o3d_sketch},     {zkapi::kWeldSeamKind, o3d_UserDesignationObject3D},
      {zkapi::kSeamGroupKind, o3d_UserDesignationCompObj}};
  if (const IUserParametersPtr record{object}) {
    const std::wstring kind = record->GetGUID();
    for (const auto& [hostKind, type] : kHostKinds)
      if (kind == hostKind) return type;
  }
  return object->GetObjectType();
}

// The axes of the part's own coordinate system; they are no objects of its
// model tree.
IModelObjectPtr GetDefaultAxisFromCurrLCS(const IPartPtr& part, Axis3d axis) {
  auto* host = dynamic_cast<zkhost::HostPart*>(part.get());
  // The range test comes before the call, so CoordinateAxis is asked only for the X, Y or Z axis.
  if (!host || axis < a_AxisX || axis > a_AxisZ) return {};
  return IModelObjectPtr(static_cast<zkapi::IUserObject3D*>(host->CoordinateAxis(axis).get()));
}

bool GetPointBySurface(const IModelObjectPtr& object, MbCartPoint3D& point) {
  const auto plane = GetSurfaceFromPlane(object);
  if (!plane) return false;
  // The product is the signed distance from the plane along its normal, which must have unit
  // length. With the plane at z = 5 facing up, point (1, 2, 8) has height 3 and moves to (1, 2,
  // 5).
  const double height = (point - plane->GetOrigin()) * plane->GetAxisZ();
  point = point - plane->GetAxisZ() * height;
  return true;
}

// The result is true when the object is missing or no longer in its model, not when a name was
// found. A missing object leaves name unchanged; a lost one still fills it in.
bool GetObjectName(const IAPIObjectPtr& object, bool withOwner, std::wstring& name) {
  IModelObjectPtr model(object);
  if (!model) return true;
  name = model->GetName();
  const auto type = model->GetObjectType();
  if (withOwner && (type == o3d_face || type == o3d_edge))
    if (IModelObjectPtr owner{model->GetFeature()}) name = owner->GetName() + L": " + name;
  return !IsInModel(model);
}

IModelObjectPtr FindObject(const IZelkorDocument3DPtr& document, const zkapi::ObjectRef& ref) {
  if (!document || ref.object == 0) return {};
  return document->FindObject(ref);
}

// Tells whether the object depends, directly or through others, on the one with the given number.
// An object also stands on itself. The walk keeps its own stack, and number 0 means no object.
bool StandsOn(const IZelkorDocument3DPtr& document, const IModelObjectPtr& object, std::uint32_t number) {
  if (!object || number == 0) return false;
  const IModelObjectPtr feature(object->GetFeature());
  // The objects' records, followed from reference to reference.
  std::set<std::uint32_t> seen;
  // Faces and edges have no place of their own in the chain, so the walk starts from the feature
  // that made them, if there is one.
  std::vector<IModelObjectPtr> next{feature ? feature : object};
  while (!next.empty()) {
    const IModelObjectPtr current = next.back();
    next.pop_back();
    const std::uint32_t at = current->GetRef().object;
    if (at == number) return true;
    // Each number is expanded only once, which ends the walk even if references form a circle.
    if (!seen.insert(at).second) continue;
    const IUserParametersPtr record(current);
    if (!record) continue;
    for (const std::wstring& key : record->GetParamKeys()) {
      const auto value = record->GetParam(key);
      const auto* refs = value ? std::get_if<std::vector<zkapi::ObjectRef>>(&*value) : nullptr;
      if (!refs) continue;
      for (const zkapi::ObjectRef& ref : *refs) {
        // Compared before the lookup, so a reference counts even if its object can no longer be
        // found in the document.
        if (ref.object == number) return true;
        // Only the object number is passed on, and the walk continues with the feature of what was
        // found; an object without one is not followed further.
        if (const IModelObjectPtr found = FindObject(document, zkapi::ObjectRef{ref.object}))
          if (const IModelObjectPtr owner{found->GetFeature()}) next.push_back(owner);
      }
    }
  }
  return false;
}

bool StandsOn(const IZelkorDocument3DPtr& document, const IModelObjectPtr& object, const IModelObjectPtr& other) {
  return other && StandsOn(document, object, other->GetRef().object);
}

IModelObjectPtr FindObjectInPart(const IPartPtr& part, const zkapi::ObjectRef& ref) {
  // The document is reached through the host's part class, so a part of another class gives an
  // empty result, as does number 0.
  const zkapi::SmartPtr<zkhost::HostPart> host(part);
  zkhost::HostDocument3D* document = host ? host->Document() : nullptr;
  return document && ref.object != 0 ? document->FindObject(ref) : IModelObjectPtr();
}

IModelObjectPtr FindObjectBeside(const IModelObjectPtr& object, const zkapi::ObjectRef& ref) {
  return FindObjectInPart(object ? object->GetPart() : IPartPtr(), ref);
}

std::wstring FormatValue(double value, int digits) {
  if (!std::isfinite(value)) return L"?";
  // With at most 12 decimals and values below 1e15 on the fixed path, the text fits well inside
  // the buffer.
  digits = std::max(0, std::min(digits, 12));
  // The point is always a point, whatever the locale.
  char buffer[64];
  // A value far beyond any model (up to 1.8e308 may be typed) is written
  // short, as 1e+300, not with its hundreds of digits.
  constexpr double kWrittenShortFrom = 1e15;
  if (std::fabs(value) >= kWrittenShortFrom) {
    const auto written = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::general, 6);
    return std::wstring(std::begin(buffer), written.ptr);
  }
  const auto written = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed, digits);
  std::wstring text(std::begin(buffer), written.ptr);
  // Without this test a whole number such as "100" would lose its zeros. With three digits, 12.5
  // goes from "12.500" to "12.5", and 3 from "3.000" to "3".
  if (text.find(L'.') != std::wstring::npos) {
    while (text.back() == L'0') text.pop_back();
    if (text.back() == L'.') text.pop_back();
  }
  // A small negative value can round to nothing: -0.0004 with three digits is "-0.000", then "-0",
  // and is shown as "0".
  if (text == L"-0") text = L"0";
  return text;
}

// Snaps a dragged value to multiples of step and tells whether it moved on. With step 5 and old
// value 10, 12 rounds to the same step, so newValue returns to 10 and the result is false; 13
// becomes 15 with true. A step that is not positive means no snapping: the value stays and the
// result is true.
bool AllowDiskrete(double oldValue, double& newValue, double step) {
  if (!(step > 0.0)) return true;
  const double reached = std::round(newValue / step);
  if (reached == std::round(oldValue / step) && std::fabs(newValue - oldValue) < step) {
    newValue = oldValue;
    return false;
  }
  newValue = reached * step + 0.0;  // + 0.0: a step reached from below zero is 0, not -0
  return true;
}

bool AllowDiskrete(double oldValue, double& newValue, double step, double& rest) {
  const double reached = newValue;
  const bool stepped = AllowDiskrete(oldValue, newValue, step);
  // What snapping took away or added, so the caller can carry it on: in steps of 5 from 10,
  // reaching 12 leaves 2, and reaching 13 leaves -2.
  rest = reached - newValue;
  return stepped;
}

MbMatrix3D GetInplaceMatrix(const IZelkorDocument3DPtr&) { return MbMatrix3D(); }

bool DrawPoint(const IZelkorDocument3DPtr&, const MbCartPoint3D& point, const IExternalTessellationObjectPtr& phantom,
               zkCurveStyle3DEnum, COLORREF color, double size) {
  // A small octahedron around the point.
  const double r = size > 0.0 ? size : 1.0;
  std::vector<float> points;
  for (const auto& d : {MbVector3D(r, 0, 0), MbVector3D(-r, 0, 0), MbVector3D(0, r, 0), MbVector3D(0, -r, 0),
                        MbVector3D(0, 0, r), MbVector3D(0, 0, -r)})
    AppendFloat(points, point + d);
  // Corners 0 to 5 are +x, -x, +y, -y, +z and -z, in the order of the list above. The first four
  // triangles meet at +z, the last four at -z, and all run counterclockwise seen from outside;
  // reordering the corners would break this.
  const std::vector<std::int32_t> indices = {0, 2, 4, 2, 1, 4, 1, 3, 4, 3, 0, 4,
                                             2, 0, 5, 1, 2, 5, 3, 1, 5, 0, 3, 5};
  return ShowTriangles(phantom, points, indices, color);
}

bool DrawLineByPoints(const IZelkorDocument3DPtr&, const MbCartPoint3D& from, const MbCartPoint3D& to,
                      const IExternalTessellationObjectPtr& phantom, int, zkCurveStyle3DEnum, COLORREF color) {
  // A line: one segment, no faces.
  const IExternalTessellationLookPtr look{phantom};
  // A phantom that cannot show polylines is refused before anything on it changes; an empty
  // phantom fails the same test.
  if (!look) return false;
  std::vector<float> points;
  AppendFloat(points, from);
  AppendFloat(points, to);
  // Empties the triangles, so that a solid shape shown earlier by the same phantom does not stay
  // beside the line.
  phantom->SetTriangles({}, {});
  look->SetPolylines(points, {0, 1});
  phantom->SetColor(color, 1.0);
  phantom->Show(true);
  return true;
}

void AppendMesh(const MbMesh& mesh, std::vector<float>& points, std::vector<std::int32_t>& indices) {
  // Must be taken before the new points are added. With 6 floats present there are 2 points, so
  // the mesh's index 0 becomes 2 and several meshes can share one array.
  const auto base = static_cast<std::int32_t>(points.size() / 3);
  for (const auto& p : mesh.points) {
    points.push_back(static_cast<float>(p.x));
    points.push_back(static_cast<float>(p.y));
    points.push_back(static_cast<float>(p.z));
  }
  for (auto index : mesh.triangles) indices.push_back(base + static_cast<std::int32_t>(index));
}

void AppendMesh(const MbSolid& solid, std::vector<float>& points, std::vector<std::int32_t>& indices) {
  MbMesh mesh;
  // If the mesh cannot be calculated, both arrays stay as they were.
  if (solid.CalculateMesh(MbStepData(ist_SpaceStep, kPreviewSag), mesh)) AppendMesh(mesh, points, indices);
}

zkapi::IExternalTessellationObject::TriangleSource MeshSource(std::vector<SPtr<MbSolid>> solids) {
  // The function owns the list of solids, so it can be called after the caller's vector is gone.
  // Meshes are calculated on each call, and empty pointers are skipped.
  return [solids = std::move(solids)](std::vector<float>& points, std::vector<std::int32_t>& indices) {
    for (const auto& solid : solids)
      if (solid) AppendMesh(*solid, points, indices);
  };
}

}  // namespace ZelkorAppl
