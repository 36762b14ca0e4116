#include "DSTV/NCPartReader.h"

#include <cwctype>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "DSTV/NCFileWriter.h"
#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ShapeBodyParam.h"

namespace DSTV {

namespace {

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

bool SameKind(const std::wstring& a, const wchar_t* b) { return Upper(a) == Upper(b); }

IMetalStructObject3DParamPtr ProfileParams(const IAPIObjectPtr& params) { return IMetalStructObject3DParamPtr(params); }

// The catalogue section of a profile whose section comes from the catalogue.
IShapeTarsaParamPtr TarsaParams(const IAPIObjectPtr& params) {
  const IMetalStructObject3DParamPtr profile = ProfileParams(params);
  if (!profile || profile->GetAssortmentType() != at_Tarsa) return {};
  return profile->GetTarsaParam();
}

}  // namespace

bool IsPlateKind(const std::wstring& kindGuid) {
  return SameKind(kindGuid, PLATESTRUCT_GUID) || SameKind(kindGuid, STIFFENINGPLATE_GUID);
}

AssortmentType GetProfileAssortmentType(const IAPIObjectPtr& params) {
  const IMetalStructObject3DParamPtr profile = ProfileParams(params);
  return profile ? profile->GetAssortmentType() : at_Unknown;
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
    default:
      return ncpt_unknown;
  }
}

double GetSTDimensionValueOf(const IAPIObjectPtr& params, ProfileType kind, STDimensionType type) {
  if (GetProfileAssortmentType(params) != at_Tarsa) return 0.0;
  return GetTarsaTyposizeValueOf(params, GetTarsaVariableName(type, kind));
}

double GetWeightByMeterOf(const IAPIObjectPtr& params) {
  const IShapeTarsaParamPtr tarsa = TarsaParams(params);
  if (!tarsa) return 0.0;
  const std::optional<mardune::SectionRecord> section = mardune::UnpackSection(tarsa->GetPackedParams());
  return section ? section->mass : 0.0;
}

MachinePlanes GetMachinePlanesOf(const IAPIObjectPtr& params, ProfileType kind) {
  MachinePlanes planes;
  const IShapeBodyParamPtr body(params);
  if (!body) return planes;
  for (const MachinePlaneSide& side : GetMachinePlaneSides(kind)) {
    MbPlacement3D place;
    const bool given = side.side == 0 ? body->GetPlatePlacement(place)
                                      : body->GetSidePlacement(side.side, side.flag, place);
    // A plane the host cannot give is left out rather than read at the origin.
    if (given) planes[side.plane] = place;
  }
  return planes;
}

MbPlacement3D GetDSTVCoordSystemOf(const IAPIObjectPtr& params, ProfileType kind) {
  MbPlacement3D system;
  const IShapeBodyParamPtr body(params);
  if (body) body->GetDSTVCoordSystem(kind == ncpt_U, system);
  return system;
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
    default:  // ellipse, solid rectangle, free forms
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
  st.QuantityOfPieces = source.quantity;
  st.Profile = st.SteelQuality;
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

std::wstring MarkingTextOfValue(int declaredType, const zkapi::PropertyValue& value) {
  switch (declaredType) {
    case 1:
      if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_wstring(*number);
      break;
    case 2:
      if (const auto* number = std::get_if<double>(&value)) {
        const std::string text = FormatFixed(*number, 2);
        return std::wstring(text.begin(), text.end());
      }
      break;
    case 3:
      if (const auto* text = std::get_if<std::wstring>(&value)) return *text;
      break;
    default:
      break;
  }
  return {};
}

}  // namespace DSTV
