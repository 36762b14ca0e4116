/*
 * Creates a run of profiles, one along each picked edge. m_edges holds the picks, and
 * SyncPathToObject derives the chains, the number of profiles, their paths and the edge-to-profile
 * map from it, so a change of m_edges has to be followed by that call before the phantom is
 * redrawn. Profile 0 carries the settings the panel and the manipulator change, and
 * HandOnProfile0Settings copies them to the others. Picks arrive through MouseDown or as a group,
 * and m_processState decides whether they mean edges, an axis direction or the positioning
 * profile.
 */
#include "profiles/vp_MetalStructsByGen.h"

#include <algorithm>

#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "zkapi/construction.h"
#include "profiles/ProfilePaths.h"
#include "res/Ferrolan_res.h"

using namespace creation_ids;
using namespace gen_ids;

namespace {

// Different pointers can stand for the same model object, so comparing addresses alone could miss
// an edge already picked. Two null pointers count as the same.
bool IsSame(const IModelObjectPtr& a, const IModelObjectPtr& b) { return a.get() == b.get() || zkapi::SameModelObject(a, b); }

bool Contains(const std::vector<IModelObjectPtr>& edges, const IModelObjectPtr& edge) {
  return std::any_of(edges.begin(), edges.end(), [&](const IModelObjectPtr& e) { return IsSame(e, edge); });
}

}  // namespace

// No work object is passed on, unlike in the commands that re-open a profile. Profile 0 is created
// here, before any edge is picked, so that there is something to hold the settings.
MetalStructsByGenProc::MetalStructsByGenProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType)
    : CreationProcess(std::move(owner), procType, IModelObjectPtr()) {
  if (auto* editor = GetMetalStructEditor()) {
    editor->CreateNewObjectByConfig();
    editor->SetBuildingType(msb_Curve);
  }
  SetProcessState(mgs_edge);
}

MetalStructsByGenProc::~MetalStructsByGenProc() {
  m_objectByEdge.clear();
  m_chainDockEdges.clear();
  m_edges.clear();
}

// ---- fixed answers

bool MetalStructsByGenProc::ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) {
  return CommandMenuState(kCommand, comm, enable, checked, forDoc);
}

bool MetalStructsByGenProc::OpenHelp() { return OpenHelpTopic(7); }

std::wstring MetalStructsByGenProc::GetProcessName() { return LoadStr(IDS_CREATE_METAL_GNX); }

// Picking the positioning profile shares the hints of edge picking; which of the two appears
// depends on whether any edge is picked.
std::wstring MetalStructsByGenProc::GetHint() {
  if (m_processState == mgs_dirAxisX || m_processState == mgs_dirAxisY)
    return HintText(IDS_MANIPULATOR_AXIS_PROFILE_PROMPT);
  return HintText(m_edges.empty() ? IDS_SET_GENERATRICES : kStateHint);
}

void MetalStructsByGenProc::ResetOrientationParams() {
  if (auto* editor = GetMetalStructEditor()) editor->ResetOrientationParams(false);
}

// Change the state through this method and not by assigning the member: the host's selection mode
// has to switch with it, to 2 for edges and to 0 otherwise. Without a process only the state is
// stored.
void MetalStructsByGenProc::SetProcessState(MetalStructByGenState state) {
  m_processState = state;
  if (auto process = GetProcess3D()) process->SetSelectionMode(state == mgs_edge ? 2 : 0);
}

// ---- the edges and the profiles

void MetalStructsByGenProc::AddRemoveGnx(IModelObjectPtr edge) {
  // Picking works as a toggle, and the remaining edges keep their order. With A, B, C picked,
  // another pick of B leaves A, C, and a further one gives A, C, B. The profiles are not touched
  // here; SyncPathToObject does that.
  const auto found =
      std::find_if(m_edges.begin(), m_edges.end(), [&](const IModelObjectPtr& e) { return IsSame(e, edge); });
  if (found != m_edges.end())
    m_edges.erase(found);
  else
    m_edges.push_back(edge);
}

void MetalStructsByGenProc::KeepOnlyProfile0() {
  auto editor = GetEditor();
  if (!editor) return;
  auto params = GetProfileParams();
  // The positioning profile is looked up before SetAssociativeObj clears the reference, and is put
  // back at the end, so it survives the removal of the last edge.
  IBodyPtr previous;
  if (params) previous = IBodyPtr(ZelkorAppl::FindObject(GetDocument(), params->GetPositionReference()));
  SetAssociativeObj(IBodyPtr());
  editor->NewSearch();
  // With no edge picked the editor keeps one profile and no path, so that
  // nothing along edges no longer picked can be created.
  for (std::size_t index = editor->GetObjectsCount(); index > 1; --index) editor->RemoveObject(index - 1);
  // An empty path detaches profile 0 from the edge it ran along.
  profile_paths::WritePath(params, {});
  SetAssociativeObj(previous);
}

void MetalStructsByGenProc::MatchProfileCount(std::size_t count) {
  auto* editor = GetMetalStructEditor();
  std::size_t current = editor->GetObjectsCount();
  // Profiles are removed from the end, so the lower indices stay valid and profile 0 survives for
  // any count of at least one. Going from 5 to 3 removes index 4, then 3.
  for (; current > count; --current) editor->RemoveObject(current - 1);
  if (current < count) {
    std::wstring displayName;
    editor->GetDisplayBodyName(displayName);
    // The object name is read before the new profiles are created and set again after the display
    // names are written.
    const std::wstring objectName = GetObjectName();
    for (; current < count; ++current) editor->CreateNewObjectByConfig();
    // The profiles show profile 0's display name. (The editor's own display
    // body name would also name every new object on Enter: they are named
    // after their section, as profile 0.)
    for (std::size_t index = 0; index < count; ++index)
      if (const IShapeObjectParamPtr shape{editor->GetObjectParam(std::uint64_t{index})})
        shape->SetDisplayName(displayName);
    SetObjectName(objectName);
  }
  // This is set after the count is right, so it also runs when nothing had to be added or removed.
  editor->SetBuildingType(msb_Curve);
}

// Copying starts at index 1, as profile 0 is the source. With a single profile, or without an
// editor or parameters, nothing happens.
void MetalStructsByGenProc::HandOnProfile0Settings() {
  auto editor = GetEditor();
  auto first = GetProfileParams();
  for (std::size_t index = 1; editor && first && index < editor->GetObjectsCount(); ++index)
    CopyProfileSettings(first, IMetalStructObject3DParamPtr(editor->GetObjectParam(std::uint64_t{index})));
}

void MetalStructsByGenProc::SyncPathToObject() {
  // The work list is in reverse pick order: edges picked as A, B, C are offered to the collector
  // as C, B, A.
  std::list<IModelObjectPtr> work(m_edges.rbegin(), m_edges.rend());
  // Both results are cleared before the early returns, so no chain or map entry is left for an
  // edge that is no longer picked.
  m_chainDockEdges.clear();
  m_objectByEdge.clear();
  auto* editor = GetMetalStructEditor();
  if (!editor) return;
  if (work.empty()) {
    KeepOnlyProfile0();
    return;
  }
  // The profiles must exist before the loop below writes a path into each by its index.
  MatchProfileCount(m_edges.size());
  // Every round moves at least one edge out of the work list (a collector
  // that docks none gives up its first edge as a chain of its own), so the
  // loop ends on any list.
  while (!work.empty()) {
    auto collector = std::make_shared<EdgesCollector>(GetDocument());
    if (!collector->MakeArrayDockEdgesByEdges(work) || collector->GetEdges().empty()) {
      std::list<IModelObjectPtr> single{work.front()};
      work.pop_front();
      collector->MakeArrayDockEdgesByEdges(single);
    }
    m_chainDockEdges.push_back(collector);
  }
  // The index runs on across the chains, so profiles are numbered in chain order and not in pick
  // order. If the chains come out as C, B and then A, profile 0 lies on C, profile 1 on B and
  // profile 2 on A, while the panel still lists A first.
  std::uint64_t index = 0;
  IAPIObjectPtr previous;
  for (const auto& chain : m_chainDockEdges) {
    for (const auto& edge : chain->GetEdges()) {
      if (auto params = IMetalStructObject3DParamPtr(editor->GetObjectParam(index))) {
        profile_paths::WritePath(params, {edge});
        auto profile = editor->GetObjectByIndex(index);
        m_objectByEdge.emplace(edge, profile);
        // Each profile is positioned by the one before it. previous is carried over from chain to
        // chain, so the first profile of a later chain refers to the last one of the chain before.
        // Profile 0 has no predecessor and keeps the reference it had.
        if (previous) params->SetPositionReference(previous);
        if (profile) {
          // The body is preferred as the reference; the profile object itself serves when it has
          // no body.
          IBodyPtr body = ZelkorAppl::GetBodyObj(profile);
          previous = body ? IAPIObjectPtr(body) : IAPIObjectPtr(IUserObject3DPtr(profile));
        }
      }
      // The index advances even if a profile has no parameters, which keeps edges and profiles in
      // step.
      ++index;
    }
  }
  // Profile 0 is brushed onto the others: they take its settings, and all
  // are named after its section. (Its model object keeps the parameters it
  // was made with; the panel's are the editor's.)
  HandOnProfile0Settings();
  TakeBrushedProfile();
}

// Clears the positioning reference of the first profile in each chain, the first chain included,
// while the links inside a chain stay. It relies on the chains and the map that SyncPathToObject
// has built.
void MetalStructsByGenProc::RemoveLinksBetweenChains() {
  for (const auto& chain : m_chainDockEdges) {
    if (chain->GetEdges().empty()) continue;
    const auto found = m_objectByEdge.find(chain->GetEdges().front());
    auto editor = GetEditor();
    if (found == m_objectByEdge.end() || !editor) continue;
    if (auto params = IMetalStructObject3DParamPtr(editor->GetObjectParam(found->second)))
      params->SetPositionReference(IAPIObjectPtr());
  }
}

void MetalStructsByGenProc::FillGnxList(const IPropertyEditListPtr& list) {
  list->ClearItems();
  // Row i stands for m_edges[i], which SelectedItem relies on; the shown number is one higher, so
  // the first row reads 1.
  for (std::size_t i = 0; i < m_edges.size(); ++i) {
    list->AddItem(LoadStr(IDS_GNX_NAME) + std::to_wstring(i + 1));
  }
}

void MetalStructsByGenProc::UpdateLists() {
  if (auto list = IPropertyEditListPtr(GetPropertyControl(kEdgeList))) FillGnxList(list);
}

int MetalStructsByGenProc::SelectedItem() const {
  auto list = IPropertyEditListPtr(const_cast<MetalStructsByGenProc*>(this)->GetPropertyControl(kEdgeList));
  const int index = list ? list->GetCurrentIndex() : -1;
  // The range check matters because the list can still hold its old rows after m_edges has shrunk:
  // Refresh updates the highlighting before it refills the list. A missing list or no current row
  // also gives -1.
  return index >= 0 && static_cast<std::size_t>(index) < m_edges.size() ? index : -1;
}

// ---- the run

void MetalStructsByGenProc::RunProcess() {
  if (!OpenCommandProcess()) return;
  CreateProfileManipulator();
  CreationProcess::CreateButtPoints();
  if (!m_process) return;
  // Setting the same state again is needed: now that the process exists, the selection mode can
  // reach it.
  SetProcessState(m_processState);
  StartCommandProcess();
}

void MetalStructsByGenProc::ResetState() {
  SetAssociativeObj(IBodyPtr());
  if (auto editor = GetEditor()) editor->NewSearch();
  SetProcessState(mgs_edge);
  m_edges.clear();
  m_chainDockEdges.clear();
  // With m_edges empty this goes through KeepOnlyProfile0 and leaves one profile without a path.
  SyncPathToObject();
  UpdateLists();
}

// Collects edges only. Run builds the profiles from them afterwards, so this step needs no
// SyncPathToObject of its own.
void MetalStructsByGenProc::InitSelection() {
  auto document = GetDocument();
  auto selection = document ? document->GetSelectionManager() : ISelectionManagerPtr();
  if (!selection) return;
  for (const auto& selected : selection->GetSelected()) {
    std::vector<IModelObjectPtr> edges;
    if (IModelObjectPtr object{selected}; object && ZelkorAppl::GetEdges(object, edges, false))
      for (const auto& edge : edges) AddRemoveGnx(edge);
  }
}

bool MetalStructsByGenProc::Run() {
  BaseProcess::Run();
  if (!m_edges.empty()) {
    SyncPathToObject();
    UpdateHighLighting();
    UpdateLists();
  }
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool MetalStructsByGenProc::EndProcess() {
  if (BaseProcess::EndProcess()) return true;
  if (m_confirmed) {
    // The object lives until the end of this block and so spans the creation of the profiles.
    TreeNeedRebuildUtil rebuild(GetDocument(), true);
    CreateConfirmedProfiles(true);
  }
  auto editor = GetEditor();
  return RestartOrTearDown(editor && !editor->IsEditProcess());
}

void MetalStructsByGenProc::SetEnterEnable() {
  CreationProcess::SetEnterEnable();
  // Without an edge no profile has a path, so Enter stays disabled.
  m_enterEnable = m_enterEnable && !m_edges.empty();
}

// ---- panel

void MetalStructsByGenProc::ShowControls() {
  CreateProfileControls();
  if (auto list = CreateEditList())
    InitPropertyControl(IPropertyControlPtr(list), kEdgeList, 13058, 13059, true, zkNameAlwaysVisible, true);
  CreateOrientationControls(true, true);
  CreatePropertyTab();
  UpdateControls();
}

void MetalStructsByGenProc::UpdateControls() {
  CreationProcess::UpdateControls();
  // The two fields are marked by different states, so at most one is marked, and neither while an
  // axis direction is being picked.
  MarkPickField(kEdgeList, m_processState == mgs_edge);
  MarkPickField(kPositioning, m_processState == mgs_posMetalStruct);
}

void MetalStructsByGenProc::Refresh() {
  UpdateControls();
  ShowPhantom(false);
  UpdateHighLighting();
  UpdateLists();
}

bool MetalStructsByGenProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const bool result = CreationProcess::OnControlCommand(control, buttonId);
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  if (!control) return result;
  switch (control->GetId()) {
    case kPositioning:
      if (buttonId != 0 && buttonId != 2) return result;
      SetProcessState(mgs_posMetalStruct);
      if (buttonId == 2) SetAssociativeObj(IBodyPtr());
      Refresh();
      return true;
    case kEdgeList:
      if (buttonId == 0) {
        SetProcessState(mgs_edge);
        Refresh();
      } else if (buttonId == 2) {
        if (const int item = SelectedItem(); item >= 0) {
          // The edge is in the list, so the toggle removes it. AddRemoveGnx takes its argument by
          // value, so the erased element is not used after it is gone.
          AddRemoveGnx(m_edges[static_cast<std::size_t>(item)]);
          SyncPathToObject();
          Refresh();
        }
      }
      return result;
    default:
      return result;
  }
}

bool MetalStructsByGenProc::OnSelectItem(IPropertyControlPtr control, int, bool) {
  if (control && control->GetId() == kEdgeList) UpdateHighLighting();
  return true;
}

// Everything is cleared first, so edges no longer picked lose their colour. The edge of the
// current row is taken out of the base colour before it gets the second one.
void MetalStructsByGenProc::UpdateHighLighting() {
  auto highlighter = GetHighlighter();
  highlighter->UnChooseAll(zkChMAllColors);
  highlighter->UnSelectAll();
  highlighter->ChooseObjects(m_edges, zkChMLevel1ColorBase);
  if (const int item = SelectedItem(); item >= 0) {
    const auto& edge = m_edges[static_cast<std::size_t>(item)];
    highlighter->UnChooseObject(edge);
    highlighter->ChooseObject(edge, zkChMLevel1Color2);
  }
}

// ---- picking

bool MetalStructsByGenProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  IModelObjectPtr entity(object);
  if (!entity) return false;
  switch (m_processState) {
    case mgs_edge:
    case mgs_dirAxisX:
    case mgs_dirAxisY: {
      const zkObj3dTypeEnum type = ZelkorAppl::GetObjectType(entity);
      // Edge picking also takes wireframes and sketches as a whole; MouseDown splits them into
      // their edges. An axis direction needs a curve or a plane.
      const bool accepted =
          m_processState == mgs_edge
              ? ZelkorAppl::GetCurve3DFromObj(entity, false) || type == o3d_userWireframe || type == o3d_wireframe ||
                    type == o3d_sketch
              : ZelkorAppl::GetCurve3DFromObj(entity, true) || ZelkorAppl::GetSurfaceFromPlane(entity);
      // Over an active butt point the object is still accepted but not highlighted. In the
      // positioning state below, the same situation refuses the object outright.
      highlight = accepted && !IsActivePoint();
      return accepted;
    }
    case mgs_posMetalStruct: {
      if (IsActivePoint()) return false;
      const bool profile = IsProfileObject(entity);
      highlight = profile;
      return profile;
    }
    default:
      return false;
  }
}

bool MetalStructsByGenProc::MouseMove(IModelObjectPtr) {
  if (!m_moveFlag) return false;
  // The hover result is what the caller gets; the object under the cursor plays no part, since
  // this command previews no free points.
  const bool hovered = IsSpecificPointsHovered();
  UpadteSpecificPointsColors();
  m_moveFlag = false;
  return hovered;
}

bool MetalStructsByGenProc::MouseDown(IAPIObjectPtr object) {
  IModelObjectPtr entity(object);
  IBodyPtr body = ZelkorAppl::GetBodyObj(entity);
  if (!entity && !body) {
    if (!m_clickFlag) return false;
    m_clickFlag = false;
    // A click on empty space can still hit a specific point of the butt, which then becomes the
    // profile's positioning point.
    if (const SpecificPointType type = PickButtPoint(); type != sp_Unknown) {
      SetPositionPointType(type);
      ShowPhantom(false);
      UpdateControls();
    }
    UpdateHighLighting();
    return false;
  }
  m_clickFlag = false;
  switch (m_processState) {
    case mgs_edge: {
      std::vector<IModelObjectPtr> edges;
      if (!entity || !ZelkorAppl::GetEdges(entity, edges, false)) return false;
      // The toggle is applied edge by edge. A sketch with four edges, one of them already picked,
      // adds three and removes that one. The profiles are rebuilt once, after the loop.
      for (const auto& edge : edges) AddRemoveGnx(edge);
      SyncPathToObject();
      Refresh();
      return false;
    }
    case mgs_dirAxisX:
    case mgs_dirAxisY:
      if (entity) {
        const bool oriented = OrientedManipulatorAxis(entity, m_processState == mgs_dirAxisX);
        // The command returns to edge picking even when the object gave no direction, but redraws
        // only if the axis was turned.
        SetProcessState(mgs_edge);
        if (oriented) {
          ShowPhantom(false);
          UpdateControls();
        }
      }
      return false;
    case mgs_posMetalStruct:
      if (body) {
        SetAssociativeObj(body);
        SetProcessState(mgs_edge);
        ShowPhantom(false);
        UpdateControls();
      }
      return false;
    default:
      return false;
  }
}

// A group selection only adds, unlike a click: with A and B picked, a group of B and C gives A, B,
// C. If it brings nothing new, the result is false and nothing is rebuilt.
bool MetalStructsByGenProc::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  bool appended = false;
  for (const auto& selected : objects) {
    std::vector<IModelObjectPtr> edges;
    IModelObjectPtr object(selected);
    if (!object || !ZelkorAppl::GetEdges(object, edges, false)) continue;
    for (const auto& edge : edges)
      if (!Contains(m_edges, edge)) {
        AddRemoveGnx(edge);
        appended = true;
      }
  }
  if (!appended) return false;
  SyncPathToObject();
  Refresh();
  return true;
}

bool MetalStructsByGenProc::TakeBrushSource(IModelObjectPtr source) {
  const bool taken = CreationProcess::TakeBrushSource(source);
  // Once a brush source is taken, the next picks are edges again, whatever was being picked
  // before.
  if (taken) SetProcessState(mgs_edge);
  return taken;
}

// ---- manipulator

bool MetalStructsByGenProc::IsManipulatorVisible(int) { return CanShowManipulator(); }

bool MetalStructsByGenProc::ClickManipulatorPrimitive(int, int primitive) {
  if (primitive == zkMPAxisX || primitive == zkMPAxisY) {
    // Entering an axis state also leaves the edge selection mode. The hint is renewed afterwards
    // because it depends on the state.
    SetProcessState(primitive == zkMPAxisX ? mgs_dirAxisX : mgs_dirAxisY);
    SetProcessHintAndMenu();
  }
  return true;
}

bool MetalStructsByGenProc::CreateManipulatorEdit(int, int primitive) {
  return StartProfileManipulatorEdit(primitive);
}

// Every profile of the run takes what the panel or a manipulator gives
// profile 0, whenever it is given (before or after the last generatrix).
bool MetalStructsByGenProc::OnChangeControlValue(IPropertyControlPtr control) {
  // The base class has to apply the value to profile 0 first; only then is there something new to
  // hand on.
  const bool taken = CreationProcess::OnChangeControlValue(control);
  HandOnProfile0Settings();
  ShowPhantom(false);
  return taken;
}

bool MetalStructsByGenProc::ChangeManipulatorValue(int id, double newValue) {
  // When the value is not taken, the command falls back to edge picking. Without parameters the
  // call is skipped and the state stays.
  if (GetProfileParams() && !TakeProfileManipulatorValue(id, newValue)) SetProcessState(mgs_edge);
  HandOnProfile0Settings();
  ShowPhantom(false);
  return true;
}

bool MetalStructsByGenProc::MoveManipulator(int, double vx, double vy, double vz, double delta, bool) {
  if (!GetProfileParams()) return true;
  // The drag moves the placement of profile 0. Handing the settings on before ShowPhantom lets the
  // whole run be drawn with the new placement.
  MoveProfilePlacement(DragVector(vx, vy, vz, delta));
  HandOnProfile0Settings();
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool MetalStructsByGenProc::RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX,
                                              double axisY, double axisZ, double angle, bool fromEdit) {
  // The result is kept while the other profiles and the phantom are updated, which happens whether
  // or not the rotation was taken.
  const bool taken = RotateProfile(manipulatorId, x0, y0, z0, axisX, axisY, axisZ, angle, fromEdit);
  HandOnProfile0Settings();
  ShowPhantom(false);
  return taken;
}

