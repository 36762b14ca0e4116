/*
 * Runs three interactive commands: cutting plates by forming profiles, closing an existing
 * puncture with a patch, and splitting a plate along borders. A pick is first tested by
 * ProcessFilter, then MouseDown hands it to the command's editor, which changes the operation
 * parameter; the panel, the phantom and the highlighting are afterwards rebuilt from that
 * parameter. The puncture and unstitch commands also keep a state that decides what the next pick
 * means, and PrepareNext puts it back to the plates. IsComplete reads the parameter too, so the
 * process classes hold no second copy of the picked objects.
 */
#include "operations/vp_PlateOperations.h"

#include <algorithm>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "operations/EndOperationEntries.h"
#include "res/Ferrolan_res.h"

namespace {

// Each list id is followed by two more ids that ShowControls passes along with it: 30236 takes
// 30237 and 30238, so the next list can start no lower than 30239. A new control here needs three
// free numbers.
constexpr int kPlatesList = 30236;
constexpr int kProfilesList = 30239;
constexpr int kFragmentTypesList = 30243;
constexpr int kProfileTypesList = 30246;
constexpr int kPunctureReference = 30256;
constexpr int kListDeleteButton = 2;
constexpr int kPlateHint = 30602;
constexpr int kStartText = 30606;

const EndOperationProcess::Identity kPunctureIdentity{CREATE_PUNCTURE, 30235, kStartText, kPlateHint,
                                                   ID_PUNCTURE_MENU};
const EndOperationProcess::Identity kPatchIdentity{CREATE_PATCH, 30254, IDP_CREATE_SHAPE_CUT_HINT1, kPlateHint, 0};
const EndOperationProcess::Identity kUnstitchIdentity{CREATE_UNSTITCH, 30176, kStartText, kPlateHint, 0};


// Gives a null body for a null object and for one that is no model object, so callers can pass a
// click over empty space straight through.
IBodyPtr BodyOf(const IAPIObjectPtr& object) {
  const IModelObjectPtr model(object);
  return model ? ZelkorAppl::GetBodyObj(model) : IBodyPtr();
}

// Compares by object reference, not by pointer, because the parameter stores references. A null
// body counts as not listed and is tested first, before GetRef is called on it.
bool Listed(const ObjectRefList& list, const IBodyPtr& body) {
  return body && std::find(list.begin(), list.end(), IModelObjectPtr(body)->GetRef()) != list.end();
}

}  // namespace

void CreatePuncture(std::shared_ptr<ShapeMng> mng) { StartOperationCommand<CreatePunctureProcess>(mng, ptCreatePuncture); }
void CreatePatch(std::shared_ptr<ShapeMng> mng) { StartOperationCommand<PatchProc>(mng, ptCreatePatch); }
void CreateUnstitch(std::shared_ptr<ShapeMng> mng) { StartOperationCommand<CreateUnstitchProcess>(mng, ptCreateUnstitch); }

// ---- puncture

CreatePunctureProcess::CreatePunctureProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : EndOperationProcess(std::make_shared<PunctureEditor>(mng, static_cast<bool>(edited)), kind, edited, true,
                       kPunctureIdentity) {
  // An existing puncture opens with the profiles to pick.
  if (edited) m_state = ps_formObjects;
  FillVisibleUtils();
}

// The entries are built again before the base starts the run, so they match the plates the
// parameter holds now and not those it held at construction.
bool CreatePunctureProcess::Run() {
  FillVisibleUtils();
  return EndOperationProcess::Run();
}

void CreatePunctureProcess::ReleaseChoice() {
  if (const auto highlighter = GetHighlighter()) highlighter->UnChooseAll(zkChMAllColors);
  ShowHidden();
}

// Rebuilds one show/hide entry for each cut plate. The old entries are dropped before the early
// return, so without a parameter none are left; a reference that no longer leads to a body is
// skipped. Call it after every change of the cut plates; the forming profiles get no entry.
void CreatePunctureProcess::FillVisibleUtils() {
  m_visibleUtil.clear();
  PunctureEditor* editor = GetPunctureEditor();
  const IPunctureOperationParamPtr params = editor ? editor->GetPunctureParam() : nullptr;
  if (!params) return;
  for (const zkapi::ObjectRef& ref : params->GetCuttingObjects())
    if (const IBodyPtr plate{ZelkorAppl::FindObject(GetDocument(), ref)})
      m_visibleUtil.push_back(std::make_shared<UtilShowHideObject>(plate, true));
}

// Null when there is no editor or it is of another kind, which is why the callers test the result
// before use.
PunctureEditor* CreatePunctureProcess::GetPunctureEditor() const {
  return dynamic_cast<PunctureEditor*>(m_editor.get());
}

// Both lists must have at least one object: plates without a profile, or a profile without plates,
// do not make a puncture.
bool CreatePunctureProcess::IsComplete() const {
  const IPunctureOperationParamPtr params{m_editor ? m_editor->GetObjectParam(std::uint64_t{0}) : IAPIObjectPtr()};
  return params && !params->GetCuttingObjects().empty() && !params->GetFormingObjects().empty();
}

// The state is reset as well, since the finished run usually ends on the profiles while the new
// object starts without its plates chosen.
void CreatePunctureProcess::PrepareNext() {
  if (m_editor) m_editor->CreateNewObjectByConfig();
  m_state = ps_cutObjects;
}

// The controls must exist before UpdateControls runs, as it finds them by id and fills only those
// it finds.
void CreatePunctureProcess::ShowControls() {
  for (int id : {kPlatesList, kProfilesList})
    InitPropertyControl(IPropertyControlPtr(CreateEditList()), id, id + 1, id + 2, true, zkNameAlwaysVisible, true);
  for (int id : {kFragmentTypesList, kProfileTypesList})
    InitPropertyControl(CreateList(), id, id + 1, id + 2, true, zkNameAlwaysVisible, true);
  CreateDisplayGroupControls(false, false);
  UpdateControls();
}

// The items go in before the current value is looked up, because its index only has a meaning in
// the new list.
void CreatePunctureProcess::FillList(int id, const std::vector<std::wstring>& items, const std::wstring& current) {
  const IPropertyListPtr list{GetPropertyControl(id)};
  if (!list) return;
  list->ClearItems();
  for (const std::wstring& item : items) list->AddItem(item);
  list->SetCurrentIndex(list->GetIndexOfValue(current));
}

// Adds one row for each reference, even when the object is not found and its name stays empty. Row
// i therefore stands for objects[i], which RemoveTickedRows and UpdateHighLighting rely on;
// skipping a row here would make them act on the wrong object.
void CreatePunctureProcess::FillObjectList(int id, const ObjectRefList& objects, PunctureState state) {
  const IPropertyEditListPtr list(GetPropertyControl(id));
  if (!list) return;
  // Read before the list is cleared and put back only if the row still exists: with row 2 current
  // and the list shrunk from three rows to two, 2 < 2 fails and no row is restored.
  const int current = list->GetCurrentIndex();
  list->ClearItems();
  for (const zkapi::ObjectRef& ref : objects) {
    std::wstring name;
    ZelkorAppl::GetObjectName(IAPIObjectPtr(ZelkorAppl::FindObject(GetDocument(), ref)), true, name);
    list->AddItem(name);
  }
  if (current >= 0 && current < list->GetItemCount()) list->SetCurrentIndex(current);
  // The list that the next pick goes to is shown as the active one.
  list->SetActive(m_state == state);
}

// Takes the ticked objects out by toggling them: they are in the parameter already, so AddOrRemove
// removes them. The panel rows are not touched here; the caller has to run UpdateControls
// afterwards.
void CreatePunctureProcess::RemoveTickedRows(int id) {
  PunctureEditor* editor = GetPunctureEditor();
  const IPunctureOperationParamPtr params = editor ? editor->GetPunctureParam() : nullptr;
  const IPropertyEditListPtr list(GetPropertyControl(id));
  if (!params || !list) return;
  const bool forming = id == kProfilesList;
  // A copy, so the indices keep matching the panel rows while the editor changes the parameter's
  // own list.
  const ObjectRefList objects = forming ? params->GetFormingObjects() : params->GetCuttingObjects();
  // The smaller count bounds the loop should the panel and the parameter differ: with 4 rows and 3
  // objects it starts at i = 2. An empty list gives -1 and the loop does not run.
  for (int i = std::min(list->GetItemCount(), static_cast<int>(objects.size())) - 1; i >= 0; --i) {
    if (!list->GetItem(i).checked) continue;
    const IBodyPtr body(ZelkorAppl::FindObject(GetDocument(), objects[static_cast<std::size_t>(i)]));
    if (forming)
      editor->AddOrRemoveFormingObject(body);
    else
      editor->AddOrRemoveCuttingObject(body);
  }
  // Plates just removed must lose their show/hide entry too.
  FillVisibleUtils();
}

// The delete button removes the ticked rows and leaves the pick state alone; another button of
// either list makes that list the target of the next picks. A null control gives id 0 and goes to
// the base.
bool CreatePunctureProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const int id = control ? control->GetId() : 0;
  if (id != kPlatesList && id != kProfilesList) return EndOperationProcess::OnControlCommand(control, buttonId);
  if (buttonId == kListDeleteButton)
    RemoveTickedRows(id);
  else
    m_state = id == kPlatesList ? ps_cutObjects : ps_formObjects;
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  ShowPhantom(false);
  UpdateControls();
  UpdateHighLighting();
  return true;
}

void CreatePunctureProcess::UpdateControls() {
  if (const IPunctureOperationParamPtr params = GetPunctureEditor() ? GetPunctureEditor()->GetPunctureParam() : nullptr) {
    FillObjectList(kPlatesList, params->GetCuttingObjects(), ps_cutObjects);
    FillObjectList(kProfilesList, params->GetFormingObjects(), ps_formObjects);
  }
  // The profile types offered depend on the current fragment type, so that type is read first and
  // then used to ask for them.
  if (PunctureEditor* editor = GetPunctureEditor()) {
    std::wstring type, profileType;
    editor->GetCurrentTypes(type, profileType);
    std::vector<std::wstring> types, profileTypes;
    editor->GetTypesNames(types);
    editor->GetProfileTypesNames(type, profileTypes);
    FillList(kFragmentTypesList, types, type);
    FillList(kProfileTypesList, profileTypes, profileType);
  }
  UpdateDisplayGroupControls();
  SetProcessHintAndMenu();
}

bool CreatePunctureProcess::OnChangeControlValue(IPropertyControlPtr control) {
  PunctureEditor* editor = GetPunctureEditor();
  const IPropertyListPtr list(control);
  if (!editor || !control) return false;
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  bool update = false;
  switch (control->GetId()) {
    case kFragmentTypesList: {
      // The first fragment of the type for the forming profiles.
      std::vector<std::wstring> profileTypes;
      editor->GetProfileTypesNames(list->GetCurrentValue(), profileTypes);
      // All profile types of the new fragment type are passed as candidates. When there are none,
      // a list with one entry is passed instead, so the editor does not get an empty vector.
      editor->SetCurrentFileName_(list->GetCurrentValue(),
                                  profileTypes.empty() ? std::vector<std::wstring>{L""} : profileTypes);
      update = true;
      break;
    }
    case kProfileTypesList: {
      std::wstring type, profileType;
      editor->GetCurrentTypes(type, profileType);
      // The fragment type stays as it is; only the profile type is replaced, by the single value
      // chosen.
      editor->SetCurrentFileName_(type, {list->GetCurrentValue()});
      update = true;
      break;
    }
    default:
      // The display group reports through update whether the panel has to be refilled. A control
      // that it does not know either leaves here, before anything is redrawn.
      if (!ChangeDisplayGroupControlValue(control, update)) return false;
  }
  if (update) UpdateControls();
  UpdateHighLighting();
  ShowPhantom(false);
  return true;
}

bool CreatePunctureProcess::ContextMenuClick(int itemId) {
  // Only the target of the next picks changes, so the phantom and the highlighting need no redraw.
  if (itemId != CM_PUNCTURE_PLATES && itemId != CM_PUNCTURE_PROFLIES) return false;
  m_state = itemId == CM_PUNCTURE_PLATES ? ps_cutObjects : ps_formObjects;
  UpdateControls();
  return true;
}

bool CreatePunctureProcess::ContextMenuState(int commandId, bool& enable, bool& checked,
                                             IZelkorDocument3DPtr document) {
  // The item of what the picks give now is ticked.
  if (commandId == CM_PUNCTURE_PLATES || commandId == CM_PUNCTURE_PROFLIES) {
    checked = m_state == (commandId == CM_PUNCTURE_PLATES ? ps_cutObjects : ps_formObjects);
    return true;
  }
  return EndOperationProcess::ContextMenuState(commandId, enable, checked, document);
}

bool CreatePunctureProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  PunctureEditor* editor = GetPunctureEditor();
  const IBodyPtr body = BodyOf(object);
  // The state selects the test: the same body may be refused as a plate and accepted as a profile.
  // The answer and the highlight are the same value.
  highlight = editor && body &&
              (m_state == ps_formObjects ? editor->IsGoodFormingObject(body) : editor->IsGoodCuttingObject(body));
  return highlight;
}

// Hands one body to the list the state selects. With onlyAdd false a listed body is toggled off;
// with onlyAdd true it is left in place and false is returned. The show/hide entries are rebuilt
// only for plates, as profiles have none.
bool CreatePunctureProcess::Pick(const IBodyPtr& body, bool onlyAdd) {
  PunctureEditor* editor = GetPunctureEditor();
  const IPunctureOperationParamPtr params = editor ? editor->GetPunctureParam() : nullptr;
  if (!params || !body) return false;
  const bool forming = m_state == ps_formObjects;
  if (onlyAdd && Listed(forming ? params->GetFormingObjects() : params->GetCuttingObjects(), body)) return false;
  if (forming) return editor->AddOrRemoveFormingObject(body);
  if (!editor->AddOrRemoveCuttingObject(body)) return false;
  FillVisibleUtils();
  return true;
}

bool CreatePunctureProcess::MouseDown(IAPIObjectPtr object) {
  // Done before any test, so even a click that is refused drops the current hot point.
  ResetCurrentSubActiveHotPoint();
  if (!object && !m_clickFlag) return false;
  // The pending click is used up here whether or not the pick succeeds; otherwise a later call
  // without an object would pass the test above.
  m_clickFlag = false;
  if (!Pick(BodyOf(object), false)) return false;
  ShowPhantom(false);
  UpdateControls();
  UpdateHighLighting();
  return true;
}

// A frame selection only adds, so framing an object that is already listed does not remove it.
bool CreatePunctureProcess::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  bool added = false;
  // Pick stands before the || on purpose: with the operands swapped, the first success would
  // short-circuit the rest and only one of, say, five framed profiles would be added.
  for (const auto& object : objects) added = Pick(BodyOf(IAPIObjectPtr(object)), true) || added;
  if (!added) return false;
  ShowPhantom(false);
  UpdateControls();
  UpdateHighLighting();
  return true;
}

// Repaints from nothing: all choices are cleared, then each forming profile is coloured, the one
// of the current row in a second colour. With row 1 current of three, profiles 0 and 2 get the
// base colour. Without a list control current is -1 and no profile stands out.
void CreatePunctureProcess::UpdateHighLighting() {
  const auto highlighter = GetHighlighter();
  if (!highlighter) return;
  highlighter->UnChooseAll(zkChMAllColors);
  PunctureEditor* editor = GetPunctureEditor();
  const IPunctureOperationParamPtr params = editor ? editor->GetPunctureParam() : nullptr;
  if (!params) return;
  const IPropertyListPtr list{GetPropertyControl(kProfilesList)};
  const int current = list ? list->GetCurrentIndex() : -1;
  const ObjectRefList forming = params->GetFormingObjects();
  for (std::size_t i = 0; i < forming.size(); ++i)
    if (const IModelObjectPtr object = ZelkorAppl::FindObject(GetDocument(), forming[i]))
      highlighter->ChooseObject(object, static_cast<int>(i) == current ? zkChMLevel1Color2 : zkChMLevel1ColorBase);
}

// Only the profile list affects the colours, so selecting a plate row is answered with false.
bool CreatePunctureProcess::OnSelectItem(IPropertyControlPtr control, int, bool) {
  if (!control || control->GetId() != kProfilesList) return false;
  UpdateHighLighting();
  return true;
}

// ---- patch

PatchProc::PatchProc(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : EndOperationProcess(std::make_shared<PatchEditor>(mng, static_cast<bool>(edited)), kind, edited, true,
                       kPatchIdentity) {
  // The section list starts at the patch's own section.
  const ISpcSynchronizeParamPtr spc{m_editor ? m_editor->GetObjectParam(std::uint64_t{0}) : IAPIObjectPtr()};
  if (PatchEditor* editor = GetPatchEditor(); editor && spc) editor->SetSectionNum(spc->GetSectionNum());
}

PatchEditor* PatchProc::GetPatchEditor() const { return dynamic_cast<PatchEditor*>(m_editor.get()); }

// An object number of 0 in the reference means that no puncture has been chosen yet.
bool PatchProc::IsComplete() const {
  const IPatchParamPtr params{m_editor ? m_editor->GetObjectParam(std::uint64_t{0}) : IAPIObjectPtr()};
  return params && params->GetPuncture().object != 0;
}

void PatchProc::StartParts() {
  if (const IProcessInfoWindowPtr info{GetPropertyManager()}) {
    info->SetText(LoadStr(IDS_FASTENING_INFO));
    info->SetVisible(true);
  }
}

// There is a single kind of pick here, so no state has to be reset.
void PatchProc::PrepareNext() {
  if (m_editor) m_editor->CreateNewObjectByConfig();
}

void PatchProc::ShowControls() {
  InitPropertyControl(CreateEdit(zkControlEditCheckBox, true), kPunctureReference, kPunctureReference + 1,
                      kPunctureReference + 2, true, zkNameAlwaysVisible, true);
  CreatePropertyTab();
  UpdateControls();
}

// The specification controls depend on the tab being created, while the display group is added in
// either case. The section list is filled here and not in UpdateControls, so later refreshes leave
// the user's choice in it alone.
void PatchProc::CreatePropertyTab() {
  if (CreateTab(kPropertiesTabId, kPropertiesTabId)) {
    InitPropertyControl(IPropertyControlPtr(CreateCheckBox(true, false)), kCreateSpcControl, 30358, 30359, true,
                        zkNameAlwaysVisible, true);
    InitPropertyControl(IPropertyControlPtr(CreateList()), kSpcSectionControl, 30361, 30362, true,
                        zkNameAlwaysVisible, true);
    if (PatchEditor* editor = GetPatchEditor(); editor && editor->GetWorkConfig())
      FillSpcSectionList(editor->GetSectionNum());
  }
  CreateDisplayGroupControls(false, false);
}

void PatchProc::UpdateControls() {
  const IPatchParamPtr params{m_editor ? m_editor->GetObjectParam(std::uint64_t{0}) : IAPIObjectPtr()};
  if (const IPropertyEditPtr edit{GetPropertyControl(kPunctureReference)}) {
    std::wstring name;
    // The name doubles as the sign of a valid puncture: if the reference leads to no object, the
    // field is emptied and its tick removed together.
    if (const IModelObjectPtr puncture =
            params ? ZelkorAppl::FindObject(GetDocument(), params->GetPuncture()) : IModelObjectPtr())
      ZelkorAppl::GetObjectName(IAPIObjectPtr(puncture), false, name);
    edit->SetText(name);
    edit->SetChecked(!name.empty());
  }
  UpdateDisplayGroupControls();
  if (const IPropertyCheckBoxPtr check{GetPropertyControl(kCreateSpcControl)}; check && m_editor)
    check->SetChecked(m_editor->GetCreateSpcObj());
  SetProcessHintAndMenu();
}

bool PatchProc::OnChangeControlValue(IPropertyControlPtr control) {
  PatchEditor* editor = GetPatchEditor();
  if (!control || !editor) return false;
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  switch (control->GetId()) {
    // The specification settings do not alter the phantom, so this case leaves without a redraw.
    case kCreateSpcControl:
      if (const IPropertyCheckBoxPtr check{control}) editor->SetCreateSpcObj(check->GetChecked());
      return true;
    case kSpcSectionControl: {
      const std::wstring chosen = IPropertyListPtr(control) ? IPropertyListPtr(control)->GetCurrentValue() : L"";
      // The list shows names while the editor keeps numbers, so the chosen name is searched for
      // without regard to case. The first match wins and the break leaves only this loop; with no
      // match the number stays as it was.
      for (const auto& [name, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
        if (ZelkorAppl::CompareNoCase(name, chosen) == 0) {
          editor->SetSectionNum(number);
          break;
        }
      return false;
    }
    default: {
      bool update = false;
      if (!ChangeDisplayGroupControlValue(control, update)) return false;
      if (update) UpdateControls();
      ShowPhantom(false);
      return true;
    }
  }
}

bool PatchProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  PatchEditor* editor = GetPatchEditor();
  if (!control || control->GetId() != kPunctureReference || !editor)
    return EndOperationProcess::OnControlCommand(control, buttonId);
  // The field's activation (0) and its clear button (2) both leave the
  // patch without a puncture: the next pick gives it one.
  if (buttonId != 0 && buttonId != kListDeleteButton) return false;
  editor->ClearPuncture();
  Refresh();
  return true;
}

// Tests the picked object itself and not its body, unlike the other two commands: the pick here is
// an operation.
bool PatchProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  highlight = PatchEditor::IsPatchablePuncture(IModelObjectPtr(object));
  return highlight;
}

bool PatchProc::MouseDown(IAPIObjectPtr object) {
  ResetCurrentSubActiveHotPoint();
  PatchEditor* editor = GetPatchEditor();
  // The object clicked is checked again: only a puncture that can be
  // closed is taken.
  if (!editor || !editor->SetPuncture(IModelObjectPtr(object))) return false;
  Refresh();
  return true;
}

// ---- unstitch

CreateUnstitchProcess::CreateUnstitchProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : EndOperationProcess(std::make_shared<UnstitchEditor>(mng, static_cast<bool>(edited)), kind, edited, true,
                       kUnstitchIdentity) {
  // A run on an existing unstitch starts with its plate too.
  m_processState = uss_plate;
}

UnstitchEditor* CreateUnstitchProcess::GetUnstitchEditor() const {
  return dynamic_cast<UnstitchEditor*>(m_editor.get());
}

// The shared panel code works on the same editor object through its base type; the pointer
// returned shares ownership with m_editor.
std::shared_ptr<SharedUnstitchEditor> CreateUnstitchProcess::GetSharedUnstitchEditor() {
  return std::dynamic_pointer_cast<UnstitchEditor>(m_editor);
}

// A plate alone is not enough: at least one border must say where it is split.
bool CreateUnstitchProcess::IsComplete() const {
  const IUnstitchOperationParamPtr params{m_editor ? m_editor->GetObjectParam(std::uint64_t{0}) : IAPIObjectPtr()};
  return params && params->GetPlate().object != 0 && !params->GetBorders().empty();
}

// Goes through SetProcessState and not the bare field, so the selection mode returns to the
// plate's along with the state.
void CreateUnstitchProcess::PrepareNext() {
  if (m_editor) m_editor->CreateNewObjectByConfig();
  SetProcessState(uss_plate);
}

void CreateUnstitchProcess::ReleaseChoice() {
  if (const auto highlighter = GetHighlighter()) highlighter->UnChooseAll(zkChMAllColors);
  ShowHidden();
}

// Keeps the framework's selection mode in step with the state: 2 while borders are picked, 0
// otherwise. Assigning m_processState directly, as the constructor does, leaves the mode
// unchanged.
void CreateUnstitchProcess::SetProcessState(UnstitchState state) {
  BaseUnstitchProcess::SetProcessState(state);
  if (const IProcess3DPtr process = GetProcess3D()) process->SetSelectionMode(state == uss_borders ? 2 : 0);
}

void CreateUnstitchProcess::ShowControls() {
  CreateMainTab(*this);
  UpdateControls();
}

void CreateUnstitchProcess::UpdateControls() {
  UpdateSharedControls(*this, GetDocument());
  SetProcessHintAndMenu();
}

// Carries out what the shared code asked for in its flags. An update left untouched by that code
// is applied just as its defaults say.
void CreateUnstitchProcess::Apply(const SharedUpdate& update) {
  if (update.controls) UpdateControls();
  if (update.phantom) ShowPhantom(false);
  if (update.highlighting) UpdateHighLighting();
}

// When the shared code does not take the command, its update is dropped and the base decides
// alone.
bool CreateUnstitchProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  SharedUpdate update;
  if (!OnSharedControlCommand(*this, control, buttonId, update))
    return EndOperationProcess::OnControlCommand(control, buttonId);
  Apply(update);
  return true;
}

// Here the update is applied even when the answer is false: the flags and the handled result are
// independent of each other.
bool CreateUnstitchProcess::OnChangeControlValue(IPropertyControlPtr control) {
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  SharedUpdate update;
  const bool handled = OnChangeSharedControlValue(control, update);
  Apply(update);
  return handled;
}

bool CreateUnstitchProcess::OnSelectItem(IPropertyControlPtr control, int index, bool selected) {
  SharedUpdate update;
  const bool handled = OnSharedSelectItem(control, index, selected, update);
  Apply(update);
  return handled;
}

bool CreateUnstitchProcess::OnCheckItem(IPropertyControlPtr control, int index, bool checked) {
  // A ticked row is a chosen row, as a selected one.
  return OnSelectItem(control, index, checked);
}

void CreateUnstitchProcess::UpdateHighLighting() {
  const auto highlighter = GetHighlighter();
  if (UnstitchEditor* editor = GetUnstitchEditor(); editor && highlighter)
    editor->UpdateHighLighting(*highlighter, GetDocument());
}

// The highlighting is repainted after every draw of the phantom, whatever the base returned, and
// the base's answer is passed on.
bool CreateUnstitchProcess::DrawPhantom(bool showErrors) {
  const bool shown = EndOperationProcess::DrawPhantom(showErrors);
  UpdateHighLighting();
  return shown;
}

bool CreateUnstitchProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  const IModelObjectPtr model(object);
  UnstitchEditor* editor = GetUnstitchEditor();
  // While borders are picked, a face or an object with a body passes, and the editor decides at
  // the click. While the plate is picked, the body must pass the editor's own test.
  highlight = editor && (m_processState == uss_borders ? model && (IFacePtr(model) || ZelkorAppl::GetBodyObj(model))
                                                       : editor->IsGoodUnstitchObject(BodyOf(object)));
  return highlight;
}

bool CreateUnstitchProcess::MouseDown(IAPIObjectPtr object) {
  ResetCurrentSubActiveHotPoint();
  UnstitchEditor* editor = GetUnstitchEditor();
  // A click over no object goes on only as the framework's pending click.
  if (!editor || (!object && !m_clickFlag)) return false;
  m_clickFlag = false;
  bool taken = false;
  if (m_processState == uss_plate) {
    // The plate taken, the borders are picked next; the click answers false.
    // The plate is kept out of view while its phantom shows it split.
    if (editor->AddOrRemoveUnstitchObject(BodyOf(object))) {
      // The same call can also take the plate off. The state moves on only if the parameter now
      // holds a plate; after a removal its object number is 0 and the next click picks a plate
      // again.
      if (const IUnstitchOperationParamPtr params = editor->GetUnstitchParam(); params && params->GetPlate().object != 0)
        SetProcessState(uss_borders);
      // Runs after adding and after removing alike, so the show/hide entries follow the plate in
      // both cases.
      editor->FillVisibleUtils(m_VisibleUtil, GetDocument());
    }
  } else if (m_processState == uss_borders) {
    // Every click while borders are picked is taken: an object toggles its
    // border, a click over nothing changes nothing.
    editor->AddOrRemoveBorderObject(IModelObjectPtr(object));
    taken = true;
  } else {
    return false;
  }
  UpdateControls();
  UpdateHighLighting();
  ShowPhantom(false);
  return taken;
}

bool CreateUnstitchProcess::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  // A frame selection gives borders, whatever is picked now.
  UnstitchEditor* editor = GetUnstitchEditor();
  if (!editor) return false;
  bool added = false;
  for (const auto& object : objects) {
    const IModelObjectPtr model(object);
    // Only an object not yet among the borders (index below 0) is passed on, since the toggle
    // would remove a listed one. The call stands before the || so that every object is handled,
    // not just those up to the first success.
    if (model && editor->GetBorderObjectIndex(model) < 0) added = editor->AddOrRemoveBorderObject(model) || added;
  }
  if (added) Refresh();
  return added;
}
