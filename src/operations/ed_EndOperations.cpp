/*
 * Turns clicks on the corner points of a body into groove, chamfer and rounding objects, and moves
 * their sizes between the panel, the objects and the configuration. AcceptNewAssociationObject
 * finds or makes the object for the clicked body and toggles the point on it. Sizes set through
 * SetToAll also reach the process parameter, from which CreateNewObjectByConfig fills each new
 * object, so objects made by later clicks start with the same sizes. SynchronizeWithConfig loads
 * the stored values, and CreateObject of a create run stores them back before it hands the build
 * to ShapeEditor.
 */
#include "operations/ed_EndOperations.h"

#include <cwchar>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "gemkern/MbAxis3D.h"
#include "gemkern/MbFace.h"
#include "operations/OperationFaces.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"

namespace {

// The GUID of the object that owns the body, or an empty string when no owner with parameters is
// found, so callers need no null test of their own.
std::wstring KindOfBody(const IBodyPtr& body) {
  const IUserParametersPtr owner(ZelkorAppl::GetObjByBody(body));
  return owner ? owner->GetGUID() : std::wstring();
}

bool SameKind(const std::wstring& kind, const wchar_t* guid) { return ZelkorAppl::CompareNoCase(kind, guid) == 0; }

}  // namespace

// ---- CornerOperationEditor

CornerOperationEditor::CornerOperationEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {}

bool CornerOperationEditor::IsPlate(const IBodyPtr& body) {
  const std::wstring kind = KindOfBody(body);
  return SameKind(kind, PLATESTRUCT_GUID) || SameKind(kind, STIFFENINGPLATE_GUID);
}

bool CornerOperationEditor::IsGoodAssociationObject(const IBodyPtr& body) const {
  return body && (IsPlate(body) || SameKind(KindOfBody(body), METALSTRUCT_GUID));
}

IBodyPtr CornerOperationEditor::GetOperatedBody(const ICornerPointsParamPtr& params) const {
  const ISingleThreadOperationParamPtr single = params ? params->GetSingleThreadParam() : nullptr;
  // An object id of 0 marks an operation not yet tied to a body. A body deleted since then also
  // gives an empty result, so a caller that must tell the two cases apart has to read the
  // reference itself.
  if (!single || single->GetOperatedObject().object == 0) return {};
  return IBodyPtr(ZelkorAppl::FindObject(GetDocument(), single->GetOperatedObject()));
}

// The click goes to the first object that is tied to no body yet or already acts on this body,
// else to a new one. The result only tells whether the kind of body was accepted: it is true even
// when no object could be made.
bool CornerOperationEditor::AcceptNewAssociationObject(const IBodyPtr& body, bool begin, SpecificPointType point) {
  if (!IsGoodAssociationObject(body)) return false;
  ICornerPointsParamPtr params;
  std::uint64_t index = GetObjectsCount();
  for (std::uint64_t i = 0; i < GetObjectsCount(); ++i) {
    ICornerPointsParamPtr candidate(GetObjectParam(i));
    if (!candidate || !candidate->GetSingleThreadParam()) continue;
    // The id is read directly because an empty body could also mean a deleted one. An object whose
    // body is gone has a nonzero id and no body, so it is passed over and not reused.
    const bool unassociated = candidate->GetSingleThreadParam()->GetOperatedObject().object == 0;
    const IBodyPtr operated = GetOperatedBody(candidate);
    if (unassociated || (operated && zkapi::SameObject(operated, body))) {
      params = candidate;
      index = i;
      break;
    }
  }
  if (!params) {
    if (!CreateNewObjectByConfig()) return true;
    params = ICornerPointsParamPtr(GetObjectParam(GetObjectsCount() - 1));
    index = GetObjectsCount() - 1;
  }
  const ISingleThreadOperationParamPtr single = params ? params->GetSingleThreadParam() : nullptr;
  if (!single) return true;
  single->SetOperatedObject(IModelObjectPtr(body));
  // A plate's points are stored with begin true whatever was passed, so a plate corner has a
  // single entry: a click with begin false and then one with true on the same point add it and
  // take it out again.
  AddRemovePoint(*params, IsPlate(body) || begin, point);
  // The toggle may have taken out the last point: if P was the only entry, a second click on P
  // leaves the list empty and the whole object is dropped.
  if (params->GetPoints().empty()) RemoveObject(index);
  return true;
}

void CornerOperationEditor::AddRemovePoint(ICornerPointsParam& params, bool begin, SpecificPointType point) {
  // This is a copy of the list, so a change counts only once SetPoints has written it back.
  GroovePoints points = params.GetPoints();
  for (auto it = points.begin(); it != points.end(); ++it)
    if (it->first == point && it->second == begin) {
      points.erase(it);
      params.SetPoints(points);
      // The erase has made the iterator invalid, so the loop must be left here.
      return;
    }
  points.emplace(point, begin);
  params.SetPoints(points);
}

// An object without a body never matches here, unlike in AcceptNewAssociationObject, where an
// untied object is taken for the click.
IAPIObjectPtr CornerOperationEditor::GetParamByObj(const IBodyPtr& body) {
  if (!body) return {};
  for (std::uint64_t i = 0; i < GetObjectsCount(); ++i) {
    ICornerPointsParamPtr params(GetObjectParam(i));
    const IBodyPtr operated = GetOperatedBody(params);
    if (operated && zkapi::SameObject(operated, body)) return IAPIObjectPtr(params);
  }
  return {};
}

bool CornerOperationEditor::CreateNewObjectByConfig() {
  const IUserParametersPtr made(CreateNewObject());
  if (!made) return false;
  // The new object is taken to be the last of the list, so nothing may be added between its
  // creation and this line.
  if (IModelObjectPtr object = GetObjectByIndex(GetObjectsCount() - 1)) object->SetName(LoadStr(GetNamePrefixId()));
  // A new object takes the sizes the panel shows.
  if (const IUserParametersPtr process{GetProcessParam()})
    for (const std::wstring& key : process->GetParamKeys())
      if (auto value = process->GetParam(key)) made->SetParam(key, *value);
  return true;
}

// ---- groove and chamfer

void BaseGrooveEditor::NewSearch() {
  // The base search is restarted first; after it only the corner points of the first object are
  // cleared.
  CornerOperationEditor::NewSearch();
  if (IBaseGrooveOperationParamPtr first{GetObjectParam(std::uint64_t{0})}) first->SetPoints({});
}

void BaseGrooveEditor::SetDirection(bool direction) {
  SetToAll<IBaseGrooveOperationParam>([&](auto& p) { p.SetDirection(direction); });
}
void BaseGrooveEditor::SetLength1(double length) {
  SetToAll<IBaseGrooveOperationParam>([&](auto& p) { p.SetLength1(length); });
}
void BaseGrooveEditor::SetLength2(double length) {
  SetToAll<IBaseGrooveOperationParam>([&](auto& p) { p.SetLength2(length); });
}

void GrooveEditor::SetGrooveType(GrooveType type) {
  SetToAll<IGrooveOperationParam>([&](auto& p) { p.SetGrooveType(type); });
}
void GrooveEditor::SetRadius(double radius) {
  SetToAll<IGrooveOperationParam>([&](auto& p) { p.SetRadius(radius); });
}
void GrooveEditor::SetDiameter(double diameter) {
  SetToAll<IGrooveOperationParam>([&](auto& p) { p.SetDiameter(diameter); });
}

void GrooveEditor::SynchronizeWithConfig() {
  const FerrolanConfigPtr config = GetWorkConfig();
  // Without a configuration the present values stay. The setters are used so that each loaded
  // value lands in the edited objects and in the process parameter alike.
  if (!config) return;
  const GrooveParam& groove = config->GetGrooveParam();
  SetGrooveType(groove.m_grooveType);
  SetLength1(groove.m_length1);
  SetLength2(groove.m_length2);
  SetDiameter(groove.m_diameter);
  SetRadius(groove.m_radius);
  SetDirection(groove.m_direction);
}

bool GrooveEditor::CreateObject() {
  // One process parameter is read through two interfaces: the lengths and direction shared with
  // the chamfer, and the values only a groove has.
  const IBaseGrooveOperationParamPtr base(GetProcessParam());
  const IGrooveOperationParamPtr groove(GetProcessParam());
  const FerrolanConfigPtr config = GetWorkConfig();
  // An edit run leaves the record alone, so changing an old groove does not alter the values the
  // next new one starts with. The record is filled before the build, so the values are kept even
  // when the build fails.
  if (!IsEditProcess() && base && groove && config) {
    GrooveParam& record = config->GetGrooveParam();
    record.m_grooveType = groove->GetGrooveType();
    record.m_length1 = base->GetLength1();
    record.m_length2 = base->GetLength2();
    record.m_diameter = groove->GetDiameter();
    record.m_radius = groove->GetRadius();
    record.m_direction = base->GetDirection();
  }
  return ShapeEditor::CreateObject();
}

std::wstring GrooveEditor::GetWorkObjectGuid() const { return GROOVE_GUID; }
int GrooveEditor::GetEditCommand() const { return EDIT_CMD_GROOVE; }
int GrooveEditor::GetNamePrefixId() const { return IDS_GROOVE_NAME_PREFIX; }

void ChamferEditor::SetChamferType(ChamferType type) {
  SetToAll<IChamferOperationParam>([&](auto& p) { p.SetChamferType(type); });
}
void ChamferEditor::SetAngle(double degrees) {
  SetToAll<IChamferOperationParam>([&](auto& p) { p.SetAngle(degrees); });
}

void ChamferEditor::SynchronizeWithConfig() {
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!config) return;
  const ChamferParam& chamfer = config->GetChamferParam();
  SetChamferType(chamfer.m_chamferType);
  SetLength1(chamfer.m_length1);
  SetLength2(chamfer.m_length2);
  SetAngle(chamfer.m_angle);
  SetDirection(chamfer.m_direction);
}

bool ChamferEditor::CreateObject() {
  const IBaseGrooveOperationParamPtr base(GetProcessParam());
  const IChamferOperationParamPtr chamfer(GetProcessParam());
  const FerrolanConfigPtr config = GetWorkConfig();
  // Works as in GrooveEditor, with the angle in place of the diameter and radius. A field added to
  // the record must be copied here and in SynchronizeWithConfig, or it is lost between runs.
  if (!IsEditProcess() && base && chamfer && config) {
    ChamferParam& record = config->GetChamferParam();
    record.m_chamferType = chamfer->GetChamferType();
    record.m_length1 = base->GetLength1();
    record.m_length2 = base->GetLength2();
    record.m_angle = chamfer->GetAngle();
    record.m_direction = base->GetDirection();
  }
  return ShapeEditor::CreateObject();
}

std::wstring ChamferEditor::GetWorkObjectGuid() const { return CHAMFER_GUID; }
int ChamferEditor::GetEditCommand() const { return EDIT_CMD_CHAMFER; }
int ChamferEditor::GetNamePrefixId() const { return IDS_CHAMFER_NAME_PREFIX; }

// ---- rounding

void RoundingEditor::SetRadius(double radius) {
  SetToAll<IRoundingOperationParam>([&](auto& p) { p.SetRadius(radius); });
}

void RoundingEditor::SynchronizeWithConfig() {
  if (const FerrolanConfigPtr config = GetWorkConfig()) SetRadius(config->GetRoundingParam().m_radius);
}

bool RoundingEditor::CreateObject() {
  const IRoundingOperationParamPtr process(GetProcessParam());
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!IsEditProcess() && process && config) config->GetRoundingParam().m_radius = process->GetRadius();
  return ShapeEditor::CreateObject();
}

void RoundingEditor::UpdateOperationFacesHighlighting() {
  // The rounded faces lie on the cylinders of the rounding's tools.
  for (UserObjectParam& object : GetWorkObjects()) {
    // Emptied before any test can skip the object, so one whose body is gone keeps no faces from
    // an earlier call.
    object.m_operationFaces.clear();
    const IRoundingOperationParamPtr params(object.m_params);
    const IBodyPtr body = GetOperatedBody(ICornerPointsParamPtr(params));
    const ISpecificPoints3DParamPtr points = mardune::SpecificPointsOfBody(body);
    if (!points) continue;
    for (const auto& [point, begin] : params->GetPoints()) {
      // A point without a frame gives an empty list of tools and so adds no faces. The error text
      // is dropped, since this method only displays.
      const std::optional<mardune::CornerFrame> frame = mardune::CornerFrameOf(*points, point, begin);
      std::wstring error;
      for (const SPtr<MbSolid>& tool : frame ? mardune::RoundingTools(*frame, params->GetRadius(), error)
                                             : std::vector<SPtr<MbSolid>>()) {
        std::vector<SPtr<MbFace>> faces;
        tool->GetFaces(faces);
        MbAxis3D axis;
        double radius = 0;
        // Only cylindrical faces pass this test, which keeps a tool's flat faces out of the
        // overlay; the axis and radius themselves are not used.
        for (const SPtr<MbFace>& face : faces)
          if (face->GetCylinderAxis(axis, radius)) object.m_operationFaces.push_back(face);
      }
    }
  }
  OperationFaces::UpdateOperationFacesHighlighting(*this, true);
}

std::wstring RoundingEditor::GetWorkObjectGuid() const { return ROUNDING_GUID; }
int RoundingEditor::GetEditCommand() const { return EDIT_CMD_ROUNDING; }
int RoundingEditor::GetNamePrefixId() const { return IDS_ROUNDING_PREFIX; }
