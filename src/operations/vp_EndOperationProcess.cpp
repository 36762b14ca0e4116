/*
 * Takes an operation command through its whole life in the host: preparing the panel and
 * subscribing to events, showing the phantom, then building through the editor and either starting
 * over or closing down. The editor does the building, while the Identity and the virtual hooks
 * supply what one command differs in. Unless the base handles the end itself, EndProcess leaves by
 * one of two routes: StartProcess(true) for another run, or TearDown for good.
 */
#include "operations/vp_EndOperationProcess.h"

#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {
constexpr int kFirstTab = 30317;
}  // namespace

EndOperationProcess::EndOperationProcess(ShapeEditorPtr editor, FerrolanProcessType kind, IModelObjectPtr edited,
                                   bool createEmptyObj, const Identity& identity)
    : FerrolanBaseProcess(std::move(editor), kind, std::move(edited), createEmptyObj), m_identity(identity) {
  // EndProcess takes a failed CreateObject to have built nothing, so that the same choice can be
  // built again; it relies on this mode.
  if (m_editor) m_editor->SetAllOrNothing(true);
}

void EndOperationProcess::RunProcess() {
  const IZelkorDocument3DPtr document = GetDocument();
  if (!PreparePanelProcess(document, true, LoadStr(m_identity.createHint))) return;
  GetProcess()->SetResModule(GetResModule());
  GetProcess()->SetContextMenu(ZelkorAppl::CreateMenu(GetContextMenuID(), GetLibName(), GetResModule()));
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  m_edit = CreateDoubleEdit(GetProcess3D());
  StartParts();
  // Lets EndProcess start a further run after a confirmed new object.
  SetLoopProc(true);
  StartProcess(false);
}

bool EndOperationProcess::Run() {
  BaseProcess::Run();
  ShowPhantom(IsEditing());
  UpdateControls();
  UpdateHighLighting();
  return true;
}

bool EndOperationProcess::EndProcess() {
  if (BaseProcess::EndProcess()) return true;
  const bool editing = IsEditing();
  if (m_confirmed && m_editor) {
    ResetCurrentSubActiveHotPoint();
    ShowHidden();
    if (!m_editor->CreateObject()) {
      // Nothing of the run was made; the user's choice stays, so that it can
      // be corrected and built again.
      for (const std::wstring& reason : m_editor->GetBuildErrors()) ZelkorAppl::Error(reason);
      StartProcess(true);
      return true;
    }
    // A new object's editing is closed here, but an edit stays open until TearDown, so that
    // ReleaseChoice still falls inside its step.
    if (!editing) m_editor->StopEditing();
  }
  // The bodies hidden for the run are shown again inside the edit's step,
  // so that an edit left unchanged leaves no step behind.
  ReleaseChoice();
  SetEditFeature(nullptr);
  // A cancelled run or a finished edit does not loop and goes on to TearDown.
  if (m_confirmed && !editing && GetLoopProc()) {
    PrepareNext();
    StartProcess(true);
    return true;
  }
  TearDown();
  return true;
}

void EndOperationProcess::TearDown() {
  UnAdviseFrameEvents();
  DestroyAndUnAdviseForManipulator();
  DestroyEdit();
  ClearPhantom();
  if (m_editor) m_editor->StopEditing();
  UnAdviseProcess3DEvents();
  UnAdviseDocEvents();
  TerminateProcessEvents();
}

void EndOperationProcess::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  // IsComplete can only narrow the base's decision; it cannot enable Enter where the base refused
  // it.
  m_enterEnable = m_enterEnable && IsComplete();
}

std::wstring EndOperationProcess::GetHint() {
  return LoadStr(m_editor && m_editor->GetObjectsCount() && IsComplete() ? m_identity.hint : m_identity.createHint);
}

bool EndOperationProcess::ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  if (commandId != m_identity.command) return false;
  const IZelkorDocument3DPtr own = GetDocument();
  checked = own && document && zkapi::SameObject(own, document);
  enable = true;
  return true;
}

bool EndOperationProcess::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), m_identity.command);
  return true;
}

std::wstring EndOperationProcess::GetProcessName() { return LoadStr(m_identity.processName); }
int EndOperationProcess::GetFirstTabID() { return kFirstTab; }

void EndOperationProcess::Refresh() {
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  UpdateControls();
  ShowPhantom(true);
}
