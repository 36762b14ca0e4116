/*
 * Runs a surface plate or belt command from the host's start call to teardown, leaving the faces,
 * thickness and specification section to the derived command. RunProcess sets up the host process
 * and its panel; each changed control goes to the editor first, and RefreshAll then redraws panel,
 * highlight and phantom from it. EndProcess builds on confirmation and decides whether to start
 * again or tear down. The editor is the shared state: controls write to it and the update methods
 * read it back, so a value has to reach it before a refresh.
 */
#include "plates/SheetProcess.h"

#include "core/Ferrolan.h"
#include "core/FrameworkHelpers.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SharedBeltEditor.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "plates/SheetFinishing.h"
#include "plates/SheetObjectConfig.h"
#include "res/Ferrolan_res.h"

using namespace sheet_ids;

SheetProcess::SheetProcess(ShapeEditorPtr editor, FerrolanProcessType procType, IModelObjectPtr workObject,
                           int command)
    : FerrolanBaseProcess(std::move(editor), procType, std::move(workObject), true), m_command(command) {}

bool SheetProcess::ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) {
  // Another command's button is answered with false and both output flags untouched.
  if (comm != m_command)
    return false;
  const IZelkorDocument3DPtr document = GetDocument();
  checked = document && forDoc && zkapi::SameObject(document, forDoc);
  enable = true;
  return true;
}

bool SheetProcess::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), m_command);
  return true;
}

void SheetProcess::RunProcess() {
  const IZelkorDocument3DPtr document = GetDocument();
  if (document)
    AdviseFrameEvents(document);
  SetProcess(document ? document->CreateProcess() : IProcessPtr());
  const IProcessPtr process = GetProcess();
  CreateDoubleEdit(IProcess3DPtr(process));
  AdviseForManipulator(IProcess3DPtr(process));
  // Hot points, host settings and the property manager all need a live process, so the start ends
  // here without one and StartProcess is not reached.
  if (!process)
    return;
  CreateHotPoints(IProcess3DPtr(process));
  ConfigureHostProcess(process, 1);
  SetLoopProc(true);
  // The parameters are initialised before the property manager is handed to the process; if either
  // is missing, the process is not started.
  if (!InitProcessParam() || !GetPropertyManager())
    return;
  process->SetPropertyManager(GetPropertyManager());
  m_started = StartProcess(false);
}

bool SheetProcess::Run() {
  BaseProcess::Run();
  ShowPhantom(GetEditor() && GetEditor()->IsEditProcess());
  UpdateControls();
  UpdateHighLighting();
  return true;
}

void SheetProcess::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  // Only narrows the base class's answer: a base face cannot enable Enter when the base has
  // refused it.
  m_enterEnable = m_enterEnable && BaseFacesCount() > 0;
}

bool SheetProcess::EndProcess() {
  // True from the base class means the end is already dealt with, so neither build nor teardown
  // follows.
  if (BaseProcess::EndProcess())
    return true;
  const ShapeEditorPtr editor = GetEditor();
  // Taken before the build, so that the decisions below rest on the mode the command was in when
  // the user confirmed.
  const bool creating = editor && !editor->IsEditProcess();
  bool keep = false;
  if (m_confirmed) {
    ResetCurrentSubActiveHotPoint();
    TreeNeedRebuildUtil rebuild(GetDocument(), true);
    if (!CreateObjects())
      keep = true;  // the user's values stay, so that they can be corrected
    else if (creating)
      ResetForNext();
  }
  // A failed build starts again in both modes, with the values kept. After a good build only a
  // creating command in loop mode goes on; an edit, or an end without confirmation, falls through
  // to teardown.
  if (m_confirmed && (keep || (m_loopProc && creating))) {
    StartProcess(true);
    return true;
  }
  TearDown();
  return true;
}

bool SheetProcess::CreateObjects() {
  const ShapeEditorPtr editor = GetEditor();
  if (!editor)
    return false;
  if (editor->CreateObject())
    return true;
  // The reasons are read from the editor's build errors, so they must be reported before another
  // build or reset touches the editor.
  ReportSheetBuildErrors(*editor, GetProcessName());
  return false;
}

void SheetProcess::ResetForNext() {
  const ShapeEditorPtr editor = GetEditor();
  // The finished object is fetched first, because once the editor has created the next one, index
  // 0 no longer stands for it.
  const IModelObjectPtr made(GetUserObjCheckGUID(editor->GetWorkObjectGuid().c_str(), editor->GetObjectByIndex(0)));
  editor->StopEditing();
  editor->CreateNewObjectByConfig();
  BrushObject(made);
  // Comes last, so that no place brought over with the copied values survives into the next
  // object.
  ForgetPlace();
}

void SheetProcess::TearDown() {
  DestroyAndUnAdviseForManipulator();
  DestroyEdit();
  ClearPhantom();
  // The editor is stopped only after manipulator, edit and phantom are gone, and the event
  // subscriptions are ended after that.
  if (const ShapeEditorPtr editor = GetEditor())
    editor->StopEditing();
  UnAdviseFrameEvents();
  TerminateProcessEvents();
  UnAdviseDocEvents();
}

void SheetProcess::RefreshAll() {
  UpdateControls();
  UpdateHighLighting();
  ShowPhantom(false);
}

// ---- section preview and catalogue

void SheetProcess::CreateSectionPreview() {
  const IPropertyControlPtr preview = CreateTextPreview();
  InitPropertyControl(preview, kSectionPreview, 0, 0, true, zkNameAlwaysVisible, true);
  if (const zkapi::SmartPtr<zkapi::IPropertyPreviewText> text{preview})
    text->SetUserMenu(ZelkorAppl::CreateMenu(ID_PLATE_SORT_MENU, GetLibName(), GetResModule()));
}

bool SheetProcess::OnUserMenuCommand(IPropertyControlPtr control, int menuItemId) {
  // False leaves the command to others: only the catalogue item of the preview's own menu is
  // taken.
  if (!control || control->GetId() != kSectionPreview || menuItemId != CM_CHOOSE_SORTAMENT_FROM_TARSA)
    return false;
  SelectFromTarsa();
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool SheetProcess::SelectFromTarsa() {
  const IShapeTarsaParamPtr tarsa = SectionTarsa();
  if (!tarsa)
    return false;
  // A copy taken before the dialog, which works on the same parameter object, so that a cancelled
  // or refused choice can be undone.
  const std::vector<std::uint8_t> kept = tarsa->GetPackedParams();
  std::wstring location = tarsa->GetLocation();
  if (location.empty())
    location = MatRefbookFunc::GetRavelinSheetLocation();
  const auto putBack = [&] {
    // With any other source the catalogue parameters do not describe the sheet, so there is
    // nothing to restore.
    if (SectionSource() == at_Tarsa)
      tarsa->SetPackedParams(kept);
  };
  if (!MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location, lists)) {
    putBack();
    return false;
  }
  const std::optional<double> thickness = CatalogueSheetThickness(tarsa);
  // Both tests come before TakeSheetSection, so thickness, source and material change only for a
  // section that is accepted.
  if (!SharedBeltEditor::IsGoodSortament(tarsa) || !thickness) {
    putBack();
    ZelkorAppl::Error(LoadStr(kNotSheetText));
    return false;
  }
  // The dialog has already put the packed parameters in place; this call brings the object's
  // thickness, source and material into line with them.
  TakeSheetSection(*thickness, tarsa->GetDesignation());
  return true;
}

// ---- properties tab

void SheetProcess::CreatePropertyTab() {
  if (!CreateTab(kPropertiesTab, kPropertiesTab))
    return;
  InitPropertyControl(AddControl(zkControlMarking), kMarking, 30403, 30404, true, zkNameVerticalVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateEdit(zkControlEdit, false, 30301)), kDisplayName, 0, 0, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(true, false)), kUseMaterial, 30350, 30349, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateEdit(zkControlEdit, false, 30301)), kMaterial, 0, 0, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(true, false)), kCreateSpc, 30358, 30359, true,
                      zkNameAlwaysVisible, true);
  const IPropertyListPtr list = CreateList();
  InitPropertyControl(IPropertyControlPtr(list), kSpcSection, 30361, 30362, true, zkNameAlwaysVisible, true);
  if (list) {
    // Stays -1 when the object's section number is not in the list, which leaves no entry
    // selected.
    int current = -1;
    const auto sections = SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart()));
    for (std::size_t i = 0; i < sections.size(); ++i) {
      list->AddItem(sections[i].first);
      if (sections[i].second == SpcSection())
        current = static_cast<int>(i);
    }
    list->SetCurrentIndex(current);
  }
  CreateDisplayGroupControls(false, false);
}

void SheetProcess::UpdatePropertyTab() {
  const ShapeEditorPtr editor = GetEditor();
  if (!editor)
    return;
  std::wstring text;
  if (const IPropertyEditPtr name{GetPropertyControl(kDisplayName)})
    editor->GetDisplayBodyName(text), name->SetText(text);
  if (const IPropertyCheckBoxPtr use{GetPropertyControl(kUseMaterial)}) {
    use->SetChecked(editor->GetUseMaterial());
    // The checkbox is hidden while the object itself is listed in the materials section.
    use->SetVisible(SPCParam::GetTypeBySection(SpcSection()) != spSecMaterials);
  }
  if (const IPropertyEditPtr material{GetPropertyControl(kMaterial)})
    editor->GetMaterialName(text), material->SetText(text);
  UpdateDisplayGroupControls();
  if (const zkapi::SmartPtr<zkapi::IPropertyPreviewText> marking{GetPropertyControl(kMarking)})
    marking->SetText(editor->GetMarking());
  if (const IPropertyCheckBoxPtr spc{GetPropertyControl(kCreateSpc)})
    spc->SetChecked(editor->GetCreateSpcObj());
}

bool SheetProcess::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control || !GetEditor())
    return false;
  RefreshWindowUtil refresh(GetDocument());
  bool result = false;
  bool update = false;
  // Two answers come back: the return value says whether the control belongs to the properties
  // tab, result is what the host is told.
  if (ChangePropertyTabValue(control, result, update)) {
    // Among the tab's controls only the display group can ask for this, so a typed name or marking
    // is stored without redrawing the phantom.
    if (update)
      RefreshAll();
    return result;
  }
  // Reached only by controls the properties tab does not know; a change the command accepts always
  // refreshes everything.
  if (!ChangeOwnControl(control))
    return false;
  RefreshAll();
  return true;
}

bool SheetProcess::ChangePropertyTabValue(const IPropertyControlPtr& control, bool& result, bool& refresh) {
  const ShapeEditorPtr editor = GetEditor();
  if (!control || !editor)
    return false;
  // Set for every control, even one that turns out not to belong here; the caller reads it only
  // when the function returns true.
  result = true;
  switch (control->GetId()) {
    case kSpcSection: {
      const std::wstring chosen = IPropertyListPtr(control) ? IPropertyListPtr(control)->GetCurrentValue() : L"";
      // Names are compared without regard to case and the first match sets the number. A name that
      // matches nothing leaves the section as it was.
      for (const auto& [name, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
        if (ZelkorAppl::CompareNoCase(name, chosen) == 0) {
          SetSpcSection(number);
          break;
        }
      result = false;
      return true;
    }
    case kMaterial:
      editor->SetMaterialName(control->GetValueText());
      return true;
    case kUseMaterial:
      // A checkbox reports its state as text: "1" is ticked, anything else counts as cleared.
      editor->SetUseMaterial(control->GetValueText() == L"1");
      return true;
    case kMarking:
      editor->SetMarking(control->GetValueText());
      return true;
    case kCreateSpc:
      editor->SetCreateSpcObj(control->GetValueText() == L"1");
      return true;
    case kDisplayName:
      editor->SetDisplayBodyName(control->GetValueText());
      return true;
    default:
      break;
  }
  // Tried after the switch, so the identifiers handled there take precedence over the display
  // group's.
  if (ChangeDisplayGroupControlValue(control, refresh)) {
    result = true;
    return true;
  }
  return false;
}
