#include "DSTV/NCPartReader.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "DSTV/NCFileWriter.h"
#include "DSTV/ed_NCConverter.h"
#include "IFC/MetalStructIFCData.h"
#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/PlateParam.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/StoredNumber.h"
#include "mardune/ZelkorApplModel.h"
#include "output/OutputKinds.h"
#include "import/HullSections.h"
#include "import/ImportSteel.h"
#include "import/import_constants.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"

namespace DSTV {

namespace {

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

bool SameKind(const std::wstring& a, const wchar_t* b) { return Upper(a) == Upper(b); }

IMetalStructObject3DParamPtr ProfileParams(const IAPIObjectPtr& params) { return IMetalStructObject3DParamPtr(params); }

// The catalogue section of a profile or plate whose section comes from the
// catalogue.
// Objects without a plate's or a profile's parameters (enforcing plates)
// keep it in their record the way a profile does.
IShapeTarsaParamPtr TarsaParams(const IAPIObjectPtr& params) {
  if (GetProfileAssortmentType(params) != at_Tarsa) return {};
  if (const IPlateObject3DParamPtr plate{params}) return plate->GetTarsaParam();
  if (const IMetalStructObject3DParamPtr profile = ProfileParams(params)) return profile->GetTarsaParam();
  return mardune::TarsaParamOfRecord(IUserParametersPtr(params));
}

// The import parameters of an imported profile or plate; empty for others.
IImportAssortmentParamPtr ImportParams(const IAPIObjectPtr& params) {
  if (GetProfileAssortmentType(params) != at_Import) return {};
  if (const IPlateObject3DParamPtr plate{params}) return plate->GetImportParam();
  if (const IMetalStructObject3DParamPtr profile = ProfileParams(params)) return profile->GetImportParam();
  return {};
}

// The section kind an import record gives; unknown without one.
ImportProfileType ImportedSectionType(const IImportAssortmentParamPtr& import) {
  MetalStructIFCData record;
  return import && record.load(import->GetImportRecord()) ? record.m_profileType : ImportProfileType::unknown;
}

// The section of a hull stiffener (an imported profile whose record is the
// hull export's), read from its outline; none for other parts and for a
// stiffener without a section.
std::optional<hullxml::SectionSizes> HullSection(const IAPIObjectPtr& params) {
  const IImportAssortmentParamPtr import = ImportParams(params);
  import_xml::ImportMetalStructData record;
  const IMetalStructObject3DParamPtr profile = ProfileParams(params);
  if (!import || !profile || !record.load(import->GetImportRecord())) return std::nullopt;
  const MbContourPtrList contours = profile->GetSectionContours();
  if (contours.empty() || !contours.front()) return std::nullopt;
  return hullxml::DescribeSection(*contours.front());
}

// The kind of a hull stiffener: a flat bar, the usual hull stiffener, is cut
// from plate and goes out as a plate part; angles and T-bars go out as the
// format's; a bulb flat and any other outline as a special section.
ProfileType HullSectionType(const IAPIObjectPtr& params) {
  const std::optional<hullxml::SectionSizes> section = HullSection(params);
  if (!section) return ncpt_unknown;
  switch (section->shape) {
    case hullxml::SectionShape::flatBar: return ncpt_B;
    case hullxml::SectionShape::angle: return ncpt_L;
    case hullxml::SectionShape::tBar: return ncpt_T;
    default: return ncpt_SO;
  }
}

// The face of a special section the NC export reads: the side of the
// section's box its outline's longest straight side lies on, the web's
// sides as v, the top as o and the bottom as u (numbered as below).
std::vector<MachinePlaneSide> SpecialSectionSides(hullxml::BoxSide flatSide) {
  switch (flatSide) {
    case hullxml::BoxSide::top: return {{1, ncmp_o}};
    case hullxml::BoxSide::right: return {{2, ncmp_v}};
    case hullxml::BoxSide::left: return {{3, ncmp_v}};
    case hullxml::BoxSide::bottom: return {{4, ncmp_u}};
    default: return {};
  }
}

// The sides of an imported angle and T section in their standard position
// (numbered as mardune::ProfileSidePlacement numbers the sides of the
// section's box: 1 top, 2 right, 3 left, 4 bottom, 5 the middle line): an
// angle's long leg on the left (h) and its short leg at the bottom (u) from
// outside, a T's flange at the top from outside (v) and its web in the
// middle (o). (The host turns sides 3 and 4 round for catalogue angles only.)
const std::vector<MachinePlaneSide> kImportedAngleSides = {{4, ncmp_u}, {3, ncmp_h}};
const std::vector<MachinePlaneSide> kImportedTSides = {{5, ncmp_o}, {1, ncmp_v}};

// The sides of a hull angle, T-bar or special section the NC export reads:
// an angle's and a T's in their standard position, a special section's flat
// side. None for other parts.
std::optional<std::vector<MachinePlaneSide>> HullMachinePlaneSides(const IAPIObjectPtr& params) {
  const std::optional<hullxml::SectionSizes> section = HullSection(params);
  if (!section) return std::nullopt;
  switch (section->shape) {
    case hullxml::SectionShape::flatBar: return std::nullopt;
    case hullxml::SectionShape::angle: return kImportedAngleSides;
    case hullxml::SectionShape::tBar: return kImportedTSides;
    default: return SpecialSectionSides(section->flatSide);
  }
}

// How a hull angle's or T-bar's outline lies against the standard position
// (an angle's heel at the bottom left of its box, a T's flange at the top):
// a hull export stands an angle on its toe with its flange at the top (the
// mirror image of the standard position across the box's middle line) or
// on its flange, on either side of its web. The unit matrix for every other
// part.
MbMatrix OutlineOfSection(const IAPIObjectPtr& params) {
  MbMatrix outline;
  const std::optional<hullxml::SectionSizes> section = HullSection(params);
  if (!section) return outline;
  if (section->shape == hullxml::SectionShape::angle) {
    outline.SetEl(0, 0, section->webOnLeft ? 1.0 : -1.0);
    outline.SetEl(1, 1, section->flangeOnTop ? -1.0 : 1.0);
  } else if (section->shape == hullxml::SectionShape::tBar && !section->flangeOnTop) {
    outline.SetEl(0, 0, -1.0);
    outline.SetEl(1, 1, -1.0);
  }
  return outline;
}

// The sides an IFC section's faces are read on, where its outline lies
// otherwise than the catalogue's section of its kind: an L's legs on the
// left and at the bottom of the section's box, a T's flange at the top.
// None for other parts.
std::optional<std::vector<MachinePlaneSide>> ImportedMachinePlaneSides(const IAPIObjectPtr& params) {
  switch (ImportedSectionType(ImportParams(params))) {
    case ImportProfileType::lshape: return kImportedAngleSides;
    case ImportProfileType::tshape: return kImportedTSides;
    default: return std::nullopt;
  }
}

// The section's name an import gives: the IFC profile's name, the hull
// export's section name; empty for others.
std::wstring ImportedDesignation(const IAPIObjectPtr& params) {
  const IImportAssortmentParamPtr import = ImportParams(params);
  return import ? import_xml::ImportedDesignation(import->GetImportRecord()) : std::wstring();
}

// The area of a section of one outer contour and its inner ones (mm2).
double SectionArea(const MbContourPtrList& contours) {
  double area = 0.0;
  for (std::size_t i = 0; i < contours.size(); ++i)
    if (contours[i]) area += (i == 0 ? 1.0 : -1.0) * std::fabs(contours[i]->GetArea());
  return std::max(area, 0.0);
}

// The mass per metre of an imported profile: its section's area times the
// density its object's mass is worked out with (kg/m); 0 without either.
double ImportedWeightByMeter(const IAPIObjectPtr& params, const IModelObjectPtr& owner) {
  const IMetalStructObject3DParamPtr profile = ProfileParams(params);
  const IUserParametersPtr record(owner);
  const double gramsPerCm3 = record ? mardune::msrecord::GetDouble(*record, ZelkorAppl::kMassDensityKey, 0.0) : 0.0;
  if (!profile || gramsPerCm3 == 0.0) return 0.0;
  // mm2 times 1000 mm of length gives mm3 per metre; g/cm3 is 1e-6 kg/mm3.
  return SectionArea(profile->GetSectionContours()) * 1000.0 * gramsPerCm3 * 1e-6;
}

// The standard dimensions of the imported section's descriptor; zeros
// without one.
std::array<double, 5> ImportedDimensions(const IAPIObjectPtr& params) {
  std::array<double, 5> dimensions{};
  // A hull flat bar goes out as a plate: its sizes are its outline's.
  if (const std::optional<hullxml::SectionSizes> hull = HullSection(params))
    return hull->shape == hullxml::SectionShape::flatBar
               ? dimensions
               : std::array<double, 5>{hull->height, hull->width, hull->flangeThickness, hull->webThickness,
                                       hull->rootRadius};
  const IImportAssortmentParamPtr import = ImportParams(params);
  const IProfileDescPtr desc = import ? createDesc(ImportedSectionType(import)) : nullptr;
  if (!desc || !desc->load(import->GetImportDescription())) return dimensions;
  for (int type = stdt_heigth; type <= stdt_radius; ++type)
    dimensions[type] = desc->GetSTDimensionValue(static_cast<STDimensionType>(type));
  return dimensions;
}

// The header's properties in the DSTV property library.
constexpr const wchar_t* kHeaderLibrary = L"DSTVProperties.vqz";
constexpr NumericId kOrderProperty = 285963837654;
constexpr NumericId kPhaseProperty = 282589107847;
constexpr NumericId kQuantityProperty = 282679384441;
constexpr NumericId kTextProperties[4] = {265543383947, 264551935222, 264572877108, 265035523365};

// The first contour's length of a profile's section, 0 without one.
double SectionPerimeter(const IAPIObjectPtr& params) {
  const IMetalStructObject3DParamPtr profile = ProfileParams(params);
  if (!profile) return 0.0;
  const MbContourPtrList contours = profile->GetSectionContours();
  return contours.empty() || !contours.front() ? 0.0 : contours.front()->GetLength();
}

}  // namespace

bool IsPlateKind(const std::wstring& kindGuid) {
  return SameKind(kindGuid, PLATESTRUCT_GUID) || SameKind(kindGuid, STIFFENINGPLATE_GUID);
}

AssortmentType GetProfileAssortmentType(const IAPIObjectPtr& params) {
  if (const IPlateObject3DParamPtr plate{params}) return plate->GetAssortmentType();
  if (const IMetalStructObject3DParamPtr profile = ProfileParams(params)) return profile->GetAssortmentType();
  return mardune::AssortmentTypeOfRecord(IUserParametersPtr(params));
}

std::wstring GetTarsaProfileCodeOf(const IAPIObjectPtr& params) {
  const IShapeTarsaParamPtr tarsa = TarsaParams(params);
  return tarsa ? tarsa->GetTypeCode() : std::wstring();
}

double GetTarsaTyposizeValueOf(const IAPIObjectPtr& params, const std::wstring& name) {
  const IShapeTarsaParamPtr tarsa = TarsaParams(params);
  if (!tarsa) return 0.0;
  const std::map<std::wstring, double> variables = tarsa->GetVariables();
  const auto found = variables.find(name);
  return found == variables.end() ? 0.0 : found->second;
}

ProfileType GetProfileTypeOf(const std::wstring& kindGuid, const IAPIObjectPtr& params) {
  if (IsPlateKind(kindGuid)) return ncpt_B;
  switch (GetProfileAssortmentType(params)) {
    case at_Tarsa:
      return ProfileTypeFromTarsaCode(GetTarsaProfileCodeOf(params));
    case at_Import:
      if (const ProfileType kind = ProfileTypeFromImportType(ImportedSectionType(ImportParams(params)));
          kind != ncpt_unknown)
        return kind;
      return HullSectionType(params);
    default:
      return ncpt_unknown;
  }
}

double GetSTDimensionValueOf(const IAPIObjectPtr& params, ProfileType kind, STDimensionType type) {
  if (GetProfileAssortmentType(params) == at_Import) return ImportedDimensions(params)[type];
  if (GetProfileAssortmentType(params) != at_Tarsa) return 0.0;
  return GetTarsaTyposizeValueOf(params, GetTarsaVariableName(type, kind));
}

std::array<double, 5> GetSTDimensionsOf(const IAPIObjectPtr& params, ProfileType kind) {
  if (GetProfileAssortmentType(params) == at_Import) return ImportedDimensions(params);
  std::array<double, 5> dimensions{};
  const IShapeTarsaParamPtr tarsa = TarsaParams(params);
  if (!tarsa) return dimensions;
  const std::map<std::wstring, double> variables = tarsa->GetVariables();
  for (int type = stdt_heigth; type <= stdt_radius; ++type) {
    const auto found = variables.find(GetTarsaVariableName(static_cast<STDimensionType>(type), kind));
    if (found != variables.end()) dimensions[type] = found->second;
  }
  return dimensions;
}

double GetWeightByMeterOf(const IAPIObjectPtr& params, const IModelObjectPtr& owner) {
  const IShapeTarsaParamPtr tarsa = TarsaParams(params);
  if (!tarsa) return 0.0;
  const std::optional<mardune::SectionRecord> section = mardune::UnpackSection(tarsa->GetPackedParams());
  if (!section) return 0.0;
  // The catalogue's mass is at its standard's density; the part weighs at
  // the density its mass is worked out with (an aluminium grade, a density
  // set by hand), as the bill weighs it.
  const double standardGcm3 = section->standard.density / 1000.0;
  const IUserParametersPtr record(owner);
  const double gramsPerCm3 = record ? mardune::msrecord::GetDouble(*record, ZelkorAppl::kMassDensityKey, 0.0) : 0.0;
  return standardGcm3 > 0.0 && gramsPerCm3 > 0.0 ? section->mass * gramsPerCm3 / standardGcm3 : section->mass;
}

MachinePlanes GetMachinePlanesOf(const IAPIObjectPtr& params, ProfileType kind) {
  MachinePlanes planes;
  const IShapeBodyParamPtr body(params);
  if (!body) return planes;
  // An imported section's own sides where its outline lies otherwise than
  // the catalogue's, else those of its kind.
  const MbMatrix outline = OutlineOfSection(params);
  std::optional<std::vector<MachinePlaneSide>> sides = HullMachinePlaneSides(params);
  if (!sides) sides = ImportedMachinePlaneSides(params);
  for (const MachinePlaneSide& side : sides.value_or(GetMachinePlaneSides(kind))) {
    MbPlacement3D place;
    const bool given = side.side == 0 ? body->GetPlatePlacement(place)
                                      : body->GetSidePlacement(side.side, outline, place);
    // A plane the host cannot give is left out rather than read at the origin.
    if (given) planes[side.plane] = place;
  }
  return planes;
}

MbPlacement3D GetDSTVCoordSystemOf(const IAPIObjectPtr& params) {
  MbPlacement3D system;
  const IShapeBodyParamPtr body(params);
  if (body) body->GetReadingCoordSystem(OutlineOfSection(params), system);
  return system;
}

// Where a body the cutting operations changed starts along the part's X
// axis (the DSTV system's) and how long it is, read from its solid: a cut or
// lengthened profile does not start and end where its path does. None for a
// body no operation changed (its path gives both).
std::optional<PartExtent> OperatedExtent(const IBodyPtr& body, const MbPlacement3D& system) {
  if (zkapi::OperationFacesOfBody(body).empty()) return std::nullopt;
  const SPtr<MbSolid> solid = zkapi::GetBodySolid(body);
  SPtr<MbSolid> local = solid ? solid->Duplicate() : nullptr;
  if (!local || !local->Transform(system.GetMatrixInto())) return std::nullopt;
  const MbCube box = local->GetBoundingBox();
  if (box.IsEmpty()) return std::nullopt;
  return PartExtent{box.pmin.x, box.GetLengthX()};
}

ProfileType ProfileTypeFromTarsaCode(const std::wstring& code) {
  static const std::pair<const wchar_t*, ProfileType> kCodes[] = {
      {L"I", ncpt_I},  {L"IS", ncpt_I},  {L"L", ncpt_L},   {L"LS", ncpt_L},  {L"LU", ncpt_L},
      {L"LSU", ncpt_L}, {L"U", ncpt_U},  {L"US", ncpt_U},  {L"T", ncpt_T},   {L"TS", ncpt_T},
      {L"C", ncpt_C},  {L"RP", ncpt_RU}, {L"RPH", ncpt_RO}, {L"RECPH", ncpt_M},
  };
  const std::wstring upper = Upper(code);
  for (const auto& [text, kind] : kCodes) {
    if (upper == text) return kind;
  }
  return ncpt_unknown;
}

ProfileType ProfileTypeFromImportType(ImportProfileType type) {
  switch (type) {
    case ImportProfileType::ushape:
      return ncpt_U;
    case ImportProfileType::ishape:
      return ncpt_I;
    case ImportProfileType::lshape:
      return ncpt_L;
    case ImportProfileType::tshape:
      return ncpt_T;
    case ImportProfileType::cshape:
      return ncpt_C;
    case ImportProfileType::circle:
      return ncpt_RU;
    case ImportProfileType::rectangleHollow:
      return ncpt_M;
    case ImportProfileType::circleHollow:
      return ncpt_RO;
    case ImportProfileType::rectangle:  // a flat bar: cut from plate, as a hull flat bar is
      return ncpt_B;
    default:  // ellipse, free forms
      return ncpt_unknown;
  }
}

std::wstring GetProfileCode(ProfileType kind) {
  switch (kind) {
    case ncpt_I:
      return L"I";
    case ncpt_L:
      return L"L";
    case ncpt_U:
      return L"U";
    case ncpt_B:
      return L"B";
    case ncpt_RU:
      return L"RU";
    case ncpt_RO:
      return L"RO";
    case ncpt_M:
      return L"M";
    case ncpt_C:
      return L"C";
    case ncpt_T:
      return L"T";
    case ncpt_SO:
      return L"SO";
    default:
      return {};
  }
}

std::wstring GetTarsaVariableName(STDimensionType type, ProfileType kind) {
  switch (type) {
    case stdt_heigth:
      return kind == ncpt_L ? L"b" : L"h";
    case stdt_width:
      return kind == ncpt_L ? L"c" : L"b";
    case stdt_flangeThick:
      return kind == ncpt_M ? L"ts" : L"tg";
    case stdt_webThick:
      return kind == ncpt_L ? L"tg" : L"ts";
    case stdt_radius:
      return L"r";
  }
  return {};
}

void FillSTData(const PartHeaderSource& source, bool needFullName, ST_Data& st) {
  st.OrderIdentification = source.order;
  st.DrawingIdentification = source.designation;
  st.PhaseIdentification = source.phase;
  st.PieceIdentification = source.designation;
  st.SteelQuality = needFullName && source.materialName ? *source.materialName : source.objectName;
  // A document that orders no number of pieces (or a number below one)
  // orders one piece.
  st.QuantityOfPieces = source.quantity > 0 ? source.quantity : 1;
  st.Profile = source.sectionDesignation;
  st.CodeProfile = GetProfileCode(source.kind);
  st.TextInfoOnPiece_01 = source.texts[0];
  st.TextInfoOnPiece_02 = source.texts[1];
  st.TextInfoOnPiece_03 = source.texts[2];
  st.TextInfoOnPiece_04 = source.texts[3];

  if (source.kind == ncpt_B) {
    st.Length = source.plateLength;
    st.ProfileHeight = source.plateWidth;
    st.WebThickness = source.plateThickness;
    return;
  }
  const auto& d = source.dimensions;
  st.Length = source.length;
  st.ProfileHeight = d[stdt_heigth];
  st.FlangeWidth = d[stdt_width];
  if (source.kind == ncpt_T) std::swap(st.ProfileHeight, st.FlangeWidth);
  st.FlangeThickness = d[stdt_flangeThick];
  st.WebThickness = d[stdt_webThick];
  st.Radius = d[stdt_radius];
  st.WeightByMeter = source.weightByMeter;
  st.PaintingSurfaceByMeter = source.sectionPerimeter * 0.001;
}

std::wstring MarkingTextOfValue(zkPropertyTypeEnum declaredType, const zkapi::PropertyValue& value) {
  switch (declaredType) {
    case zkPropertyTypeInt:
      if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_wstring(*number);
      break;
    case zkPropertyTypeDouble:
      if (const auto* number = std::get_if<double>(&value)) {
        const std::string text = FormatFixed(*number, 2);
        return std::wstring(text.begin(), text.end());
      }
      break;
    case zkPropertyTypeString:
      if (const auto* text = std::get_if<std::wstring>(&value)) return *text;
      break;
    default:
      break;
  }
  return {};
}

// ---- PartReader

PartReader::PartReader(IBodyPtr body, std::wstring propLibName, void* resModule)
    : m_body(std::move(body)), m_propLibName(std::move(propLibName)), m_ResModule(resModule) {}

IModelObjectPtr PartReader::Owner() const { return m_body ? ZelkorAppl::GetObjByBody(m_body) : IModelObjectPtr(); }

// The kind and the parameters are those of the object that describes the
// part (a piece split off a plate is a part of that plate's sheet).
std::wstring PartReader::KindGuid() const {
  const IUserParametersPtr params(PartObjectOfBody(m_body));
  return params ? params->GetGUID() : std::wstring();
}

IAPIObjectPtr PartReader::Params() const {
  const IUserObject3DPtr object(PartObjectOfBody(m_body));
  return object ? object->GetParameterObject() : IAPIObjectPtr();
}

bool PartReader::IsPlateObject() const { return IsPlateKind(KindGuid()); }

AssortmentType PartReader::GetAssortmentType() const { return GetProfileAssortmentType(Params()); }

ProfileType PartReader::GetProfileType() const { return GetProfileTypeOf(KindGuid(), Params()); }

std::wstring PartReader::GetProfileCode() const { return DSTV::GetProfileCode(GetProfileType()); }

double PartReader::GetSTDimensionValue(STDimensionType type) const {
  return GetSTDimensionValueOf(Params(), GetProfileType(), type);
}

std::wstring PartReader::GetTarsaProfileCode() const { return GetTarsaProfileCodeOf(Params()); }

double PartReader::GetTarsaTyposizeValue(const std::wstring& name) const {
  return GetTarsaTyposizeValueOf(Params(), name);
}

double PartReader::GetWeigthByMeter() const {
  const IAPIObjectPtr params = Params();
  return GetProfileAssortmentType(params) == at_Import ? ImportedWeightByMeter(params, Owner())
                                                       : GetWeightByMeterOf(params, Owner());
}

std::optional<PartReader::PlateOutline> PartReader::PlateFace(const IAPIObjectPtr& params) const {
  const IPlateObject3DParamPtr plate(params);
  const IShapeBodyParamPtr shape(params);
  MbPlacement3D place;
  if (!plate || !shape || !shape->GetPlatePlacement(place)) return std::nullopt;
  const SPtr<MbSolid> solid = zkapi::GetBodySolid(m_body);
  const MbCube box = solid ? SolidBoxIn(*solid, place) : MbCube();
  if (box.IsEmpty()) return std::nullopt;
  place.Move(place.GetAxisX() * box.pmin.x + place.GetAxisY() * box.pmin.y);
  return PlateOutline{place, box.GetLengthX(), box.GetLengthY()};
}

std::optional<SheetFrame> PartReader::SolidFrame(const IAPIObjectPtr& params, ProfileType kind) const {
  // Plates whose parameters give no plate placement (enforcing plates) and
  // profiles that go out as plates (flat bars) are read on their solid.
  if (kind != ncpt_B || (IShapeBodyParamPtr(params) && !ProfileParams(params))) return std::nullopt;
  return SheetFrameOfSolid(zkapi::GetBodySolid(m_body));
}

MachinePlanes PartReader::Planes(const IAPIObjectPtr& params, ProfileType kind) const {
  if (kind == ncpt_B)
    if (const auto face = PlateFace(params)) return MachinePlanes{{ncmp_v, face->place}};
  const std::optional<SheetFrame> frame = SolidFrame(params, kind);
  if (!frame) return GetMachinePlanesOf(params, kind);
  MachinePlanes planes;
  for (const MachinePlaneSide& side : GetMachinePlaneSides(kind)) planes[side.plane] = frame->place;
  return planes;
}

MbPlacement3D PartReader::DSTVSystem(const IAPIObjectPtr& params, ProfileType kind) const {
  if (kind == ncpt_B)
    if (const auto face = PlateFace(params)) return face->place;
  const std::optional<SheetFrame> frame = SolidFrame(params, kind);
  return frame ? frame->place : GetDSTVCoordSystemOf(params);
}

void PartReader::GetMachinePlanes(MachinePlanes& planes) const {
  MachinePlanes found = Planes(Params(), GetProfileType());
  MoveToPartStart(found);
  planes.insert(found.begin(), found.end());
}

void PartReader::GetDSTVCoordSystem(MbPlacement3D& place) const {
  place = DSTVSystem(Params(), GetProfileType());
  MachinePlanes none;
  MoveToPartStart(none, &place);
}

std::optional<PartExtent> PartReader::Extent() const {
  return OperatedExtent(m_body, DSTVSystem(Params(), GetProfileType()));
}

void PartReader::MoveToPartStart(MachinePlanes& planes, MbPlacement3D* system) const {
  const auto extent = Extent();
  if (!extent) return;
  const MbVector3D along = DSTVSystem(Params(), GetProfileType()).GetAxisX() * extent->start;
  for (auto& [plane, place] : planes) place.Move(along);
  if (system) system->Move(along);
}

PartGeometryReader PartReader::Geometry() const {
  PartGeometry geometry;
  if (Owner()) {
    // The parameter object, the kind and the section's variables are asked
    // for once.
    const IAPIObjectPtr params = Params();
    geometry.solid = zkapi::GetBodySolid(m_body);
    geometry.kind = GetProfileTypeOf(KindGuid(), params);
    geometry.dimensions = GetSTDimensionsOf(params, geometry.kind);
    geometry.planes = Planes(params, geometry.kind);
    geometry.dstvSystem = DSTVSystem(params, geometry.kind);
    if (const auto frame = SolidFrame(params, geometry.kind); frame && geometry.dimensions[stdt_webThick] <= 0.0)
      geometry.dimensions[stdt_webThick] = frame->thickness;
    MoveToPartStart(geometry.planes, &geometry.dstvSystem);
  }
  return PartGeometryReader(std::move(geometry));
}

void PartReader::ReadAKData(AK_Data& ak) const { Geometry().ReadAKData(ak); }
void PartReader::ReadBOData(BO_Data& bo) const { Geometry().ReadBOData(bo); }
void PartReader::ReadIKData(IK_Data& ik) const { Geometry().ReadIKData(ik); }
void PartReader::ReadSCData(SC_Data& sc) const { Geometry().ReadSCData(sc); }
PartFault PartReader::ReadNCData(DSTV_Data& data) const { return Geometry().ReadNCData(data); }

namespace {

// The faces of the body's solid that its hole groups made: the walls of the
// holes they drilled.
std::vector<SPtr<MbFace>> DrilledFaces(const IBodyPtr& body, const MbSolid& solid) {
  std::set<std::uint32_t> groups;
  for (const IUserObject3DPtr& operation : zkapi::OperationsOnBody(body, 0))
    if (const IUserParametersPtr record(operation); record && zkhost::SameGuid(record->GetGUID(), HOLEGROUP_GUID))
      groups.insert(operation->GetRef().object);
  std::vector<SPtr<MbFace>> faces;
  for (const zkapi::OperationFaces& made : zkapi::OperationFacesOfBody(body))
    if (groups.count(made.operation.object))
      for (const int index : made.faces)
        if (SPtr<MbFace> face = index >= 0 ? solid.GetFace(static_cast<std::size_t>(index)) : nullptr)
          faces.push_back(std::move(face));
  return faces;
}

}  // namespace

std::optional<PartFault::LeaningHole> PartReader::DrilledLeaningHole() const {
  const PartGeometryReader geometry = Geometry();
  const SPtr<MbSolid> solid = zkapi::GetBodySolid(m_body);
  return solid ? geometry.LeaningHole(DrilledFaces(m_body, *solid)) : std::nullopt;
}

std::optional<std::wstring> PartReader::LengthwiseRounding() const {
  if (IsPlateKind(KindGuid())) return std::nullopt;
  for (const IUserObject3DPtr& operation : zkapi::OperationsOnBody(m_body, 0))
    if (const IUserParametersPtr record(operation); record && zkhost::SameGuid(record->GetGUID(), ROUNDING_GUID))
      return IModelObjectPtr(operation)->GetName();
  return std::nullopt;
}

std::optional<std::int32_t> QuantityOfValue(const zkapi::PropertyValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return 0;
  std::optional<std::int64_t> number;
  if (const auto* whole = std::get_if<std::int32_t>(&value)) number = *whole;
  if (const auto* real = std::get_if<double>(&value))
    number = zkapi::WholeNumberIn(*real, std::numeric_limits<std::int32_t>::min(), kMaxQuantity);
  if (!number || *number > kMaxQuantity) return std::nullopt;
  return static_cast<std::int32_t>(*number);
}

zkapi::PropertyValue PartReader::QuantityProperty() const {
  return ZelkorAppl::GetPropertyValue(m_body, true, kQuantityProperty, kHeaderLibrary, nullptr, m_ResModule);
}

std::optional<std::wstring> PartReader::UnfitQuantity() const {
  const zkapi::PropertyValue value = QuantityProperty();
  if (QuantityOfValue(value)) return std::nullopt;
  return std::visit(
      [](const auto& v) -> std::wstring {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) return {};
        else if constexpr (std::is_same_v<V, std::wstring>) return L"\"" + v + L"\" (a text)";
        else return zkhost::FormatParamValue(zkapi::ParamValue(v));
      },
      value);
}

std::wstring PartReader::TextProperty(NumericId id) const {
  return ZelkorAppl::GetSafeStringValueFromPropertyValue(
      ZelkorAppl::GetPropertyValue(m_body, true, id, kHeaderLibrary, nullptr, m_ResModule));
}

void PartReader::ReadSTData(ST_Data& st, bool needFullName) const {
  const IModelObjectPtr owner = Owner();
  if (!owner) return;
  const IAPIObjectPtr params = Params();
  PartHeaderSource source;
  source.order = TextProperty(kOrderProperty);
  source.designation = m_body->GetName();
  source.phase = TextProperty(kPhaseProperty);
  source.objectName = owner->GetName();
  const IUserParametersPtr record(owner);
  if (const auto material = record ? record->GetParam(ZelkorAppl::kMassMaterialKey) : std::nullopt) {
    if (const auto* text = std::get_if<std::wstring>(&*material)) source.materialName = *text;
  }
  source.quantity = QuantityOfValue(QuantityProperty()).value_or(0);
  for (std::size_t i = 0; i < source.texts.size(); ++i) source.texts[i] = TextProperty(kTextProperties[i]);

  source.kind = GetProfileTypeOf(KindGuid(), params);
  for (int type = stdt_heigth; type <= stdt_radius; ++type) {
    source.dimensions[type] = GetSTDimensionValueOf(params, source.kind, static_cast<STDimensionType>(type));
  }
  if (const IShapeBodyParamPtr body{params}) source.length = body->GetLength();
  if (const auto extent = Extent()) source.length = extent->length;
  if (const IPlateObject3DParamPtr plate{params}) {
    source.plateThickness = plate->GetThickness();
    // The part's outline is its solid's (an imported plate's is the file's,
    // an operation may have changed a plate, a piece split off a plate is
    // part of it): its sizes are those of its solid on its face.
    const auto face = PlateFace(params);
    source.plateLength = face ? face->length : plate->GetLength();
    source.plateWidth = face ? face->width : plate->GetWidth();
  } else if (const auto frame = SolidFrame(params, source.kind)) {
    source.plateLength = frame->length;
    source.plateWidth = frame->width;
    source.plateThickness = frame->thickness;
  }
  source.sectionPerimeter = SectionPerimeter(params);
  if (const IShapeTarsaParamPtr tarsa = TarsaParams(params)) source.sectionDesignation = tarsa->GetDesignation();
  else source.sectionDesignation = ImportedDesignation(params);
  source.weightByMeter = GetWeigthByMeter();
  FillSTData(source, needFullName, st);
}

int PartReader::GetMarkingPlaneType() const { return DSTV::GetMarkingPlaneType(GetProfileType()); }

void PartReader::ReadSIData(const MarkingSettings& settings, MachinePlane plane, NumerationParams& texts) const {
  if (!m_body || !settings.useMarking) return;
  std::wstring text;
  for (const MarkingProp& prop : settings.props) {
    if (!prop.used) continue;
    text += MarkingTextOfValue(
        prop.typ, ZelkorAppl::GetPropertyValue(m_body, true, prop.propId, m_propLibName, nullptr, m_ResModule));
  }
  if (text.empty()) return;
  if (text.size() > kMaxMarkingTextLength) text.resize(kMaxMarkingTextLength);
  NumerationParam entry;
  entry.referencePlane = GetMachinePlaneName(plane);
  entry.x = settings.x;
  entry.dimensionReference = L"u";
  entry.q = settings.q;
  entry.w = settings.angle;
  entry.h = settings.textHeight;
  entry.textParam = settings.textParam;
  entry.a = text;
  texts.push_back(entry);
}

void PartReader::ReadMarkingData(const MarkingSettings& settings, SI_Data& si) const {
  if (!settings.useMarking) return;
  NumerationParams* lists[] = {&si.numParamsV, &si.numParamsH, &si.numParamsU, &si.numParamsO};
  const int plane = GetMarkingPlaneType();
  if (plane >= ncmp_v && plane <= ncmp_o) ReadSIData(settings, static_cast<MachinePlane>(plane), *lists[plane]);
}

}  // namespace DSTV
