#include "standard_solutions/LtCopyUtils.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gemkern/MbFace.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ObjectLookup.h"
#include "zkapi/construction.h"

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
                                        static_cast<SimpleName>(ref.edge)});
}

zkapi::ObjectRef ReferenceOfName(const MbName& name) {
  return {name.GetMainName(), static_cast<std::int32_t>(name.GetName(1)), static_cast<std::int32_t>(name.GetName(2)),
          static_cast<std::int32_t>(name.GetName(3))};
}

std::optional<MbPlacement3D> FacePlacement(const IModelObjectPtr& face) {
  const SPtr<MbFace> math = IFacePtr(face) ? zkapi::MathFaceOf(face) : SPtr<MbFace>();
  MbPlacement3D plane;
  if (!math || !math->GetPlacement(plane)) return std::nullopt;
  const MbVector3D normal = math->IsSameSense() ? plane.GetAxisZ() : -plane.GetAxisZ();
  const MbCube box = LoopBox(*math, MbMatrix3D());
  MbPlacement3D place;
  if (!place.Init(box.IsEmpty() ? plane.GetOrigin() : box.GetCentre(), normal, plane.GetAxisX())) return std::nullopt;
  return place;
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
        const auto face = FacePlacement(found);
        fits = face && face->GetAxisZ().Angle(Carried(r->place, matrix).GetAxisZ()) < kNormalTolerance;
      }
      if (!fits) broken.push_back(name);
    }
  }
  return broken;
}

bool FindSuitableRef(IUserParameters& record, const std::vector<IAPIObjectPtr>& candidates,
                     const BaseReferenceData& ref, const MbMatrix3D& from, const MbMatrix3D& into,
                     const MbCube& box) {
  if (!ref.placeRecorded) return false;  // only flat faces are matched by their geometry
  const MbPlacement3D wanted = Carried(Carried(ref.place, from), into);
  const MbCartPoint3D wantedWithin = WithinBox(wanted.GetOrigin(), box);
  IModelObjectPtr best;
  double bestDistance = std::numeric_limits<double>::max();
  for (const IAPIObjectPtr& candidate : candidates) {
    const IModelObjectPtr face(candidate);
    const auto place = FacePlacement(face);
    if (!place) continue;
    const MbPlacement3D local = Carried(*place, into);
    if (local.GetAxisZ().Angle(wanted.GetAxisZ()) >= kNormalTolerance) continue;
    const double distance = WithinBox(local.GetOrigin(), box).DistanceToPoint(wantedWithin);
    if (distance < bestDistance) bestDistance = distance, best = face;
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
