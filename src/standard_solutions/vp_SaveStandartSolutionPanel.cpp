// The panel of the save-standard-solution command: one table of its
// controls (id, texts, what they show, the role and the solution types they
// show for) drives making, refreshing and the user's changes.
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"
#include "standard_solutions/vp_SaveStandartSolution.h"

namespace {

constexpr int kNameGroup = 30346;
constexpr int kNameEdit = 30347;
constexpr int kEditCheckCaption = 30301;
constexpr int kRemoveCommand = zkListItemDelete;
constexpr int kSelectCommand = zkListItemActivate;
constexpr int kRemoveTip = 30313;
constexpr int kNameEmptyMessage = 30399;
constexpr int kNameBadMessage = 30409;
// A solution name is a file name inside the library.
constexpr const wchar_t* kNamePattern = L"^[^\\\\/:*?\"<>|]+$";

// The kind decides which control ShowControls makes and what UpdateControls writes into it.
// OnControlCommand accepts commands from Field and List only.
enum class Kind {
  Field,    // the name of a single role's member (an edit with a check box)
  Tip,      // the hint of a single role
  List,     // the names of a list role's members
  ListTip,  // the hint of the current row of a list role
};

// Gives each type its own bit, so a set of types fits in one number: a type with value 3 becomes 1
// << 3 = 8. The value must be at least 0 and below the width of unsigned.
constexpr unsigned TypeBit(StandartSolutionType type) { return 1u << static_cast<unsigned>(type); }
constexpr unsigned kPillarTypes = TypeBit(sst_pillar_base) | TypeBit(sst_pillar_beam_join) | TypeBit(sst_pillar_beam_supp);
// Beams are a list for these types but a single field for sst_pillar_beam_join, so the beam role
// has two pairs of rows in the table below, and no type shows both.
constexpr unsigned kBeamListTypes = TypeBit(sst_pillar_beam_supp) | TypeBit(sst_beam_beam_join);

struct RoleControl {
  int id;
  int hint;
  int tips;
  Kind kind;
  StandartSolutionBaseObjectType role;
  unsigned types;  // the solution types it shows for
};

// Controls are created in this order. Each member control is followed by its hint control with the
// same role and types, so the two appear and disappear together. Ids must be unique, since the
// lookup stops at the first match.
const RoleControl kRoleControls[] = {
    {IDP_PILLAR, 13564, 13565, Kind::Field, ssbt_pillar, kPillarTypes},
    {IDP_PILLAR_TIP, 13570, 13571, Kind::Tip, ssbt_pillar, kPillarTypes},
    {IDP_MAIN_BEAM, 13588, 13589, Kind::Field, ssbt_mainBeam, TypeBit(sst_main_beam_join)},
    {IDP_MAIN_BEAM_TIP, 13591, 13592, Kind::Tip, ssbt_mainBeam, TypeBit(sst_main_beam_join)},
    {IDP_BEAM, 13567, 13568, Kind::Field, ssbt_beam, TypeBit(sst_pillar_beam_join)},
    {IDP_BEAM_TIP, 13573, 13574, Kind::Tip, ssbt_beam, TypeBit(sst_pillar_beam_join)},
    {IDP_SAVE_STD_SOLUTION_BEAMS_LIST, 13576, 13577, Kind::List, ssbt_beam, kBeamListTypes},
    {IDP_BEAMS_LIST_TIP, 13585, 13586, Kind::ListTip, ssbt_beam, kBeamListTypes},
    {IDP_SAVE_STD_SOLUTION_SEC_BEAMS_LIST, 13579, 13580, Kind::List, ssbt_secondaryBeam, TypeBit(sst_main_beam_join)},
    {IDP_SECONDARY_BEAMS_TIP, 13582, 13583, Kind::ListTip, ssbt_secondaryBeam, TypeBit(sst_main_beam_join)},
    {IDP_LINKS_BASE_OBJ, 13598, 13599, Kind::Field, ssbt_baseObj, TypeBit(sst_links)},
    {IDP_LINKS_BASE_OBJ_TIP, 13601, 13602, Kind::Tip, ssbt_baseObj, TypeBit(sst_links)},
    {IDP_LINKS_LINK_OBJ, 13604, 13605, Kind::Field, ssbt_link, TypeBit(sst_links)},
    {IDP_LINKS_LINK_OBJ_TIP, 13607, 13608, Kind::Tip, ssbt_link, TypeBit(sst_links)},
};

// The icon code and text of each solution type, by type.
const std::pair<int, int> kSolutionTypes[] = {
    {0xE05B, IDS_SST_PILLAR_BASE},    {0xE05C, IDS_SST_PILLAR_BEAM_JOIN}, {0xE05D, IDS_SST_PILLAR_BEAM_SUPPORT},
    {0xE05E, IDS_SST_MAIN_BEAM_JOIN}, {0xE05F, IDS_SST_BEAM_BEAM_JOIN},   {0xE061, IDS_SST_LINKS},
};

// Null for controls outside the table, such as the type list, the knot list and the name edit;
// callers use that to tell them apart.
const RoleControl* FindRoleControl(int id) {
  for (const RoleControl& control : kRoleControls)
    if (control.id == id) return &control;
  return nullptr;
}

bool IsVisibleControl(const RoleControl& control, StandartSolutionType type) {
  // The range test has to come first, because shifting by a negative or too large amount is
  // undefined.
  return type >= sst_pillar_base && type <= sst_links && (control.types & TypeBit(type)) != 0;
}

// Reverse of GetObjectTypeByProcState: role 3 becomes state 5, ssss_secondaryBeam. Meant for real
// roles, not for ssbt_unknown.
SaveStdSolState StateOfRole(StandartSolutionBaseObjectType role) {
  return static_cast<SaveStdSolState>(static_cast<std::int32_t>(role) + ssss_pillar);
}

// The ticked rows of a list.
std::vector<std::size_t> MarkedRows(const IPropertyListPtr& list) {
  // A null list simply yields no rows, so the caller needs no separate test.
  std::vector<std::size_t> rows;
  for (int i = 0; list && i < list->GetItemCount(); ++i)
    if (list->GetItem(i).checked) rows.push_back(static_cast<std::size_t>(i));
  return rows;
}

// The list must not be null; both callers check it. A current row beyond the end, as after a
// removal, is not applied.
void FillList(const IPropertyEditListPtr& list, const std::vector<std::wstring>& rows, std::uint32_t current,
              bool active) {
  list->ClearItems();
  for (const std::wstring& row : rows) list->AddItem(row);
  if (current < rows.size()) list->SetCurrentIndex(static_cast<int>(current));
  list->SetActive(active);
}

}  // namespace

void SaveStdSolProc::ShowControls() {
  IPropertyListPtr types(AddControl(zkControlBmpList));
  InitPropertyControl(types, IDP_STANDART_SOLUTION_SECTION, 13561, 13562, true, zkNameAlwaysVisible, true);
  // An item's index is later cast to the solution type, and the type is used as the index to
  // select, so the items must be added in the order of the enumeration.
  for (const auto& [icon, text] : kSolutionTypes)
    if (types) types->AddItem(LoadStr(text), icon);
  // Controls are made for every type at once, and UpdateControls hides those that do not apply.
  // Changing the type then needs no rebuilding.
  for (const RoleControl& control : kRoleControls) {
    IPropertyControlPtr made;
    if (control.kind == Kind::Field) made = CreateEdit(zkControlEditCheckBox, false, kEditCheckCaption);
    if (control.kind == Kind::Tip || control.kind == Kind::ListTip) made = CreateEdit(zkControlEdit);
    if (control.kind == Kind::List) made = CreateEditList();
    InitPropertyControl(made, control.id, control.hint, control.tips, true, zkNameAlwaysVisible, true);
    if (control.kind == Kind::List) AddAdditionalButton(made, kRemoveCommand, 0, kRemoveTip, 0);
  }
  IPropertyControlPtr knot = CreateEditList();
  InitPropertyControl(knot, IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS, 13487, 13488, true, zkNameAlwaysVisible, true);
  AddAdditionalButton(knot, kRemoveCommand, 0, kRemoveTip, 0);
  BeginPropertyGroup(kNameGroup, true);
  IPropertyEditPtr name = CreateEdit(zkControlEdit);
  // The name and the description carry no hint or tips of their own.
  InitPropertyControl(name, kNameEdit, 0, 0, true, zkNameAlwaysVisible, true);
  // The pattern needs at least one character and refuses path separators and wildcards: "A-1"
  // passes, "A/1" does not.
  if (name) name->SetValidator(kNamePattern, kNameEmptyMessage, kNameBadMessage);
  InitPropertyControl(CreateEdit(zkControlEdit), IDS_SAVE_STD_DESCR_EDIT, 0, 0, true, zkNameAlwaysVisible, true);
  EndPropertyGroup();
  // Comes after all controls exist, because it finds them by id and passes over those it cannot
  // find.
  UpdateControls();
  SetProcessHintAndMenu();
}

void SaveStdSolProc::UpdateControls() {
  const StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!saver) return;
  const StandartSolutionType type = saver->GetSolutionType();
  if (IPropertyListPtr types{GetPropertyControl(IDP_STANDART_SOLUTION_SECTION)}) types->SetCurrentIndex(type);
  for (const RoleControl& control : kRoleControls) {
    const IPropertyControlPtr made = GetPropertyControl(control.id);
    if (!made) continue;
    const bool visible = IsVisibleControl(control, type);
    made->SetVisible(visible);
    // A hidden control keeps its old text, which is replaced as soon as a type that shows it is
    // chosen.
    if (!visible) continue;
    // The check box of a field and the active mark of a list both show which role the next pick
    // goes to.
    const bool active = m_processState == StateOfRole(control.role);
    const std::vector<std::wstring> names = saver->GetBaseObjectsNames(control.role);
    // Matters for the two list roles only; the branches for single roles do not use it.
    const std::uint32_t row = control.role == ssbt_beam ? m_currentBeam : m_currentSecBeam;
    // Converting to the edit or list interface gives null for the wrong kind of control, so each
    // branch runs only on a control it can fill.
    if (IPropertyEditPtr edit{made}; edit && control.kind == Kind::Field) {
      edit->SetText(names.empty() ? std::wstring() : names.front());
      edit->SetChecked(active);
    } else if (edit && control.kind == Kind::Tip) {
      edit->SetText(saver->GetUserHint(control.role, 0));
    } else if (edit && control.kind == Kind::ListTip) {
      edit->SetText(saver->GetUserHint(control.role, row));
      // With no member in the role there is no row a hint could belong to, so the edit is
      // disabled.
      edit->SetEnabled(saver->GetBaseObjectIndex(control.role, 0) != StdSolutionSaver::kNoIndex);
    } else if (IPropertyEditListPtr list{made}) {
      FillList(list, names, row, active);
    }
  }
  // The knot list is not in the table because it is shown for every solution type.
  if (IPropertyEditListPtr knot{GetPropertyControl(IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS)}) {
    std::vector<std::wstring> names;
    for (const IModelObjectPtr& object : KnotObjectsInOrder()) {
      std::wstring name;
      ZelkorAppl::GetObjectName(IAPIObjectPtr(object), false, name);
      // An object without a name still gets a row. Leaving it out would shift the later rows, and
      // a ticked row would then stand for the wrong object.
      names.push_back(name);
    }
    FillList(knot, names, m_currentKnotObj, m_processState == ssss_knotObjects);
  }
  if (IPropertyEditPtr name{GetPropertyControl(kNameEdit)}) name->SetText(saver->GetSolName());
  if (IPropertyEditPtr text{GetPropertyControl(IDS_SAVE_STD_DESCR_EDIT)}) text->SetText(saver->GetFileDescription());
}

bool SaveStdSolProc::OnChangeControlValue(IPropertyControlPtr control) {
  StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!control || !saver) return false;
  const int id = control->GetId();
  const IPropertyEditPtr edit(control);
  if (id == IDS_SAVE_STD_DESCR_EDIT && edit) {
    saver->SetFileDescription(edit->GetText());
  } else if (id == kNameEdit && edit) {
    saver->SetSolName(edit->GetText());
  } else if (id == IDP_STANDART_SOLUTION_SECTION) {
    const IPropertyListPtr types(control);
    const int chosen = types ? types->GetCurrentIndex() : -1;
    // The index is checked before the cast. No selection gives -1 and returns with the picks and
    // the old type untouched.
    if (chosen < sst_pillar_base || chosen > sst_links) return false;
    // The type is set before the reset, and the start state is read from it last: choosing links
    // leads to ssss_baseObj. The row numbers return to 0 because the members they pointed to
    // belonged to the previous choice.
    saver->SetSolutionType(static_cast<StandartSolutionType>(chosen));
    saver->Reset();
    m_currentKnotObj = m_currentBeam = m_currentSecBeam = 0;
    SetProcessState(StartStateOfType(saver->GetSolutionType(), m_processState));
  } else if (const RoleControl* tip = FindRoleControl(id); tip && edit && tip->kind == Kind::Tip) {
    // Hints return at once without a refresh, so the edit being typed in is not filled again.
    saver->SetUserHint(tip->role, 0, edit->GetText());
    return true;
  } else if (tip && edit && tip->kind == Kind::ListTip) {
    // Must choose the row exactly as UpdateControls does, or a hint would be stored with another
    // beam than the one it is shown for. With m_currentBeam 2 the text goes to the third beam.
    saver->SetUserHint(tip->role, tip->role == ssbt_beam ? m_currentBeam : m_currentSecBeam, edit->GetText());
    return true;
  } else {
    return false;
  }
  // Reached by the description, the name and the type, after which Enter and the panel are worked
  // out again.
  Refresh();
  return true;
}

bool SaveStdSolProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  StdSolutionSaver* saver = GetStandartSolutionEditor();
  if (!control || !saver) return false;
  const int id = control->GetId();
  const RoleControl* role = FindRoleControl(id);
  const bool knotList = id == IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS;
  // After this line role is null only for the knot list. The code below relies on that when it
  // uses role without another test.
  if (!knotList && (!role || role->kind == Kind::Tip || role->kind == Kind::ListTip)) return false;
  if (buttonId == kSelectCommand) {
    // Activating a control changes what the next pick means. This is how the user returns to an
    // earlier role, or goes on to the knot for types that stay on their beams.
    SetProcessState(knotList ? ssss_knotObjects : StateOfRole(role->role));
  } else if (buttonId == kRemoveCommand && role && role->kind == Kind::Field) {
    // The member of the field's own role goes, whatever is being picked now.
    // Members are taken out as the objects the rows stand for, not by their
    // names: members of one section share a name.
    if (const IBodyPtr body = saver->GetBaseObjectBody(role->role, 0)) saver->HandleBaseObject(body, role->role);
  } else if (buttonId == kRemoveCommand) {
    const std::vector<std::size_t> rows = MarkedRows(IPropertyListPtr(control));
    // Nothing ticked means nothing changed, so no refresh is needed.
    if (rows.empty()) return false;
    if (knotList) {
      // All ticked rows are turned into objects before the first one is removed, since each
      // removal moves the later rows up. With rows 1 and 2 ticked, removing row 1 first would make
      // position 2 stand for the former row 3.
      const std::vector<IModelObjectPtr> objects = KnotObjectsInOrder();
      std::vector<IModelObjectPtr> marked;
      for (std::size_t row : rows)
        if (row < objects.size()) marked.push_back(objects[row]);
      // An operation ticked with its object has left with it already.
      for (const IModelObjectPtr& object : marked)
        if (saver->GetKnotObjectIndex(object) != StdSolutionSaver::kNotInKnot) saver->HandleKnotObject(object);
    } else {
      // Same approach as for the knot: bodies are collected first, and rows without a record or a
      // body are passed over.
      std::vector<StandartSolutionBaseObject> records;
      saver->GetBaseObjects(records, role->role);
      std::vector<IBodyPtr> marked;
      for (std::size_t row : rows)
        if (row < records.size() && records[row].body) marked.push_back(records[row].body);
      // Handing over a body the role already holds takes it out, just as a second click in the
      // model does.
      for (const IBodyPtr& body : marked) saver->HandleBaseObject(body, role->role);
    }
  } else {
    return false;
  }
  // Removal leaves the picking state as it was; unlike MouseDown, this method does not call
  // CalcProcessState.
  Refresh();
  return true;
}

bool SaveStdSolProc::OnSelectItem(IPropertyControlPtr control, int index, bool) {
  // A negative index must not reach the casts below, where -1 would turn into 4294967295.
  if (!control || index < 0) return false;
  switch (control->GetId()) {
    case IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS: m_currentKnotObj = static_cast<std::uint32_t>(index); break;
    case IDP_SAVE_STD_SOLUTION_BEAMS_LIST: m_currentBeam = static_cast<std::uint32_t>(index); break;
    case IDP_SAVE_STD_SOLUTION_SEC_BEAMS_LIST: m_currentSecBeam = static_cast<std::uint32_t>(index); break;
    default: return false;
  }
  // The hint edit of a list shows the hint of its current row.
  UpdateControls();
  // The colour of the current member moves only if the list belongs to the role being picked,
  // because the position methods look at the state first.
  UpdateHighLighting();
  return true;
}
