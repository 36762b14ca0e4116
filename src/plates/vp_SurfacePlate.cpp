/*
 * Lets the user lay a plate on picked faces: each accepted click goes to the editor, which adds
 * the face or takes it out again, and the panel, phantom and highlighting are then redrawn from
 * the editor's state. The plate's data stay in the editor; the process itself holds the picking
 * state and the index of the face selected in the list. Picking works only in state spls_faces.
 * The small overrides near the top answer the shared sheet command's questions about section,
 * thickness and faces, mostly by passing them on to the editor.
 */
#include "plates/vp_SurfacePlate.h"

#include "core/Ferrolan.h"
#include "core/ObjectKinds.h"
#include "gemkern/ModelExtent.h"
#include "mardune/ObjectLookup.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "plates/PlateStructEditor.h"
#include "plates/SurfacePlateEditor.h"
#include "res/Ferrolan_res.h"

using namespace surface_ids;

// A non-empty object means an existing plate is being edited, and the editor is told so by the
// flag. An empty one starts a new plate. The command number is the same in both cases.
SurfacePlateProcess::SurfacePlateProcess(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                                         IModelObjectPtr object)
    : SheetProcess(std::make_shared<SurfacePlateEditor>(owner, static_cast<bool>(object)), procType, object,
                   kCommand) {}

void CreateSurfacePlate(std::shared_ptr<ShapeMng> mng) { RunSheetProcess<SurfacePlateProcess>(mng, ptCreateSurfacePlate); }

// The cast gives null when the editor is absent or of another kind, which is why most callers test
// the result before use.
SurfacePlateEditor* SurfacePlateProcess::GetSurfacePlateEditor() const {
  return dynamic_cast<SurfacePlateEditor*>(GetEditor().get());
}

std::wstring SurfacePlateProcess::GetProcessName() { return LoadStr(IDS_SURFACE_PLATE_PROCESS_NAME); }

void SurfacePlateProcess::GetBrushObjectGUIDs(std::set<std::wstring>& guids) { guids.insert(SURFACEPLATE_GUID); }

std::size_t SurfacePlateProcess::BaseFacesCount() {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  return editor ? editor->GetBaseFaces().size() : 0;
}

// Empties the base-face list and returns to face picking, so that the next click starts a new set
// of faces instead of adding to the old one.
void SurfacePlateProcess::ForgetPlace() {
  if (const ISurfacePlateObjectParamPtr plate = GetSurfacePlateEditor()->GetWorkPlateParam())
    plate->SetBaseFaces({});
  m_processState = spls_faces;
}

// A section that arrives this way counts as a catalogue one: the type is set to at_Tarsa together
// with the thickness and material, so that the three describe the same sheet.
void SurfacePlateProcess::TakeSheetSection(double thick, const std::wstring& material) {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  editor->SetThick(thick);
  editor->SetAssortmentType(at_Tarsa);
  editor->SetMaterialName(material);
}

IShapeTarsaParamPtr SurfacePlateProcess::SectionTarsa() {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  return editor ? editor->GetSectionTarsaParams() : nullptr;
}

AssortmentType SurfacePlateProcess::SectionSource() {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  return editor ? editor->GetAssortmentType() : at_Unknown;
}

// Without an editor the answer is 0xFFFFFFFF and not 0, so a caller can tell that case from
// section number 0.
std::uint32_t SurfacePlateProcess::SpcSection() {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  return editor ? editor->GetSpcSectionNumber() : 0xFFFFFFFFu;
}

void SurfacePlateProcess::SetSpcSection(std::uint32_t section) {
  if (SurfacePlateEditor* editor = GetSurfacePlateEditor())
    editor->SetSectionNum(section);
}

// ---- picking

bool SurfacePlateProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  // Objects that are not model objects are turned down here, as is everything while the command is
  // not picking faces.
  const IModelObjectPtr model(object);
  if (!model || m_processState != spls_faces)
    return false;
  const zkObj3dTypeEnum type = model->GetObjectType();
  // A face of the plate being edited (or of what stands on it) would have
  // the plate laid on itself.
  highlight = (type == o3d_face || type == o3d_surface) &&
              !ZelkorAppl::StandsOn(GetDocument(), model, GetEditor()->GetObjectByIndex(0));
  return highlight;
}

bool SurfacePlateProcess::MouseDown(IAPIObjectPtr object) {
  // The active hot point and the click flag are dropped before the state is tested, so a click
  // that picks nothing clears them too.
  ResetCurrentSubActiveHotPoint();
  m_clickFlag = false;
  if (m_processState != spls_faces)
    return false;
  if (SurfacePlateEditor* editor = GetSurfacePlateEditor())
    editor->AddOrRemoveBaseFace(IModelObjectPtr(object));
  // The editor has changed its list by now; panel, phantom and highlighting each read it again.
  // Called before the change, they would show the previous set of faces.
  UpdateControls();
  ShowPhantom(false);
  UpdateHighLighting();
  return true;
}

void SurfacePlateProcess::UpdateHighLighting() {
  const std::shared_ptr<Highlighter> highlighter = GetHighlighter();
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  if (!highlighter || !editor)
    return;
  // Old marks are wiped first, since a face just taken out of the list would otherwise stay
  // coloured. The faces still in the list are then marked again, the current one in its own
  // colour. m_currentFace starts at 0xFFFFFFFF, which matches no index, so nothing stands out
  // until a list item is selected.
  highlighter->UnChooseAll(zkChMAllColors);
  highlighter->UnSelectAll();
  const std::vector<IModelObjectPtr> faces = editor->GetBaseFaces();
  for (std::size_t i = 0; i < faces.size(); ++i)
    if (faces[i])
      highlighter->ChooseObject(faces[i], i == m_currentFace ? zkChMLevel1Color2 : zkChMLevel1ColorBase);
}

// ---- panel

void SurfacePlateProcess::ShowControls() {
  // The fields are only created here. The closing UpdateControls fills them, so it has to come
  // after the last control and the properties tab exist.
  CreateSectionPreview();
  const IPropertyEditPtr thick = CreateEditLength();
  InitPropertyControl(IPropertyControlPtr(thick), kThickness, 30577, 30578, true, zkNameAlwaysVisible, true);
  if (thick) {
    // As a flat plate's: a plate of less has no mass worth the name.
    thick->SetRange(PlateStructEditor::kLeastThickness, Math::modelExtent);
    SetPredefineNumber(IPropertyControlPtr(thick), 1);
    AddAdditionalCheckButton(IPropertyControlPtr(thick), kDirectionButton, 63266, 63263, 63257, 30598, 0);
  }
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(false, true)), kSymmetric, 30580, 30581, true,
                      zkNameAlwaysVisible, true);
  CreateSeparator(zkSeparatorLine);
  const IPropertyControlPtr faces(CreateEditList());
  InitPropertyControl(faces, kBaseFaces, 30600, 30601, true, zkNameVerticalVisible, true);
  // The list's delete button takes out the ticked faces.
  AddAdditionalButton(faces, zkListItemDelete, 0, 30313, 0);
  CreatePropertyTab();
  UpdateControls();
}

void SurfacePlateProcess::UpdateControls() {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  if (!editor)
    return;
  const AssortmentType source = editor->GetAssortmentType();
  if (const zkapi::SmartPtr<zkapi::IPropertyPreviewText> preview{GetPropertyControl(sheet_ids::kSectionPreview)}) {
    std::wstring material;
    editor->GetMaterialName(material);
    // An imported section is shown by a fixed text; for the other sources the material name stands
    // for the section.
    preview->SetText(source == at_Import ? LoadStr(IDS_IMPORT_ASSORTMENT) : material);
  }
  const PlateThickDirection direction = editor->GetThickDir();
  if (const IPropertyEditPtr thick{GetPropertyControl(kThickness)}) {
    thick->SetValue(editor->GetThick());
    ShowThickDirectionButton(IPropertyControlPtr(thick), kDirectionButton, direction);
  }
  if (const IPropertyCheckBoxPtr symmetric{GetPropertyControl(kSymmetric)})
    symmetric->SetChecked(direction == spbd_both);
  const zkapi::SmartPtr<zkapi::IPropertyEditList> list{GetPropertyControl(kBaseFaces)};
  if (!list)
    return;
  // The list is lit as the active field while faces are being picked, and hidden altogether for an
  // imported section.
  list->SetActive(m_processState == spls_faces);
  list->SetVisible(source != at_Import);
  list->ClearItems();
  std::vector<std::wstring> names;
  std::vector<bool> missing;
  // The two vectors run in parallel: missing[i] tells whether the face called names[i] can no
  // longer be found, and its item is marked so.
  editor->GetBaseFacesNames(names, missing);
  for (std::size_t i = 0; i < names.size(); ++i)
    list->SetItemMissing(list->AddItem(names[i]), missing[i]);
  UpdatePropertyTab();
}

bool SurfacePlateProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  if (!control || !editor)
    return false;
  RefreshWindowUtil refresh(GetDocument());
  switch (control->GetId()) {
    case sheet_ids::kSectionPreview:
      if (SelectFromTarsa())
        RefreshAll();
      return true;
    case kThickness: {
      if (buttonId != kDirectionButton)
        return false;
      // A symmetric plate has no side to swap, so the button does nothing but still counts as
      // handled. Otherwise each press flips between spbd_direct and spbd_back.
      const PlateThickDirection direction = editor->GetThickDir();
      if (direction == spbd_both)
        return true;
      editor->SetThickDir(direction == spbd_direct ? spbd_back : spbd_direct);
      RefreshAll();
      return true;
    }
    case kBaseFaces: {
      if (buttonId == 0) {
        m_processState = spls_faces;
        UpdateControls();
        UpdateHighLighting();
        return true;
      }
      if (buttonId != 2)
        return false;
      const zkapi::SmartPtr<zkapi::IPropertyEditList> list{control};
      // From the highest index down, so that each index still names the face
      // its item shows.
      for (int i = list ? list->GetItemCount() - 1 : -1; i >= 0; --i)
        if (list->GetItem(i).checked)
          editor->RemoveBaseFaceByIndex(static_cast<std::size_t>(i));
      RefreshAll();
      return true;
    }
    default:
      return false;
  }
}

bool SurfacePlateProcess::ChangeOwnControl(const IPropertyControlPtr& control) {
  SurfacePlateEditor* editor = GetSurfacePlateEditor();
  switch (control->GetId()) {
    case kThickness:
      if (const IPropertyEditPtr edit{control})
        editor->SetThick(edit->GetValue());
      return true;
    // Clearing the box gives spbd_direct whichever side was set before it was ticked; the earlier
    // side is not remembered.
    case kSymmetric:
      if (const IPropertyCheckBoxPtr symmetric{control})
        editor->SetThickDir(symmetric->GetChecked() ? spbd_both : spbd_direct);
      return true;
    default:
      return false;
  }
}

bool SurfacePlateProcess::OnSelectItem(IPropertyControlPtr control, int index, bool selected) {
  if (!control || control->GetId() != kBaseFaces)
    return false;
  // Only a selection moves the current face. A deselection leaves the index as it was.
  if (selected)
    m_currentFace = static_cast<std::uint32_t>(index);
  return true;
}
