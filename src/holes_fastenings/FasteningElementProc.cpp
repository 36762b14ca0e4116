#include "holes_fastenings/FasteningElementProc.h"

#include "QT/QtApp.h"
#include "core/ObjectKinds.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kFasteningCommand = 32;
constexpr int kHelpTopic = 32;
constexpr int kCustomizeImage = 63177;
constexpr int kDeleteImage = 63237;

}  // namespace

FasteningElementProc::FasteningElementProc(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind,
                                           IModelObjectPtr workObject)
    : FerrolanBaseProcess(std::make_shared<FasteningElementEditor>(mng, static_cast<bool>(workObject)), kind,
                          workObject, true) {}

FasteningElementProc::~FasteningElementProc() = default;

FasteningElementEditor* FasteningElementProc::Editor() const {
  return dynamic_cast<FasteningElementEditor*>(GetEditor().get());
}

std::wstring FasteningElementProc::GetProcessName() { return LoadStr(IDS_FASTENING_ELEMENT_PROC_NAME); }
std::wstring FasteningElementProc::GetHint() { return LoadStr(IDS_FASTENING_INFO); }
int FasteningElementProc::GetFirstTabID() { return IDS_FASTENING_ELEMENT_TAB; }
bool FasteningElementProc::IsSameIdCommand(int command) { return command == kFasteningCommand; }

bool FasteningElementProc::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kHelpTopic);
  return true;
}

void FasteningElementProc::RunProcess() {
  auto document = GetDocument();
  if (!Editor() || !Editor()->GetObjectsCount() || !PreparePanelProcess(document, true, GetHint())) return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  SetLoopProc(!Editor()->IsEditProcess());
  StartProcess(false);
  Refresh();
}

bool FasteningElementProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  highlight = true;
  return static_cast<bool>(GetUserObjCheckGUID(HOLEGROUP_GUID, IModelObjectPtr(object)));
}

bool FasteningElementProc::MouseDown(IAPIObjectPtr object) {
  auto* editor = Editor();
  IUserObject3DPtr group = GetUserObjCheckGUID(HOLEGROUP_GUID, IModelObjectPtr(object));
  if (!editor || !group) return true;
  editor->SetHoles(IModelObjectPtr(group));
  editor->UpdateFasteningSetByHoles();
  Refresh();
  return true;
}

void FasteningElementProc::SetEnterEnable() {
  FerrolanBaseProcess::SetEnterEnable();
  auto* editor = Editor();
  m_enterEnable = m_enterEnable && editor && editor->GetHolesRecord();
}

void FasteningElementProc::ShowControls() {
  IPropertyEditPtr holes = CreateEdit(zkControlEditCheckBox);
  InitPropertyControl(holes, IDP_FASTENING_ELEMENT_HOLES, IDS_FASTENING_ELEMENT_HOLES_HINT,
                      IDS_FASTENING_ELEMENT_HOLES_TIPS, true, zkNameAlwaysVisible, true);
  IPropertyListPtr kits = CreateList();
  InitPropertyControl(kits, IDP_FASTENING_KIT, IDS_FASTENING_KIT_HINT, IDS_FASTENING_KIT_TIPS, true,
                      zkNameAlwaysVisible, true);
  AddAdditionalButton(kits, IDB_FASTENING_CUSTOMIZE_KIT, kCustomizeImage, IDS_FASTENING_CUSTOMIZE_KIT_TIPS, 0);
  AddAdditionalButton(kits, IDB_FASTENING_DELETE_KIT, kDeleteImage, IDS_FASTENING_DEL_TIPS, 0);
  IPropertyEditPtr width = CreateEditLength();
  InitPropertyControl(width, IDP_FASTENING_WIDTH, IDS_FASTENING_WIDTH_HINT, IDS_FASTENING_WIDTH_TIPS, true,
                      zkNameAlwaysVisible, true);
  if (width) width->SetReadOnly(true);
  UpdateControls();
}

void FasteningElementProc::UpdateControls() {
  auto* editor = Editor();
  if (!editor) return;
  if (IPropertyEditPtr holes{GetPropertyControl(IDP_FASTENING_ELEMENT_HOLES)}) {
    IModelObjectPtr group(editor->GetHolesRecord());
    holes->SetText(group ? group->GetName() : std::wstring());
  }
  if (IPropertyListPtr kits{GetPropertyControl(IDP_FASTENING_KIT)}) {
    kits->ClearItems();
    const auto list = editor->GetKits();
    for (const FasteningSet& kit : list) kits->AddItem(kit.setName);
    kits->AddItem(LoadStr(IDS_NEW_KIT));
    kits->SetCurrentIndex(static_cast<int>(editor->GetCurrentKit()));
    kits->SetAdditionalButtonEnabled(IDB_FASTENING_DELETE_KIT, list.size() > 1);
  }
  if (IPropertyEditPtr width{GetPropertyControl(IDP_FASTENING_WIDTH)}) width->SetValue(editor->GetMaxHoleDepth());
}

void FasteningElementProc::Refresh() {
  UpdateControls();
  ShowPhantom(false);
  AfterEvent();
}

bool FasteningElementProc::OnChangeControlValue(IPropertyControlPtr control) {
  auto* editor = Editor();
  IPropertyListPtr list(control);
  if (!editor || !list || control->GetId() != IDP_FASTENING_KIT) return false;
  const int index = list->GetCurrentIndex();
  if (index == static_cast<int>(editor->GetKits().size())) return NewKit();
  if (index < 0 || !editor->SetCurrentKit(static_cast<std::uint32_t>(index))) return false;
  editor->UpdateFasteningSetByHoles();
  Refresh();
  return true;
}

bool FasteningElementProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control || control->GetId() != IDP_FASTENING_KIT) return false;
  if (buttonId == IDB_FASTENING_CUSTOMIZE_KIT) return CustomizeKit();
  if (buttonId == IDB_FASTENING_DELETE_KIT) return DeleteKit();
  return false;
}

bool FasteningElementProc::CustomizeKit() {
  auto* editor = Editor();
  const auto kits = editor ? editor->GetKits() : std::vector<FasteningSet>{};
  if (!editor || editor->GetCurrentKit() >= kits.size()) return false;
  FasteningSet kit = kits[editor->GetCurrentKit()];
  const bool accepted = QtApp::RunFastening(kit) && editor->ChangeCurrentKit(kit);
  if (accepted) {
    editor->StoreKits();
    editor->UpdateFasteningSetAgain();
  }
  Refresh();
  return accepted;
}

bool FasteningElementProc::NewKit() {
  auto* editor = Editor();
  const auto kits = editor ? editor->GetKits() : std::vector<FasteningSet>{};
  if (!editor || editor->GetCurrentKit() >= kits.size()) return false;
  FasteningSet kit = kits[editor->GetCurrentKit()];
  kit.setName = editor->CalcDefaultKitName();
  const bool accepted = QtApp::RunFastening(kit);
  if (accepted) {
    editor->AddKit(kit);
    editor->StoreKits();
    editor->UpdateFasteningSetAgain();
  }
  Refresh();  // after Cancel the list shows the kit it showed before
  return accepted;
}

bool FasteningElementProc::DeleteKit() {
  auto* editor = Editor();
  const bool deleted = editor && editor->DeleteCurrentKit();
  if (deleted) {
    editor->StoreKits();
    editor->UpdateFasteningSetAgain();
  }
  Refresh();
  return deleted;
}

bool FasteningElementProc::EndProcess() {
  if (FerrolanBaseProcess::EndProcess()) return true;
  auto* editor = Editor();
  // Only a confirmed element is made, and only then is the next one prepared.
  if (m_confirmed && editor && editor->CreateObject() && m_loopProc) {
    editor->StopEditing();
    editor->CreateNewObjectByConfig();
    StartProcess(true);
    Refresh();
    return true;
  }
  if (m_confirmed && editor)
    for (const auto& reason : editor->GetBuildErrors()) ZelkorAppl::Error(reason);
  TearDown();
  return true;
}

void FasteningElementProc::TearDown() {
  UnAdviseFrameEvents();
  ClearPhantom();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  if (auto editor = GetEditor()) editor->StopEditing();
}
