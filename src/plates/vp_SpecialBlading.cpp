/*
 * Drives the interactive command that creates or edits a blading on a body, through a property
 * panel, picked end points, a draggable indent and buttons in the view. The values live in the
 * operation parameters that the editor hands out; handlers change them there, then bring the panel
 * and the preview in line with UpdateControls and ShowPhantom. After a change of table,
 * UpdateLists has to run before UpdateControls, which looks the size up in the filled list.
 * EndProcess builds the result and either starts the command again or tears it down.
 */
#include "plates/vp_SpecialBlading.h"

#include <algorithm>
#include <iterator>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/EndOperations.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ShapeEditorTools.h"
#include "mardune/ViewButtonPlace.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "mardune/debug.h"
#include "plates/SpecBladingDataLoader.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kPartNameCaption = 30301;  // framework text of a text edit
constexpr int kHelpTopic = 24;
constexpr int kTurnOverHint = 13427;  // "press the direction button to turn the blading over"

// The buttons of the table row and the tables they choose, in order.
constexpr std::pair<int, SpcBladingProfile> kTableButtons[] = {
    {IDS_GOST_8509, bp_an8509}, {IDS_GOST_8510, bp_an8510}, {IDS_GOST_8239, bp_dt8239}, {IDS_GOST_8240, bp_ch8240}};

// These two tables have the type choice and the plate side; the angle tables have neither. The
// panel, the view buttons, the hint and ChangeDirection all branch on this test.
bool IsBeamTable(SpcBladingProfile table) { return table == bp_dt8239 || table == bp_ch8240; }

// The buttons in the view: the two positions of an unequal angle, then the
// two types of an I-beam or channel blading.
constexpr ZelkorAppl::ViewButtonPictures kBladingWidget[] = {
    {IDP_ANGLE2_ALLOC, L":/BMP/GOST_8510-86_01_24.bmp", L":/BMP/GOST_8510-86_01_24_s1.bmp"},
    {IDP_ANGLE2_ALLOC2, L":/BMP/GOST_8510-86_03_24.bmp", L":/BMP/GOST_8510-86_03_24_s1.bmp"},
    {IDS_BLADING_TYPE_ONE, L":/BMP/Mw_gost_t1_24.bmp", L":/BMP/Mw_gost_t1_24_s1.bmp"},
    {IDS_BLADING_TYPE_TWO, L":/BMP/Mw_gost_t2_24.bmp", L":/BMP/Mw_gost_t2_24_s1.bmp"}};
constexpr int kBladingWidgetCount = static_cast<int>(std::size(kBladingWidget));

// Gives -1 for an id that is not in the widget. Callers may pass that straight to
// IsWidgetButtonShown, which refuses negative rows.
int RowOfWidgetButton(int id) {
  for (int row = 0; row < kBladingWidgetCount; ++row)
    if (kBladingWidget[row].id == id) return row;
  return -1;
}

}  // namespace

// Whether a work object was given decides if the editor starts as an edit or as a new blading.
SpecialBladingProc::SpecialBladingProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                                       IModelObjectPtr workObject)
    : FerrolanBaseProcess(std::make_shared<SpecBladingEditor>(owner, bool(workObject)), procType, workObject, true) {
  m_processState = spbs_bladingProfile;
  // An edited blading can already have its body, so the list of shown objects is set up at once
  // instead of waiting for a pick.
  if (GetSpecBldingEditor() && GetSpecBldingEditor()->IsEditProcess())
    ChangeAssociationObject();
}

SpecialBladingProc::~SpecialBladingProc() = default;

// Null when the base holds no editor or one of another type, which is why callers test the result
// before using it.
SpecBladingEditor* SpecialBladingProc::GetSpecBldingEditor() const {
  return dynamic_cast<SpecBladingEditor*>(GetEditor().get());
}

// Asks the editor on each call and keeps no copy here, so handlers work on the parameters the
// editor has at that moment.
ISpecBladingOperationParamPtr SpecialBladingProc::BladingParam() const {
  SpecBladingEditor* editor = GetSpecBldingEditor();
  return editor ? editor->GetBladingParam() : nullptr;
}

// The body counts only when exactly one object is operated on: an empty list and a list of two
// both give an empty pointer.
IBodyPtr SpecialBladingProc::SingleBody() const {
  const ISpecBladingOperationParamPtr params = BladingParam();
  const IMultiThreadOperationParamPtr bodies = params ? params->GetMultiThreadParam() : nullptr;
  if (!bodies)
    return {};
  const std::vector<IAPIObjectPtr> list = bodies->GetOperatedObjects();
  return list.size() == 1 ? IBodyPtr(list.front()) : IBodyPtr();
}

// ---- the framework's process

void SpecialBladingProc::RunProcess() {
  // Order matters here: the process has to exist before events, edits and hot points are attached
  // to it, and it is started only after its options and panel are set. A missing document or
  // process ends the call early.
  const IZelkorDocument3DPtr document = GetDocument();
  if (!document)
    return;
  m_process = document->CreateProcess();
  const IProcess3DPtr process = GetProcess3D();
  if (!process)
    return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  CreateDoubleEdit(process);
  AdviseForManipulator(process);
  CreateOtherSpecificStructSpecificPointsControl();
  AddHotPoint(process, kIndentHotPoint);
  m_process->SetOptions(0xFFFE);
  m_process->SetResModule(GetResModule());
  m_process->SetContextMenu(ZelkorAppl::CreateMenu(GetContextMenuID(), GetLibName(), GetResModule()));
  m_process->SetTakeMode(1);
  m_process->SetPrompt(GetHint());
  // The loop setting and the flag below together let EndProcess begin another blading after a
  // successful one.
  SetLoopProc(true);
  m_startedByRunProcess = true;
  // Without initialised parameters and a property manager the process is not started.
  if (!InitProcessParam() || !m_propertyManager)
    return;
  m_process->SetPropertyManager(m_propertyManager);
  StartProcess(false);
}

bool SpecialBladingProc::Run() {
  BaseProcess::Run();
  if (GetSpecBldingEditor() && GetSpecBldingEditor()->IsEditProcess())
    m_processState = spbs_bladingProfile;
  // This is the one call that can pass true, and it does so only for an edit; the other handlers
  // here pass false.
  ShowPhantom(GetSpecBldingEditor() && GetSpecBldingEditor()->IsEditProcess());
  UpdateControls();
  UpdateHighLighting();
  return true;
}

// The base goes first, and if it reports the end as handled nothing below runs. Otherwise a
// confirmed command builds the object, and the outcome decides between a restart and TearDown.
bool SpecialBladingProc::EndProcess() {
  if (BaseProcess::EndProcess())
    return true;
  SpecBladingEditor* editor = GetSpecBldingEditor();
  const bool editing = editor && editor->IsEditProcess();
  bool keep = false;  // a blading that did not build keeps the user's values
  if (m_confirmed && editor) {
    // The active hot point is reset before the object is built, so the build does not run with a
    // drag value still being edited.
    ResetCurrentSubActiveHotPoint();
    if (!editor->CreateObject()) {
      editor->ReportBuildErrors();
      keep = true;
    } else if (!editing) {
      // The finished blading is released before an object for the next one is requested. An edit
      // skips this and goes on to TearDown.
      editor->StopEditing();
      editor->CreateNewObjectByConfig();
      m_processState = spbs_bladingProfile;
    }
  }
  // Cleared on both ways out; a restart fills it again through ChangeAssociationObject.
  m_VisibleUtil.clear();
  // A failed build restarts even for an edit or with the loop off. A new blading that built
  // restarts only if RunProcess began the command and the loop is still on. A successful edit or a
  // cancelled command falls through to TearDown.
  if (m_confirmed && (keep || (!editing && m_startedByRunProcess && GetLoopProc()))) {
    ChangeAssociationObject();
    StartProcess(true);
    return true;
  }
  TearDown();
  return true;
}

// Undoes what RunProcess attached. StopEditing is needed here too, because a cancelled command or
// a finished edit has not called it yet.
void SpecialBladingProc::TearDown() {
  DestroyAndUnAdviseForManipulator();
  DestroyEdit();
  ClearPhantom();
  if (SpecBladingEditor* editor = GetSpecBldingEditor())
    editor->StopEditing();
  UnAdviseFrameEvents();
  TerminateProcessEvents();
  UnAdviseDocEvents();
}

void SpecialBladingProc::SetEnterEnable() {
  // The base sets the flag first and the body test can only narrow it. Run the other way round,
  // the base's answer would replace the test.
  BaseProcess::SetEnterEnable();
  // A blading sits on a body: without one there is nothing to make.
  m_enterEnable = m_enterEnable && SingleBody();
}

bool SpecialBladingProc::IsSameIdCommand(int command) { return command == CREATE_SPEC_BLADING; }

// The return value tells whether the command is known here; the two output flags are written only
// in that case.
bool SpecialBladingProc::ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  if (commandId == CM_SPEC_BLADING_BRUSH) {
    // An action: it shows no tick.
    enable = true;
    checked = false;
    return true;
  }
  if (commandId == CREATE_SPEC_BLADING) {
    const IZelkorDocument3DPtr own = GetDocument();
    enable = true;
    // Ticked only when the menu is asked about the same document this process works in.
    checked = own && document && zkapi::SameObject(own, document);
    return true;
  }
  return false;
}

bool SpecialBladingProc::ContextMenuClick(int itemId) {
  if (itemId != CM_SPEC_BLADING_BRUSH)
    return false;
  StartBrush();
  return true;
}

int SpecialBladingProc::GetContextMenuID() { return ID_SPEC_BLADING_MENU; }

bool SpecialBladingProc::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kHelpTopic);
  return true;
}

bool SpecialBladingProc::DrawPhantom(bool showErrors) {
  const bool shown = BaseProcess::DrawPhantom(showErrors);
  // Hot points are refreshed before their directions are set, and the view buttons come last, so
  // that they follow the end point now chosen.
  UpdateHotPoints();
  // The indent's hot point is dragged the way the indent runs.
  const std::optional<mardune::SpecBladingSeat> seat = IndentSeat();
  for (const IHotPointPtr& hotPoint : GetHotPoints())
    if (hotPoint->GetHotPointType() == kIndentHotPoint)
      hotPoint->SetDirection(seat ? seat->inward : MbVector3D());
  UpdateBladingWidget();
  return shown;
}

// ---- the buttons in the view

std::optional<MbCartPoint3D> SpecialBladingProc::WidgetAnchor() const {
  // The buttons stand at the chosen point of the body's end. No body, no chosen point or a point
  // the body cannot supply means no anchor, and then no button is shown.
  const ISpecBladingOperationParamPtr params = BladingParam();
  const ISpecificPoints3DParamPtr points = EndPointsOf(SingleBody());
  const GroovePoints chosen = params ? params->GetPoints() : GroovePoints();
  MbCartPoint3D anchor;
  if (!points || chosen.empty())
    return std::nullopt;
  // Only the first chosen point counts. Its flag picks the end: true reads the point at
  // crp_buttBegin, false at crp_buttEnd.
  const auto& [type, begin] = *chosen.begin();
  if (!points->GetSpecificPoint(begin ? crp_buttBegin : crp_buttEnd, type, anchor))
    return std::nullopt;
  return anchor;
}

// Rows 0 and 1 belong to the unequal angle table, rows 2 and 3 to the beam and channel tables, so
// at most one pair is shown at a time.
bool SpecialBladingProc::IsWidgetButtonShown(int row) const {
  const ISpecBladingOperationParamPtr params = BladingParam();
  if (!params || row < 0)
    return false;
  return row < 2 ? params->GetProfileType() == bp_an8510 : IsBeamTable(params->GetProfileType());
}

void SpecialBladingProc::UpdateBladingWidget() {
  const IProcess3DPtr process = GetProcess3D();
  const ISpecBladingOperationParamPtr params = BladingParam();
  if (!process)
    return;
  const std::optional<MbCartPoint3D> anchor = params ? WidgetAnchor() : std::nullopt;
  // The entries follow the row order of kBladingWidget and are read by the same index; a row added
  // or moved there needs the same change here.
  const bool pressed[] = {params && params->GetAngle2Pos(), params && !params->GetAngle2Pos(),
                          params && params->GetBladingType() == bt_type1,
                          params && params->GetBladingType() == bt_type2};
  for (int row = 0; row < kBladingWidgetCount; ++row) {
    const int id = kBladingWidget[row].id;
    const bool shown = anchor && IsWidgetButtonShown(row);
    // A button that goes out of view loses its hover, or it would come back highlighted without
    // the cursor on it.
    if (!shown && m_hoveredButton == id)
      m_hoveredButton = 0;
    // The place in the row is row % 2: rows 0 and 2 take place 0, rows 1 and 3 take place 1. The
    // pairs can share places because they are not shown together.
    ZelkorAppl::ShowViewButtonInRow(process, kBladingWidget[row], pressed[row], m_hoveredButton == id,
                                    shown ? anchor : std::nullopt, row % 2);
  }
}

// Clicks on a button that is not shown are refused. Row 0 sets the angle position to true and row
// 1 to false; rows 2 and 3 choose the blading type.
bool SpecialBladingProc::ClickViewButton(int id) {
  const ISpecBladingOperationParamPtr params = BladingParam();
  const int row = RowOfWidgetButton(id);
  if (!params || !IsWidgetButtonShown(row))
    return false;
  if (row < 2)
    params->SetAngle2Pos(row == 0);
  else
    params->SetBladingType(row == 2 ? bt_type1 : bt_type2);
  UpdateControls();
  ShowPhantom(false);
  return true;
}

bool SpecialBladingProc::HoverViewButton(int id) {
  // Zero stands for no button, and an unknown or hidden id becomes zero as well. An unchanged
  // result returns early, which saves redrawing the buttons on each move.
  const int hovered = IsWidgetButtonShown(RowOfWidgetButton(id)) ? id : 0;
  if (hovered == m_hoveredButton)
    return false;
  m_hoveredButton = hovered;
  UpdateBladingWidget();
  return true;
}

// Flips whichever setting the table uses: the angle position for unequal angles, the plate side
// for beams and channels. The latter needs a plate as the body; otherwise nothing changes and
// nothing is redrawn.
void SpecialBladingProc::ChangeDirection() {
  const ISpecBladingOperationParamPtr params = BladingParam();
  if (!params)
    return;
  if (params->GetProfileType() == bp_an8510)
    params->SetAngle2Pos(!params->GetAngle2Pos());
  else if (IsBeamTable(params->GetProfileType()) && SpecBladingEditor::IsPlate(SingleBody()))
    params->SetPlatePos(!params->GetPlatePos());
  else
    return;
  UpdateControls();
  ShowPhantom(false);
}

bool SpecialBladingProc::BrushObject(IModelObjectPtr source) {
  const IUserParametersPtr record = source ? IUserParametersPtr(GetUserObjCheckGUID(SPECBLADING_GUID, source))
                                           : IUserParametersPtr();
  if (record) {
    // Another blading gives its section and placement; this one stays where it is.
    const ISpecBladingOperationParamPtr params = BladingParam();
    if (!params)
      return false;
    // The bodies, points and indent are saved before the base takes over the source's values, and
    // written back afterwards. Reading them later would give the source's own placement.
    const IMultiThreadOperationParamPtr bodies = params->GetMultiThreadParam();
    const std::vector<IAPIObjectPtr> keptBodies = bodies->GetOperatedObjects();
    const GroovePoints keptPoints = params->GetPoints();
    const double keptIndent = params->GetIndent();
    if (!BaseProcess::BrushObject(IModelObjectPtr(GetUserObjCheckGUID(SPECBLADING_GUID, source))))
      return false;
    bodies->SetOperatedObjects(keptBodies);
    params->SetPoints(keptPoints);
    params->SetIndent(keptIndent);
    UpdateLists();  // the table may have changed
    return true;
  }
  // A structural profile gives only its section, if the editor accepts it. The message appears
  // when it does not; a source of another kind is refused silently.
  if (GetUserObjCheckGUID(METALSTRUCT_GUID, source)) {
    SpecBladingEditor* editor = GetSpecBldingEditor();
    if (editor && editor->TryBrushProfileParam(source)) {
      UpdateLists();
      return true;
    }
    if (const IApplicationPtr app = ZelkorAppl::GetZelkor())
      app->MessageBox(LoadStr(IDS_SPEC_BLADING_WRONG_PROFILE), zkMessageInformation);
  }
  return false;
}

void SpecialBladingProc::GetBrushObjectGUIDs(std::set<std::wstring>& guids) {
  guids.insert(METALSTRUCT_GUID);
  guids.insert(SPECBLADING_GUID);
}

int SpecialBladingProc::GetBrushObjType() { return o3d_UserObjectOperation; }

// Drops the body and its points but leaves the table, size and indent as they were. The parameters
// are emptied first because ChangeAssociationObject reads the body back from them.
void SpecialBladingProc::NewSearch() {
  if (const ISpecBladingOperationParamPtr params = BladingParam()) {
    params->GetMultiThreadParam()->SetOperatedObjects({});
    params->SetPoints({});
  }
  ChangeAssociationObject();
  UpdateControls();
  ShowPhantom(false);
}

// The body stays in view: the user places the piece on it and may pick
// another of its points.
void SpecialBladingProc::ChangeAssociationObject() {
  // Rebuilt from scratch, so the previous body's entry goes. Call this after the operated body
  // changes; with no single body the list stays empty.
  m_VisibleUtil.clear();
  if (const IBodyPtr body = SingleBody())
    m_VisibleUtil.push_back(std::make_shared<UtilShowHideObject>(body, false));
}

// ---- picking the body's point

bool SpecialBladingProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  // An object passes only while creating, when it belongs to a body the editor can read and
  // accept, and when the point filter agrees. An early refusal leaves the highlight flag
  // untouched.
  const IModelObjectPtr model(object);
  SpecBladingEditor* editor = GetSpecBldingEditor();
  const IBodyPtr body = model ? ZelkorAppl::GetBodyObj(model) : nullptr;
  if (!editor || !body || !editor->GetShapeBodyParam(body) || m_procType != ptCreateSpecBlading)
    return false;
  highlight = false;
  return editor->IsGoodAssociationObject(body) &&
         FilterOtherSpecificStructSpecificPoint(object, true);
}

bool SpecialBladingProc::MouseMove(IModelObjectPtr object) {
  if (!m_moveFlag)
    return false;
  // The flag is used up here, so a further call does nothing until it is set again.
  m_moveFlag = false;
  // The cursor on the blading's phantom stands for the body it is attached
  // to, whose points then stay shown.
  if (SpecBladingEditor* editor = GetSpecBldingEditor()) {
    // The phantom is brought up to date before the cursor's point and direction are tested against
    // it.
    UpdatePhantom();
    const ProcPickData& move = GetMovePickData();
    const IBodyPtr body = SingleBody();
    // A result of 0 or more means the cursor hit the phantom; the body's own object then replaces
    // whatever was found under it.
    if (body && GetPickBodyID(*editor, move.m_point, move.m_dir) >= 0)
      if (const IModelObjectPtr own = ZelkorAppl::GetObjByBody(body); own && !zkapi::SameObject(own, object))
        object = own;
  }
  const bool onPoint = m_procType == ptCreateSpecBlading && PickInOtherSpecificStructSpecificPoint(object, true);
  if (onPoint)
    ShowPhantom(false);
  // The hint and the check points are refreshed even when no point was hit; the preview is redrawn
  // only on a hit.
  SetProcessHintAndMenu();
  UpdateCheckPoints();
  return onPoint;
}

// The object passed in is not used: the point under the cursor decides. A click that hits no point
// changes nothing but the flag.
bool SpecialBladingProc::MouseDown(IAPIObjectPtr /*object*/) {
  m_clickFlag = false;
  if (m_procType != ptCreateSpecBlading ||
      !ClickInOtherSpecificStructSpecificPoint(true, false))
    return false;
  ShowPhantom(false);
  UpdateControls();
  return true;
}

ISpecificPoints3DParamPtr SpecialBladingProc::EndPointsOf(const IBodyPtr& body) const {
  SpecBladingEditor* editor = GetSpecBldingEditor();
  return editor && body ? editor->GetBladingPoints(body) : nullptr;
}

// The editor takes the body, end and point first, since ChangeAssociationObject then reads the new
// body from the parameters.
void SpecialBladingProc::SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) {
  if (SpecBladingEditor* editor = GetSpecBldingEditor())
    editor->AcceptNewAssociationObject(body, begin, point);
  ChangeAssociationObject();
}

// The marks are updated only while the points on show belong to the chosen body; on another body
// they would mark points that were not chosen there.
void SpecialBladingProc::UpdateCheckPoints() {
  const ISpecBladingOperationParamPtr params = BladingParam();
  const IBodyPtr body = SingleBody();
  if (params && body && zkapi::SameObject(body, m_curSpecPntObj))
    UpdateVisibleCheckPoints(params->GetPoints(), !SpecBladingEditor::IsPlate(body));
}

// An object that was taken puts the command back to the profile state; a refused one leaves the
// state alone.
bool SpecialBladingProc::CreateTakeObject(IModelObjectPtr object) {
  const bool taken = BaseProcess::CreateTakeObject(object);
  if (taken)
    m_processState = spbs_bladingProfile;
  return taken;
}

// ---- the indent's hot point

bool SpecialBladingProc::ApplyValueFromHotPoint(int type, double value) {
  SpecBladingEditor* editor = GetSpecBldingEditor();
  if (type != kIndentHotPoint || !editor || !BladingParam())
    return false;
  // The indent's edit takes what the editor takes; the editor would drop
  // any other value without a word.
  const std::optional<double> largest = editor->GetLargestIndentTaken();
  // A value outside the range, or a body with no room, is refused before anything is written, so
  // the indent keeps its last value.
  if (!largest || !ZelkorAppl::HotPointValueInRange(value, 0.0, *largest))
    return false;
  editor->SetIndent(value);
  UpdateControls();
  ShowPhantom(false);
  return true;
}

bool SpecialBladingProc::GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) {
  const ISpecBladingOperationParamPtr params = BladingParam();
  // Without room for an indent there is nothing to drag.
  SpecBladingEditor* editor = GetSpecBldingEditor();
  // The room is checked first, then the seat; if either is missing there is no hot point value.
  // DrawPhantom takes the drag direction from the same seat, so position and direction agree.
  const std::optional<mardune::SpecBladingSeat> seat =
      type == kIndentHotPoint && editor && editor->GetLargestIndentTaken() ? IndentSeat() : std::nullopt;
  if (!seat)
    return false;
  // The hot point sits where the indent ends.
  value = params->GetIndent();
  position = seat->point;
  return true;
}

// Where the piece sits as the builder lays it, the body found in the
// document. A stiffening plate has no axis to run along: its blading has no
// indent, so none either.
std::optional<mardune::SpecBladingSeat> SpecialBladingProc::IndentSeat() {
  const ISpecBladingOperationParamPtr params = BladingParam();
  const IZelkorDocument3DPtr document = GetDocument();
  if (!params || !document || SpecBladingEditor::IsStiffeningPlate(SingleBody()))
    return std::nullopt;
  // The parameters hold the body as a reference, and the callback looks it up in this process's
  // document.
  return mardune::SpecBladingSeatOf(IUserParametersPtr(params), [&document](const zkapi::ObjectRef& ref) {
    return ZelkorAppl::FindObject(document, ref);
  });
}

// Gives the edit beside the hot point the same limits as the panel's field. With no room the range
// shrinks to 0 through 0.
void SpecialBladingProc::SetRangeToSubActiveHotPoint() {
  if (GetSubActiveHotPoint() == kIndentHotPoint && m_doubleEdit && GetSpecBldingEditor())
    m_doubleEdit->SetRange(0.0, GetSpecBldingEditor()->GetLargestIndentTaken().value_or(0.0));
}

std::wstring SpecialBladingProc::GetHint() {
  const ISpecBladingOperationParamPtr params = BladingParam();
  if (!params)
    return LoadStr(-1);
  const IBodyPtr body = SingleBody();
  // The turn-over hint appears when a body is chosen and ChangeDirection has something to flip on
  // it; otherwise the user is asked to select.
  if (body && (params->GetProfileType() == bp_an8510 ||
               (IsBeamTable(params->GetProfileType()) && SpecBladingEditor::IsPlate(body))))
    return LoadStr(kTurnOverHint);
  return LoadStr(IDS_SPEC_BLDNG_SEL_PROMPT);
}

// ---- the panel

std::wstring SpecialBladingProc::GetProcessName() { return LoadStr(IDS_SPECIAL_BLADE_CAPTION); }
int SpecialBladingProc::GetFirstTabID() { return IDB_SPEC_BLADING; }
int SpecialBladingProc::GetFirstTabBmpImage() { return IDB_SPEC_BLADING; }
std::vector<int> SpecialBladingProc::GetSpecToolBarButtons() { return {pbEnter, pbEsc, pbCopyProps, pbHelp}; }

// Creates the controls first and fills them at the end, sizes before values, because
// UpdateControls can select a size only once the list holds it.
void SpecialBladingProc::ShowControls() {
  if (!BladingParam())
    return;
  const auto init = [&](const IPropertyControlPtr& control, int id, int hint, int tips) {
    InitPropertyControl(control, id, hint, tips, true, zkNameAlwaysVisible, true);
  };
  const IPropertyMultiButtonPtr tables = CreateMultiButton(zkControlMultiButton, true);
  init(IPropertyControlPtr(tables), IDP_PROFILE_GOST, IDS_PROFILE_GOST_HINT, IDS_PROFILE_GOST_TIPS);
  for (const auto& [button, table] : kTableButtons)
    AddButtonToMultiButton(tables, button, false, true);
  init(IPropertyControlPtr(CreateList()), IDP_NUM_PROFILE, IDS_NUM_PROFILE_HINT, IDS_NUM_PROFILE_TIPS);
  const IPropertyMultiButtonPtr types = CreateMultiButton(zkControlMultiButton, true);
  init(IPropertyControlPtr(types), IDP_BLADING_TYPE, IDS_BLADING_TYPE_HINT, IDS_BLADING_TYPE_TIPS);
  AddButtonToMultiButton(types, IDS_BLADING_TYPE_ONE, false, true);
  AddButtonToMultiButton(types, IDS_BLADING_TYPE_TWO, false, true);
  CreateSeparator(zkSeparatorDownName);
  const IPropertyEditPtr part = CreateEdit(zkControlEdit, false, kPartNameCaption);
  init(IPropertyControlPtr(part), IDP_PART_EDIT, IDS_PART_EDIT_HINT, IDS_PART_EDIT_TIPS);
  if (part)
    part->SetReadOnly(true);
  // An angle position of true gives 1 and false gives 2, the same sum as in UpdateControls.
  const int position = 2 - (BladingParam()->GetAngle2Pos() ? 1 : 0);
  const IPropertyMultiButtonPtr placement = CreateTwinSwitcher(IDP_ANGLE2_ALLOC, IDP_ANGLE2_ALLOC2, position);
  InitPropertyControl(IPropertyControlPtr(placement), IDP_ANGLE2_ALLOC, IDS_ANGLE2_ALLOC_TIPS, IDS_ANGLE2_ALLOC_TIPS,
                      true, zkNameAlwaysVisible, false);
  init(IPropertyControlPtr(CreateEditLength()), IDP_INDENT_COUNTER, IDS_INDENT_COUNTER_HINT, IDS_INDENT_COUNTER_TIPS);
  UpdateLists();
  UpdateControls();
}

// Replaces the sizes with those of the current table but selects none; the caller follows with
// UpdateControls for that.
void SpecialBladingProc::UpdateLists() {
  const ISpecBladingOperationParamPtr params = BladingParam();
  const IPropertyListPtr list(GetPropertyControl(IDP_NUM_PROFILE));
  if (!params || !list)
    return;
  list->ClearItems();
  for (const std::wstring& name : SpecBladingDataLoader::Instance().GetTyposizesNames(params->GetProfileType()))
    list->AddItem(name);
}

// Copies the parameters into the panel. Each control is looked up and skipped if absent, so this
// can also be called when the panel does not have them.
void SpecialBladingProc::UpdateControls() {
  const ISpecBladingOperationParamPtr params = BladingParam();
  SpecBladingEditor* editor = GetSpecBldingEditor();
  if (!params || !editor) {
    SetProcessHintAndMenu();
    return;
  }
  const SpcBladingProfile table = params->GetProfileType();
  if (const IPropertyMultiButtonPtr tables{GetPropertyControl(IDP_PROFILE_GOST)})
    for (const auto& [button, buttonTable] : kTableButtons)
      tables->SetButtonChecked(button, buttonTable == table);
  if (const IPropertyListPtr list{GetPropertyControl(IDP_NUM_PROFILE)})
    list->SetCurrentIndex(list->GetIndexOfValue(params->GetTyposize()));
  if (const IPropertyEditPtr part{GetPropertyControl(IDP_PART_EDIT)}) {
    const std::vector<IAPIObjectPtr> bodies = params->GetMultiThreadParam()->GetOperatedObjects();
    std::wstring name;
    // Only the first body is named; without one the field is cleared.
    if (!bodies.empty())
      ZelkorAppl::GetObjectName(bodies.front(), false, name);
    part->SetText(name);
  }
  if (const IPropertyEditPtr indent{GetPropertyControl(IDP_INDENT_COUNTER)}) {
    // The field takes what the editor takes: from 0 to just below the
    // largest indent; nothing when the body has no room (or there is none).
    const std::optional<double> largest = editor->GetLargestIndentTaken();
    indent->SetEnabled(largest.has_value());
    indent->SetRange(0.0, largest.value_or(0.0));
    indent->SetValue(params->GetIndent());
  }
  const IPropertyMultiButtonPtr types{GetPropertyControl(IDP_BLADING_TYPE)};
  const IPropertyMultiButtonPtr placement{GetPropertyControl(IDP_ANGLE2_ALLOC)};
  // Sets both buttons to opposite states, so exactly one of the two is checked.
  const auto setPlacement = [&](int value) {
    if (!placement)
      return;
    placement->SetButtonChecked(IDP_ANGLE2_ALLOC, value == zkTwinSwitcherPos1);
    placement->SetButtonChecked(IDP_ANGLE2_ALLOC2, value != zkTwinSwitcherPos1);
  };
  if (IsBeamTable(table)) {
    if (types) {
      types->SetVisible(true);
      types->SetButtonChecked(IDS_BLADING_TYPE_ONE, params->GetBladingType() == bt_type1);
      types->SetButtonChecked(IDS_BLADING_TYPE_TWO, params->GetBladingType() == bt_type2);
    }
    // The side of a plate only: hidden on a profile's end and without a body.
    const IBodyPtr body = SingleBody();
    if (placement)
      placement->SetVisible(SpecBladingEditor::IsPlate(body));
    // A plate side of false gives 1 and true gives 2, the reverse of the angle position below,
    // where true gives 1.
    if (body)
      setPlacement(1 + (params->GetPlatePos() ? 1 : 0));
  } else if (table == bp_an8509) {
    if (types)
      types->SetVisible(false);
    if (placement)
      placement->SetVisible(false);
  } else if (table == bp_an8510) {
    if (types)
      types->SetVisible(false);
    if (placement) {
      placement->SetVisible(true);
      setPlacement(2 - (params->GetAngle2Pos() ? 1 : 0));
    }
  }
  SetProcessHintAndMenu();
}

// One switcher serves two settings with opposite senses. The first button sets the angle position
// to true on an unequal angle, but the plate side to false on a channel. The preview is left to
// the caller.
void SpecialBladingProc::ApplyPlacement(int value) {
  const ISpecBladingOperationParamPtr params = BladingParam();
  if (!params)
    return;
  if (IsBeamTable(params->GetProfileType()))
    params->SetPlatePos(value != zkTwinSwitcherPos1);
  else
    params->SetAngle2Pos(value == zkTwinSwitcherPos1);
  UpdateControls();
}

// Handles button presses. An unknown control or button returns false before anything is changed or
// redrawn.
bool SpecialBladingProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const ISpecBladingOperationParamPtr params = BladingParam();
  SpecBladingEditor* editor = GetSpecBldingEditor();
  if (!control || !params || !editor)
    return false;
  switch (control->GetId()) {
    case IDP_BLADING_TYPE:
      if (buttonId != IDS_BLADING_TYPE_ONE && buttonId != IDS_BLADING_TYPE_TWO)
        return false;
      params->SetBladingType(buttonId == IDS_BLADING_TYPE_ONE ? bt_type1 : bt_type2);
      break;
    case IDP_PROFILE_GOST: {
      const auto* entry = std::find_if(std::begin(kTableButtons), std::end(kTableButtons),
                                       [&](const auto& button) { return button.first == buttonId; });
      if (entry == std::end(kTableButtons))
        return false;
      // The new table is set before the list is refilled, since UpdateLists reads the table from
      // the parameters.
      editor->SetBladingSketchParam(entry->second, std::wstring());
      UpdateLists();
      UpdateControls();
      break;
    }
    case IDP_ANGLE2_ALLOC:
      // The host's switcher reports the button pressed: its first or second.
      if (buttonId != IDP_ANGLE2_ALLOC && buttonId != IDP_ANGLE2_ALLOC2)
        return false;
      ApplyPlacement(buttonId == IDP_ANGLE2_ALLOC ? zkTwinSwitcherPos1 : zkTwinSwitcherPos2);
      break;
    default:
      return false;
  }
  ShowPhantom(false);
  return true;
}

// Handles changed values, as opposed to pressed buttons; the cases that succeed share the redraw
// at the end.
bool SpecialBladingProc::OnChangeControlValue(IPropertyControlPtr control) {
  const ISpecBladingOperationParamPtr params = BladingParam();
  SpecBladingEditor* editor = GetSpecBldingEditor();
  if (!control || !params || !editor)
    return false;
  switch (control->GetId()) {
    case IDP_ANGLE2_ALLOC: {
      // The position is read from the first button alone: checked means the first position,
      // anything else the second.
      const IPropertyMultiButtonPtr placement(control);
      ApplyPlacement(placement && placement->GetButtonChecked(IDP_ANGLE2_ALLOC) ? zkTwinSwitcherPos1
                                                                                : zkTwinSwitcherPos2);
      break;
    }
    case IDP_INDENT_COUNTER:
      if (const IPropertyEditPtr edit{control})
        editor->SetIndent(edit->GetValue());
      // Writes the stored indent back to the field, so a value the editor dropped does not stay on
      // display.
      UpdateControls();
      break;
    case IDP_NUM_PROFILE: {
      const IPropertyListPtr list(control);
      const std::wstring name = list ? list->GetCurrentValue() : std::wstring();
      // With no size selected the section stays as it is.
      if (name.empty())
        return false;
      // The table stays the same and only the size changes, so the list does not need refilling.
      editor->SetBladingSketchParam(params->GetProfileType(), name);
      UpdateControls();
      break;
    }
    default:
      return false;
  }
  ShowPhantom(false);
  return true;
}
