#include "holes_fastenings/FasteningElementProc.h"

#include "core/ObjectKinds.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kFasteningCommand = 32;
constexpr int kHelpTopic = 32;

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
    for (const FasteningSet& kit : editor->GetKits()) kits->AddItem(kit.setName);
    kits->SetCurrentIndex(static_cast<int>(editor->GetCurrentKit()));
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
  if (index < 0 || !editor->SetCurrentKit(static_cast<std::uint32_t>(index))) return false;
  editor->UpdateFasteningSetByHoles();
  Refresh();
  return true;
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
