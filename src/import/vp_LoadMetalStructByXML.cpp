// The hull XML import command.
#include "import/vp_LoadMetalStructByXML.h"

#include "import/AvevaLoader.h"
#include "import/ImportEntries.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kFileControl = 30373;
constexpr int kHelpTopic = 47;

}  // namespace

// The loader is handed to the base class as the command's editor, which is why GetAvevaLoader can
// get it back by casting GetEditor.
LoadStructuresByAveva::LoadStructuresByAveva(ShapeMngPtr mng, FerrolanProcessType procType)
    : FerrolanBaseProcess(std::make_shared<AvevaLoader>(mng, false), procType, IModelObjectPtr(), false) {}

AvevaLoader* LoadStructuresByAveva::GetAvevaLoader() const { return dynamic_cast<AvevaLoader*>(GetEditor().get()); }

void LoadStructuresByAveva::RunProcess() {
  const IZelkorDocument3DPtr document = GetDocument();
  // A panel that cannot be prepared ends the run here, before the event subscriptions that
  // EndProcess would have to undo.
  if (!PreparePanelProcess(document, true, LoadStr(IDS_LOAD_BY_AVEVA_PROMPT))) return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  m_started = StartProcess(false);
}

bool LoadStructuresByAveva::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kHelpTopic);
  return true;
}

// Enter may confirm at once: before a file is chosen, or after one that
// prepared nothing, it builds nothing and ends the command.
void LoadStructuresByAveva::SetEnterEnable() { m_enterEnable = m_process && m_process->IsRunning(); }

void LoadStructuresByAveva::UpdateControls() { SetProcessHintAndMenu(); }

bool LoadStructuresByAveva::ProcessFilter(IAPIObjectPtr, bool& highlight) {
  highlight = false;
  return false;
}

std::wstring LoadStructuresByAveva::GetHint() { return LoadStr(IDS_LOAD_BY_AVEVA_PROMPT); }

bool LoadStructuresByAveva::IsSameIdCommand(int) { return false; }
int LoadStructuresByAveva::GetFirstTabID() { return IDS_LOAD_BY_AVEVA_TAB_NAME; }
int LoadStructuresByAveva::GetFirstTabBmpImage() { return IDS_LOAD_BY_AVEVA_TAB_NAME; }
std::wstring LoadStructuresByAveva::GetProcessName() { return LoadStr(IDS_LOAD_BY_AVEVA_TAB_NAME); }

void LoadStructuresByAveva::ShowControls() {
  const IPropertyControlPtr control = AddControl(zkControlFileName);
  // The conversion gives an empty pointer for a control that is not a file name field, and the
  // set-up is then skipped.
  if (const zkapi::SmartPtr<zkapi::IPropertyFileName> file{control}) {
    InitPropertyControl(control, kFileControl, 0, 0, true, zkNameAlwaysVisible, true);
    file->SetFilter(LoadStr(IDS_LOAD_BY_AVEVA_FILTER));
    file->SetTitle(LoadStr(IDS_LOAD_BY_AVEVA_TAB_NAME));
  }
  UpdateControls();
}

bool LoadStructuresByAveva::OnChangeControlValue(IPropertyControlPtr control) {
  // Held in a local so that it lives until the return, over both the clearing and the redrawing of
  // the preview.
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  const zkapi::SmartPtr<zkapi::IPropertyFileName> file{control};
  AvevaLoader* loader = GetAvevaLoader();
  if (!file || control->GetId() != kFileControl || !loader) return false;
  // The preview on screen shows what the previous file prepared, so it goes before load replaces
  // that.
  ClearPhantom();
  loader->load(file->GetFileName());
  ShowPhantom(false);
  return false;
}

bool LoadStructuresByAveva::EndProcess() {
  // When the base class has already ended the command, neither the building nor the clean-up below
  // runs.
  if (BaseProcess::EndProcess()) return true;
  if (m_confirmed)
    if (AvevaLoader* loader = GetAvevaLoader()) {
      // Both helpers live until the block closes, so createObjs runs wholly inside them. They are
      // destroyed in reverse order: the undo step first, then the tree rebuild.
      TreeNeedRebuildUtil rebuild(GetDocument(), true);
      Undo3DHelper undo(GetDocument(), false, LoadStr(IDS_LOAD_BY_AVEVA_TAB_NAME));
      loader->createObjs();
    }
  DestroyAndUnAdviseForManipulator();
  ClearPhantom();
  // The loader is emptied on both ways out, and only here, after createObjs has used what it
  // prepared.
  if (AvevaLoader* loader = GetAvevaLoader()) loader->reset();
  UnAdviseFrameEvents();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  return true;
}

void RunLoadStructuresByAveva(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind) {
  std::shared_ptr<BaseProcess> process = std::make_shared<LoadStructuresByAveva>(mng, kind);
  process->RunProcess();
}
