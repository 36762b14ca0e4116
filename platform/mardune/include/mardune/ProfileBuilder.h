#pragma once
// The geometry of a metal profile: its section placed on its path and the
// solid swept from it. The conventions (section frame, specific points,
// positioning point, offsets, rotation, mirror, the path's frame) are in
// docs/geometry.md, "Profiles".
//
// The builder of the profile kind (mardune::kMetalStructKind) is registered
// in the host's builder table when the framework is loaded.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCurve3D.h"
#include "gemkern/MbMatrix.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbRect.h"
#include "gemkern/MbRegion.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SolidMaker.h"
#include "mardune/MetalStructParam.h"
#include "zkapi/builders.h"

namespace mardune {

// How the section sits on the path.
struct ProfilePlacing {
  SpecificPointType positioningPoint = sp_Fifth;
  bool weightCentre = false;  // the weight centre goes on the path, whatever the point
  double offsetX = 0.0;       // along the frame's X, mm
  double offsetY = 0.0;       // along the frame's Y, mm
  double rotateAngle = 0.0;   // degrees, counter-clockwise about the path's direction
  bool mirror = false;        // the section reflected across its vertical centre line
};

// A section: a correct region in the section's own plane.
class ProfileSection {
public:
  // Nullopt, with a reason, when the contours make no correct region.
  static std::optional<ProfileSection> Make(const MbContourPtrList& contours, std::wstring* error = nullptr);

  const MbRegion& Region() const { return *m_region; }
  const MbRect& Box() const { return m_box; }
  double Area() const { return m_area; }  // mm2
  // A specific point in section coordinates (after the mirror, when asked):
  // the nine points of the 3x3 grid on the bounding rectangle, or the
  // weight centre; sp_Unknown is the centre of the rectangle.
  MbCartPoint SpecificPoint(SpecificPointType type, bool mirror) const;
  // Section coordinates -> the coordinates of the path's frame.
  MbMatrix ToFrame(const ProfilePlacing& placing) const;
  // The region in the frame's coordinates.
  SPtr<MbRegion> PlacedRegion(const ProfilePlacing& placing) const;

private:
  explicit ProfileSection(SPtr<MbRegion> region);
  MbMatrix Mirror() const;

  SPtr<MbRegion> m_region;
  MbRect m_box;
  double m_area = 0.0;
  MbCartPoint m_centroid;
};

// A path: straight pieces and circular arcs, one after the other, with the
// frame that the section travels with.
class ProfilePath {
public:
  // The shortest profile made, mm: a length change or a path that would
  // leave a profile shorter is refused.
  static constexpr double kLeastLength = 1e-4;
  // Whether a length falls short of it (beyond the rounding of one worked
  // out to it), and why a profile of such a length above 0 is not made.
  static bool TooShort(double length);
  static std::wstring TooShortReason(double length);

  // Nullopt, with a reason, for no pieces, a piece of (nearly) zero length, an
  // arc through collinear points, pieces that do not join up, or a path
  // shorter than the least length.
  static std::optional<ProfilePath> Make(const std::vector<MetalStructPathPiece>& pieces,
                                         std::wstring* error = nullptr);
  static std::optional<ProfilePath> Straight(const MbCartPoint3D& from, const MbCartPoint3D& to,
                                             std::wstring* error = nullptr);

  const SPtr<MbCurve3D>& Curve() const { return m_curve; }
  double Length() const { return m_curve->GetLength(); }
  bool IsStraight() const { return m_curve->IsStraight(); }
  // The frame at the start: Z along the path, Y up (see docs/geometry.md).
  const MbPlacement3D& StartFrame() const { return m_start; }
  // The start frame carried along the path to its end.
  const MbPlacement3D& EndFrame() const { return m_end; }

  // The frame at the start of a path running along 'direction'.
  static MbPlacement3D DefaultFrame(const MbCartPoint3D& origin, const MbVector3D& direction);

private:
  ProfilePath(SPtr<MbCurve3D> curve, MbPlacement3D start, MbPlacement3D end);

  SPtr<MbCurve3D> m_curve;
  MbPlacement3D m_start;
  MbPlacement3D m_end;
};

// A profile's geometry: its section, path and placing.
class ProfileGeometry {
public:
  ProfileGeometry(ProfileSection section, ProfilePath path, ProfilePlacing placing);

  const ProfileSection& Section() const { return m_section; }
  const ProfilePath& Path() const { return m_path; }
  const ProfilePlacing& Placing() const { return m_placing; }

  // The frame at a butt (begin, end) or at the reference point (the begin).
  MbPlacement3D Frame(ConstructionRelativePos position) const;
  // Section coordinates in space at a butt: left-handed when mirrored.
  MbPlacement3D SectionPlacement(ConstructionRelativePos position) const;
  // A specific point of the section placed at a butt.
  MbCartPoint3D SpecificPoint(ConstructionRelativePos position, SpecificPointType type) const;
  // The solid: extruded along a straight path, swept along any other.
  SPtr<MbSolid> MakeSolid(std::wstring* error = nullptr, MbeSolidCheck check = MbeSolidCheck::Full) const;

private:
  ProfileSection m_section;
  ProfilePath m_path;
  ProfilePlacing m_placing;
};

// Mass in kg of a volume in mm3 at a density in g/cm3.
inline double MassKg(double volumeMm3, double densityGcm3) { return volumeMm3 * densityGcm3 * 1e-6; }

// A face by its side: the number of the face of the profile's own solid
// (its section as drawn, before its placing, swept along its path, before
// any operation) whose surface holds it, so that a mirror, a turn or a
// section of the same kind keeps it; and its middle in the coordinates of
// the profile's start frame (where the face is) and in those of the section
// as drawn (which piece of its side it is). A flat face is also known by
// what it is, so that a section of another kind (a channel made a tube or an
// I-beam) finds the face that stands for it: its outward normal in the
// section as drawn and whether nothing of the section lies beyond its plane
// (an outer face) or the section reaches past it (an inner face: an I-beam's
// web faces, a flange's inner face). A cylinder, and a face kept by
// an older build, are found by their side's number alone.
struct ProfileFaceKey {
  enum Facing { kOlder = 0, kOuter = 1, kInner = -1, kCylinder = 2 };
  int side = -1;
  MbCartPoint3D at;
  MbCartPoint3D inSection;
  MbVector3D normal;  // of a flat face
  int facing = kOlder;
};

// What a profile's record gives. Each answers nullopt with a reason when the
// record does not define it.
std::optional<ProfileSection> SectionOfRecord(const IUserParameters& record, std::wstring* error = nullptr);
std::optional<ProfilePath> PathOfRecord(const IUserParameters& record, std::wstring* error = nullptr);
ProfilePlacing PlacingOfRecord(const IUserParameters& record);
std::optional<ProfileGeometry> GeometryOfRecord(const IUserParameters& record, std::wstring* error = nullptr);
// The density the record gives (g/cm3): the one set for the mass
// calculation when a material has it, else SectionDensityOfRecord.
double DensityOfRecord(const IUserParameters& record);
// The density of the record's section (a profile's, a plate's): the
// catalogue's or the user section's, else kDefaultDensity.
double SectionDensityOfRecord(const IUserParameters& record);

// The builder of the profile kind: one result body (number 1).
bool BuildMetalStruct(zkapi::IBuildContext& context);

// What the lengths of a profile from a point along a vector take from the
// model: the objects its references name, and the solids of bodies.
// Each is asked only when a length needs it.
struct LengthKindModel {
  std::function<IModelObjectPtr(const zkapi::ObjectRef&)> resolve;
  // The solids a line may run into (SolidsBefore).
  std::function<std::vector<SPtr<MbSolid>>()> solids;
};
// The solids of the bodies of the part's objects before the profile's own
// object (all of them for a profile not yet in the part), each as solidOf
// gives it.
std::vector<SPtr<MbSolid>> SolidsBefore(const IPartPtr& part, const IModelObjectPtr& self,
                                        const std::function<SPtr<MbSolid>(const IBodyPtr&)>& solidOf);
// The lengths of the kinds "through all" (to where the line last leaves a
// body), "to an object" (to a point's projection or a plane) and "to the
// nearest surface" (to where it first meets a body), measured from the
// model along the profile's direction and kept as its lengths; a length
// that meets nothing keeps its value. Each build of the profile measures
// them again, so that it follows what it runs to. Returns why a boundary
// cannot be run to (it lies behind the start), else empty.
std::wstring MeasureLengthKinds(IUserParameters& record, const LengthKindModel& model);

// Finds what a reference names (in a build, through its context, so that
// the build is known to read it).
using ModelResolver = std::function<IModelObjectPtr(const zkapi::ObjectRef&)>;
// The keys under which a record keeps the specific point of another body's
// butt that one of its points was taken at: the point's type and its butt
// (true: the body's beginning).
struct SpecificPointKeys {
  const wchar_t* type = nullptr;
  const wchar_t* butt = nullptr;
};
// A profile's begin point (atStart) or end point.
SpecificPointKeys ProfileSpecificPointKeys(bool atStart);
// A plate's point.
inline constexpr SpecificPointKeys kPlateSpecificPointKeys{L"pointSpecificType", L"pointSpecificBegin"};
// A point a record takes from another object: a point object (type
// sp_Unknown), or a specific point of a body's butt (butt: the body's
// beginning); at: where the record keeps it.
struct TakenPoint {
  zkapi::ObjectRef ref;
  SpecificPointType type = sp_Unknown;
  bool butt = true;
  MbCartPoint3D at;
};
// The points a profile (its begin, then its end) or a plate (its point)
// takes from other objects, by their place in that order; a point not taken
// from an object has an empty reference. None for another kind.
std::vector<TakenPoint> TakenPoints(const IUserParameters& record);
// The point of that place is taken from the object of point.ref (its
// position stays until the next build reads it).
void SetTakenPoint(IUserParameters& record, std::size_t index, const TakenPoint& point);
// The parameters of the body's object that answer for the body: its
// specific points and what end operations ask of it; none for a body of no
// application object.
IShapeBodyParamPtr ShapeBodyParamOf(const IBodyPtr& body);
// Where a specific point of a body's butt (begin: its beginning) lies now;
// none when the body gives no such point.
std::optional<MbCartPoint3D> SpecificPointOfBody(const IBodyPtr& body, bool begin, SpecificPointType type);
// The points of a profile given by a point object or by a specific point of
// another body, read again from that object and kept in the record, so that
// the profile follows it; a point whose object is gone (or was never kept)
// stays where it was.
void FollowProfilePoints(IUserParameters& record, const ModelResolver& resolve);
// The same for a plate's point; a plate laid on a face of the body whose
// specific point it is placed at also follows that face along its normal,
// and keeps to the face that ends a profile at its butt as it is now.
// A plate laid on a face of a profile keeps to that face by the side of the
// profile it lies on and what it is (ProfileFaces), not by its number alone:
// an operation on the profile (a hole) numbers its faces anew, and a face
// number read off the profile as it is now may name another face where the
// plate stands in the tree. This keeps the side of the face the record
// names now, as the resolver finds the profile (nothing kept for a face of
// no profile); the plate's build then follows it.
void KeepPlateFaceSide(IUserParameters& record, const ModelResolver& resolve);
void FollowPlatePoint(IUserParameters& record, const ModelResolver& resolve);
// What stands on a face of a profile (a hole group placed on it, a plate laid
// on it) goes with the face when the section's placing changes: its turn,
// mirror, positioning point and offsets. The follower's record keeps, under
// kFollowedPlacing, the placing it was last built against (the profile's
// object number, then positioning point, weight centre, offset X, offset Y,
// turn, mirror); the change carries from the section placed by that placing
// to the section placed by the profile's placing now, both on the profile's
// path and section as they are now, so that a change of the section's size or
// of the path (a length) carries nothing, as before. A mirror switched on or
// off makes the change a reflection.
inline constexpr wchar_t kFollowedPlacing[] = L"followedPlacing";
class SectionPlacingChange {
public:
  // How the section stands in space: its origin and three axes, the section's
  // X and Y and the path's direction (left-handed when mirrored).
  struct Axes {
    MbCartPoint3D origin;
    MbVector3D x, y, z;
  };
  SectionPlacingChange(const Axes& before, const Axes& now, bool reflects)
      : m_before(before), m_now(now), m_reflects(reflects) {}
  MbCartPoint3D Point(const MbCartPoint3D& point) const;
  MbVector3D Vector(const MbVector3D& vector) const;
  bool Reflects() const { return m_reflects; }

private:
  Axes m_before, m_now;
  bool m_reflects = false;
};
// The change of the placing of the profile whose body the follower stands on
// since the follower's record kept it, and keeps the placing now; none when
// the body is no profile's, the placing is as kept, or none was kept for
// that profile (placed anew, an older document, a copy on the profile's copy).
std::optional<SectionPlacingChange> FollowSectionPlacing(IUserParameters& follower, const IBodyPtr& body);
// What stands at points of a profile's section grid (a corner operation, a
// blading: its points, pairs of a point type and an end flag, under
// pointsKey) keeps the point of the section as drawn, before its mirror: a
// mirror swaps the grid's left and right, so the toe of a channel's flange
// stays the toe. The record keeps the profile's mirror its points name the
// grid of (kPointsMirrored); when the profile's mirror is another, its points
// are swapped left for right and the mirror kept. A record that kept none (an
// older document, an operation just made) takes the mirror as it is. Nothing
// for a body of no profile. A turn keeps the grid's points as they are.
inline constexpr wchar_t kPointsMirrored[] = L"pointsMirrored";
// The point of the 3x3 grid the mirror puts a point at (the centre column
// and the weight centre stay).
SpecificPointType MirroredGridPoint(SpecificPointType type);
void FollowSectionMirror(IUserParameters& record, const wchar_t* pointsKey, const IBodyPtr& body);
// The plane of a profile's end face as a plate standing on it takes it: the
// face's plane and normal, its X along the section's X at that end, as the
// end face the profile makes has it (a face a length change or a cut by a
// plane left there has an X of its own, which would turn the plate). Any
// other face (one not square to the profile there) as it is.
MbPlacement3D PlaneOnProfileEnd(const MbPlacement3D& face, const IBodyPtr& body, bool begin);

// Mass properties of a built profile: the solids of its result bodies at its
// density; mass in kg, volume in mm3, inertia in kg*mm2. Zero for an object
// without bodies.
MbMassProperties MetalStructMassProperties(const IUserObject3DPtr& object);

}  // namespace mardune
