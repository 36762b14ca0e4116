#include "IFC/vp_LoadMetalStructByIFC.h"

#include "IFC/IFCCoreModule3D.h"
#include "holes_fastenings/HoleGroupGeometry.h"
#include "import/ImportEntries.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {

// Framework texts of the file field: the dialog's filter and title.
constexpr int kFileFilterText = 30533;
constexpr int kFileTitleText = 30534;
// The plug-in's note that the members were read relative to a site beyond
// the model extent (where the site lies), asked for by number.
constexpr int kSiteMovedText = 14209;
// The plug-in's note on a member built along an extrusion slanted to its
// section, asked for by number.
constexpr int kSlantedText = 14224;
// The plug-in's note on a member or opening an outline of whose section the
// import closed by a straight side, asked for by number.
constexpr int kClosedOutlineText = 18970;
// The plug-in's note on a text of the file read as written, asked for by
// number.
constexpr int kTextAsWrittenText = 14227;
// The plug-in's prompt after a file that gave nothing to import, asked for
// by number.
constexpr int kNothingToImportHint = 14225;
// Once a file is read, the groove's prompt that stood here would ask for a
// pick the command does not take.
constexpr int kReadHint = 14226;

}  // namespace

void RunLoadStructuresByIFC(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind) {
  if (const auto command = std::make_shared<LoadStructuresByIFC>(std::move(mng), kind))
    command->RunProcess();
}

LoadStructuresByIFC::LoadStructuresByIFC(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind)
    : FerrolanBaseProcess(std::make_shared<IFCLoader>(mng, false), kind, nullptr, false) {}

LoadStructuresByIFC::~LoadStructuresByIFC() = default;

IFCLoader* LoadStructuresByIFC::GetIFCLoader() const { return dynamic_cast<IFCLoader*>(GetEditor().get()); }

bool LoadStructuresByIFC::ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  if (commandId != kCommand)
    return false;
  const IZelkorDocument3DPtr own = GetDocument();
  enable = true;
  checked = own && document && zkapi::SameObject(own, document);
  return true;
}

void LoadStructuresByIFC::RunProcess() {
  checkIFCCoreModule();
  const IZelkorDocument3DPtr document = GetDocument();
  if (!document)
    return;
  AdviseFrameEvents(document);
  SetProcess(document->CreateProcess());
  const IProcessPtr process = GetProcess();
  if (!process)
    return;
  ConfigureHostProcess(process, 0);
  if (!InitProcessParam() || !GetPropertyManager())
    return;
  process->SetPropertyManager(GetPropertyManager());
  StartProcess(false);
}

bool LoadStructuresByIFC::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kCommand);
  return true;
}

void LoadStructuresByIFC::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  const IFCLoader* loader = GetIFCLoader();
  m_enterEnable = m_process && m_process->IsRunning() && loader && !loader->isEmpty();
}

void LoadStructuresByIFC::UpdateControls() {
  if (const IPropertyCheckBoxPtr box{GetPropertyControl(IDS_LOAD_COLOR)})
    box->SetChecked(m_loadColor);
  SetProcessHintAndMenu();
}

bool LoadStructuresByIFC::ProcessFilter(IAPIObjectPtr, bool& highlight) {
  highlight = false;
  return false;
}

std::wstring LoadStructuresByIFC::GetHint() {
  if (m_processState == ls_specifyIFCDoc)
    return LoadStr(IDS_LOAD_BY_IFC_HINT);
  const IFCLoader* loader = GetIFCLoader();
  return LoadStr(loader && loader->isEmpty() ? kNothingToImportHint : kReadHint);
}

int LoadStructuresByIFC::GetFirstTabID() { return IDS_LOAD_BY_IFC_TAB_NAME; }
int LoadStructuresByIFC::GetFirstTabBmpImage() { return IDS_LOAD_BY_IFC_TAB_NAME; }
std::wstring LoadStructuresByIFC::GetProcessName() { return LoadStr(IDS_LOAD_BY_IFC_TAB_NAME); }

void LoadStructuresByIFC::ShowControls() {
  if (const zkapi::SmartPtr<zkapi::IPropertyFileName> file{AddControl(zkControlFileName)}) {
    InitPropertyControl(IPropertyControlPtr(file), kFileControl, 0, 0, true, zkNameAlwaysVisible, true);
    file->SetFilter(LoadText(kFileFilterText));
    file->SetTitle(LoadText(kFileTitleText));
  }
  CreateSeparator(zkSeparatorDownName);
  const IPropertyCheckBoxPtr box = CreateCheckBox(m_loadColor, true);
  InitPropertyControl(IPropertyControlPtr(box), IDS_LOAD_COLOR, IDS_LOAD_COLOR_HINT, IDS_LOAD_COLOR_TIPS, true,
                      zkNameAlwaysVisible, true);
  UpdateControls();
}

bool LoadStructuresByIFC::OnChangeControlValue(IPropertyControlPtr control) {
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  if (!control)
    return false;
  if (control->GetId() == IDS_LOAD_COLOR) {
    if (const IPropertyCheckBoxPtr box{control})
      m_loadColor = box->GetChecked();
    return true;
  }
  if (control->GetId() == kFileControl)
    if (const zkapi::SmartPtr<zkapi::IPropertyFileName> file{control})
      ChooseFile(file->GetFileName());
  return false;
}

void LoadStructuresByIFC::ChooseFile(const std::wstring& path) {
  IFCLoader* loader = GetIFCLoader();
  if (!loader)
    return;
  SetEditFeature(nullptr);
  ClearPhantom();
  // Another file starts afresh: nothing of the file chosen before is kept.
  loader->reset();
  loader->getMetalStructsWithIFC(path);
  if (const IModelObjectPtr first = loader->getFirstObj())
    if (const IZelkorDocument3DPtr document = GetDocument())
      SetEditFeature(std::make_shared<EditFeatureHelper>(document, first->GetFeature()));
  loader->load(path);
  m_processState = ls_undefCompl;

  const IFCReadSummary& summary = loader->GetReadSummary();
  if (!summary.error.empty()) {
    SetEditFeature(nullptr);
    ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(IDS_IFC_IMPORT_UNREADABLE), {path, summary.error}),
                            zkMessageError);
  } else {
    for (const std::wstring& note : summary.texts)
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(kTextAsWrittenText), {note}));
    for (const std::wstring& reason : summary.skippedReasons)
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(IDS_IFC_IMPORT_SKIPPED), {reason}));
    loader->tellDeletions();
    for (const std::wstring& note : summary.notes)
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(IDS_IFC_IMPORT_PART_LEFT_OUT), {note}));
    for (const std::wstring& note : summary.slanted)
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(kSlantedText), {note}));
    for (const std::wstring& named : summary.closedOutlines)
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(kClosedOutlineText), {named}));
    if (!summary.siteMoved.empty())
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(kSiteMovedText), {summary.siteMoved}));
    ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(IDS_IFC_IMPORT_SUMMARY),
                                                   {static_cast<long long>(summary.members),
                                                    static_cast<long long>(summary.plates),
                                                    static_cast<long long>(summary.skipped)}),
                            zkMessageInformation);
  }
  ShowPhantom(false);
  SetProcessHintAndMenu();
}

bool LoadStructuresByIFC::EndProcess() {
  if (BaseProcess::EndProcess())
    return true;
  IFCLoader* loader = GetIFCLoader();
  if (m_confirmed && loader) {
    const IZelkorDocument3DPtr document = GetDocument();
    TreeNeedRebuildUtil rebuild(document, true);
    const Undo3DHelper undo(document, false, GetProcessName());
    {
      // The holes on a member the file moves are told where they end up.
      const HeldHoleWarnings held;
      loader->createObjs(m_loadColor);
      loader->moveHoleGroups();
    }
    SetEditFeature(nullptr);
    loader->deleteOldObjs();
  }
  m_confirmed = false;
  TearDown();
  return true;
}

void LoadStructuresByIFC::TearDown() {
  DestroyAndUnAdviseForManipulator();
  ClearPhantom();
  if (IFCLoader* loader = GetIFCLoader())
    loader->reset();
  UnAdviseFrameEvents();
  TerminateProcessEvents();
  UnAdviseDocEvents();
}
