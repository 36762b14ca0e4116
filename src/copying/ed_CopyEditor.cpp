#include "copying/ed_CopyEditor.h"

#include <climits>
#include <optional>
#include <utility>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/RecordMove.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kCopyNotBuiltText = 18700;  // the plug-in's text, asked for by number

// Positions of a copy and of the object found at its place agree to this.
constexpr double kPlaceTolerance = 1e-6;

bool IsKindIn(const IModelObjectPtr& object, std::initializer_list<const wchar_t*> kinds) {
  const IUserParametersPtr record(ZelkorAppl::GetFeatureObject(object));
  if (!record) return false;
  const std::wstring guid = record->GetGUID();
  for (const wchar_t* kind : kinds)
    if (ZelkorAppl::CompareNoCase(guid, kind) == 0) return true;
  return false;
}

IUserParametersPtr RecordOf(const UserObjectParam& copy) { return GetParameterRecord(copy.m_params); }

}  // namespace

std::optional<CopyOneReferenceData> FindCopyOf(const CopyReferencePairs& pairs, std::int64_t sourceMain) {
  for (const auto& [source, copy] : pairs)
    if (source.m_mainID == sourceMain) return copy;
  return std::nullopt;
}

// ---- CopyEditor

CopyEditor::CopyEditor(ShapeMngPtr owner, bool editProc) : FerrolanShapeEditor(std::move(owner), editProc) {}

CopyEditor::~CopyEditor() = default;

bool CopyEditor::IsGoodAssociationObject(const IModelObjectPtr& object) {
  return IsKindIn(object, {METALSTRUCT_GUID, PLATESTRUCT_GUID, STIFFENINGPLATE_GUID, KNEE_PLATE_GUID,
                           BUTT_KNEE_PLATE_GUID});
}

bool CopyEditor::IsGoodOperation(const IModelObjectPtr& object) {
  return IsKindIn(object, {SHAPEOPERATIONLENGTH_GUID, SHAPEOPERATIONCUT_GUID, JOINTOPERATIONCUT_GUID,
                           SHAPEOPERATIONANGLECUT_GUID, CHAMFER_GUID, GROOVE_GUID, HOLEGROUP_GUID, SPECBLADING_GUID,
                           ROUNDING_GUID});
}

std::size_t CopyEditor::GetCopyObjIndex(const IModelObjectPtr& object) const {
  for (std::size_t i = 0; i < m_copyObjects.size(); ++i)
    if (object && zkapi::SameObject(m_copyObjects[i], object)) return i;
  return SIZE_MAX;
}

std::int32_t CopyEditor::GetObjTreeIndex(const IModelObjectPtr& object) const {
  return ZelkorAppl::LtGetObjectTreeIndex(IAPIObjectPtr(object));
}

std::vector<IModelObjectPtr> CopyEditor::GetObjOperations(const IModelObjectPtr& object) const {
  std::vector<IModelObjectPtr> operations;
  for (const IModelObjectPtr& operation : ZelkorAppl::SubFeatureCollection(ZelkorAppl::GetFeatureObject(object)))
    if (IsGoodOperation(operation)) operations.push_back(operation);
  return operations;
}

std::int32_t CopyEditor::GetLastThreadObjIndex(const IModelObjectPtr& object) const {
  const auto operations = GetObjOperations(object);
  return GetObjTreeIndex(operations.empty() ? object : operations.back());
}

void CopyEditor::AddTreeObj(std::int32_t index, const IModelObjectPtr& object) {
  const auto found = m_treeCopiedObjs.find(index);
  if (found != m_treeCopiedObjs.end()) {
    ++found->second.first;
    return;
  }
  m_treeCopiedObjs.emplace(index, std::make_pair(std::uint16_t(1), object));
}

void CopyEditor::RemoveTreeObj(std::int32_t index) {
  const auto found = m_treeCopiedObjs.find(index);
  if (found == m_treeCopiedObjs.end()) return;
  if (--found->second.first == 0) m_treeCopiedObjs.erase(found);
}

void CopyEditor::AddOrRemoveObj(const IModelObjectPtr& object) {
  const std::size_t at = GetCopyObjIndex(object);
  const std::int32_t index = GetObjTreeIndex(object);
  if (index < 0) return;
  const auto operations = GetObjOperations(object);
  if (at == SIZE_MAX) {
    m_copyObjects.push_back(object);
    AddTreeObj(index, object);
    for (const auto& operation : operations) AddTreeObj(GetObjTreeIndex(operation), operation);
  } else {
    RemoveTreeObj(index);
    for (const auto& operation : operations) RemoveTreeObj(GetObjTreeIndex(operation));
    m_copyObjects.erase(m_copyObjects.begin() + static_cast<std::ptrdiff_t>(at));
  }
  SynchronizeNewObjects();
}

void CopyEditor::SetBasePoint(CopyPointPtr point) {
  m_basePoint = std::move(point);
  SynchronizeNewObjects();
}

CopyPointPtr CopyEditor::GetBasePoint(MbCartPoint3D& point) {
  point = MbCartPoint3D();
  if (m_basePoint) {
    m_basePoint->GetPoint(point, GetDocument());
    return m_basePoint;
  }
  if (m_copyObjects.empty()) return {};
  const IUserParametersPtr record(ZelkorAppl::GetFeatureObject(m_copyObjects.front()));
  if (const auto base = record ? mardune::RecordBasePoint(*record) : std::nullopt) point = *base;
  return {};
}

void CopyEditor::GetHighlightObjs(std::vector<IModelObjectPtr>& objects) const {
  for (const auto& [index, entry] : m_treeCopiedObjs) objects.push_back(entry.second);
}

void CopyEditor::NewSearch() {
  StopEditing();
  m_copyObjects.clear();
  m_treeCopiedObjs.clear();
  SetBasePoint({});
}

// ---- prepared copies

void CopyEditor::PrepareTarget(CopyTarget& target) {
  DropTarget(target);
  const MbVector3D shift = GetShift(target);
  for (const auto& [index, entry] : m_treeCopiedObjs) {
    const IUserObject3DPtr source(entry.second);
    const IUserParametersPtr record = source ? source->CloneParameters() : IUserParametersPtr();
    if (!record) continue;
    mardune::MoveRecord(*record, shift);
    UserObjectParam copy;
    copy.m_params = MakeParameterObject(record);
    target.copies.emplace(index, std::move(copy));
  }
}

void CopyEditor::DropTarget(CopyTarget& target) {
  for (auto& [index, copy] : target.copies) ShapeEditor::ClearPhantom(copy);
  target.copies.clear();
}

void CopyEditor::SynchronizeNewObjects() {
  for (CopyTarget& target : m_targets) PrepareTarget(target);
}

void CopyEditor::StopEditing() {
  for (CopyTarget& target : m_targets) DropTarget(target);
  ShapeEditor::StopEditing();
}

bool CopyEditor::ShowChainPhantom(CopyTarget& target, const IModelObjectPtr& object) {
  const auto shown = target.copies.find(GetLastThreadObjIndex(object));
  if (shown == target.copies.end()) return true;
  std::vector<IUserParametersPtr> chain;
  std::vector<std::int32_t> indices = {GetObjTreeIndex(object)};
  for (const IModelObjectPtr& operation : GetObjOperations(object)) indices.push_back(GetObjTreeIndex(operation));
  for (const std::int32_t index : indices)
    if (const auto copy = target.copies.find(index); copy != target.copies.end())
      chain.push_back(GetParameterRecord(copy->second.m_params));
  return ShapeEditor::ShowChainPhantom(shown->second, chain, object);
}

bool CopyEditor::ShowPhantom() {
  HidePhantom();
  bool result = true;
  for (const IModelObjectPtr& object : m_copyObjects)
    for (CopyTarget& target : m_targets) result = ShowChainPhantom(target, object) && result;
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
  return result;
}

void CopyEditor::HidePhantom() {
  for (CopyTarget& target : m_targets)
    for (auto& [index, copy] : target.copies)
      if (copy.m_sectionPhantom) copy.m_sectionPhantom->Show(false);
  SetResultNull();
}

void CopyEditor::ClearPhantom() {
  for (CopyTarget& target : m_targets)
    for (auto& [index, copy] : target.copies) ShapeEditor::ClearPhantom(copy);
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
}

// ---- creation

bool CopyEditor::CreateObject() {
  const IPartPtr part = GetWorkPart();
  if (!part) return false;
  Undo3DHelper undo(GetDocument(), false, L"Copy");
  bool ok = true;
  for (CopyTarget& target : m_targets) {
    // Each target's copies are linked among themselves only.
    CopyReferencePairs pairs;
    ok = CreateTarget(target, pairs) && ok;
  }
  SynchronizeNewObjects();
  ZelkorAppl::RefreshWindow(GetDocument());
  return ok;
}

bool CopyEditor::CreateTarget(CopyTarget& target, CopyReferencePairs& pairs) {
  const IPartPtr part = GetWorkPart();
  const MbVector3D shift = GetShift(target);
  PrepareTarget(target);
  bool ok = true;
  for (auto& [index, copy] : target.copies) {
    const auto entry = m_treeCopiedObjs.find(index);
    const IModelObjectPtr source = entry == m_treeCopiedObjs.end() ? IModelObjectPtr() : entry->second.second;
    const IUserParametersPtr record = RecordOf(copy);
    if (!source || !record) continue;
    FindRefs(*record, pairs, shift);
    const IUserObject3DPtr made = part->CreateUserObject(record->GetGUID(), record->GetTypeNumber());
    if (!made || !made->SetParameters(record)) {
      ok = false;
      continue;
    }
    CopyName(source, IModelObjectPtr(made));
    const IFeaturePtr feature(made);
    if (!part->AddObject(made) || !feature || !feature->IsValid()) {
      // A copy that does not build is taken out again and named to the user.
      part->RemoveObject(IModelObjectPtr(made));
      ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(kCopyNotBuiltText), {source->GetName()}));
      ok = false;
      continue;
    }
    copy.m_object = IModelObjectPtr(made);
    CopyColor(source, copy.m_object);
    // What the copy's record lacks of the source's is written now and the
    // copy built again at once, while nothing stands on it yet: a record
    // left changed would be built again only at the end, under the copies
    // built on it meanwhile (a rib on a copied beam then loses its faces).
    const bool designation = CopyDesignation(source, copy.m_object);
    const bool mass = CopyMassInertia(source, copy.m_object);
    const bool spc = CopyCreateSpcObj(source, copy.m_object);
    if (designation || mass || spc) copy.m_object->Update();
    pairs.push_back({{static_cast<std::int64_t>(source->GetRef().object), index},
                     {static_cast<std::int64_t>(made->GetRef().object), GetObjTreeIndex(IModelObjectPtr(made))}});
  }
  return ok;
}

void CopyEditor::FindRefs(IUserParameters& record, const CopyReferencePairs& pairs, const MbVector3D& shift) const {
  mardune::ChangeReferences(record, [&](zkapi::ObjectRef& ref) { FindRef(ref, pairs, shift); });
}

void CopyEditor::FindRef(zkapi::ObjectRef& ref, const CopyReferencePairs& pairs, const MbVector3D& shift) const {
  if (const auto copy = FindCopyOf(pairs, ref.object)) {
    ref.object = static_cast<std::uint32_t>(copy->m_mainID);
    return;
  }
  const IPartPtr part = GetWorkPart();
  const IModelObjectPtr referenced = ZelkorAppl::FindObject(GetDocument(), zkapi::ObjectRef{ref.object});
  const IUserParametersPtr original(referenced);
  if (!part || !original) return;
  const bool point = ZelkorAppl::IsPoint(referenced);
  // A point that falls on an insert point: the insert point.
  if (const auto at = point ? ZelkorAppl::GetPointOfObj(referenced) : std::nullopt) {
    for (const CopyPointPtr& insert : InsertPoints()) {
      const IModelObjectPtr object = insert ? insert->GetHighlightObj() : IModelObjectPtr();
      const auto there = object ? ZelkorAppl::GetPointOfObj(object) : std::nullopt;
      if (there && there->DistanceToPoint(*at + shift) <= kPlaceTolerance) {
        ref.object = object->GetRef().object;
        return;
      }
    }
  }
  // The object like it at the new place.
  for (const IModelObjectPtr& candidate : part->GetModelObjects()) {
    const IUserParametersPtr other(candidate);
    if (other && mardune::IsMovedRecord(*original, *other, shift, kPlaceTolerance)) {
      ref.object = candidate->GetRef().object;
      return;
    }
  }
  // A point found nowhere goes (the copy keeps its own moved position), and
  // so does a member or operation of ours: a copy never acts on an object
  // left at the old place. A plane or another construction object stays.
  if (point || IsGoodAssociationObject(referenced) || IsGoodOperation(referenced)) ref.object = 0;
}

void CopyEditor::CopyName(const IModelObjectPtr& source, const IModelObjectPtr& copy) const {
  const std::wstring name = source->GetName();
  copy->SetName(ZelkorAppl::IndexName(name, ZelkorAppl::NextEntityIndex(GetWorkPart(), o3d_UserObjectOperation, name),
                                      true));
}

namespace {

// The first bodies of a source and its copy; nullopt when either has none.
std::optional<std::pair<IBodyPtr, IBodyPtr>> FirstBodies(const IModelObjectPtr& source, const IModelObjectPtr& copy) {
  const auto from = ZelkorAppl::GetResultBodies(source, true);
  const auto to = ZelkorAppl::GetResultBodies(copy, true);
  if (from.empty() || to.empty() || !from.front() || !to.front()) return std::nullopt;
  return std::make_pair(from.front(), to.front());
}

}  // namespace

void CopyEditor::CopyColor(const IModelObjectPtr& source, const IModelObjectPtr& copy) const {
  const auto bodies = FirstBodies(source, copy);
  const IColorParamPtr sourceColor(bodies ? bodies->first : IBodyPtr()), copyColor(bodies ? bodies->second : IBodyPtr());
  if (!sourceColor || !copyColor) return;
  copyColor->SetUseColor(sourceColor->GetUseColor());
  copyColor->SetColor(sourceColor->GetColor());
  bodies->second->Update();
}

bool CopyEditor::CopyDesignation(const IModelObjectPtr& source, const IModelObjectPtr& copy) const {
  const auto bodies = FirstBodies(source, copy);
  if (!bodies) return false;
  const auto markingOf = [](const IBodyPtr& body) {
    return ZelkorAppl::GetPropertyValue(body, true, ZelkorAppl::kMarkingPropertyId, L"", nullptr, nullptr);
  };
  const zkapi::PropertyValue marking = markingOf(bodies->first);
  if (marking == markingOf(bodies->second)) return false;
  ZelkorAppl::SetPropertyValue(bodies->second, marking, true, ZelkorAppl::kMarkingPropertyId, L"", nullptr, nullptr);
  bodies->second->Update();
  return true;
}

bool CopyEditor::CopyMassInertia(const IModelObjectPtr& source, const IModelObjectPtr& copy) const {
  const auto bodies = FirstBodies(source, copy);
  const IUserParametersPtr from(source), to(copy);
  if (!bodies || !from || !to) return false;
  const auto density = from->GetParam(ZelkorAppl::kMassDensityKey);
  const auto material = from->GetParam(ZelkorAppl::kMassMaterialKey);
  const double* value = density ? std::get_if<double>(&*density) : nullptr;
  // The source's mass comes from its section or sheet: so does the copy's.
  if (!value) return false;
  const std::wstring* name = material ? std::get_if<std::wstring>(&*material) : nullptr;
  if (to->GetParam(ZelkorAppl::kMassDensityKey) == density && to->GetParam(ZelkorAppl::kMassMaterialKey) == material)
    return false;
  ZelkorAppl::SetMassInertiaParams(copy, true, *value, 0.0, name ? *name : std::wstring(), true);
  bodies->second->Update();
  return true;
}

bool CopyEditor::CopyCreateSpcObj(const IModelObjectPtr& source, const IModelObjectPtr& copy) const {
  const auto bodies = FirstBodies(source, copy);
  if (!bodies) return false;
  const bool create = ZelkorAppl::GetBodyCreateSpcObject(bodies->first);
  if (create == ZelkorAppl::GetBodyCreateSpcObject(bodies->second)) return false;
  ZelkorAppl::SetBodyCreateSpcObject(bodies->second, create);
  bodies->second->Update();
  return true;
}

// ---- CopyEditorInPoints

void CopyEditorInPoints::GetInsertPoints(std::vector<CopyPointPtr>& points) const { points = InsertPoints(); }

std::vector<CopyPointPtr> CopyEditorInPoints::InsertPoints() const {
  std::vector<CopyPointPtr> points;
  for (const CopyTarget& target : m_targets) points.push_back(target.point);
  return points;
}

void CopyEditorInPoints::ClearInsertPoints() {
  for (CopyTarget& target : m_targets) DropTarget(target);
  m_targets.clear();
}

CopyPointPtr CopyEditorInPoints::FindPoint(const CopyPointPtr& point) const {
  if (!point) return {};
  for (auto target = m_targets.rbegin(); target != m_targets.rend(); ++target)
    if (target->point && *target->point == *point) return target->point;
  return {};
}

void CopyEditorInPoints::AddOrRemovePoint(const CopyPointPtr& point) {
  if (!point) return;
  if (const CopyPointPtr listed = FindPoint(point)) {
    for (auto target = m_targets.begin(); target != m_targets.end(); ++target)
      if (target->point == listed) {
        DropTarget(*target);
        m_targets.erase(target);
        return;
      }
    return;
  }
  m_targets.push_back(CopyTarget{point, {}});
  PrepareTarget(m_targets.back());
}

void CopyEditorInPoints::GetHighlightObjs(std::vector<IModelObjectPtr>& objects) const {
  CopyEditor::GetHighlightObjs(objects);
  for (const CopyTarget& target : m_targets)
    if (IModelObjectPtr object = target.point ? target.point->GetHighlightObj() : IModelObjectPtr()) objects.push_back(object);
}

MbVector3D CopyEditorInPoints::GetShift(const CopyTarget& target) {
  MbCartPoint3D base, to;
  GetBasePoint(base);
  if (!target.point || !target.point->GetPoint(to, GetDocument())) to = MbCartPoint3D();
  return to - base;
}

// ---- CopyEditorInPlace

CopyEditorInPlace::CopyEditorInPlace(ShapeMngPtr owner, bool editProc) : CopyEditor(std::move(owner), editProc) {
  m_targets.push_back(CopyTarget{});
}

void CopyEditorInPlace::SetNewObjectsPlace(const MbPlacement3D& place) {
  SetCurrentNewObjectsPlace(m_copyPlace);
  m_copyPlace = place;
  SynchronizeNewObjects();
}

void CopyEditorInPlace::AddOrRemoveObj(const IModelObjectPtr& object) {
  const bool wasEmpty = !IsCopyObjects();
  CopyEditor::AddOrRemoveObj(object);
  if (!wasEmpty || !IsCopyObjects()) return;
  MbCartPoint3D base;
  GetBasePoint(base);
  MbPlacement3D place;
  place.SetOrigin(base);
  SetNewObjectsPlace(place);
}

MbVector3D CopyEditorInPlace::GetShift(const CopyTarget&) {
  MbCartPoint3D base;
  GetBasePoint(base);
  return m_copyPlace.GetOrigin() - base;
}
