#pragma once
// The host's parameter interfaces of the operations on plates: the puncture
// (openings cut into plates where profiles pass through them, each shaped
// by a fragment parametrised for its profile), the patch (a plate closing a
// puncture's opening) and the unstitch (a plate split by border planes).
// Geometry in docs/geometry.md ("Punctures, patches and unstitching").
//
// The cut and split bodies are any solid bodies (plates, or the host's
// boxes); the forming objects are profiles.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbRegion.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"
#include "mardune/MetalStructParam.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {

// The part a body's object is a piece of: the plate whose sheet the piece
// an unstitch splits off is cut from (its designation and coordinate
// system are the plate's); the object itself for any other.
IModelObjectPtr SheetPartOf(const IModelObjectPtr& object);
// The patch that closes a puncture's opening: the first of the part's tree
// that names the puncture, other than the patch given (one in the tree or
// being made); null when the patch given comes first or none names it. A
// puncture has one opening to close: a second patch would lie in the first.
IModelObjectPtr ClosingPatch(const IPartPtr& part, const zkapi::ObjectRef& puncture, const IModelObjectPtr& patch);
// Why another patch cannot close the opening the patch given closes: its
// number in the tree and its name.
std::wstring ClosedAlreadyReason(const IPartPtr& part, const IModelObjectPtr& closing);
inline constexpr const wchar_t* kPunctureKind = L"{22B237A8-6608-4771-AB26-C330FB273754}";
inline constexpr const wchar_t* kPatchKind = L"{E0AF02C6-5330-4133-B732-884787A4F897}";
inline constexpr const wchar_t* kUnstitchKind = L"{76268198-8A80-4063-9F35-6145EF8A2BB2}";
}  // namespace mardune

using ObjectRefList = std::vector<zkapi::ObjectRef>;

// How a puncture shapes its openings: by the fragments of its forming
// profiles, or by contours an import gave.
enum class PunctureType : std::int32_t { byFragments = 0, byImportContours = 2 };

class IPunctureOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual std::wstring GetFragmentFileName() const = 0;
  virtual void SetFragmentFileName(const std::wstring& file) = 0;
  // The plates cut and the profiles forming the openings.
  virtual ObjectRefList GetCuttingObjects() const = 0;
  virtual void SetCuttingObjects(const ObjectRefList& objects) = 0;
  virtual ObjectRefList GetFormingObjects() const = 0;
  virtual void SetFormingObjects(const ObjectRefList& objects) = 0;
  // The opening of a forming object, read from a parametrised fragment file
  // when it is given (a later change of the file changes nothing); false,
  // nothing changed, when the object is not a forming object or the file no
  // fragment or one whose contour makes no opening (error, when given, says
  // why).
  virtual bool SetSection(const zkapi::ObjectRef& forming, const std::wstring& fragmentFile,
                          std::wstring* error = nullptr) = 0;
  // The opening of a forming object in its section's plane; empty when none.
  virtual SPtr<MbRegion> GetSection(const zkapi::ObjectRef& forming) const = 0;
  // A puncture that cuts a plate with an opening can be closed by a patch.
  virtual bool GetCanBePatched() const = 0;

  virtual PunctureType GetPunctureType() const = 0;
  virtual void SetPunctureType(PunctureType type) = 0;
  // Openings given by an import: closed contours on the import plane, each
  // cut through the whole of every plate the puncture cuts, along the
  // plane's normal. Each contour keeps the object it belongs to (none when
  // that is not in the model); the contours are those of the import
  // parameters, in the order they were added.
  virtual std::optional<MbPlacement3D> GetImportPlane() const = 0;
  virtual void SetImportPlane(const MbPlacement3D& plane) = 0;
  virtual void AddImportContour(const zkapi::ObjectRef& owner, const MbContourPtrList& contours) = 0;
  // Drops the import's contours and their owners (a repeated import gives
  // them anew).
  virtual void ClearImportContours() = 0;
  virtual ObjectRefList GetImportOwners() const = 0;
  virtual zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() = 0;
};

class IPatchParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual zkapi::ObjectRef GetPuncture() const = 0;
  virtual void SetPuncture(const IAPIObjectPtr& puncture) = 0;
  // How far the patch reaches beyond the opening; 0: it fills the opening.
  virtual double GetMargin() const = 0;
  virtual void SetMargin(double margin) = 0;
};

class IUnstitchOperationParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual zkapi::ObjectRef GetPlate() const = 0;
  virtual void SetPlate(const IAPIObjectPtr& plate) = 0;
  // Planar faces (or objects with a planar face) along which it is split.
  virtual ObjectRefList GetBorders() const = 0;
  virtual void SetBorders(const ObjectRefList& borders) = 0;
};

using IPunctureOperationParamPtr = zkapi::SmartPtr<IPunctureOperationParam>;
using IPatchParamPtr = zkapi::SmartPtr<IPatchParam>;
using IUnstitchOperationParamPtr = zkapi::SmartPtr<IUnstitchOperationParam>;

namespace mardune {

// The solid taken out of a plate for one forming profile: the opening (a
// region in the raw coordinates of the profile's section) placed on the
// section's plane at the profile's beginning and carried along its axis
// through the whole of the plate.
SPtr<MbSolid> OpeningPrism(const MbPlacement3D& sectionPlace, const MbVector3D& axis, const MbRegion& opening,
                           const MbSolid& plate, std::wstring& error);
// Whether an opening (a region in the raw coordinates of a profile's section)
// leaves the section clear: every point of the section lies in the opening
// and no point of the opening's boundary lies inside the section, within a
// hundredth of a millimetre.
bool OpeningClearsSection(const MbRegion& opening, const MbContourPtrList& section);
// What closes the opening: the prism of the opening grown by the margin,
// between the two faces of the plate (margin 0: it fills the opening), or,
// with a margin, as thick as the plate on the plate's far face along the
// axis. The plate's faces are its planar faces most square to the axis.
// The plate is the one the opening was cut from, as it was before the cut:
// the patch ends at its outline where the opening reaches past it.
SPtr<MbSolid> PatchSolid(const MbPlacement3D& sectionPlace, const MbVector3D& axis, const MbRegion& opening,
                         double margin, const MbSolid& plate, std::wstring& error);
// A patch cut round the members passing through it (cut) without the pieces
// the members wall in on every side: such a piece lies in a member's bore (a
// pipe's, a box section's) and closes nothing of the opening. The patch is
// the solid before that cut; axis is the profile's. The cut as it is when
// every piece reaches the opening's outline or the plate's edge, or when the
// pieces cannot be told apart.
SPtr<MbSolid> OpenPieces(const SPtr<MbSolid>& cut, const MbSolid& patch, const MbVector3D& axis);
// The prisms of closed contours on a plane, each carried along the plane's
// normal through the whole of the solid; empty (error set) when a contour is
// not closed.
std::vector<SPtr<MbSolid>> ContourOpeningTools(const MbSolid& solid, const MbPlacement3D& plane,
                                               const MbContourPtrList& contours, std::wstring& error);
// The solid cut by prisms of closed contours on a plane, each carried along
// the plane's normal through the whole of the solid, all in one cut; null
// (error set) when a contour is not closed or the cut fails.
SPtr<MbSolid> CutContourOpenings(const SPtr<MbSolid>& solid, const MbPlacement3D& plane,
                                 const MbContourPtrList& contours, std::wstring& error);
// The pieces of a solid split by planes (each piece on either side of each
// plane); the solid itself when no plane crosses it.
std::vector<SPtr<MbSolid>> SplitByPlanes(const SPtr<MbSolid>& solid, const std::vector<MbPlacement3D>& planes);
// The least extent of the pieces across the planes (along their normals).
double ThinnestPiece(const std::vector<SPtr<MbSolid>>& pieces, const std::vector<MbPlacement3D>& planes);
// A piece of a split thinner than this across a border is no steel (the
// hundredth of a millimetre the drawings and NC files give lengths in).
inline constexpr double kThinnestSplitPiece = 0.01;  // mm

}  // namespace mardune
