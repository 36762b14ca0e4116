#pragma once
// Enforcing plates in the framework: stiffening plates (ribs), knee plates
// and butt-knee plates. Each is a user object whose parameter record holds
// the plate's values; EnforcePlateRecord reads and writes them, and the
// builder registered for the three kinds (EnforcePlateKind.cpp) makes the
// plate's solid from them: the contour of its form, from the form's sizes,
// laid out between its base faces and given its thickness.
//
// Conventions (docs/geometry.md, "Enforcing plates"): the contour is drawn in
// a plane frame (s, w) of the base faces. For two facing parallel faces s is
// the distance from the first face (0 to the gap) and w runs across the first
// face; for two faces at an angle s runs along the second face and w along
// the first, so that the contour's legs lie on the faces.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint.h"
#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbRect.h"
#include "gemkern/MbSolid.h"
#include "gemkern/MbVector.h"
#include "gemkern/SPtr.h"
#include "mardune/ConfigStorage.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/KneeFlange.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ShapeBodyParam.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {

// Kind GUIDs of the three plates.
inline constexpr const wchar_t* kStiffeningPlateKind = L"{EFC6F7FA-BBA4-4DAE-B343-DD650E34F931}";
inline constexpr const wchar_t* kKneePlateKind = L"{87D37D93-C04F-4354-9A8C-262D093B0422}";
inline constexpr const wchar_t* kButtKneePlateKind = L"{F40095C0-1606-4BF0-B444-96228A6010F8}";

// Whether the kind is one of the three.
bool IsEnforcePlateKind(const std::wstring& guid);
// A knee or butt-knee plate.
bool IsKneePlateKind(const std::wstring& guid);

// Finds the face a plate's base face reference names (the build context's
// resolution while the plate is built, the document's otherwise).
using FaceResolver = std::function<IModelObjectPtr(const zkapi::ObjectRef&)>;

// A plate's base face (1 to 3; 0 the flat face) as its build finds it on the
// model as it is now: a face on a profile followed by the side kept for it
// to its present number (an operation on the profile after the plate, a
// hole say, numbers the body's faces anew); as kept for any other face.
// None when not chosen, or when the profile has no such face any more.
std::optional<zkapi::ObjectRef> PresentPlateFace(const IUserParametersPtr& params, int index,
                                                 const FaceResolver& resolve);

// Where the flat part of an enforcing plate lies: the face its thickness
// starts from (X along s, Z the side the thickness goes to), the box of its
// outline on that face and its thickness. None when the plate cannot be
// laid out (a base face gone, sizes that make no contour).
struct FlatOutline {
  MbPlacement3D lower;
  MbRect box;
  double thickness = 0.0;
};
std::optional<FlatOutline> EnforcePlateOutline(const IUserParametersPtr& params, const FaceResolver& resolve);

// What stands on a face of an enforcing plate (a plate laid on a rib, a hole
// group placed on it) goes with the plate when it moves (the member under it
// raised, turned, lengthened, its offset changed): the change from the
// plate's frame the follower's record kept (kFollowedPlateFrame: the plate's
// object number, then the frame's origin, Z and X) to its frame now, which
// is kept. The frame is the corner its contour is drawn from, so that a
// change of its sizes carries nothing. None when the body is no enforcing
// plate's, the plate cannot be laid out, its frame is as kept, or none was
// kept for that plate.
inline constexpr wchar_t kFollowedPlateFrame[] = L"followedPlateFrame";
std::optional<SectionPlacingChange> FollowEnforcePlate(IUserParameters& follower, const IBodyPtr& body,
                                                       const FaceResolver& resolve);

// The anchor point of a plate's in-view form buttons: the far corner of its
// outline's box (from the corner its base faces make), on the face its
// thickness starts from. None while the plate cannot be laid out.
std::optional<MbCartPoint3D> FormButtonsAnchor(const IUserParametersPtr& params, const FaceResolver& resolve);

// A hot point of a plate as it stands on the laid-out plate: where it is and
// the way a drag that raises its value goes (none: the value is typed only).
// The thickness stands on the face the thickness moves, the offset on the
// plate's reference plane, each at the middle of the outline; a size or a
// chamfer where the outline moves when it grows, the angle on the plate
// away from the axis it turns about. None while the plate cannot be laid out
// or the value does not shape it as it is (a corner size of the other corner
// form).
struct PlateHandle {
  MbCartPoint3D position;
  MbVector3D along;
};
// A knee plate's flange: the width at its top edge, dragged up the flange;
// the straight cuts where the flange ends, dragged into it; the bend radius
// and the round cuts typed only, at the bend and at the flange's corners.
enum class PlateHandleOf {
  thickness, offset, angle, size, chamfer1, chamfer2,
  flangeWidth, bendRadius, straightCut1, straightCut2, roundCut1, roundCut2
};
std::optional<PlateHandle> EnforcePlateHandle(const IUserParametersPtr& params, const FaceResolver& resolve,
                                              PlateHandleOf what, const std::wstring& size = {});

// A flat face as a plate is laid out on it: a point of it, its outward
// normal and the corners of its outer loop (a construction plane: its point
// only, unbounded).
struct PlateFace {
  MbCartPoint3D origin;
  MbVector3D normal;
  std::vector<MbCartPoint3D> vertices;
  bool bounded = true;
};

// Keeps in a plate's record the geometry of the flat base faces and flat face
// the resolver finds now (where the plate stands on them), so that a copy of
// the plate made where those faces are not (a standard solution saved
// without the member it stands on) is still built: a face whose reference
// finds nothing is taken as kept. A face the resolver does not find keeps
// what was kept before; nothing happens for other kinds.
void KeepFaceGeometry(IUserParameters& record, const FaceResolver& resolve);

// The shape-body view of an enforcing plate (what a joint placed on the
// plate asks of it), its faces found by the resolver; empty for other kinds.
IShapeBodyParamPtr EnforcePlateShapeBody(const IUserParametersPtr& record, const FaceResolver& resolve);

// How the base faces of a plate stand to each other.
enum StffeningPlateFacesTypes : std::int32_t {
  spface_planeFace_planeFace = 0,
  spface_planeFace_cylinder = 1,
  spface_cylinder_cylinder = 2,
  spface_plane_plane = 3,
  spface_plane_planeFace = 4,
  spface_plane_cylinder = 5,
};

// The record of an enforcing plate: typed access to its values. The sizes of
// every form are kept apart ("size.<form>.<name>"), so a plate switched to
// another form and back finds its sizes again.
class EnforcePlateRecord {
public:
  explicit EnforcePlateRecord(IUserParametersPtr record) : m_record(std::move(record)) {}
  // The record behind a plate's parameter object or user object; empty when
  // it is not an enforcing plate.
  static std::optional<EnforcePlateRecord> Of(const IAPIObjectPtr& object);

  const IUserParametersPtr& Record() const { return m_record; }
  std::wstring Kind() const;

  std::int32_t GetForm() const;
  void SetForm(std::int32_t form);
  VariableMap GetVariables(std::int32_t form) const;
  // Why a size of the form or a chamfer makes no plate (a damaged
  // document's): it holds no number (a text, a list; a whole number is
  // one), or one below zero. Nullopt when none does.
  std::optional<std::wstring> DamagedSizeReason(std::int32_t form) const;
  // An empty map changes nothing: the plate keeps the sizes it has.
  void SetVariables(std::int32_t form, const VariableMap& sizes);
  void SetVariableValue(std::int32_t form, const std::wstring& name, double value);

  double GetThickness() const;
  void SetThickness(double thickness);
  PlateThickDirection GetThickDir() const;
  void SetThickDir(PlateThickDirection dir);
  std::int32_t GetLocation() const;
  void SetLocation(std::int32_t location);
  double GetOffset() const;
  void SetOffset(double offset);
  double GetAngle() const;
  void SetAngle(double degrees);
  // Between two parallel pipes: which of the four placements the plate takes
  // (a stored value out of range reads as the first).
  SPlateCylinderCylinderPosition GetCylinderCylinderPosition() const;
  void SetCylinderCylinderPosition(SPlateCylinderCylinderPosition position);
  AssortmentType GetAssortmentType() const;
  void SetAssortmentType(AssortmentType type);
  std::vector<std::uint8_t> GetPackedParams(AssortmentType source) const;
  void SetPackedParams(AssortmentType source, const std::vector<std::uint8_t>& bytes);

  // Base faces 1 to 3 (the butt-knee plate: 1 the base face, 2 the mate face).
  std::optional<zkapi::ObjectRef> GetBaseFace(int index) const;
  void SetBaseFace(int index, const std::optional<zkapi::ObjectRef>& face);
  // Picks a face: the first free base face takes it, a face already held is
  // released. False when every base face is taken.
  bool AddRemoveBaseFace(const zkapi::ObjectRef& face, int maxFaces);
  // Where the plate stands along its faces (a picked point); none: their middle.
  // Taking a point sets the position-controls flag, releasing it clears it.
  std::optional<MbCartPoint3D> GetPositionPoint() const;
  void SetPositionPoint(const std::optional<MbCartPoint3D>& point);
  // The position-controls flag: while set the panels hide the plate's
  // position controls (location, offset, angle, placement between pipes),
  // the butt-knee plate's property list its location, and the direction key
  // turns a plate on a cylinder by half a turn. Plates stored without it:
  // clear.
  bool GetHidePositionControls() const;

  // The offset of base face 1 to 3: the plate stands that far off the face
  // (along its outward normal; a cylinder's radius grows by it).
  double GetFaceOffset(int index) const;
  void SetFaceOffset(int index, double offset);
  // Tight fit at base face 1: the plate is cut by the body of that face, so
  // that it follows the body's roundings instead of overlapping them.
  bool GetTightFit() const;
  void SetTightFit(bool tight);
  // The flat face: a flat face of a body or a construction plane that trims
  // the plate; what lies behind it (against its outward normal) is cut off.
  std::optional<zkapi::ObjectRef> GetFlatFace() const;
  void SetFlatFace(const std::optional<zkapi::ObjectRef>& face);
  // The kept geometry of base face 1 to 3, or of the flat face for index 0
  // (KeepFaceGeometry).
  std::optional<PlateFace> GetKeptFace(int index) const;
  void SetKeptFace(int index, const PlateFace& face);
  // The side of a profile that base face 1 to 3, or the flat face for index
  // 0, lies on, by which the face is found again when the profile's body is
  // made anew; none while not known (a face chosen again, a plate stored
  // before sides were kept, a side kept for the face of another object, as
  // in a copy: its face number is taken as it is).
  std::optional<ProfileFaceKey> GetFaceSide(int index) const;
  void SetFaceSide(int index, const ProfileFaceKey& side);
  // The face found again under another number of its body: what is kept of
  // it stays.
  void RenumberFace(int index, std::int32_t face);

  // The direction flags of base faces 1 and 2: a set flag turns the plate
  // over that face (docs/geometry.md, "The plane frame").
  bool GetDirectionFlag(int which) const;  // 1 or 2
  void SetDirectionFlag(int which, bool set);

  // Knee plates.
  KneeCornerForm GetCornerForm() const;
  void SetCornerForm(KneeCornerForm form);
  double GetChamfer(int which) const;  // 1 or 2
  void SetChamfer(int which, double value);
  // The bent flange (knee plates of form 1).
  KneeFlange GetFlange() const;
  void SetFlange(const KneeFlange& flange);

  // Name and material of the plate.
  std::wstring GetName() const;
  void SetName(const std::wstring& name);
  bool GetUseMaterial() const;
  void SetUseMaterial(bool use);
  std::wstring GetMaterialName() const;
  void SetMaterialName(const std::wstring& name);
  // The specification section the plate goes to (its specification
  // settings' section; -1 before one is given).
  std::int32_t GetSpcSection() const;
  void SetSpcSection(std::int32_t section);

private:
  IUserParametersPtr m_record;
};

// The contour of a form in the plane frame (s, w), counter-clockwise, with
// its chamfers and roundings. gap: the distance between two facing base
// faces (0 for faces at an angle). An empty contour with a reason when the
// sizes make no plate.
struct PlateContourInput {
  std::wstring kind;  // kind GUID
  std::int32_t form = 0;
  VariableMap sizes;
  double gap = 0.0;
  double width = 0.0;  // the first face's width across w (facing faces)
  KneeCornerForm cornerForm = kcf_chamfer;
  double chamfer1 = 0.0;
  double chamfer2 = 0.0;
  // A knee plate of form 1 with its flange on: the flat part ends where the
  // bend starts, thickness + bend radius inside the free edge, along the
  // flange's length.
  KneeFlange flange{};
  double thickness = 0.0;
};
std::vector<MbCartPoint> EnforcePlateContour(const PlateContourInput& input, std::wstring& error);

// Where the flange of a knee plate stands in the plane frame: its outer face
// lies on the free edge from 'from' (the corner (a,d)) to 'to' (the corner
// (e,b)); 'outward' is the unit normal of the edge away from the plate. The
// flange runs along the edge from 'start' to 'end' (distances from 'from';
// the straight cuts left out). None when the plate carries no flange.
struct FlangeEdge {
  MbCartPoint from, to;
  MbVector outward;
  double start = 0.0, end = 0.0;
};
std::optional<FlangeEdge> KneeFlangeEdge(const PlateContourInput& input);

// The flange's section across the edge in (u, v): u along 'outward' (0 on
// the edge, the flange's outer face), v away from the plate's face on the
// flange's outer side (the plate fills v from 0 to the thickness, u below
// -(thickness + bend radius)). Its bend is drawn with chords as the arcs of
// the contours. Empty with a reason when the flange is not wider than the
// thickness and the bend radius.
std::vector<MbCartPoint> KneeFlangeSection(const KneeFlange& flange, double thickness, std::wstring& error);

// The area of a closed polygon (positive counter-clockwise).
double PolygonArea(const std::vector<MbCartPoint>& polygon);

// The sizes a new plate of a form starts with.
VariableMap DefaultPlateSizes(const std::wstring& kind, std::int32_t form);

}  // namespace mardune
