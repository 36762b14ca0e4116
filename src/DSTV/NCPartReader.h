#pragma once
// Reading one part for the NC export: its kind and DSTV profile code, its
// section sizes and the header block.
#include <array>
#include <optional>
#include <string>

#include "DSTV/NCData.h"
#include "DSTV/NCPartGeometry.h"
#include "IFC/ProfileDesc.h"
#include "mardune/FrameworkEnums.h"
#include "zkapi/properties.h"
#include "zkapi/zkapi.h"

namespace DSTV {

// Kind of a profile by its catalogue (Tarsa) profile code, compared without
// regard to case; ncpt_unknown for codes that have no DSTV kind.
ProfileType ProfileTypeFromTarsaCode(const std::wstring& code);
// Kind of an imported section; ncpt_unknown for the kinds without one.
ProfileType ProfileTypeFromImportType(ImportProfileType type);
// "I", "L", "U", "B", "RU", "RO", "M", "C", "T", "SO"; empty for the others.
std::wstring GetProfileCode(ProfileType kind);
// The catalogue variable that holds a section dimension for a kind of
// profile ("h", "b", "c", "tg", "ts", "r").
std::wstring GetTarsaVariableName(STDimensionType type, ProfileType kind);

// What the reader takes of a part's parameter object (the parameter object of
// the user object that made the body). A profile's answers
// IMetalStructObject3DParam and IShapeBodyParam, a plate's IPlateObject3DParam
// and IShapeBodyParam; an enforcing plate's is its record, which keeps its
// section the way a profile's does. Anything else gives the empty answers
// (at_Unknown, ncpt_unknown, 0, no planes).
//
// Whether the kind GUID is a flat plate's or a stiffening plate's: the plate
// parts of the export.
bool IsPlateKind(const std::wstring& kindGuid);
AssortmentType GetProfileAssortmentType(const IAPIObjectPtr& params);
// The catalogue code of a profile's catalogue section, empty without one.
std::wstring GetTarsaProfileCodeOf(const IAPIObjectPtr& params);
// One variable of a profile's catalogue section, 0 when it has none.
double GetTarsaTyposizeValueOf(const IAPIObjectPtr& params, const std::wstring& name);
ProfileType GetProfileTypeOf(const std::wstring& kindGuid, const IAPIObjectPtr& params);
double GetSTDimensionValueOf(const IAPIObjectPtr& params, ProfileType kind, STDimensionType type);
// All five section dimensions (by STDimensionType) from one reading of the
// catalogue section's variables; zeros without a catalogue section.
std::array<double, 5> GetSTDimensionsOf(const IAPIObjectPtr& params, ProfileType kind);
// Mass per metre of a profile's catalogue section (kg/m), 0 without one.
double GetWeightByMeterOf(const IAPIObjectPtr& params, const IModelObjectPtr& owner);
// The machine planes of a part of that kind, as its shape-body parameters
// give them.
MachinePlanes GetMachinePlanesOf(const IAPIObjectPtr& params, ProfileType kind);
// The part's DSTV coordinate system; the unit placement when it has none.
MbPlacement3D GetDSTVCoordSystemOf(const IAPIObjectPtr& params);

// What the header is made of, as the reader gathers it from the host.
struct PartHeaderSource {
  std::wstring order;        // host property of the DSTV property library
  std::wstring designation;  // the body's designation: drawing and piece
  std::wstring phase;
  std::wstring objectName;                  // the owning object's name
  std::optional<std::wstring> materialName;  // when the body has mass-inertia parameters
  std::int32_t quantity = 0;                // 0 when the document gives none
  std::wstring sectionDesignation;          // the catalogue section's designation, or the import's section name
  std::array<std::wstring, 4> texts;

  ProfileType kind = ncpt_unknown;
  std::array<double, 5> dimensions{};  // by STDimensionType
  double length = 0;                   // profiles: length of the path
  double plateLength = 0, plateWidth = 0, plateThickness = 0;
  double sectionPerimeter = 0;  // first section contour, mm
  double weightByMeter = 0;     // kg/m from the section catalogue or an import's area and density, 0 when unknown
};

struct MarkingSettings;

// Reads one body of a profile, flat plate or stiffening plate for the NC
// export. Everything comes from the host: the object that made the body, its
// parameter object, the body's properties and its kernel solid. Without a
// body or an owning object every read gives its empty result. Reading
// changes nothing in the model.
// Where a part starts along its X axis and how long it is (mm).
struct PartExtent {
  double start = 0.0;
  double length = 0.0;
};

class PartReader {
public:
  // propLibName: the property library of the marking properties.
  PartReader(IBodyPtr body, std::wstring propLibName, void* resModule);

  // The header; fields the part does not give stay as they were.
  void ReadSTData(ST_Data& st, bool needFullName) const;
  ProfileType GetProfileType() const;
  std::wstring GetProfileCode() const;
  double GetSTDimensionValue(STDimensionType type) const;
  AssortmentType GetAssortmentType() const;
  bool IsPlateObject() const;
  std::wstring GetTarsaProfileCode() const;
  double GetTarsaTyposizeValue(const std::wstring& name) const;
  // Mass per metre of the profile's catalogue section, 0 for anything else.
  double GetWeigthByMeter() const;

  void GetMachinePlanes(MachinePlanes& planes) const;
  void GetDSTVCoordSystem(MbPlacement3D& place) const;
  void ReadAKData(AK_Data& ak) const;
  void ReadBOData(BO_Data& bo) const;
  void ReadIKData(IK_Data& ik) const;
  void ReadSCData(SC_Data& sc) const;
  // AK, BO, IK and SC (no header, no marking); the answer says why they
  // are no one part (PartGeometryReader::ReadNCData).
  PartFault ReadNCData(DSTV_Data& data) const;
  // PartFault::leaningHole among the holes the part's hole groups drilled
  // (the walls they made): none for an opening another operation cut, such
  // as a puncture's for a member passing through at a slant.
  std::optional<PartFault::LeaningHole> DrilledLeaningHole() const;
  // The name of a rounding on a profile: it runs along the part's whole
  // length, and no outline cut through the part gives a rounded edge. None
  // for a plate (its roundings stand across its face: arcs of its outline).
  std::optional<std::wstring> LengthwiseRounding() const;
  // The stored quantity as text when it orders no number of pieces the
  // header may give (QuantityOfValue); none when it does.
  std::optional<std::wstring> UnfitQuantity() const;

  // Appends at most one marking text, made of the used marking properties,
  // to the plane's list.
  void ReadSIData(const MarkingSettings& settings, MachinePlane plane, NumerationParams& texts) const;
  // The marking text on the marking plane of the part's kind, when marking is on.
  void ReadMarkingData(const MarkingSettings& settings, SI_Data& si) const;
  int GetMarkingPlaneType() const;

private:
  IModelObjectPtr Owner() const;
  std::wstring KindGuid() const;
  IAPIObjectPtr Params() const;
  PartGeometryReader Geometry() const;
  // A plate whose parameters give no plate placement (an enforcing plate)
  // and a profile that goes out as a plate (a hull flat bar) are read on the
  // frame of its solid; none for every other part.
  std::optional<SheetFrame> SolidFrame(const IAPIObjectPtr& params, ProfileType kind) const;
  // A flat plate's face as read: its plate placement moved to the corner of
  // the box the body's solid makes on it, and the box's length and width.
  // None for a part without a plate's parameters.
  struct PlateOutline {
    MbPlacement3D place;
    double length = 0.0;
    double width = 0.0;
  };
  std::optional<PlateOutline> PlateFace(const IAPIObjectPtr& params) const;
  // The machine planes and the DSTV system of the part, before any move to
  // where an operated part starts.
  MachinePlanes Planes(const IAPIObjectPtr& params, ProfileType kind) const;
  MbPlacement3D DSTVSystem(const IAPIObjectPtr& params, ProfileType kind) const;
  std::wstring TextProperty(NumericId id) const;
  zkapi::PropertyValue QuantityProperty() const;
  // The extent of a part the cutting operations changed (none otherwise),
  // and the planes and system moved to where the part starts.
  std::optional<PartExtent> Extent() const;
  void MoveToPartStart(MachinePlanes& planes, MbPlacement3D* system = nullptr) const;

  IBodyPtr m_body;
  std::wstring m_propLibName;
  void* m_ResModule;
};

// The most pieces a header orders: the bill's most of one position.
inline constexpr std::int32_t kMaxQuantity = 1000000;

// The whole number a stored quantity holds, an integer or a double (0 for
// none; the header orders one piece for a number below one); none for a
// fraction, a text or any other value, and for more than kMaxQuantity.
std::optional<std::int32_t> QuantityOfValue(const zkapi::PropertyValue& value);

// Fills the header; with needFullName the steel grade (and the profile text)
// is the material name when there is one, else the object's name.
void FillSTData(const PartHeaderSource& source, bool needFullName, ST_Data& st);

// Longest marking text; longer texts are cut.
inline constexpr std::size_t kMaxMarkingTextLength = 40;

// What one marking property adds to the marking text, by the type the
// property library declares for it: an integer printed whole, a real with
// two decimals and a point, a text as it is. A missing value, a value of another type or another
// declared type adds nothing.
std::wstring MarkingTextOfValue(zkPropertyTypeEnum declaredType, const zkapi::PropertyValue& value);

}  // namespace DSTV
