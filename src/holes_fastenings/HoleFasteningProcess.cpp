/*
 * Runs a command from its panel and event subscriptions to teardown, and reports its menu state.
 */
#include "holes_fastenings/HoleFasteningProcess.h"

void HoleFasteningProcess::RunProcess() {
  auto document = GetDocument();
  auto editor = GetEditor();
  // Leaving here precedes both Advise calls, so a refused start subscribes to nothing.
  if (!editor || !editor->GetObjectsCount() || !PreparePanelProcess(document, true, GetHint())) return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  PrepareView();
  // Looping is on for a new object, off for an edit.
  SetLoopProc(!editor->IsEditProcess());
  StartProcess(false);
  Refresh();
}

bool HoleFasteningProcess::ContextMenuState(int command, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  // For another command both flags keep the caller's values.
  if (!IsSameIdCommand(command)) return false;
  const IZelkorDocument3DPtr own = GetDocument();
  enable = true;
  checked = own && document && zkapi::SameObject(own, document);
  return true;
}

void HoleFasteningProcess::TearDown() {
  UnAdviseFrameEvents();
  ClearPhantom();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  if (auto editor = GetEditor()) editor->StopEditing();
}
