/*
 * Edits a group of metal profiles that share their settings: values are read from profile 0, and
 * the setters write to the whole group. A newly chosen section is tried on profile 0 and passed to
 * the others once it has been accepted. New profiles start from the last-used values in the
 * configuration, which the commit of a new profile writes back. The commit first collects a
 * material and an edit command per profile, then lets the base class build, then gives properties
 * to the objects that reached the model. Until then a preview shows either the faces or a light
 * wire of profile 0.
 */
#include "profiles/MetalStructEditor.h"

#include <algorithm>
#include <array>

#include "IFC/MetalStructIFCData.h"
#include "core/Ferrolan.h"
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "gemkern/MbPlaneCurve.h"
#include "import/ImportSteel.h"
#include "mardune/FragmentLibrary.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ObjectIndexes.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ShapeContourBuilder.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"
#include "zkapi/progress.h"
#include "zkapi/tessellation.h"

namespace {

constexpr double kDefaultDensity = 7.856;  // g/cm3, when the section gives none
constexpr std::int64_t kMaterialProperty = 4;  // the host's: material of a body
constexpr int kProgressTitleText = 30312;  // the framework's: title of the progress bar
constexpr int kProgressSection = 3;        // the progress bar's section of the objects
constexpr int kProfileNotBuiltText = 18400;  // the plug-in's text, asked for by number
constexpr int kSectionFileRefusedText = 14129;  // the file and the reason, asked for by number

// The result is empty when the object does not offer the profile interface, so callers test it
// before use.
IMetalStructObject3DParamPtr ProfileOf(const IAPIObjectPtr& params) { return IMetalStructObject3DParamPtr(params); }

void AppendPoint(std::vector<MbFloatPoint3D>& points, const MbCartPoint3D& p) {
  points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

// One polyline over the points first .. first + count - 1 (closed: back to first).
void AppendPolyline(std::vector<std::int32_t>& edges, std::int32_t first, std::int32_t count, bool closed) {
  // The count goes in front of the indices and includes the repeated first point of a closed line:
  // first 4, count 4, closed gives 5, 4, 5, 6, 7, 4.
  edges.push_back(count + (closed ? 1 : 0));
  for (std::int32_t i = 0; i < count; ++i)
    edges.push_back(first + i);
  if (closed)
    edges.push_back(first);
}

// The line segments (two point indices each) of count-prefixed polylines.
std::vector<std::int32_t> PolylineSegments(const std::vector<std::int32_t>& polylines) {
  // Turns the form AppendPolyline writes into index pairs: {3, 0, 1, 2} becomes 0, 1, 1, 2. A
  // polyline of one point gives no segment.
  std::vector<std::int32_t> segments;
  for (std::size_t at = 0; at < polylines.size();) {
    // A negative count is taken as 0, so the walk still moves on by one element and the loop ends.
    const auto count = static_cast<std::size_t>(std::max(polylines[at], 0));
    // Clamped to the list, so a count larger than what is left cannot read past the end.
    const std::size_t end = std::min(at + 1 + count, polylines.size());
    // The count is at at and the first index at at + 1, so the first pair ends at at + 2.
    for (std::size_t i = at + 2; i < end; ++i)
      segments.insert(segments.end(), {polylines[i - 1], polylines[i]});
    at = end;
  }
  return segments;
}

}  // namespace

// ------------------------------------------------------------ free functions

void GetContourGabaritPoints(const IMetalStructObject3DParamPtr& profile, bool begin,
                             std::vector<MbFloatPoint3D>& points) {
  // Appends to points without clearing them, so a caller can collect both ends in one list.
  // Without specific points nothing is added.
  const ISpecificPoints3DParamPtr specific = profile ? profile->GetSpecificPointsParam() : nullptr;
  if (!specific)
    return;
  // The order matters: GetLightTesselation joins the four points into a closed outline and
  // connects the j-th point of one end with the j-th of the other.
  for (const SpecificPointType type : {sp_Third, sp_Ninth, sp_Seventh, sp_Fisrt}) {
    MbCartPoint3D point;
    specific->GetSpecificPoint(begin ? crp_buttBegin : crp_buttEnd, type, point);
    AppendPoint(points, point);
  }
}

// ------------------------------------------------------------ editor

MetalStructEditor::MetalStructEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc), m_editCommand(EDIT_CMD_METALSTRUCT_BY_CURVE) {}

MetalStructEditor::~MetalStructEditor() = default;

std::wstring MetalStructEditor::GetWorkObjectGuid() const { return METALSTRUCT_GUID; }

// A result of 0 means the building type has no command of its own here; CreateObject then keeps
// the command the editor already has.
int MetalStructEditor::EditCommandOf(MetalStructBuildingType type) {
  switch (type) {
    case msb_Curve:
      return EDIT_CMD_METALSTRUCT_BY_CURVE;
    case msb_Points:
      return EDIT_CMD_METALSTRUCT_BY_POINTS;
    case msb_PointAndVector:
      return EDIT_CMD_METALSTRUCT_BY_POINT_AND_VECTOR;
    default:
      return 0;
  }
}

// Empty when there is no first object or it is not a metal profile; the getters then return their
// fallback values.
IMetalStructObject3DParamPtr MetalStructEditor::Profile0() { return ProfileOf(GetObjectParam(std::uint64_t{0})); }

template <class Fn>
void MetalStructEditor::ForEachProfile(Fn fn) {
  for (UserObjectParam& entry : GetWorkObjects())
    if (const IMetalStructObject3DParamPtr profile = ProfileOf(entry.m_params))
      fn(profile);
}

IUserObject3DPtr MetalStructEditor::GetMetalStructObj(const IModelObjectPtr& object) {
  return GetUserObjCheckGUID(METALSTRUCT_GUID, object);
}

namespace {
// A section without a catalogue name is named by its standard and size, joined by a space.
std::wstring QuorrelSectionName(const IShapeQuorrelParam& quorrel) {
  const std::wstring name = quorrel.GetSortamentName();
  return name.empty() ? quorrel.GetStandardName() + L" " + quorrel.GetTyposize() : name;
}
}  // namespace

// The name comes from the parameters of the section source the profile currently uses. An
// unhandled source, or one whose parameters are absent, gives an empty name.
std::wstring MetalStructEditor::SectionName(const IMetalStructObject3DParamPtr& profile) {
  if (!profile) return {};
  switch (profile->GetAssortmentType()) {
    case at_Tarsa:
      return ExtractOperatonName(IAPIObjectPtr(profile));
    case at_User:
      if (const IUserSectionParamPtr user = profile->GetUserSectionParam()) return user->GetName();
      break;
    case at_Quorrel:
      if (const IShapeQuorrelParamPtr quorrel = profile->GetQuorrelParam()) return QuorrelSectionName(*quorrel);
      break;
    case at_Import:
      if (const IImportAssortmentParamPtr import = profile->GetImportParam())
        return import_xml::ImportedDesignation(import->GetImportRecord());
      break;
    default:
      break;
  }
  return {};
}

// Accepts either catalogue section parameters or a whole profile; for a profile the section
// parameters are fetched from it first.
std::wstring MetalStructEditor::ExtractOperatonName(const IAPIObjectPtr& params) {
  IShapeTarsaParamPtr tarsa(params);
  if (const IMetalStructObject3DParamPtr profile = ProfileOf(params); !tarsa && profile)
    tarsa = profile->GetTarsaParam();
  if (!tarsa)
    return {};
  return NameOfDesignation(tarsa->GetDesignation());
}

std::wstring MetalStructEditor::NameOfDesignation(std::wstring designation) {
  if (designation.empty())
    return designation;
  // Keeps the part before the first semicolon, so "A;B" becomes "A". Without a semicolon find
  // gives npos and substr keeps the whole text.
  designation = designation.substr(0, designation.find(L';'));
  ZelkorAppl::RemoveSpecSymbols(designation);
  return designation;
}

IAPIObjectPtr MetalStructEditor::AddObject(const IModelObjectPtr& object) {
  // Has to be read before the base class adds the object, because the count changes there.
  const bool first = GetObjectsCount() == 0;
  IAPIObjectPtr params = FerrolanShapeEditor::AddObject(object);
  // The first object decides the editor's material name and, below, its setting for creating a
  // specification object; objects added later leave both alone.
  if (const IShapeObjectParamPtr shape{params}; shape && first)
    SetMaterialName(shape->GetMaterialName());
  if (params && first)
    TakeCreateSpcObjOf(object);
  return params;
}

// ---- section

void MetalStructEditor::TakeSectionMaterial() {
  // The section's designation serves as the material name, both in the editor and in its objects.
  // A profile 0 without catalogue parameters changes nothing.
  const IMetalStructObject3DParamPtr profile = Profile0();
  const IShapeTarsaParamPtr tarsa = profile ? profile->GetTarsaParam() : IShapeTarsaParamPtr();
  if (!tarsa)
    return;
  const std::wstring designation = tarsa->GetDesignation();
  SetMaterialName(designation);
  for (UserObjectParam& entry : GetWorkObjects())
    if (const IShapeObjectParamPtr shape{entry.m_params})
      shape->SetMaterialName(designation);
}

// Switches the profile to a catalogue section and gives it the default one. Null means the default
// could not be given; the assortment type stays at_Tarsa even then.
const MetalStructEditor::DefaultSection* MetalStructEditor::LoadDefaultSection(const IMetalStructObject3DParamPtr& profile) {
  profile->SetAssortmentType(at_Tarsa);
  const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam();
  if (!tarsa)
    return nullptr;
  // Filled on the first call and kept even when the catalogue gave nothing, so a failed read is
  // not repeated for the following profiles: they get null from the test of packed below.
  if (!m_defaultSection) {
    // Read back from the first profile given it, as any profile's section is.
    DefaultSection section;
    section.packed = MatRefbookFunc::DefaultPackedSection(GetFerrolanResModule());
    if (!section.packed.empty()) {
      // The packed parameters go in first, because the designation and the sizes read next come
      // from them.
      tarsa->SetPackedParams(section.packed);
      section.designation = tarsa->GetDesignation();
      section.name = NameOfDesignation(section.designation);
      NamedFaces faces;
      // If the contours cannot be calculated the section is still used; the list stays empty and
      // the profile's contours are then not set below.
      if (!ShapeContourBuilder::CalcShapeContour(cba_Other, L"L", tarsa->GetSizes(), section.contours, faces))
        section.contours.clear();
    }
    m_defaultSection = std::move(section);
  }
  if (m_defaultSection->packed.empty())
    return nullptr;
  tarsa->SetPackedParams(m_defaultSection->packed);
  if (!m_defaultSection->contours.empty())
    profile->SetSectionContours(m_defaultSection->contours);
  // Points into the editor's own cache, so the caller must not delete it or keep it beyond the
  // editor's life.
  return &*m_defaultSection;
}

// Builds the contours from the section type and sizes. They are handed to the profile as the last
// step, so a failure leaves its old contours in place and the reason in m_sketchError.
bool MetalStructEditor::SetCatalogueSketch(const IMetalStructObject3DParamPtr& profile) {
  const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam();
  if (!tarsa) {
    m_sketchError = L"the profile has no catalogue section parameters";
    return false;
  }
  MbContourPtrList contours;
  NamedFaces faces;
  if (!ShapeContourBuilder::CalcShapeContour(cba_Other, tarsa->GetSectionType(), tarsa->GetSizes(), contours, faces,
                                             &m_sketchError))
    return false;
  if (contours.empty()) {
    m_sketchError = L"the catalogue section gives no contours";
    return false;
  }
  profile->SetSectionContours(contours);
  return true;
}

// For a catalogue section the path is not used, since the contours come from parameters the
// profile already holds. The return value tells whether profile 0 took the section; after false
// the reason is in m_sketchError.
bool MetalStructEditor::SetSketch(const std::wstring& path, AssortmentType type) {
  // Cleared first, so that a message left from an earlier attempt is not taken for this one's.
  m_sketchError.clear();
  const IMetalStructObject3DParamPtr profile = Profile0();
  if (!profile) {
    m_sketchError = L"no profile is edited";
    return false;
  }
  const AssortmentType oldType = profile->GetAssortmentType();
  profile->SetAssortmentType(type);
  bool done = false;
  if (type == at_Tarsa) {
    done = SetCatalogueSketch(profile);
  } else {
    done = profile->LoadSectionSketch(path, &m_sketchError);
  }
  // A section that could not be taken leaves the profile as it was.
  if (!done) {
    profile->SetAssortmentType(oldType);
    return false;
  }
  // Reached after a success only, so a refused section does not spread to the other profiles.
  LinkToProfile0();
  return true;
}

// The section is loaded from a prepared copy of the chosen file, not from the file itself.
bool MetalStructEditor::SetUserSectionFile(const std::wstring& chosen) {
  const IMetalStructObject3DParamPtr profile = Profile0();
  const std::wstring prepared =
      HandleFragmentFromLib(chosen, profile ? profile->GetUserSectionParam() : IUserSectionParamPtr(), true);
  bool taken = false;
  if (prepared.empty())
    m_sketchError = L"the file cannot be read";
  else
    taken = SetSketch(prepared, at_User);
  // The prepared copy goes whether or not the section could be taken.
  ZelkorAppl::zkRemoveUniqueFile(prepared);
  // Wraps the bare reason, set above or by SetSketch, into the message for the user. It names the
  // file the user chose rather than the temporary copy.
  if (!taken)
    m_sketchError = ZelkorAppl::FormatText(LoadStr(kSectionFileRefusedText), {chosen, m_sketchError});
  return taken;
}

// The further profiles take the section of profile 0 as it is being edited
// (its working parameters, not the committed ones).
void MetalStructEditor::LinkToProfile0() {
  std::vector<UserObjectParam>& entries = GetWorkObjects();
  // Starts at 1 because profile 0 is the source. With an empty list the body does not run, so
  // entries[0] is not touched.
  for (std::size_t i = 1; i < entries.size(); ++i)
    if (const IShapeObjectParamPtr shape{entries[i].m_params})
      shape->TakeSectionOf(entries[0].m_params);
}

void MetalStructEditor::SetAssortmentType(AssortmentType type) {
  ForEachProfile([&](const IMetalStructObject3DParamPtr& p) { p->SetAssortmentType(type); });
}

AssortmentType MetalStructEditor::GetAssortmentType() {
  const IMetalStructObject3DParamPtr profile = Profile0();
  return profile ? profile->GetAssortmentType() : at_Unknown;
}

// The packed parameters of one section source: a sub-interface of every
// profile (written) or of profile 0 (read).
template <class Source>
void MetalStructEditor::SetPacked(Source source, const std::vector<std::uint8_t>& packed) {
  // source is a pointer to one of the profile's getters, so one body serves the catalogue, Quorrel
  // and user sections. Profiles that return no such parameters are skipped.
  ForEachProfile([&](const IMetalStructObject3DParamPtr& p) {
    if (const auto params = ((*p).*source)())
      params->SetPackedParams(packed);
  });
}

template <class Source>
std::vector<std::uint8_t> MetalStructEditor::GetPacked(Source source) {
  // An empty vector stands for a missing profile 0 as well as for missing section parameters, so
  // callers cannot tell the two apart.
  const IMetalStructObject3DParamPtr profile = Profile0();
  const auto params = profile ? ((*profile).*source)() : nullptr;
  return params ? params->GetPackedParams() : std::vector<std::uint8_t>();
}

void MetalStructEditor::SetPackedTarsaParams(const std::vector<std::uint8_t>& packed) {
  SetPacked(&IMetalStructObject3DParam::GetTarsaParam, packed);
}
std::vector<std::uint8_t> MetalStructEditor::GetPackedTarsaParams() {
  return GetPacked(&IMetalStructObject3DParam::GetTarsaParam);
}
void MetalStructEditor::SetPackedQuorrelParams(const std::vector<std::uint8_t>& packed) {
  SetPacked(&IMetalStructObject3DParam::GetQuorrelParam, packed);
}
std::vector<std::uint8_t> MetalStructEditor::GetPackedQuorrelParams() {
  return GetPacked(&IMetalStructObject3DParam::GetQuorrelParam);
}
void MetalStructEditor::SetPackedUserParams(const std::vector<std::uint8_t>& packed) {
  SetPacked(&IMetalStructObject3DParam::GetUserSectionParam, packed);
}
std::vector<std::uint8_t> MetalStructEditor::GetPackedUserParams() {
  return GetPacked(&IMetalStructObject3DParam::GetUserSectionParam);
}

// ---- orientation and settings

void MetalStructEditor::SetBuildingType(MetalStructBuildingType type) {
  ForEachProfile([&](const IMetalStructObject3DParamPtr& p) { p->SetBuildingType(type); });
}

void MetalStructEditor::SetIsWeightCentre(bool weightCentre) {
  ForEachProfile([&](const IMetalStructObject3DParamPtr& p) { p->SetIsWeightCentre(weightCentre); });
}

void MetalStructEditor::SetMirror(bool mirror) {
  ForEachProfile([&](const IMetalStructObject3DParamPtr& p) { p->SetMirror(mirror); });
}

void MetalStructEditor::ResetOrientationParams(bool resetPosMetalStruct) {
  // Clears offsets and rotation. The position point, the weight centre flag and the mirror stay,
  // and the positioning profile is released on request only.
  ForEachProfile([&](const IMetalStructObject3DParamPtr& p) {
    p->SetOffsetX(0.0);
    p->SetOffsetY(0.0);
    p->SetRotateAngle(0.0);
    if (resetPosMetalStruct)
      p->SetPositionReference(nullptr);
  });
}

bool MetalStructEditor::Valid(std::int32_t index) {
  // Negative numbers are refused before the cast to an unsigned type. An object without shape
  // parameters counts as not valid.
  if (index < 0 || static_cast<std::size_t>(index) >= GetObjectsCount())
    return false;
  const IShapeObjectParamPtr shape(GetObjectParam(static_cast<std::uint64_t>(index)));
  return shape && shape->IsValid();
}

void MetalStructEditor::SetSpcSectionNumber(std::uint32_t section) {
  ForEachProfile([&](const IMetalStructObject3DParamPtr& p) { SetSpcSection(p->GetSpcSynchronizeParam(), section); });
}

std::uint32_t MetalStructEditor::GetSpcSectionNumber() {
  const IMetalStructObject3DParamPtr profile = Profile0();
  const ISpcSynchronizeParamPtr spc = profile ? profile->GetSpcSynchronizeParam() : nullptr;
  // 0xFFFFFFFF stands for "no section number"; TakeSectionNumber starts from the same value.
  return spc ? spc->GetSectionNum() : 0xFFFFFFFFu;
}

void MetalStructEditor::GetTarsaMaterialFromProperties(std::wstring& material) const {
  // Reads the material from the first result body of object 0. The caller's string is left
  // unchanged when there is no body or the property does not hold text, so it can be preset with a
  // fallback.
  const IModelObjectPtr object = GetObjectByIndex(0);
  const std::vector<IBodyPtr> bodies = object ? ZelkorAppl::GetResultBodies(object, true) : std::vector<IBodyPtr>();
  const IBodyPtr body = bodies.empty() ? nullptr : bodies.front();
  if (!body)
    return;
  const zkapi::PropertyValue value =
      ZelkorAppl::GetPropertyValue(body, true, kMaterialProperty, L"", nullptr, GetFerrolanResModule());
  if (const auto* text = std::get_if<std::wstring>(&value))
    material = *text;
}

// ---- new profiles

bool MetalStructEditor::CreateNewObjectByConfig() {
  const IAPIObjectPtr params = CreateNewObject();
  if (!params)
    return false;
  const IMetalStructObject3DParamPtr profile = ProfileOf(params);
  const FerrolanConfigPtr config = GetWorkConfig();
  // The object has already been added at this point, so this counts as success; it merely keeps
  // the values it was created with.
  if (!profile || !config)
    return true;
  const MetalStructParam& last = config->m_metalStructParam;
  // Relies on CreateNewObject having put its entry last. The reference points into the editor's
  // list, so nothing may be added to that list while it is in use.
  UserObjectParam& entry = GetWorkObjects().back();

  TakeConfiguredColour(entry, last.m_sourceColor, last.m_color);

  const IShapeObjectParamPtr shape(params);
  // Shared by both branches below, which differ in where the material text comes from: the
  // material of a user section, or the designation of a catalogue section.
  const auto describe = [&](const std::wstring& material) {
    if (!shape)
      return;
    shape->SetDisplayName(last.m_displayName);
    shape->SetUseMaterial(last.m_useMaterial);
    shape->SetMaterialName(material);
  };
  if (last.m_assortType == at_User) {
    profile->SetAssortmentType(at_User);
    if (const IUserSectionParamPtr user = profile->GetUserSectionParam()) {
      if (!last.m_packedUserParams.empty())
        user->SetPackedParams(last.m_packedUserParams);
      describe(user->GetMaterial());
      entry.m_object->SetName(user->GetName());
    }
  } else {
    // Taken for every last-used type but at_User. Stored catalogue parameters are used if there
    // are some; at_Quorrel, at_Import or an empty store start with the default section.
    const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam();
    const DefaultSection* section = nullptr;
    if (last.m_assortType == at_Tarsa && tarsa && !last.m_packedTarsaParams.empty()) {
      profile->SetAssortmentType(at_Tarsa);
      tarsa->SetPackedParams(last.m_packedTarsaParams);
    } else {
      section = LoadDefaultSection(profile);
    }
    // section is set when the default was loaded, and its cached texts are used then. Otherwise
    // the designation is read from the profile, or is empty if it has no catalogue parameters.
    describe(section ? section->designation : tarsa ? tarsa->GetDesignation() : std::wstring());
    entry.m_object->SetName(section ? section->name : ExtractOperatonName(params));
  }

  if (const ISpecificPoints3DParamPtr specific = profile->GetSpecificPointsParam()) {
    specific->SetPositioningPoint(last.m_positioningPoint);
    profile->SetOffsetX(last.m_offsetX);
    profile->SetOffsetY(last.m_offsetY);
    profile->SetRotateAngle(last.m_rotateAngle);
    profile->SetLenDir(last.m_lenDir);
    profile->SetIsWeightCentre(last.m_isWeightCentre);
    profile->SetMirror(last.m_mirrorProfile);
  }
  GiveConfiguredSpc(*config, profile->GetSpcSynchronizeParam());
  return true;
}

// ---- committing

bool MetalStructEditor::StoreLastUsedValues(std::uint32_t& section) {
  const IAPIObjectPtr params = GetObjectParam(std::uint64_t{0});
  const IMetalStructObject3DParamPtr profile = ProfileOf(params);
  const IShapeObjectParamPtr shape(params);
  const ISpecificPoints3DParamPtr specific = profile ? profile->GetSpecificPointsParam() : nullptr;
  const ISpcSynchronizeParamPtr spc = profile ? profile->GetSpcSynchronizeParam() : nullptr;
  const FerrolanConfigPtr config = GetWorkConfig();
  // Everything needed is checked before the first write, so the configuration is not left half
  // updated. On false the caller's section number is unchanged too.
  if (!specific || !shape || !spc || !config || !shape->IsValid())
    return false;
  MetalStructParam& last = config->m_metalStructParam;
  last.m_positioningPoint = specific->GetPositioningPoint();
  last.m_isWeightCentre = profile->GetIsWeightCentre();
  last.m_offsetX = profile->GetOffsetX();
  last.m_offsetY = profile->GetOffsetY();
  last.m_rotateAngle = profile->GetRotateAngle();
  last.m_assortType = profile->GetAssortmentType();
  // The flag is true when the profile does not use a colour of its own.
  last.m_sourceColor = GetUseColorType(0) != UserObjectParam::useOwnColor;
  last.m_color = GetColor(0);
  const SpcSyncParamStruct spcParams = spc->GetSpcParams();
  config->m_spcParams.m_sectionNum = spcParams.m_sectionNum;
  config->m_spcParams.m_valueType = spcParams.m_valueType;
  config->m_spcParams.m_squareUnit = spcParams.m_squareUnit;
  section = spcParams.m_sectionNum;
  last.m_displayName = shape->GetDisplayName();
  last.m_useMaterial = shape->GetUseMaterial();
  last.m_createSPCObject = GetCreateSpcObj();
  // The parameters of each section source the profile offers are kept, not just those of the
  // active one; m_assortType records which one was in use.
  if (const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam())
    last.m_packedTarsaParams = tarsa->GetPackedParams();
  if (const IShapeQuorrelParamPtr quorrel = profile->GetQuorrelParam())
    last.m_packedQuorrelParams = quorrel->GetPackedParams();
  if (const IUserSectionParamPtr user = profile->GetUserSectionParam())
    last.m_packedUserParams = user->GetPackedParams();
  // The length and its direction belong to profiles built from a point along a vector; the other
  // building types leave the remembered values alone.
  if (profile->GetBuildingType() == msb_PointAndVector) {
    last.m_vectorLength = profile->GetVectorLength();
    last.m_lenDir = profile->GetLenDir();
  }
  return true;
}

std::uint32_t MetalStructEditor::TakeSectionNumber() {
  std::uint32_t section = 0xFFFFFFFFu;
  // New profiles store their settings as the last-used ones on the way. Editing an existing
  // profile just reads its number, so it does not change what the next new profile starts with.
  if (!IsEditProcess()) {
    StoreLastUsedValues(section);
    return section;
  }
  const IMetalStructObject3DParamPtr profile = Profile0();
  if (const ISpcSynchronizeParamPtr spc = profile ? profile->GetSpcSynchronizeParam() : nullptr)
    section = spc->GetSectionNum();
  return section;
}

MetalStructEditor::Material MetalStructEditor::MaterialOfProfile0() {
  // These defaults remain for an unhandled source: empty name and location, density 7.856. An
  // imported section starts with them too, and CreateObject then takes its material from the
  // import record.
  Material material{{}, {}, kDefaultDensity};
  const IAPIObjectPtr params = GetObjectParam(std::uint64_t{0});
  const IMetalStructObject3DParamPtr profile = ProfileOf(params);
  if (!profile || !IShapeObjectParamPtr(params))
    return material;
  switch (profile->GetAssortmentType()) {
    case at_Tarsa:
      if (const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam())
        material = {tarsa->GetMaterial(), tarsa->GetLocation(), tarsa->GetDensity()};
      break;
    case at_Quorrel:
      if (const IShapeQuorrelParamPtr quorrel = profile->GetQuorrelParam())
        material = {QuorrelSectionName(*quorrel), {}, quorrel->GetDensity()};
      break;
    case at_User:
      if (const IUserSectionParamPtr user = profile->GetUserSectionParam())
        material = {user->GetMaterial(), user->GetLocation(), user->GetDensity()};
      break;
    default:
      break;
  }
  return material;
}

bool MetalStructEditor::CreateObject() {
  // Done before the build, together with the material of profile 0, so that both describe the
  // values the user confirmed.
  const std::uint32_t section = TakeSectionNumber();
  Material material = MaterialOfProfile0();
  // Per profile: the material (an import record gives it for this profile and
  // the ones after it) and the edit command that re-opens it.
  std::vector<Material> materials;
  std::vector<int> commands;
  import_xml::ConfiguredSteelOnce steel(GetWorkConfig().get());
  for (UserObjectParam& entry : GetWorkObjects()) {
    const IMetalStructObject3DParamPtr profile = ProfileOf(entry.m_params);
    if (entry.m_object && profile) {
      const IImportAssortmentParamPtr import = profile->GetImportParam();
      if (profile->GetAssortmentType() == at_Import && import &&
          import_xml::ImportedMaterial(steel, import->GetImportRecord(), material.name, material.density)) {
        if (const IShapeObjectParamPtr shape{entry.m_params})
          shape->SetImportMaterial(material.name);
        import->SetImportDesignation(import_xml::ImportedDesignation(import->GetImportRecord()));
      }
      // The editor has one current command, so after this loop it holds that of the last
      // recognised profile. The list keeps one for each: a curve profile followed by a two-point
      // one gives the curve command, then the points command.
      if (const int command = EditCommandOf(profile->GetBuildingType()))
        SetEditCommand(command);
    }
    // Added for entries without an object or profile as well, so that index i means the same entry
    // in both lists and in the work objects.
    materials.push_back(material);
    commands.push_back(GetEditCommand());
    // Built with the edit command it keeps, so that giving it after the
    // build changes nothing its build read.
    if (const IUserParametersPtr record = GetParameterRecord(entry.m_params); record && GetWorkConfig())
      record->SetTypeNumber(commands.back());
  }

  static constexpr std::array<std::int64_t, 7> kProfilePropertyIds = {
      235833998283, 286725271520, 290108629069, 276039607982, 316618764777, 289516577711, 276893548975};
  CacheLibraryProperties(kProfilePropertyIds);
  const IPartPtr part = GetWorkPart();
  // The host's progress bar spans the objects, one step per object.
  zkProgressBar& progress = zkProgressBar::Instance();
  progress.AddSection(kProgressSection, 100);
  progress.Begin(LoadStr(kProgressTitleText));
  progress.RunSection(kProgressSection, static_cast<int>(GetWorkObjects().size()));
  progress.SetUserStop(false);
  // New profiles are filled in first; what they changed in the part is built
  // again once, after the last of them.
  const TreeNeedRebuildUtil rebuild(GetDocument(), part && !IsEditProcess());
  // Held until the method returns, so the build and the properties given after it both fall within
  // its lifetime. Being declared after rebuild, it is destroyed before it.
  const Undo3DHelper step = UndoStep();
  // The result is returned at the end but does not stop the method: if some profiles failed, those
  // that reached the model still get their properties.
  const bool built = FerrolanShapeEditor::CreateObject();
  // materials and commands are matched by index, so the build must leave the number and order of
  // the entries as they were.
  std::vector<UserObjectParam>& entries = GetWorkObjects();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    progress.Add(static_cast<int>(i));
    // Objects that are not in the model are passed over, yet the progress still counts them: three
    // objects report 0, 1, 2 and finally 3.
    if (const IUserObject3DPtr user{entries[i].m_object}; user && user->IsInModel() && GetWorkConfig())
      GiveProperties(entries[i], materials[i], commands[i], section);
  }
  progress.Add(static_cast<int>(entries.size()));
  progress.Stop(false);
  return built;
}

void MetalStructEditor::ReportBuildErrors() const {
  // Shows one message per failed build, so several failures give several messages in a row.
  for (const std::wstring& reason : GetBuildErrors())
    ZelkorAppl::Error(LoadStr(kProfileNotBuiltText) + L": " + reason);
}

void MetalStructEditor::GiveProperties(UserObjectParam& entry, const Material& material, int command,
                                       std::uint32_t section) {
  const IModelObjectPtr& object = entry.m_object;
  if (const IUserParametersPtr user{object})
    user->SetTypeNumber(command);
  // Indexed by the name it was built with (a name typed in the command's
  // panel is given at the build): one of its own among the part's objects.
  // A name the user typed is kept as it is while no other object has it.
  // The name is numbered whole (a standard's year in it is no index); an
  // edited profile given its own name again keeps its number.
  const IPartPtr part = object ? object->GetPart() : IPartPtr();
  if (part && (GetChangeName() ||
               (!IsEditProcess() && !GetTypedBodyName().empty() && ZelkorAppl::NameTakenByAnother(object))))
    ZelkorAppl::GiveIndexedName(object);
  ZelkorAppl::SetMassInertiaParams(object, false, material.density, 0.0, material.name, true);
  SetMarkingToBodies(object);
  // Sections without a location, such as Quorrel ones, skip this write, so an empty text does not
  // replace a location the object may have.
  if (!material.location.empty())
    ZelkorAppl::SetObjectTarsaLocation(object, material.location, true);
  GiveBodyProperties(ZelkorAppl::GetBodyObj(object), section);
}

// ---- phantoms

bool MetalStructEditor::ShowPhantom() {
  // The old preview is removed first, since the light and the full form show different things and
  // the light one covers the first profile alone.
  HidePhantom();
  SetResultNull();
  if (!GetShowAllPhantoms())
    return ShowLightPhantom();
  // A phantom that showed the wire before draws its faces only.
  for (const UserObjectParam& entry : GetWorkObjects())
    if (const IExternalTessellationLookPtr look{entry.m_sectionPhantom})
      look->SetPolylines({}, {});
  return FerrolanShapeEditor::ShowPhantom();
}

bool MetalStructEditor::ShowLightPhantom() {
  if (GetWorkObjects().empty())
    return false;
  UserObjectParam& entry = GetWorkObjects().front();
  const IMetalStructObject3DParamPtr profile = ProfileOf(entry.m_params);
  // Until the path is given there is nothing to draw, and the result is false without a phantom
  // having been made.
  if (!profile || !profile->IsGeometryDefined())
    return false;
  // Made on first need and reused on later calls; ShowPhantom clears its lines before it draws
  // faces.
  if (!entry.m_sectionPhantom)
    if (const IExternalTessellationManagerPtr manager = GetTessMng())
      entry.m_sectionPhantom = manager->CreateObject();
  if (!entry.m_sectionPhantom)
    return false;
  std::vector<float> points;
  std::vector<std::int32_t> edges;
  if (!GetLightTesselation(entry.m_params, points, edges)) {
    // The phantom may still hold the wire of an earlier call, so it is hidden rather than left
    // showing outdated geometry.
    entry.m_sectionPhantom->Show(false);
    return false;
  }
  // A wire: no faces, the polylines drawn as lines.
  entry.m_sectionPhantom->SetTriangles({}, {});
  if (const IExternalTessellationLookPtr look{entry.m_sectionPhantom})
    look->SetPolylines(points, PolylineSegments(edges));
  // The part's coordinates are the document's in this host: one identity placement.
  entry.m_sectionPhantom->SetPlacements({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  entry.m_sectionPhantom->Show(true);
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
  return true;
}

bool MetalStructEditor::GetLightTesselation(const IAPIObjectPtr& params, std::vector<float>& points,
                                            std::vector<std::int32_t>& edges) const {
  // Cleared before the checks, so a false result leaves both lists empty. points receives x, y, z
  // in turn, and edges the count-prefixed polylines that PolylineSegments reads.
  points.clear();
  edges.clear();
  const IMetalStructObject3DParamPtr profile = ProfileOf(params);
  if (!profile)
    return false;
  const MbContourPtrList contours = profile->GetSectionContours();
  if (contours.empty())
    return false;
  std::vector<MbFloatPoint3D> wire;
  const SPtr<MbCurve3D> path = profile->GetPathCurve();
  // For a straight path the bounding corners of both ends are joined into a box. On a curved path
  // straight edges between the ends would not follow the profile, so just the end sections are
  // drawn.
  if (path && path->IsStraight()) {
    GetContourGabaritPoints(profile, true, wire);
    GetContourGabaritPoints(profile, false, wire);
    // The first half of wire is the begin end and the second half the other: 8 points give n = 4,
    // and j = 0 writes {2, 0, 4}, an edge along the profile.
    const std::int32_t n = static_cast<std::int32_t>(wire.size() / 2);
    for (std::int32_t j = 0; j < n; ++j)
      edges.insert(edges.end(), {2, j, j + n});
    // Without specific points n is 0 and the two outlines become one-index polylines, from which
    // PolylineSegments makes no segments.
    AppendPolyline(edges, 0, n, true);
    AppendPolyline(edges, n, n, true);
  }
  // The sections are drawn within the sag of profile 0's previews, the one the light phantom shows.
  const MbStepData step(1, GetMaxSag(GetObjectByIndex(0)));
  for (const bool begin : {true, false}) {
    const MbPlacement3D place = profile->GetSectionPlacement(begin);
    for (const SPtr<MbContour>& contour : contours) {
      std::vector<MbCartPoint3D> polygon;
      MbPlaneCurve(place, *contour, true).CalculatePolygon(step, polygon);
      // Must come before the polygon's points are added, because the current size of wire is the
      // index its first point will get: 8 for the first contour after a box.
      AppendPolyline(edges, static_cast<std::int32_t>(wire.size()), static_cast<std::int32_t>(polygon.size()), false);
      for (const MbCartPoint3D& p : polygon)
        AppendPoint(wire, p);
    }
  }
  // Flattened in order, so the point with index k takes the floats 3k to 3k + 2 and the indices in
  // edges stay right.
  for (const MbFloatPoint3D& p : wire)
    points.insert(points.end(), {p.x, p.y, p.z});
  return true;
}
