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
// "I", "L", "U", "B", "RU", "RO", "M", "C", "T"; empty for the others.
std::wstring GetProfileCode(ProfileType kind);
// The catalogue variable that holds a section dimension for a kind of
// profile ("h", "b", "c", "tg", "ts", "r").
std::wstring GetTarsaVariableName(STDimensionType type, ProfileType kind);

// What the reader takes of a part's parameter object (the parameter object of
// the user object that made the body). A profile's answers
// IMetalStructObject3DParam and IShapeBodyParam; anything else gives the
// empty answers (at_Unknown, ncpt_unknown, 0, no planes).
//
// Whether the kind GUID is a flat plate's or a stiffening plate's.
bool IsPlateKind(const std::wstring& kindGuid);
AssortmentType GetProfileAssortmentType(const IAPIObjectPtr& params);
// The catalogue code of a profile's catalogue section, empty without one.
std::wstring GetTarsaProfileCodeOf(const IAPIObjectPtr& params);
// One variable of a profile's catalogue section, 0 when it has none.
double GetTarsaTyposizeValueOf(const IAPIObjectPtr& params, const std::wstring& name);
ProfileType GetProfileTypeOf(const std::wstring& kindGuid, const IAPIObjectPtr& params);
double GetSTDimensionValueOf(const IAPIObjectPtr& params, ProfileType kind, STDimensionType type);
// Mass per metre of a profile's catalogue section (kg/m), 0 without one.
double GetWeightByMeterOf(const IAPIObjectPtr& params);
// The machine planes of a part of that kind, as its shape-body parameters
// give them.
MachinePlanes GetMachinePlanesOf(const IAPIObjectPtr& params, ProfileType kind);
// The part's DSTV coordinate system; the unit placement when it has none.
MbPlacement3D GetDSTVCoordSystemOf(const IAPIObjectPtr& params, ProfileType kind);

// What the header is made of, as the reader gathers it from the host.
struct PartHeaderSource {
  std::wstring order;        // host property of the DSTV property library
  std::wstring designation;  // the body's designation: drawing and piece
  std::wstring phase;
  std::wstring objectName;                  // the owning object's name
  std::optional<std::wstring> materialName;  // when the body has mass-inertia parameters
  std::int32_t quantity = 0;
  std::array<std::wstring, 4> texts;

  ProfileType kind = ncpt_unknown;
  std::array<double, 5> dimensions{};  // by STDimensionType
  double length = 0;                   // profiles: length of the path
  double plateLength = 0, plateWidth = 0, plateThickness = 0;
  double sectionPerimeter = 0;  // first section contour, mm
  double weightByMeter = 0;     // kg/m from the section catalogue, 0 when unknown
};

// Fills the header; with needFullName the steel grade (and the profile text)
// is the material name when there is one, else the object's name.
void FillSTData(const PartHeaderSource& source, bool needFullName, ST_Data& st);

// Longest marking text; longer texts are cut.
inline constexpr std::size_t kMaxMarkingTextLength = 40;

// What one marking property adds to the marking text, by the type the
// property library declares for it (the host's property value types: 1
// integer, printed whole; 2 real, printed with two decimals and a point; 3
// text, as it is). A missing value, a value of another type or another
// declared type adds nothing.
std::wstring MarkingTextOfValue(int declaredType, const zkapi::PropertyValue& value);

}  // namespace DSTV
