// Points that profiles and plates take from other objects: a point object,
// or a specific point of another body's butt. The record keeps where the
// point lay; every build reads it again from the object, so that the
// profile or plate follows it.
#include <cmath>

#include "MetalStructRecord.h"
#include "PlateRecord.h"
#include "ProfileFaces.h"
#include "mardune/EndOperations.h"
#include "mardune/EnforcePlate.h"
#include "mardune/ObjectLookup.h"
#include "mardune/PlateParam.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/construction.h"

namespace mardune {

namespace {

using namespace msrecord;

// The point's type and butt kept under the keys; nullopt for none.
std::optional<std::pair<SpecificPointType, bool>> KeptSpecificPoint(const IUserParameters& record,
                                                                    const SpecificPointKeys& keys) {
  if (!keys.type || !keys.butt)
    return std::nullopt;
  const auto type = static_cast<SpecificPointType>(GetInt(record, keys.type, sp_Unknown));
  if (type < sp_Fisrt || type > sp_WeightCentre)
    return std::nullopt;
  return std::pair(type, GetBool(record, keys.butt, true));
}

// Where the object of the reference gives the point now: the specific point
// of its body when the record keeps one under the keys, else the point of a
// point object; nullopt when the object is gone or gives none.
std::optional<MbCartPoint3D> PointNow(const IUserParameters& record, const zkapi::ObjectRef& ref,
                                      const SpecificPointKeys& keys, const ModelResolver& resolve) {
  if (ref.object == 0)
    return std::nullopt;
  const IModelObjectPtr object = resolve(ref);
  if (!object)
    return std::nullopt;
  if (const auto kept = KeptSpecificPoint(record, keys)) {
    // An end moved by length changes or cut by planes is read with them:
    // the point is read again when they change.
    ReadEndChanges(IBodyPtr(object), resolve);
    return SpecificPointOfBody(IBodyPtr(object), kept->second, kept->first);
  }
  return zkapi::PointOfObject(object);
}

// Moves a plate's plane along its normal.
void MovePlane(IUserParameters& record, const MbPlacement3D& kept, double by) {
  if (std::fabs(by) <= Math::lengthEpsilon)
    return;
  MbPlacement3D place = kept;
  place.Move(kept.GetAxisZ() * by);
  platerecord::SetPlace(record, platerecord::kPlanePlace, place);
}

void KeepPoint(IUserParameters& record, const wchar_t* key, const MbCartPoint3D& point) {
  const std::optional<MbCartPoint3D> kept = GetPoint(record, key);
  if (!kept || kept->DistanceToPoint(point) > Math::lengthEpsilon)
    SetPoint(record, key, point);
}

}  // namespace

SpecificPointKeys ProfileSpecificPointKeys(bool atStart) {
  return atStart ? SpecificPointKeys{L"point1SpecificType", L"point1SpecificBegin"}
                 : SpecificPointKeys{L"point2SpecificType", L"point2SpecificBegin"};
}

IShapeBodyParamPtr ShapeBodyParamOf(const IBodyPtr& body) {
  IUserObject3DPtr user(ZelkorAppl::GetObjByBody(body));
  if (!user)
    return {};
  if (IShapeBodyParamPtr shape{user->GetParameterObject()})
    return shape;
  // An enforcing plate is laid out on faces of other bodies: they are
  // found in the document the body belongs to.
  const FaceResolver resolve = [body](const zkapi::ObjectRef& ref) {
    return ZelkorAppl::FindObjectBeside(IModelObjectPtr(body), ref);
  };
  return EnforcePlateShapeBody(IUserParametersPtr(user), resolve);
}

std::optional<MbCartPoint3D> SpecificPointOfBody(const IBodyPtr& body, bool begin, SpecificPointType type) {
  const IShapeBodyParamPtr shape = body ? ShapeBodyParamOf(body) : nullptr;
  const ISpecificPoints3DParamPtr points = shape ? WithLengthChanges(body, shape->GetSpecificPoints(false)) : nullptr;
  MbCartPoint3D point;
  if (!points || !points->GetSpecificPoint(begin ? crp_buttBegin : crp_buttEnd, type, point))
    return std::nullopt;
  return point;
}

void FollowProfilePoints(IUserParameters& record, const ModelResolver& resolve) {
  for (const bool atStart : {true, false}) {
    const auto type = GetInt(record, PointTypeKey(atStart), pb_Unknown);
    if ((type != pb_ModelPoint && type != pb_SpecificPoint) || !GetBool(record, PointDefinedKey(atStart), false))
      continue;
    const SpecificPointKeys keys = type == pb_SpecificPoint ? ProfileSpecificPointKeys(atStart) : SpecificPointKeys{};
    if (const auto point = PointNow(record, FirstRef(record, PointRefKey(atStart)), keys, resolve))
      KeepPoint(record, PointKey(atStart), *point);
  }
}

std::vector<TakenPoint> TakenPoints(const IUserParameters& record) {
  std::vector<TakenPoint> points;
  const auto taken = [&](const wchar_t* refKey, const wchar_t* pointKey, const SpecificPointKeys& keys, bool fromObject) {
    TakenPoint point;
    point.at = GetPoint(record, pointKey).value_or(MbCartPoint3D());
    if (fromObject) {
      point.ref = FirstRef(record, refKey);
      if (const auto kept = KeptSpecificPoint(record, keys)) {
        point.type = kept->first;
        point.butt = kept->second;
      }
    }
    points.push_back(point);
  };
  if (IsMetalStructKind(record.GetGUID())) {
    for (const bool atStart : {true, false}) {
      const auto type = GetInt(record, PointTypeKey(atStart), pb_Unknown);
      taken(PointRefKey(atStart), PointKey(atStart),
            type == pb_SpecificPoint ? ProfileSpecificPointKeys(atStart) : SpecificPointKeys{},
            type == pb_ModelPoint || type == pb_SpecificPoint);
    }
  } else if (IsPlateStructKind(record.GetGUID())) {
    taken(platerecord::kPointRef, platerecord::kPoint, kPlateSpecificPointKeys,
          GetBool(record, platerecord::kPointSet, false));
  }
  return points;
}

void SetTakenPoint(IUserParameters& record, std::size_t index, const TakenPoint& point) {
  const bool specific = point.type != sp_Unknown;
  const auto keep = [&](const wchar_t* refKey, const SpecificPointKeys& keys) {
    SetRef(record, refKey, point.ref);
    if (specific) {
      record.SetParam(keys.type, static_cast<std::int32_t>(point.type));
      record.SetParam(keys.butt, point.butt);
    } else {
      record.RemoveParam(keys.type);
      record.RemoveParam(keys.butt);
    }
  };
  if (IsMetalStructKind(record.GetGUID()) && index < 2) {
    const bool atStart = index == 0;
    record.SetParam(PointTypeKey(atStart), static_cast<std::int32_t>(specific ? pb_SpecificPoint : pb_ModelPoint));
    keep(PointRefKey(atStart), ProfileSpecificPointKeys(atStart));
  } else if (IsPlateStructKind(record.GetGUID()) && index == 0) {
    keep(platerecord::kPointRef, kPlateSpecificPointKeys);
  }
}

MbPlacement3D PlaneOnProfileEnd(const MbPlacement3D& face, const IBodyPtr& body, bool begin) {
  const IUserObject3DPtr owner(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  const IMetalStructObject3DParamPtr profile(owner ? owner->GetParameterObject() : IAPIObjectPtr());
  if (!profile)
    return face;
  const MbPlacement3D section = profile->GetSectionPlacement(begin);
  if (!face.GetAxisZ().Colinear(section.GetAxisZ()))
    return face;
  MbPlacement3D plane;
  if (!plane.Init(face.GetOrigin(), face.GetAxisZ(), section.GetAxisX()))
    return face;
  return plane;
}

namespace {

// How far a point may lie off a face's plane and be on it.
constexpr double kOnFace = 0.01;

// The direction out of a profile's body at a butt, along its axis there;
// none for a body of no length.
std::optional<MbVector3D> OutwardAt(const IBodyPtr& body, bool begin) {
  const auto from = SpecificPointOfBody(body, true, sp_Fifth);
  const auto to = SpecificPointOfBody(body, false, sp_Fifth);
  if (!from || !to || from->DistanceToPoint(*to) <= Math::lengthEpsilon)
    return std::nullopt;
  return begin ? (*from - *to).Normalized() : (*to - *from).Normalized();
}

// The face of a profile's body that ends it at a butt as it is now: a plane
// face through the butt's point, facing out of that end; none when no face
// does (an end cut aslant, whose point lies off its faces).
std::optional<std::pair<zkapi::ObjectRef, MbPlacement3D>> EndFaceThrough(const IBodyPtr& body, const MbVector3D& outward,
                                                                         const MbCartPoint3D& point) {
  for (const IFacePtr& face : body->GetFaces()) {
    const std::optional<MbPlacement3D> plane = zkapi::PlaneOfObject(IModelObjectPtr(face));
    if (plane && plane->GetAxisZ() * outward > Math::angleRegion &&
        std::fabs((point - plane->GetOrigin()) * plane->GetAxisZ()) <= kOnFace)
      return std::pair(face->GetRef(), *plane);
  }
  return std::nullopt;
}

// A plate laid on a face that ends a profile at one of its butts (facing out
// of that end, the plate standing at the butt's point) keeps to the face
// that ends the profile there: when the face it was laid on no longer does
// (a length change cut the end square past it; the mitre it was is gone and
// the face's number now names another face), it stands on the end face
// there now, turned as on that end, and keeps that face. False when the
// plate stands on no profile's end, or no face ends the profile at its point
// (an end cut aslant): then it keeps to its face as any plate does.
bool KeepToEndFace(IUserParameters& record, const zkapi::ObjectRef& planeRef, const MbPlacement3D& kept,
                   const std::optional<MbCartPoint3D>& point, const ModelResolver& resolve) {
  using namespace platerecord;
  const auto kind = KeptSpecificPoint(record, kPlateSpecificPointKeys);
  const zkapi::ObjectRef pointRef = FirstRef(record, kPointRef);
  if (!kind || !point || pointRef.object != planeRef.object)
    return false;
  const IBodyPtr body(resolve(pointRef));
  const std::optional<MbVector3D> outward = body ? OutwardAt(body, kind->second) : std::nullopt;
  if (!outward || kept.GetAxisZ() * *outward <= Math::angleRegion)
    return false;
  const auto end = EndFaceThrough(body, *outward, *point);
  if (!end)
    return false;
  const auto& [face, plane] = *end;
  if (!(face == planeRef)) {
    SetRef(record, kPlaneRef, face);
    record.RemoveParam(kPlaneSide);
  }
  if (plane.GetAxisZ().Colinear(kept.GetAxisZ()) && plane.GetAxisZ() * kept.GetAxisZ() > 0.0)
    MovePlane(record, kept, (plane.GetOrigin() - kept.GetOrigin()) * kept.GetAxisZ());
  else
    platerecord::SetPlace(record, kPlanePlace, PlaneOnProfileEnd(plane, body, kind->second));
  return true;
}

// Carries a plate laid on a profile's face by a change of the section's
// placing: its plane and, when it is not taken from an object, its point.
// Carried by a mirror the plate's frame would be left-handed: its X is
// reversed, which keeps its normal, so that it stays on the side of the face
// it was on, and its point; its turn about the normal changes sign and its
// rectangle's positioning point goes to the other side of its box, so that
// the rectangle is the mirror image of what it was.
MbPlacement3D CarryPlate(IUserParameters& record, const MbPlacement3D& kept, bool ownPoint,
                         const SectionPlacingChange& change) {
  using namespace platerecord;
  const MbVector3D axisX = change.Vector(kept.GetAxisX());
  const MbPlacement3D place(change.Point(kept.GetOrigin()), change.Vector(kept.GetAxisZ()),
                           change.Reflects() ? axisX * -1.0 : axisX);
  SetPlace(record, kPlanePlace, place);
  if (const std::optional<MbCartPoint3D> own = ownPoint ? GetPoint(record, kPoint) : std::nullopt)
    SetPoint(record, kPoint, change.Point(*own));
  if (!change.Reflects())
    return place;
  if (const double angle = GetDouble(record, kAngle, 0.0); angle != 0.0)
    SetFinite(record, kAngle, -angle);
  const auto point = static_cast<SpecificPointType>(GetInt(record, kPositioningPoint, sp_Fifth));
  if (MirroredGridPoint(point) != point)
    record.SetParam(kPositioningPoint, static_cast<std::int32_t>(MirroredGridPoint(point)));
  return place;
}

ProfileBodies BodiesNow(const ModelResolver& resolve) {
  return ProfileBodies(resolve, [](const IBodyPtr& body) { return zkapi::GetBodySolid(body); });
}

std::optional<ProfileFaceKey> KeptPlaneSide(const IUserParameters& record, const zkapi::ObjectRef& face) {
  const std::vector<double> v = GetDoubles(record, platerecord::kPlaneSide);
  return v.size() == kFaceKeyNumbers + kFaceKindNumbers ? FaceKeyOfNumbers(v.data(), face, true) : std::nullopt;
}

// The face a plate is laid on, when its side is kept, followed to its number
// on the profile's body as the build finds it, and its side kept up to date;
// as the record has it otherwise.
zkapi::ObjectRef FollowPlaneFace(IUserParameters& record, const ModelResolver& resolve) {
  using namespace platerecord;
  zkapi::ObjectRef face = FirstRef(record, kPlaneRef);
  const std::optional<ProfileFaceKey> kept = face.object != 0 ? KeptPlaneSide(record, face) : std::nullopt;
  if (!kept)
    return face;
  ProfileBodies bodies = BodiesNow(resolve);
  const std::optional<FollowedFace> followed = FollowProfileFace(bodies, face, kept);
  if (!followed)
    return face;
  if (followed->face != face.face) {
    face.face = followed->face;
    SetRef(record, kPlaneRef, face);
  }
  if (followed->key && !SameFaceKey(*followed->key, *kept))
    record.SetParam(kPlaneSide, FaceKeyNumbers(face, *followed->key, true));
  return face;
}

}  // namespace

void KeepPlateFaceSide(IUserParameters& record, const ModelResolver& resolve) {
  using namespace platerecord;
  if (!IsPlateStructKind(record.GetGUID()))
    return;
  const zkapi::ObjectRef face = FirstRef(record, kPlaneRef);
  ProfileBodies bodies = BodiesNow(resolve);
  const ProfileFaces* faces = face.object != 0 && face.face >= 0 ? bodies.Of(face) : nullptr;
  if (const std::optional<ProfileFaceKey> key = faces ? faces->KeyOf(face.face) : std::nullopt)
    record.SetParam(kPlaneSide, FaceKeyNumbers(face, *key, true));
  else
    record.RemoveParam(kPlaneSide);
}

void FollowPlatePoint(IUserParameters& record, const ModelResolver& resolve) {
  using namespace platerecord;
  if (!GetBool(record, kPointSet, false))
    return;
  const zkapi::ObjectRef pointRef = FirstRef(record, kPointRef);
  const std::optional<MbCartPoint3D> point = PointNow(record, pointRef, kPlateSpecificPointKeys, resolve);
  if (point)
    KeepPoint(record, kPoint, *point);
  const std::optional<MbPlacement3D> kept = GetPlace(record, kPlanePlace);
  if (!kept)
    return;
  // An end plate (its plane across the profile at the end whose point it
  // stands at) keeps its plane through that point as the end moves.
  if (const auto kind = KeptSpecificPoint(record, kPlateSpecificPointKeys); point && kind) {
    const IBodyPtr body(resolve(pointRef));
    const auto begin = SpecificPointOfBody(body, true, sp_Fifth);
    const auto end = SpecificPointOfBody(body, false, sp_Fifth);
    if (begin && end && begin->DistanceToPoint(*end) > Math::lengthEpsilon &&
        kept->GetAxisZ().Colinear((*end - *begin).Normalized())) {
      MovePlane(record, *kept, (*point - kept->GetOrigin()) * kept->GetAxisZ());
      return;
    }
  }
  // A plate laid on a face of a body (a column's flange) keeps to that face
  // as the body changes (its section): the face's plane is read again while
  // it still faces the same way.
  const zkapi::ObjectRef planeRef = FollowPlaneFace(record, resolve);
  if (planeRef.object == 0 || planeRef.face < 0 || KeepToEndFace(record, planeRef, *kept, point, resolve))
    return;
  // A face of a profile turned, mirrored or placed otherwise in its section
  // takes the plate with it, and so does a face of a rib that moves.
  const IBodyPtr body(resolve(zkapi::ObjectRef{planeRef.object, planeRef.body}));
  std::optional<SectionPlacingChange> change = FollowSectionPlacing(record, body);
  if (!change) change = FollowEnforcePlate(record, body, resolve);
  const MbPlacement3D place = change ? CarryPlate(record, *kept, pointRef.object == 0, *change) : *kept;
  const std::optional<MbPlacement3D> plane = zkapi::PlaneOfObject(resolve(planeRef));
  if (!plane || !plane->GetAxisZ().Colinear(place.GetAxisZ()) || plane->GetAxisZ() * place.GetAxisZ() < 0.0)
    return;
  MovePlane(record, place, (plane->GetOrigin() - place.GetOrigin()) * place.GetAxisZ());
}

}  // namespace mardune
