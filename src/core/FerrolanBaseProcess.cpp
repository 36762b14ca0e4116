/*
 * Gives the interactive commands their common behaviour: they attach to an editor at construction,
 * then share key handling, hand-over to another command, property controls and the picking of
 * points on other bodies. Picking rests on two shared members, the points control, which has to be
 * created first, and the current body. Hovering chooses that body and shows its points, and a
 * click then tests the same body and reports the point through a virtual hook. Property controls
 * are created once and refilled from the editor, while changes in the display group are written
 * back to it.
 */
#include "core/FerrolanBaseProcess.h"

#include "mardune/SpcSyncParamStruct.h"

#include <vector>

#include "core/Ferrolan.h"
#include "mardune/EndOperations.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {

// Host commands and the host error code of the hand-over to another command.
constexpr int kHostCommandEndProcess = 3202;
// TryExecute sends this after the end command when it completes the running command, and alone
// when it only steps aside.
constexpr int kHostCommandStopProcess = 3206;
constexpr int kHostErrorCommandInterrupted = 180;

// The display group: captions, tips, item texts and pictures (framework ids).
constexpr int kDisplayGroupCaption = 30388;
constexpr int kColorSourceCaption = 30352;
constexpr int kColorSourceTip = 30353;
constexpr int kColorCaption = 30355;
constexpr int kColorTip = 30356;
constexpr int kPhantomLinkCaption = 30437;
constexpr int kPhantomLinkTip = 30438;

// The colour-source list, in list order.
struct ColorSourceItem {
  // String id, turned into text with LoadStr when the list is filled; the bitmap id is handed to
  // the list as a number.
  int textId;
  int bitmapId;
  UserObjectParam::UseColorType source;
};
// The row order is a contract: ColorSourceIndex returns 0 and 1 as literals and kOwnColorItem is
// 2, so moving a row means changing those as well.
constexpr ColorSourceItem kColorSourceItems[] = {
    {30573, 60363, UserObjectParam::useSourceColor},
    {30574, 59481, UserObjectParam::useLayerColor},
    {30575, 60364, UserObjectParam::useOwnColor},
};
constexpr int kOwnColorItem = 2;

// A value that is neither the source nor the layer colour lands on the own-colour row.
int ColorSourceIndex(UserObjectParam::UseColorType source) {
  if (source == UserObjectParam::useSourceColor) return 0;
  if (source == UserObjectParam::useLayerColor) return 1;
  return kOwnColorItem;
}

// Reverse of ColorSourceIndex. An index outside 0 and 1, for instance 2 or -1, gives useOwnColor
// without touching the table, so it cannot be read out of bounds.
UserObjectParam::UseColorType ColorSourceOfIndex(int index) {
  return index == 0 || index == 1 ? kColorSourceItems[index].source : UserObjectParam::useOwnColor;
}

// Runs inside the constructor's base initialiser, before anything has tested the editor, so a null
// editor or owner has to give an empty name here.
std::wstring EditorLibName(const ShapeEditorPtr& editor) {
  auto owner = editor ? editor->GetOwner() : nullptr;
  return owner ? owner->GetLibName() : std::wstring();
}

void* EditorResModule(const ShapeEditorPtr& editor) {
  auto owner = editor ? editor->GetOwner() : nullptr;
  return owner ? owner->GetResModule() : nullptr;
}

IZelkorDocument3DPtr EditorDocument(const ShapeEditorPtr& editor) {
  return editor ? editor->GetDocument() : IZelkorDocument3DPtr();
}

// The host leaves its own error 180 behind when a running command is
// interrupted; it is cleared before another command starts.
void ResetInterruptedError(const IApplicationPtr& app) {
  // An error with another code stays in place, so that a genuine host error is not lost.
  auto error = app ? app->GetError() : nullptr;
  if (error && error->GetErrorCode() == kHostErrorCommandInterrupted) error->ResetError();
}

void ExecuteHostCommand(const IApplicationPtr& app, int command) {
  if (app) app->ExecuteCommand(command, true);
}

}  // namespace

// ---- life

FerrolanBaseProcess::FerrolanBaseProcess(ShapeEditorPtr editor, FerrolanProcessType procType,
                                         IModelObjectPtr workObject, bool createEmptyObj)
    : BaseProcess(EditorLibName(editor), EditorResModule(editor), editor, EditorDocument(editor)),
      m_procType(procType) {
  // The base is already constructed here, so m_editor and GetDocument() can be used. Virtual calls
  // made from here do not reach overrides in derived commands, which are not constructed yet.
  HookUpEditor(workObject, createEmptyObj);
}

FerrolanBaseProcess::~FerrolanBaseProcess() {
  // The picked body is let go first and the control second, both before the base class is
  // destroyed.
  m_curSpecPntObj.reset();
  m_currentButtSpecificPoints.reset();
}

void FerrolanBaseProcess::HookUpEditor(const IModelObjectPtr& workObject, bool createEmptyObj) {
  if (!m_editor) return;
  // The work object takes precedence: createEmptyObj is looked at only when there is none.
  if (!workObject) {
    if (createEmptyObj) m_editor->CreateNewObjectByConfig();
    return;
  }
  // The object has to be in the editor first, because the lines below read it back by index 0 to
  // find its feature. If the document, the object or the feature is missing, the object stays in
  // the editor and no edit feature is set.
  m_editor->AddObject(workObject);
  IZelkorDocument3DPtr document = GetDocument();
  IModelObjectPtr first = m_editor->GetObjectByIndex(0);
  if (!document || !first) return;
  if (IFeaturePtr feature = first->GetFeature())
    SetEditFeature(std::make_shared<EditFeatureHelper>(document, feature));
}

// The process must not be null, as it is used without a test.
void FerrolanBaseProcess::ConfigureHostProcess(const IProcessPtr& process, int takeMode) {
  AdviseProcess3DEvents();
  process->SetOptions(0xFFFE);
  process->SetResModule(GetResModule());
  process->SetContextMenu(ZelkorAppl::CreateMenu(GetContextMenuID(), GetLibName(), GetResModule()));
  process->SetTakeMode(takeMode);
}

// ---- keys

bool FerrolanBaseProcess::KeyDown(int& keyCode, int keyFlags, IPressedKeysPtr keys) {
  // The framework gets the key first. When it answers false, that is passed on and pinning is not
  // tried.
  if (!BaseProcess::KeyDown(keyCode, keyFlags, keys)) return false;
  IZelkorDocument3DPtr document = EditorDocument(m_editor);
  if (!document) return true;
  // The document must be editable, the cursor in the view and the points control created;
  // otherwise the key stays unconsumed and the answer is true.
  const bool pinToggle = keyCode == zelkor::Space && document->IsEditable() && zelkor::IsKeyDown(zelkor::Shift) &&
                         m_cursorInView && m_currentButtSpecificPoints;
  if (!pinToggle) return true;
  // The state is flipped before the colours are updated and the window refreshed, so the redraw
  // follows the new pinned state.
  m_currentButtSpecificPoints->SetConstant(!m_currentButtSpecificPoints->isConst());
  m_currentButtSpecificPoints->UpdateColors();
  m_currentButtSpecificPoints->RefreshWindow();
  keyCode = 0;
  return false;
}

bool FerrolanBaseProcess::KeyUp(int& keyCode, int keyFlags, IPressedKeysPtr keys) {
  // Taken before the framework handles the key and released after it; the result waits in a local
  // so that the release comes before the return.
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  const bool result = BaseProcess::KeyUp(keyCode, keyFlags, keys);
  refresh.reset();
  return result;
}

// ---- hooks of the commands

void FerrolanBaseProcess::SetOtherMetalStructPositionPoint(IBodyPtr /*body*/, bool /*begin*/,
                                                           SpecificPointType /*point*/) {}

void FerrolanBaseProcess::SetPhantomPoint(const MbCartPoint3D& /*point*/, const MbVector3D& /*direction*/) {}

// With this answer TryExecute never completes the running command but only stops it. A command
// that wants to be completed before another one starts has to override this.
bool FerrolanBaseProcess::IsSameIdCommand(int /*command*/) { return true; }

// ---- hand-over

bool FerrolanBaseProcess::TryExecute(ILibraryPtr library, int command) {
  IZelkorDocument3DPtr active(ZelkorAppl::GetActiveZelkorDocument());
  IZelkorDocument3DPtr document = EditorDocument(m_editor);
  // From here to the next test, true means that the request does not concern this command: there
  // is no library or document, the document is not editable, or another document is active.
  if (!library || !document) return true;
  if (!document->IsEditable() || !zkapi::SameObject(active, document)) return true;

  const bool own = library->GetName() == DisplayLibraryNameW();
  IApplicationPtr app = ZelkorAppl::GetZelkor();
  // All three conditions are needed to complete the command: the request comes from this plug-in,
  // Enter is enabled and the id is a different command.
  if (own && IsEnterEnabled() && !IsSameIdCommand(command)) {
    // Complete this command, then start the requested one.
    SetLoopProc(false);
    // Ending comes before stopping, so the command is completed before it is taken down.
    ExecuteHostCommand(app, kHostCommandEndProcess);
    ExecuteHostCommand(app, kHostCommandStopProcess);
    // Cleared after both host commands, so that an interruption error they leave is gone when the
    // new command starts.
    ResetInterruptedError(app);
    LaunchOwnCommand(command);
    return false;
  }
  // Reached for another library's command, for a repeated request of this same command, or while
  // Enter is not enabled. The running command is stopped without being completed.
  ResetInterruptedError(app);
  ExecuteHostCommand(app, kHostCommandStopProcess);
  if (own) LaunchOwnCommand(command);
  return false;
}

void FerrolanBaseProcess::LaunchOwnCommand(int command) {
  ZelkorAppl::ExecuteLibCommand(command, ZelkorAppl::LoadStrByResModule(IDR_LIBID, LIBRARYNAMEW(), GetResModule()),
                                true);
}

// ---- smooth faces

void FerrolanBaseProcess::collectSmoothlyConnectedFaces(FaceSet& connectedFaces) {
  // The faces passed in become the seeds and the result starts empty; the swap avoids copying the
  // set. The seeds must not be null, since each one is dereferenced below.
  FaceSet toVisit;
  toVisit.swap(connectedFaces);
  // Remembers edges by address, so an edge met again from its other face is not put through the
  // smoothness test twice.
  std::set<const zkapi::IEdge*> examinedEdges;
  // A face enters the queue only while it is not in the result, so the loop ends. With faces A, B
  // and C, a smooth edge AB and a sharp edge BC, the seed {A} brings in B through AB, BC adds
  // nothing, and the result is {A, B}.
  while (!toVisit.empty()) {
    // Copied before the erase, so the face stays held once its queue entry is gone.
    IFacePtr face = *toVisit.begin();
    toVisit.erase(toVisit.begin());
    connectedFaces.insert(face);
    for (const IEdgePtr& edge : face->GetEdges()) {
      if (!edge || !examinedEdges.insert(edge.get()).second) continue;
      if (!ZelkorAppl::isSmoothMathEdge(IModelObjectPtr(edge))) continue;
      // Both sides are tried without asking which one is the current face; that one is already in
      // the result and is filtered out.
      for (IFacePtr side : {edge->GetFacePlus(), edge->GetFaceMinus()})
        if (side && !connectedFaces.count(side)) toVisit.insert(side);
    }
  }
}

// ---- display group

void FerrolanBaseProcess::CreateDisplayGroupControls(bool drawPhantomBtn, bool showAllPhantoms) {
  // Opens the group that EndPropertyGroup closes; the controls created in between belong to it.
  BeginPropertyGroup(kDisplayGroupCaption, true);
  IPropertyBmpListPtr list(AddControl(zkControlBmpList));
  if (list) {
    InitPropertyControl(list, kDisplayColorSourceControl, kColorSourceCaption, kColorSourceTip, true,
                        zkNameAlwaysVisible, true);
    // Items are added in table order, which makes a list index equal to a table index; the update
    // and change methods rely on this.
    for (const auto& item : kColorSourceItems) list->AddItem(LoadStr(item.textId), item.bitmapId);
  }
  InitPropertyControl(CreateColor(), kDisplayColorControl, kColorCaption, kColorTip, true, zkNameAlwaysVisible, true);
  // Without the button no link control is created here, so UpdateDisplayGroupControls tests for it
  // before setting its state.
  if (drawPhantomBtn) {
    CreateSeparator(zkSeparatorDownName);
    if (IPropertyLinkButtonPtr link = CreateLinkButton()) {
      InitPropertyControl(link, kPhantomLinkControl, kPhantomLinkCaption, kPhantomLinkTip, true, zkNameAlwaysVisible,
                          true);
      AddLinkButton(link, kShowAllPhantomsEntry, showAllPhantoms, true);
    }
  }
  EndPropertyGroup();
}

void FerrolanBaseProcess::UpdateDisplayGroupControls() {
  if (!m_editor) return;
  const UserObjectParam::UseColorType source = m_editor->GetUseColorType(0);
  if (IPropertyBmpListPtr list{GetPropertyControl(kDisplayColorSourceControl)})
    list->SetCurrentIndex(ColorSourceIndex(source));
  if (IPropertyColorPtr color{GetPropertyControl(kDisplayColorControl)}) {
    color->SetColor(m_editor->GetColor(0));
    // The colour can be edited only when the object uses its own. For the source and layer colours
    // the control still shows the editor's value, but disabled.
    color->SetEnabled(source == UserObjectParam::useOwnColor);
  }
  // The link shows whether all phantoms are on, as the editor draws them.
  if (IPropertyLinkButtonPtr link{GetPropertyControl(kPhantomLinkControl)})
    link->SetButtonChecked(kShowAllPhantomsEntry, m_editor->GetShowAllPhantoms());
}

void FerrolanBaseProcess::ShowThickDirectionButton(const IPropertyControlPtr& thickness, int buttonId,
                                                   PlateThickDirection direction) {
  if (!thickness || direction == spbd_unknown) return;
  // Back gives an enabled, pressed button; a direction other than back, both or unknown gives an
  // enabled, released one.
  thickness->SetAdditionalButtonEnabled(buttonId, direction != spbd_both);
  if (direction != spbd_both) thickness->SetAdditionalButtonChecked(buttonId, direction == spbd_back);
}

bool FerrolanBaseProcess::ChangeDisplayGroupControlValue(IPropertyControlPtr control, bool& updateCtrls) {
  if (!m_editor || !control) return false;
  // Only the colour and its source are handled here. Any other id, the phantom link's included,
  // answers false and is left to the caller.
  switch (control->GetId()) {
    case kDisplayColorControl:
      if (IPropertyColorPtr color{control}) m_editor->SetColor(color->GetColor());
      return true;
    case kDisplayColorSourceControl:
      if (IPropertyBmpListPtr list{control})
        m_editor->SetUseColorType(ColorSourceOfIndex(list->GetIndexOfValue(list->GetCurrentValue())));
      // The source decides whether the colour control is enabled, so the controls need a refresh.
      // A change of the colour alone leaves the flag untouched.
      updateCtrls = true;
      return true;
    default:
      return false;
  }
}

// ---- specific points of other profiles

ISpecificPoints3DParamPtr FerrolanBaseProcess::EndPointsOf(const IBodyPtr& body) const {
  return mardune::SpecificPointsOfBody(body);
}

ISpecificPoints3DParamPtr FerrolanBaseProcess::SpecificPointsOf(const IBodyPtr& body, bool groove) const {
  if (!m_editor || !body) return {};
  // The points end operations act at come for every body that has them
  // (stiffening plates too); the others with the body's shape parameters.
  IShapeBodyParamPtr parameters = groove ? nullptr : m_editor->GetShapeBodyParam(body);
  // The groove branch goes through the virtual EndPointsOf, so one override changes what is
  // filtered, hovered, clicked and marked. Without groove, a body that has no shape parameters
  // gives no points.
  ISpecificPoints3DParamPtr points = groove       ? EndPointsOf(body)
                                     : parameters ? mardune::WithLengthChanges(body, parameters->GetSpecificPoints(false))
                                                  : nullptr;
  // An empty set is turned into null, so callers can test the pointer alone.
  return points && !points->GetPointTypes().empty() ? points : nullptr;
}

void FerrolanBaseProcess::CreateOtherSpecificStructSpecificPointsControl() {
  // The control starts at the beginning end. Until this has run, hovering and clicking answer
  // false and Shift+Space pins nothing.
  m_currentButtSpecificPoints = std::make_shared<PointsControl>(GetDocument(), crp_buttBegin);
  m_currentButtSpecificPoints->Create();
}

bool FerrolanBaseProcess::FilterOtherSpecificStructSpecificPoint(IAPIObjectPtr object, bool groove) {
  IModelObjectPtr model(object);
  // The same point lookup that hovering uses, so an object let through has points to show.
  return model && SpecificPointsOf(ZelkorAppl::GetBodyObj(model), groove);
}

bool FerrolanBaseProcess::PickInOtherSpecificStructSpecificPoint(IModelObjectPtr object, bool groove) {
  // The local copy keeps the control alive through the call, even if a hook resets the member.
  PointsControlPtr control = m_currentButtSpecificPoints;
  if (!control) return false;
  // The current body changes only for a different body that has points. Over an object without
  // points the previous body stays, so its points can still be reached with the cursor.
  const IBodyPtr body = ZelkorAppl::GetBodyObj(object);
  // A pinned control keeps showing its body while it is visible.
  if ((!control->isConst() || !control->IsVisible()) && SpecificPointsOf(body, groove) &&
      !zkapi::SameObject(body, m_curSpecPntObj))
    m_curSpecPntObj = body;
  if (object && m_editor) {
    // A body without shape parameters leaves m_pointIsVisible at its last value.
    if (IShapeBodyParamPtr parameters = m_editor->GetShapeBodyParam(body))
      m_pointIsVisible =
          parameters->IsWeightCentreShown() ? pv_eight_external_with_weight_centre : pv_eight_external_with_centre;
  }
  // Looked up for the remembered body and not for the one under the cursor, since a pinned control
  // may still be showing another.
  const ISpecificPoints3DParamPtr points = SpecificPointsOf(m_curSpecPntObj, groove);
  const ProcPickData& move = GetMovePickData();
  const IPartPtr owner = m_editor ? m_editor->GetBodyOwner(m_curSpecPntObj) : IPartPtr();
  const bool onPoint = control->PickInOtherspecificStructSpecificPoint(points, move, owner, m_pointIsVisible);
  if (onPoint && points) {
    // Pick gives only the kind of point; GetSpecificPoint turns it into coordinates for the end
    // the control shows. The phantom hook is called only when both succeed.
    const SpecificPointType type = control->Pick(move.m_point, move.m_dir);
    MbCartPoint3D point;
    if (type != sp_Unknown && points->GetSpecificPoint(control->GetRelativePosition(), type, point))
      SetPhantomPoint(point, move.m_dir);
  }
  return onPoint;
}

bool FerrolanBaseProcess::ClickInOtherSpecificStructSpecificPoint(bool groove, bool hide) {
  PointsControlPtr control = m_currentButtSpecificPoints;
  // A click counts only after hovering has chosen a body and its points are visible.
  if (!control || !control->IsVisible() || !m_curSpecPntObj) return false;
  const ISpecificPoints3DParamPtr points = SpecificPointsOf(m_curSpecPntObj, groove);
  const ProcPickData& click = GetClickPickData();
  // A corner of an end or of a plate is the one nearest the point clicked of
  // those covering each other (the lower corner of an upright plate).
  const SpecificPointType hit =
      control->Pick(click.m_point, click.m_dir, groove ? GetCursorLanded() : std::nullopt);
  // A hit releases the pin, so the next hover can move on to another body.
  if (hit != sp_Unknown) {
    control->SetConstant(false);
    control->UpdateColors();
    control->RefreshWindow();
  }
  // Hiding is done for a miss too, which is why it stands before the return for an unknown point.
  if (hide) {
    control->SetVisible(points, false, pv_eight_external_with_centre);
    control->RefreshWindow();
  }
  if (hit == sp_Unknown) return false;
  // The hook is called last, when the control has already been released and, if asked, hidden.
  SetOtherMetalStructPositionPoint(m_curSpecPntObj, control->GetRelativePosition() == crp_buttBegin, hit);
  return true;
}

void FerrolanBaseProcess::UpdateVisibleCheckPoints(GroovePoints groovePoints, bool checkButt) {
  PointsControlPtr control = m_currentButtSpecificPoints;
  if (!control || !control->IsVisible()) return;
  // All marks are cleared first, otherwise those of an earlier call would remain beside the new
  // ones.
  control->SetVisibleCheckPoints(false);
  // Always the end-operation points, because that is what the entries of groovePoints name.
  const ISpecificPoints3DParamPtr points = SpecificPointsOf(m_curSpecPntObj, true);
  const bool showsBegin = control->GetRelativePosition() == crp_buttBegin;
  // With checkButt set and the control at the beginning, the entries (p, true) and (q, false) mark
  // only p. Without checkButt both are marked.
  for (const auto& [point, atBegin] : groovePoints)
    if (!checkButt || atBegin == showsBegin) control->SetVisibleCheckPoint(points, point, true);
}

SpecificPointType FerrolanBaseProcess::GetPositionPointTypeByRay(PointsControlPtr widget, const MbCartPoint3D& point,
                                                                 const MbVector3D& direction, double /*scale*/) {
  return widget ? widget->Pick(point, direction) : sp_Unknown;
}

// ---- the properties tab

void FerrolanBaseProcess::CreatePropertiesTab(bool drawPhantomBtn, bool showAllPhantoms) {
  // If the tab cannot be created, none of its controls are, the display group included.
  if (!CreateTab(kPropertiesTabId, kPropertiesTabId)) return;
  InitPropertyControl(AddControl(zkControlMarking), kMarkingControl, 30403, 30404, true, zkNameVerticalVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateEdit(zkControlEdit, false, 30301)), kDisplayNameControl, 0, 0, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(true, false)), kUseMaterialControl, 30350, 30349, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateEdit(zkControlEdit, false, 30301)), kMaterialControl, 0, 0, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(true, false)), kCreateSpcControl, 30358, 30359, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateList()), kSpcSectionControl, 30361, 30362, true, zkNameAlwaysVisible, true);
  CreateDisplayGroupControls(drawPhantomBtn, showAllPhantoms);
}

void FerrolanBaseProcess::FillSpcSectionList(std::uint32_t current) {
  zkapi::SmartPtr<zkapi::IPropertyList> list(GetPropertyControl(kSpcSectionControl));
  if (!list) return;
  // Cleared first, so that filling the list again does not double its entries.
  list->ClearItems();
  int index = -1;
  const auto sections = SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart()));
  // For section numbers 10, 20 and 30, current 20 selects index 1, and current 99 leaves -1, no
  // selection. If a number occurs twice, the later entry wins, as the loop runs to the end.
  for (size_t i = 0; i < sections.size(); ++i) {
    list->AddItem(sections[i].first);
    if (sections[i].second == current) index = static_cast<int>(i);
  }
  list->SetCurrentIndex(index);
}

// Each control is looked up and tested separately, so a missing one does not keep the others from
// being filled. The section list is not refilled here; FillSpcSectionList does that.
void FerrolanBaseProcess::UpdatePropertiesTab(const ISpcSynchronizeParamPtr& spc) {
  auto editor = GetEditor();
  if (!editor) return;
  if (zkapi::SmartPtr<zkapi::IPropertyEdit> displayName{GetPropertyControl(kDisplayNameControl)}) {
    std::wstring name;
    editor->GetDisplayBodyName(name);
    displayName->SetText(name);
  }
  if (zkapi::SmartPtr<zkapi::IPropertyCheckBox> useMaterial{GetPropertyControl(kUseMaterialControl)}) {
    useMaterial->SetChecked(editor->GetUseMaterial());
    // The check box is hidden only when a specification object is given and its section is of the
    // materials type.
    useMaterial->SetVisible(!spc || SPCParam::GetTypeBySection(spc->GetSectionNum()) != spSecMaterials);
  }
  if (zkapi::SmartPtr<zkapi::IPropertyEdit> material{GetPropertyControl(kMaterialControl)}) {
    std::wstring name;
    editor->GetMaterialName(name);
    material->SetText(name);
  }
  if (zkapi::SmartPtr<zkapi::IPropertyCheckBox> createSpc{GetPropertyControl(kCreateSpcControl)})
    createSpc->SetChecked(editor->GetCreateSpcObj());
  UpdateDisplayGroupControls();
  if (zkapi::SmartPtr<zkapi::IPropertyPreviewText> marking{GetPropertyControl(kMarkingControl)})
    marking->SetText(editor->GetMarking());
}

// ---- the manipulator

bool FerrolanBaseProcess::EndDragManipulator(int id, int primitive) {
  ManipulatorProcess::EndDragManipulator(id, primitive);
  // Without this a remainder, say 3 degrees, would be carried into the next turning drag.
  m_dragAngle = 0.0;
  return true;
}

void FerrolanBaseProcess::StartManipulatorEdit(int primitive, double turn) {
  // Remembered even when there is no edit control, because MoveByTypedValue picks its axis from
  // it.
  m_editPrimitive = primitive;
  if (m_doubleEdit) m_doubleEdit->SetValue(primitive == zkMPConturXY ? turn : 0.0);
}

bool FerrolanBaseProcess::MoveByTypedValue(int id, double value, bool fromEdit) {
  const IManipulator3DPtr manipulator = GetManipulator(id);
  const MbPlacement3D place = manipulator ? manipulator->GetPlacement() : MbPlacement3D();
  MbVector3D move;
  switch (m_editPrimitive) {
    // The value is a distance along the manipulator's own axis, not the document's: with the X
    // axis at (0, 1, 0) and a value of 5 the move is (0, 5, 0).
    case zkMPAxisX: move = place.GetAxisX() * value; break;
    case zkMPAxisY: move = place.GetAxisY() * value; break;
    case zkMPAxisZ: move = place.GetAxisZ() * value; break;
    default: break;
  }
  // The zero delta marks the vector as the complete move. ReportedMove returns (0, 5, 0) unchanged
  // for it, while a drag along (0, 1, 0) with delta 5 is multiplied out to the same vector.
  return MoveManipulator(id, move.x, move.y, move.z, 0.0, fromEdit);
}
