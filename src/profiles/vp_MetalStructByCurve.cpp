/*
 * Runs the command that lays a profile along a chain of picked edges and curves. The chain lives
 * in m_paths, and SyncPathToObject copies it into the profile after changes, while
 * SyncPathFromObject loads it back when the state is reset. m_processState decides what a pick
 * means: a path item, a body to position by, or a direction for the manipulator's X or Y axis.
 * ProcessFilter and MouseDown both switch on it, and finished picks return it to mcs_edge. Changes
 * then go through Refresh, which updates the chosen path, the panel and the phantom.
 */
#include "profiles/vp_MetalStructByCurve.h"

#include <algorithm>

#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "profiles/ProfilePaths.h"
#include "res/Ferrolan_res.h"

using namespace creation_ids;
using namespace curve_ids;

namespace {

}  // namespace

MetalStructByCurveProcess::MetalStructByCurveProcess(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                                                     IModelObjectPtr workObject)
    : CreationProcess(std::move(owner), procType, std::move(workObject)) {}

MetalStructByCurveProcess::~MetalStructByCurveProcess() = default;

// Answers with the item itself when a curve can be taken from it, otherwise with an empty pointer.
IModelObjectPtr MetalStructByCurveProcess::IsPathsItem(IModelObjectPtr item) {
  return ZelkorAppl::GetCurve3DFromObj(item, false) ? item : IModelObjectPtr();
}

// ---- fixed answers

std::wstring MetalStructByCurveProcess::GetProcessName() { return LoadStr(IDP_PROC_CREATE_METAL); }

bool MetalStructByCurveProcess::OpenHelp() { return OpenHelpTopic(2); }

bool MetalStructByCurveProcess::ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) {
  return CommandMenuState(kCommand, comm, enable, checked, forDoc);
}

std::wstring MetalStructByCurveProcess::GetHint() {
  // Both axis states share one prompt; in the other states the hint depends on whether the chain
  // has anything in it yet.
  if (m_processState == mcs_axisX || m_processState == mcs_axisY)
    return HintText(IDS_MANIPULATOR_AXIS_PROFILE_PROMPT);
  return HintText(m_paths.empty() ? IDP_PROC_CREATE_METAL_HINT : kStateHint);
}

// ---- the path

void MetalStructByCurveProcess::SyncPathFromObject() {
  // The stored references are resolved in their stored order, which is the chain order, and added
  // as one array.
  auto params = GetProfileParams();
  if (!params) return;
  std::vector<IModelObjectPtr> objects;
  for (const auto& ref : params->GetPathObjects()) objects.push_back(ZelkorAppl::FindObject(GetDocument(), ref));
  AddArray(objects);
}

// Rewrites the whole path from m_paths each time, so an emptied chain also clears the references
// and pieces in the profile.
void MetalStructByCurveProcess::SyncPathToObject() {
  profile_paths::WritePath(GetProfileParams(), {m_paths.begin(), m_paths.end()});
}

// An edge or smoothly connected curve goes through AddRemoveToPath, so a pick can also take it off
// the chain. Any other curve object is broken into its edges, which are added together. The
// profile is written once the chain has accepted the change; a refusal returns before that.
bool MetalStructByCurveProcess::HandleNewEdges(IModelObjectPtr obj) {
  if (obj && (obj->GetObjectType() == o3d_edge || ZelkorAppl::IsSmoothlyConnectedCurve(obj))) {
    bool added = false;
    if (!AddRemoveToPath(obj, added)) return false;
  } else {
    if (!ZelkorAppl::GetCurve3DFromObj(obj, false)) return false;
    std::vector<IModelObjectPtr> edges;
    if (!ZelkorAppl::GetEdges(obj, edges, true)) return false;
    std::reverse(edges.begin(), edges.end());
    if (!AddArray(edges)) return false;
  }
  SyncPathToObject();
  return true;
}

// ---- the run

void MetalStructByCurveProcess::RunProcess() {
  // If the process cannot be opened, nothing else is set up. The manipulator and butt points are
  // created before the command starts.
  if (!OpenCommandProcess()) return;
  CreateAndAdviseManipulator();
  CreationProcess::CreateButtPoints();
  StartCommandProcess();
}

void MetalStructByCurveProcess::ResetState() {
  m_processState = mcs_edge;
  // Sets the building type on the editor before the stored path is loaded.
  if (auto* editor = GetMetalStructEditor()) editor->SetBuildingType(msb_Curve);
  SyncPathFromObject();
  SetSmoothly_Joined(true);
  auto params = GetProfileParams();
  // When an existing profile is edited, its stored mirror setting is carried over to the command.
  if (params && IsEditMode()) SetMirror(params->GetMirror());
  CreationProcess::HidePhantom();
}

void MetalStructByCurveProcess::NewSearch() {
  m_paths.clear();
  // The empty chain has to reach the profile before ResetState, which reloads the chain from the
  // profile and would otherwise bring the old path back.
  SyncPathToObject();
  SetAssociativeObj(IBodyPtr());
  ResetState();
}

void MetalStructByCurveProcess::InitSelection() {
  auto document = BaseProcess::GetDocument();
  auto selection = document ? document->GetSelectionManager() : ISelectionManagerPtr();
  if (!selection) return;
  // The result is ignored on purpose of the loop: a selected object that is refused is passed over
  // and the next one is still tried.
  for (const auto& selected : selection->GetSelected()) HandleNewEdges(IModelObjectPtr(selected));
  GetHighlighter()->UnChooseAll(zkChMAllColors);
}

bool MetalStructByCurveProcess::Run() {
  BaseProcess::Run();
  UpdateControls();
  // The argument is true just in edit mode, unlike the later redraws from Refresh and
  // MoveManipulator, which pass false.
  ShowPhantom(IsEditMode());
  UpdateHighLighting();
  if (!m_paths.empty()) ChoosePaths(true);
  return true;
}

bool MetalStructByCurveProcess::EndProcess() { return EndCreationCommand(); }

void MetalStructByCurveProcess::PrepareForRestartProcess() {
  m_paths.clear();
  // Writes the emptied chain to the profile before the shared restart preparation runs.
  SyncPathToObject();
  CreationProcess::PrepareForRestartProcess();
}

// ---- panel

void MetalStructByCurveProcess::ShowControls() {
  if (!m_controls) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  CreateProfileControls();
  InitPropertyControl(IPropertyControlPtr(CreateEdit(zkControlEditCheckBox, true, 30301)), kPathEdit, 0, 0, true,
                      zkNameAlwaysVisible, true);
  CreateSeparator(zkSeparatorDownName);
  CreateOrientationControls(true, true);
  CreatePropertyTab();
  UpdateControls();
}

// Without a profile the shared controls are still updated, but the path field and pick marks are
// left as they are. The field shows the number of chain items, not of path pieces: three picked
// edges give the label followed by 3, even if one of them yields several pieces.
void MetalStructByCurveProcess::UpdateControls() {
  CreationProcess::UpdateControls();
  if (!GetProfileParams()) return;
  if (auto path = zkapi::SmartPtr<zkapi::IPropertyEdit>(GetPropertyControl(kPathEdit))) {
    path->SetText(m_paths.empty() ? std::wstring()
                                  : LoadStr(IDS_EDGES_STR) + ZelkorAppl::FormatValue(static_cast<double>(m_paths.size()), 0));
    MarkPickField(kPathEdit, m_processState == mcs_edge);
  }
  MarkPickField(kPositioning, m_processState == mcs_pos);
}

void MetalStructByCurveProcess::Refresh() {
  ChoosePaths(true);
  UpdateControls();
  ShowPhantom(false);
}

bool MetalStructByCurveProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const bool result = CreationProcess::OnControlCommand(control, buttonId);
  auto refresh = RefreshWindowUtil::GetUtil(BaseProcess::GetDocument());
  // The shared handler goes first, and what it handled is not processed again. Of the rest, button
  // 0 makes the field the current pick target, and button 2 does the same but also drops what the
  // field holds.
  if (result || !GetProfileParams() || !control || (buttonId != 0 && buttonId != 2)) return result;
  bool answer = false;
  switch (control->GetId()) {
    case kPathEdit:
      m_processState = mcs_edge;
      if (buttonId == 2) {
        m_paths.clear();
        SyncPathToObject();
      }
      // Clearing the path answers false although the chain has changed, whereas both buttons of
      // the positioning field answer true.
      answer = buttonId == 0;
      break;
    case kPositioning:
      m_processState = mcs_pos;
      if (buttonId == 2) SetAssociativeObj(IBodyPtr());
      answer = true;
      break;
    default:
      return false;
  }
  Refresh();
  return answer;
}

bool MetalStructByCurveProcess::OnChangeControlValue(IPropertyControlPtr control) {
  const bool result = CreationProcess::OnChangeControlValue(control);
  auto refresh = RefreshWindowUtil::GetUtil(BaseProcess::GetDocument());
  return result;
}

bool MetalStructByCurveProcess::DrawPhantom(bool showErrors) {
  const bool shown = CreationProcess::DrawPhantom(showErrors);
  // With an empty chain there is nothing to preview, so the phantom is hidden after the shared
  // drawing; the result is still that of the shared drawing.
  if (m_paths.empty()) CreationProcess::HidePhantom();
  return shown;
}

// ---- picking

bool MetalStructByCurveProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  IModelObjectPtr entity(object);
  bool accepted = false;
  // An empty object is mapped to mcs_undef_incompl, so it reaches the default branch and is
  // refused without being dereferenced. The hint and menu are still updated below.
  switch (entity ? m_processState : mcs_undef_incompl) {
    case mcs_edge:
      if (!IsJoinPath(entity)) break;
      if (entity->GetObjectType() == o3d_edge) {
        accepted = true;
        // An edge stays pickable while a specific point is active, but is not highlighted then.
        highlight = !IsActivePoint();
      } else if (ZelkorAppl::GetCurve3DFromObj(entity, false)) {
        // A curve object is accepted when it has edges, since HandleNewEdges breaks it into them.
        accepted = !ZelkorAppl::GetEntityCollection(entity, o3d_edge, false).empty();
        highlight = accepted;
      }
      break;
    case mcs_pos:
      if (IsActivePoint()) break;
      accepted = IsProfileObject(entity);
      highlight = accepted;
      break;
    case mcs_axisX:
    case mcs_axisY:
      // An axis direction can come from a curve or from a planar object's surface.
      accepted = ZelkorAppl::GetCurve3DFromObj(entity, true) || ZelkorAppl::GetSurfaceFromPlane(entity);
      highlight = accepted && !IsActivePoint();
      break;
    default:
      break;
  }
  SetProcessHintAndMenu();
  return accepted;
}

bool MetalStructByCurveProcess::MouseMove(IModelObjectPtr) {
  // Each set flag is used up by one call, so repeated calls do no recolouring until it is set
  // again.
  if (!m_moveFlag) return false;
  const bool hovered = IsSpecificPointsHovered();
  UpadteSpecificPointsColors();
  m_moveFlag = false;
  return hovered;
}

bool MetalStructByCurveProcess::MouseDown(IAPIObjectPtr object) {
  IModelObjectPtr entity(object);
  IBodyPtr body = ZelkorAppl::GetBodyObj(entity);
  // A click on empty space may be meant for a butt point. m_clickFlag lets it through once, and a
  // hit changes the profile's position point without touching the chain or the state.
  if (!entity && !body) {
    if (!m_clickFlag) return false;
    m_clickFlag = false;
    const SpecificPointType type = PickButtPoint();
    if (type == sp_Unknown || !GetProfileParams()) return false;
    SetPositionPointType(type);
    Refresh();
    return true;
  }
  m_clickFlag = false;
  switch (m_processState) {
    case mcs_edge:
      if (!HandleNewEdges(entity)) return false;
      m_processState = mcs_edge;
      Refresh();
      return true;
    case mcs_pos:
      // A pick that gives no body leaves the state at mcs_pos, so the user can try again.
      if (body) {
        SetAssociativeObj(body);
        m_processState = mcs_edge;
        Refresh();
      }
      return false;
    case mcs_axisX:
    case mcs_axisY:
      if (entity) {
        const bool oriented = OrientedManipulatorAxis(entity, m_processState == mcs_axisX);
        // The axis pick ends after one object, whether or not it gave a direction; the view is
        // refreshed just when the axis was turned.
        m_processState = mcs_edge;
        if (oriented) Refresh();
      }
      return false;
    default:
      return false;
  }
}

void MetalStructByCurveProcess::SetEnterEnable() {
  CreationProcess::SetEnterEnable();
  // Narrows the shared answer: an empty chain blocks confirmation even if everything else is
  // ready.
  m_enterEnable = m_enterEnable && !m_paths.empty();
}

// ---- manipulator

bool MetalStructByCurveProcess::IsManipulatorVisible(int) { return CanShowManipulator(); }

bool MetalStructByCurveProcess::ClickManipulatorPrimitive(int, int primitive) {
  // Clicking the X or Y axis starts a wait for an object to direct it by; other primitives leave
  // the state unchanged.
  if (primitive == zkMPAxisX || primitive == zkMPAxisY) {
    m_processState = primitive == zkMPAxisX ? mcs_axisX : mcs_axisY;
    SetProcessHintAndMenu();
  }
  return true;
}

bool MetalStructByCurveProcess::CreateManipulatorEdit(int, int primitive) {
  return StartProfileManipulatorEdit(primitive);
}

bool MetalStructByCurveProcess::ChangeManipulatorValue(int id, double newValue) {
  // A value that the shared code does not take sends the command back to picking edges. Without a
  // profile neither happens, and the answer is true in each case.
  if (GetProfileParams() && !TakeProfileManipulatorValue(id, newValue)) m_processState = mcs_edge;
  return true;
}

bool MetalStructByCurveProcess::MoveManipulator(int, double vx, double vy, double vz, double delta, bool) {
  if (!GetProfileParams()) return true;
  // The placement is moved before the phantom and the panel are redrawn, so both show the new
  // position.
  MoveProfilePlacement(DragVector(vx, vy, vz, delta));
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool MetalStructByCurveProcess::RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX,
                                                  double axisY, double axisZ, double angle, bool fromEdit) {
  return RotateProfile(manipulatorId, x0, y0, z0, axisX, axisY, axisZ, angle, fromEdit);
}

