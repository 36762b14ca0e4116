// The base of the cutting operations' commands.
#include "operations/OperationProcess.h"

#include <algorithm>

#include "mardune/ProcessHelpers.h"
#include "zkapi/builders.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"

OperationProcess::OperationProcess(std::shared_ptr<ShapeOperationEditor> editor, FerrolanProcessType procType,
                                   IModelObjectPtr workObject)
    : FerrolanBaseProcess(editor, procType, workObject, false), m_operationEditor(std::move(editor)) {
  m_operationEditor->CreateProcessParam();
  m_operationEditor->SynchronizeWithConfig();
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
  m_process->SetPrompt(GetHint());
  SetLoopProc(!IsEditMode());
  if (!InitProcessParam() || !m_propertyManager) return;
  m_process->SetPropertyManager(m_propertyManager);
  for (const HotPointSpec& spec : HotPoints()) AddHotPoint(GetProcess3D(), spec.type);
  StartProcess(false);
}

bool OperationProcess::Run() {
  BaseProcess::Run();
  Refresh();
  return true;
}

void OperationProcess::TearDown() {
  UnAdviseFrameEvents();
  DestroyAndUnAdviseForManipulator();
  ClearPhantom();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  if (auto highlighter = GetHighlighter()) highlighter->UnChooseAll(zkChMAllColors);
  m_operationEditor->StopEditing();
}

bool OperationProcess::EndProcess() {
  if (BaseProcess::EndProcess()) return true;
  if (m_confirmed) {
    TreeNeedRebuildUtil rebuild(GetDocument(), true);
    if (m_operationEditor->CreateObject()) {
      OnConfirmed();
    } else {
      m_operationEditor->ReportBuildErrors();
    }
  }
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

void OperationProcess::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  m_enterEnable = m_enterEnable && IsComplete();
}

bool OperationProcess::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), CommandId());
  return true;
}

void OperationProcess::Refresh() {
  UpdateControls();
  ShowPhantom(false);
  UpdateHighLighting();
}

bool OperationProcess::TogglePickedBody(const IAPIObjectPtr& object) {
  if (!m_operationEditor->ToggleBody(PickedBody(object))) return false;
  Refresh();
  return true;
}

bool OperationProcess::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  bool added = false;
  for (const auto& object : objects) {
    const IBodyPtr body = PickedBody(IAPIObjectPtr(object));
    if (body && m_operationEditor->IndexOfBody(body) < 0) added = m_operationEditor->ToggleBody(body) || added;
  }
  if (added) Refresh();
  return added;
}

void OperationProcess::UpdateHighLighting() {
  auto highlighter = GetHighlighter();
  if (!highlighter) return;
  highlighter->UnChooseAll(zkChMAllColors);
  const auto bodies = m_operationEditor->GetOperatedBodies();
  highlighter->ChooseObjects(std::vector<IModelObjectPtr>(bodies.begin(), bodies.end()), zkChMLevel1ColorBase);
  highlighter->ChooseObjects(OtherHighlighted(), zkChMLevel2Color1);
}

int OperationProcess::CurrentRow(int listId) {
  const IPropertyEditListPtr list(GetPropertyControl(listId));
  return list ? list->GetCurrentIndex() : -1;
}

bool OperationProcess::DeleteRow(int listId, int row) {
  if (listId != BodiesListId() || row < 0) return false;
  const IBodyPtr body = m_operationEditor->GetOperatedBody(static_cast<std::size_t>(row));
  return body && m_operationEditor->ToggleBody(body);
}

bool OperationProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control || buttonId != zkListItemDelete) return FerrolanBaseProcess::OnControlCommand(control, buttonId);
  const int id = control->GetId();
  if (DeleteRow(id, CurrentRow(id))) Refresh();
  return true;
}

bool OperationProcess::OnSelectItem(IPropertyControlPtr, int, bool) {
  UpdateHighLighting();
  return true;
}

void OperationProcess::FillList(int id, const std::vector<IModelObjectPtr>& objects) {
  const IPropertyEditListPtr list(GetPropertyControl(id));
  if (!list) return;
  const int current = list->GetCurrentIndex();
  list->ClearItems();
  for (const auto& object : objects) {
    std::wstring name;
    ZelkorAppl::GetObjectName(IAPIObjectPtr(object), true, name);
    list->AddItem(name);
  }
  if (current >= 0 && current < list->GetItemCount()) list->SetCurrentIndex(current);
}

void OperationProcess::MarkPickField(int id, bool active) {
  auto control = GetPropertyControl(id);
  if (IPropertyEditListPtr list{control})
    list->SetActive(active);
  else if (IPropertyEditPtr edit{control})
    edit->SetCheckState(active ? zkCheckCurrent : zkCheckUndefined);
}

IPropertyEditPtr OperationProcess::CreateValueEdit(int id, double value, double minimum, double maximum) {
  auto edit = CreateEditLength();
  if (!edit) return edit;
  InitPropertyControl(IPropertyControlPtr(edit), id, id, id, true, zkNameAlwaysVisible, true);
  edit->SetRange(minimum, maximum);
  edit->SetValue(value);
  return edit;
}

IPropertyEditPtr OperationProcess::GetEditControl(int id) { return IPropertyEditPtr(GetPropertyControl(id)); }

bool OperationProcess::GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) {
  return m_operationEditor->GetObjectsCount() > 0 && HotPointValue(type, value, position);
}

bool OperationProcess::ApplyValueFromHotPoint(int type, double value) {
  for (const HotPointSpec& spec : HotPoints()) {
    if (spec.type != type) continue;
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
  position = solid->GetBoundingBox().GetCentre();
  return true;
}
