/*
 * Runs two interactive copy commands that gather objects, an optional base point and either insert
 * points or a manipulator place, and hand them to a copy editor that builds the copies. Mouse
 * picks, panel buttons, frame selections and points made on the spot all meet in HandleObject,
 * which reads m_processState to decide what a pick means, so the state has to be set before a pick
 * arrives. After a change Refresh brings panel, phantom, highlighting and manipulator back in line
 * with the editor, which holds the chosen data. EndProcess creates the copies and then either
 * restarts the command or tears it down.
 */
#include "copying/vp_CopyStructures.h"

#include <cmath>

#include "gemkern/MbAxis3D.h"
#include "mardune/ObjectLookup.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"
#include "zkapi/macro.h"

namespace {

// The two field ids are also the first of three consecutive resource ids, because
// AddSelectionField passes id, id + 1 and id + 2 to the panel.
constexpr int kPointsField = IDS_POINTS_NAME;        // the insert points
constexpr int kBasePointField = IDS_OBJECT_BASE_NAME;  // the base point
constexpr int kObjectsList = IDS_OBJECTS;            // the objects to copy
constexpr int kRemoveButton = 2;                     // the fields' clear button
constexpr int kChooseButton = 0;                     // makes the field the one picks fill
constexpr int kRemoveTip = 30313;
constexpr int kNewPointButton = 30411;
constexpr int kNewPointImage = 57760;
constexpr int kNewPointTip = 30412;
constexpr int kEditCheckCaption = 30301;
constexpr int kCopyByPlaceCommand = COPY_IN_PLACE_COMMAND;
constexpr int kPlaceManipulator = 10016;
constexpr COLORREF kBasePointColor = 255;
constexpr double kBasePointSize = 2.7;
// Radians in one degree; a turn of 90 degrees becomes about 1.5708.
constexpr double kDegree = 0.017453292519943295;

// The model object a pick stands for: the object, or the one owning the body.
IModelObjectPtr PickedModelObject(const IAPIObjectPtr& object) {
  // An object that is not a body stands for itself. A body goes on to the lookup of its owner
  // below, and an empty pick gives an empty result, so callers have to test for it.
  if (IModelObjectPtr model{object}; model && model->GetObjectType() != o3d_body) return model;
  const IBodyPtr body(object);
  return body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr(object);
}

// The macro an applied standard solution groups its objects under; empty
// for any other object.
IMacroObject3DPtr MacroOf(const IModelObjectPtr& object) {
  // The first conversion fails for anything but a user object, and the second gives an empty
  // pointer when the parameter object is no macro. A caller can therefore use the result directly
  // as the test for a standard solution.
  const IUserObject3DPtr user(object);
  return user ? IMacroObject3DPtr(user->GetParameterObject()) : IMacroObject3DPtr();
}

// Builds a check box edit whose tick marks the field that picks go to. Both point fields come from
// here, so their buttons share ids, and a handler must compare the control's id as well as the
// button's.
IPropertyControlPtr AddSelectionField(PropertyManagerObject& panel, int id) {
  IPropertyEditPtr field = panel.CreateEdit(zkControlEditCheckBox, false, kEditCheckCaption);
  panel.InitPropertyControl(field, id, id + 1, id + 2, true, zkNameAlwaysVisible, true);
  panel.AddAdditionalButton(field, kNewPointButton, kNewPointImage, kNewPointTip, 0);
  return field;
}

// Does nothing when the panel has no such control, so it can be called before the controls exist.
void ShowField(PropertyManagerObject& panel, int id, const std::wstring& text, bool active) {
  if (IPropertyEditPtr field{panel.GetPropertyControl(id)}) {
    field->SetText(text);
    field->SetChecked(active);
  }
}

}  // namespace

// ---- the shared process

CopyStructures::CopyStructures(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind)
    : FerrolanBaseProcess(kind == ptCopyStructuresByPlace ? ShapeEditorPtr(std::make_shared<CopyEditorInPlace>(mng, false))
                          : kind == ptCopyStructuresByPoints ? ShapeEditorPtr(std::make_shared<CopyEditorInPoints>(mng, false))
                                                             : ShapeEditorPtr(),
                          kind, IModelObjectPtr(), false) {}

CopyStructures::~CopyStructures() = default;

// Null when the process has no editor, as happens for a kind that is neither of the two copies in
// the constructor. Callers test the result before using it.
CopyEditor* CopyStructures::GetCopyEditor() const { return dynamic_cast<CopyEditor*>(GetEditor().get()); }

// The state is stored even when there is no 3D process yet; the selection mode is then left unset.
// Go through this method rather than assigning m_processState, or the host's selection mode falls
// out of step with what the filter accepts.
void CopyStructures::SetProcessState(CopyStructuresState state) {
  m_processState = state;
  if (IProcess3DPtr process = GetProcess3D()) process->SetSelectionMode(state == cs_copyObjects ? 2 : 0);
}

// Gives up before anything is advised or created if there is no editor or the panel can't be
// prepared. The loop flag is set for both commands; whether one really goes on after a copy is
// settled by CanStopProcessByOk in EndProcess.
void CopyStructures::RunProcess() {
  const IZelkorDocument3DPtr document = GetDocument();
  if (!GetCopyEditor() || !PreparePanelProcess(document, true, LoadStr(IDS_COPY_PROCESS_HINT))) return;
  GetProcess()->SetResModule(GetResModule());
  GetProcess()->SetContextMenu(CreateContextMenu());
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  CreateManipulators();
  CreateOtherSpecificStructSpecificPointsControl();
  SetProcessState(cs_copyObjects);
  SetLoopProc(true);
  StartProcess(false);
}

bool CopyStructures::Run() {
  BaseProcess::Run();
  // What was selected before the command started is offered as picked.
  if (const IZelkorDocument3DPtr document = GetDocument())
    if (ISelectionManagerPtr selection = document->GetSelectionManager()) {
      // Earlier selections pass the same filter as live picks. The state is still the one for
      // objects, so a selected point is not taken as a base or insert point.
      for (const auto& selected : selection->GetSelected()) {
        bool highlight = false;
        if (ProcessFilter(IAPIObjectPtr(selected), highlight)) HandleObject(PickedModelObject(IAPIObjectPtr(selected)));
      }
      selection->UnselectAll();
    }
  Refresh();
  return true;
}

// UpdateControls is virtual, so the points command refreshes its own field here too. Call this
// after the editor has changed, since each step reads the editor's present data.
void CopyStructures::Refresh() {
  UpdateControls();
  ShowPhantom(false);
  UpdateHighLighting();
  UpdateManipulators();
  SetProcessHintAndMenu();
}

std::wstring CopyStructures::GetHint() {
  switch (m_processState) {
    case cs_insertPoint: return LoadStr(IDS_POINTS_HINT);
    case cs_basePoint: return LoadStr(IDS_POINT_BASE_PROCESS_HINT);
    default: return LoadStr(IDS_COPY_PROCESS_HINT);
  }
}

int CopyStructures::GetFirstTabID() { return IDS_COPY_IN_POINTS_TAB; }
int CopyStructures::GetFirstTabBmpImage() { return IDS_COPY_IN_POINTS_TAB; }

bool CopyStructures::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), CommandId());
  return true;
}

// Works out the state from what is chosen but does not switch to it; that is left to
// SetProcessState.
CopyStructuresState CopyStructures::CalcProcessState() {
  const CopyEditor* editor = GetCopyEditor();
  return editor && editor->IsCopyObjects() ? cs_basePoint : cs_copyObjects;
}

// Confirming needs a started process and at least one object. A base point is not required,
// because the editor supplies a position when none was picked.
void CopyStructures::SetEnterEnable() {
  const CopyEditor* editor = GetCopyEditor();
  m_enterEnable = IsStarted() && editor && editor->IsCopyObjects();
}

// Answers only for this command's own id. The item is ticked when the document asked about is the
// one this process runs in.
bool CopyStructures::ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  if (commandId != CommandId()) return false;
  const IZelkorDocument3DPtr own = GetDocument();
  checked = own && document && zkapi::SameObject(own, document);
  enable = true;
  return true;
}

bool CopyStructures::ContextMenuClick(int itemId) {
  switch (itemId) {
    case CM_COPY_OBJECTS: SetProcessState(cs_copyObjects); break;
    case CM_COPY_POINTS: SetProcessState(cs_insertPoint); break;
    case CM_COPY_BASE_POINT: SetProcessState(cs_basePoint); break;
    default: return false;
  }
  // Only the direction of the next pick has changed, not the chosen data, so the phantom and
  // highlighting are left as they are.
  UpdateControls();
  SetProcessHintAndMenu();
  return true;
}

// ---- picks

bool CopyStructures::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  const IModelObjectPtr model = PickedModelObject(object);
  bool accepted = false;
  if (model && m_processState == cs_copyObjects) {
    // Both the picked object and the feature it belongs to must be suitable for copying. A
    // standard solution passes on its macro alone, since HandleCopyObj later tests its members one
    // by one.
    const IModelObjectPtr feature(ZelkorAppl::GetFeatureObject(model));
    accepted = (CopyEditor::IsGoodAssociationObject(feature) && CopyEditor::IsGoodAssociationObject(model)) ||
               MacroOf(feature);
  } else if (model && (m_processState == cs_insertPoint || m_processState == cs_basePoint)) {
    // Besides point objects, the characteristic points of a profile or plate count, which is why
    // an object that is no point itself can still be accepted here.
    accepted = ZelkorAppl::IsPoint(model) || FilterOtherSpecificStructSpecificPoint(object, false);
  }
  highlight = accepted;
  return accepted;
}

bool CopyStructures::MouseMove(IModelObjectPtr object) {
  // The flag is used up by the first call, so further calls do nothing until it is set again.
  // Specific points are looked for only while a point is being picked.
  if (!m_moveFlag) return false;
  m_moveFlag = false;
  if (m_processState != cs_insertPoint && m_processState != cs_basePoint) return false;
  return PickInOtherSpecificStructSpecificPoint(object, false);
}

bool CopyStructures::MouseDown(IAPIObjectPtr object) {
  const IModelObjectPtr model = PickedModelObject(object);
  // A click that hit no object still counts when m_clickFlag is set, because it may have landed on
  // a displayed specific point. HandleObject must therefore cope with an empty object.
  if (!model && !m_clickFlag) return false;
  m_clickFlag = false;
  if (!HandleObject(model)) return false;
  Refresh();
  return true;
}

bool CopyStructures::CreateTakeObject(IModelObjectPtr object) {
  // The base class gets the first chance at the object; only one it declines is treated as a pick.
  if (BaseProcess::CreateTakeObject(object)) return true;
  // The new point button: the point the user made is picked for the field.
  if (!object || !HandleObject(object)) return false;
  Refresh();
  return true;
}

// Does not take the point at once but leaves it in m_clickedPoint, where GetCopyPoint collects it
// after the click has been processed.
void CopyStructures::SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) {
  m_clickedPoint = std::make_shared<CopyPoint>(IAPIObjectPtr(body), point, begin);
}

// A point object is used directly, with sp_Unknown since it is no specific point of a body.
// Otherwise the click is passed on and the answer comes back through
// SetOtherMetalStructPositionPoint.
CopyPointPtr CopyStructures::GetCopyPoint(const IModelObjectPtr& object) {
  if (object && ZelkorAppl::IsPoint(object)) return std::make_shared<CopyPoint>(IAPIObjectPtr(object), sp_Unknown, true);
  // Cleared first so that a point left from an earlier click can't be returned for this one.
  m_clickedPoint.reset();
  // A click on a specific point of the profile or plate whose points show.
  if (!ClickInOtherSpecificStructSpecificPoint(false, true)) return {};
  // Moving the pointer out leaves the member empty. The result is also empty if the click was
  // accepted but no point was reported, and callers treat that as a pick not taken.
  return std::move(m_clickedPoint);
}

// Handles the states both commands share. In cs_insertPoint it returns false, which lets the
// points command's override deal with the pick.
bool CopyStructures::HandleObject(const IModelObjectPtr& object) {
  CopyEditor* editor = GetCopyEditor();
  if (!editor) return false;
  if (m_processState == cs_basePoint) {
    CopyPointPtr point = GetCopyPoint(object);
    if (!point) return false;
    editor->SetBasePoint(std::move(point));
    return true;
  }
  if (m_processState != cs_copyObjects || !object) return false;
  // The whole feature is copied rather than the picked part of it; the object itself serves when
  // it has no feature.
  const IModelObjectPtr feature(ZelkorAppl::GetFeatureObject(object));
  return HandleCopyObj(feature ? feature : object);
}

// Toggles: picking an object already in the list takes it out. The result says whether the pick
// was used, not whether the object is now in the list.
bool CopyStructures::HandleCopyObj(const IModelObjectPtr& object) {
  CopyEditor* editor = GetCopyEditor();
  if (!editor) return false;
  // An applied standard solution: each object of it that can be copied is
  // taken in (or out) as if picked.
  if (const IMacroObject3DPtr macro = MacroOf(object)) {
    bool taken = false;
    // The recursive call stands before the or, so it runs for each member; the other way round,
    // the first success would skip the rest. Members toggle separately: if A of A, B and C is
    // already chosen, picking the solution leaves B and C.
    for (const zkapi::ObjectRef& ref : macro->GetObjects())
      taken = HandleCopyObj(ZelkorAppl::FindObjectBeside(object, ref)) || taken;
    return taken;
  }
  if (!CopyEditor::IsGoodAssociationObject(object)) return false;
  editor->AddOrRemoveObj(object);
  std::vector<IModelObjectPtr> objects;
  editor->GetCopyObjects(objects);
  // The last row becomes current after an addition or a removal: with three objects left the index
  // is 2, with none it is 0.
  m_currentObj = objects.empty() ? 0 : static_cast<std::int32_t>(objects.size() - 1);
  return true;
}

// Resolves each object to its feature before looking it up, because the editor's list holds
// features. The panel and phantom are refreshed once for the whole group, and not at all if
// nothing was taken.
bool CopyStructures::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  CopyEditor* editor = GetCopyEditor();
  if (!editor) return false;
  bool taken = false;
  for (const auto& object : objects) {
    const IModelObjectPtr model = PickedModelObject(IAPIObjectPtr(object));
    const IModelObjectPtr feature(model ? ZelkorAppl::GetFeatureObject(model) : IFeaturePtr());
    // A frame adds objects; it never takes one out.
    if (model && editor->GetCopyObjIndex(feature ? feature : model) == SIZE_MAX) taken = HandleObject(model) || taken;
  }
  if (taken) Refresh();
  return taken;
}

// ---- the panel

void CopyStructures::CreateObjectsControls() {
  IPropertyEditListPtr list = CreateEditList();
  InitPropertyControl(list, kObjectsList, IDS_OBJECTS_HINT, IDS_OBJECTS_TIPS, true, zkNameAlwaysVisible, true);
  AddAdditionalButton(list, kRemoveButton, 0, kRemoveTip, 0);
  CreateSeparator(zkSeparatorDownName);
}

void CopyStructures::CreateBasePointControls() { AddSelectionField(*this, kBasePointField); }

// Rows are added in the order of GetCopyObjects, so a row number is also an index into that
// vector. m_currentObj and the removal of ticked rows rely on this.
void CopyStructures::UpdateControls() {
  CopyEditor* editor = GetCopyEditor();
  if (!editor) return;
  std::vector<IModelObjectPtr> objects;
  editor->GetCopyObjects(objects);
  if (IPropertyEditListPtr list{GetPropertyControl(kObjectsList)}) {
    list->ClearItems();
    for (const auto& object : objects) {
      std::wstring name;
      ZelkorAppl::GetObjectName(IAPIObjectPtr(object), false, name);
      list->AddItem(name);
    }
    // The index may point past the end after the list has shrunk, so it is checked against the
    // rows just added.
    if (m_currentObj >= 0 && m_currentObj < list->GetItemCount()) list->SetCurrentIndex(m_currentObj);
    list->SetActive(m_processState == cs_copyObjects);
  }
  MbCartPoint3D point;
  // The call also fills in the coordinates, which are shown when no base point was picked but
  // there are objects. With neither, the field stays empty.
  const CopyPointPtr base = editor->GetBasePoint(point);
  std::wstring text;
  if (base) {
    text = base->GetName();
  } else if (!objects.empty()) {
    text = L"X = " + ZelkorAppl::FormatValue(point.x, 2) + L" Y = " + ZelkorAppl::FormatValue(point.y, 2) +
           L" Z = " + ZelkorAppl::FormatValue(point.z, 2);
  }
  ShowField(*this, kBasePointField, text, m_processState == cs_basePoint);
}

// Returns false for a control or button it doesn't know, so that the points command can try its
// own field next.
bool CopyStructures::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  CopyEditor* editor = GetCopyEditor();
  if (!control || !editor) return false;
  const int id = control->GetId();
  if (id == kObjectsList && buttonId == kRemoveButton) {
    std::vector<IModelObjectPtr> objects;
    editor->GetCopyObjects(objects);
    // One row a press: the last ticked one.
    const auto list = zkapi::SmartPtr<zkapi::IPropertyList>(control);
    // Scans upwards from the bottom: with rows 1 and 3 of five ticked, row 3 is removed and row 1
    // waits for the next press. A missing list starts at -1 and ends the search at once.
    std::int32_t row = list ? list->GetItemCount() - 1 : -1;
    while (row >= 0 && !(list->GetItem(row).checked && row < static_cast<std::int32_t>(objects.size()))) --row;
    // With nothing ticked the press still counts as handled, and no refresh is needed.
    if (row < 0) return true;
    editor->AddOrRemoveObj(objects[row]);
    m_currentObj = 0;
  } else if (id == kObjectsList && buttonId == kChooseButton) {
    SetProcessState(cs_copyObjects);
  } else if (id == kBasePointField && buttonId == kRemoveButton) {
    SetProcessState(cs_basePoint);
    // An empty pointer drops the picked point, and the field falls back to the coordinates the
    // editor supplies.
    editor->SetBasePoint({});
  } else if (id == kBasePointField && buttonId == kChooseButton) {
    SetProcessState(cs_basePoint);
  } else if (id == kBasePointField && buttonId == kNewPointButton) {
    // The state is set before the point command starts, because CreateTakeObject hands the new
    // point to HandleObject, which goes by the state.
    SetProcessState(cs_basePoint);
    RunTakeObjectProcess(prPoint3D);
  } else {
    return false;
  }
  Refresh();
  return true;
}

bool CopyStructures::OnSelectItem(IPropertyControlPtr control, int index, bool) {
  if (!control || control->GetId() != kObjectsList) return false;
  m_currentObj = index;
  UpdateHighLighting();
  return true;
}

// Starts from a clean slate so that objects removed from the editor lose their colour.
void CopyStructures::UpdateHighLighting() {
  CopyEditor* editor = GetCopyEditor();
  const auto highlighter = GetHighlighter();
  if (!editor || !highlighter) return;
  highlighter->UnChooseAll(zkChMAllColors);
  std::vector<IModelObjectPtr> objects;
  editor->GetHighlightObjs(objects);
  highlighter->ChooseObjects(objects, zkChMLevel1ColorBase);
  std::vector<IModelObjectPtr> chosen;
  editor->GetCopyObjects(chosen);
  if (m_currentObj >= 0 && m_currentObj < static_cast<std::int32_t>(chosen.size())) {
    // The current object already has the common colour from the call above, so it is released
    // before it gets the second one.
    highlighter->UnChooseObject(chosen[m_currentObj]);
    highlighter->ChooseObject(chosen[m_currentObj], zkChMLevel1Color2);
  }
}

// The marker object is created on first use and then redrawn in place. It shows for a picked base
// point, and also for the editor's own position once there are objects to copy.
void CopyStructures::DrawBasePoint() {
  CopyEditor* editor = GetCopyEditor();
  const IExternalTessellationManagerPtr manager = editor ? editor->GetTessMng() : IExternalTessellationManagerPtr();
  if (!manager) return;
  if (!m_basePointPhantom) m_basePointPhantom = manager->CreateObject();
  if (!m_basePointPhantom) return;
  MbCartPoint3D point;
  const CopyPointPtr base = editor->GetBasePoint(point);
  if (base || editor->IsCopyObjects()) {
    ZelkorAppl::DrawPoint(GetDocument(), point, m_basePointPhantom, zkCS3DSolid, kBasePointColor, kBasePointSize);
    m_basePointPhantom->Show(true);
  } else {
    m_basePointPhantom->Show(false);
  }
}

void CopyStructures::HidePhantom() {
  BaseProcess::HidePhantom();
  if (m_basePointPhantom) m_basePointPhantom->Show(false);
}

// The marker is taken out of the editor's tessellation manager before the pointer is dropped. The
// reset matters: it makes DrawBasePoint create a new marker if the process draws again.
void CopyStructures::ClearPhantom() {
  BaseProcess::ClearPhantom();
  if (!m_basePointPhantom) return;
  m_basePointPhantom->Clear();
  if (CopyEditor* editor = GetCopyEditor())
    if (auto manager = editor->GetTessMng()) manager->RemoveObject(m_basePointPhantom);
  m_basePointPhantom.reset();
}

// ---- the end

bool CopyStructures::EndProcess() {
  // True from the base class means the end has been dealt with there, so nothing is created or
  // torn down here.
  if (BaseProcess::EndProcess()) return true;
  CopyEditor* editor = GetCopyEditor();
  if (m_confirmed && editor) {
    // Lives to the end of this block, so it spans both the creation of the copies and the
    // preparation for the next one.
    TreeNeedRebuildUtil rebuild(GetDocument(), true);
    editor->CreateObject();
    PrepareForRestart();
    // The copy by place can't stop by OK, so it starts again and returns without teardown. The
    // copy to points leaves the block and finishes.
    if (GetLoopProc() && !CanStopProcessByOk()) {
      StartProcess(true);
      Refresh();
      return true;
    }
  }
  TearDown();
  return true;
}

// Undoes what RunProcess set up, with event links, manipulators and panel edits going first.
// ClearPhantom gets its manager from the editor and so comes before StopEditing.
void CopyStructures::TearDown() {
  UnAdviseFrameEvents();
  DestroyAndUnAdviseForManipulator();
  DestroyEdit();
  ClearPhantom();
  if (const auto highlighter = GetHighlighter()) highlighter->UnChooseAll(zkChMAllColors);
  if (auto editor = GetEditor()) editor->StopEditing();
  UnAdviseProcess3DEvents();
  UnAdviseDocEvents();
  TerminateProcessEvents();
}

// ---- copy to points

CopyStructuresByPoints::CopyStructuresByPoints(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind)
    : CopyStructures(std::move(mng), kind) {}

CopyEditorInPoints* CopyStructuresByPoints::Editor() const {
  return dynamic_cast<CopyEditorInPoints*>(GetEditor().get());
}

std::wstring CopyStructuresByPoints::GetProcessName() { return LoadStr(IDS_COPY_IN_POINTS); }
int CopyStructuresByPoints::GetContextMenuID() { return ID_COPY_IN_POINTS_MENU; }

// The base point is picked from the menu as in the copy by place.
IMenuPtr CopyStructuresByPoints::CreateContextMenu() {
  IMenuPtr menu = CopyStructures::CreateContextMenu();
  // The same id serves as the menu command and as the string resource of its caption;
  // ContextMenuClick handles the command.
  if (menu) menu->AddItem(CM_COPY_BASE_POINT, LoadStr(CM_COPY_BASE_POINT));
  return menu;
}
int CopyStructuresByPoints::CommandId() const { return COPY_IN_POINTS_COMMAND; }

void CopyStructuresByPoints::ShowControls() {
  CreateObjectsControls();
  AddSelectionField(*this, kPointsField);
  CreateSeparator(zkSeparatorDownName);
  CreateBasePointControls();
  UpdateControls();
}

void CopyStructuresByPoints::UpdateControls() {
  CopyStructures::UpdateControls();
  CopyEditorInPoints* editor = Editor();
  if (!editor) return;
  std::vector<CopyPointPtr> points;
  editor->GetInsertPoints(points);
  std::wstring text;
  // One point shows its own name, several show the field's name with the count, such as (3) for
  // three, and none leaves the field empty.
  if (points.size() == 1) text = points.front()->GetName();
  if (points.size() > 1) text = LoadStr(IDS_POINTS_NAME) + L"(" + std::to_wstring(points.size()) + L")";
  ShowField(*this, kPointsField, text, m_processState == cs_insertPoint);
}

// Without insert points there is nowhere to show copies, so the phantom is hidden. The base point
// is drawn last because HidePhantom hides its marker as well.
bool CopyStructuresByPoints::DrawPhantom(bool showErrors) {
  CopyEditorInPoints* editor = Editor();
  bool shown = true;
  if (editor && !editor->IsInsertPoints())
    HidePhantom();
  else
    shown = CopyStructures::DrawPhantom(showErrors);
  DrawBasePoint();
  return shown;
}

// Tightens the shared condition: at least one insert point is needed in addition to the objects.
void CopyStructuresByPoints::SetEnterEnable() {
  CopyStructures::SetEnterEnable();
  CopyEditorInPoints* editor = Editor();
  m_enterEnable = m_enterEnable && editor && editor->IsInsertPoints();
}

bool CopyStructuresByPoints::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  // The shared handler takes the objects list and the base-point field; only what it declines is
  // checked against the insert points field.
  if (CopyStructures::OnControlCommand(control, buttonId)) return true;
  CopyEditorInPoints* editor = Editor();
  if (!control || !editor || control->GetId() != kPointsField) return false;
  if (buttonId == kRemoveButton) {
    SetProcessState(cs_basePoint);
    editor->ClearInsertPoints();
  } else if (buttonId == kChooseButton) {
    SetProcessState(cs_insertPoint);
  } else if (buttonId == kNewPointButton) {
    SetProcessState(cs_insertPoint);
    RunTakeObjectProcess(prPoint3D);
  } else {
    return false;
  }
  Refresh();
  return true;
}

CopyStructuresState CopyStructuresByPoints::CalcProcessState() {
  CopyEditorInPoints* editor = Editor();
  if (!editor || !editor->IsCopyObjects()) return cs_copyObjects;
  return editor->IsInsertPoints() ? cs_copyObjects : cs_insertPoint;
}

// The shared handler also returns false for a failed pick in its own states. The state test below
// keeps such a pick from being taken as an insert point.
bool CopyStructuresByPoints::HandleObject(const IModelObjectPtr& object) {
  if (CopyStructures::HandleObject(object)) return true;
  CopyEditorInPoints* editor = Editor();
  if (!editor || m_processState != cs_insertPoint) return false;
  CopyPointPtr point = GetCopyPoint(object);
  if (!point) return false;
  editor->AddOrRemovePoint(point);
  return true;
}

// ---- copy by place

CopyStructuresByPlace::CopyStructuresByPlace(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind)
    : CopyStructures(std::move(mng), kind) {}

CopyEditorInPlace* CopyStructuresByPlace::Editor() const { return dynamic_cast<CopyEditorInPlace*>(GetEditor().get()); }

std::wstring CopyStructuresByPlace::GetProcessName() { return LoadStr(IDS_COPY_BY_SHIFT); }
int CopyStructuresByPlace::GetContextMenuID() { return ID_COPY_BY_SHIFT_MENU; }
int CopyStructuresByPlace::CommandId() const { return kCopyByPlaceCommand; }

void CopyStructuresByPlace::CreateManipulators() {
  // Moves carry the copy place; turns turn the manipulator about its origin.
  CreateManipulator(GetProcess3D(), kPlaceManipulator,
                    {.moveX = true,
                     .moveY = true,
                     .moveZ = true,
                     .rotateX = true,
                     .rotateY = true,
                     .rotateZ = true,
                     .planeYZ = true,
                     .planeXZ = true});
  // Comes after the manipulator has been created, as there is nothing to listen to before.
  AdviseForManipulator(GetProcess3D());
}

void CopyStructuresByPlace::ShowControls() {
  CreateObjectsControls();
  CreateBasePointControls();
  UpdateControls();
}

// The manipulator and marker are updated after the shared drawing, whatever it returned.
bool CopyStructuresByPlace::DrawPhantom(bool showErrors) {
  const bool shown = CopyStructures::DrawPhantom(showErrors);
  UpdateManipulator(kPlaceManipulator);
  DrawBasePoint();
  return shown;
}

void CopyStructuresByPlace::HidePhantom() {
  CopyStructures::HidePhantom();
  HideManipulator(kPlaceManipulator);
}

// Shown only once there are objects, since without them there is nothing to carry.
bool CopyStructuresByPlace::IsManipulatorVisible(int) {
  CopyEditorInPlace* editor = Editor();
  return editor && editor->IsCopyObjects();
}

void CopyStructuresByPlace::GetManipulatorPlace(int, MbPlacement3D& place) {
  // Without an editor the caller's place is left untouched.
  if (CopyEditorInPlace* editor = Editor()) place = editor->GetNewObjectsPlace();
}

// Reads the editor's place, shifts it and writes it back, so successive moves add up. Only the
// phantom and panel are redrawn, as the choice of objects is the same.
bool CopyStructuresByPlace::MoveManipulator(int, double vx, double vy, double vz, double delta, bool) {
  CopyEditorInPlace* editor = Editor();
  if (!editor) return true;
  MbPlacement3D place = editor->GetNewObjectsPlace();
  place.Move(ReportedMove(vx, vy, vz, delta));
  editor->SetNewObjectsPlace(place);
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool CopyStructuresByPlace::RotateManipulator(int, double x0, double y0, double z0, double ax, double ay, double az,
                                              double angle, bool fromEdit) {
  CopyEditorInPlace* editor = Editor();
  // A turn typed into the edit is reported as handled but changes nothing.
  if (fromEdit || !editor) return true;
  // Only the place's origin carries the copies: a turn turns the manipulator
  // about its origin and leaves the copies where they are.
  MbPlacement3D place = editor->GetNewObjectsPlace();
  // Kept from before the turn, because turning about an axis that misses the origin would shift
  // it.
  const MbCartPoint3D origin = place.GetOrigin();
  const bool ownAxis = zelkor::IsKeyDown(zelkor::Control);
  // The host gives the axis in the manipulator's own coordinates.
  MbCartPoint3D through(x0, y0, z0);
  MbVector3D direction(ax, ay, az);
  // Point and direction are both taken out of the manipulator's coordinates with the place as it
  // stands before the turn. Rotating first would convert them with the wrong matrix.
  through.Transform(place.GetMatrixFrom());
  direction.Transform(place.GetMatrixFrom());
  // With Control held, the axis from the host is ignored and the place turns about its own Z axis
  // through its origin.
  const MbAxis3D axis = ownAxis ? MbAxis3D(origin, place.GetAxisZ()) : MbAxis3D(through, direction);
  place.Rotate(axis, (ownAxis ? angle : -angle) * kDegree);
  // Putting the origin back is what keeps the copies still; only the directions of the axes have
  // changed.
  place.SetOrigin(origin);
  editor->SetNewObjectsPlace(place);
  ShowPhantom(false);
  return !ownAxis;
}

bool CopyStructuresByPlace::CreateManipulatorEdit(int, int primitive) {
  // The edit opens at zero because a typed value is a shift from the present place, not an
  // absolute coordinate.
  StartManipulatorEdit(primitive, 0.0);
  return true;
}

// A value typed into the manipulator's edit: a move along an arrow carries
// the copy place as a drag does; a typed turn leaves it.
bool CopyStructuresByPlace::ChangeManipulatorValue(int id, double value) {
  // The base class's result is not used; MoveByTypedValue decides what is returned.
  BaseProcess::ChangeManipulatorValue(id, value);
  return MoveByTypedValue(id, value, true);
}

// EndProcess calls this after the copies are created and before the process starts again, so the
// editor is ready for the next copy when Refresh draws it.
void CopyStructuresByPlace::PrepareForRestart() {
  if (CopyEditorInPlace* editor = Editor()) editor->SynchronizeNewObjects();
}
