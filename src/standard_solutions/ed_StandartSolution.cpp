#include "standard_solutions/ed_StandartSolution.h"

#include <algorithm>
#include <set>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/EndOperations.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr std::uint32_t kDefaultSpcSection = 20;
constexpr const wchar_t* kPropertyLibrary = L"Ferrolan.vqz";

// The name the host shows for an object.
std::wstring NameOf(const IAPIObjectPtr& object) {
  std::wstring name;
  if (object) ZelkorAppl::GetObjectName(object, false, name);
  return name;
}

// Host types of the host's own objects a knot may hold: the default
// planes, sketches, construction axes and planes, points, wireframes, weld
// seams and their groups (a group stands for its seams).
bool IsKnotHostType(zkObj3dTypeEnum type) {
  return (type >= o3d_planeXOY && type <= o3d_planeYOZ) || type == o3d_sketch ||
         (type >= 9 && type <= 23 && type != o3d_body) || type == o3d_point3D || type == o3d_userWireframe ||
         type == o3d_UserDesignationObject3D || type == o3d_UserDesignationCompObj;
}

bool IsKind(const std::wstring& guid, const wchar_t* kind) { return ZelkorAppl::CompareNoCase(guid, kind) == 0; }

template <std::size_t N>
bool IsOneOf(const std::wstring& guid, const wchar_t* const (&kinds)[N]) {
  return std::any_of(std::begin(kinds), std::end(kinds), [&](const wchar_t* k) { return IsKind(guid, k); });
}

// The record of a user object (a model object or the node of a body).
IUserParametersPtr RecordOf(const IModelObjectPtr& object) {
  return IUserParametersPtr(ZelkorAppl::GetFeatureObject(object));
}
std::wstring KindOf(const IModelObjectPtr& object) {
  const auto record = RecordOf(object);
  return record ? record->GetGUID() : std::wstring();
}

int HintId(StandartSolutionBaseObjectType role) {
  switch (role) {
    case ssbt_pillar: return 13564;
    case ssbt_beam: return 13567;
    case ssbt_mainBeam: return 13588;
    case ssbt_secondaryBeam: return 13579;
    case ssbt_baseObj: return 13598;
    case ssbt_link: return 13604;
    default: return 0;
  }
}

std::vector<StandartSolutionBaseObjectType> DefaultRoles(StandartSolutionType type) {
  switch (type) {
    case sst_pillar_base: return {ssbt_pillar};
    case sst_pillar_beam_join: return {ssbt_pillar, ssbt_beam};
    case sst_pillar_beam_supp: return {ssbt_pillar};
    case sst_main_beam_join: return {ssbt_mainBeam};
    case sst_links: return {ssbt_baseObj, ssbt_link};
    default: return {};
  }
}

// The geometry of a profile body from its record; none for other bodies.
std::optional<mardune::ProfileGeometry> ProfileOf(const IBodyPtr& body) {
  if (!body) return std::nullopt;
  const auto object = ZelkorAppl::GetObjByBody(body);
  const auto record = RecordOf(object);
  if (!record || !IsKind(record->GetGUID(), METALSTRUCT_GUID)) return std::nullopt;
  return mardune::GeometryOfRecord(*record);
}

SPtr<MbCurve3D> AxisOf(const std::optional<mardune::ProfileGeometry>& profile) {
  return profile ? profile->Path().Curve()->Duplicate() : SPtr<MbCurve3D>();
}

// The section placement of a profile at an end, moved to specific point 5
// and on along the profile to where the length changes on its body put that
// end.
MbPlacement3D EndPlacement(const mardune::ProfileGeometry& profile, const IBodyPtr& body,
                           ConstructionRelativePos end) {
  MbPlacement3D place = profile.SectionPlacement(end);
  place.SetOrigin(profile.SpecificPoint(end, sp_Fifth));
  const mardune::LengthChanges changes = mardune::LengthChangesOf(body);
  place.Move(end == crp_buttBegin ? place.GetAxisZ() * -changes.atBegin : place.GetAxisZ() * changes.atEnd);
  return place;
}

}  // namespace

StdSolutionBaseEditor::StdSolutionBaseEditor(ShapeMngPtr owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {
  m_param.m_sectionSpcNum = kDefaultSpcSection;
  if (const auto config = GetWorkConfig()) {
    m_param.m_SolutionLibName = config->m_standartSolutionLibName;
    m_param.m_createSpcObj = config->m_createStdSolutionSpcObjs;
    for (const auto& [name, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
      if (number == kDefaultSpcSection) {
        m_param.m_sectionSpcName = name;
        break;
      }
  }
}

StdSolutionBaseEditor::~StdSolutionBaseEditor() = default;

void StdSolutionBaseEditor::ReverseParam(const IAPIObjectPtr&, const std::map<std::uint32_t, bool>&,
                                         const std::wstring&) {}

IModelObjectPtr StdSolutionBaseEditor::GetKnotObjByIndex(std::uint32_t) { return {}; }

ParamTableObjectType StdSolutionBaseEditor::GetParamTableObjectType(std::uint32_t) { return ptot_unknown; }

// ---- knot objects

void StdSolutionBaseEditor::AddTreeObj(std::int32_t treeIndex, const IModelObjectPtr& object) {
  if (treeIndex == -1)
    m_otherObjs.push_back(object);
  else
    m_treeKnotObjects.emplace(treeIndex, object);
}

void StdSolutionBaseEditor::RemoveTreeObj(std::int32_t treeIndex, const IModelObjectPtr& object) {
  if (treeIndex != -1) {
    m_treeKnotObjects.erase(treeIndex);
    return;
  }
  auto it = std::find_if(m_otherObjs.begin(), m_otherObjs.end(),
                         [&](const IModelObjectPtr& o) { return zkapi::SameObject(o, object); });
  if (it != m_otherObjs.end())
    m_otherObjs.erase(it);
}

bool StdSolutionBaseEditor::IsThreadCreatedOperation(const IModelObjectPtr& object) const {
  static const wchar_t* const kinds[] = {METALSTRUCT_GUID, PLATESTRUCT_GUID, STIFFENINGPLATE_GUID,
                                         FASTENINGELEMENT_GUID};
  return object && IsOneOf(KindOf(object), kinds);
}

void StdSolutionBaseEditor::RemoveTreeKnotObjectWithSubObjects(const std::wstring& objectName) {
  std::set<std::int32_t> indices;
  for (const auto& [index, object] : m_treeKnotObjects) {
    if (NameOf(IAPIObjectPtr(object)) != objectName) continue;
    indices.insert(index);
    if (!IsThreadCreatedOperation(object)) continue;
    std::vector<IModelObjectPtr> operations;
    GetObjOperations(object, operations);
    for (const IModelObjectPtr& operation : operations) indices.insert(GetObjTreeIndex(operation));
  }
  for (std::int32_t index : indices) m_treeKnotObjects.erase(index);
  if (!indices.empty()) return;
  const auto other = std::find_if(m_otherObjs.begin(), m_otherObjs.end(), [&](const IModelObjectPtr& object) {
    return NameOf(IAPIObjectPtr(object)) == objectName;
  });
  if (other != m_otherObjs.end()) m_otherObjs.erase(other);
}

void StdSolutionBaseEditor::GetObjOperations(const IModelObjectPtr& object, std::vector<IModelObjectPtr>& out) const {
  out.clear();
  const IBodyPtr body = ZelkorAppl::GetBodyObj(object);
  if (!body) return;
  for (const IModelObjectPtr& operation : ZelkorAppl::SubFeatureCollection(body->GetFeature()))
    if (IsGoodOperation(operation)) out.push_back(operation);
}

std::int32_t StdSolutionBaseEditor::GetObjTreeIndex(const IModelObjectPtr& object) const {
  return ZelkorAppl::LtGetObjectTreeIndex(IAPIObjectPtr(object));
}

// ---- base objects

void StdSolutionBaseEditor::GetBaseObjects(std::vector<StandartSolutionBaseObject>& out,
                                           StandartSolutionBaseObjectType role) const {
  if (role == ssbt_unknown) {
    out = m_baseObjects;
    return;
  }
  for (const auto& record : m_baseObjects)
    if (record.objTyp == role)
      out.push_back(record);
}

std::uint32_t StdSolutionBaseEditor::GetBaseObjectIndex(StandartSolutionBaseObjectType role,
                                                        std::uint32_t sameIndex) const {
  for (std::size_t i = 0; i < m_baseObjects.size(); ++i)
    if (m_baseObjects[i].objTyp == role && m_baseObjects[i].sameIndex == sameIndex)
      return static_cast<std::uint32_t>(i);
  return kNoIndex;
}

IBodyPtr StdSolutionBaseEditor::GetBaseObjectBody(StandartSolutionBaseObjectType role, std::uint32_t sameIndex) const {
  const std::uint32_t i = GetBaseObjectIndex(role, sameIndex);
  return i == kNoIndex ? IBodyPtr() : m_baseObjects[i].body;
}

bool StdSolutionBaseEditor::SetBaseObjectBody(StandartSolutionBaseObjectType role, std::uint32_t sameIndex,
                                              const IBodyPtr& body) {
  const std::uint32_t i = GetBaseObjectIndex(role, sameIndex);
  if (i == kNoIndex)
    return false;
  m_baseObjects[i].body = body;
  return true;
}

void StdSolutionBaseEditor::AppendBaseObject(StandartSolutionBaseObjectType role, const IBodyPtr& body) {
  const auto next = static_cast<std::uint32_t>(
      std::count_if(m_baseObjects.begin(), m_baseObjects.end(), [&](const auto& r) { return r.objTyp == role; }));
  m_baseObjects.push_back({body, role, std::wstring(), next});
}

bool StdSolutionBaseEditor::IsListRole(StandartSolutionBaseObjectType role) const {
  return role == ssbt_secondaryBeam ||
         (role == ssbt_beam && (m_sjType == sst_pillar_beam_supp || m_sjType == sst_beam_beam_join));
}

std::vector<std::wstring> StdSolutionBaseEditor::GetBaseObjectsNames(StandartSolutionBaseObjectType role) const {
  std::vector<std::wstring> names;
  if (role == ssbt_unknown) return names;
  std::vector<StandartSolutionBaseObject> records;
  GetBaseObjects(records, role);
  for (const StandartSolutionBaseObject& record : records) {
    std::wstring name = record.body ? NameOf(IAPIObjectPtr(record.body)) : std::wstring();
    if (!name.empty()) names.push_back(std::move(name));
  }
  const bool all = role == ssbt_beam || role == ssbt_secondaryBeam;
  if (!all && names.size() > 1) names.resize(1);
  return names;
}

void StdSolutionBaseEditor::RemoveBodyFromBaseObject(const std::wstring& bodyName) {
  for (StandartSolutionBaseObject& record : m_baseObjects)
    if (record.body && ZelkorAppl::CompareNoCase(record.body->GetName(), bodyName) == 0) {
      record.body = {};
      return;
    }
}

void StdSolutionBaseEditor::RemoveBaseObjectWithSubObjects(const std::wstring& objectName,
                                                           StandartSolutionBaseObjectType type) {
  const auto record = std::find_if(m_baseObjects.begin(), m_baseObjects.end(), [&](const auto& r) {
    return r.body && ZelkorAppl::CompareNoCase(r.body->GetName(), objectName) == 0;
  });
  std::vector<IModelObjectPtr> operations;
  for (auto entry = m_treeBaseObjects.begin(); entry != m_treeBaseObjects.end(); ++entry) {
    const IBodyPtr body = ZelkorAppl::GetBodyObj(entry->second);
    if (!body || body->GetName() != objectName) continue;
    GetObjOperations(entry->second, operations);
    m_treeBaseObjects.erase(entry);
    break;
  }
  for (const IModelObjectPtr& operation : operations) RemoveTreeObj(GetObjTreeIndex(operation), operation);
  if (record != m_baseObjects.end()) {
    if (IsListRole(type)) {
      m_baseObjects.erase(record);
      RenumberRole(type);
    } else {
      record->body = {};
    }
  }
  CalcKnotPlace();
}

void StdSolutionBaseEditor::RenumberRole(StandartSolutionBaseObjectType role) {
  std::uint32_t next = 0;
  for (StandartSolutionBaseObject& record : m_baseObjects)
    if (record.objTyp == role) record.sameIndex = next++;
}

zkapi::PropertyValue StdSolutionBaseEditor::BaseObjectProperty(const IBodyPtr& body, std::uint64_t id) {
  void* module = GetOwner() ? GetOwner()->GetResModule() : nullptr;
  return ZelkorAppl::GetPropertyValue(body, true, static_cast<std::int64_t>(id), kPropertyLibrary, nullptr, module);
}

bool StdSolutionBaseEditor::IsBaseObject(const IBodyPtr& body) {
  return body && BaseObjectProperty(body, kBaseObjectMarkProperty) == zkapi::PropertyValue(true);
}

std::wstring StdSolutionBaseEditor::GetDefaultUserHint(StandartSolutionBaseObjectType role) const {
  const int id = HintId(role);
  return id ? LoadStr(id) : std::wstring();
}

void StdSolutionBaseEditor::SetUserHint(StandartSolutionBaseObjectType role, std::uint32_t sameIndex,
                                        const std::wstring& hint) {
  const std::uint32_t i = GetBaseObjectIndex(role, sameIndex);
  if (i != kNoIndex)
    m_baseObjects[i].userHint = hint;
}

std::wstring StdSolutionBaseEditor::GetUserHint(StandartSolutionBaseObjectType role, std::uint32_t sameIndex) const {
  const std::uint32_t i = GetBaseObjectIndex(role, sameIndex);
  if (i == kNoIndex || m_baseObjects[i].userHint.empty())
    return GetDefaultUserHint(role);
  return m_baseObjects[i].userHint;
}

void StdSolutionBaseEditor::AddDefaultBaseObjParams() {
  for (StandartSolutionBaseObjectType role : DefaultRoles(m_sjType))
    if (GetBaseObjectIndex(role, 0) == kNoIndex)
      m_baseObjects.push_back({IBodyPtr(), role, GetDefaultUserHint(role), 0});
}

void StdSolutionBaseEditor::RewriteDefaultBaseObjParams(StandartSolutionType type) {
  m_baseObjects.clear();
  for (StandartSolutionBaseObjectType role : DefaultRoles(type))
    m_baseObjects.push_back({IBodyPtr(), role, GetDefaultUserHint(role), 0});
}

// ---- acceptance

bool StdSolutionBaseEditor::IsGoodKnotObject(const IModelObjectPtr& object) const {
  const IModelObjectPtr feature(ZelkorAppl::GetFeatureObject(object));
  if (!feature) return false;
  const zkObj3dTypeEnum type = ZelkorAppl::GetObjectType(feature);
  if (type != o3d_UserObjectOperation) return IsKnotHostType(type);
  static const wchar_t* const kinds[] = {METALSTRUCT_GUID, PLATESTRUCT_GUID, STIFFENINGPLATE_GUID,
                                         FASTENINGELEMENT_GUID, WELDING_SINGLE_OBJ_GUID};
  return IsOneOf(KindOf(feature), kinds);
}

bool StdSolutionBaseEditor::IsGoodBaseObject(const IBodyPtr& body, StandartSolutionBaseObjectType role) const {
  const std::wstring kind = KindOf(ZelkorAppl::GetObjByBody(body));
  if (kind.empty())
    return false;
  if (role == ssbt_baseObj)
    return IsKind(kind, PLATESTRUCT_GUID) || IsKind(kind, STIFFENINGPLATE_GUID);
  return IsKind(kind, METALSTRUCT_GUID);
}

bool StdSolutionBaseEditor::IsGoodOperation(const IModelObjectPtr& object) const {
  static const wchar_t* const kinds[] = {SHAPEOPERATIONLENGTH_GUID, SHAPEOPERATIONCUT_GUID, JOINTOPERATIONCUT_GUID,
                                         SHAPEOPERATIONANGLECUT_GUID, CHAMFER_GUID, GROOVE_GUID,
                                         HOLEGROUP_GUID, SPECBLADING_GUID, ROUNDING_GUID};
  return object && IsOneOf(KindOf(object), kinds);
}

// ---- type, orientation, placement

std::wstring StdSolutionBaseEditor::GetCurrentSolutionTypeName() const {
  const int id = StandartSolutionTypeNameId(m_sjType);
  return id ? LoadStr(id) : std::wstring();
}

void StdSolutionBaseEditor::SetRotationState(RotationState state) {
  m_rotationState = state;
  m_param.m_rotationState = state;
  CalcKnotPlace();
}

KnotGeometry StdSolutionBaseEditor::ReadKnotGeometry() const {
  KnotGeometry g;
  const IBodyPtr pillarBody = GetBaseObjectBody(ssbt_pillar, 0);
  const auto pillar = ProfileOf(pillarBody);
  g.pillar = AxisOf(pillar);
  if (pillar) {
    g.pillarBegin = EndPlacement(*pillar, pillarBody, crp_buttBegin);
    g.pillarEnd = EndPlacement(*pillar, pillarBody, crp_buttEnd);
  }
  g.beam = AxisOf(ProfileOf(GetBaseObjectBody(ssbt_beam, 0)));
  if (g.beam && GetDocument())
    ZelkorAppl::TransformToWorkPart(GetDocument(), GetWorkPart(), *g.beam);
  g.secondBeam = AxisOf(ProfileOf(GetBaseObjectBody(ssbt_beam, 1)));
  g.mainBeam = AxisOf(ProfileOf(GetBaseObjectBody(ssbt_mainBeam, 0)));
  g.secondaryBeam = AxisOf(ProfileOf(GetBaseObjectBody(ssbt_secondaryBeam, 0)));
  g.link = AxisOf(ProfileOf(GetBaseObjectBody(ssbt_link, 0)));
  if (const IBodyPtr base = GetBaseObjectBody(ssbt_baseObj, 0)) {
    // A saved links joint keeps the base object's own side; applied, the
    // orientation state 1 places it on the other side.
    const bool ownSide = IsSave() || m_rotationState == rs_state0;
    MbPlacement3D local;
    if (const auto shape = GetShapeBodyParam(base); shape && shape->GetLocalPlacement(local, ownSide))
      g.baseLocal = local;
  }
  return g;
}

bool StdSolutionBaseEditor::CalcKnotPlace() {
  return CalcKnotPlacement(m_sjType, m_rotationState, ReadKnotGeometry(), m_defaultPlace);
}

std::uint32_t GetDefaultObjectMainName(const IPartPtr& part, zkObj3dTypeEnum type) {
  const IModelObjectPtr object = ZelkorAppl::GetDefaultObject(part, type);
  return object ? ZelkorAppl::LtGetMainName(IAPIObjectPtr(object)) : kNoMainName;
}

void StdSolutionBaseEditor::FillDefaultObjectNames(const IPartPtr& part, std::map<std::uint32_t, std::uint32_t>& names,
                                                   bool useOrigin, bool useAxes, bool usePlanes) const {
  std::vector<zkObj3dTypeEnum> types;
  if (usePlanes) types.insert(types.end(), {o3d_planeXOY, o3d_planeXOZ, o3d_planeYOZ});
  if (useOrigin) types.push_back(o3d_pointCS);
  if (useAxes) types.insert(types.end(), {o3d_axisOX, o3d_axisOY, o3d_axisOZ});
  for (zkObj3dTypeEnum type : types) {
    const std::uint32_t name = GetDefaultObjectMainName(part, type);
    if (name != kNoMainName) names.emplace(name, static_cast<std::uint32_t>(type));
  }
}

// ---- parameter table

ParamTableObjectType StdSolutionBaseEditor::GetParamTableObjectTypeByUid(const std::wstring& objGUID) const {
  static const std::pair<const wchar_t*, ParamTableObjectType> kinds[] = {
      {METALSTRUCT_GUID, ptot_metalStruct}, {PLATESTRUCT_GUID, ptot_plate}, {STIFFENINGPLATE_GUID, ptot_splate},
      {HOLEGROUP_GUID, ptot_hole},          {FASTENINGELEMENT_GUID, ptot_fast}};
  for (const auto& [kind, type] : kinds)
    if (IsKind(objGUID, kind))
      return type;
  return ptot_unknown;
}

void StdSolutionBaseEditor::SetParamToCurrentRow(const IModelObjectPtr& object, std::uint32_t paramType,
                                                 const AddtionalPropValue& value) {
  if (!object)
    return;
  auto it = m_currentParam.second.find(ObjectNameOf(object));
  if (it != m_currentParam.second.end() && it->second)
    it->second->SetParam(paramType, value);
}

ZelkorAppl::StorageValue StdSolutionBaseEditor::GetParamFromCurrentRow(const IModelObjectPtr& object,
                                                                       std::uint32_t paramType) const {
  if (!object)
    return {};
  auto it = m_currentParam.second.find(ObjectNameOf(object));
  return it != m_currentParam.second.end() && it->second ? it->second->GetParam(paramType) : ZelkorAppl::StorageValue();
}

void StdSolutionBaseEditor::ChangeCurrentParams(const std::wstring& rowName) {
  auto row = m_paramTable.find(rowName);
  if (row == m_paramTable.end())
    return;
  m_currentParam.first = rowName;
  m_currentParam.second.clear();
  for (const auto& [name, set] : row->second)
    if (set)
      m_currentParam.second.emplace(name, set->CreateCopy());
  m_param.m_rowName = rowName;
}

bool StdSolutionBaseEditor::RemoveCurrentRow() {
  if (m_paramTable.size() <= 1)
    return false;
  auto row = m_paramTable.find(m_currentParam.first);
  if (row == m_paramTable.end())
    return false;
  m_paramTable.erase(row);
  ChangeCurrentParams(m_paramTable.begin()->first);
  return true;
}

// The row stored is a copy: edits of the working row after it stay unsaved.
void StdSolutionBaseEditor::SaveCurrentParams() {
  KnotParamSingleData& row = m_paramTable[m_currentParam.first];
  row.clear();
  for (const auto& [name, set] : m_currentParam.second)
    if (set)
      row.emplace(name, set->CreateCopy());
}

void StdSolutionBaseEditor::SaveCurrentParamsAs(const std::wstring& name) {
  m_currentParam.first = name;
  SaveCurrentParams();
  ChangeCurrentParams(name);
}

std::vector<std::wstring> StdSolutionBaseEditor::GetParamTableRowsNames() const {
  std::vector<std::wstring> names;
  for (const auto& [name, row] : m_paramTable)
    names.push_back(name);
  return names;
}
