// The cut-by-planes command and its edit run.
#include <algorithm>
#include <optional>

#include "core/PanelLimits.h"
#include "gemkern/ModelExtent.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "operations/CuttingProcesses.h"
#include "res/Ferrolan_res.h"
#include "zkapi/construction.h"

using namespace cutting_ids;
using IPropertyButtonsPtr = zkapi::SmartPtr<zkapi::IPropertyButtons>;

namespace {
constexpr double kMaxOffset = panel_limits::kCutOffset;

bool IsPlane(const IModelObjectPtr& object) { return object && zkapi::PlaneOfObject(object).has_value(); }

int IndexOf(const std::vector<IModelObjectPtr>& objects, const IModelObjectPtr& object) {
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (zkapi::SameObject(objects[i], object)) return static_cast<int>(i);
  return -1;
}
}  // namespace

CreateShapeCutProcess::CreateShapeCutProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject,
                                             bool editCommand)
    : OperationProcess(std::make_shared<ShapeCutEditor>(owner, static_cast<bool>(workObject)),
                       editCommand ? ptEditShapeCut : ptCreateShapeCut, workObject),
      m_editCommand(editCommand) {
  // An edited cut starts with its planes, at the planes.
  m_planes = CutEditor().GetPlanes();
  m_directions = CutEditor().GetDirections();
  if (m_directions.size() != m_planes.size()) {
    m_planes.clear();
    m_directions.clear();
  }
  m_chosenSides = CutEditor().GetChosenSides();
  m_chosenSides.resize(m_planes.size(), false);
  m_currentPlane = m_planes.empty() ? -1 : 0;
  if (!workObject) return;
  m_state = sc_planes;
  CutEditor().TakeOverEdited();
}

ShapeCutEditor& CreateShapeCutProcess::CutEditor() const { return static_cast<ShapeCutEditor&>(Editor()); }

std::wstring CreateShapeCutProcess::GetHint() {
  return LoadStr(m_state == sc_planes ? kCutHintPlanes : kCutHintProfiles);
}

std::wstring CreateShapeCutProcess::GetProcessName() {
  return LoadStr(m_editCommand ? kEditCutProcessName : kCutProcessName);
}

void CreateShapeCutProcess::RunProcess() {
  OperationProcess::RunProcess();
  if (!GetProcess3D()) return;
  ApplySelectionMode();
  CreateManipulator(GetProcess3D(), kCutManipulator, {.moveZ = true});
  AdviseForManipulator(GetProcess3D());
  UpdateManipulators();
}

bool CreateShapeCutProcess::HasCurrentPlane() const {
  return m_currentPlane >= 0 && static_cast<std::size_t>(m_currentPlane) < m_planes.size();
}

void CreateShapeCutProcess::SetPlaneSide(std::size_t index, bool behind) {
  if (index >= m_directions.size() || m_directions[index] == behind) return;
  m_directions[index] = behind;
  m_chosenSides[index] = true;
  WritePlanes();
  Refresh();
}

void CreateShapeCutProcess::FlipCurrentPlane(bool behind) {
  if (HasCurrentPlane()) SetPlaneSide(static_cast<std::size_t>(m_currentPlane), behind);
}

bool CreateShapeCutProcess::IsManipulatorVisible(int id) {
  return id == kCutManipulator && HasCurrentPlane() && IsPlane(m_planes[static_cast<std::size_t>(m_currentPlane)]);
}

std::optional<MbPlacement3D> CreateShapeCutProcess::CurrentCutPlane() {
  if (!HasCurrentPlane()) return std::nullopt;
  const auto index = static_cast<std::size_t>(m_currentPlane);
  auto plane = zkapi::PlaneOfObject(m_planes[index]);
  if (!plane) return std::nullopt;
  plane->Move(CutEditor().GetPlaneShift(m_planes[index]));
  MbPlacement3D kept;
  kept.Init(plane->GetOrigin(), m_directions[index] ? -plane->GetAxisZ() : plane->GetAxisZ());
  return kept;
}

MbVector3D CreateShapeCutProcess::OffsetSide(const MbPlacement3D& plane) {
  // A cut that keeps the larger part keeps the side of the plane where most
  // of the profile lies, whatever the plane's own side, unless the user
  // chose the side of the current plane.
  const MbVector3D own = plane.GetAxisZ();
  MbCartPoint3D middle;
  const bool chosen = HasCurrentPlane() && m_chosenSides[static_cast<std::size_t>(m_currentPlane)];
  if (chosen || !CutEditor().GetKeepGreatPart() || !FirstBodyMiddle(middle)) return own;
  return (middle - plane.GetOrigin()) * own < 0.0 ? -own : own;
}

void CreateShapeCutProcess::GetManipulatorPlace(int id, MbPlacement3D& placement) {
  if (!IsManipulatorVisible(id)) return;
  if (const auto plane = CurrentCutPlane()) placement = *plane;
}

bool CreateShapeCutProcess::ClickManipulatorPrimitive(int id, int) {
  if (!IsManipulatorVisible(id)) return false;
  FlipCurrentPlane(!m_directions[static_cast<std::size_t>(m_currentPlane)]);
  return true;
}

bool CreateShapeCutProcess::OnCheckItem(IPropertyControlPtr control, int index, bool checked) {
  if (!control || control->GetId() != kCutPlanes || index < 0 || static_cast<std::size_t>(index) >= m_planes.size())
    return OperationProcess::OnCheckItem(control, index, checked);
  // The current plane stays the current one.
  SetPlaneSide(static_cast<std::size_t>(index), checked);
  return true;
}

void CreateShapeCutProcess::ShowControls() {
  // An edit run keeps its profile: it has no list of profiles.
  if (!IsEditMode()) {
    CreatePickList(kCutProfiles, kCutProfiles + 1, kCutProfiles + 2);
    CreateSeparator(zkSeparatorDownName);
  }
  // A plane row's tick is its side: the delete button takes out the
  // current plane.
  CreatePickList(kCutPlanes, kCutPlanes + 1, kCutPlanes + 2, kDeleteCurrentTip);
  if (auto switcher = CreateTwinSwitcher(kCutForward, kCutReverse, 1))
    InitPropertyControl(IPropertyControlPtr(switcher), kCutDirection, kCutDirectionHint, kCutDirectionHint + 1, true,
                        zkNameAlwaysVisible, true);
  CreateValueEdit(kCutOffset, CutEditor().GetOffset(), -kMaxOffset, kMaxOffset, kCutOffset + 1, true, 1);
  UpdateControls();
}

void CreateShapeCutProcess::UpdateControls() {
  FillBodiesList();
  FillList(kCutPlanes, m_planes);
  if (const IPropertyEditListPtr planes{GetPropertyControl(kCutPlanes)}) {
    for (std::size_t i = 0; i < m_directions.size(); ++i) planes->SetItemChecked(static_cast<int>(i), m_directions[i]);
    if (m_currentPlane >= 0) planes->SetCurrentIndex(m_currentPlane);
  }
  MarkPickField(kCutProfiles, m_state == sc_cutObjects);
  MarkPickField(kCutPlanes, m_state == sc_planes);
  // The switcher shows the current plane's side; without a current plane
  // it keeps its state, and turning it turns nothing.
  if (const IPropertyButtonsPtr switcher{GetPropertyControl(kCutDirection)}; switcher && HasCurrentPlane()) {
    const bool behind = m_directions[static_cast<std::size_t>(m_currentPlane)];
    switcher->SetButtonChecked(kCutForward, behind);
    switcher->SetButtonChecked(kCutReverse, !behind);
  }
  if (auto edit = GetEditControl(kCutOffset)) edit->SetValue(CutEditor().GetOffset());
  SetProcessHintAndMenu();
  UpdateManipulators();
}

void CreateShapeCutProcess::SetState(ShapeCutState state) {
  m_state = state;
  ApplySelectionMode();
  UpdateControls();
}

void CreateShapeCutProcess::ResetState() {
  m_planes.clear();
  m_directions.clear();
  m_chosenSides.clear();
  m_currentPlane = -1;
  WritePlanes();
  m_state = sc_cutObjects;
  ApplySelectionMode();
}

void CreateShapeCutProcess::ApplySelectionMode() {
  // Frame selections give profiles while profiles are picked.
  if (const IProcess3DPtr process = GetProcess3D()) process->SetSelectionMode(m_state == sc_cutObjects ? 2 : 0);
}

void CreateShapeCutProcess::WritePlanes() { CutEditor().SetPlanes(m_planes, m_directions, m_chosenSides); }

void CreateShapeCutProcess::TogglePlane(const IModelObjectPtr& plane) {
  if (const int index = IndexOf(m_planes, plane); index >= 0) {
    RemovePlanes({index});
    return;
  }
  m_planes.push_back(plane);
  m_directions.push_back(true);
  m_chosenSides.push_back(false);
  m_currentPlane = static_cast<int>(m_planes.size()) - 1;
  WritePlanes();
}

void CreateShapeCutProcess::RemovePlanes(std::vector<int> rows) {
  // From the last up, so that the rows above keep their numbers.
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    if (*row < 0 || static_cast<std::size_t>(*row) >= m_planes.size()) continue;
    m_planes.erase(m_planes.begin() + *row);
    m_directions.erase(m_directions.begin() + *row);
    m_chosenSides.erase(m_chosenSides.begin() + *row);
  }
  m_currentPlane = m_planes.empty() ? -1 : 0;
  WritePlanes();
}

std::vector<int> CreateShapeCutProcess::ChosenRows(int listId) {
  // A plane row's check box is its side: the chosen plane is the current one.
  if (listId != kCutPlanes) return OperationProcess::ChosenRows(listId);
  return HasCurrentPlane() ? std::vector<int>{m_currentPlane} : std::vector<int>();
}

bool CreateShapeCutProcess::DeleteRows(int listId, const std::vector<int>& rows) {
  if (listId != kCutPlanes) return OperationProcess::DeleteRows(listId, rows);
  // Only the first chosen plane goes.
  const std::vector<int> removed = RowsToDelete(rows, m_planes.size(), true);
  if (removed.empty()) return false;
  RemovePlanes(removed);
  return true;
}

bool CreateShapeCutProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  // Each stage takes its own objects only: a plane offered while profiles
  // are picked is no pick.
  highlight = m_state == sc_planes ? IsPlane(IModelObjectPtr(object))
                                   : CutEditor().IsGoodOperatedBody(PickedBody(object));
  return highlight;
}

bool CreateShapeCutProcess::MouseDown(IAPIObjectPtr object) {
  const IModelObjectPtr entity(object);
  if (m_state == sc_cutObjects) return PickProfile(PickedBody(object));
  if (!IsPlane(entity)) return false;
  if (m_shiftJustPressed) {
    m_shiftJustPressed = false;
    m_planes.clear();
    m_directions.clear();
    m_chosenSides.clear();
    m_currentPlane = -1;
  }
  TogglePlane(entity);
  Refresh();
  return true;
}

bool CreateShapeCutProcess::PickProfile(const IBodyPtr& body) {
  if (!body || !CutEditor().IsGoodOperatedBody(body)) {
    // A click on a phantom drops its profile.
    const IBodyPtr dropped = PhantomBodyAtClick();
    if (!dropped || !CutEditor().ToggleBody(dropped)) return false;
    Refresh();
    return true;
  }
  if (m_editCommand && CutEditor().GetObjectsCount() > 0) {
    // The edit command cuts one profile: another one picked replaces it, the
    // same one picked again is taken out.
    const IBodyPtr current = CutEditor().GetOperatedBody(0);
    CutEditor().ToggleBody(current);
    if (zkapi::SameObject(current, body)) {
      Refresh();
      return false;
    }
  }
  if (m_shiftJustPressed) {
    m_shiftJustPressed = false;
    for (const IBodyPtr& operated : CutEditor().GetOperatedBodies()) CutEditor().ToggleBody(operated);
  }
  if (!CutEditor().ToggleBody(body)) return false;
  WritePlanes();
  // The edit command goes on to the planes once it has its profile.
  if (m_editCommand && CutEditor().GetObjectsCount() > 0) SetState(sc_planes);
  Refresh();
  return true;
}

void CreateShapeCutProcess::UpdateHighLighting() {
  const auto highlighter = GetHighlighter();
  if (!highlighter) return;
  highlighter->UnChooseAll(zkChMAllColors);
  highlighter->ChooseObjects(m_planes, zkChMLevel1ColorBase);
  if (HasCurrentPlane()) highlighter->ChooseObject(m_planes[static_cast<std::size_t>(m_currentPlane)], zkChMLevel1Color1);
  HighlightChosenBodies(*highlighter);
}

std::vector<OperationProcess::HotPointSpec> CreateShapeCutProcess::HotPoints() const {
  // The hot point has no range of its own (the panel's edit keeps its
  // range): any offset the model can hold, a value beyond it is refused.
  return {{kOffsetHotPoint, -Math::modelExtent, Math::modelExtent, false}};
}

bool CreateShapeCutProcess::HotPointValue(int type, double& value, MbCartPoint3D& position) {
  value = CutEditor().GetOffset();
  // Where the cut lies at the current plane (the offset runs into the side
  // kept), dragged into that side; else in the middle of the first profile,
  // typed only.
  if (const auto plane = CurrentCutPlane()) {
    const MbVector3D side = OffsetSide(*plane);
    position = plane->GetOrigin() + side * value;
    SetHotPointDirection(type, side);
    return true;
  }
  SetHotPointDirection(type, MbVector3D());
  return FirstBodyMiddle(position);
}

void CreateShapeCutProcess::SetHotPointValue(int, double value) { CutEditor().SetOffset(value); }

int CreateShapeCutProcess::GetContextMenuID() { return IsEditMode() ? 0 : kCutMenu; }

int CreateShapeCutProcess::StageOfMenuItem(int itemId) const {
  return itemId == kCutMenuPlanes ? sc_planes : itemId == kCutMenuProfiles ? sc_cutObjects : -1;
}

bool CreateShapeCutProcess::KeyDown(int& keyCode, int keyFlags, IPressedKeysPtr keys) {
  const int code = keyCode;
  const bool result = OperationProcess::KeyDown(keyCode, keyFlags, keys);
  if (IsActive() && code == zelkor::Shift) m_shiftJustPressed = true;
  return result;
}

bool CreateShapeCutProcess::KeyUp(int& keyCode, int keyFlags, IPressedKeysPtr keys) {
  const int code = keyCode;
  const bool result = OperationProcess::KeyUp(keyCode, keyFlags, keys);
  if (IsActive() && code == zelkor::Shift) m_shiftJustPressed = false;
  return result;
}

bool CreateShapeCutProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (control && buttonId == 0 && (control->GetId() == kCutProfiles || control->GetId() == kCutPlanes)) {
    SetState(control->GetId() == kCutPlanes ? sc_planes : sc_cutObjects);
    return true;
  }
  if (control && control->GetId() == kCutDirection) {
    if (!HasCurrentPlane()) return false;
    FlipCurrentPlane(buttonId == kCutForward);
    return true;
  }
  return OperationProcess::OnControlCommand(control, buttonId);
}

bool CreateShapeCutProcess::OnSelectItem(IPropertyControlPtr control, int index, bool selected) {
  if (control && control->GetId() == kCutPlanes && index >= 0) {
    m_currentPlane = index;
    UpdateControls();
    UpdateHotPoints();
  }
  return OperationProcess::OnSelectItem(control, index, selected);
}

bool CreateShapeCutProcess::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control) return true;
  if (control->GetId() == kCutOffset) {
    if (const IPropertyEditPtr edit{control}) CutEditor().SetOffset(edit->GetValue());
  } else {
    return FerrolanBaseProcess::OnChangeControlValue(control);
  }
  Refresh();
  return true;
}
