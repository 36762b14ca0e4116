/*
 * Runs the commands that put grooves, chamfers and roundings on the chosen corner points of
 * bodies. The shared corner process handles picking the points, keeping the operated bodies out of
 * view behind their phantoms, and the traffic of values between panel, hot points and editor. The
 * classes derived from it translate control ids and hot point types into calls of editor setters.
 * A new value goes to the editor first; the panel and the phantom are then updated from what the
 * editor holds. The editor's list of objects is the reference, and the map of hidden bodies is
 * brought in line with it after each change of the choice.
 */
#include "operations/vp_EndOperations.h"

#include <optional>

#include "core/ObjectKinds.h"
#include "core/PanelLimits.h"
#include "mardune/EndOperations.h"
#include "mardune/ShapeEditorTools.h"
#include "mardune/PanelDetails.h"
#include "mardune/ShapeMng.h"
#include "mardune/ViewButtonPlace.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "operations/EndOperationEntries.h"
#include "res/Ferrolan_res.h"
#include "zkapi/panel_row.h"

namespace {

// The switch of the two lengths (a button of the panel, by its number), its
// hint and its tip.
constexpr int kSwitchValuesButton = 13441;
constexpr int kSwitchValuesHint = 13442;
constexpr int kSwitchValuesTip = 13443;
// Upper bound of the length, radius and diameter edits, and also of the edit in the view that
// serves their hot points.
constexpr double kLengthLimit = panel_limits::kCornerSize;
constexpr double kAngleMin = mardune::kChamferAngleMin;
constexpr double kAngleMax = mardune::kChamferAngleMax;

// The first chosen corner point of the editor's first object, where the hot
// points stand.
bool FirstCornerPoint(CornerOperationEditor& editor, MbCartPoint3D& position) {
  const ICornerPointsParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  const IBodyPtr body = editor.GetOperatedBody(params);
  const ISpecificPoints3DParamPtr points = mardune::SpecificPointsOfBody(body);
  const GroovePoints chosen = params ? params->GetPoints() : GroovePoints();
  // With no body points or no chosen corner there is nowhere to stand: GetValueForHotPoint then
  // fails and the groove's view buttons get no anchor.
  if (!points || chosen.empty()) return false;
  // Each entry pairs a point type with a flag for the end of the body, true for its beginning.
  // Which entry counts as the first is decided by the container's order, not by the order of the
  // clicks.
  const auto& [type, begin] = *chosen.begin();
  return points->GetSpecificPoint(begin ? crp_buttBegin : crp_buttEnd, type, position);
}


}  // namespace

// ---- factories

void CreateGroove(std::shared_ptr<ShapeMng> mng) { StartOperationCommand<CreateGrooveProcess>(mng, ptCreateGroove); }
void CreateChamfer(std::shared_ptr<ShapeMng> mng) { StartOperationCommand<CreateChamferProcess>(mng, ptCreateChamfer); }
void CreateRounding(std::shared_ptr<ShapeMng> mng) { StartOperationCommand<RoundingProc>(mng, ptCreateRounding); }

// ---- CornerOperationProcess

CornerOperationProcess::CornerOperationProcess(std::shared_ptr<CornerOperationEditor> editor, FerrolanProcessType kind,
                                               IModelObjectPtr edited, const Identity& identity)
    : EndOperationProcess(editor, kind, edited, false, identity) {
  // The panel and the hot points read their values from this parameter object, so it is made
  // before either branch below fills it.
  const IAPIObjectPtr process = editor->CreateProcessParam();
  if (editor->IsEditProcess()) {
    // The panel starts from the edited object's values.
    const IUserParametersPtr from(editor->GetObjectParam(std::uint64_t{0}));
    const IUserParametersPtr to(process);
    if (from && to)
      for (const std::wstring& key : from->GetParamKeys())
        if (auto value = from->GetParam(key)) to->SetParam(key, *value);
    // Its sizes only: a further object the command makes takes no points
    // and no body from it.
    if (const ICornerPointsParamPtr sizes{process}) {
      // Has to come after the copy of the keys, which could otherwise bring the points and the
      // body back.
      sizes->SetPoints({});
      sizes->GetSingleThreadParam()->SetOperatedObject(nullptr);
    }
    // The edited object is already in the editor's list, so its body has to leave the view now; in
    // a new command this happens when a point is chosen.
    ChangeAssociationObject();
  } else {
    editor->SynchronizeWithConfig();
  }
}

CornerOperationProcess::~CornerOperationProcess() = default;

CornerOperationEditor* CornerOperationProcess::GetCornerEditor() const {
  // Gives null when there is no editor or it is of another class, so the callers test the result
  // before using it.
  return dynamic_cast<CornerOperationEditor*>(m_editor.get());
}

void CornerOperationProcess::StartParts() {
  CreateOtherSpecificStructSpecificPointsControl();
  for (int type : HotPointTypes()) AddHotPoint(GetProcess3D(), type);
}

bool CornerOperationProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  highlight = false;
  return FilterOtherSpecificStructSpecificPoint(object, true);
}

// Tests the last mouse position and direction against the phantoms and returns the body behind the
// one that was hit. The index found is the object's index in the editor, so a hit with index 2
// gives the body that object 2 operates on; a negative index means no hit.
IModelObjectPtr CornerOperationProcess::OperatedBodyUnderCursor() {
  CornerOperationEditor* editor = GetCornerEditor();
  if (!editor) return {};
  UpdatePhantom();  // the cursor meets the phantoms as they are now
  const ProcPickData& move = GetMovePickData();
  const int index = GetPickBodyID(*editor, move.m_point, move.m_dir);
  if (index < 0) return {};
  return IModelObjectPtr(editor->GetOperatedBody(ICornerPointsParamPtr(editor->GetObjectParam(std::uint64_t(index)))));
}

bool CornerOperationProcess::MouseMove(IModelObjectPtr object) {
  if (!m_moveFlag) return false;
  // The flag is used up here: one raised flag allows one pass, and further calls return at once
  // until it is raised again.
  m_moveFlag = false;
  // A chosen profile is out of view behind its result: the cursor over the
  // result stands for the profile, so that its points stay reachable.
  if (const IModelObjectPtr operated = OperatedBodyUnderCursor()) object = operated;
  const bool onPoint = PickInOtherSpecificStructSpecificPoint(object, true);
  if (onPoint) ShowPhantom(false);
  // Done whether or not a point was met, so that the hint and the check marks also follow the
  // cursor when it leaves a point.
  SetProcessHintAndMenu();
  UpdateCheckPoints();
  return onPoint;
}

bool CornerOperationProcess::MouseDown(IAPIObjectPtr /*object*/) {
  // Stands before the flag test, so that a click lets go of the active hot point even when it
  // picks nothing.
  ResetCurrentSubActiveHotPoint();
  if (!m_clickFlag) return false;
  m_clickFlag = false;
  if (!ClickInOtherSpecificStructSpecificPoint(true, false)) return false;
  ShowPhantom(true);
  UpdateControls();
  UpdateCheckPoints();
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
  return true;
}

void CornerOperationProcess::SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) {
  // The editor has to take the point first, because ChangeAssociationObject works from the
  // editor's updated list.
  if (CornerOperationEditor* editor = GetCornerEditor()) editor->AcceptNewAssociationObject(body, begin, point);
  ChangeAssociationObject();
}

// Brings m_visibleUtil in line with the editor's list in two passes: entries whose object is no
// longer listed are erased, then listed objects without an entry get one. With objects A and B
// listed and entries for A and C, C is erased, B is added and A keeps the helper it has. The key
// is the raw object pointer, so objects are matched by identity. A second call with the same list
// changes nothing.
void CornerOperationProcess::ChangeAssociationObject() {
  CornerOperationEditor* editor = GetCornerEditor();
  if (!editor) return;
  for (auto it = m_visibleUtil.begin(); it != m_visibleUtil.end();) {
    bool listed = false;
    for (std::uint64_t i = 0; i < editor->GetObjectsCount(); ++i)
      listed = listed || editor->GetObjectByIndex(i).get() == it->first;
    // erase returns the iterator after the removed entry, so the loop header must not advance it
    // as well.
    it = listed ? std::next(it) : m_visibleUtil.erase(it);
  }
  for (std::uint64_t i = 0; i < editor->GetObjectsCount(); ++i) {
    const IModelObjectPtr object = editor->GetObjectByIndex(i);
    const IBodyPtr body = editor->GetOperatedBody(ICornerPointsParamPtr(editor->GetObjectParam(i)));
    // An object that has no body yet is passed over and can get its entry on a later call.
    if (object && body && !m_visibleUtil.count(object.get()))
      m_visibleUtil[object.get()] = std::make_shared<UtilShowHideObject>(body, true);
  }
}

void CornerOperationProcess::UpdateCheckPoints() {
  CornerOperationEditor* editor = GetCornerEditor();
  if (!editor) return;
  const ICornerPointsParamPtr params(editor->GetParamByObj(m_curSpecPntObj));
  // When no parameters are found for the object under the cursor, an empty set is passed and no
  // point is marked as chosen. The second argument is false for a plate and also when there are no
  // parameters.
  UpdateVisibleCheckPoints(params ? params->GetPoints() : GroovePoints(),
                           params && !CornerOperationEditor::IsPlate(m_curSpecPntObj));
}

// Clears what the current choice shows before the base starts over: the phantom, the hot points
// and the helpers that keep the chosen bodies out of view. The whole map goes at once, without a
// comparison with the editor's list.
void CornerOperationProcess::NewSearch() {
  HidePhantom();
  HideHotPoints();
  m_visibleUtil.clear();
  BaseProcess::NewSearch();
}

bool CornerOperationProcess::OnChangeControlValue(IPropertyControlPtr control) {
  const IPropertyEditPtr edit(control);
  // TakeControlValue both recognises the control and stores the value. It returns false for an id
  // the command does not know, and then nothing is redrawn.
  if (!edit || !TakeControlValue(control->GetId(), edit->GetValue())) return false;
  Refresh();
  return true;
}

bool CornerOperationProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control || !TakeControlCommand(control->GetId(), buttonId)) return false;
  Refresh();
  return true;
}

bool CornerOperationProcess::ApplyValueFromHotPoint(int type, double value) {
  // SetHotPointValue reports nothing back, so this method returns true even for a type the command
  // ignores. The panel is refilled from the editor, which also puts back the stored value if the
  // new one was not accepted.
  SetHotPointValue(type, value);
  UpdateControls();
  ShowPhantom(false);
  return true;
}

void CornerOperationProcess::SetRangeToSubActiveHotPoint() {
  // The default range, for hot points that stand for a length; a command with another kind of
  // value overrides this method.
  if (m_edit) m_edit->SetRange(0.0, kLengthLimit);
}

bool CornerOperationProcess::GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) {
  CornerOperationEditor* editor = GetCornerEditor();
  // Fails when the current mode has no use for the type or when no corner is chosen yet. The value
  // may already be written when the position fails, so a caller may use the two outputs only after
  // true. The hot points of a command share this one position.
  return editor && HotPointValue(type, value) && FirstCornerPoint(*editor, position);
}

IPropertyEditPtr CornerOperationProcess::AddValueEdit(int id, double minimum, double maximum, int predefined,
                                                      bool angle) {
  IPropertyEditPtr edit = angle ? CreateEditAngle() : CreateEditLength();
  // The numbers of an edit come in threes: id is the control, id + 1 its hint and id + 2 its tip.
  // A new edit therefore needs three consecutive resource numbers.
  InitPropertyControl(edit, id, id + 1, id + 2, true, zkNameAlwaysVisible, true);
  if (!edit) return edit;
  edit->SetRange(minimum, maximum);
  // This number differs between the edits of one panel: the two lengths take 0 and 1, so the
  // groove's radius and diameter continue with 2 and 3 and the chamfer's angle with 2.
  SetPredefineNumber(IPropertyControlPtr(edit), predefined);
  return edit;
}

void CornerOperationProcess::ShowEditValue(int id, double value, bool visible) {
  if (const IPropertyEditPtr edit{GetPropertyControl(id)}) {
    // The value is set even when the edit is about to be hidden, so that it is right when the edit
    // appears and when EditValue reads it.
    edit->SetValue(value);
    edit->SetVisible(visible);
  }
}

double CornerOperationProcess::EditValue(int id) const {
  // The cast is needed because GetPropertyControl is called here from a const method. An edit that
  // is missing reads as 0.0, which a caller cannot tell from a real zero.
  const IPropertyEditPtr edit{const_cast<CornerOperationProcess*>(this)->GetPropertyControl(id)};
  return edit ? edit->GetValue() : 0.0;
}

// ---- groove and chamfer

BaseGrooveEditor* BaseGrooveProcess::GetGrooveBaseEditor() const {
  return dynamic_cast<BaseGrooveEditor*>(m_editor.get());
}

void BaseGrooveProcess::CreateLengthControls() {
  const IPropertyControlPtr length1(AddValueEdit(IDP_GROOVE_LENGTH1_EDIT, 0.0, kLengthLimit, 0));
  IPropertyMultiButtonPtr button = CreateMultiButton(zkControlButton, false);
  if (button) {
    InitPropertyControl(button, kSwitchValuesButton, kSwitchValuesHint, kSwitchValuesTip, true, zkNameAlwaysVisible,
                        true);
    // The button has the same number as the control that holds it, which is why TakeControlCommand
    // can look at the control's id alone.
    if (AddButtonToMultiButton(button, kSwitchValuesButton, false, true))
      ZelkorAppl::SetButtonTip(IPropertyControlPtr(button), kSwitchValuesButton, kSwitchValuesTip);
  }
  const IPropertyControlPtr length2(AddValueEdit(IDP_GROOVE_LENGTH2_EDIT, 0.0, kLengthLimit, 1));
  // The two lengths with their switch between them stand in one row.
  const IPropertyControlsPtr controls = GetCurrentControls();
  if (const IPropertyAggregateControlPtr row{controls ? controls->Add(zkControlAggregateTriple) : IPropertyControlPtr()})
    for (const IPropertyControlPtr& control : {length1, IPropertyControlPtr(button), length2}) row->AddControl(control);
}

void BaseGrooveProcess::UpdateLengthControls(bool showLength2) {
  if (const IBaseGrooveOperationParamPtr params{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()}) {
    ShowEditValue(IDP_GROOVE_LENGTH1_EDIT, params->GetLength1());
    ShowEditValue(IDP_GROOVE_LENGTH2_EDIT, params->GetLength2(), showLength2);
  }
}

bool BaseGrooveProcess::HotPointValue(int type, double& value) const {
  const IBaseGrooveOperationParamPtr params{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()};
  // Any type other than the two lengths is refused and value stays untouched; the derived commands
  // answer for their own types before they call this.
  if (!params || (type != Gohp_Length1 && type != Gohp_Length2)) return false;
  value = type == Gohp_Length1 ? params->GetLength1() : params->GetLength2();
  return true;
}

void BaseGrooveProcess::SetHotPointValue(int type, double value) {
  BaseGrooveEditor* editor = GetGrooveBaseEditor();
  if (!editor) return;
  if (type == Gohp_Length1) editor->SetLength1(value);
  if (type == Gohp_Length2) editor->SetLength2(value);
}

bool BaseGrooveProcess::TakeControlValue(int id, double value) {
  BaseGrooveEditor* editor = GetGrooveBaseEditor();
  if (!editor) return false;
  if (id == IDP_GROOVE_LENGTH1_EDIT) editor->SetLength1(value);
  else if (id == IDP_GROOVE_LENGTH2_EDIT) editor->SetLength2(value);
  else return false;
  return true;
}

bool BaseGrooveProcess::TakeControlCommand(int id, int /*buttonId*/) {
  BaseGrooveEditor* editor = GetGrooveBaseEditor();
  if (!editor || id != kSwitchValuesButton) return false;
  // The panel shows both values until it is refreshed.
  const double length1 = EditValue(IDP_GROOVE_LENGTH1_EDIT);
  // With 10 and 25 in the edits, the editor gets 25 as the first length and 10 as the second. The
  // edits themselves change afterwards, when OnControlCommand calls Refresh.
  editor->SetLength1(EditValue(IDP_GROOVE_LENGTH2_EDIT));
  editor->SetLength2(length1);
  return true;
}

// ---- groove

namespace {
const CornerOperationProcess::Identity kGrooveIdentity{CREATE_GROOVE, IDP_GROOVE_PROC_NAME, IDS_CREATE_GROOVE_HINT,
                                                       IDS_BASE_GROOVE_HINT, ID_GROOVE_MENU};
const CornerOperationProcess::Identity kChamferIdentity{CREATE_CHAMFER, IDP_CHAMFER_PROC_NAME,
                                                        IDS_CREATE_CHAMFER_HINT, IDS_BASE_GROOVE_HINT, 0};
const CornerOperationProcess::Identity kRoundingIdentity{CREATE_ROUNDING, IDS_ROUNDING_PROC_NAME,
                                                         IDS_CREATE_ROUNDING_HINT, IDS_ROUNDING_HINT, 0};
// Position i in both arrays stands for the type gt_Simple + i, as it does in the table of view
// buttons below. A change in the order of the types has to be made in all three tables.
constexpr int kGrooveTypeButtons[] = {IDB_GROOVE_TYPE_1_BTN, IDB_GROOVE_TYPE_2_BTN, IDB_GROOVE_TYPE_3_BTN};
constexpr int kGrooveTypeItems[] = {CM_GROOVE_TYPE1, CM_GROOVE_TYPE2, CM_GROOVE_TYPE3};

// The type buttons in the view, in the order of the types.
constexpr ZelkorAppl::ViewButtonPictures kGrooveWidget[] = {
    {IDB_GROOVE_TYPE_1_BTN, L":/BMP/Notches_type1_24.bmp", L":/BMP/Notches_type1_24_s1.bmp"},
    {IDB_GROOVE_TYPE_2_BTN, L":/BMP/Notches_type2_24.bmp", L":/BMP/Notches_type2_24_s1.bmp"},
    {IDB_GROOVE_TYPE_3_BTN, L":/BMP/Notches_type3_24.bmp", L":/BMP/Notches_type3_24_s1.bmp"}};

// The type a button of the view stands for; none for another id.
std::optional<GrooveType> GrooveTypeOfButton(int id) {
  // The row gives the offset from the first type: IDB_GROOVE_TYPE_2_BTN stands in row 1 and yields
  // gt_Simple + 1.
  for (int i = 0; i < 3; ++i)
    if (kGrooveWidget[i].id == id) return GrooveType(gt_Simple + i);
  return std::nullopt;
}
}  // namespace

CreateGrooveProcess::CreateGrooveProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : BaseGrooveProcess(std::make_shared<GrooveEditor>(mng, static_cast<bool>(edited)), kind, edited,
                        kGrooveIdentity) {}

GrooveEditor* CreateGrooveProcess::GetGrooveEditor() const { return dynamic_cast<GrooveEditor*>(m_editor.get()); }

std::vector<int> CreateGrooveProcess::HotPointTypes() const {
  // Radius and diameter are both listed although no type uses the two together. The points are
  // added once, in StartParts, and HotPointValue later refuses those the current type has no use
  // for.
  return {Gohp_Length1, Gohp_Length2, Gohp_Radius, Gohp_Diameter};
}

void CreateGrooveProcess::ShowControls() {
  if (IPropertyMultiButtonPtr buttons = CreateMultiButton(zkControlMultiButton, true)) {
    InitPropertyControl(buttons, IDP_GROOVE_BUILDING_TYPE_BTNS, IDS_GROOVE_BUILDING_TYPE_BTNS_HINT,
                        IDS_GROOVE_BUILDING_TYPE_BTNS_TIPS, true, zkNameAlwaysVisible, true);
    for (int id : kGrooveTypeButtons) AddButtonToMultiButton(buttons, id, false, true);
  }
  CreateSeparator(zkSeparatorDownName);
  CreateLengthControls();
  AddValueEdit(IDP_GROOVE_RADIUS_EDIT, 0.0, kLengthLimit, 2);
  AddValueEdit(IDP_GROOVE_DIAMETER_EDIT, 0.0, kLengthLimit, 3);
  // Comes last because it finds the controls by their ids; it fills in the values and hides the
  // edits that the current type does not need.
  UpdateControls();
}

void CreateGrooveProcess::UpdateControls() {
  const IGrooveOperationParamPtr groove{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()};
  if (groove) {
    const GrooveType type = groove->GetGrooveType();
    // The state is set on all three buttons, so that the button of the previous type is released
    // when another one is pressed.
    if (const IPropertyMultiButtonPtr buttons{GetPropertyControl(IDP_GROOVE_BUILDING_TYPE_BTNS)})
      for (int i = 0; i < 3; ++i) buttons->SetButtonChecked(kGrooveTypeButtons[i], type == gt_Simple + i);
    UpdateLengthControls(true);
    ShowEditValue(IDP_GROOVE_RADIUS_EDIT, groove->GetRadius(), type == gt_Radius);
    ShowEditValue(IDP_GROOVE_DIAMETER_EDIT, groove->GetDiameter(), type == gt_Diameter);
  }
  SetProcessHintAndMenu();
}

bool CreateGrooveProcess::HotPointValue(int type, double& value) const {
  const IGrooveOperationParamPtr groove{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()};
  if (!groove) return false;
  // The comma expression stores the value and then yields true. A radius or diameter point that
  // does not suit the current type falls through to the base, which knows the two lengths only and
  // so returns false.
  if (type == Gohp_Radius && groove->GetGrooveType() == gt_Radius) return value = groove->GetRadius(), true;
  if (type == Gohp_Diameter && groove->GetGrooveType() == gt_Diameter) return value = groove->GetDiameter(), true;
  return BaseGrooveProcess::HotPointValue(type, value);
}

void CreateGrooveProcess::SetHotPointValue(int type, double value) {
  GrooveEditor* editor = GetGrooveEditor();
  if (!editor) return;
  if (type == Gohp_Radius) editor->SetRadius(value);
  if (type == Gohp_Diameter) editor->SetDiameter(value);
  // Called for radius and diameter too, which is harmless because the base acts on the two length
  // types only.
  BaseGrooveProcess::SetHotPointValue(type, value);
}

bool CreateGrooveProcess::TakeControlValue(int id, double value) {
  GrooveEditor* editor = GetGrooveEditor();
  if (!editor) return false;
  if (id == IDP_GROOVE_RADIUS_EDIT) return editor->SetRadius(value), true;
  if (id == IDP_GROOVE_DIAMETER_EDIT) return editor->SetDiameter(value), true;
  return BaseGrooveProcess::TakeControlValue(id, value);
}

bool CreateGrooveProcess::TakeControlCommand(int id, int buttonId) {
  GrooveEditor* editor = GetGrooveEditor();
  // The control's id tells which control was used and buttonId which type was meant: the second
  // type button sets gt_Simple + 1. A button that is not in the table is refused here and does not
  // reach the base's test for the length switch.
  if (editor && id == IDP_GROOVE_BUILDING_TYPE_BTNS) {
    for (int i = 0; i < 3; ++i)
      if (buttonId == kGrooveTypeButtons[i]) return editor->SetGrooveType(GrooveType(gt_Simple + i)), true;
    return false;
  }
  return BaseGrooveProcess::TakeControlCommand(id, buttonId);
}

bool CreateGrooveProcess::ContextMenuClick(int itemId) {
  GrooveEditor* editor = GetGrooveEditor();
  // The editor is tested in the loop condition, so without a groove editor the click is left
  // unhandled.
  for (int i = 0; i < 3 && editor; ++i)
    if (itemId == kGrooveTypeItems[i]) {
      editor->SetGrooveType(GrooveType(gt_Simple + i));
      // A menu click does not pass through OnControlCommand, so the panel and the phantom have to
      // be updated here.
      UpdateControls();
      ShowPhantom(false);
      return true;
    }
  return false;
}

bool CreateGrooveProcess::ContextMenuState(int commandId, bool& enable, bool& checked,
                                           IZelkorDocument3DPtr document) {
  const IGrooveOperationParamPtr groove{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()};
  // The type items are answered first; any other command id goes on to the base.
  for (int i = 0; i < 3; ++i)
    if (commandId == kGrooveTypeItems[i]) {
      if (!groove) return false;
      checked = groove->GetGrooveType() == gt_Simple + i;
      return true;
    }
  return CornerOperationProcess::ContextMenuState(commandId, enable, checked, document);
}

bool CreateGrooveProcess::DrawPhantom(bool showErrors) {
  const bool shown = BaseGrooveProcess::DrawPhantom(showErrors);
  // The view buttons stand at a chosen corner and show the current type, so they are brought up to
  // date whenever the phantom is drawn. The result returned is still that of the phantom.
  UpdateGrooveWidget();
  return shown;
}

void CreateGrooveProcess::HidePhantom() {
  BaseGrooveProcess::HidePhantom();
  // The same update serves here, since it works out for itself whether there is still a corner for
  // the buttons to stand at.
  UpdateGrooveWidget();
}

void CreateGrooveProcess::UpdateGrooveWidget() {
  const IProcess3DPtr process = GetProcess3D();
  CornerOperationEditor* editor = GetCornerEditor();
  if (!process || !editor) return;
  // Takes the type from the first listed object, whereas the panel takes it from the process
  // parameters. The anchor comes from the same object, so buttons and corner belong together.
  const IGrooveOperationParamPtr groove{editor->GetObjectParam(std::uint64_t{0})};
  std::optional<MbCartPoint3D> anchor;
  if (MbCartPoint3D point; groove && FirstCornerPoint(*editor, point)) anchor = point;
  // Without an anchor no button can be under the cursor, and an id left over from before would
  // keep GetHint on that button's text.
  if (!anchor) m_hoveredButton = 0;
  // All three buttons are passed on every time, with or without an anchor, and the row number sets
  // each one's place in the row.
  for (int row = 0; row < 3; ++row)
    ZelkorAppl::ShowViewButtonInRow(process, kGrooveWidget[row], groove && groove->GetGrooveType() == gt_Simple + row,
                                    kGrooveWidget[row].id == m_hoveredButton, anchor, row);
}

bool CreateGrooveProcess::ClickViewButton(int id) {
  GrooveEditor* editor = GetGrooveEditor();
  const std::optional<GrooveType> type = GrooveTypeOfButton(id);
  // An id that is not one of the type buttons is left unhandled, and the editor stays as it was.
  if (!editor || !type) return false;
  editor->SetGrooveType(*type);
  UpdateControls();
  ShowPhantom(false);
  return true;
}

bool CreateGrooveProcess::HoverViewButton(int id) {
  // Any id outside the row counts as 0, meaning that no button is hovered. Moving from the first
  // button to empty space therefore changes the state once and redraws once; further moves outside
  // return false at the next test.
  const int hovered = GrooveTypeOfButton(id) ? id : 0;
  if (hovered == m_hoveredButton) return false;
  m_hoveredButton = hovered;
  UpdateGrooveWidget();
  SetProcessHintAndMenu();
  return true;
}

std::wstring CreateGrooveProcess::GetHint() {
  // The id of a button is also the id of its hint text, so the hovered button can be looked up
  // directly.
  return m_hoveredButton != 0 ? LoadStr(m_hoveredButton) : BaseGrooveProcess::GetHint();
}

// ---- chamfer

CreateChamferProcess::CreateChamferProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : BaseGrooveProcess(std::make_shared<ChamferEditor>(mng, static_cast<bool>(edited)), kind, edited,
                        kChamferIdentity) {}

ChamferEditor* CreateChamferProcess::GetChamferEditor() const {
  return dynamic_cast<ChamferEditor*>(m_editor.get());
}

std::vector<int> CreateChamferProcess::HotPointTypes() const { return {Gohp_Length1, Gohp_Length2, Gohp_Angle}; }

void CreateChamferProcess::ShowControls() {
  if (IPropertyMultiButtonPtr buttons = CreateMultiButton(zkControlMultiButton, true)) {
    InitPropertyControl(buttons, IDP_CHAMFER_BUILDING_TYPE_BTNS, IDS_CHAMFER_BUILDING_TYPE_BTNS_HINT,
                        IDS_CHAMFER_BUILDING_TYPE_BTNS_TIPS, true, zkNameAlwaysVisible, true);
    AddButtonToMultiButton(buttons, IDB_CHAMFER_BY_SIDE_ANGLE_BTN, false, true);
    AddButtonToMultiButton(buttons, IDB_CHAMFER_BY_TWO_SIDES_BTN, false, true);
  }
  CreateSeparator(zkSeparatorDownName);
  CreateLengthControls();
  // Uses the bounds that also limit the angle's hot point, so both ways of entering the angle
  // accept the same values.
  AddValueEdit(IDP_CHAMFER_ANGLE_EDIT, kAngleMin, kAngleMax, 2, true);
  UpdateControls();
}

void CreateChamferProcess::UpdateControls() {
  const IChamferOperationParamPtr chamfer{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()};
  if (chamfer) {
    const ChamferType type = chamfer->GetChamferType();
    if (const IPropertyMultiButtonPtr buttons{GetPropertyControl(IDP_CHAMFER_BUILDING_TYPE_BTNS)}) {
      buttons->SetButtonChecked(IDB_CHAMFER_BY_SIDE_ANGLE_BTN, type == ct_byLengthAndAngle);
      buttons->SetButtonChecked(IDB_CHAMFER_BY_TWO_SIDES_BTN, type == ct_byTwoLengths);
    }
    // By length and angle the second length is hidden and the angle takes its place; by two
    // lengths it is the other way round.
    UpdateLengthControls(type == ct_byTwoLengths);
    ShowEditValue(IDP_CHAMFER_ANGLE_EDIT, chamfer->GetAngle(), type == ct_byLengthAndAngle);
  }
  SetProcessHintAndMenu();
}

void CreateChamferProcess::SetRangeToSubActiveHotPoint() {
  // The active hot point tells which value the edit in the view is about to take. The angle needs
  // its own bounds, as those of the base are meant for lengths.
  if (GetSubActiveHotPoint() == Gohp_Angle && m_edit)
    m_edit->SetRange(kAngleMin, kAngleMax);
  else
    BaseGrooveProcess::SetRangeToSubActiveHotPoint();
}

bool CreateChamferProcess::HotPointValue(int type, double& value) const {
  const IChamferOperationParamPtr chamfer{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()};
  if (!chamfer) return false;
  const ChamferType kind = chamfer->GetChamferType();
  // The value is written only when the chamfer is built by length and angle; otherwise && stops
  // early, value is left alone and the result is false.
  if (type == Gohp_Angle) return kind == ct_byLengthAndAngle && (value = chamfer->GetAngle(), true);
  // Follows the visibility set in UpdateControls, so a length hidden in the panel has no hot point
  // value either. The first length is used by both types.
  if (type == Gohp_Length2 && kind != ct_byTwoLengths) return false;
  return BaseGrooveProcess::HotPointValue(type, value);
}

void CreateChamferProcess::SetHotPointValue(int type, double value) {
  ChamferEditor* editor = GetChamferEditor();
  if (!editor) return;
  // The angle's hot point takes what its edit takes.
  if (type == Gohp_Angle && value >= kAngleMin && value <= kAngleMax) editor->SetAngle(value);
  // The base ignores the angle type, so an angle outside the bounds reaches no setter and the
  // editor keeps the one it had.
  BaseGrooveProcess::SetHotPointValue(type, value);
}

bool CreateChamferProcess::TakeControlValue(int id, double value) {
  ChamferEditor* editor = GetChamferEditor();
  // There is no range test here, unlike for the hot point, because the edit was given its bounds
  // in ShowControls.
  if (editor && id == IDP_CHAMFER_ANGLE_EDIT) return editor->SetAngle(value), true;
  return BaseGrooveProcess::TakeControlValue(id, value);
}

bool CreateChamferProcess::TakeControlCommand(int id, int buttonId) {
  ChamferEditor* editor = GetChamferEditor();
  if (editor && id == IDP_CHAMFER_BUILDING_TYPE_BTNS) {
    if (buttonId == IDB_CHAMFER_BY_TWO_SIDES_BTN) return editor->SetChamferType(ct_byTwoLengths), true;
    if (buttonId == IDB_CHAMFER_BY_SIDE_ANGLE_BTN) return editor->SetChamferType(ct_byLengthAndAngle), true;
    return false;
  }
  // Reached by the switch between the two lengths, which the base handles for groove and chamfer
  // alike.
  return BaseGrooveProcess::TakeControlCommand(id, buttonId);
}

// ---- rounding

RoundingProc::RoundingProc(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : CornerOperationProcess(std::make_shared<RoundingEditor>(mng, static_cast<bool>(edited)), kind, edited,
                             kRoundingIdentity) {}

RoundingEditor* RoundingProc::GetRoundingEditor() const { return dynamic_cast<RoundingEditor*>(m_editor.get()); }

void RoundingProc::ShowControls() {
  AddValueEdit(IDP_ROUNDING_RADIUS_EDIT, 0.0, kLengthLimit, 0);
  UpdateControls();
}

void RoundingProc::UpdateControls() {
  if (const IRoundingOperationParamPtr params{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()})
    ShowEditValue(IDP_ROUNDING_RADIUS_EDIT, params->GetRadius());
  // Stands outside the test for parameters, so that the hint and the menu are renewed even when
  // there is no radius to show.
  SetProcessHintAndMenu();
}

bool RoundingProc::HotPointValue(int type, double& value) const {
  const IRoundingOperationParamPtr params{m_editor ? m_editor->GetProcessParam() : IAPIObjectPtr()};
  // The radius is the one value a rounding offers; for another type value is not written.
  if (!params || type != kRadiusHotPoint) return false;
  value = params->GetRadius();
  return true;
}

void RoundingProc::SetHotPointValue(int type, double value) {
  // Other types are ignored without a report, as the method returns nothing.
  if (RoundingEditor* editor = GetRoundingEditor(); editor && type == kRadiusHotPoint) editor->SetRadius(value);
}

bool RoundingProc::TakeControlValue(int id, double value) {
  RoundingEditor* editor = GetRoundingEditor();
  // As in the other commands, false for a foreign id means that nothing was stored and no refresh
  // follows.
  if (!editor || id != IDP_ROUNDING_RADIUS_EDIT) return false;
  editor->SetRadius(value);
  return true;
}
