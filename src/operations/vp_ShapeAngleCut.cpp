// The angle cut command.
#include "gemkern/ModelExtent.h"
#include "mardune/ZelkorAppl.h"
#include "operations/CuttingProcesses.h"
#include "res/Ferrolan_res.h"

using namespace cutting_ids;

namespace {
// Limits the panel's gap field only; the hot point has its own upper bound, Math::modelExtent.
constexpr double kMaxGap = 1000.0;
}  // namespace

// Static, so the choice is shared by all runs of the command and a new run starts with the last
// one's setting; it is false at first.
bool CreateShapeAngleCutProcess::s_closed = false;

CreateShapeAngleCutProcess::CreateShapeAngleCutProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject)
    : OperationProcess(std::make_shared<ShapeAngleCutEditor>(owner, static_cast<bool>(workObject)),
                       ptCreateShapeAngleCut, workObject) {}

// The downcast holds because the constructor always hands the base class a ShapeAngleCutEditor.
ShapeAngleCutEditor& CreateShapeAngleCutProcess::AngleEditor() const {
  return static_cast<ShapeAngleCutEditor&>(Editor());
}

std::wstring CreateShapeAngleCutProcess::GetHint() { return LoadStr(kAngleHint); }
std::wstring CreateShapeAngleCutProcess::GetProcessName() { return LoadStr(kAngleProcessName); }

void CreateShapeAngleCutProcess::ShowControls() {
  // An edit run shows the gap only.
  if (!IsEditMode()) {
    CreatePickList(kAngleChain, kAngleChain + 1, kAngleChain + 2);
    CreateSeparator(zkSeparatorDownName);
    if (auto closed = CreateCheckBox(s_closed, false))
      InitPropertyControl(IPropertyControlPtr(closed), kAngleClosed, kAngleClosed + 1, kAngleClosed + 2, true,
                          zkNameAlwaysVisible, true);
    CreateSeparator(zkSeparatorDownName);
  }
  CreateValueEdit(kAngleGap, AngleEditor().GetIndent(), 0.0, kMaxGap, kAngleGap + 1, true, 0);
  UpdateControls();
}

void CreateShapeAngleCutProcess::UpdateControls() {
  FillBodiesList();
  MarkPickField(kAngleChain, true);
  if (auto edit = GetEditControl(kAngleGap)) edit->SetValue(AngleEditor().GetIndent());
}

// Passes the whole chain and the closed flag to the editor before refreshing, so it has to follow
// each change to either of them.
void CreateShapeAngleCutProcess::Synchronize() {
  AngleEditor().SynchronizeCuttingObjects(m_chain, s_closed);
  Refresh();
}

// A body already in the chain is taken out, any other goes to the end, so the chain keeps the
// order of picking. With A, B, C, picking B leaves A, C, and picking it again gives A, C, B.
void CreateShapeAngleCutProcess::ToggleChainBody(const IBodyPtr& body) {
  for (auto it = m_chain.begin(); it != m_chain.end(); ++it) {
    if (zkapi::SameObject(*it, body)) {
      m_chain.erase(it);
      // Leaves at once, since the erase has invalidated the iterator.
      return;
    }
  }
  m_chain.push_back(body);
}

// In an edit run no object passes here; neighbours are then added through group selection.
bool CreateShapeAngleCutProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  highlight = !IsEditMode() && AngleEditor().IsGoodOperatedBody(PickedBody(object));
  return highlight;
}

bool CreateShapeAngleCutProcess::MouseDown(IAPIObjectPtr object) {
  // A click on a phantom drops its profile from the chain.
  const IBodyPtr body = object ? PickedBody(object) : PhantomBodyAtClick();
  if (IsEditMode() || !AngleEditor().IsGoodOperatedBody(body)) return false;
  ToggleChainBody(body);
  Synchronize();
  return true;
}

// A group selection only adds: unlike a click, it leaves bodies already listed in place.
bool CreateShapeAngleCutProcess::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  std::vector<IBodyPtr> bodies;
  for (const auto& object : objects)
    if (const IBodyPtr body = PickedBody(IAPIObjectPtr(object))) bodies.push_back(body);
  if (IsEditMode()) {
    // The edited profile's neighbours grow; its own body is never one.
    if (!AngleEditor().AddNeighbours(bodies)) return false;
    Refresh();
    return true;
  }
  bool added = false;
  for (const auto& body : bodies) {
    // Searches the chain as it grows, so a body that occurs twice in the group is added once.
    const bool listed = std::any_of(m_chain.begin(), m_chain.end(), [&](const IBodyPtr& b) { return zkapi::SameObject(b, body); });
    if (listed || !AngleEditor().IsGoodOperatedBody(body)) continue;
    m_chain.push_back(body);
    added = true;
  }
  // One synchronization serves the whole group, and none is made when nothing was added.
  if (added) Synchronize();
  return added;
}

bool CreateShapeAngleCutProcess::DeleteRows(int listId, const std::vector<int>& rows) {
  if (listId != kAngleChain) return false;
  const std::vector<int> removed = RowsToDelete(rows, m_chain.size(), false);
  // Each erase shifts the later rows down, so this relies on the rows coming highest first: for 1
  // and 3, erasing 1 first would make 3 mean the former row 4.
  for (const int row : removed) m_chain.erase(m_chain.begin() + row);
  if (removed.empty()) return false;
  // Calls the editor directly, not Synchronize, so no Refresh is made here.
  AngleEditor().SynchronizeCuttingObjects(m_chain, s_closed);
  return true;
}

bool CreateShapeAngleCutProcess::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control) return true;
  if (control->GetId() == kAngleGap) {
    // The gap lives in the editor, not in the chain, so a refresh is enough without synchronizing.
    if (const IPropertyEditPtr edit{control}) AngleEditor().SetIndent(edit->GetValue());
    Refresh();
    return true;
  }
  if (control->GetId() == kAngleClosed) {
    if (const IPropertyCheckBoxPtr closed{control}) s_closed = closed->GetChecked();
    Synchronize();
    return true;
  }
  return FerrolanBaseProcess::OnChangeControlValue(control);
}

std::vector<OperationProcess::HotPointSpec> CreateShapeAngleCutProcess::HotPoints() const {
  // The hot point has no range of its own: any gap the model can hold, but
  // no negative one (the pieces would overlap).
  return {{cutting_ids::kGapHotPoint, 0.0, Math::modelExtent, false}};
}

// Reads the current gap first, then has GapHotPoint work out the place from the first neighbour;
// its result tells the caller whether there is a hot point value.
bool CreateShapeAngleCutProcess::HotPointValue(int type, double& value, MbCartPoint3D& position) {
  value = AngleEditor().GetIndent();
  return GapHotPoint(type, AngleEditor().FirstNeighbour(), value, position);
}

void CreateShapeAngleCutProcess::SetHotPointValue(int, double value) { AngleEditor().SetIndent(value); }
