// The base of the cutting operations' commands.
#include "operations/OperationProcess.h"

#include <algorithm>

#include "core/FrameworkHelpers.h"
#include "gemkern/Tolerance.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeEditorTools.h"
#include "zkapi/builders.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "operations/CuttingIds.h"
#include "res/Ferrolan_res.h"


// Runs a command that gathers bodies, previews the operations on them and builds them once
// confirmed. Picks, row deletions and dragged hot points change the editor's work objects and then
// call Refresh, which brings the associated bodies, phantom, panel and highlighting up to date in
// that order. EndProcess chooses what follows a run: a failed build restarts with the picks kept,
// a successful one in loop mode restarts after the editing is stopped and the state reset, and
// otherwise TearDown ends the command. List rows are tied to work objects through the editor's
// ListedObjects.
OperationProcess::OperationProcess(std::shared_ptr<ShapeOperationEditor> editor, FerrolanProcessType procType,
                                   IModelObjectPtr workObject)
    : FerrolanBaseProcess(editor, procType, workObject, false), m_operationEditor(std::move(editor)) {
  // The constructor's argument has been moved from by now, so the body works through the member.
  m_operationEditor->CreateProcessParam();
  m_operationEditor->SynchronizeWithConfig();
  m_operationEditor->SetAllOrNothing(true);
}

void OperationProcess::RunProcess() {
  auto document = GetDocument();
  m_process = document ? document->CreateProcess() : IProcessPtr();
  if (!m_process) return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  m_process->SetOptions(0xFFFE);
  m_process->SetResModule(GetResModule());
  m_process->SetTakeMode(1);
  // Frame selections give the bodies to operate on.
  if (const IProcess3DPtr process3D = GetProcess3D()) process3D->SetSelectionMode(2);
  SetProcessHintAndMenu();
  // Only a creating command loops; editing an existing object ends after one confirmed build.
  SetLoopProc(!IsEditMode());
  // Without parameters or a property manager the method returns here, and StartProcess is not
  // reached.
  if (!InitProcessParam() || !m_propertyManager) return;
  m_process->SetPropertyManager(m_propertyManager);
  for (const HotPointSpec& spec : HotPoints()) AddHotPoint(GetProcess3D(), spec.type);
  StartProcess(false);
}

bool OperationProcess::Run() {
  BaseProcess::Run();
  // A new run starts from nothing chosen in the document.
  if (!IsEditMode())
    if (const IZelkorDocument3DPtr document = GetDocument())
      if (const ISelectionManagerPtr selection = document->GetSelectionManager()) selection->UnselectAll();
  // Work objects the editor already holds are shown before the first pick.
  Refresh();
  return true;
}

// Hidden bodies come back first and the editor stops last. The phantom is cleared before
// StopEditing, the same order as in the loop branch of EndProcess.
void OperationProcess::TearDown() {
  ShowAllBodies();
  UnAdviseFrameEvents();
  DestroyAndUnAdviseForManipulator();
  ClearPhantom();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  if (auto highlighter = GetHighlighter()) highlighter->UnChooseAll(zkChMAllColors);
  m_operationEditor->StopEditing();
}

bool OperationProcess::EndProcess() {
  // When the base answers true, neither the build nor the teardown below runs.
  if (BaseProcess::EndProcess()) return true;
  if (m_confirmed && !Build()) {
    // Nothing of the run was made: the command goes on with the user's
    // picks, to be corrected and built again.
    StartProcess(true);
    return true;
  }
  // A confirmed run that gets here has been built, since a failed Build returned above. An
  // unconfirmed run goes straight to TearDown.
  if (m_confirmed && m_loopProc && !IsEditMode()) {
    ClearPhantom();
    m_operationEditor->StopEditing();
    ResetState();
    StartProcess(true);
    return true;
  }
  TearDown();
  return true;
}

bool OperationProcess::Build() {
  // The bodies are built shown: what the command hid shows again first.
  ShowAllBodies();
  bool built = false;
  {
    // The inner braces end the rebuild helper's life before errors are reported or OnConfirmed
    // runs.
    TreeNeedRebuildUtil rebuild(GetDocument(), true);
    built = m_operationEditor->CreateObject();
  }
  if (!built) {
    m_operationEditor->ReportBuildErrors();
    return false;
  }
  OnConfirmed();
  return true;
}

void OperationProcess::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  // This can only narrow the base's answer: a complete operation does not enable Enter when the
  // base has refused it.
  m_enterEnable = m_enterEnable && IsComplete();
}

bool OperationProcess::ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  // Stage items are tried first and a negative stage means the id is none of them. The command's
  // own item is then checked only for the document this command runs in.
  if (const int stage = StageOfMenuItem(commandId); stage >= 0) {
    enable = true;
    checked = stage == CurrentStage();
    return true;
  }
  if (commandId != CommandId()) return false;
  const IZelkorDocument3DPtr own = GetDocument();
  enable = true;
  checked = own && document && zkapi::SameObject(own, document);
  return true;
}

bool OperationProcess::ContextMenuClick(int itemId) {
  const int stage = StageOfMenuItem(itemId);
  if (stage < 0) return false;
  SetStage(stage);
  return true;
}

bool OperationProcess::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), CommandId());
  return true;
}

void OperationProcess::Refresh() {
  ChangeAssociationObject();
  // The phantom first: the panel reads what it shows (a length change's
  // resulting length).
  ShowPhantom(false);
  UpdateControls();
  UpdateHighLighting();
}

bool OperationProcess::TogglePickedBody(const IAPIObjectPtr& object) {
  if (!m_operationEditor->ToggleBody(PickedBody(object))) return false;
  Refresh();
  return true;
}

// A frame selection only adds bodies, unlike a single pick, which toggles. The phantom and panel
// are refreshed once after the loop, not for each body.
bool OperationProcess::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  bool added = false;
  for (const auto& object : objects) {
    const IBodyPtr body = PickedBody(IAPIObjectPtr(object));
    // A listed body is passed over because toggling would take it out; this also covers a frame
    // that holds both a body and one of its faces. ToggleBody stands left of the || so that it
    // still runs after an earlier body was added.
    if (body && m_operationEditor->IndexOfBody(body) < 0) added = m_operationEditor->ToggleBody(body) || added;
  }
  if (added) Refresh();
  return added;
}

void OperationProcess::UpdateHighLighting() {
  auto highlighter = GetHighlighter();
  if (!highlighter) return;
  highlighter->UnChooseAll(zkChMAllColors);
  HighlightChosenBodies(*highlighter);
  highlighter->ChooseObjects(OtherHighlighted(), zkChMLevel2Color1);
}

// Rows are positions in ListedBodies. The size test covers a row beyond the present bodies, and
// the null test a body gone from the model.
void OperationProcess::HighlightChosenBodies(Highlighter& highlighter) {
  const std::vector<IBodyPtr> bodies = ListedBodies();
  for (const int row : OperationProcess::ChosenRows(BodiesListId()))
    if (static_cast<std::size_t>(row) < bodies.size() && bodies[static_cast<std::size_t>(row)])
      highlighter.ChooseObject(IModelObjectPtr(bodies[static_cast<std::size_t>(row)]), zkChMLevel1Color2);
}

// The result runs from the last row to the first, without duplicates or rows outside the list. For
// chosen 4, 1, 1, 7, -1 and a count of 5 it is 4, 1; with firstOnly it is just 1, since the cut to
// one row comes after the sort.
std::vector<int> RowsToDelete(std::vector<int> chosen, std::size_t count, bool firstOnly) {
  std::erase_if(chosen, [count](int row) { return row < 0 || static_cast<std::size_t>(row) >= count; });
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  if (firstOnly) chosen.resize(std::min<std::size_t>(chosen.size(), 1));
  std::reverse(chosen.begin(), chosen.end());
  return chosen;
}

// Checked rows take precedence over the current one. With rows 0 and 2 checked and row 1 current
// the answer is 0, 2; with none checked it is 1.
std::vector<int> OperationProcess::ChosenRows(int listId) {
  std::vector<int> rows;
  const IPropertyEditListPtr list(GetPropertyControl(listId));
  if (!list) return rows;
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (list->GetItem(i).checked) rows.push_back(i);
  if (rows.empty() && list->GetCurrentIndex() >= 0) rows.push_back(list->GetCurrentIndex());
  return rows;
}

// A body gone from the model stays in as an empty pointer, so that positions keep matching the
// rows and ListedObjects.
std::vector<IBodyPtr> OperationProcess::ListedBodies() const {
  std::vector<IBodyPtr> bodies;
  for (const std::size_t index : m_operationEditor->ListedObjects())
    bodies.push_back(m_operationEditor->GetOperatedBody(index));
  return bodies;
}

void OperationProcess::FillBodiesList() {
  const std::vector<IBodyPtr> bodies = ListedBodies();
  FillList(BodiesListId(), std::vector<IModelObjectPtr>(bodies.begin(), bodies.end()));
}

bool OperationProcess::DeleteRows(int listId, const std::vector<int>& rows) {
  if (listId != BodiesListId()) return false;
  // Rows are turned into work object indices before anything is removed. If object 0 names no body
  // and objects 1 and 2 do, this holds 1, 2, and deleting rows 0 and 1 removes object 2, then
  // object 1.
  const std::vector<std::size_t> listed = m_operationEditor->ListedObjects();
  const std::vector<int> dropped = RowsToDelete(rows, listed.size(), false);
  for (const int row : dropped)  // last row first: the indices before it stay
    m_operationEditor->RemoveWorkObject(listed[static_cast<std::size_t>(row)]);
  return !dropped.empty();
}

bool OperationProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control || buttonId != zkListItemDelete) return FerrolanBaseProcess::OnControlCommand(control, buttonId);
  const int id = control->GetId();
  if (DeleteRows(id, ChosenRows(id))) Refresh();
  // The delete button counts as handled even when no row was removed; only the refresh depends on
  // a change.
  return true;
}

IBodyPtr OperationProcess::PhantomBodyAtClick() {
  UpdatePhantom();  // the click meets the phantom of the operation as it is now
  const ProcPickData& pick = GetClickPickData();
  // The answer is used as a work object index, and a negative one means the click met no phantom.
  const int index = GetPickBodyID(*m_operationEditor, pick.m_point, pick.m_dir);
  return index < 0 ? IBodyPtr() : m_operationEditor->GetOperatedBody(static_cast<std::size_t>(index));
}

// Keeps one show/hide helper per operated body. With helpers for A and B and operated bodies B and
// C, A's helper is dropped, B's is left alone and C gets a new one, so repeated refreshes do not
// pile up helpers.
void OperationProcess::ChangeAssociationObject() {
  const auto bodies = m_operationEditor->GetOperatedBodies();
  const auto operated = [&bodies](const IBodyPtr& body) {
    return std::any_of(bodies.begin(), bodies.end(), [&](const IBodyPtr& b) { return zkapi::SameObject(b, body); });
  };
  std::erase_if(m_VisibleUtil, [&](const auto& util) { return !operated(util->GetBody()); });
  for (const IBodyPtr& body : bodies) {
    const bool hidden = std::any_of(m_VisibleUtil.begin(), m_VisibleUtil.end(),
                                    [&](const auto& util) { return zkapi::SameObject(util->GetBody(), body); });
    if (body && !hidden) m_VisibleUtil.push_back(std::make_shared<UtilShowHideObject>(body, true));
  }
}

bool OperationProcess::OnSelectItem(IPropertyControlPtr, int, bool) {
  // ChosenRows falls back on the current row when none is checked, so moving the selection can
  // change which bodies are highlighted.
  UpdateHighLighting();
  return true;
}

bool OperationProcess::OnCheckItem(IPropertyControlPtr, int, bool) {
  UpdateHighLighting();
  return true;
}

IPropertyEditListPtr OperationProcess::CreatePickList(int id, int hintId, int tipId, int deleteTipId) {
  const IPropertyEditListPtr list = CreateEditList();
  if (!list) return list;
  InitPropertyControl(IPropertyControlPtr(list), id, hintId, tipId, true, zkNameVerticalVisible, true);
  AddAdditionalButton(IPropertyControlPtr(list), zkListItemDelete, 0, deleteTipId, 0);
  return list;
}

// Each object gets a row, an empty one too, which keeps rows and positions in step. The current
// row is put back after refilling only if it still exists: with row 2 current and two rows left,
// none is set.
void OperationProcess::FillList(int id, const std::vector<IModelObjectPtr>& objects) {
  const IPropertyEditListPtr list(GetPropertyControl(id));
  if (!list) return;
  const int current = list->GetCurrentIndex();
  list->ClearItems();
  for (const auto& object : objects) {
    std::wstring name;
    // The returned flag is used as the mark for a missing object, not as a sign of success.
    const bool missing = ZelkorAppl::GetObjectName(IAPIObjectPtr(object), true, name);
    list->SetItemMissing(list->AddItem(name), missing);
  }
  if (current >= 0 && current < list->GetItemCount()) list->SetCurrentIndex(current);
}

// A list is marked by its active state and an edit by its check state; a control that is neither
// is left as it is.
void OperationProcess::MarkPickField(int id, bool active) {
  auto control = GetPropertyControl(id);
  if (IPropertyEditListPtr list{control})
    list->SetActive(active);
  else if (IPropertyEditPtr edit{control})
    edit->SetCheckState(active ? zkCheckCurrent : zkCheckUndefined);
}

IPropertyEditPtr OperationProcess::CreateValueEdit(int id, double value, double minimum, double maximum, int nameId,
                                                   bool enabled, int predefined) {
  auto edit = CreateEditLength();
  if (!edit) return edit;
  // The tip is taken from the string id right after nameId, so the two resources must keep
  // consecutive ids.
  InitPropertyControl(IPropertyControlPtr(edit), id, nameId, nameId + 1, enabled, zkNameAlwaysVisible, true);
  edit->SetRange(minimum, maximum);
  // A negative id means the edit gets no predefined numbers.
  if (predefined >= 0) SetPredefineNumber(IPropertyControlPtr(edit), predefined);
  edit->SetValue(value);
  return edit;
}

IPropertyEditPtr OperationProcess::GetEditControl(int id) { return IPropertyEditPtr(GetPropertyControl(id)); }

bool OperationProcess::GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) {
  // HotPointValue is not asked while there are no work objects, so it can rely on a first one.
  return m_operationEditor->GetObjectsCount() > 0 && HotPointValue(type, value, position);
}

bool OperationProcess::ApplyValueFromHotPoint(int type, double value) {
  for (const HotPointSpec& spec : HotPoints()) {
    if (spec.type != type) continue;
    // The refusal comes before anything is changed. With limits 10 and 50, a drag to 60 sets 50
    // for a clamped spec; for another, a value HotPointValueInRange rejects leaves the operation
    // as it was.
    if (!spec.clamped && !ZelkorAppl::HotPointValueInRange(value, spec.minimum, spec.maximum)) return false;
    SetHotPointValue(type, std::clamp(value, spec.minimum, spec.maximum));
    Refresh();
    return true;
  }
  return false;
}

bool OperationProcess::FirstBodyMiddle(MbCartPoint3D& position) {
  const IBodyPtr body = m_operationEditor->GetOperatedBody(0);
  const SPtr<MbSolid> solid = body ? zkapi::GetBodySolid(body) : nullptr;
  if (!solid) return false;
  // This is the centre of the bounding box, which for a bent body may lie outside its material.
  position = solid->GetBoundingBox().GetCentre();
  return true;
}

// Puts the hot point at the profile end nearer the other body, moved back along the profile by the
// gap. For ends at x 0 and 1000, the other body's centre at x 1200 and a gap of 20, the end at
// 1000 is the joint, away points to -x and the position is x 980. At equal distances the beginning
// is used.
bool OperationProcess::GapHotPoint(int type, const IBodyPtr& other, double gap, MbCartPoint3D& position) {
  const IBodyPtr profile = m_operationEditor->GetOperatedBody(0);
  const SPtr<MbSolid> otherSolid = other ? zkapi::GetBodySolid(other) : nullptr;
  MbCartPoint3D begin, end;
  // The length test keeps coinciding ends from being normalized below. These cases get a zero
  // direction and the middle of the first body instead.
  if (!otherSolid || !ProfileEnds(profile, begin, end) || begin.DistanceToPoint(end) < Math::LengthEps) {
    SetHotPointDirection(type, MbVector3D());
    return FirstBodyMiddle(position);
  }
  const MbCartPoint3D toward = otherSolid->GetBoundingBox().GetCentre();
  const bool atEnd = end.DistanceToPoint(toward) < begin.DistanceToPoint(toward);
  const MbCartPoint3D& joint = atEnd ? end : begin;
  const MbVector3D away = (atEnd ? begin - end : end - begin).Normalized();
  position = joint + away * gap;
  SetHotPointDirection(type, away);
  return true;
}

void OperationProcess::SetHotPointDirection(int type, const MbVector3D& direction) {
  for (const IHotPointPtr& hotPoint : GetHotPoints())
    if (hotPoint->GetHotPointType() == type) hotPoint->SetDirection(direction);
}
