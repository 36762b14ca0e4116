/*
 * Turns picks in the 3D model into calls on a StdSolutionSaver, which holds the chosen members and
 * the knot; this class adds a picking state and three current-row numbers. RunProcess subscribes
 * to events and starts the process, ProcessFilter decides what may be picked, and MouseDown or
 * ProcessingGroupObjects hands the objects over. The state decides how a click is read, and
 * CalcProcessState works out the next one from the members taken. Changes to the picks end in
 * Refresh, which derives Enter, panel and colours from the saver again. Confirming goes through
 * the checks in OnButtonClick to EndProcess, which saves and can start another round.
 */
#include "standard_solutions/vp_SaveStandartSolution.h"

#include <filesystem>

#include "mardune/Converters.h"
#include <map>

#include "core/Configuration.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeMng.h"
#include "mardune/SolutionLibrary.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"
#include "standard_solutions/StandardSolutionEntries.h"
#include "standard_solutions/StdSolutionLibrary.h"

namespace {

constexpr int kFirstTab = 30317;
constexpr int kLibraryMissingText = 30396;  // framework text: the library %ls is not found
constexpr int kHelpTopic = 30;
constexpr int kKnotPickMode = 2;

}  // namespace

// Works by subtraction, so the roles must be declared in the same order as the picking states:
// ssss_mainBeam is 4, and 4 - 2 gives role 2. StateOfRole in the panel code does the reverse and
// depends on the same order.
StandartSolutionBaseObjectType GetObjectTypeByProcState(SaveStdSolState state) {
  return state >= ssss_pillar && state <= ssss_link ? static_cast<StandartSolutionBaseObjectType>(state - ssss_pillar)
                                                    : ssbt_unknown;
}

SaveStdSolState StartStateOfType(StandartSolutionType type, SaveStdSolState current) {
  switch (type) {
    case sst_pillar_base:
    case sst_pillar_beam_join:
    case sst_pillar_beam_supp: return ssss_pillar;
    case sst_main_beam_join: return ssss_mainBeam;
    case sst_beam_beam_join: return ssss_beam;
    case sst_links: return ssss_baseObj;
    default: return current;
  }
}

void SaveStandartSolution(std::shared_ptr<ShapeMng> mng) {
  if (!mng) return;
  auto process = std::make_shared<SaveStdSolProc>(mng);
  process->RunProcess();
}

SaveStdSolProc::SaveStdSolProc(std::shared_ptr<ShapeMng> mng)
    : FerrolanBaseProcess(std::make_shared<StdSolutionSaver>(mng, false), ptSaveStandartSolution, IModelObjectPtr(),
                          false) {}

SaveStdSolProc::~SaveStdSolProc() = default;

// Null when the editor is not a StdSolutionSaver, which is why callers test the result before
// using it.
StdSolutionSaver* SaveStdSolProc::GetStandartSolutionEditor() const {
  return dynamic_cast<StdSolutionSaver*>(GetEditor().get());
}

// ---- start and end

void SaveStdSolProc::RunProcess() {
  const IZelkorDocument3DPtr document = GetDocument();
  // Both tests come before the event subscriptions, so a refused start leaves none of those to
  // undo.
  if (!GetStandartSolutionEditor() || !PreparePanelProcess(document, true, LoadStr(IDP_CREATE_SHAPE_CUT_HINT1)))
    return;
  GetProcess()->SetResModule(GetResModule());
  GetProcess()->SetContextMenu(ZelkorAppl::CreateMenu(GetContextMenuID(), GetLibName(), GetResModule()));
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  // Loop mode is what makes EndProcess begin another round after a confirmed solution instead of
  // closing.
  SetLoopProc(true);
  StartProcess(false);
}

bool SaveStdSolProc::Run() {
  // The reset comes before the base run and the refresh, so both of them work on the saver's
  // starting contents.
  if (StdSolutionSaver* saver = GetStandartSolutionEditor()) saver->Reset();
  BaseProcess::Run();
  Refresh();
  return true;
}

void SaveStdSolProc::Refresh() {
  SetEnterEnable();
  UpdateControls();
  UpdateHighLighting();
  SetProcessHintAndMenu();
}

bool SaveStdSolProc::OnButtonClick(int buttonId) {
  StdSolutionSaver* saver = GetStandartSolutionEditor();
  // Only Enter is held back for the two checks below; other buttons go straight to the base class.
  if (buttonId != pbEnter || !saver) return FerrolanBaseProcess::OnButtonClick(buttonId);
  const auto config = saver->GetWorkConfig();
  const std::wstring library = config ? config->m_standartSolutionLibName.GetFullFileName() : std::wstring();
  // With an error code the file test reports a failure as false instead of throwing, so an
  // unreachable path is handled like a library that is not there. Without a configuration the name
  // is empty and the same message appears.
  std::error_code ignored;
  if (library.empty() || !std::filesystem::is_regular_file(Converters::ToPath(library), ignored)) {
    ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kLibraryMissingText), {library}),
                            zkMessageWarning);
    return false;
  }
  if (!IsSolutionNameUnique(saver->GetParam().m_SolutionLibName.GetFullFileName(), saver->GetSolName())) {
    ZelkorAppl::ShowBalloon(LoadStr(IDS_SAVE_STD_SOLUTION_NOT_UNIQUE_NAME), zkMessageWarning);
    return false;
  }
  return FerrolanBaseProcess::OnButtonClick(buttonId);
}

bool SaveStdSolProc::EndProcess() {
  // True from the base class means the end has been dealt with there, so nothing is saved or torn
  // down here.
  if (BaseProcess::EndProcess()) return true;
  StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (m_confirmed && saver) {
    const std::wstring file = ZelkorAppl::zkUniqueFileName(kStdSolutionExt);
    std::wstring error;
    if (!file.empty() && saver->PerformSave(file, &error))
      ZelkorAppl::ShowBalloon(LoadStr(IDS_SAVE_STD_SOLUTION_SAVED), zkMessageInformation);
    else
      ZelkorAppl::Error(error);
    // The next round starts after a failed save as well as after a successful one. Returning
    // before TearDown keeps the event subscriptions and the panel alive for it.
    if (GetLoopProc()) {
      saver->Reset();
      // The row numbers point into lists that belong to the round just ended, so they go back to
      // the first row together with the reset.
      m_currentKnotObj = m_currentBeam = m_currentSecBeam = 0;
      // Keeps the solution type but returns to its first role: a main beam join that ended in
      // ssss_secondaryBeam resumes in ssss_mainBeam.
      SetProcessState(StartStateOfType(saver->GetSolutionType(), m_processState));
      StartProcess(true);
      Refresh();
      return true;
    }
  }
  TearDown();
  return true;
}

// Counterpart of RunProcess: drops the subscriptions made there, removes the edit and clears the
// colours that UpdateHighLighting put on the model.
void SaveStdSolProc::TearDown() {
  UnAdviseFrameEvents();
  DestroyEdit();
  if (const auto highlighter = GetHighlighter()) highlighter->UnChooseAll(zkChMAllColors);
  UnAdviseProcess3DEvents();
  UnAdviseDocEvents();
  TerminateProcessEvents();
}

bool SaveStdSolProc::ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  if (commandId != SAVE_STANDART_SOLUTION) return false;
  const IZelkorDocument3DPtr own = GetDocument();
  enable = true;
  // The menu item is ticked only for the document this process runs in, not for another open one.
  checked = own && document && zkapi::SameObject(own, document);
  return true;
}

bool SaveStdSolProc::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kHelpTopic);
  return true;
}

// The copy commands' prompt would tell the user to copy: the command saves.
std::wstring SaveStdSolProc::GetHint() {
  constexpr int kSelectToSaveHint = 14307;
  return LoadStr(kSelectToSaveHint);
}
std::wstring SaveStdSolProc::GetProcessName() { return LoadStr(IDS_SAVE_STD_SOLUTION_PROC_NAME); }
int SaveStdSolProc::GetFirstTabID() { return kFirstTab; }
int SaveStdSolProc::GetFirstTabBmpImage() { return IDS_SAVE_STD_SOLUTION_TAB; }

void SaveStdSolProc::SetEnterEnable() {
  const StdSolutionSaver* saver = GetStandartSolutionEditor();
  // Covers only what the saver calls complete. The library file and the uniqueness of the name are
  // looked at when Enter is pressed.
  m_enterEnable = saver && saver->IsComplete();
}

// ---- states

void SaveStdSolProc::SetProcessState(SaveStdSolState state) {
  // The state is stored before the host is asked for, so it is right even when there is no 3D
  // process yet.
  m_processState = state;
  if (IProcess3DPtr process = GetProcess3D()) process->SetSelectionMode(state == ssss_knotObjects ? kKnotPickMode : 0);
}

// Asks whether entry 0 of a role has a body. Types with single roles lead to the first empty one:
// for links, no base object gives ssss_baseObj, a base object alone gives ssss_link, and both give
// ssss_knotObjects. Taking a member out by a second pick therefore leads back to its role.
SaveStdSolState SaveStdSolProc::CalcProcessState() const {
  const StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!saver) return m_processState;
  const auto set = [saver](StandartSolutionBaseObjectType role) {
    return static_cast<bool>(saver->GetBaseObjectBody(role, 0));
  };
  switch (saver->GetSolutionType()) {
    case sst_pillar_base: return set(ssbt_pillar) ? ssss_knotObjects : m_processState;
    case sst_pillar_beam_join:
      return !set(ssbt_pillar) ? ssss_pillar : set(ssbt_beam) ? ssss_knotObjects : ssss_beam;
    // Supported beams, like the secondary beams below, form a list, so the state stays on them to
    // let several be picked. The knot is then reached by activating its list in the panel.
    case sst_pillar_beam_supp: return set(ssbt_pillar) ? ssss_beam : m_processState;
    case sst_main_beam_join: return set(ssbt_mainBeam) ? ssss_secondaryBeam : m_processState;
    case sst_links: return !set(ssbt_baseObj) ? ssss_baseObj : set(ssbt_link) ? ssss_knotObjects : ssss_link;
    default: return m_processState;
  }
}

std::int32_t SaveStdSolProc::GetCurrentBaseObj() const {
  const StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!saver) return -1;
  const StandartSolutionBaseObjectType role = GetObjectTypeByProcState(m_processState);
  if (role == ssbt_unknown) return -1;
  // Single roles have one member, at entry 0. The two list roles need the current row as well and
  // are handled below.
  if (role != ssbt_beam && role != ssbt_secondaryBeam) {
    const std::uint32_t index = saver->GetBaseObjectIndex(role, 0);
    return index == StdSolutionSaver::kNoIndex ? -1 : static_cast<std::int32_t>(index);
  }
  // The current row counts within one role, but the caller needs a position among all members, so
  // the record is looked up in the full list. With a pillar followed by two beams, m_currentBeam 1
  // means the second beam, found at position 2.
  std::vector<StandartSolutionBaseObject> rows, all;
  saver->GetBaseObjects(rows, role);
  saver->GetBaseObjects(all, ssbt_unknown);
  const std::uint32_t row = role == ssbt_beam ? m_currentBeam : m_currentSecBeam;
  // A row number can outlive its row after a removal; then no member counts as current.
  if (row >= rows.size()) return -1;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == rows[row]) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t SaveStdSolProc::GetCurrentKnotObj() const {
  return m_processState == ssss_knotObjects ? static_cast<std::int32_t>(m_currentKnotObj) : -1;
}

// ---- picks

IBodyPtr SaveStdSolProc::PickedBody(const IAPIObjectPtr& object) {
  // A pick may be the body itself or something belonging to it, and both lead to the body.
  if (IBodyPtr body{object}) return body;
  return ZelkorAppl::GetBodyObj(IModelObjectPtr(object));
}

IModelObjectPtr SaveStdSolProc::PickedKnotObject(const IAPIObjectPtr& object) {
  IModelObjectPtr model(object);
  // A picked body is first replaced by the object that owns it, so clicking either yields the same
  // node. Clicks, frames and the filter all use this method and so agree on what is in the knot.
  if (const IBodyPtr body{object}) model = ZelkorAppl::GetObjByBody(body);
  if (!model || !ZelkorAppl::CanEditFeature(GetDocument(), model)) return {};
  return IModelObjectPtr(ZelkorAppl::GetFeatureObject(model));
}

bool SaveStdSolProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  const StdSolutionSaver* saver = GetStandartSolutionEditor();
  bool accepted = false;
  if (saver && object) {
    const StandartSolutionBaseObjectType role = GetObjectTypeByProcState(m_processState);
    if (role != ssbt_unknown) {
      accepted = saver->IsGoodBaseObject(PickedBody(object), role);
    } else if (m_processState == ssss_knotObjects) {
      const IModelObjectPtr knot = PickedKnotObject(object);
      accepted = knot && saver->IsGoodKnotObject(knot);
    }
  }
  // Highlighting follows acceptance, so an object lights up under the cursor only if it can be
  // picked in the present state.
  highlight = accepted;
  return accepted;
}

bool SaveStdSolProc::MouseDown(IAPIObjectPtr object) {
  StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!object || !saver) return false;
  bool handled = false;
  const StandartSolutionBaseObjectType role = GetObjectTypeByProcState(m_processState);
  if (role != ssbt_unknown) {
    if (const IBodyPtr body = PickedBody(object)) {
      saver->HandleBaseObject(body, role);
      handled = true;
    }
    // Comes before Refresh, so the panel and the colours already show the next role. In a pillar
    // and beam joint, picking the pillar moves on to ssss_beam.
    SetProcessState(CalcProcessState());
  } else if (m_processState == ssss_knotObjects) {
    if (const IModelObjectPtr knot = PickedKnotObject(object)) {
      saver->HandleKnotObject(knot);
      handled = true;
    }
  }
  if (handled) Refresh();
  return handled;
}

bool SaveStdSolProc::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!saver) return false;
  bool added = false;
  for (const auto& selected : objects) {
    // A frame adds objects to the knot; it never takes one out.
    const IModelObjectPtr knot = PickedKnotObject(IAPIObjectPtr(selected));
    // HandleKnotObject toggles, so calling it for an object already in the knot would remove it.
    // The index is asked for on each pass, so two selected objects that lead to one node add it
    // once.
    if (!knot || saver->GetKnotObjectIndex(knot) != StdSolutionSaver::kNotInKnot) continue;
    saver->HandleKnotObject(knot);
    added = true;
  }
  if (added) Refresh();
  return added;
}

// ---- highlighting

std::vector<IModelObjectPtr> SaveStdSolProc::KnotObjectsInOrder() const {
  std::vector<IModelObjectPtr> objects;
  const StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!saver) return objects;
  // The map sorts by tree index. Panel rows, ticked rows and m_currentKnotObj are positions in the
  // resulting list, so they all have to use this one order.
  std::map<std::int32_t, IModelObjectPtr> tree;
  saver->GetTreeKnotObjects(tree);
  for (const auto& [index, object] : tree) objects.push_back(object);
  const auto& others = saver->GetOtherObjects();
  objects.insert(objects.end(), others.begin(), others.end());
  return objects;
}

void SaveStdSolProc::UpdateHighLighting() {
  const StdSolutionSaver* saver = GetStandartSolutionEditor();
  const auto highlighter = GetHighlighter();
  if (!saver || !highlighter) return;
  // Everything is cleared before painting, otherwise a member just taken out would keep its
  // colour.
  highlighter->UnChooseAll(zkChMAllColors);
  std::vector<StandartSolutionBaseObject> members;
  saver->GetBaseObjects(members, ssbt_unknown);
  // The position refers to the same unfiltered list as members, so it can be compared with i; -1
  // matches no row.
  const std::int32_t current = GetCurrentBaseObj();
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i].body)
      highlighter->ChooseObject(IModelObjectPtr(members[i].body),
                                static_cast<std::int32_t>(i) == current ? zkChMLevel1Color2 : zkChMLevel1ColorBase);
  // Base members and knot objects are never current together, because each of the two position
  // methods returns -1 in the other's states.
  const std::vector<IModelObjectPtr> knot = KnotObjectsInOrder();
  for (std::size_t row = 0; row < knot.size(); ++row)
    highlighter->ChooseObject(knot[row], static_cast<std::int32_t>(row) == GetCurrentKnotObj() ? zkChMLevel1Color2
                                                                                              : zkChMLevel1Color1);
}
