#include "standard_solutions/LtCopyUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gemkern/MbAxis3D.h"
#include "gemkern/MbFace.h"
#include "gemkern/MbSolid.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ObjectLookup.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"
#include "zkapi/host_model.h"

namespace LtCopyUtils {

namespace {

// Normals closer than this (radians) count as one direction.
constexpr double kNormalTolerance = 1e-3;

MbCube LoopBox(const MbFace& face, const MbMatrix3D& into) {
  MbCube box;
  if (face.GetLoopsCount() > 0)
    for (const MbOrientedEdge& edge : face.GetLoop(0).GetEdges()) {
      MbCartPoint3D p = edge.GetBegPoint();
      p.Transform(into);
      box.Include(p);
    }
  return box;
}

MbPlacement3D Carried(MbPlacement3D place, const MbMatrix3D& matrix) {
  place.Transform(matrix);
  return place;
}

// Where a point lies within a box, each coordinate 0 at its minimum and 1 at
// its maximum (0 along a side of no extent).
MbCartPoint3D WithinBox(const MbCartPoint3D& p, const MbCube& box) {
  const auto share = [](double v, double lo, double hi) { return hi - lo > 1e-9 ? (v - lo) / (hi - lo) : 0.0; };
  return MbCartPoint3D(share(p.x, box.pmin.x, box.pmax.x), share(p.y, box.pmin.y, box.pmax.y),
                       share(p.z, box.pmin.z, box.pmax.z));
}

// A direction across the vector (for a placement's X axis).
MbVector3D AnyAcross(const MbVector3D& v) {
  const MbVector3D x(1, 0, 0), y(0, 1, 0);
  MbVector3D across = v | (std::fabs(v.Normalized() * x) < 0.9 ? x : y);
  return across.Normalized();
}

// Whether an element lies as a recorded one of its kind did: a face on the
// same kind of surface, facing the recorded way (a plane's or another curved
// face's normal) or with its axis along the recorded one (a cylinder's, either
// way); an edge running along the recorded direction, either way; any vertex.
bool Fits(const ElementPlace& element, int surface, const MbVector3D& recorded) {
  const MbVector3D now = element.place.GetAxisZ();
  switch (element.kind) {
    case prt_face:
      if (element.surface != surface) return false;
      return element.surface == sk_cylinder ? now.Colinear(recorded, kNormalTolerance)
                                            : now.Angle(recorded) < kNormalTolerance;
    case prt_edge:
      return now.Colinear(recorded, kNormalTolerance);
    case prt_vertex:
      return true;
    default:
      return false;
  }
}

// Gives every reference of the record equal to `from` the value `to`.
void Relink(IUserParameters& record, const zkapi::ObjectRef& from, const zkapi::ObjectRef& to) {
  for (const std::wstring& key : record.GetParamKeys()) {
    auto value = record.GetParam(key);
    auto* refs = value ? std::get_if<std::vector<zkapi::ObjectRef>>(&*value) : nullptr;
    if (!refs || std::find(refs->begin(), refs->end(), from) == refs->end()) continue;
    std::replace(refs->begin(), refs->end(), from, to);
    record.SetParam(key, *value);
  }
}

}  // namespace

MbName NameOfReference(const zkapi::ObjectRef& ref) {
  return MbName(std::vector<SimpleName>{ref.object, static_cast<SimpleName>(ref.body), static_cast<SimpleName>(ref.face),
                                        static_cast<SimpleName>(ref.edge), static_cast<SimpleName>(ref.vertex)});
}

zkapi::ObjectRef ReferenceOfName(const MbName& name) {
  return {name.GetMainName(), static_cast<std::int32_t>(name.GetName(1)), static_cast<std::int32_t>(name.GetName(2)),
          static_cast<std::int32_t>(name.GetName(3)), static_cast<std::int32_t>(name.GetName(4))};
}

namespace {

// The place of an element from its kind, middle and direction (along which
// Z runs; a vertex's or a degenerate one's leaves the axes as they are).
ElementPlace Placed(PluginRefType kind, SurfaceKind surface, const MbCartPoint3D& middle, const MbVector3D& direction) {
  ElementPlace found;
  found.kind = kind;
  found.surface = surface;
  if (direction.Length() < Math::lengthEpsilon || !found.place.Init(middle, direction.Normalized(), AnyAcross(direction)))
    found.place = MbPlacement3D(middle);
  return found;
}

ElementPlace PlaceOfFace(const MbFace& face) {
  const MbCube box = LoopBox(face, MbMatrix3D());
  MbPlacement3D plane;
  if (face.GetPlacement(plane))
    return Placed(prt_face, sk_plane, box.IsEmpty() ? plane.GetOrigin() : box.GetCentre(),
                  face.IsSameSense() ? plane.GetAxisZ() : -plane.GetAxisZ());
  double u0, u1, v0, v1;
  face.GetSurfaceRange(u0, u1, v0, v1);
  const double u = 0.5 * (u0 + u1), v = 0.5 * (v0 + v1);
  const MbCartPoint3D middle = box.IsEmpty() ? face.PointOn(u, v) : box.GetCentre();
  MbAxis3D axis;
  double radius = 0.0;
  if (face.GetCylinderAxis(axis, radius)) return Placed(prt_face, sk_cylinder, middle, axis.GetAxisZ());
  return Placed(prt_face, sk_other, middle, face.IsSameSense() ? face.Normal(u, v) : -face.Normal(u, v));
}

// A closed edge runs round: its middle's way from its begin stands for it.
ElementPlace PlaceOfEdge(const MbCartPoint3D& begin, const MbCartPoint3D& middle, const MbCartPoint3D& end,
                         bool closed) {
  return Placed(prt_edge, sk_none, middle, closed ? middle - begin : end - begin);
}

// The element a reference names (a face, else an edge, else a vertex), read
// on a solid of its body.
std::optional<ElementPlace> PlaceOnSolid(const MbSolid& solid, const zkapi::ObjectRef& ref) {
  if (ref.face >= 0) {
    std::vector<SPtr<MbFace>> faces;
    solid.GetFaces(faces);
    if (static_cast<std::size_t>(ref.face) >= faces.size() || !faces[static_cast<std::size_t>(ref.face)])
      return std::nullopt;
    return PlaceOfFace(*faces[static_cast<std::size_t>(ref.face)]);
  }
  if (ref.edge >= 0) {
    const std::vector<zkapi::SolidEdge> edges = zkapi::EdgesOfSolid(solid);
    if (static_cast<std::size_t>(ref.edge) >= edges.size()) return std::nullopt;
    const zkapi::SolidEdge& edge = edges[static_cast<std::size_t>(ref.edge)];
    return PlaceOfEdge(edge.begin, edge.middle, edge.end, edge.closed);
  }
  const std::vector<MbCartPoint3D> vertices = zkapi::VerticesOfSolid(solid);
  if (ref.vertex < 0 || static_cast<std::size_t>(ref.vertex) >= vertices.size()) return std::nullopt;
  return Placed(prt_vertex, sk_none, vertices[static_cast<std::size_t>(ref.vertex)], MbVector3D(0, 0, 1));
}

}  // namespace

std::optional<ElementPlace> PlaceOfElement(const IModelObjectPtr& element) {
  if (const IFacePtr face{element}) {
    const SPtr<MbFace> math = zkapi::MathFaceOf(element);
    if (!math) return std::nullopt;
    return PlaceOfFace(*math);
  }
  if (const IEdgePtr edge{element}) {
    const IVertexPtr begin = edge->GetBeginVertex(), end = edge->GetEndVertex();
    const zkapi::SmartPtr<zkhost::HostEdge> host{edge};
    if (!begin || !end || !host) return std::nullopt;
    return PlaceOfEdge(begin->GetPoint(), host->GetMiddle(), end->GetPoint(), begin.get() == end.get());
  }
  if (const IVertexPtr vertex{element}) return Placed(prt_vertex, sk_none, vertex->GetPoint(), MbVector3D(0, 0, 1));
  return std::nullopt;
}

std::optional<ElementPlace> PlaceOfReference(const IModelObjectPtr& object, const zkapi::ObjectRef& ref) {
  const bool element = ref.face >= 0 || ref.edge >= 0 || ref.vertex >= 0;
  const IBodyPtr body(element ? ZelkorAppl::FindObjectBeside(object, zkapi::ObjectRef{ref.object, ref.body, -1, -1})
                              : IModelObjectPtr());
  const SPtr<MbSolid> seen = body ? zkapi::GetBodySolidSeenBy(body, object) : nullptr;
  if (!seen || seen == zkapi::GetBodySolid(body)) return PlaceOfElement(ZelkorAppl::FindObjectBeside(object, ref));
  return PlaceOnSolid(*seen, ref);
}

std::vector<MbName> GetBrokenReferences(const IPartPtr& part, const IUserParameters& record,
                                        const std::vector<BaseReferenceDataPtr>& refData, const MbMatrix3D& matrix) {
  const auto recorded = [&refData](const MbName& name) -> const BaseReferenceData* {
    for (const BaseReferenceDataPtr& r : refData)
      if (r && r->name == name) return r.get();
    return nullptr;
  };
  std::vector<MbName> broken;
  for (const std::wstring& key : record.GetParamKeys()) {
    const auto value = record.GetParam(key);
    const auto* refs = value ? std::get_if<std::vector<zkapi::ObjectRef>>(&*value) : nullptr;
    if (!refs) continue;
    for (const zkapi::ObjectRef& ref : *refs) {
      if (ref.object == 0) continue;
      const IModelObjectPtr found = ZelkorAppl::FindObjectInPart(part, ref);
      const MbName name = NameOfReference(ref);
      const BaseReferenceData* r = recorded(name);
      bool fits = static_cast<bool>(found);
      if (fits && r && r->placeRecorded) {
        const auto now = PlaceOfElement(found);
        // Edges and vertices are numbered otherwise on every other section,
        // where faces mostly agree: they are always found again by place.
        fits = now && now->kind == prt_face && r->kind == prt_face &&
               Fits(*now, r->surface, Carried(r->place, matrix).GetAxisZ());
      }
      if (!fits) broken.push_back(name);
    }
  }
  return broken;
}

bool FindSuitableRef(IUserParameters& record, const std::vector<IAPIObjectPtr>& candidates,
                     const BaseReferenceData& ref, const MbMatrix3D& from, const MbMatrix3D& into,
                     const MbCube& box) {
  if (!ref.placeRecorded) return false;  // nothing tells which element would fit
  const MbPlacement3D wanted = Carried(Carried(ref.place, from), into);
  const MbCartPoint3D wantedWithin = WithinBox(wanted.GetOrigin(), box);
  IModelObjectPtr best;
  double bestDistance = std::numeric_limits<double>::max();
  for (const IAPIObjectPtr& candidate : candidates) {
    const IModelObjectPtr element(candidate);
    const auto place = PlaceOfElement(element);
    if (!place || place->kind != ref.kind) continue;
    ElementPlace local = *place;
    local.place = Carried(place->place, into);
    if (!Fits(local, ref.surface, wanted.GetAxisZ())) continue;
    const double distance = WithinBox(local.place.GetOrigin(), box).DistanceToPoint(wantedWithin);
    if (distance < bestDistance) bestDistance = distance, best = element;
  }
  if (!best) return false;
  Relink(record, ReferenceOfName(ref.name), best->GetRef());
  return true;
}

MbCube BoxOfBody(const IBodyPtr& body, const MbMatrix3D& into) {
  MbCube box;
  if (body)
    for (const IFacePtr& face : body->GetFaces())
      if (const SPtr<MbFace> math = zkapi::MathFaceOf(IModelObjectPtr(face))) box.Include(LoopBox(*math, into));
  return box;
}

}  // namespace LtCopyUtils
