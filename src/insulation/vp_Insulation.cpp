/*
 * Runs the insulation commands for three kinds of insulation: surface, body and profile. A
 * constant table per kind describes its panel, and the shared process builds the controls from it.
 * A pick or a control change goes to the kind's editor, which alters work object 0; AfterChange
 * then reads the panel, the highlighting and the phantom back from that object. The process itself
 * keeps the list that receives picks (m_state) and a current entry per list (m_current), and the
 * entry must be adjusted whenever its list shrinks. The kinds add their own lists and controls
 * through small overrides such as Accepts, Toggle, Refs and RemoveAt.
 */
#include "insulation/vp_Insulation.h"

#include <algorithm>
#include <cfloat>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "insulation/InsulationEntries.h"
#include "mardune/FragmentPicture.h"
#include "mardune/ObjectLookup.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"

namespace {

// Panel controls shared by the three kinds.
constexpr int kTypesList = 13826;
constexpr int kMaterialsList = 13881;
constexpr int kKnotsList = 13884;
constexpr int kKnotEdit = 14078;           // the profile insulation's knot: the schema's designation
constexpr int kBorderOrientation = 13135;  // switcher; its first state keeps the other side
// The same number as the switcher itself. One is compared with the id of a control and the other
// with the id of a button, so the two uses do not meet.
constexpr int kOrientationOther = 13135;
constexpr int kOrientationNormal = 13136;
constexpr int kSchemaTypesList = 13865;
constexpr int kSchemaSectionsList = 13868;
constexpr int kSchemaPictureGroup = 13874;
constexpr int kSchemaPicture = 13871;
constexpr int kDeleteButton = 2;     // a list's tool-bar button: deletes the ticked entries
constexpr int kSearchButton = 1;     // the subtracted bodies' button: the automatic search
// Arrives as a button id like the two above, which is why OnControlCommand handles it in the same
// switch.
constexpr int kActivate = 0;         // a press on a list: it becomes current
constexpr int kSearchHint = 30298;
constexpr int kDeleteHint = 30313;
constexpr int kProfilePrompt = 30606;
constexpr int kProfileHint = 30602;

// A control is initialised with its own number and the two after it, so the numbers step by three:
// 13808 takes 13809 and 13810, and 13811 is the direction button. The base faces come first in the
// lists, because the first list is the one that receives picks at the start. This kind has no
// orientation switcher for its borders.
const InsulationProcess::Kind kSurfaceKind{
    {CREATE_SURFACE_INSULATION, IDS_SURFACE_INSULATION_PROCESS_NAME, 0, 0, ID_SURFACE_INSULATION_MENU},
    13806,
    13808,
    1,
    13811,
    13814,
    13823,
    false,
    true,
    {{13817, CM_SURFACE_INSULATION_BASE_FACES, il_baseFaces},
     {13820, CM_SURFACE_INSULATION_BORDER, il_borders},
     {13829, CM_SURFACE_INSULATION_SUBSTRACTED_BODIES, il_exBodies}}};

// The zero stands where the surface kind has its simplify box; ShowControls creates no control for
// a zero. The subtracted bodies use the same control number, 13829, in all three kinds, while the
// border list 13851 and its offset 13854 are shared with the profile kind.
const InsulationProcess::Kind kBodyKind{
    {CREATE_BODY_INSULATION, IDS_BODY_INSULATION_PROCESS_NAME, 0, 0, ID_BODY_INSULATION_MENU},
    13834,
    13836,
    1,
    13839,
    0,
    13854,
    true,
    true,
    {{13845, CM_BODY_INSULATION_BASE_BODIES, il_bodies},
     {13848, CM_BODY_INSULATION_EXCLUDED_FACES, il_exFaces},
     {13851, CM_BODY_INSULATION_BORDER, il_borders},
     {13829, CM_BODY_INSULATION_SUBSTRACTED_BODIES, il_exBodies}}};

// The two zeros leave out the direction button and the simplify box. The last flag is false
// because the knot is shown in an edit field and not chosen from a list. This is also the one kind
// with a prompt and a hint, which GetHint relies on.
const InsulationProcess::Kind kProfileKind{
    {CREATE_PROFILE_INSULATION, IDS_PROFILE_INSULATION_PROCESS_NAME, kProfilePrompt, kProfileHint,
     ID_PROFILE_INSULATION_MENU},
    IDS_PROFILE_INSULATION_PROCESS_TAB,
    13878,
    20,
    0,
    0,
    13854,
    true,
    false,
    {{13875, CM_PROFILE_INSULATION_PROFILES, il_profiles},
     {13851, CM_PROFILE_INSULATION_BORDER, il_borders},
     {13829, CM_PROFILE_INSULATION_SUBSTRACTED_BODIES, il_exBodies}}};

// Null when the panel has no control of this number or when it is of another type. The update
// methods rely on that: they ask for controls of other kinds too and skip what is not there.
template <class T>
zkapi::SmartPtr<T> ControlAs(PropertyManagerObject& panel, int id) {
  return zkapi::SmartPtr<T>(panel.GetPropertyControl(id));
}

// What bounds an insulation: a face and a construction plane for every
// kind but the profile insulation (faces only); for a surface insulation
// also an edge or a construction line, straight or curved, whose layer it
// bounds by the surface it sweeps across the layer (so not a straight one
// running across).
bool IsBorderCandidate(const IAPIObjectPtr& object, FerrolanProcessType kind, const std::optional<MbVector3D>& across) {
  // The tests run from what suits every kind to what suits the surface insulation alone, with an
  // early return where a kind takes nothing further. Their order therefore decides what each kind
  // accepts.
  const IModelObjectPtr model(object);
  if (!model) return false;
  if (IFacePtr(model)) return true;
  if (kind == ptCreateProfileInsulation) return false;
  if (ZelkorAppl::GetObjectType(model) == o3d_planeOffset) return true;
  if (kind != ptCreateSurfaceInsulation) return false;
  const SPtr<MbCurve3D> line = zkapi::CurveOfObject(model);
  if (!line) return false;
  // A straight line is refused only when its direction is known to run across the layer. With
  // across (0, 0, 1), a line from (0, 0, 0) to (0, 0, 5) is refused and one to (5, 0, 0) is taken.
  // Without a direction, as before the first face is picked, any straight line passes.
  return !line->IsStraight() || !(across && (line->GetLimitPoint(2) - line->GetLimitPoint(1)).Colinear(*across));
}

// Replaces the whole content of the list. The current row or value has to be set after this call,
// as the callers do.
void FillItems(const zkapi::SmartPtr<zkapi::IPropertyList>& list, const std::vector<std::wstring>& items) {
  if (!list) return;
  list->ClearItems();
  for (const std::wstring& item : items) list->AddItem(item);
}

}  // namespace

void CreateSurfaceInsulation(std::shared_ptr<ShapeMng> mng) {
  StartOperationCommand<SurfaceInsulationProcess>(mng, ptCreateSurfaceInsulation);
}
void CreateBodyInsulation(std::shared_ptr<ShapeMng> mng) {
  StartOperationCommand<BodyInsulationProcess>(mng, ptCreateBodyInsulation);
}
void CreateProfileInsulation(std::shared_ptr<ShapeMng> mng) {
  StartOperationCommand<ProfileInsulationProcess>(mng, ptCreateProfileInsulation);
}

// ---------------------------------------------------------------- shared

InsulationProcess::InsulationProcess(std::shared_ptr<InsulationEditor> editor, FerrolanProcessType kind,
                                     IModelObjectPtr edited, const Kind& panel)
    : EndOperationProcess(std::move(editor), kind, edited, true, panel.identity), m_panel(panel) {
  // The lists of a kind must not be empty, and the first one must hold what the insulation lies
  // on: the command begins by collecting that.
  m_state = m_panel.lists.front().list;
  // The array is indexed by the list enumerators, so entries of lists this kind does not have
  // exist too and stay at none.
  m_current.fill(InsulationEditor::kNone);
}


// A missing material is reported first, once something is picked. After that the kinds whose
// identity has no hint show nothing. The profile insulation shows text 30606 while no profile is
// picked and 30602 afterwards.
std::wstring InsulationProcess::GetHint() {
  constexpr int kChooseMaterialText = 14128, kSelectObjectsText = 30606;
  if (HasBase() && !HasMaterial()) return LoadStr(kChooseMaterialText);
  if (!m_panel.identity.hint) return std::wstring();
  // The prompt the command starts with stands until there is something to
  // confirm.
  return LoadStr(HasBase() ? m_panel.identity.hint : kSelectObjectsText);
}

// Every insulation kind gives its values to every other.
void InsulationProcess::GetBrushObjectGUIDs(std::set<std::wstring>& guids) {
  // The editor's own kind is among the three added next; the set takes the repeat without effect.
  guids.insert(Editor()->GetWorkObjectGuid());
  for (const wchar_t* kind : {SURFACEINSULATION_GUID, BODYINSULATION_GUID, PROFILEINSULATION_GUID}) guids.insert(kind);
}

bool InsulationProcess::BrushObject(IModelObjectPtr source) { return Editor() && Editor()->TakeValuesOf(source); }

// Null for a control that is not one of the kind's lists. OnControlCommand and OnSelectItem use
// this to turn away other controls.
const InsulationProcess::ListControl* InsulationProcess::FindList(int control) const {
  for (const ListControl& entry : m_panel.lists)
    if (entry.control == control) return &entry;
  return nullptr;
}

// Null for a list the kind does not have, which is how SetState refuses a state that could not
// receive picks.
const InsulationProcess::ListControl* InsulationProcess::FindList(InsulationList list) const {
  for (const ListControl& entry : m_panel.lists)
    if (entry.list == list) return &entry;
  return nullptr;
}

// An insulation without a material would go to the bill of materials with no
// material and no mass: Enter waits for one.
bool InsulationProcess::IsComplete() const { return HasBase() && HasMaterial(); }

// The string starts empty and stays so without an editor, which counts as no material. Choosing
// another type empties the material as well, so Enter waits again after such a change.
bool InsulationProcess::HasMaterial() const {
  std::wstring material;
  if (InsulationEditor* editor = Editor()) editor->GetInsulationMaterial(material);
  return !material.empty();
}

// The new object starts with empty lists, so an index kept from the previous insulation would
// point at nothing. Picks go to the first list again, whichever list was active before.
void InsulationProcess::PrepareNext() {
  if (m_editor) m_editor->CreateNewObjectByConfig();
  m_current.fill(InsulationEditor::kNone);
  SetState(m_panel.lists.front().list);
}

// The only change of state made here is to a list of this kind's panel, so the methods that use
// m_state can rely on finding its list. The selection mode is set together with it, because
// borders and the two face lists need faces to be pickable while the remaining lists take whole
// bodies. Without a running process only the state is stored.
void InsulationProcess::SetState(InsulationList state) {
  if (!FindList(state)) return;
  m_state = state;
  const bool faces = state == il_baseFaces || state == il_exFaces || state == il_borders;
  if (const IProcess3DPtr process = GetProcess3D()) process->SetSelectionMode(faces ? 2 : 0);
}

// Builds the panel from the kind's table, from top to bottom in the order of the calls. No values
// are set on the way except the sections; UpdateControls fills the rest at the end.
void InsulationProcess::ShowControls() {
  // False when the control could not be created or initialised. The callers test this before they
  // set ranges or add buttons, so a failed control is skipped and the panel goes on without it.
  const auto init = [&](const IPropertyControlPtr& control, int id) {
    return control && InitPropertyControl(control, id, id + 1, id + 2, true, zkNameAlwaysVisible, true);
  };
  for (int id : {kTypesList, kMaterialsList}) init(IPropertyControlPtr(CreateList()), id);
  if (m_panel.knotsAsList) {
    init(IPropertyControlPtr(CreateList()), kKnotsList);
  } else {
    init(IPropertyControlPtr(CreateEdit(zkControlEdit)), kKnotEdit);
  }
  // The kind's own controls stand between the knot and the thickness; the profile insulation puts
  // its schema lists and picture here.
  ShowKindControls();
  if (const IPropertyEditPtr thick = CreateEditLength(); init(IPropertyControlPtr(thick), m_panel.thickEdit)) {
    // What the host builds.
    thick->SetRange(mardune::kMinInsulationThick, mardune::kMaxInsulationThick);
    SetPredefineNumber(IPropertyControlPtr(thick), m_panel.thickPredefined);
    // The number serves both as the switch for this feature and as the button's id, by which
    // UpdateControls ticks it and OnControlCommand recognises it.
    if (m_panel.directionButton)
      AddAdditionalCheckButton(IPropertyControlPtr(thick), m_panel.directionButton, 63266, 63263, 63257,
                               m_panel.directionButton + 2, 0);
  }
  if (m_panel.simplifyBox) init(IPropertyControlPtr(CreateCheckBox(false, true)), m_panel.simplifyBox);
  if (m_panel.directionButton) CreateSeparator(zkSeparatorDownName);
  for (const ListControl& entry : m_panel.lists) {
    const IPropertyEditListPtr list = CreateEditList();
    if (!init(IPropertyControlPtr(list), entry.control)) continue;
    // The search button is given to the subtracted bodies alone, while the delete button goes on
    // every list.
    if (entry.list == il_exBodies) AddAdditionalButton(IPropertyControlPtr(list), kSearchButton, 0, kSearchHint, 0);
    AddAdditionalButton(IPropertyControlPtr(list), kDeleteButton, 0, kDeleteHint, 0);
    // The switcher and the offset belong to the current border, so they are created right after
    // the border list and stand below it.
    if (entry.list == il_borders) {
      if (m_panel.borderOrientation)
        InitPropertyControl(IPropertyControlPtr(CreateTwinSwitcher(kOrientationOther, kOrientationNormal, zkTwinSwitcherPos1)),
                            kBorderOrientation, 13133, 13134, true, zkNameAlwaysVisible, true);
      if (const IPropertyEditPtr offset = CreateEditLength(); init(IPropertyControlPtr(offset), m_panel.borderOffsetEdit)) {
        // An offset may be negative or zero and has no limit of its own, unlike the thickness
        // above.
        offset->SetRange(-DBL_MAX, DBL_MAX);
        SetPredefineNumber(IPropertyControlPtr(offset), 1);
      }
    }
  }
  CreatePropertiesTab(false, false);
  // The sections of the part, filled once; the current one the object's.
  if (Editor()->GetWorkConfig()) FillSpcSectionList(Editor()->GetSpcSectionNumber());
  // Has to come last: it looks the controls up by number and passes over those that do not exist
  // yet.
  UpdateControls();
}

// Shows type, material and knot of the first work object together with the choices for them. The
// type is read before the choices because the materials and knots offered are those of that type.
void InsulationProcess::FillTypes() {
  InsulationEditor* editor = Editor();
  std::wstring type, material, knot;
  editor->GetInsulationType(type);
  editor->GetInsulationMaterial(material);
  editor->GetInsulationKnot(knot);
  std::vector<std::wstring> types, materials, knots;
  editor->GetInsulationTypes(types);
  editor->GetInsulationMaterials(type, materials);
  editor->GetInsulationKnots(type, knots);
  // The pointers refer to the local vectors and strings above, which have to be filled before the
  // loop and outlive it. The knot list is absent from the profile panel, and its row is then
  // skipped.
  const std::pair<int, std::pair<const std::vector<std::wstring>*, const std::wstring*>> lists[] = {
      {kTypesList, {&types, &type}}, {kMaterialsList, {&materials, &material}}, {kKnotsList, {&knots, &knot}}};
  for (const auto& [id, content] : lists) {
    const auto list = ControlAs<zkapi::IPropertyList>(*this, id);
    if (!list) continue;
    FillItems(list, *content.first);
    // The object's value, also one the list does not offer (a knot kept
    // through a change of type, a material of another type).
    list->SetValue(*content.second);
  }
  // Present on the profile panel only. It is disabled because there the knot is shown and not
  // typed.
  if (const auto edit = ControlAs<zkapi::IPropertyEdit>(*this, kKnotEdit)) {
    edit->SetText(knot);
    edit->SetEnabled(false);
  }
}

// Shows offset and orientation of the current border, or disables both fields when there is none.
// Called after anything that may change the current border or the length of the list.
void InsulationProcess::UpdateBorderControls() {
  InsulationEditor* editor = Editor();
  // Catches an index left behind by a list that became shorter by another way than RemoveEntries.
  // With three borders, a current index of 3 is dropped and 2 is kept.
  if (m_current[il_borders] != InsulationEditor::kNone && m_current[il_borders] >= editor->GetBorderItemsCount())
    m_current[il_borders] = InsulationEditor::kNone;
  const bool none = m_current[il_borders] == InsulationEditor::kNone;
  if (const auto offset = ControlAs<zkapi::IPropertyEdit>(*this, m_panel.borderOffsetEdit)) {
    offset->SetEnabled(!none);
    offset->SetValue(none ? 0.0 : editor->GetBorderOffsetByIndex(m_current[il_borders]));
  }
  if (const auto orient = ControlAs<zkapi::IPropertyButtons>(*this, kBorderOrientation)) {
    orient->SetEnabled(!none);
    // The test for none comes first, so the editor is not asked with the no-entry index. Without a
    // current border the switcher rests in its first state.
    const bool other = none || editor->GetBorderOrientByIndex(m_current[il_borders]);
    // Both buttons are set from one value, so exactly one of them is checked.
    orient->SetButtonChecked(kOrientationOther, other);
    orient->SetButtonChecked(kOrientationNormal, !other);
  }
}

// Writes the whole panel anew from the first work object. A value that the editor did not take is
// thereby replaced by the one the object really has.
void InsulationProcess::UpdateControls() {
  if (Editor()) {
    FillTypes();
    UpdateKindControls();
    if (const auto thick = ControlAs<zkapi::IPropertyEdit>(*this, m_panel.thickEdit)) {
      thick->SetValue(Editor()->GetThick());
      // Ticked for a layer on the reverse side; a layer on both sides cannot
      // be turned.
      const InsulationThickDirection direction = ThickDir();
      if (m_panel.directionButton && (direction == itd_normal || direction == itd_reverse))
        thick->SetAdditionalButtonChecked(m_panel.directionButton, direction == itd_reverse);
      if (m_panel.directionButton)
        thick->SetAdditionalButtonEnabled(m_panel.directionButton, direction != itd_both);
    }
    for (const ListControl& entry : m_panel.lists) {
      const auto list = ControlAs<zkapi::IPropertyEditList>(*this, entry.control);
      if (!list) continue;
      std::vector<std::wstring> names;
      // Names and references of a list come in the same order, so row i, reference i and the index
      // in m_current mean the same entry. Marking missing rows, deleting and highlighting all
      // depend on this.
      NamesOf(entry.list, names);
      FillItems(zkapi::SmartPtr<zkapi::IPropertyList>(list), names);
      MarkMissingRows(*list, entry.list);
      // The active mark shows which list the next pick goes to.
      list->SetActive(entry.list == m_state);
      if (m_current[entry.list] != InsulationEditor::kNone)
        list->SetCurrentIndex(static_cast<int>(m_current[entry.list]));
    }
    UpdateBorderControls();
    UpdatePropertiesTab();
  }
  // Runs after the values are shown and also without an editor. The hint depends on what is picked
  // and on the material, so it has to be renewed with each update.
  SetProcessHintAndMenu();
}

// The base class fills the tab from the specification settings of the first work object, or gets a
// null parameter without one. The material is written after that call, so that this text and the
// disabled state are what remains.
void InsulationProcess::UpdatePropertiesTab() {
  const IInsulationObjectParamPtr first{Editor()->GetObjectParam(std::uint64_t{0})};
  FerrolanBaseProcess::UpdatePropertiesTab(first ? first->GetSpcSynchronizeParam() : ISpcSynchronizeParamPtr());
  // The material is the insulation's, chosen on the first tab.
  if (const auto material = ControlAs<zkapi::IPropertyEdit>(*this, kMaterialControl)) {
    std::wstring name;
    Editor()->GetInsulationMaterial(name);
    material->SetText(name);
    material->SetEnabled(false);
  }
}

// False means that the control is none of these, and the caller goes on to its other cases. A true
// answer makes the caller refresh the panel, which a new type needs because its materials and
// knots differ.
bool InsulationProcess::ChangeTypes(int id, const std::wstring& value) {
  InsulationEditor* editor = Editor();
  switch (id) {
    case kTypesList:
      // A new type leaves the material to be chosen again; the knot stays.
      editor->SetInsulationType(value);
      editor->SetInsulationMaterial(L"");
      return true;
    case kMaterialsList: editor->SetInsulationMaterial(value); return true;
    case kKnotsList:
    case kKnotEdit: editor->SetInsulationKnot(value); return true;
    default: return false;
  }
}

// Called once the work object has changed. The controls go first: UpdateBorderControls may drop a
// current border that no longer exists, and the highlighting reads that index to choose its
// colours. The phantom is renewed last.
void InsulationProcess::AfterChange() {
  UpdateControls();
  UpdateHighLighting();
  ShowPhantom(false);
}

// Passes a changed value to the editor. The cases are tried in turn until one recognises the
// control; false leaves the change unhandled. Most end in AfterChange, while the properties tab
// returns early because its values do not alter the shape shown.
bool InsulationProcess::OnChangeControlValue(IPropertyControlPtr control) {
  InsulationEditor* editor = Editor();
  if (!editor || !control) return false;
  const int id = control->GetId();
  const auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  // The conversion is null for controls that are not lists, and ChangeTypes turns away lists of
  // another purpose. These fall through to the cases below, where the schema lists are found by
  // ChangeKindControl.
  if (const zkapi::SmartPtr<zkapi::IPropertyList> list{control}; list && ChangeTypes(id, list->GetCurrentValue())) {
    AfterChange();
    return true;
  }
  if (id == m_panel.thickEdit) {
    editor->SetThick(zkapi::SmartPtr<zkapi::IPropertyEdit>(control)->GetValue());
  } else if (id == m_panel.simplifyBox && m_panel.simplifyBox) {
    if (auto* surface = dynamic_cast<SurfaceInsulationEditor*>(editor))
      surface->SetSimplify(zkapi::SmartPtr<zkapi::IPropertyCheckBox>(control)->GetChecked());
  } else if (id == m_panel.borderOffsetEdit) {
    const double offset = zkapi::SmartPtr<zkapi::IPropertyEdit>(control)->GetValue();
    // Without a current border the index is the no-entry value, which lies past the end of any
    // list, and the editor then changes nothing.
    editor->SetBorderOffsetByIndex(m_current[il_borders], offset);
  } else if (ChangePropertiesTabValue(control)) {
    // Taken as typed: nothing to show again.
    return true;
  } else if (!ChangeKindControl(id)) {
    bool update = false;
    if (!ChangeDisplayGroupControlValue(control, update)) return false;
  }
  AfterChange();
  return true;
}

// True for each control of the tab, also when its value could not be read, since no other case
// should try it. False sends the caller on to the kind's controls.
bool InsulationProcess::ChangePropertiesTabValue(const IPropertyControlPtr& control) {
  InsulationEditor* editor = Editor();
  // Both conversions are tried for any control; the one that does not fit is null and is tested
  // before use.
  const zkapi::SmartPtr<zkapi::IPropertyEdit> edit{control};
  const zkapi::SmartPtr<zkapi::IPropertyCheckBox> check{control};
  switch (control->GetId()) {
    case kDisplayNameControl:
      if (edit) editor->SetDisplayBodyName(edit->GetText());
      return true;
    case kUseMaterialControl:
      if (check) editor->SetUseMaterial(check->GetChecked());
      return true;
    case kMaterialControl:
      if (edit) editor->SetMaterialName(edit->GetText());
      return true;
    case kCreateSpcControl:
      if (check) editor->SetCreateSpcObj(check->GetChecked());
      return true;
    case kMarkingControl:
      if (const zkapi::SmartPtr<zkapi::IPropertyPreviewText> marking{control}) editor->SetMarking(marking->GetText());
      return true;
    case kSpcSectionControl:
      // The section of the part of that name (letter case aside); the
      // use-material box follows it.
      if (const zkapi::SmartPtr<zkapi::IPropertyList> list{control})
        for (const auto& [name, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
          if (ZelkorAppl::CompareNoCase(name, list->GetCurrentValue()) == 0) {
            editor->SetSpcSectionNumber(number);
            break;
          }
      UpdateControls();
      return true;
    default: return false;
  }
}

// Deletes several entries and keeps the current one on the same object. The positions are worked
// through from the highest down, each index being corrected before its removal. With five entries,
// current 4 and positions 1 and 3 to go, removing 3 makes the current index 3 and removing 1 makes
// it 2. If position 4 itself is removed, no entry is current.
void InsulationProcess::RemoveEntries(InsulationList list, const std::vector<std::size_t>& positions) {
  InsulationEditor::RemoveByIndexes(positions, [&](std::size_t index) {
    // Counted anew for each position, since every removal shortens the list. A position past the
    // end is passed over.
    const std::size_t count = RefsOf(list).size();
    if (index >= count) return;
    m_current[list] = InsulationEditor::IndexAfterRemoval(m_current[list], index, count - 1);
    if (list == il_borders) {
      Editor()->RemoveBorderItemByIndex(index);
    } else if (list == il_exBodies) {
      Editor()->RemoveSubstractedBodyByIndex(index);
    } else {
      RemoveAt(list, index);
    }
  });
}

// Handles the buttons on the panel's controls. The direction button and the orientation switcher
// are tested first because they do not belong to a list; what remains must come from a list
// control. False means that nothing was done.
bool InsulationProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const ListControl* entry = control ? FindList(control->GetId()) : nullptr;
  if (control && m_panel.directionButton && control->GetId() == m_panel.thickEdit &&
      buttonId == m_panel.directionButton) {
    // The button turns the layer to the other side of the faces; a layer on
    // both sides stays.
    if (ThickDir() == itd_both) return true;
    // Any direction other than normal becomes normal here, and both sides has already been turned
    // away above.
    SetThickDir(ThickDir() == itd_normal ? itd_reverse : itd_normal);
    AfterChange();
    return true;
  }
  if (control && control->GetId() == kBorderOrientation && m_panel.borderOrientation) {
    // An orientation belongs to one border, so a press without a current border has nothing to
    // change.
    if (m_current[il_borders] == InsulationEditor::kNone) return false;
    Editor()->SetBorderOrientByIndex(m_current[il_borders], buttonId == kOrientationOther);
    AfterChange();
    return true;
  }
  if (!entry || !Editor()) return false;
  switch (buttonId) {
    case kActivate:
      // The list's own current row stays; no other list keeps one.
      for (const ListControl& other : m_panel.lists)
        if (other.list != entry->list) m_current[other.list] = InsulationEditor::kNone;
      SetState(entry->list);
      AfterChange();
      return true;
    case kDeleteButton: {
      const auto list = zkapi::SmartPtr<zkapi::IPropertyList>(control);
      std::vector<std::size_t> ticked;
      // The row numbers are used directly as positions in the object's list, which holds because
      // the rows are filled in that order. They are collected before anything is removed, as the
      // refresh afterwards rebuilds the rows.
      for (int i = 0; list && i < list->GetItemCount(); ++i)
        if (list->GetItem(i).checked) ticked.push_back(static_cast<std::size_t>(i));
      if (ticked.empty()) return false;
      RemoveEntries(entry->list, ticked);
      AfterChange();
      return true;
    }
    case kSearchButton:
      if (entry->list != il_exBodies || !Editor()->SearchInterferenceBodies()) return false;
      AfterChange();
      return true;
    default:
      return false;
  }
}

// Deselecting a row, or an index below zero, leaves no current entry at all. Nothing of the
// insulation has changed, so the border fields and the colours are renewed but the phantom is not.
bool InsulationProcess::OnSelectItem(IPropertyControlPtr control, int index, bool selected) {
  const ListControl* entry = control ? FindList(control->GetId()) : nullptr;
  if (!entry) return false;
  // One entry of the command is current: the one selected last.
  m_current.fill(InsulationEditor::kNone);
  if (selected && index >= 0) m_current[entry->list] = static_cast<std::size_t>(index);
  UpdateBorderControls();
  UpdateHighLighting();
  return true;
}

// Makes a list receive the picks, as a press on the list does, but leaves the current entries of
// the other lists alone.
bool InsulationProcess::ContextMenuClick(int itemId) {
  for (const ListControl& entry : m_panel.lists)
    if (entry.menuItem == itemId) {
      SetState(entry.list);
      UpdateControls();
      return true;
    }
  return false;
}

// The common test behind the highlighting under the cursor, the click and the group selection, so
// that what lights up is also what a click takes. The active list decides what is suitable;
// borders and subtracted bodies are judged here and the rest by the kind.
bool InsulationProcess::AcceptsAny(InsulationList list, const IAPIObjectPtr& object) {
  // Never the insulation being edited, nor what stands on it: the layer
  // would be laid on, bounded by or subtract itself.
  if (ZelkorAppl::StandsOn(GetDocument(), IModelObjectPtr(object), m_editor ? m_editor->GetObjectByIndex(0) : nullptr))
    return false;
  switch (list) {
    case il_borders: return IsBorderCandidate(object, m_procType, LayerAcross());
    case il_exBodies: {
      // A body without a solid has nothing that could be subtracted.
      const IBodyPtr body = PickedBody(object);
      return body && zkapi::GetBodySolid(body);
    }
    default: return Accepts(list, object);
  }
}

// Adds the object to the list or takes it out when it is already there. The lengths before and
// after show which of the two happened, since the answers of the kinds do not tell it alike. With
// Ctrl held, one pick may change the length by more than one.
bool InsulationProcess::ToggleAny(InsulationList list, const IAPIObjectPtr& object) {
  InsulationEditor* editor = Editor();
  const std::size_t before = RefsOf(list).size();
  bool toggled = true;
  switch (list) {
    case il_borders: editor->AddOrRemoveBorderItem(IModelObjectPtr(object)); break;
    case il_exBodies: editor->AddOrRemoveSubstractedBody(PickedBody(object)); break;
    default: toggled = Toggle(list, object);
  }
  const std::size_t after = RefsOf(list).size();
  // A pick leaves the current entry as it is (only the list chooses it); an
  // entry removed by a pick leaves no current entry behind it in its list.
  if (after < before) m_current[list] = InsulationEditor::kNone;
  // A removal is a change too, whatever the kind's toggle answers for it.
  return toggled || after != before;
}

void InsulationProcess::MarkMissingRows(zkapi::IPropertyEditList& rows, InsulationList list) {
  const InsulationRefList refs = RefsOf(list);
  // Bounded by both counts, so a control that holds fewer rows than the object has references is
  // not addressed past its end.
  for (std::size_t i = 0; i < refs.size() && static_cast<int>(i) < rows.GetItemCount(); ++i)
    rows.SetItemMissing(static_cast<int>(i), Editor()->IsMissing(refs[i]));
}

// One way to read any list of the first work object, used for counting, marking and highlighting.
// The result is empty without an editor or a work object, so the callers need no test of their
// own.
InsulationRefList InsulationProcess::RefsOf(InsulationList list) {
  const IInsulationObjectParamPtr params{Editor() ? Editor()->GetObjectParam(std::uint64_t{0}) : IAPIObjectPtr()};
  if (!params) return {};
  switch (list) {
    case il_borders: {
      InsulationRefList borders;
      std::vector<double> offsets;
      std::vector<bool> orients;
      params->GetBorderItems(borders, offsets, orients);
      return borders;
    }
    case il_exBodies: return params->GetSubstractedBodies();
    default: return Refs(list);
  }
}

// The picked face alone, or with Ctrl held also the faces that join it smoothly. The picked one is
// always first, because the toggles take it from the front and let it decide for the others.
std::vector<IFacePtr> InsulationProcess::PickedFaces(const IAPIObjectPtr& object) {
  const IFacePtr face{IModelObjectPtr(object)};
  if (!face) return {};
  FaceSet connected{face};
  if (zelkor::IsKeyDown(zelkor::Control)) collectSmoothlyConnectedFaces(connected);
  std::vector<IFacePtr> faces{face};
  for (const IFacePtr& other : connected)
    if (!zkapi::SameObject(other, face)) faces.push_back(other);
  // The others in the order of the body's faces, as the list shows them.
  std::sort(faces.begin() + 1, faces.end(),
            [](const IFacePtr& a, const IFacePtr& b) { return a->GetIndex() < b->GetIndex(); });
  return faces;
}

void InsulationProcess::NamesOf(InsulationList list, std::vector<std::wstring>& names) {
  switch (list) {
    case il_borders: Editor()->GetBorderItemsNames(names); break;
    case il_exBodies: Editor()->GetSubstractedBodiesNames(names); break;
    default: Names(list, names);
  }
}

// The answer and the highlight flag are the same value: what the active list would refuse is
// neither highlighted nor selectable.
bool InsulationProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  highlight = Editor() && object && AcceptsAny(m_state, object);
  return highlight;
}

// The test is repeated here although the filter has made it, so a click is judged by the list
// active at that moment. False means that the lists are unchanged.
bool InsulationProcess::MouseDown(IAPIObjectPtr object) {
  ResetCurrentSubActiveHotPoint();
  if (!Editor() || !object || !AcceptsAny(m_state, object)) return false;
  m_clickFlag = false;
  if (!ToggleAny(m_state, object)) return false;
  AfterChange();
  return true;
}

bool InsulationProcess::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  bool changed = false;
  // The toggle stands before the or on purpose. The other way round, the first success would keep
  // the remaining objects from being toggled at all. Objects already listed are taken out, as with
  // single clicks.
  for (const auto& object : objects)
    if (AcceptsAny(m_state, IAPIObjectPtr(object))) changed = ToggleAny(m_state, IAPIObjectPtr(object)) || changed;
  // One refresh for the whole group, and none if no object was accepted.
  if (changed) AfterChange();
  return changed;
}

void InsulationProcess::UpdateHighLighting() {
  const auto highlighter = GetHighlighter();
  if (!highlighter) return;
  // All earlier colours are removed first, since an entry that has left its list is not visited by
  // the loop below.
  highlighter->UnChooseAll(zkChMAllColors);
  highlighter->UnSelectAll();
  // What the insulation is made on in the base colour, the borders and the
  // subtracted bodies in the first; the current entry of a list in the second.
  for (const ListControl& entry : m_panel.lists) {
    // An entry that is no longer found in the document is skipped. A list without a current entry
    // holds the no-entry value, which equals no position, so none of its objects gets the second
    // colour.
    const InsulationRefList refs = RefsOf(entry.list);
    const bool limits = entry.list == il_borders || entry.list == il_exBodies;
    for (std::size_t i = 0; i < refs.size(); ++i)
      if (const IModelObjectPtr object = ZelkorAppl::FindObject(GetDocument(), refs[i]))
        highlighter->ChooseObject(object, i == m_current[entry.list] ? zkChMLevel1Color2
                                          : limits                   ? zkChMLevel1Color1
                                                                     : zkChMLevel1ColorBase);
  }
}

// ---------------------------------------------------------------- surface

SurfaceInsulationProcess::SurfaceInsulationProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : InsulationProcess(std::make_shared<SurfaceInsulationEditor>(mng, static_cast<bool>(edited)), kind, edited,
                        kSurfaceKind) {}

InsulationThickDirection SurfaceInsulationProcess::ThickDir() { return Surface()->GetThickDir(); }
void SurfaceInsulationProcess::SetThickDir(InsulationThickDirection direction) { Surface()->SetThickDir(direction); }

void SurfaceInsulationProcess::UpdateKindControls() {
  if (const auto simplify = ControlAs<zkapi::IPropertyCheckBox>(*this, kSurfaceKind.simplifyBox))
    simplify->SetChecked(Surface()->GetSimplify());
}

// Leaves everything to the shared process; the simplify box, the one value peculiar to this kind,
// is handled there.
bool SurfaceInsulationProcess::ChangeKindControl(int) { return false; }

bool SurfaceInsulationProcess::Accepts(InsulationList list, const IAPIObjectPtr& object) {
  return list == il_baseFaces && IFacePtr(IModelObjectPtr(object));
}

// The picked face is toggled with the ray of the click, and its result then holds for all smoothly
// connected faces. If it was added, the others are added too and those listed already stay; if it
// was removed, they all go. Toggling each by itself would turn a partly listed group inside out.
bool SurfaceInsulationProcess::Toggle(InsulationList list, const IAPIObjectPtr& object) {
  if (list != il_baseFaces) return false;
  const std::vector<IFacePtr> faces = PickedFaces(object);
  if (faces.empty()) return true;
  const ProcPickData& pick = GetClickPickData();
  const bool added = Surface()->AddOrRemoveBaseFace(faces.front(), MbAxis3D(pick.m_point, pick.m_dir.Normalized()));
  // The picked face is in this group as well. It is listed by now and keeps the point just
  // computed from the ray, while the newly added ones get (0, 0).
  if (faces.size() > 1) Surface()->AddOrRemoveBaseFaces(added, faces);
  return true;
}

// The points that belong to the faces are read along with them and dropped; the shared process
// needs only the references.
InsulationRefList SurfaceInsulationProcess::Refs(InsulationList list) {
  const ISurfaceInsulationObjectParamPtr params = Surface()->GetSurfaceParam();
  InsulationRefList faces;
  std::vector<MbCartPoint> points;
  if (params && list == il_baseFaces) params->GetBaseFaces(faces, points);
  return faces;
}

void SurfaceInsulationProcess::Names(InsulationList list, std::vector<std::wstring>& names) {
  if (list == il_baseFaces) Surface()->GetBaseFacesNames(names);
}

void SurfaceInsulationProcess::RemoveAt(InsulationList list, std::size_t index) {
  if (list == il_baseFaces) Surface()->RemoveBaseFaceByIndex(index);
}

bool SurfaceInsulationProcess::HasBase() const {
  std::vector<std::wstring> names;
  if (Surface()) Surface()->GetBaseFacesNames(names);
  return !names.empty();
}

// The direction across the layer is taken from the first base face and stands for the whole
// insulation. It is absent without faces, or when the first one has no geometry to be found, and a
// straight border line is then not tested for its direction.
std::optional<MbVector3D> SurfaceInsulationProcess::LayerAcross() {
  const InsulationRefList faces = Refs(il_baseFaces);
  const SPtr<MbFace> first =
      faces.empty() ? nullptr : zkapi::MathFaceOf(ZelkorAppl::FindObject(GetDocument(), faces.front()));
  return first ? std::optional<MbVector3D>(mardune::InsulationLayerAcross(*first)) : std::nullopt;
}

// ---------------------------------------------------------------- body

BodyInsulationProcess::BodyInsulationProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : InsulationProcess(std::make_shared<BodyInsulationEditor>(mng, static_cast<bool>(edited)), kind, edited,
                        kBodyKind) {}

InsulationThickDirection BodyInsulationProcess::ThickDir() { return Body()->GetThickDir(); }
void BodyInsulationProcess::SetThickDir(InsulationThickDirection direction) { Body()->SetThickDir(direction); }

// Excluded faces are accepted without regard to the bodies picked, so they may be chosen in any
// order. A base body needs a solid.
bool BodyInsulationProcess::Accepts(InsulationList list, const IAPIObjectPtr& object) {
  if (list == il_exFaces) return static_cast<bool>(IFacePtr(IModelObjectPtr(object)));
  const IBodyPtr body = PickedBody(object);
  return list == il_bodies && body && zkapi::GetBodySolid(body);
}

// For excluded faces the picked one decides and the connected ones follow, as for the base faces
// of a surface insulation but without points. For a body the editor's answer is dropped and true
// returned, so that a removal counts as a change too.
bool BodyInsulationProcess::Toggle(InsulationList list, const IAPIObjectPtr& object) {
  if (list == il_exFaces) {
    const std::vector<IFacePtr> faces = PickedFaces(object);
    if (faces.empty()) return true;
    const bool added = Body()->AddOrRemoveExFace(faces.front());
    if (faces.size() > 1) Body()->AddOrRemoveExFaces(added, faces);
    return true;
  }
  if (list == il_bodies) return Body()->AddOrRemoveBody(PickedBody(object)), true;
  return false;
}

InsulationRefList BodyInsulationProcess::Refs(InsulationList list) {
  const IBodyInsulationObjectParamPtr params = Body()->GetBodyParam();
  if (!params) return {};
  if (list == il_bodies) return params->GetBodies();
  if (list == il_exFaces) return params->GetExFaces();
  return {};
}

void BodyInsulationProcess::Names(InsulationList list, std::vector<std::wstring>& names) {
  if (list == il_bodies) Body()->GetBodiesNames(names);
  if (list == il_exFaces) Body()->GetExFacesNames(names);
}

void BodyInsulationProcess::RemoveAt(InsulationList list, std::size_t index) {
  if (list == il_bodies) Body()->RemoveBodyByIndex(index);
  if (list == il_exFaces) Body()->RemoveExFaceByIndex(index);
}

// Excluded faces alone are no base: at least one body has to be listed before the command can be
// confirmed.
bool BodyInsulationProcess::HasBase() const {
  std::vector<std::wstring> names;
  if (Body()) Body()->GetBodiesNames(names);
  return !names.empty();
}

// ---------------------------------------------------------------- profile

ProfileInsulationProcess::ProfileInsulationProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited)
    : InsulationProcess(std::make_shared<ProfileInsulationEditor>(mng, static_cast<bool>(edited)), kind, edited,
                        kProfileKind) {}

// Chooses the schema for the editor's current type and section again before the command starts,
// which also gives it to the first insulation. The answer is not used: the command starts without
// a suitable schema as well.
bool ProfileInsulationProcess::Run() {
  if (ProfileInsulationEditor* editor = Profile()) {
    std::wstring type, profileType;
    editor->GetCurrentTypes(type, profileType);
    editor->SetCurrentFileName_(type, {profileType});
  }
  return EndOperationProcess::Run();
}

void ProfileInsulationProcess::ShowKindControls() {
  for (int id : {kSchemaTypesList, kSchemaSectionsList})
    InitPropertyControl(IPropertyControlPtr(CreateList()), id, id + 1, id + 2, true, zkNameAlwaysVisible, true);
  // The picture is created between the begin and the end of the group and so belongs to it; a
  // control added after the end would stand outside.
  BeginPropertyGroup(kSchemaPictureGroup, true);
  InitPropertyControl(AddControl(zkControlSlideBox), kSchemaPicture, kSchemaPicture + 1, kSchemaPicture + 2, true,
                      zkNameAlwaysVisible, true);
  EndPropertyGroup();
}

// Selects the row by its position and not by its text, so the value has to be looked up after the
// list is filled.
void ProfileInsulationProcess::FillList(int id, const std::vector<std::wstring>& items, const std::wstring& current) {
  const auto list = ControlAs<zkapi::IPropertyList>(*this, id);
  if (!list) return;
  FillItems(list, items);
  list->SetCurrentIndex(list->GetIndexOfValue(current));
}

// The section names depend on the schema type, so the current types are read first and both lists
// are filled from them. This also undoes a choice for which no schema was found, as the lists then
// return to the schema still in use.
void ProfileInsulationProcess::UpdateKindControls() {
  ProfileInsulationEditor* editor = Profile();
  std::wstring type, profileType;
  editor->GetCurrentTypes(type, profileType);
  std::vector<std::wstring> types, profileTypes;
  editor->GetTypesNames(types);
  editor->GetProfileTypesNames(type, profileTypes);
  FillList(kSchemaTypesList, types, type);
  FillList(kSchemaSectionsList, profileTypes, profileType);
  // The current schema's picture; without one the box keeps what it shows.
  const auto picture = ControlAs<zkapi::IPropertySlideBox>(*this, kSchemaPicture);
  if (picture && !editor->GetCurrentFileName().empty())
    picture->SetPicture(mardune::FragmentPicture(editor->GetCurrentFileName()));
}

// Takes a choice in one of the two schema lists. True is returned even when no suitable schema was
// found, so that the caller refreshes the panel and the lists show the schema in force.
bool ProfileInsulationProcess::ChangeKindControl(int id) {
  ProfileInsulationEditor* editor = Profile();
  const auto list = ControlAs<zkapi::IPropertyList>(*this, id);
  if (!list) return false;
  if (id == kSchemaTypesList) {
    // The first schema of the type for the profiles picked.
    std::vector<std::wstring> profileTypes;
    editor->GetProfileTypesNames(list->GetCurrentValue(), profileTypes);
    // A type without section names is tried with one empty name, so that the editor still makes an
    // attempt for the type.
    editor->SetCurrentFileName_(list->GetCurrentValue(), profileTypes.empty() ? std::vector<std::wstring>{L""} : profileTypes);
    return true;
  }
  // The schema type stays as it is, and the chosen section is the only candidate. Unlike a change
  // of type, no other section is tried in its place.
  if (id == kSchemaSectionsList) {
    std::wstring type, profileType;
    editor->GetCurrentTypes(type, profileType);
    editor->SetCurrentFileName_(type, {list->GetCurrentValue()});
    return true;
  }
  return false;
}

// What is accepted depends on the current schema, so changing the schema also changes which
// profiles can be picked.
bool ProfileInsulationProcess::Accepts(InsulationList list, const IAPIObjectPtr& object) {
  return list == il_profiles && Profile()->IsGoodFormingObject(PickedBody(object));
}

// The editor's answer is passed on as it is. ToggleAny compares the list lengths besides, so a
// removal still refreshes the panel.
bool ProfileInsulationProcess::Toggle(InsulationList list, const IAPIObjectPtr& object) {
  return list == il_profiles && Profile()->AddOrRemoveProfile(PickedBody(object));
}

InsulationRefList ProfileInsulationProcess::Refs(InsulationList list) {
  const IProfileInsulationObjectParamPtr params = Profile()->GetProfileParam();
  return params && list == il_profiles ? params->GetProfiles() : InsulationRefList();
}

void ProfileInsulationProcess::Names(InsulationList list, std::vector<std::wstring>& names) {
  if (list == il_profiles) Profile()->GetProfilesNames(names);
}

void ProfileInsulationProcess::RemoveAt(InsulationList list, std::size_t index) {
  if (list == il_profiles) Profile()->RemoveProfileByIndex(index);
}

// Asks for the names, which are empty without an editor or without profiles. The hint and the
// completeness test both depend on this answer.
bool ProfileInsulationProcess::HasBase() const {
  std::vector<std::wstring> names;
  if (Profile()) Profile()->GetProfilesNames(names);
  return !names.empty();
}
