// The base of the cutting operations' editors.
#include "operations/OperationEditor.h"

#include "res/Ferrolan_res.h"
#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ZelkorAppl.h"
#include "operations/CuttingIds.h"
#include "operations/OperationFaces.h"
#include "zkapi/host.h"

// Tells which kind of object made a body, reads the paths of profiles, and keeps the work objects
// of a cutting command, one per operated body. ToggleBody takes the picks: it removes the entry
// IndexOfBody finds, otherwise fills an entry that names no body yet, and only then creates
// another through CreateNewObjectByConfig. An entry holds a reference that is looked up in the
// document on each call, so it can outlast its body; GetOperatedBodies drops such entries, while
// ListedObjects keeps them.
bool IsBodyOfKind(const IBodyPtr& body, const wchar_t* guid) {
  const IUserParametersPtr owner(body ? IModelObjectPtr(body->GetFeature()) : IModelObjectPtr());
  return owner && zkhost::SameGuid(owner->GetGUID(), guid);
}

bool IsProfileBody(const IBodyPtr& body) { return IsBodyOfKind(body, METALSTRUCT_GUID); }

bool IsPlateBody(const IBodyPtr& body) {
  return IsBodyOfKind(body, PLATESTRUCT_GUID) || IsBodyOfKind(body, STIFFENINGPLATE_GUID);
}

IBodyPtr PickedBody(const IAPIObjectPtr& object) { return ZelkorAppl::GetBodyObj(IModelObjectPtr(object)); }

namespace {

// The kind is checked before the feature is read as a record, so a null body or one that is no
// profile's gives nullopt, which ProfileLength and ProfileEnds turn into 0 and false.
std::optional<mardune::ProfilePath> PathOf(const IBodyPtr& body) {
  const IUserParametersPtr record(IsProfileBody(body) ? IModelObjectPtr(body->GetFeature()) : IModelObjectPtr());
  return record ? mardune::PathOfRecord(*record) : std::nullopt;
}

}  // namespace

double ProfileLength(const IBodyPtr& body) {
  const auto path = PathOf(body);
  return path ? path->Length() : 0.0;
}

// Both points are written only on success. They are the curve at its least and greatest parameter,
// so begin to end follows the direction of the path.
bool ProfileEnds(const IBodyPtr& body, MbCartPoint3D& begin, MbCartPoint3D& end) {
  const auto path = PathOf(body);
  if (!path || !path->IsStraight()) return false;
  const MbCurve3D& curve = *path->Curve();
  begin = curve.PointOn(curve.GetTMin());
  end = curve.PointOn(curve.GetTMax());
  return true;
}

ShapeOperationEditor::ShapeOperationEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {
  SetColorToBodiesEnabled(false);
}

IModelObjectPtr ShapeOperationEditor::FindModelObject(const zkapi::ObjectRef& ref) {
  auto document = GetDocument();
  return document && ref.object != 0 ? document->FindObject(ref) : IModelObjectPtr();
}

IBodyPtr ShapeOperationEditor::GetOperatedBody(std::size_t index) {
  const ISingleThreadOperationParamPtr params(GetObjectParam(std::uint64_t{index}));
  return params ? IBodyPtr(FindModelObject(params->GetOperatedObject())) : IBodyPtr();
}

// A position in this result is not a work object index. With three objects and the body of object
// 1 gone, two bodies come back, while ListedObjects still gives 0, 1, 2.
std::vector<IBodyPtr> ShapeOperationEditor::GetOperatedBodies() {
  std::vector<IBodyPtr> bodies;
  for (std::size_t i = 0; i < GetObjectsCount(); ++i)
    if (auto body = GetOperatedBody(i)) bodies.push_back(body);
  return bodies;
}

std::vector<std::size_t> ShapeOperationEditor::ListedObjects() {
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < GetObjectsCount(); ++i)
    if (const ISingleThreadOperationParamPtr params(GetObjectParam(std::uint64_t{i}));
        params && params->GetOperatedObject().object != 0)
      listed.push_back(i);
  return listed;
}

// The index must name an existing work object. Its phantom is cleared first, while the object can
// still be reached by that index.
void ShapeOperationEditor::RemoveWorkObject(std::size_t index) {
  ClearPhantom(GetWorkObjects()[index]);
  RemoveObject(std::uint64_t{index});
}

int ShapeOperationEditor::IndexOfBody(const IBodyPtr& body) {
  // A null body stops the loop before its first test, so it never matches an entry whose own body
  // is empty.
  for (std::size_t i = 0; body && i < GetObjectsCount(); ++i)
    if (zkapi::SameObject(GetOperatedBody(i), body)) return static_cast<int>(i);
  return -1;
}

bool ShapeOperationEditor::ToggleBody(const IBodyPtr& body) {
  if (!body || !IsGoodOperatedBody(body)) return false;
  if (const int index = IndexOfBody(body); index >= 0) {
    RemoveWorkObject(static_cast<std::size_t>(index));
    return true;
  }
  // The edited object's own body may be empty still (a new operation
  // object made empty by the command).
  for (std::size_t i = 0; i < GetObjectsCount(); ++i) {
    const ISingleThreadOperationParamPtr params(GetObjectParam(std::uint64_t{i}));
    if (params && params->GetOperatedObject().object == 0) {
      params->SetOperatedObject(IModelObjectPtr(body));
      return true;
    }
  }
  if (!CreateNewObjectByConfig()) return false;
  // The object just created is read back as the last one: with a count of 3 it is index 2.
  const ISingleThreadOperationParamPtr params(GetObjectParam(std::uint64_t{GetObjectsCount() - 1}));
  if (!params) return false;
  params->SetOperatedObject(IModelObjectPtr(body));
  return true;
}

bool ShapeOperationEditor::CreateNewObjectByConfig() {
  const IAPIObjectPtr params = CreateNewObject();
  if (!params) return false;
  // ToggleBody sets the operated body only after this call returns, so InitNewObject cannot count
  // on the new parameters naming a body.
  InitNewObject(params);
  return true;
}

void ShapeOperationEditor::UpdateOperationFacesHighlighting() {
  OperationFaces::UpdateOperationFacesHighlighting(*this, true);
}

void ShapeOperationEditor::SetColorToBodies(UserObjectParam&) {}

void ShapeOperationEditor::ReportBuildErrors() const {
  for (const std::wstring& reason : GetBuildErrors())
    ZelkorAppl::Error(LoadStr(cutting_ids::kNotMadeText) + L": " + reason);
}

bool ShapeOperationEditor::CreateObjectMovingEnds() {
  const Undo3DHelper undo = UndoStep();
  // The qualified call skips any override of CreateObject, so an override can call this method
  // without recursion. The undo helper stays alive through the updates below, which run whether or
  // not the build succeeded.
  const bool made = ShapeOperationEditor::CreateObject();
  for (std::size_t i = 0; i < GetObjectsCount(); ++i)
    if (const IUserObject3DPtr object{GetObjectByIndex(i)}; object && object->IsInModel()) object->Update();
  return made;
}
