#pragma once
// The host's parameter interfaces of a metal profile (a user object of kind
// kMetalStructKind). The parameter object of a profile is a view over its
// parameter record (the committed one, or an editor's working copy): every
// setter writes the record, every getter reads it, and the geometric answers
// (path, butt placements, specific points, length) are worked out from the
// record the way the profile's builder does it (mardune/ProfileBuilder.h;
// conventions in docs/geometry.md, "Profiles").
//
// One object answers all of these interfaces; the sub-interface getters of
// IMetalStructObject3DParam hand out the same object.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbContour.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/SPtr.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/SpcSyncParamStruct.h"
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace mardune {
// The kind GUID of a metal profile.
inline constexpr const wchar_t* kMetalStructKind = L"{FEFE7046-9716-4E19-9ECC-6F9B95839984}";
}  // namespace mardune

// How a profile's path is given.
enum MetalStructBuildingType : std::int32_t {
  msb_Unknown = 0,
  msb_Curve = 1,          // along a chain of curves (the path pieces)
  msb_Points = 2,         // between two points
  msb_PointAndVector = 3  // from a point along a direction for a length
};

// How a point of a profile was given.
enum PointBuildingType : std::int32_t {
  pb_Unknown = 0,
  pb_Coordinates = 1,
  pb_ModelPoint = 2,
  pb_SpecificPoint = 3,
};

// How a length of a profile along a vector is given (the value is stored).
enum MetalStructLengthType : std::int32_t {
  mslt_Unknown = 0,
  mslt_ByDistance = 1,
  mslt_ThroughAll = 2,
  mslt_ToObject = 3,
  mslt_ToNearestSurface = 4,
};

// A straight or circular piece of a path, in model coordinates. An arc runs
// from p1 through p2 to p3; a line from p1 to p2 (p3 unused).
struct MetalStructPathPiece {
  enum Kind : std::int32_t { Line = 1, Arc = 2 };
  Kind kind = Line;
  MbCartPoint3D p1;
  MbCartPoint3D p2;
  MbCartPoint3D p3;
  bool operator==(const MetalStructPathPiece&) const = default;
};

using MapSizes = std::map<std::wstring, double>;
using MbContourPtrList = std::vector<SPtr<MbContour>>;

class IShapeTarsaParam;
class IShapeQuorrelParam;
class IUserSectionParam;
class IImportAssortmentParam;
class ISpcSynchronizeParam;

class IMetalStructObject3DParam : public virtual zkapi::IZelkorAPIObject {
public:
  // Section source and the section itself.
  virtual AssortmentType GetAssortmentType() const = 0;
  virtual void SetAssortmentType(AssortmentType type) = 0;
  // The section contours in the section's own plane (outer first). For a
  // catalogue or user section they follow from its packed parameters; for
  // any other source they are the contours set here. Empty when the section
  // cannot be had.
  virtual MbContourPtrList GetSectionContours() const = 0;
  virtual void SetSectionContours(const MbContourPtrList& contours) = 0;
  // Reads a user section from a section file (name, material, density and
  // closed contours; docs/geometry.md); on success the user section's packed
  // parameters hold it. False, and nothing changed, when the file cannot be
  // read or holds no valid section; the reader's reason then goes to error.
  virtual bool LoadSectionSketch(const std::wstring& path, std::wstring* error = nullptr) = 0;

  virtual MetalStructBuildingType GetBuildingType() const = 0;
  virtual void SetBuildingType(MetalStructBuildingType type) = 0;

  // Orientation of the section on the path.
  virtual double GetRotateAngle() const = 0;  // degrees
  virtual void SetRotateAngle(double degrees) = 0;
  virtual double GetOffsetX() const = 0;
  virtual void SetOffsetX(double offset) = 0;
  virtual double GetOffsetY() const = 0;
  virtual void SetOffsetY(double offset) = 0;
  virtual bool GetIsWeightCentre() const = 0;
  virtual void SetIsWeightCentre(bool weightCentre) = 0;
  virtual bool GetMirror() const = 0;
  virtual void SetMirror(bool mirror) = 0;

  // The profile that positions this one: a body (kept as its reference, see
  // zkapi::ObjectRef), or none (an empty pointer, or an object that is no
  // model object).
  virtual bool HasPositionReference() const = 0;
  virtual zkapi::ObjectRef GetPositionReference() const = 0;
  virtual void SetPositionReference(const IAPIObjectPtr& body) = 0;

  // Path between two points (begin: atStart true).
  virtual bool GetPointDefined(bool atStart) const = 0;
  virtual MbCartPoint3D GetPoint(bool atStart) const = 0;
  // Sets the point (and marks it defined).
  virtual void SetPoint(bool atStart, const MbCartPoint3D& point) = 0;
  virtual void SetPointUndefined(bool atStart) = 0;
  virtual PointBuildingType GetPointBuildingType(bool atStart) const = 0;
  virtual void SetPointBuildingType(bool atStart, PointBuildingType type) = 0;
  // The model object the point was taken from (a point, or another profile's
  // body for a specific point), or none.
  virtual zkapi::ObjectRef GetPointReference(bool atStart) const = 0;
  virtual void SetPointReference(bool atStart, const zkapi::ObjectRef& ref) = 0;

  // Path from a point along a direction: the base point is the point at the
  // start; the length runs along the direction, or against it when the
  // length-direction flag is set.
  virtual MbVector3D GetDirection() const = 0;
  virtual void SetDirection(const MbVector3D& direction) = 0;
  virtual double GetVectorLength() const = 0;
  virtual void SetVectorLength(double length) = 0;
  virtual bool GetLenDir() const = 0;
  virtual void SetLenDir(bool reversed) = 0;
  // The model object the direction was taken from (a curve, an edge, an
  // axis or a plane), or none.
  virtual zkapi::ObjectRef GetDirectionObject() const = 0;
  virtual void SetDirectionObject(const zkapi::ObjectRef& ref) = 0;
  // A symmetric profile runs its length half to either side of the base
  // point; a profile with a second direction runs its length along the
  // direction and its second length against it (the length direction flag
  // then does not count).
  virtual bool GetSymmetric() const = 0;
  virtual void SetSymmetric(bool symmetric) = 0;
  virtual bool GetSecondDirection() const = 0;
  virtual void SetSecondDirection(bool second) = 0;
  virtual double GetSecondLength() const = 0;
  virtual void SetSecondLength(double length) = 0;
  // How the length (second false) and the second length are given, and the
  // boundary object of a length given up to an object (a point or a face).
  virtual MetalStructLengthType GetLengthType(bool second) const = 0;
  virtual void SetLengthType(bool second, MetalStructLengthType type) = 0;
  virtual zkapi::ObjectRef GetBoundaryObject(bool second) const = 0;
  virtual void SetBoundaryObject(bool second, const zkapi::ObjectRef& ref) = 0;

  // Path along curves: the pieces in order, and the model objects they were
  // taken from.
  virtual std::vector<MetalStructPathPiece> GetPathPieces() const = 0;
  virtual void SetPathPieces(const std::vector<MetalStructPathPiece>& pieces) = 0;
  virtual std::vector<zkapi::ObjectRef> GetPathObjects() const = 0;
  virtual void SetPathObjects(const std::vector<zkapi::ObjectRef>& objects) = 0;

  // Geometry worked out from the record.
  // The path (empty when it is not defined).
  virtual SPtr<MbCurve3D> GetPathCurve() const = 0;
  // Length of the path (0 without one). SetLength sets the vector length.
  virtual double GetLength() const = 0;
  virtual void SetLength(double length) = 0;
  // The section plane at a butt (begin: true): raw section coordinates in its
  // XY plane map onto the section as placed (left-handed when mirrored).
  virtual MbPlacement3D GetSectionPlacement(bool begin) const = 0;
  // The profile's frame at the start of its path moved by the offsets and
  // turned by the rotation angle; setting it sets the rotation angle from the
  // placement's X axis and the offsets from its origin.
  virtual MbPlacement3D GetPlacement() const = 0;
  virtual void SetPlacement(const MbPlacement3D& place) = 0;
  // Path and section are both there: a phantom or a body can be made.
  virtual bool IsGeometryDefined() const = 0;

  // Sub-interfaces (the profile's view gives every one of them; the
  // catalogue, user and import ones answer empty texts and zero numbers
  // while they hold nothing). ISpecificPoints3DParam, ISpcSynchronizeParam
  // and IImportAssortmentParam are also answered by the object itself.
  virtual zkapi::SmartPtr<ISpecificPoints3DParam> GetSpecificPointsParam() = 0;
  virtual zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() = 0;
  virtual zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() = 0;
  virtual zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() = 0;
  virtual zkapi::SmartPtr<IUserSectionParam> GetUserSectionParam() = 0;
  virtual zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() = 0;
};

// Name, material and state of a profile (asked of the same object).
class IShapeObjectParam : public virtual zkapi::IZelkorAPIObject {
public:
  // The profile can be built: a path and a section.
  virtual bool IsValid() const = 0;
  virtual std::wstring GetDisplayName() const = 0;
  virtual void SetDisplayName(const std::wstring& name) = 0;
  virtual bool GetUseMaterial() const = 0;
  virtual void SetUseMaterial(bool use) = 0;
  virtual std::wstring GetMaterialName() const = 0;
  virtual void SetMaterialName(const std::wstring& name) = 0;
  virtual void SetImportMaterial(const std::wstring& name) = 0;
  // Takes the section (source, packed parameters and contours) of another
  // profile, given as its parameter object or as the user object; false when
  // it is neither.
  virtual bool TakeSectionOf(const IAPIObjectPtr& other) = 0;
};

// A catalogue ("Tarsa") section: its packed parameters and what they show.
// Without packed parameters the texts are empty and the numbers 0.
class IShapeTarsaParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual std::wstring GetDesignation() const = 0;  // "Уголок 50x50x5 ГОСТ 8509-93"
  virtual std::wstring GetMaterial() const = 0;     // the chosen steel grade, "С245"; empty: none
  virtual std::wstring GetLocation() const = 0;
  virtual std::wstring GetSectionType() const = 0;  // contour template, "L"
  virtual std::wstring GetTypeCode() const = 0;     // same code, "RECP" for sheets
  virtual double GetDensity() const = 0;            // g/cm3, the material's when one is chosen
  virtual MapSizes GetSizes() const = 0;            // size name -> mm
  virtual std::map<std::wstring, double> GetVariables() const = 0;
  virtual std::wstring GetSortament() const = 0;    // "Sortament:<GUID>"
  virtual std::wstring GetStandardName() const = 0;
  virtual std::vector<std::uint8_t> GetPackedParams() const = 0;
  virtual void SetPackedParams(const std::vector<std::uint8_t>& packed) = 0;
};

// A section named by the "Quorrel" source (the same packed form).
class IShapeQuorrelParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual std::wstring GetSortamentName() const = 0;  // empty: the two texts below make the name
  virtual std::wstring GetStandardName() const = 0;
  virtual std::wstring GetTyposize() const = 0;
  virtual double GetDensity() const = 0;  // g/cm3
  virtual std::vector<std::uint8_t> GetPackedParams() const = 0;
  virtual void SetPackedParams(const std::vector<std::uint8_t>& packed) = 0;
};

// A user section read from a section file.
class IUserSectionParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual std::wstring GetName() const = 0;
  virtual std::wstring GetMaterial() const = 0;
  virtual std::wstring GetLocation() const = 0;
  virtual double GetDensity() const = 0;  // g/cm3
  virtual std::vector<std::uint8_t> GetPackedParams() const = 0;
  virtual void SetPackedParams(const std::vector<std::uint8_t>& packed) = 0;
};

// The record of an imported profile.
class IImportAssortmentParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual std::wstring GetImportRecord() const = 0;  // XML text
  virtual void SetImportRecord(const std::wstring& text) = 0;
  // The imported section (a profile's section, a plate's outline; outer
  // contour first, in the section's or plate's own plane) and the text of
  // its parametric descriptor (empty for none). A plate whose section source
  // is the import is built from this outline.
  virtual MbContourPtrList GetImportContours() const = 0;
  virtual std::wstring GetImportDescription() const = 0;
  virtual void SetImportSection(const MbContourPtrList& contours, const std::wstring& description) = 0;
  // The name the import gives the section ("HEA200"): the designation the
  // specification and drawings give the object; empty for none.
  virtual std::wstring GetImportDesignation() const = 0;
  virtual void SetImportDesignation(const std::wstring& designation) = 0;
};

namespace mardune {
// The import parameters kept in any object's record (the keys every kind
// with an import uses); empty for no record.
zkapi::SmartPtr<IImportAssortmentParam> ImportParamOf(const IUserParametersPtr& record);
}  // namespace mardune

// Specification settings of a profile.
class ISpcSynchronizeParam : public virtual zkapi::IZelkorAPIObject {
public:
  virtual SpcSyncParamStruct GetSpcParams() const = 0;
  virtual void SetLengthAdd(bool add) = 0;
  virtual void SetThickAdd(bool add) = 0;
  virtual void SetThicknessLengthUnit(std::int32_t unit) = 0;
  virtual void SetMassAdd(bool add) = 0;
  virtual void SetMassUnit(std::int32_t unit) = 0;
  virtual void SetSquareUnit(std::int32_t unit) = 0;
  virtual void SetAddNameUnit(bool add) = 0;
  virtual void SetValueType(std::uint32_t type) = 0;
  virtual void SetSectionNum(std::uint32_t section) = 0;
  virtual void SetSectionName(const std::wstring& name) = 0;
  virtual void SetRounding(std::uint32_t rounding) = 0;
  virtual void SetRoundingMass(std::uint32_t rounding) = 0;
  std::uint32_t GetSectionNum() const { return GetSpcParams().m_sectionNum; }
  std::uint32_t GetValueType() const { return GetSpcParams().m_valueType; }
  std::int32_t GetSquareUnit() const { return GetSpcParams().m_squareUnit; }
};

namespace mardune {
// The parameter object of a profile over its record (what the host hands out
// for the kind); empty for no record.
IAPIObjectPtr MakeMetalStructParamView(const IUserParametersPtr& record);
// The catalogue section and the Quorrel section that any object keeps in its
// record the way a profile does (plates, enforcing plates); empty for no record.
zkapi::SmartPtr<IShapeTarsaParam> TarsaParamOfRecord(const IUserParametersPtr& record);
// Where the section of such a record comes from; at_Unknown for no record.
AssortmentType AssortmentTypeOfRecord(const IUserParametersPtr& record);
zkapi::SmartPtr<IShapeQuorrelParam> QuorrelParamOfRecord(const IUserParametersPtr& record);
// The specification settings any object keeps in its record (the "spc."
// keys of every kind); empty for no record.
zkapi::SmartPtr<ISpcSynchronizeParam> SpcSettingsOfRecord(const IUserParametersPtr& record);
}  // namespace mardune

using IMetalStructObject3DParamPtr = zkapi::SmartPtr<IMetalStructObject3DParam>;
using IShapeObjectParamPtr = zkapi::SmartPtr<IShapeObjectParam>;
using IShapeTarsaParamPtr = zkapi::SmartPtr<IShapeTarsaParam>;
using IShapeQuorrelParamPtr = zkapi::SmartPtr<IShapeQuorrelParam>;
using IUserSectionParamPtr = zkapi::SmartPtr<IUserSectionParam>;
using IImportAssortmentParamPtr = zkapi::SmartPtr<IImportAssortmentParam>;
using ISpcSynchronizeParamPtr = zkapi::SmartPtr<ISpcSynchronizeParam>;
