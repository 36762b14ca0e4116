// The faces of a profile's body by the side of the profile they lie on.
#include "ProfileFaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "MetalStructRecord.h"
#include "gemkern/MbFace.h"
#include "gemkern/Tolerance.h"
#include "mardune/PlateBuilder.h"
#include "mardune/PlateParam.h"
#include "mardune/ProfileBuilder.h"
#include "zkapi/host_model.h"

namespace mardune {
namespace {

// How far a face may lie off the surface of its side: far below any size of
// a section, far above the digits a boolean operation changes.
constexpr double kOnSurface = 1e-3;

std::optional<ProfileFaces::Surface> SurfaceOf(const MbFace& face) {
  ProfileFaces::Surface surface;
  if (face.GetLoopsCount() > 0)
    for (const MbOrientedEdge& edge : face.GetLoop(0).GetEdges()) surface.corners.push_back(edge.GetBegPoint());
  if (surface.corners.empty()) return std::nullopt;
  MbVector3D sum;
  for (const MbCartPoint3D& p : surface.corners) sum += p - MbCartPoint3D();
  surface.middle = MbCartPoint3D() + sum / static_cast<double>(surface.corners.size());
  MbPlacement3D plane;
  MbAxis3D axis;
  if (face.GetPlacement(plane)) {
    surface.flat = true;
    surface.origin = plane.GetOrigin();
    surface.normal = face.IsSameSense() ? plane.GetAxisZ() : -plane.GetAxisZ();
  } else if (face.GetCylinderAxis(axis, surface.radius)) {
    surface.origin = axis.GetOrigin();
    surface.normal = axis.GetAxisZ();
  } else {
    return std::nullopt;
  }
  return surface;
}

// A surface given in a placement's coordinates, in space. A mirrored
// section's placement is left-handed: it takes a face of the section as
// drawn to the mirrored face, its outward normal to that face's.
ProfileFaces::Surface Placed(ProfileFaces::Surface surface, const MbPlacement3D& place) {
  for (MbCartPoint3D& p : surface.corners) p = place.PointFrom(p);
  surface.middle = place.PointFrom(surface.middle);
  surface.origin = place.PointFrom(surface.origin);
  surface.normal = place.VectorFrom(surface.normal);
  return surface;
}

// A face lies on a side: the same plane, facing the same way, within the
// side's strip across the path (a flange's inner face lies in one plane on
// both sides of the web); or the same cylinder.
bool LiesOn(const ProfileFaces::Surface& face, const ProfileFaces::Surface& side, const MbVector3D& path) {
  if (face.flat != side.flat) return false;
  if (!face.flat)
    return std::fabs(face.radius - side.radius) < kOnSurface && std::fabs(std::fabs(face.normal * side.normal) - 1) < 1e-9 &&
           MbAxis3D(side.origin, side.normal).DistanceToPoint(face.origin) < kOnSurface;
  if (face.normal * side.normal < 1 - 1e-9 || std::fabs((face.middle - side.origin) * side.normal) > kOnSurface)
    return false;
  const MbVector3D across = side.normal | path;
  if (across.Length() < 1e-9) return true;  // an end of the profile
  const MbVector3D unit = across.Normalized();
  double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
  for (const MbCartPoint3D& p : side.corners) {
    lo = std::min(lo, (p - side.origin) * unit);
    hi = std::max(hi, (p - side.origin) * unit);
  }
  const double t = (face.middle - side.origin) * unit;
  return t > lo - kOnSurface && t < hi + kOnSurface;
}

// A face stands for the kept one: a flat face facing the same way in the
// section as drawn (within the slope of a tapered flange and more), inner
// or outer as the kept one was; a cylinder, and a face kept by an older
// build, of the kept side.
bool IsLike(const ProfileFaceKey& key, const ProfileFaceKey& face) {
  constexpr double kSameWay = 0.9;  // within some 25 degrees
  if (key.facing == ProfileFaceKey::kOlder) return face.side == key.side;
  if (key.facing == ProfileFaceKey::kCylinder) return face.side == key.side && face.facing == key.facing;
  return face.facing == key.facing && face.normal * key.normal > kSameWay;
}

}  // namespace

std::optional<ProfileFaces> ProfileFaces::Of(const IUserParameters& record, SPtr<MbSolid> body) {
  const std::optional<ProfileGeometry> geometry = body ? GeometryOfRecord(record) : std::nullopt;
  if (!geometry || !geometry->Path().IsStraight()) return std::nullopt;
  // The sides are the faces of the section as drawn (not mirrored, not
  // turned, not moved) swept along the path, so that each keeps its number
  // whatever the placing; they are then put where the placing puts them.
  const SPtr<MbSolid> own = ExtrudeSolid(MbPlacement3D(), geometry->Section().Region(),
                                         MbVector3D(0.0, 0.0, geometry->Path().Length()), nullptr, MbeSolidCheck::Light);
  if (!own) return std::nullopt;
  const MbPlacement3D section = geometry->SectionPlacement(crp_buttBegin);
  std::vector<std::optional<Surface>> sides;
  std::vector<MbCartPoint3D> corners;
  for (std::size_t i = 0; i < own->GetFacesCount(); ++i) {
    const SPtr<MbFace> face = own->GetFace(i);
    std::optional<Surface> side = face ? SurfaceOf(*face) : std::nullopt;
    if (side) corners.insert(corners.end(), side->corners.begin(), side->corners.end());
    if (side) side = Placed(*side, section);
    sides.push_back(std::move(side));
  }
  return ProfileFaces(std::move(body), geometry->Path().StartFrame(), section, std::move(corners), std::move(sides));
}

std::optional<int> ProfileFaces::SideOf(const Surface& face) const {
  for (std::size_t i = 0; i < m_sides.size(); ++i)
    if (m_sides[i] && LiesOn(face, *m_sides[i], m_start.GetAxisZ())) return static_cast<int>(i);
  return std::nullopt;
}

ProfileFaceKey ProfileFaces::KeyOf(const Surface& face, int side) const {
  ProfileFaceKey key;
  key.side = side;
  key.at = m_start.PointInto(face.middle);
  key.inSection = m_section.PointInto(face.middle);
  key.facing = ProfileFaceKey::kCylinder;
  if (face.flat) {
    key.normal = m_section.VectorInto(face.normal);
    // Outer: nothing of the profile lies beyond the face's plane (a flange's
    // outer face, a tip, the web's back); inner: the profile reaches past it
    // (a flange's inner face, a channel's or an I-beam's web faces between
    // the flanges, a tube's inner faces).
    double beyond = 0.0;
    for (const MbCartPoint3D& p : m_corners) beyond = std::max(beyond, (p - key.inSection) * key.normal);
    key.facing = beyond <= kOnSurface ? ProfileFaceKey::kOuter : ProfileFaceKey::kInner;
  }
  return key;
}

std::optional<ProfileFaceKey> ProfileFaces::KeyOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_body->GetFacesCount()) return std::nullopt;
  const SPtr<MbFace> face = m_body->GetFace(static_cast<std::size_t>(index));
  const std::optional<Surface> surface = face ? SurfaceOf(*face) : std::nullopt;
  const std::optional<int> side = surface ? SideOf(*surface) : std::nullopt;
  if (!side) return std::nullopt;
  return KeyOf(*surface, *side);
}

std::optional<int> ProfileFaces::Find(const ProfileFaceKey& key) const {
  const MbCartPoint3D at = m_start.PointFrom(key.at);
  std::optional<int> best, samePlace;
  double nearest = std::numeric_limits<double>::max();
  int bestSide = -1;
  bool tie = false;  // a face of another side as near as the nearest
  for (std::size_t i = 0; i < m_body->GetFacesCount(); ++i) {
    const SPtr<MbFace> face = m_body->GetFace(i);
    const std::optional<Surface> surface = face ? SurfaceOf(*face) : std::nullopt;
    const std::optional<int> side = surface ? SideOf(*surface) : std::nullopt;
    if (!side) continue;
    // A side face just where the face was is that face, whatever its
    // side: a symmetric section mirrored gives the same faces, each where
    // the mirror image of its side was.
    if ((surface->middle - at).Length() < kOnSurface && !samePlace) samePlace = static_cast<int>(i);
    const ProfileFaceKey found = KeyOf(*surface, *side);
    if (!IsLike(key, found)) continue;
    const double distance = (found.inSection - key.inSection).Length();
    if (distance < nearest - kOnSurface) tie = false;
    else if (distance < nearest + kOnSurface && found.side != bestSide) tie = true;
    if (distance < nearest) nearest = distance, best = static_cast<int>(i), bestSide = found.side;
  }
  // An outer face the new section shows in two places alike (a channel's
  // web's back on an I-beam: the flanges' tips either side) is neither of
  // them; an inner one stands on either alike (a tube's wall's inner face
  // on an I-beam's half flanges), and the first is taken.
  if (samePlace) return samePlace;
  return tie && key.facing == ProfileFaceKey::kOuter ? std::nullopt : best;
}

std::pair<IUserParametersPtr, SPtr<MbSolid>> ProfileBodies::BodyOf(const zkapi::ObjectRef& face,
                                                                    bool (*kind)(const std::wstring& guid)) {
  const IUserParametersPtr record(m_resolve(zkapi::ObjectRef{face.object}));
  const IBodyPtr body(record && kind(record->GetGUID()) ? m_resolve(zkapi::ObjectRef{face.object, face.body})
                                                        : IModelObjectPtr());
  return {record, body ? m_solid(body) : SPtr<MbSolid>()};
}

const ProfileFaces* ProfileBodies::Of(const zkapi::ObjectRef& face) {
  const auto key = std::make_pair(face.object, face.body);
  if (const auto found = m_known.find(key); found != m_known.end()) return found->second ? &*found->second : nullptr;
  const auto [record, solid] = BodyOf(face, IsMetalStructKind);
  std::optional<ProfileFaces>& faces = m_known[key];
  if (solid) faces = ProfileFaces::Of(*record, solid);
  return faces ? &*faces : nullptr;
}

const PlateFaces* ProfileBodies::PlateOf(const zkapi::ObjectRef& face) {
  const auto key = std::make_pair(face.object, face.body);
  if (const auto found = m_plates.find(key); found != m_plates.end())
    return found->second ? &*found->second : nullptr;
  const auto [record, solid] = BodyOf(face, IsPlateStructKind);
  std::optional<PlateFaces>& faces = m_plates[key];
  if (solid) faces = PlateFaces::Of(*record, solid);
  return faces ? &*faces : nullptr;
}

namespace {

// The face found again among the body's faces by its key, or, without a key,
// the face of the number stored; none where the key finds none.
template <typename Faces>
std::optional<FollowedFace> FollowAmong(const Faces* faces, const zkapi::ObjectRef& face,
                                        const std::optional<ProfileFaceKey>& kept) {
  if (!faces) return std::nullopt;
  const std::optional<int> found = kept ? faces->Find(*kept) : std::nullopt;
  if (kept && !found) return std::nullopt;
  const std::int32_t number = found.value_or(face.face);
  return FollowedFace{number, faces->KeyOf(number)};
}

}  // namespace

std::optional<FollowedFace> FollowProfileFace(ProfileBodies& bodies, const zkapi::ObjectRef& face,
                                              const std::optional<ProfileFaceKey>& kept) {
  return FollowAmong(face.face >= 0 ? bodies.Of(face) : nullptr, face, kept);
}

std::optional<FollowedFace> FollowPlateFace(ProfileBodies& bodies, const zkapi::ObjectRef& face,
                                            const std::optional<ProfileFaceKey>& kept) {
  return FollowAmong(face.face >= 0 ? bodies.PlateOf(face) : nullptr, face, kept);
}

std::optional<PlateFaces> PlateFaces::Of(const IUserParameters& record, SPtr<MbSolid> body) {
  const std::optional<PlateGeometry> geometry = body ? PlateGeometry::Make(record) : std::nullopt;
  if (!geometry) return std::nullopt;
  return PlateFaces(std::move(body), geometry->Frame());
}

std::optional<ProfileFaceKey> PlateFaces::KeyOf(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_body->GetFacesCount()) return std::nullopt;
  const SPtr<MbFace> face = m_body->GetFace(static_cast<std::size_t>(index));
  const std::optional<ProfileFaces::Surface> surface = face ? SurfaceOf(*face) : std::nullopt;
  if (!surface || !surface->flat) return std::nullopt;
  ProfileFaceKey key;
  key.side = 0;
  key.at = m_frame.PointInto(surface->middle);
  key.normal = m_frame.VectorInto(surface->normal).Normalized();
  key.facing = ProfileFaceKey::kOuter;
  return key;
}

std::optional<int> PlateFaces::Find(const ProfileFaceKey& key) const {
  constexpr double kSameWay = 1 - 1e-6;
  std::optional<int> best;
  double nearest = std::numeric_limits<double>::max();
  for (std::size_t i = 0; i < m_body->GetFacesCount(); ++i) {
    const std::optional<ProfileFaceKey> found = KeyOf(static_cast<int>(i));
    if (!found || found->normal * key.normal < kSameWay) continue;
    const double distance = (found->at - key.at).Length();
    if (distance < nearest) nearest = distance, best = static_cast<int>(i);
  }
  return best;
}

bool SameFaceKey(const ProfileFaceKey& a, const ProfileFaceKey& b) {
  return a.side == b.side && a.facing == b.facing && (a.at - b.at).Length() <= Math::lengthEpsilon &&
         (a.inSection - b.inSection).Length() <= Math::lengthEpsilon && (a.normal - b.normal).Length() <= 1e-9;
}

std::vector<double> FaceKeyNumbers(const zkapi::ObjectRef& face, const ProfileFaceKey& key, bool withKind) {
  std::vector<double> numbers{static_cast<double>(face.object), static_cast<double>(face.body),
                              static_cast<double>(key.side),   key.at.x,
                              key.at.y,                        key.at.z,
                              key.inSection.x,                 key.inSection.y,
                              key.inSection.z};
  if (withKind) numbers.insert(numbers.end(), {key.normal.x, key.normal.y, key.normal.z, static_cast<double>(key.facing)});
  return numbers;
}

std::optional<ProfileFaceKey> FaceKeyOfNumbers(const double* v, const zkapi::ObjectRef& face, bool withKind) {
  const std::size_t count = kFaceKeyNumbers + (withKind ? kFaceKindNumbers : 0);
  if (!std::all_of(v, v + count, [](double x) { return std::isfinite(x); }) || v[0] != face.object ||
      v[1] != face.body)
    return std::nullopt;
  const auto side = zkapi::WholeNumberIn(v[2], 0, 1000000);
  if (!side) return std::nullopt;
  ProfileFaceKey key;
  key.side = static_cast<int>(*side);
  key.at = MbCartPoint3D(v[3], v[4], v[5]);
  key.inSection = MbCartPoint3D(v[6], v[7], v[8]);
  if (!withKind) return key;
  const auto facing = zkapi::WholeNumberIn(v[12], -1, 2);
  key.normal = MbVector3D(v[9], v[10], v[11]);
  const bool flat = facing == ProfileFaceKey::kOuter || facing == ProfileFaceKey::kInner;
  if (!facing || *facing == ProfileFaceKey::kOlder || (flat && std::fabs(key.normal.Length() - 1.0) > 1e-6))
    return std::nullopt;
  key.facing = static_cast<int>(*facing);
  return key;
}

namespace {

// The key kept for a face of a list, with its kind (else as an older build
// kept it).
std::optional<ProfileFaceKey> KeptFaceKey(const IUserParameters& record, const FaceKeyLists& lists,
                                          const zkapi::ObjectRef& face) {
  const bool withKind = static_cast<bool>(record.GetParam(lists.keys));
  if (!withKind && !lists.older) return std::nullopt;
  const std::vector<double> kept = msrecord::GetDoubles(record, withKind ? lists.keys : lists.older);
  const std::size_t entry = 1 + kFaceKeyNumbers + (withKind ? kFaceKindNumbers : 0);
  for (std::size_t i = 0; i + entry <= kept.size(); i += entry)
    if (kept[i] == face.face)
      if (auto key = FaceKeyOfNumbers(&kept[i + 1], face, withKind)) return key;
  return std::nullopt;
}

// The middle of the surface of a face, in its own parameters.
std::optional<MbCartPoint> SurfaceMiddle(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref) {
  const IFacePtr face(ref.object ? context.Resolve(ref) : IModelObjectPtr());
  const zkapi::SmartPtr<zkhost::HostFace> host(face);
  const SPtr<MbFace> math = host ? host->GetMathFace() : nullptr;
  if (!math) return std::nullopt;
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  math->GetSurfaceRange(umin, umax, vmin, vmax);
  return MbCartPoint((umin + umax) / 2, (vmin + vmax) / 2);
}

}  // namespace

bool FollowMemberFaces(IUserParameters& record, const FaceKeyLists& lists, zkapi::IBuildContext& context,
                       std::vector<MbCartPoint>* points) {
  const std::vector<zkapi::ObjectRef> before = msrecord::GetRefs(record, lists.faces);
  ProfileBodies bodies(context);
  std::vector<zkapi::ObjectRef> faces = before;
  std::vector<double> kept;
  bool found = true;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    zkapi::ObjectRef& face = faces[i];
    std::optional<ProfileFaceKey> key = KeptFaceKey(record, lists, face);
    const bool onProfile = face.face >= 0 && bodies.Of(face);
    const std::optional<FollowedFace> followed =
        onProfile ? FollowProfileFace(bodies, face, key) : FollowPlateFace(bodies, face, key);
    if (followed) {
      face.face = followed->face;
      if (key && followed->key && !SameFaceKey(*key, *followed->key) && points && i < points->size())
        if (const std::optional<MbCartPoint> middle = SurfaceMiddle(context, face)) (*points)[i] = *middle;
      if (!key || !followed->key || !SameFaceKey(*key, *followed->key)) key = followed->key;
    } else if (key && (onProfile || (face.face >= 0 && bodies.PlateOf(face)))) {
      found = false;
    }
    if (!key) continue;
    kept.push_back(face.face);
    const std::vector<double> numbers = FaceKeyNumbers(face, *key, true);
    kept.insert(kept.end(), numbers.begin(), numbers.end());
  }
  if (faces != before) record.SetParam(lists.faces, faces);
  if (kept != msrecord::GetDoubles(record, lists.keys)) record.SetParam(lists.keys, kept);
  if (lists.older && record.GetParam(lists.older)) record.RemoveParam(lists.older);
  return found;
}

}  // namespace mardune
