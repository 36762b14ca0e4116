#pragma once
// The faces of a profile's body known by the side of the profile they lie
// on, so that what stands on a face finds it again when the body is made
// anew: operations that cut the body (a joint cut, a length change) number
// its faces their own way, and a mirror numbers them the other way round;
// the sides are those of the section as drawn, the same after a mirror, a
// turn or a section of the same kind.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "gemkern/MbAxis3D.h"
#include "gemkern/MbCartPoint.h"
#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "mardune/ProfileBuilder.h"
#include "zkapi/builders.h"

namespace mardune {

// The sides of the faces of a profile's body, worked out once.
class ProfileFaces {
public:
  // None when the record makes no profile or its path is not straight.
  static std::optional<ProfileFaces> Of(const IUserParameters& record, SPtr<MbSolid> body);
  // None for a face no side holds (a face an operation made) or no face.
  std::optional<ProfileFaceKey> KeyOf(int face) const;
  // The side face whose middle is where the key's is (the face has not
  // moved), else the face like the key's (facing the same way in the
  // section, inner or outer as it was; for a cylinder or an older key, of
  // the key's side) nearest its point in the section; none when the body
  // has no such face, or for an outer face two of other sides are nearest
  // alike.
  std::optional<int> Find(const ProfileFaceKey& key) const;

  // What a face is compared by: its surface and a point of it.
  struct Surface {
    bool flat = false;
    MbCartPoint3D origin;  // of the plane, or of the cylinder's axis
    MbVector3D normal;     // outward normal of a plane; a cylinder's axis
    double radius = 0.0;
    std::vector<MbCartPoint3D> corners;
    MbCartPoint3D middle;
  };

private:
  ProfileFaces(SPtr<MbSolid> body, MbPlacement3D start, MbPlacement3D section, std::vector<MbCartPoint3D> corners,
               std::vector<std::optional<Surface>> sides)
      : m_body(std::move(body)), m_start(start), m_section(section), m_corners(std::move(corners)),
        m_sides(std::move(sides)) {}
  std::optional<int> SideOf(const Surface& face) const;
  // The key of a body's face that lies on a side.
  ProfileFaceKey KeyOf(const Surface& face, int side) const;

  SPtr<MbSolid> m_body;
  MbPlacement3D m_start;
  MbPlacement3D m_section;  // the section as drawn -> space (left-handed when mirrored)
  std::vector<MbCartPoint3D> m_corners;  // of the own solid's faces, in the section as drawn
  std::vector<std::optional<Surface>> m_sides;
};

// The faces of a flat plate's body known by what they are in the plate's own
// frame: its top, its bottom, a side facing some way. An operation on the
// plate (a puncture made or taken away) numbers its faces anew. The key of a
// flat face holds its outward normal in the frame and its middle there
// (`at`); its side is 0, its facing kOuter.
class PlateFaces {
public:
  // None when the record makes no plate.
  static std::optional<PlateFaces> Of(const IUserParameters& record, SPtr<MbSolid> body);
  // None for a face that is not flat, or no face.
  std::optional<ProfileFaceKey> KeyOf(int face) const;
  // The flat face facing the key's way whose middle is nearest the key's;
  // none when no face of the body faces that way.
  std::optional<int> Find(const ProfileFaceKey& key) const;

private:
  PlateFaces(SPtr<MbSolid> body, MbPlacement3D frame) : m_body(std::move(body)), m_frame(frame) {}

  SPtr<MbSolid> m_body;
  MbPlacement3D m_frame;
};

// The faces of profiles' bodies by their sides (and of plates' bodies by
// what they are), worked out once for the faces of one build that lie on
// those bodies.
class ProfileBodies {
public:
  // An object or body a reference names, and the solid of a body.
  using Resolver = std::function<IModelObjectPtr(const zkapi::ObjectRef&)>;
  using SolidOf = std::function<SPtr<MbSolid>(const IBodyPtr&)>;

  // The bodies as a build finds them.
  explicit ProfileBodies(zkapi::IBuildContext& context)
      : m_resolve([&context](const zkapi::ObjectRef& ref) { return context.Resolve(ref); }),
        m_solid([&context](const IBodyPtr& body) { return context.GetBodySolid(body); }) {}
  ProfileBodies(Resolver resolve, SolidOf solid) : m_resolve(std::move(resolve)), m_solid(std::move(solid)) {}

  // None when the face is no face of a profile's body.
  const ProfileFaces* Of(const zkapi::ObjectRef& face);
  // None when the face is no face of a flat plate's body.
  const PlateFaces* PlateOf(const zkapi::ObjectRef& face);

private:
  // The record and solid of the body a face lies on, when its object is of a
  // kind the test takes.
  std::pair<IUserParametersPtr, SPtr<MbSolid>> BodyOf(const zkapi::ObjectRef& face,
                                                      bool (*kind)(const std::wstring& guid));

  Resolver m_resolve;
  SolidOf m_solid;
  std::map<std::pair<std::uint32_t, std::int32_t>, std::optional<ProfileFaces>> m_known;
  std::map<std::pair<std::uint32_t, std::int32_t>, std::optional<PlateFaces>> m_plates;
};

// A face on a profile followed to the profile's body as it is now: its
// number, and the side to keep for it (none for a face no side holds).
struct FollowedFace {
  std::int32_t face = -1;
  std::optional<ProfileFaceKey> key;
};
// The body of a profile made anew (a section of the same kind, a turn, a
// mirror, an operation on it added or taken away) numbers its faces its own
// way, so a face is found again by the side kept for it. A face whose side is
// not known yet (just picked, or kept by an older build) is taken by its
// number. None when the face is no face of a profile's straight body, or its
// side is gone: its number stands.
std::optional<FollowedFace> FollowProfileFace(ProfileBodies& bodies, const zkapi::ObjectRef& face,
                                              const std::optional<ProfileFaceKey>& kept);
// A face of a flat plate's body followed the same way, by what it is in the
// plate's frame (PlateFaces).
std::optional<FollowedFace> FollowPlateFace(ProfileBodies& bodies, const zkapi::ObjectRef& face,
                                            const std::optional<ProfileFaceKey>& kept);
// The same side, kind and middles (within Math::lengthEpsilon): nothing to
// keep anew.
bool SameFaceKey(const ProfileFaceKey& a, const ProfileFaceKey& b);

// A side kept in a record: nine numbers, the object and body of the face it
// was kept for, the side, the middle in the start frame and in the section;
// with what a flat face is, four more: its normal in the section as drawn
// and ProfileFaceKey::facing (a plate's record keeps them).
constexpr std::size_t kFaceKeyNumbers = 9;
constexpr std::size_t kFaceKindNumbers = 4;
std::vector<double> FaceKeyNumbers(const zkapi::ObjectRef& face, const ProfileFaceKey& key, bool withKind = false);
// The side kept in nine (with the kind, thirteen) numbers for a face; none
// when they are damaged or were kept for a face of another object or body
// (a copy).
std::optional<ProfileFaceKey> FaceKeyOfNumbers(const double* numbers, const zkapi::ObjectRef& face,
                                               bool withKind = false);

// Where a record keeps what the faces of a list of references are, for the
// faces lying on profiles and plates: the key of the list (with the kind), and
// the one older builds kept without the kind (none where there was none).
struct FaceKeyLists {
  const wchar_t* faces;
  const wchar_t* keys;
  const wchar_t* older = nullptr;
};

// The faces of a list of the record that lie on profiles follow the
// profiles' sides (FollowProfileFace), those on flat plates what they are on
// the plate (FollowPlateFace): a mirror, an operation on the member, a
// section of another kind and the like number its faces anew. Their numbers
// in the list and the keys kept for them are kept up to date; a face found
// again elsewhere (points given) has its point taken from the face found:
// the middle of its surface. False when a face's side is gone from its
// member (the section has no such face any more).
bool FollowMemberFaces(IUserParameters& record, const FaceKeyLists& lists, zkapi::IBuildContext& context,
                       std::vector<MbCartPoint>* points = nullptr);

}  // namespace mardune
