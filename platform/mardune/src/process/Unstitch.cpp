// The framework's part of the unstitch.
#include "mardune/Unstitch.h"

#include <algorithm>

#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "zkapi/builders.h"

namespace {

// Gives the zero-based position of the first equal reference, or -1 when there is none: in {A, B,
// C}, C gives 2 and D gives -1.
int IndexOfRef(const ObjectRefList& list, const zkapi::ObjectRef& ref) {
  const auto found = std::find(list.begin(), list.end(), ref);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

constexpr int kMissingObjectText = 30318;

// A face is named with its body's owner.
std::wstring NameOf(const IZelkorDocument3DPtr& document, const zkapi::ObjectRef& ref) {
  std::wstring name;
  // An object id of 0 stands for no choice, so the name stays empty instead of becoming the
  // missing-object text below.
  if (ref.object == 0) return name;
  // A border that no longer resolves keeps its row, named as missing.
  const IModelObjectPtr object = ZelkorAppl::FindObject(document, ref);
  if (!object) return ZelkorAppl::LoadMarduneStr(kMissingObjectText);
  ZelkorAppl::GetObjectName(IAPIObjectPtr(object), true, name);
  return name;
}

}  // namespace

// ---- editor

bool SharedUnstitchEditor::IsGoodUnstitchObject(const IBodyPtr& body) const {
  // Having a body is not enough: it must also yield a solid, otherwise the pick is refused and the
  // parameters stay untouched.
  return body && zkapi::GetBodySolid(body);
}

bool SharedUnstitchEditor::AddOrRemoveUnstitchObject(const IBodyPtr& body) {
  const IUnstitchOperationParamPtr params = GetWorkUnstitchObjectParam();
  if (!params || !IsGoodUnstitchObject(body)) return false;
  // The pick is a toggle. Choosing the body that is already the plate clears it, while any other
  // accepted body replaces it, so there is at most one plate.
  const bool again = params->GetPlate() == IModelObjectPtr(body)->GetRef();
  params->SetPlate(again ? IAPIObjectPtr() : IAPIObjectPtr(body));
  return true;
}

bool SharedUnstitchEditor::AddOrRemoveBorderObject(const IModelObjectPtr& border) {
  const IUnstitchOperationParamPtr params = GetWorkUnstitchObjectParam();
  if (!params || !border) return false;
  // A border must be either a face or an object for which a body can be found; anything else is
  // refused before the list is touched.
  if (!IFacePtr(border) && !ZelkorAppl::GetBodyObj(border)) return false;
  // The edits below are made on a local list, so they reach the parameters only through
  // SetBorders.
  ObjectRefList borders = params->GetBorders();
  // A second pick of the same border removes it, which also keeps this method from adding
  // duplicates. New borders go to the end, so the order of picking is kept.
  if (const int index = IndexOfRef(borders, border->GetRef()); index >= 0)
    borders.erase(borders.begin() + index);
  else
    borders.push_back(border->GetRef());
  params->SetBorders(borders);
  return true;
}

// The result is -1 for a border not in the list, and equally when the border or the parameters are
// absent.
int SharedUnstitchEditor::GetBorderObjectIndex(const IModelObjectPtr& border) {
  const IUnstitchOperationParamPtr params = GetWorkUnstitchObjectParam();
  return params && border ? IndexOfRef(params->GetBorders(), border->GetRef()) : -1;
}

void SharedUnstitchEditor::UpdateHighLighting(Highlighter& highlighter, const IZelkorDocument3DPtr& document) {
  // Clearing comes before the early return, so old highlighting goes away even when there are no
  // parameters or no document.
  highlighter.UnChooseAll(zkChMAllColors);
  const IUnstitchOperationParamPtr params = GetWorkUnstitchObjectParam();
  if (!params || !document) return;
  std::vector<IModelObjectPtr> borders;
  // References that no longer resolve are skipped here, although they keep their row in the panel.
  // Positions in this vector can therefore differ from the list's rows.
  for (const zkapi::ObjectRef& ref : params->GetBorders())
    if (const IModelObjectPtr border = ZelkorAppl::FindObject(document, ref)) borders.push_back(border);
  highlighter.ChooseObjects(borders, zkChMLevel1ColorBase);
  if (params->GetPlate().object != 0)
    if (const IModelObjectPtr plate = ZelkorAppl::FindObject(document, params->GetPlate()))
      highlighter.ChooseObject(plate, zkChMLevel1Color1);
}

void SharedUnstitchEditor::FillVisibleUtils(std::list<std::shared_ptr<UtilShowHideObject>>& utils,
                                            const IZelkorDocument3DPtr& document) {
  // The list is emptied first, so a caller without a plate gets no entries rather than those of an
  // earlier plate.
  utils.clear();
  const IUnstitchOperationParamPtr params = GetWorkUnstitchObjectParam();
  if (!params || params->GetPlate().object == 0 || !document) return;
  if (const IBodyPtr plate{ZelkorAppl::FindObject(document, params->GetPlate())})
    utils.push_back(std::make_shared<UtilShowHideObject>(plate, true));
}

std::wstring SharedUnstitchEditor::GetZCSObjNameByID(const std::wstring&) const { return L"ZCS Object"; }

// ---- process

BaseUnstitchProcess::~BaseUnstitchProcess() {
  while (!m_VisibleUtil.empty()) m_VisibleUtil.pop_back();
}

void BaseUnstitchProcess::CreateMainTab(PropertyManagerObject& panel) {
  const IPropertyEditPtr plate = panel.CreateEdit(zkControlEditCheckBox, true);
  // The two values following kPlateField are passed along with it, so changing that constant
  // shifts all three. The borders list follows the same pattern.
  panel.InitPropertyControl(IPropertyControlPtr(plate), kPlateField, kPlateField + 1, kPlateField + 2, true,
                            zkNameAlwaysVisible, true);
  panel.CreateSeparator(zkSeparatorDownName);
  const IPropertyEditListPtr borders = panel.CreateEditList();
  panel.InitPropertyControl(IPropertyControlPtr(borders), kBordersList, kBordersList + 1, kBordersList + 2, true,
                            zkNameVerticalVisible, true);
  // The button carries zkListItemDelete, the id that OnSharedControlCommand tests to tell a
  // deletion from a plain activation.
  panel.AddAdditionalButton(IPropertyControlPtr(borders), zkListItemDelete, 0, kDeleteTip, 0);
}

void BaseUnstitchProcess::UpdateSharedControls(PropertyManagerObject& panel, const IZelkorDocument3DPtr& document) {
  const std::shared_ptr<SharedUnstitchEditor> editor = GetSharedUnstitchEditor();
  const IUnstitchOperationParamPtr params = editor ? editor->GetWorkUnstitchObjectParam() : nullptr;
  if (const IPropertyEditPtr plate{panel.GetPropertyControl(kPlateField)}) {
    // Without an editor or parameters the field is blanked, so it does not keep the name of an
    // earlier plate.
    plate->SetText(params ? NameOf(document, params->GetPlate()) : std::wstring());
    plate->SetCheckState(m_processState == uss_plate ? zkCheckCurrent : zkCheckUndefined);
  }
  if (const IPropertyEditListPtr borders{panel.GetPropertyControl(kBordersList)}) {
    // The current row is read before the list is cleared and refilled, since clearing discards the
    // rows it refers to.
    const int current = borders->GetCurrentIndex();
    borders->ClearItems();
    // One row is added per reference, in stored order and even for missing objects, so row i
    // matches border i. Deletion by row index depends on this.
    if (params)
      for (const zkapi::ObjectRef& ref : params->GetBorders()) borders->AddItem(NameOf(document, ref));
    // The old row is restored only if it still exists: with row 2 current and two rows left, 2 < 2
    // fails and no row is set.
    if (current >= 0 && current < borders->GetItemCount()) borders->SetCurrentIndex(current);
    borders->SetActive(m_processState == uss_borders);
  }
}

bool BaseUnstitchProcess::OnSharedControlCommand(PropertyManagerObject& panel, const IPropertyControlPtr& control,
                                                 int buttonId, SharedUpdate& update) {
  const std::shared_ptr<SharedUnstitchEditor> editor = GetSharedUnstitchEditor();
  const IUnstitchOperationParamPtr params = editor ? editor->GetWorkUnstitchObjectParam() : nullptr;
  if (!control || !params) return false;
  const int id = control->GetId();
  if (id == kPlateField && (buttonId == 0 || buttonId == zkListItemDelete)) {
    // Cleared, the plate goes (and shows again): the next pick chooses the
    // plate again.
    if (buttonId == zkListItemDelete) {
      params->SetPlate(IAPIObjectPtr());
      m_VisibleUtil.clear();
    }
    SetProcessState(uss_plate);
    // The second flag is set only when the plate was cleared; merely switching to plate picking
    // leaves the parameters as they were.
    update = {true, buttonId == zkListItemDelete, true};
    return true;
  }
  if (id != kBordersList) return false;
  if (buttonId == 0) {
    SetProcessState(uss_borders);
    update = {true, false, false};
    return true;
  }
  if (buttonId != zkListItemDelete) return false;
  const IPropertyEditListPtr list(panel.GetPropertyControl(kBordersList));
  if (!list) return false;
  ObjectRefList borders = params->GetBorders();
  std::vector<int> rows;
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (list->GetItem(i).checked) rows.push_back(i);
  // Checked rows take precedence; the current row is deleted only when none is checked.
  if (rows.empty() && list->GetCurrentIndex() >= 0) rows.push_back(list->GetCurrentIndex());
  bool removed = false;
  // Rows were collected in ascending order and are erased from the last back, so earlier indices
  // stay valid. Rows 1 and 3 of {A, B, C, D, E} remove D, then B; going forward would remove B,
  // then E.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    // A row past the end of the stored list has no border to erase, so it is passed over.
    if (*row >= static_cast<int>(borders.size())) continue;
    borders.erase(borders.begin() + *row);
    removed = true;
  }
  if (removed) params->SetBorders(borders);
  // With nothing removed all flags are false, yet the command still counts as handled.
  update = {removed, removed, removed};
  return true;
}

bool BaseUnstitchProcess::OnChangeSharedControlValue(const IPropertyControlPtr&, SharedUpdate& update) {
  update = {};
  return false;
}

bool BaseUnstitchProcess::OnSharedSelectItem(const IPropertyControlPtr& control, int, bool, SharedUpdate& update) {
  update = {};
  if (!control || control->GetId() != kBordersList) return false;
  // Selecting a row changes no parameter, so highlighting is the only update requested.
  update.highlighting = true;
  return true;
}
