/*
 * Places one straight profile between two picked points, driven by m_processState, which says what
 * the next pick supplies. The points are kept in the profile parameters, so after a pick
 * CalcProcessState reads back which end is still undefined and derives the next state from that.
 * ProcessFilter decides what may be picked, MouseDown writes the picked point, and Refresh then
 * brings the panel and the phantom in line with the parameters. Mouse moves write coordinates too,
 * but without marking the point as defined. RunProcess must open the command before it makes the
 * butt points and the manipulator, and starts it after them.
 */
#include "profiles/vp_MetalStructByPoints.h"

#include <cwchar>

#include "core/ObjectKinds.h"
#include "gemkern/Tolerance.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "profiles/ProfilePointRefs.h"
#include "res/Ferrolan_res.h"

using namespace creation_ids;
using namespace two_points_ids;

namespace {

// The phantom marker of a point: its size (a single-precision 2.7) and colour.
constexpr double kPointPhantomSize = static_cast<double>(2.7f);
// A COLORREF holds red in its lowest byte, so this value is pure red.
constexpr COLORREF kPhantomColour = 0xFF;

// A profile's body or node can be picked as the positioning profile.
}  // namespace

// The state stays at m2ps_undefineIncompl here. The filter and the mouse handlers treat it as
// their default case and refuse picks, until a working state is set, as ResetState does.
MetalStructByTwoPointsProc::MetalStructByTwoPointsProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                                                       IModelObjectPtr workObject)
    : CreationProcess(std::move(owner), procType, std::move(workObject)) {}

MetalStructByTwoPointsProc::~MetalStructByTwoPointsProc() {
  m_pathPhantom.reset();
  m_endPointPhantom.reset();
  m_beginPointPhantom.reset();
}

// ---- fixed answers

bool MetalStructByTwoPointsProc::ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) {
  return CommandMenuState(kCommand, comm, enable, checked, forDoc);
}

bool MetalStructByTwoPointsProc::OpenHelp() { return OpenHelpTopic(6); }

std::wstring MetalStructByTwoPointsProc::GetProcessName() { return LoadStr(IDS_PROC_BY_TWO_POINTS); }

// The hot points appear when no end point is awaited: in the completed state, where MouseDown
// tests them, and while an axis direction is being picked. The type asked for makes no difference.
bool MetalStructByTwoPointsProc::isVisibleHotPoints(int) {
  return m_processState == m2ps_dirAxisX || m_processState == m2ps_dirAxisY || m_processState == m2ps_undefineCompl;
}

// The hint follows the state, so it has to be asked for again after a state change. Picking the
// positioning profile gives an empty hint.
std::wstring MetalStructByTwoPointsProc::GetHint() {
  switch (m_processState) {
    case m2ps_firstPoint:
    case m2ps_secondPoint: return HintText(IDS_SET_REF_POINT);
    case m2ps_dirAxisX:
    case m2ps_dirAxisY: return HintText(IDS_MANIPULATOR_AXIS_PROFILE_PROMPT);
    case m2ps_undefineCompl: return HintText(kStateHint);
    default: return {};
  }
}

// ---- points

MetalStructByTwoPointsState MetalStructByTwoPointsProc::CalcProcessState() const {
  // The begin point is tested first, so with both ends undefined it is asked for first. If the
  // begin point is cleared while the end point stands, the result is m2ps_firstPoint, and the next
  // good pick leads straight to m2ps_undefineCompl. Without parameters no point is awaited.
  auto params = GetProfileParams();
  if (!params) return m2ps_undefineCompl;
  if (!params->GetPointDefined(true)) return m2ps_firstPoint;
  if (!params->GetPointDefined(false)) return m2ps_secondPoint;
  return m2ps_undefineCompl;
}

PointBuildingType MetalStructByTwoPointsProc::GetPointBuildingTypeInPoints(bool atStart) const {
  auto params = GetProfileParams();
  return params ? params->GetPointBuildingType(atStart) : pb_Unknown;
}

void MetalStructByTwoPointsProc::SetPointBuildingTypeInPoints(PointBuildingType type, bool atStart) {
  if (auto params = GetProfileParams()) params->SetPointBuildingType(atStart, type);
}

// setDefined separates a preview from a decision: mouse moves pass false, a click that fixes the
// point passes true.
bool MetalStructByTwoPointsProc::SetPointCoordinates(const MbCartPoint3D& pointCoords, bool atStart, bool setDefined) {
  return profile_points::SetCoordinates(GetProfileParams(), atStart, pointCoords, setDefined);
}

void MetalStructByTwoPointsProc::SetReferencePoint(IModelObjectPtr object, bool atStart) {
  profile_points::SetModelPoint(GetProfileParams(), atStart, object);
}

IModelObjectPtr MetalStructByTwoPointsProc::GetReferencePoint(bool atStart) const {
  return profile_points::GetReference(GetProfileParams(), atStart, m_document);
}

// The object, the butt (begin) and the kind of specific point describe the same end of this
// profile. begin is filled by the GetSpecificPoint call.
IAPIObjectPtr MetalStructByTwoPointsProc::GetOtherMetalStructRefPositionPoint(bool& begin, SpecificPointType& pointType,
                                                                              bool atStart) const {
  pointType = profile_points::GetSpecificPoint(GetProfileParams(), atStart, begin);
  return IAPIObjectPtr(GetReferencePoint(atStart));
}

// The state chooses the end that is written: m2ps_firstPoint means the begin point, any other
// state the end point. SetPhantomPoint, MouseMove and CreateTakeObject follow the same rule.
void MetalStructByTwoPointsProc::SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType pointType) {
  if (auto editor = GetEditor())
    profile_points::SetSpecificPoint(GetProfileParams(), m_processState == m2ps_firstPoint, *editor, body, begin,
                                     pointType);
}

void MetalStructByTwoPointsProc::SetPhantomPoint(const MbCartPoint3D& point, const MbVector3D&) {
  SetPointCoordinates(point, m_processState == m2ps_firstPoint, false);
}

// missing is reset first, so the caller gets a definite answer on the early return as well. An
// undefined point shows the auto-detect text instead of coordinates.
std::wstring MetalStructByTwoPointsProc::GetReferencePointName(bool atStart, bool& missing) const {
  missing = false;
  auto params = GetProfileParams();
  if (!params || !params->GetPointDefined(atStart)) return LoadStr(IDS_OBJECT_AUTO_DETECT);
  return PointText(atStart, missing);
}

// ---- the run

void MetalStructByTwoPointsProc::RunProcess() {
  // If the command does not open, nothing else is created or started.
  if (!OpenCommandProcess()) return;
  CreateButtPoints();
  CreateAndAdviseManipulator();
  StartCommandProcess();
}

void MetalStructByTwoPointsProc::CreateAndAdviseManipulator() { CreateProfileManipulator(); }

// Other profiles' specific points are needed besides this profile's own butt points, because an
// end can be placed on one of them.
void MetalStructByTwoPointsProc::CreateButtPoints() {
  CreationProcess::CreateButtPoints();
  CreateOtherSpecificStructSpecificPointsControl();
}

void MetalStructByTwoPointsProc::ResetState() {
  // This is the start for an edited profile too; Run is what moves a re-opened one to
  // m2ps_undefineCompl.
  m_processState = m2ps_firstPoint;
  if (auto params = GetProfileParams()) {
    GetMetalStructEditor()->SetBuildingType(msb_Points);
    // A new profile loses both points so that picking starts over. An edited one keeps its
    // coordinates, and its mirror setting is applied again.
    const bool editing = IsEditMode();
    for (const bool atStart : {false, true})
      if (editing)
        params->SetPoint(atStart, params->GetPoint(atStart));  // defined, where it is
      else
        params->SetPointUndefined(atStart);
    if (editing) SetMirror(params->GetMirror());
  }
  ShowPhantom(false);
  UpdateControls();
}

void MetalStructByTwoPointsProc::NewSearch() {
  SetAssociativeObj(IBodyPtr());
  if (auto params = GetProfileParams()) {
    params->SetPointUndefined(true);
    params->SetPointUndefined(false);
  }
  ResetState();
}

// Points selected beforehand fill the ends in selection order, and other objects are skipped.
// Starting from m2ps_firstPoint with points P1, P2 and P3 selected, P1 becomes the begin point, P2
// the end point, and the loop stops before P3 because the state is then complete.
void MetalStructByTwoPointsProc::InitSelection() {
  auto document = GetDocument();
  auto selection = document ? document->GetSelectionManager() : ISelectionManagerPtr();
  if (!selection) return;
  for (const auto& selected : selection->GetSelected()) {
    if (m_processState == m2ps_undefineCompl) break;
    IModelObjectPtr object(selected);
    if (!object || !ZelkorAppl::IsPoint(object)) continue;
    SetReferencePoint(object, m_processState == m2ps_firstPoint);
    m_processState = CalcProcessState();
  }
}

bool MetalStructByTwoPointsProc::Run() {
  BaseProcess::Run();
  // A re-opened profile awaits no point, so it goes directly to the state in which the butt points
  // and the manipulator respond.
  if (IsEditMode()) m_processState = m2ps_undefineCompl;
  ShowPhantom(IsEditMode());
  UpdateControls();
  UpdateHighLighting();
  return true;
}

bool MetalStructByTwoPointsProc::EndProcess() { return EndCreationCommand(); }

// ---- panel

void MetalStructByTwoPointsProc::CreatePointEdit(int id, int hintId, int tipsId) {
  auto edit = CreateEdit(zkControlEditCheckBox, false, 30301);
  InitPropertyControl(IPropertyControlPtr(edit), id, hintId, tipsId, true, zkNameAlwaysVisible, true);
  // PointEditCommand answers this button by asking the host for a point, which comes back through
  // CreateTakeObject.
  AddAdditionalButton(IPropertyControlPtr(edit), kTakePointButton, 57760, 30412, 0);
}

void MetalStructByTwoPointsProc::ShowControls() {
  if (!m_controls) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  CreateProfileControls();
  CreatePointEdit(kBeginPoint, 13049, 13050);
  CreatePointEdit(kEndPoint, 13052, 13053);
  CreateSeparator(zkSeparatorDownName);
  CreateOrientationControls(true, true);
  CreatePropertyTab();
  // This comes after the controls are made, since UpdateControls finds them by id and skips a
  // point edit that does not exist yet.
  UpdateControls();
}

void MetalStructByTwoPointsProc::UpdatePointEdit(int id, bool atStart, MetalStructByTwoPointsState state) {
  auto edit = zkapi::SmartPtr<zkapi::IPropertyEdit>(GetPropertyControl(id));
  if (!edit) return;
  bool missing = false;
  edit->SetText(GetReferencePointName(atStart, missing));
  // The check mark reports a reference whose object is gone. It does not mean that the point is
  // defined.
  edit->SetChecked(missing);
  MarkPickField(id, m_processState == state);
}

void MetalStructByTwoPointsProc::UpdateControls() {
  CreationProcess::UpdateControls();
  if (!GetProfileParams()) return;
  UpdatePointEdit(kBeginPoint, true, m2ps_firstPoint);
  UpdatePointEdit(kEndPoint, false, m2ps_secondPoint);
  MarkPickField(kPositioning, m_processState == m2ps_positionStruct);
}

void MetalStructByTwoPointsProc::Refresh() {
  UpdateControls();
  ShowPhantom(false);
}

// Buttons 0 and 2 clear the point at once. The take button leaves it as it is until an object
// arrives, but sets the state beforehand, because CreateTakeObject reads from the state which end
// to write.
bool MetalStructByTwoPointsProc::PointEditCommand(bool atStart, int buttonId) {
  const MetalStructByTwoPointsState state = atStart ? m2ps_firstPoint : m2ps_secondPoint;
  if (buttonId == 0 || buttonId == 2) {
    m_processState = state;
    profile_points::Clear(GetProfileParams(), atStart);
    Refresh();
    return true;
  }
  if (buttonId == kTakePointButton) {
    m_processState = state;
    RunTakeObjectProcess(prPoint3D);
    return true;
  }
  return false;
}

bool MetalStructByTwoPointsProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  bool result = CreationProcess::OnControlCommand(control, buttonId);
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  if (!GetProfileParams() || !control) return result;
  switch (control->GetId()) {
    // Button 0 starts the pick and keeps the present positioning profile; button 2 detaches that
    // profile as well. Other buttons keep the base class's answer.
    case kPositioning:
      if (buttonId != 0 && buttonId != 2) return result;
      m_processState = m2ps_positionStruct;
      if (buttonId == 2) SetAssociativeObj(IBodyPtr());
      Refresh();
      return true;
    case kBeginPoint:
    case kEndPoint:
      // The base result is joined in, so a button the base class has handled still counts as
      // handled.
      return PointEditCommand(control->GetId() == kBeginPoint, buttonId) || result;
    default:
      return result;
  }
}

bool MetalStructByTwoPointsProc::OnChangeControlValue(IPropertyControlPtr control) {
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  return CreationProcess::OnChangeControlValue(control);
}

// ---- picking

bool MetalStructByTwoPointsProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  // highlight keeps the caller's value when there is no model object or when the state accepts no
  // objects.
  IModelObjectPtr entity(object);
  if (!entity) return false;
  switch (m_processState) {
    case m2ps_firstPoint:
    case m2ps_secondPoint: {
      return FilterPointPick(object, highlight);
    }
    case m2ps_positionStruct: {
      const bool profile = IsProfileObject(entity);
      highlight = profile;
      return profile;
    }
    case m2ps_dirAxisX:
    case m2ps_dirAxisY: {
      // A curve or a plane can supply the direction for a manipulator axis.
      const bool direction = ZelkorAppl::GetCurve3DFromObj(entity, true) || ZelkorAppl::GetSurfaceFromPlane(entity);
      highlight = direction;
      return direction;
    }
    default:
      return false;
  }
}

bool MetalStructByTwoPointsProc::MouseMove(IModelObjectPtr object) {
  if (!m_moveFlag) return false;
  // The flag is consumed here, so one recorded move is processed once.
  m_moveFlag = false;
  switch (m_processState) {
    case m2ps_firstPoint:
    case m2ps_secondPoint: {
      // A specific point of another profile wins over the free cursor position. The free position
      // is used only with no object under the cursor, and TakeMovePoint is not even called
      // otherwise.
      if (PickInOtherSpecificStructSpecificPoint(object, false)) {
        ShowPhantom(false);
        return true;
      }
      MbCartPoint3D point;
      if (object || !TakeMovePoint(point) || !SetPointCoordinates(point, m_processState == m2ps_firstPoint, false))
        return false;
      ShowPhantom(false);
      return true;
    }
    case m2ps_undefineCompl: {
      const bool hovered = IsSpecificPointsHovered();
      UpadteSpecificPointsColors();
      if (hovered) ShowPhantom(false);
      return hovered;
    }
    default:
      return false;
  }
}

// Resolves a pick in a fixed order: a point object, then another profile's specific point, then
// the bare click position. MouseDown has already checked that parameters exist, which is why they
// are used unchecked here.
bool MetalStructByTwoPointsProc::PickPoint(const IModelObjectPtr& entity) {
  const bool atStart = m_processState == m2ps_firstPoint;
  auto params = GetProfileParams();
  MbCartPoint3D click;
  bool hasClick = TakeClickPoint(click);
  m_clickFlag = false;
  if (entity && ZelkorAppl::IsPoint(entity)) {
    SetReferencePoint(entity, atStart);
  } else if (!ClickInOtherSpecificStructSpecificPoint(false, true)) {
    if (!hasClick || !SetPointCoordinates(click, atStart, true)) return false;
  }
  // A pick can succeed without click coordinates; the position of the point just defined then
  // stands in for them.
  if (!hasClick && params->GetPointDefined(atStart)) {
    click = params->GetPoint(atStart);
    hasClick = true;
  }
  // The other end starts from the same place but stays undefined. After a first click at (0,0,0)
  // both ends hold (0,0,0) and only the begin point is defined, so the state becomes
  // m2ps_secondPoint. A second click at (1000,0,0) leaves the begin point alone, as it is already
  // defined.
  if (hasClick && !params->GetPointDefined(!atStart)) SetPointCoordinates(click, !atStart, false);
  // The coincidence test must precede CalcProcessState, so that a dropped end is asked for again.
  const bool dropped = DropCoincidentPoint(atStart);
  m_processState = CalcProcessState();
  Refresh();
  return !dropped;
}

// Coincidence is judged within the Math::region tolerance and needs both points defined. The end
// named by atStart is cleared and the other one stands.
bool MetalStructByTwoPointsProc::DropCoincidentPoint(bool atStart) {
  auto params = GetProfileParams();
  if (!params || !params->GetPointDefined(true) || !params->GetPointDefined(false) ||
      !params->GetPoint(true).IsSame(params->GetPoint(false), Math::region))
    return false;
  profile_points::Clear(params, atStart);
  ZelkorAppl::Error(LoadStr(kPointsCoincideText));
  return true;
}

bool MetalStructByTwoPointsProc::MouseDown(IAPIObjectPtr object) {
  IModelObjectPtr entity(object);
  IBodyPtr body = ZelkorAppl::GetBodyObj(entity);
  // With nothing under the cursor, the call matters only if a click was recorded.
  if (!entity && !m_clickFlag && !body) return false;
  if (!GetProfileParams()) return m_clickFlag = false, false;
  switch (m_processState) {
    case m2ps_firstPoint:
    case m2ps_secondPoint:
      return PickPoint(entity);
    case m2ps_positionStruct:
      m_clickFlag = false;
      // A pick that yields no body leaves the state alone, so the command goes on waiting for a
      // positioning profile.
      if (body) {
        SetAssociativeObj(body);
        m_processState = CalcProcessState();
        Refresh();
      }
      return false;
    case m2ps_dirAxisX:
    case m2ps_dirAxisY: {
      m_clickFlag = false;
      const bool oriented = OrientedManipulatorAxis(entity, m_processState == m2ps_dirAxisX);
      // The state is recalculated even if the object gave no usable direction, so one pick ends
      // the axis mode either way.
      m_processState = CalcProcessState();
      if (oriented) Refresh();
      return false;
    }
    case m2ps_undefineCompl: {
      m_clickFlag = false;
      // With both points set, a click chooses which specific point of the butt positions the
      // profile. A click beside these points changes nothing.
      const SpecificPointType type = PickButtPoint();
      if (type == sp_Unknown) return false;
      SetPositionPointType(type);
      Refresh();
      return true;
    }
    default:
      m_clickFlag = false;
      return false;
  }
}

// The base class gets the object first; what it does not take becomes the awaited point. The state
// must not change before DropCoincidentPoint, which has to test the end just written.
bool MetalStructByTwoPointsProc::CreateTakeObject(IModelObjectPtr object) {
  if (CreationProcess::CreateTakeObject(object)) return true;
  if (!object) return false;
  SetReferencePoint(object, m_processState == m2ps_firstPoint);
  DropCoincidentPoint(m_processState == m2ps_firstPoint);
  m_processState = CalcProcessState();
  Refresh();
  return true;
}

void MetalStructByTwoPointsProc::SetEnterEnable() {
  CreationProcess::SetEnterEnable();
  // Enter needs both points defined, on top of the base class's conditions.
  if (auto params = GetProfileParams())
    m_enterEnable = m_enterEnable && params->GetPointDefined(true) && params->GetPointDefined(false);
}

// ---- phantom

bool MetalStructByTwoPointsProc::DrawPhantom(bool showErrors) {
  auto params = GetProfileParams();
  auto editor = GetEditor();
  auto manager = editor ? editor->GetTessMng() : IExternalTessellationManagerPtr();
  const bool begin = params && params->GetPointDefined(true);
  const bool end = params && params->GetPointDefined(false);
  if (params && manager) {
    // The three marker objects are created on first use and kept for later draws. The loop runs
    // over addresses so that a new object lands in the member itself.
    for (auto* phantom : {&m_beginPointPhantom, &m_endPointPhantom, &m_pathPhantom})
      if (!*phantom) *phantom = manager->CreateObject();
    auto document = GetDocument();
    if (begin)
      ZelkorAppl::DrawPoint(document, params->GetPoint(true), m_beginPointPhantom, zkCS3DSolid, kPhantomColour,
                            kPointPhantomSize);
    if (end)
      ZelkorAppl::DrawPoint(document, params->GetPoint(false), m_endPointPhantom, zkCS3DSolid, kPhantomColour,
                            kPointPhantomSize);
    if (begin && end)
      ZelkorAppl::DrawLineByPoints(document, params->GetPoint(true), params->GetPoint(false), m_pathPhantom, 2,
                                   zkCS3DDashed, kPhantomColour);
    // Show is called with false as well, so the marker of a point that has become undefined
    // disappears. The dashed line needs both points.
    m_beginPointPhantom->Show(begin);
    m_endPointPhantom->Show(end);
    m_pathPhantom->Show(begin && end);
  }
  const bool shown = CreationProcess::DrawPhantom(showErrors);
  // With neither point defined there is no place for the profile, so what the base class may have
  // drawn is hidden again. The base result is still returned.
  if (!begin && !end && editor) editor->HidePhantom();
  return shown;
}

// The markers are hidden but kept, so the next DrawPhantom can show them again. ClearPhantom
// releases them instead, and DrawPhantom then has to create new ones.
void MetalStructByTwoPointsProc::HidePhantom() {
  for (const auto& phantom : {m_beginPointPhantom, m_endPointPhantom, m_pathPhantom})
    if (phantom) phantom->Show(false);
  CreationProcess::HidePhantom();
}

void MetalStructByTwoPointsProc::ClearPhantom() {
  for (auto* phantom : {&m_beginPointPhantom, &m_endPointPhantom, &m_pathPhantom})
    if (*phantom) {
      (*phantom)->Clear();
      phantom->reset();
    }
  BaseProcess::ClearPhantom();
}

// ---- manipulator

bool MetalStructByTwoPointsProc::IsManipulatorVisible(int) {
  return CanShowManipulator() && (m_processState == m2ps_dirAxisX || m_processState == m2ps_dirAxisY ||
                                  m_processState == m2ps_undefineCompl);
}

bool MetalStructByTwoPointsProc::ClickManipulatorPrimitive(int, int primitive) {
  if (primitive == zkMPAxisX || primitive == zkMPAxisY) {
    // The state must be set before the hint is renewed, because GetHint reads it. Other primitives
    // leave the state as it was.
    m_processState = primitive == zkMPAxisX ? m2ps_dirAxisX : m2ps_dirAxisY;
    SetProcessHintAndMenu();
  }
  return true;
}

bool MetalStructByTwoPointsProc::CreateManipulatorEdit(int, int primitive) {
  return StartProfileManipulatorEdit(primitive);
}

bool MetalStructByTwoPointsProc::ChangeManipulatorValue(int id, double newValue) {
  TakeProfileManipulatorValue(id, newValue);
  return true;
}

bool MetalStructByTwoPointsProc::MoveManipulator(int, double vx, double vy, double vz, double delta, bool) {
  if (!GetProfileParams()) return true;
  MoveProfilePlacement(DragVector(vx, vy, vz, delta));
  // Recalculating the state also ends an axis pick that was pending when the drag began.
  m_processState = CalcProcessState();
  Refresh();
  return true;
}

bool MetalStructByTwoPointsProc::RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX,
                                                   double axisY, double axisZ, double angle, bool fromEdit) {
  return RotateProfile(manipulatorId, x0, y0, z0, axisX, axisY, axisZ, angle, fromEdit);
}

