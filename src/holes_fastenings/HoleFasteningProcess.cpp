#include "holes_fastenings/HoleFasteningProcess.h"

void HoleFasteningProcess::RunProcess() {
  auto document = GetDocument();
  auto editor = GetEditor();
  if (!editor || !editor->GetObjectsCount() || !PreparePanelProcess(document, true, GetHint())) return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  PrepareView();
  SetLoopProc(!editor->IsEditProcess());
  StartProcess(false);
  Refresh();
}

void HoleFasteningProcess::TearDown() {
  UnAdviseFrameEvents();
  ClearPhantom();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  if (auto editor = GetEditor()) editor->StopEditing();
}
