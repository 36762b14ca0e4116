#include "holes_fastenings/FasteningElementProc.h"

#include <algorithm>
#include <limits>

#include "QT/QtApp.h"
#include "core/FasteningCfg.h"
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "holes_fastenings/FasteningDataLoader.h"
#include "holes_fastenings/FasteningGeometry.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"
#include "zkapi/builders.h"

namespace {

constexpr int kFasteningCommand = 32;
constexpr int kFirstTab = 30317;
constexpr int kHelpTopic = 32;
constexpr int kDirectionButton = 30596;
constexpr int kDirectionImage = 63266;
constexpr int kDirectionCheckedImage = 63263;
constexpr int kDirectionDisabledImage = 63257;
constexpr int kDirectionTip = 30598;
constexpr int kHint = 30602;
constexpr int kCustomizeImage = 63177;
constexpr int kDeleteImage = 63237;
constexpr int kSecondFastening = 18691;

// A number as a list shows it: without trailing zeros ("2.5", "20").
std::wstring NumberText(double value) {
  std::wstring text = std::to_wstring(value);
  ZelkorAppl::TrimDouble(text);
  return text;
}

// The kit dialog over a kit named as the user sees it; the name comes back
// as it is kept (a default kit's name left as shown stays its kept name).
// The kits of the list but the one at skip (none past the end) keep their
// names: the dialog refuses them.
bool RunKitDialog(FasteningSet& kit, const std::vector<FasteningSet>& kits, std::size_t skip) {
  std::vector<std::wstring> others;
  for (std::size_t i = 0; i < kits.size(); ++i)
    if (i != skip) others.push_back(kits[i].setName);
  FasteningSet shown = kit;
  shown.setName = ShownKitName(kit.setName);
  if (!QtApp::RunFastening(shown, others)) return false;
  shown.setName = KeptKitName(shown.setName);
  kit = std::move(shown);
  return true;
}

// The operation that made a face of a body (the last one that did); none for
// a face the body's own shape gave.
IModelObjectPtr MakerOfFace(const IFacePtr& face, const IZelkorDocument3DPtr& document) {
  const IBodyPtr body = face ? face->GetBody() : IBodyPtr();
  if (!body || !document) return {};
  IModelObjectPtr maker;
  for (const zkapi::OperationFaces& made : zkapi::OperationFacesOfBody(body))
    if (std::find(made.faces.begin(), made.faces.end(), face->GetIndex()) != made.faces.end())
      maker = ZelkorAppl::FindObject(document, made.operation);
  return maker;
}

// The hole group a pick stands for: the group itself, or the group whose
// holes made the picked face, or a face of the picked edge.
IUserObject3DPtr PickedHoleGroup(const IModelObjectPtr& object, const IZelkorDocument3DPtr& document) {
  if (IUserObject3DPtr group = GetUserObjCheckGUID(HOLEGROUP_GUID, object)) return group;
  std::vector<IFacePtr> faces;
  if (const IFacePtr face{object}) faces.push_back(face);
  if (const IEdgePtr edge{object}) faces = {edge->GetFacePlus(), edge->GetFaceMinus()};
  for (const IFacePtr& face : faces)
    if (IUserObject3DPtr group = GetUserObjCheckGUID(HOLEGROUP_GUID, MakerOfFace(face, document))) return group;
  return {};
}

// Another fastening already set into the group's holes (the first found);
// none when the group holds none but the one edited.
IModelObjectPtr OtherFasteningIn(const IModelObjectPtr& group, const IModelObjectPtr& edited) {
  const IPartPtr part = group ? group->GetPart() : IPartPtr();
  if (!part) return {};
  const std::uint32_t number = group->GetRef().object;
  for (const IModelObjectPtr& object : part->GetModelObjects()) {
    if (!GetUserObjCheckGUID(FASTENINGELEMENT_GUID, object) || (edited && zkapi::SameObject(object, edited))) continue;
    if (RecordRef(IUserParametersPtr(object), fastening_keys::kHoleGroup).object == number) return object;
  }
  return {};
}

}  // namespace

FasteningElementProc::FasteningElementProc(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind,
                                           IModelObjectPtr workObject)
    : HoleFasteningProcess(std::make_shared<FasteningElementEditor>(mng, static_cast<bool>(workObject)), kind,
                          workObject, true) {}

FasteningElementProc::~FasteningElementProc() = default;

FasteningElementEditor* FasteningElementProc::Editor() const {
  return dynamic_cast<FasteningElementEditor*>(GetEditor().get());
}

std::wstring FasteningElementProc::GetProcessName() { return LoadStr(IDS_FASTENING_ELEMENT_PROC_NAME); }
std::wstring FasteningElementProc::GetHint() { return LoadStr(kHint); }
int FasteningElementProc::GetFirstTabID() { return kFirstTab; }
int FasteningElementProc::GetFirstTabBmpImage() { return IDS_FASTENING_ELEMENT_TAB; }
bool FasteningElementProc::IsSameIdCommand(int command) { return command == kFasteningCommand; }

void FasteningElementProc::PrepareView() {
  // What the command is for, above its panel.
  if (const IProcessInfoWindowPtr info{GetPropertyManager()}) {
    info->SetText(LoadStr(IDS_FASTENING_INFO));
    info->SetVisible(true);
    info->SetWordWrap(true);
    info->SetCollapsed(false);
  }
}

bool FasteningElementProc::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kHelpTopic);
  return true;
}

bool FasteningElementProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  highlight = true;
  return static_cast<bool>(PickedHoleGroup(IModelObjectPtr(object), GetDocument()));
}

bool FasteningElementProc::MouseDown(IAPIObjectPtr object) {
  auto* editor = Editor();
  IUserObject3DPtr group = PickedHoleGroup(IModelObjectPtr(object), GetDocument());
  if (!editor || !group) return true;
  // Bolts set twice into the same holes are named, not taken in silence.
  if (const IModelObjectPtr other = OtherFasteningIn(IModelObjectPtr(group), editor->GetObjectByIndex(0)))
    ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(kSecondFastening), {other->GetName()}), zkMessageWarning);
  editor->SetHoles(IModelObjectPtr(group));
  editor->UpdateFasteningSetByHoles();
  Refresh();
  return true;
}

void FasteningElementProc::SetEnterEnable() {
  FerrolanBaseProcess::SetEnterEnable();
  auto* editor = Editor();
  // An element is made only with parts from the reference book.
  m_enterEnable = m_enterEnable && editor && editor->GetHolesRecord() && editor->HasParts();
}

void FasteningElementProc::ShowControls() {
  // An element re-opened chooses its parts from its own kit.
  if (Editor() && Editor()->IsEditProcess()) Editor()->AdoptOwnKit();
  IPropertyEditPtr holes = CreateEdit(zkControlEditCheckBox);
  InitPropertyControl(holes, IDP_FASTENING_ELEMENT_HOLES, IDS_FASTENING_ELEMENT_HOLES_HINT,
                      IDS_FASTENING_ELEMENT_HOLES_TIPS, true, zkNameAlwaysVisible, true);
  AddAdditionalCheckButton(holes, kDirectionButton, kDirectionImage, kDirectionCheckedImage, kDirectionDisabledImage,
                           kDirectionTip, 0);
  IPropertyListPtr kits = CreateList();
  InitPropertyControl(kits, IDP_FASTENING_KIT, IDS_FASTENING_KIT_HINT, IDS_FASTENING_KIT_TIPS, true,
                      zkNameAlwaysVisible, true);
  AddAdditionalButton(kits, kCustomizeKitButton, kCustomizeImage, IDS_FASTENING_CUSTOMIZE_KIT_TIPS, 0);
  AddAdditionalButton(kits, kDeleteKitButton, kDeleteImage, IDS_FASTENING_DEL_TIPS, 0);
  const std::pair<int, std::pair<int, int>> lists[] = {
      {IDP_FASTENING_THREAD_DIAM, {IDS_FASTENING_THREAD_DIAM_HINT, IDS_FASTENING_THREAD_DIAM_TIPS}},
      {IDP_FASTENING_THREAD_STEP, {IDS_FASTENING_THREAD_STEP_HINT, IDS_FASTENING_THREAD_STEP_TIPS}}};
  for (const auto& [id, texts] : lists)
    InitPropertyControl(CreateList(), id, texts.first, texts.second, true, zkNameAlwaysVisible, true);
  IPropertyCheckBoxPtr automatic = CreateCheckBox(Editor() && Editor()->GetAutoWidth(), false);
  InitPropertyControl(automatic, IDP_FASTENING_AUTO_WIDTH_CHK, IDS_FASTENING_AUTO_WIDTH_CHK_HINT,
                      IDS_FASTENING_AUTO_WIDTH_CHK_TIPS, true, zkNameAlwaysVisible, true);
  IPropertyEditPtr width = CreateEditLength();
  InitPropertyControl(width, IDP_FASTENING_WIDTH, IDS_FASTENING_WIDTH_HINT, IDS_FASTENING_WIDTH_TIPS, true,
                      zkNameAlwaysVisible, true);
  if (width) width->SetRange(0.0, std::numeric_limits<double>::max());
  InitPropertyControl(CreateList(), IDP_FASTENING_BOLT_LENGTH, IDS_FASTENING_BOLT_LENGTH_HINT,
                      IDS_FASTENING_BOLT_LENGTH_TIPS, true, zkNameAlwaysVisible, true);
  UpdateControls();
}

void FasteningElementProc::UpdateControls() {
  auto* editor = Editor();
  if (!editor) return;
  if (IPropertyEditPtr holes{GetPropertyControl(IDP_FASTENING_ELEMENT_HOLES)}) {
    IModelObjectPtr group(editor->GetHolesRecord());
    holes->SetText(group ? group->GetName() : std::wstring());
    holes->SetChecked(static_cast<bool>(group));
    // Pressed while the bolt heads lie against the hole axis.
    holes->SetAdditionalButtonChecked(kDirectionButton, !editor->GetDirection());
  }
  if (IPropertyListPtr kits{GetPropertyControl(IDP_FASTENING_KIT)}) {
    kits->ClearItems();
    const auto list = editor->GetKits();
    for (const FasteningSet& kit : list) kits->AddItem(ShownKitName(kit.setName));
    kits->AddItem(LoadStr(IDS_NEW_KIT));
    kits->SetCurrentIndex(static_cast<int>(editor->GetCurrentKitIndex()));
    kits->SetAdditionalButtonEnabled(kDeleteKitButton, list.size() > 1);
  }
  const bool hasGroup = static_cast<bool>(editor->GetHolesRecord());
  const std::wstring standard = editor->GetBoltName();
  const FasteningDataLoader& book = FasteningDataLoader::Instance();
  std::vector<double> diameters, steps, lengths;
  book.GetThreadDiameters(standard, diameters);
  // The element's own bolt (also when it was re-opened), else the list's first.
  const double boltDiameter = editor->GetWorkThreadDiam();
  const double diameter = boltDiameter > 0.0 ? boltDiameter : (diameters.empty() ? 0.0 : diameters.front());
  book.GetThreadSteps(standard, diameter, steps);
  book.GetBoltLengths(standard, diameter, lengths);
  FillNumbers(IDP_FASTENING_THREAD_DIAM, diameters, diameter, hasGroup);
  FillNumbers(IDP_FASTENING_THREAD_STEP, steps, editor->GetBoltThreadStep(), hasGroup);
  FillNumbers(IDP_FASTENING_BOLT_LENGTH, lengths, editor->GetBoltLength(), hasGroup);
  if (IPropertyEditPtr width{GetPropertyControl(IDP_FASTENING_WIDTH)}) {
    width->SetValue(editor->GetFasteningWidth());
    width->SetEnabled(!editor->GetAutoWidth());
  }
}

void FasteningElementProc::FillNumbers(int id, const std::vector<double>& values, double current, bool enabled) {
  IPropertyListPtr list(GetPropertyControl(id));
  if (!list) return;
  list->ClearItems();
  int chosen = values.empty() ? -1 : 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    list->AddItem(NumberText(values[i]));
    if (values[i] == current) chosen = static_cast<int>(i);
  }
  if (chosen >= 0) list->SetCurrentIndex(chosen);
  list->SetEnabled(enabled);
}

void FasteningElementProc::Refresh() {
  UpdateControls();
  ShowPhantom(false);
  AfterEvent();
}

bool FasteningElementProc::ChangeNumber(int id, double value) {
  auto* editor = Editor();
  switch (id) {
    case IDP_FASTENING_THREAD_DIAM: return editor->UpdateFasteningSet(value, editor->GetFasteningWidth());
    case IDP_FASTENING_THREAD_STEP: return editor->UpdateBoltParam(editor->GetBoltLength(), value);
    case IDP_FASTENING_BOLT_LENGTH: return editor->UpdateBoltParam(value, editor->GetBoltThreadStep());
    default: return false;
  }
}

bool FasteningElementProc::OnChangeControlValue(IPropertyControlPtr control) {
  auto* editor = Editor();
  IPropertyListPtr list(control);
  if (!editor || !control) return false;
  const int id = control->GetId();
  if (id == IDP_FASTENING_AUTO_WIDTH_CHK || id == IDP_FASTENING_WIDTH) {
    if (IPropertyCheckBoxPtr box{control}) editor->SetAutoWidth(box->GetChecked());
    if (IPropertyEditPtr edit{control}) editor->SetWidth(edit->GetValue());
    // The bolt of the thread diameter in force, for the new width.
    editor->UpdateFasteningSetAgain();
    Refresh();
    return true;
  }
  if (list && (id == IDP_FASTENING_THREAD_DIAM || id == IDP_FASTENING_THREAD_STEP || id == IDP_FASTENING_BOLT_LENGTH)) {
    // A value without a bolt of it leaves the bolt as it is.
    const bool changed = ChangeNumber(id, FasteningDataLoader::ReadNumber(list->GetCurrentValue()));
    Refresh();
    return changed;
  }
  if (!list || id != IDP_FASTENING_KIT) return false;
  const int index = list->GetCurrentIndex();
  if (index == static_cast<int>(editor->GetKits().size())) return NewKit();
  if (index < 0 || !editor->SetCurrentKit(static_cast<std::size_t>(index))) return false;
  editor->UpdateFasteningSetAgain();
  Refresh();
  return true;
}

void FasteningElementProc::ChangeDirection() {
  auto* editor = Editor();
  if (!editor) return;
  editor->SetDirection(!editor->GetDirection());
  if (FerrolanConfigPtr config = editor->GetWorkConfig()) config->GetFasteningParam().m_direction = editor->GetDirection();
  Refresh();
}

bool FasteningElementProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (control && control->GetId() == IDP_FASTENING_ELEMENT_HOLES && Editor()) {
    if (buttonId == kDirectionButton)
      Editor()->SetDirection(!Editor()->GetDirection());  // this element only
    else if (buttonId == 0)
      Editor()->SetHoles(nullptr);  // the field's check box lets the group go
    else
      return false;
    Refresh();
    return true;
  }
  if (!control || control->GetId() != IDP_FASTENING_KIT) return false;
  if (buttonId == kCustomizeKitButton) return CustomizeKit();
  if (buttonId == kDeleteKitButton) return DeleteKit();
  return false;
}

bool FasteningElementProc::CustomizeKit() {
  auto* editor = Editor();
  FasteningSet kit;
  if (!editor || !editor->GetCurrentKit(kit)) return false;
  const bool accepted =
      RunKitDialog(kit, editor->GetKits(), editor->GetCurrentKitIndex()) && editor->ChangeCurrentKit(kit);
  if (accepted) editor->UpdateFasteningSetAgain();
  Refresh();
  return accepted;
}

bool FasteningElementProc::NewKit() {
  auto* editor = Editor();
  FasteningSet kit;
  if (!editor || !editor->GetCurrentKit(kit)) return false;
  kit.setName = editor->CalcDefaultKitName();
  const bool accepted = RunKitDialog(kit, editor->GetKits(), editor->GetKits().size());
  if (accepted) {
    editor->AddKit(kit);
    editor->UpdateFasteningSetAgain();
  }
  Refresh();  // after Cancel the list shows the kit it showed before
  return accepted;
}

bool FasteningElementProc::DeleteKit() {
  auto* editor = Editor();
  const bool deleted = editor && editor->DeleteCurrentKit();
  if (deleted) editor->UpdateFasteningSetAgain();
  Refresh();
  return deleted;
}

bool FasteningElementProc::EndProcess() {
  if (HoleFasteningProcess::EndProcess()) return true;
  auto* editor = Editor();
  if (m_confirmed && editor) {
    if (!editor->CreateObject()) {
      // The element stays as the user set it up, to be changed and made again.
      for (const auto& reason : editor->GetBuildErrors()) ZelkorAppl::Error(reason);
      StartProcess(true);
      return true;
    }
    // Only a confirmed element is made, and only then is the next one prepared.
    if (m_loopProc) {
      editor->StopEditing();
      editor->CreateNewObjectByConfig();
      StartProcess(true);
      Refresh();
      return true;
    }
  }
  TearDown();
  return true;
}
