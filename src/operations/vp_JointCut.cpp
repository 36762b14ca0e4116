// The joint cut command.
#include "core/PanelLimits.h"
#include "gemkern/ModelExtent.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "operations/CuttingProcesses.h"
#include "res/Ferrolan_res.h"

using namespace cutting_ids;

namespace {
constexpr double kMaxWeldGap = panel_limits::kWeldGap;
}  // namespace

CreateJointCutProcess::CreateJointCutProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject)
    : OperationProcess(std::make_shared<JointCutEditor>(owner, static_cast<bool>(workObject)), ptCreateJointCut,
                       workObject) {
  // A joint cut taken into editing starts with its forming body to change;
  // its forming body and weld gap are the run's.
  if (!workObject) return;
  m_state = jc_formerObject;
  JointEditor().TakeOverEdited();
}

// A new run starts with the bodies to cut (the base empties the selection).
bool CreateJointCutProcess::Run() {
  if (!IsEditMode()) ResetState();
  return OperationProcess::Run();
}

void CreateJointCutProcess::ResetState() {
  m_state = jc_cutObjects;
  JointEditor().ClearFormingObject();
}

JointCutEditor& CreateJointCutProcess::JointEditor() const { return static_cast<JointCutEditor&>(Editor()); }

std::wstring CreateJointCutProcess::GetHint() {
  return LoadStr(m_state == jc_formerObject ? kJointFormingPrompt : kPickPrompt);
}

std::wstring CreateJointCutProcess::GetProcessName() { return LoadStr(kJointProcessName); }

void CreateJointCutProcess::ShowControls() {
  CreatePickList(kJointProfiles, kJointProfiles + 1, kJointProfiles + 2);
  CreateSeparator(zkSeparatorDownName);
  if (auto field = CreateEdit(zkControlEditCheckBox, true, kSelectionFieldCaption))
    InitPropertyControl(IPropertyControlPtr(field), kJointForming, kJointForming + 1, kJointForming + 2, true,
                        zkNameAlwaysVisible, true);
  CreateValueEdit(kJointWeldGap, JointEditor().GetWeldGap(), 0.0, kMaxWeldGap, kJointWeldGap + 1, true, 0);
  UpdateControls();
}

void CreateJointCutProcess::UpdateControls() {
  FillBodiesList();
  if (auto field = GetEditControl(kJointForming)) {
    std::wstring name;
    if (const IBodyPtr forming = JointEditor().GetFormingObject())
      ZelkorAppl::GetObjectName(IAPIObjectPtr(forming), true, name);
    field->SetText(name);
  }
  MarkPickField(kJointProfiles, m_state == jc_cutObjects);
  MarkPickField(kJointForming, m_state == jc_formerObject);
  if (auto edit = GetEditControl(kJointWeldGap)) edit->SetValue(JointEditor().GetWeldGap());
  SetProcessHintAndMenu();
}

std::vector<IModelObjectPtr> CreateJointCutProcess::OtherHighlighted() {
  const IBodyPtr forming = JointEditor().GetFormingObject();
  return forming ? std::vector<IModelObjectPtr>{IModelObjectPtr(forming)} : std::vector<IModelObjectPtr>();
}

bool CreateJointCutProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  const IBodyPtr body = PickedBody(object);
  highlight = m_state == jc_formerObject ? JointEditor().IsGoodFormingObject(body) : JointEditor().IsGoodOperatedBody(body);
  return highlight;
}

bool CreateJointCutProcess::MouseDown(IAPIObjectPtr object) {
  // A click on a phantom stands for the body it shows: picked to cut, it is
  // dropped; picked as the forming body, it becomes that instead.
  const IBodyPtr body = object ? PickedBody(object) : PhantomBodyAtClick();
  if (!body) return false;
  if (m_state == jc_cutObjects) return TogglePickedBody(IAPIObjectPtr(body));
  if (!JointEditor().IsGoodFormingObject(body)) return false;
  // A body picked to cut becomes the forming body instead; the forming body
  // picked again is no longer the forming body.
  if (JointEditor().IndexOfBody(body) >= 0) JointEditor().ToggleBody(body);
  JointEditor().AcceptNewFormingObject(body);
  m_state = jc_cutObjects;
  Refresh();
  return true;
}

bool CreateJointCutProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (control && control->GetId() == kJointForming) {
    m_state = jc_formerObject;
    // Clearing the field clears the forming body of every edited object too.
    if (buttonId == 2) JointEditor().ClearFormingObject();
    Refresh();
    return true;
  }
  if (control && control->GetId() == kJointProfiles && buttonId == 0) {
    m_state = jc_cutObjects;
    Refresh();
    return true;
  }
  return OperationProcess::OnControlCommand(control, buttonId);
}

bool CreateJointCutProcess::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control || control->GetId() != kJointWeldGap) return FerrolanBaseProcess::OnChangeControlValue(control);
  if (const IPropertyEditPtr edit{control}) JointEditor().SetWeldGap(edit->GetValue());
  Refresh();
  return true;
}

void CreateJointCutProcess::OnConfirmed() {
  auto config = JointEditor().GetWorkConfig();
  if (!config) return;
  config->GetJointCutParam().m_weldGap = JointEditor().GetWeldGap();
}

bool CreateJointCutProcess::ContextMenuState(int commandId, bool& enable, bool& checked,
                                             IZelkorDocument3DPtr document) {
  if (StageOfMenuItem(commandId) < 0) return OperationProcess::ContextMenuState(commandId, enable, checked, document);
  checked = checked && StageOfMenuItem(commandId) == CurrentStage();
  return true;
}

int CreateJointCutProcess::StageOfMenuItem(int itemId) const {
  return itemId == kJointMenuForming ? jc_formerObject : itemId == kJointMenuCut ? jc_cutObjects : -1;
}

void CreateJointCutProcess::SetStage(int stage) {
  m_state = static_cast<JointCutState>(stage);
  Refresh();
}

std::vector<OperationProcess::HotPointSpec> CreateJointCutProcess::HotPoints() const {
  // The hot point has no range of its own: any gap the model can hold, but
  // no negative one (the pieces would overlap).
  return {{cutting_ids::kWeldGapHotPoint, 0.0, Math::modelExtent, false}};
}

bool CreateJointCutProcess::HotPointValue(int type, double& value, MbCartPoint3D& position) {
  value = JointEditor().GetWeldGap();
  return GapHotPoint(type, JointEditor().GetFormingObject(), value, position);
}

void CreateJointCutProcess::SetHotPointValue(int, double value) { JointEditor().SetWeldGap(value); }
