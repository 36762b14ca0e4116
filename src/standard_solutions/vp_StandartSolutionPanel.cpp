// The panel of the command that applies a standard solution: the solution's
// type, one control per role of base member with its saved hint, the
// parameter rows with their buttons, the knot's objects, the entry's name
// and description, the choice of another solution, and on a second tab the
// bill-of-materials settings of the objects made.
#include <algorithm>
#include <iterator>

#include "core/FrameworkHelpers.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SolutionLibraryDialogs.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"
#include "standard_solutions/vp_StandartSolution.h"

namespace {

// Caption number handed to CreateEdit for the edits of this panel, both the pickable fields and
// the read-only ones.
constexpr int kEditCaption = 30301;
constexpr int kSelectItem = 0;   // the control's own command: pick into it
constexpr int kDeleteItem = 2;   // the delete command of fields and lists
constexpr int kDeleteItemTip = 30313;
constexpr int kEntryGroup = 30346;
// UpdateControls finds this edit again by the same number and fills it from the editor's fragment
// name.
constexpr int kEntryNameEdit = 30347;
// In each of these pairs the first number comes back as buttonId in RowCommand, and the second is
// the image given to AddAdditionalButton.
constexpr int kSaveRowButton = 13624, kSaveRowImage = 57513;
constexpr int kSaveRowAsButton = 13626, kSaveRowAsImage = 57522;
// The plug-in's text, asked for by number: the question before a row is
// replaced.
constexpr int kReplaceRowText = 14304;
// The plug-in's note on a knot object not made because the one it stands on
// is left out, and the tip of the knot-object list's delete button, asked
// for by number.
constexpr int kNotMadeWithText = 14305, kDeleteCurrentTip = 14306;
// A question with the buttons Yes and No, and the answer Yes.
constexpr int kYesNoQuestion = 0x24, kAnswerYes = 6;
constexpr int kDeleteRowButton = 13628, kDeleteRowImage = 63237, kDeleteRowTips = 13629;
constexpr int kRowNameLength = 255;

// A control of a role of base member and the read-only edit with its hint.
struct MemberControl {
  // The id of the control the user picks into, then the numbers of its caption and tip.
  int field, hint, tips;
  // The state that makes picks go to this role; GetObjectTypeByProcState turns it into the role
  // used to read the editor's slots.
  ApplyStdSolState state;
  // The id, caption and tip of the read-only edit that shows the saved hint.
  int tip, tipHint, tipTips;
  bool list;     // the role has a list of slots
  bool enabling;  // the hint edit is enabled only while the solution has a slot of the role
};

// This one table drives the creation, refresh and commands of the member controls, and its order
// is their order on the panel. The state asss_beam stands in two rows, a single field and a list,
// and IsVisibleControl shows at most one of them for a solution type. A row must therefore be
// looked up by its field id, not by its state.
constexpr MemberControl kMembers[] = {
    {IDP_PILLAR, IDS_PILLAR_HINT, IDS_PILLAR_TIPS, asss_pillar, IDP_PILLAR_TIP, IDS_PILLAR_TIP_HINT,
     IDS_PILLAR_TIP_TIPS, false, false},
    {IDP_MAIN_BEAM, IDS_MAIN_BEAM_HINT, IDS_MAIN_BEAM_TIPS, asss_mainBeam, IDP_MAIN_BEAM_TIP, IDS_MAIN_BEAM_TIP_HINT,
     IDS_MAIN_BEAM_TIP_TIPS, false, false},
    {IDP_BEAM, IDS_BEAM_HINT, IDS_BEAM_TIPS, asss_beam, IDP_BEAM_TIP, IDS_BEAM_TIP_HINT, IDS_BEAM_TIP_TIPS, false,
     false},
    {IDP_SAVE_STD_SOLUTION_BEAMS_LIST, IDS_SAVE_STD_SOLUTION_BEAMS_LIST_HINT, IDS_SAVE_STD_SOLUTION_BEAMS_LIST_TIPS,
     asss_beam, IDP_BEAMS_LIST_TIP, IDS_BEAMS_LIST_TIP_HINT, IDS_BEAMS_LIST_TIP_TIPS, true, true},
    {IDP_SAVE_STD_SOLUTION_SEC_BEAMS_LIST, IDS_SAVE_STD_SOLUTION_SEC_BEAMS_LIST_HINT,
     IDS_SAVE_STD_SOLUTION_SEC_BEAMS_LIST_TIPS, asss_secondaryBeam, IDP_SECONDARY_BEAMS_TIP,
     IDS_SECONDARY_BEAMS_TIP_HINT, IDS_SECONDARY_BEAMS_TIP_TIPS, true, true},
    {IDP_LINKS_BASE_OBJ, IDS_LINKS_BASE_OBJ_HINT, IDS_LINKS_BASE_OBJ_TIPS, asss_baseObj, IDP_LINKS_BASE_OBJ_TIP,
     IDS_LINKS_BASE_OBJ_TIP_HINT, IDS_LINKS_BASE_OBJ_TIP_TIPS, false, true},
    {IDP_LINKS_LINK_OBJ, IDS_LINKS_LINK_OBJ_HINT, IDS_LINKS_LINK_OBJ_TIPS, asss_link, IDP_LINKS_LINK_OBJ_TIP,
     IDS_LINKS_LINK_OBJ_TIP_HINT, IDS_LINKS_LINK_OBJ_TIP_TIPS, false, true},
};

// Compares the pickable control's id and not the hint edit's, so a command from a hint edit finds
// no role. The pointer refers to the constant table and stays valid.
const MemberControl* FindMember(int field) {
  for (const MemberControl& member : kMembers)
    if (member.field == field) return &member;
  // Null tells MemberCommand that the control belongs to no role, and OnControlCommand goes on to
  // its other controls.
  return nullptr;
}

// The name a picked member is shown by: its body's, as the host names it.
std::wstring MemberName(const IBodyPtr& body) {
  std::wstring name;
  // Without a body the name stays empty, so writing it into a field clears what the field showed
  // for a removed member.
  if (body) ZelkorAppl::GetObjectName(IAPIObjectPtr(body), false, name);
  return name;
}

// Does nothing when the panel has no control of that id or the control is not an edit.
void SetEditText(PropertyManagerObject& panel, int id, const std::wstring& text) {
  if (const IPropertyEditPtr edit{panel.GetPropertyControl(id)}) edit->SetText(text);
}

// A free function that takes the panel by reference. The edit gets its id here, and the refresh
// methods use that id to fill it later.
void AddReadOnlyEdit(PropertyManagerObject& panel, int id, int hint, int tips, bool visible) {
  const IPropertyEditPtr edit = panel.CreateEdit(zkControlEdit, false, kEditCaption);
  panel.InitPropertyControl(IPropertyControlPtr(edit), id, hint, tips, true, zkNameAlwaysVisible, visible);
  if (edit) edit->SetReadOnly(true);
}

}  // namespace

std::wstring CreateStdSolProc::GetProcessName() { return LoadStr(IDS_APPLY_STD_SOLUTION_PROC_NAME); }
int CreateStdSolProc::GetFirstTabID() { return IDS_APPLY_STD_SOLUTION_TAB; }
int CreateStdSolProc::GetFirstTabBmpImage() { return IDS_APPLY_STD_SOLUTION_TAB; }

// A field and its hint edit share a case, so they appear and vanish together. For example,
// sst_pillar_beam_supp shows the pillar and the beams list, while sst_beam_beam_join shows the
// beams list alone. An id that is not a member control answers false, so this must not be asked
// about the rest of the panel.
bool CreateStdSolProc::IsVisibleControl(std::uint32_t id) const {
  // Without a solution no member is asked for.
  const StdSolutionInserter& editor = GetStandartSolutionEditor();
  // An empty file name is how the panel recognises that no solution is loaded; the type the editor
  // still reports is then ignored.
  const int type = editor.GetFileName().empty() ? sst_unknoun : editor.GetSolutionType();
  switch (id) {
    case IDP_PILLAR:
    // A range test: it depends on the order of the enumerators, so a new type placed between these
    // two would show the pillar as well.
    case IDP_PILLAR_TIP: return type >= sst_pillar_base && type <= sst_pillar_beam_supp;
    case IDP_BEAM:
    case IDP_BEAM_TIP: return type == sst_pillar_beam_join;
    case IDP_SAVE_STD_SOLUTION_BEAMS_LIST:
    case IDP_BEAMS_LIST_TIP: return type == sst_pillar_beam_supp || type == sst_beam_beam_join;
    case IDP_SAVE_STD_SOLUTION_SEC_BEAMS_LIST:
    case IDP_SECONDARY_BEAMS_TIP:
    case IDP_MAIN_BEAM:
    case IDP_MAIN_BEAM_TIP: return type == sst_main_beam_join;
    case IDP_LINKS_BASE_OBJ:
    case IDP_LINKS_BASE_OBJ_TIP:
    case IDP_LINKS_LINK_OBJ:
    case IDP_LINKS_LINK_OBJ_TIP: return type == sst_links;
    default: return false;
  }
}

// ---- building

void CreateStdSolProc::CreateMemberControls() {
  // Controls are made for all the roles, whatever the solution, and only hidden when not needed.
  // Choosing another solution then needs a refresh of visibility, not a rebuilt panel.
  for (const MemberControl& member : kMembers) {
    const bool visible = IsVisibleControl(member.field);
    if (member.list) {
      const IPropertyEditListPtr list = CreateEditList();
      InitPropertyControl(IPropertyControlPtr(list), member.field, member.hint, member.tips, true,
                          zkNameAlwaysVisible, visible);
      // The button's id returns as buttonId in OnControlCommand, where kDeleteItem on a list
      // removes the ticked rows.
      AddAdditionalButton(IPropertyControlPtr(list), kDeleteItem, 0, kDeleteItemTip, 0);
    } else {
      // The check box of this edit serves as the mark of the role being picked;
      // UpdateMemberControls sets it from the process state.
      const IPropertyEditPtr field = CreateEdit(zkControlEditCheckBox, true, kEditCaption);
      InitPropertyControl(IPropertyControlPtr(field), member.field, member.hint, member.tips, true,
                          zkNameAlwaysVisible, visible);
    }
    // Created right after its field so that the hint stands next to the control it explains.
    AddReadOnlyEdit(*this, member.tip, member.tipHint, member.tipTips, visible);
  }
}

// The order of creation gives the order on the panel. Each BeginPropertyGroup needs its
// EndPropertyGroup before the next group starts, otherwise the later controls would land in the
// wrong group.
void CreateStdSolProc::CreateSolutionControls() {
  const IPropertyListPtr rows = CreateList();
  InitPropertyControl(IPropertyControlPtr(rows), IDP_STANDART_SOLUTION_PARAMS_LIST,
                      IDS_STANDART_SOLUTION_PARAMS_LIST_HINT, IDS_STANDART_SOLUTION_PARAMS_LIST_TIPS, true,
                      zkNameAlwaysVisible, true);
  AddAdditionalButton(IPropertyControlPtr(rows), kSaveRowButton, kSaveRowImage, IDS_STANDART_SOLUTION_SAVE_TIPS, 0);
  AddAdditionalButton(IPropertyControlPtr(rows), kSaveRowAsButton, kSaveRowAsImage,
                      IDS_STANDART_SOLUTION_SAVE_AS_TIPS, 0);
  AddAdditionalButton(IPropertyControlPtr(rows), kDeleteRowButton, kDeleteRowImage, kDeleteRowTips, 0);
  const IPropertyEditListPtr objects = CreateEditList();
  InitPropertyControl(IPropertyControlPtr(objects), IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS,
                      IDS_SAVE_STD_SOLUTION_KNOT_OBJECTS_HINT, IDS_SAVE_STD_SOLUTION_KNOT_OBJECTS_TIPS, true,
                      zkNameAlwaysVisible, true);
  AddAdditionalButton(IPropertyControlPtr(objects), kDeleteItem, 0, kDeleteCurrentTip, 0);
  BeginPropertyGroup(param_panel::kPanelGroup, true);
  CreatePlateControls();
  CreateStiffeningPlateControls();
  CreateHolesControls();
  EndPropertyGroup();
  BeginPropertyGroup(kEntryGroup, true);
  AddReadOnlyEdit(*this, kEntryNameEdit, 0, 0, true);
  // A string number doubles as the control's id here; UpdateControls must use the same one to
  // write the description.
  AddReadOnlyEdit(*this, IDS_SAVE_STD_DESCR_EDIT, 0, 0, true);
  EndPropertyGroup();
  const zkapi::SmartPtr<zkapi::IPropertyButtons> select(AddControl(zkControlButton));
  InitPropertyControl(IPropertyControlPtr(select), IDP_APPLY_STD_SOLUTION_SELECT_BTN,
                      IDS_APPLY_STD_SOLUTION_SELECT_BTN_HINT, IDS_APPLY_STD_SOLUTION_SELECT_BTN_TIPS, true,
                      zkNameAlwaysVisible, true);
  // The button has the same id as its control, and OnControlCommand tests the control's id alone.
  if (select) select->AddButton(IDP_APPLY_STD_SOLUTION_SELECT_BTN, LoadStr(IDS_APPLY_STD_SOLUTION_SELECT_BTN_TIPS),
                                false, true);
  BeginPropertyGroup(IDS_SLIDE_GROUPE, true);
  InitPropertyControl(AddControl(zkControlSlideBox), IDP_VIEW, IDP_VIEW_HINT_TIPS, IDP_VIEW_HINT_TIPS, true,
                      zkNameAlwaysVisible, true);
  EndPropertyGroup();
}

void CreateStdSolProc::CreateSpcTab() {
  CreateTab(kPropertiesTabId, kPropertiesTabId);
  const IPropertyCheckBoxPtr spc = CreateCheckBox(true, false);
  // The caption and tip numbers follow the control's id, at plus one and plus two, so the three
  // resource numbers must stay consecutive.
  InitPropertyControl(IPropertyControlPtr(spc), kCreateSpcControl, kCreateSpcControl + 1, kCreateSpcControl + 2,
                      true, zkNameAlwaysVisible, true);
  const IPropertyListPtr sections = CreateList();
  InitPropertyControl(IPropertyControlPtr(sections), kSpcSectionControl, kSpcSectionControl + 1,
                      kSpcSectionControl + 2, true, zkNameAlwaysVisible, true);
  // Starts from the section number held in the solution's parameters. A later choice in the list
  // is written back by OnChangeControlValue.
  FillSpcSectionList(GetStandartSolutionEditor().GetParam().m_sectionSpcNum);
}

void CreateStdSolProc::ShowControls() {
  const IPropertyEditPtr type = CreateEdit(zkControlEdit, false, kEditCaption);
  InitPropertyControl(IPropertyControlPtr(type), IDP_STANDART_SOLUTION_SECTION, IDP_STANDART_SOLUTION_SECTION,
                      IDP_STANDART_SOLUTION_SECTION, true, zkNameAlwaysVisible, true);
  if (type) type->SetReadOnly(true);
  CreateMemberControls();
  CreateSolutionControls();
  CreateSpcTab();
  // Has to come last: the refresh looks controls up by id and skips those not yet created.
  UpdateControls();
}

// ---- refreshing

void CreateStdSolProc::UpdateMemberControls() {
  const StdSolutionInserter& editor = GetStandartSolutionEditor();
  for (const MemberControl& member : kMembers) {
    const bool visible = IsVisibleControl(member.field);
    const StandartSolutionBaseObjectType role = GetObjectTypeByProcState(member.state);
    std::vector<StandartSolutionBaseObject> slots;
    editor.GetBaseObjects(slots, role);
    const bool active = m_processState == member.state;
    if (const IPropertyControlPtr field = GetPropertyControl(member.field)) field->SetVisible(visible);
    // The control's real kind decides the branch: the conversion to a list gives null for a single
    // field, and the edit is tried next.
    if (const IPropertyEditListPtr list{GetPropertyControl(member.field)}) {
      list->ClearItems();
      // Slots still empty get no row, so a row's position can differ from its slot's. With slots
      // A, empty and C, the rows are A and C, and C is row 1 but slot 2.
      for (const StandartSolutionBaseObject& slot : slots)
        if (slot.body) list->AddItem(MemberName(slot.body));
      if (member.state == asss_secondaryBeam) list->SetCurrentIndex(static_cast<int>(m_currentSecBeam));
      list->SetActive(active);
    } else if (const IPropertyEditPtr field{GetPropertyControl(member.field)}) {
      // A role without a list keeps its member in slot 0.
      field->SetText(MemberName(editor.GetBaseObjectBody(role, 0)));
      field->SetChecked(active);
    }
    // Picks the slot whose saved hint is shown: the current one for the two lists, slot 0 for the
    // single fields.
    const std::uint32_t index = member.state == asss_secondaryBeam ? m_currentSecBeam
                                : member.list                      ? m_currentBeam
                                                                   : 0;
    if (const IPropertyEditPtr tip{GetPropertyControl(member.tip)}) {
      tip->SetVisible(visible);
      tip->SetText(editor.GetUserHint(role, index));
      // The slots counted here include the unfilled ones, so the hint is enabled before anything
      // is picked, provided the solution asks for the role at all.
      tip->SetEnabled(!member.enabling || !slots.empty());
    }
  }
}

void CreateStdSolProc::UpdateListsAndRows() {
  StdSolutionInserter& editor = GetStandartSolutionEditor();
  if (const IPropertyEditListPtr objects{GetPropertyControl(IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS)}) {
    // Lists are emptied before they are filled, because a refresh runs after each change and would
    // otherwise add the names again.
    objects->ClearItems();
    for (const std::wstring& name : editor.GetKnotObjectNames()) objects->AddItem(name);
    // kNoObject is 0xFFFFFFFF and is not a row, so it is turned into -1 explicitly, meaning no
    // selection.
    objects->SetCurrentIndex(m_currentObj == kNoObject ? -1 : static_cast<int>(m_currentObj));
    // Knot objects are not picked in the model, so this list is not marked as the one receiving
    // picks.
    objects->SetActive(false);
  }
  if (const IPropertyListPtr rows{GetPropertyControl(IDP_STANDART_SOLUTION_PARAMS_LIST)}) {
    rows->ClearItems();
    const std::vector<std::wstring> names = editor.GetParamTableRowsNames();
    for (const std::wstring& name : names) rows->AddItem(name);
    // The current row is found by its name, not by a stored position, so it stays right after rows
    // are added or removed.
    rows->SetCurrentIndex(rows->GetIndexOfValue(editor.GetCurrentRowName()));
    // The last remaining row cannot be deleted: with one name the button is disabled, with two it
    // is enabled.
    rows->SetAdditionalButtonEnabled(kDeleteRowButton, names.size() > 1);
  }
}

// The picture the solution's document was saved with; none without a
// solution (a failed choice leaves none), so that no other solution's picture
// stays in view.
void CreateStdSolProc::UpdatePicture() {
  const IPropertySlideBoxPtr box{GetPropertyControl(IDP_VIEW)};
  if (!box) return;
  const std::wstring& file = GetStandartSolutionEditor().GetFileName();
  box->SetPicture(file.empty() ? zkapi::Picture() : box->LoadPicture(file));
}

// Rewrites the panel from the editor's state and the current indices, so a handler changes the
// state first and then calls this, directly or through Refresh.
void CreateStdSolProc::UpdateControls() {
  StdSolutionInserter& editor = GetStandartSolutionEditor();
  SetEditText(*this, IDP_STANDART_SOLUTION_SECTION,
              editor.GetFileName().empty() ? std::wstring() : editor.GetCurrentSolutionTypeName());
  UpdateMemberControls();
  UpdateListsAndRows();
  SetEditText(*this, kEntryNameEdit, editor.GetFragmentName());
  SetEditText(*this, IDS_SAVE_STD_DESCR_EDIT, editor.GetFileDescription());
  UpdatePicture();
  if (const IPropertyCheckBoxPtr spc{GetPropertyControl(kCreateSpcControl)})
    spc->SetChecked(editor.GetParam().m_createSpcObj);
  // The base class refreshes the parameter group of the knot object in m_currentObj.
  ParamTableProcess::UpdateControls();
}

// ---- events

bool CreateStdSolProc::OnSelectItem(IPropertyControlPtr control, int index, bool) {
  // A negative index must stop here: cast to unsigned, -1 would become 0xFFFFFFFF.
  if (!control || index < 0) return false;
  switch (control->GetId()) {
    // The row chosen here decides which object the parameter group shows and edits from now on.
    case IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS: m_currentObj = static_cast<std::uint32_t>(index); break;
    case IDP_SAVE_STD_SOLUTION_BEAMS_LIST: m_currentBeam = static_cast<std::uint32_t>(index); break;
    case IDP_SAVE_STD_SOLUTION_SEC_BEAMS_LIST: m_currentSecBeam = static_cast<std::uint32_t>(index); break;
    default: return false;
  }
  // Selecting a row changes what is shown, not the knot, so the panel, highlighting and prompt are
  // renewed and the preview is left alone.
  UpdateControls();
  UpdateHighLighting();
  SetProcessHintAndMenu();
  return true;
}

bool CreateStdSolProc::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control) return false;
  // The base class gets the event first, as it owns the parameter controls; the switch below sees
  // what it did not take.
  if (ParamTableProcess::OnChangeControlValue(control)) {
    Refresh();
    return true;
  }
  StdSolutionInserter& editor = GetStandartSolutionEditor();
  // A reference into the editor, so the assignments below change the solution's parameters
  // directly.
  StandartSolParam& param = editor.GetParam();
  switch (control->GetId()) {
    case IDP_STANDART_SOLUTION_PARAMS_LIST:
      // The list's text is the row's name. The row becomes the working one first, and only then is
      // it applied to the knot objects; in the other order the previous row would be applied.
      editor.ChangeCurrentParams(control->GetValueText());
      editor.ApplyCurrentParams();
      break;
    case kCreateSpcControl:
      if (const IPropertyCheckBoxPtr box{control}) param.m_createSpcObj = box->GetChecked();
      break;
    case kSpcSectionControl: {
      const std::wstring name = control->GetValueText();
      // The list gives back a name, so the section's number is found by comparing names without
      // regard to case. Number and name are stored together to stay in step; when nothing matches,
      // both keep their old values.
      for (const auto& [section, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
        if (ZelkorAppl::CompareNoCase(section, name) == 0) {
          param.m_sectionSpcNum = number;
          param.m_sectionSpcName = name;
          break;
        }
      break;
    }
    // Leaves before Refresh, since a control unknown here has changed nothing.
    default: return false;
  }
  Refresh();
  return true;
}

// Works on the ticked rows of a list, not on the selected one, and answers true if at least one
// slot was emptied. The caller's current index is moved to the first empty slot.
bool CreateStdSolProc::RemovePickedFromList(const IPropertyControlPtr& control, StandartSolutionBaseObjectType role,
                                            std::uint32_t& current) {
  const IPropertyEditListPtr list(control);
  if (!list) return false;
  StdSolutionInserter& editor = GetStandartSolutionEditor();
  std::vector<StandartSolutionBaseObject> slots;
  editor.GetBaseObjects(slots, role);
  // The rows are the filled slots, in their order: a row stands for its
  // member, whatever the member is named (members of one section share a
  // name).
  std::vector<StandartSolutionBaseObject> rows;
  // These are copies, so the row positions stay fixed while the loop below empties slots in the
  // editor. An example: if slot 0 is empty and slots 1 and 2 are filled, ticked row 1 is rows[1],
  // whose sameIndex is 2.
  std::copy_if(slots.begin(), slots.end(), std::back_inserter(rows), [](const auto& slot) { return slot.body; });
  bool removed = false;
  // Bounded by both counts, so a list that holds more rows than there are filled slots cannot
  // index past the end.
  for (int i = 0; i < list->GetItemCount() && i < static_cast<int>(rows.size()); ++i)
    if (list->GetItem(i).checked) {
      editor.HandleBaseObject(rows[i].body, role, rows[i].sameIndex);  // the same body again empties the slot
      removed = true;
    }
  // Read again because the first copy still shows the removed members.
  slots.clear();
  editor.GetBaseObjects(slots, role);
  for (const StandartSolutionBaseObject& slot : slots)
    if (!slot.body) {
      // With slots 0, 1 and 2 filled and the last two removed, this gives 1. If no slot is empty,
      // the index stays as it was.
      current = slot.sameIndex;
      break;
    }
  return removed;
}

// Gives two answers: the return value says whether the control belongs to a role, and handled says
// whether the command did something. A member control with an unknown button returns true with
// handled false, which ends the caller's search without a full refresh.
bool CreateStdSolProc::MemberCommand(int id, int buttonId, bool& handled) {
  const MemberControl* member = FindMember(id);
  if (!member) return false;
  handled = false;
  const StandartSolutionBaseObjectType role = GetObjectTypeByProcState(member->state);
  if (buttonId == kSelectItem) {
    // Sets the role for the next pick and leaves the members already picked in place.
    m_processState = member->state;
    handled = true;
  } else if (buttonId == kDeleteItem && member->list) {
    // The two list roles are beams and secondary beams, so whatever is not asss_beam uses the
    // secondary index. A third list role would need its own index here.
    handled = RemovePickedFromList(GetPropertyControl(id), role,
                                   member->state == asss_beam ? m_currentBeam : m_currentSecBeam);
  } else if (buttonId == kDeleteItem) {
    StdSolutionInserter& editor = GetStandartSolutionEditor();
    // Handing the editor the body the slot already holds empties the slot; the check keeps a null
    // body from being passed.
    if (const IBodyPtr body = editor.GetBaseObjectBody(role, 0)) editor.HandleBaseObject(body, role, 0);
    handled = true;
  }
  return true;
}

namespace {

// Whether the user replaces the row of that name with the working row.
bool AskReplaceRow(const std::wstring& name) {
  const IApplicationPtr app = ZelkorAppl::GetZelkor();
  // Without the application object the answer is no, so the existing row is kept.
  return app && app->MessageBox(ZelkorAppl::FormatText(LoadStr(kReplaceRowText), {name}),
                                kYesNoQuestion) == kAnswerYes;
}

}  // namespace

// Returns true for its own buttons even when the user cancels, so the caller treats the command as
// finished.
bool CreateStdSolProc::RowCommand(int buttonId) {
  StdSolutionInserter& editor = GetStandartSolutionEditor();
  switch (buttonId) {
    // Saves under the current row's name without asking, unlike saving under a typed name.
    case kSaveRowButton: editor.SaveCurrentParams(); return true;
    case kSaveRowAsButton: {
      std::wstring name;
      if (!ZelkorAppl::InputText(LoadStr(IDS_STANDART_SOLUTION_SAVE_AS_PROMPT), kRowNameLength, name)) return true;
      // Another row is replaced only when the user says so.
      const std::vector<std::wstring> rows = editor.GetParamTableRowsNames();
      // An exact comparison with the existing names; a refusal leaves the table as it was.
      if (std::find(rows.begin(), rows.end(), name) != rows.end() && !AskReplaceRow(name)) return true;
      editor.SaveCurrentParamsAs(name);
      return true;
    }
    case kDeleteRowButton:
      // The row that becomes the working one is what the next insertion makes.
      if (editor.RemoveCurrentRow()) editor.ApplyCurrentParams();
      return true;
    default: return false;
  }
}

// The current knot object leaves the insertion (none without a current
// one), and the first becomes current. What stands on the one left out is
// not made either: the journal names it.
void CreateStdSolProc::DeleteCurrentKnotObject() {
  StdSolutionInserter& editor = GetStandartSolutionEditor();
  // Taken before the removal, because the notes below still need the name of the object left out.
  const std::vector<std::wstring> names = editor.GetKnotObjectNames();
  // This also covers kNoObject, which is larger than any real count, and an empty list.
  if (m_currentObj < names.size()) {
    const std::vector<std::wstring> standing = editor.RemoveKnotObjByIndex(m_currentObj);
    for (const std::wstring& name : standing)
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(kNotMadeWithText), {name, names[m_currentObj]}));
  }
  m_currentObj = 0;
}

bool CreateStdSolProc::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control) return false;
  const int id = control->GetId();
  // The base class is asked first; the branches below run only when it answers false.
  bool handled = ParamTableProcess::OnControlCommand(control, buttonId);
  if (handled) {
  } else if (MemberCommand(id, buttonId, handled)) {
  } else if (id == IDP_STANDART_SOLUTION_PARAMS_LIST) {
    handled = RowCommand(buttonId);
  } else if (id == IDP_SAVE_STD_SOLUTION_KNOT_OBJECTS) {
    if (buttonId == kDeleteItem) DeleteCurrentKnotObject();
    handled = true;
  } else if (id == IDP_APPLY_STD_SOLUTION_SELECT_BTN) {
    // The result is not needed: a failed choice can leave the command without a solution, and the
    // panel must show that as well, so the refresh follows in either case.
    SelectStdSolutionFromLib();
    handled = true;
  }
  // A handled command may have changed the knot, so everything is renewed; otherwise the prompt
  // and menu are enough.
  if (handled)
    Refresh();
  else
    SetProcessHintAndMenu();
  return handled;
}
