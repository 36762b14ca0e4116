// The panel of the plate command: its three tabs, their refresh from the
// plate under edit, and the changes and commands the user gives through it.
#include <algorithm>

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "plates/PlatePointRefs.h"
#include "plates/vp_PlateStruct.h"
#include "zkapi/panel_row.h"
#include "res/Ferrolan_res.h"
#include "gemkern/ModelExtent.h"

using namespace plate_ids;

namespace {

// The lengths the fields take: within the model extent.
constexpr double kLargest = Math::modelExtent;
// These shared control ids get local names so that the switch in OnChangeControlValue can treat
// them like the plate's own. ShowControls creates none of them by itself.
constexpr int kMarking = kMarkingControl;
constexpr int kDisplayName = kDisplayNameControl;
constexpr int kUseMaterial = kUseMaterialControl;
constexpr int kMaterial = kMaterialControl;
constexpr int kCreateSpc = kCreateSpcControl;
constexpr int kSpcSection = kSpcSectionControl;
constexpr int kSortMenu = 13593;           // ID_PLATE_SORT_MENU
constexpr int kAutoDetectText = IDS_OBJECT_AUTO_DETECT;  // an empty selection field: "Not set"
constexpr int kNotSheetError = 30609;
constexpr int kImportText = IDS_IMPORT_ASSORTMENT;

// Looks up a control by id and asks it for the interface T. The result may be null, so the refresh
// code tests it before use and skips a control that is absent.
template <class T>
zkapi::SmartPtr<T> ControlAs(PropertyManagerObject& panel, int id) {
  return zkapi::SmartPtr<T>(panel.GetPropertyControl(id));
}

}  // namespace

// ---- building the panel

void PlateStructProc::ShowControls() {
  if (!m_controls) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  // True only for a control that was both created and initialised, so the ranges, buttons and
  // menus that follow are never set on a null control.
  const auto init = [&](const IPropertyControlPtr& control, int id, int hint, int tips) {
    return control && InitPropertyControl(control, id, hint, tips, true, zkNameAlwaysVisible, true);
  };
  if (const IPropertyControlPtr preview = CreateTextPreview(); init(preview, kPreview, 0, 0))
    if (zkapi::SmartPtr<zkapi::IPropertyPreviewText> text{preview})
      text->SetUserMenu(ZelkorAppl::CreateMenu(kSortMenu, GetLibName(), GetResModule()));
  if (const IPropertyEditPtr thickness = CreateEditLength(); init(IPropertyControlPtr(thickness), kThickness, 30577, 30578)) {
    // A plate has a thickness: the field refuses 0 as any value out of its
    // range (it used to take it and go on showing the old thickness).
    thickness->SetRange(PlateStructEditor::kLeastThickness, kLargest);
    SetPredefineNumber(IPropertyControlPtr(thickness), 1);
    AddAdditionalCheckButton(IPropertyControlPtr(thickness), kDirectionButton, 63266, 63263, 63257, 30598, 0);
  }
  init(IPropertyControlPtr(CreateCheckBox(false, true)), kSymmetric, 30580, 30581);
  CreateSeparator(zkSeparatorDownName);
  // Length, swap and width are kept in variables of the whole method, not of their if statements,
  // because the row built further down gathers all three.
  const IPropertyEditPtr length = CreateEditLength();
  if (init(IPropertyControlPtr(length), kLength, 13116, 13117)) {
    length->SetRange(PlateStructEditor::kLeastSize, kLargest);
    SetPredefineNumber(IPropertyControlPtr(length), 2);
  }
  const IPropertyEditPtr width = CreateEditLength();
  if (init(IPropertyControlPtr(width), kWidth, 30117, 30118)) {
    width->SetRange(PlateStructEditor::kLeastSize, kLargest);
    SetPredefineNumber(IPropertyControlPtr(width), 3);
  }
  const IPropertyMultiButtonPtr swap = CreateMultiButton(zkControlMultiButton, false);
  if (init(IPropertyControlPtr(swap), kSwitch, 13442, 13443))
    AddButtonToMultiButton(swap, kSwitch, false, true);
  if (const IPropertyEditPtr sketch = CreateEdit(zkControlEditCheckBox, true, 30301);
      init(IPropertyControlPtr(sketch), kSketch, 0, 0))
    AddAdditionalButton(IPropertyControlPtr(sketch), kSketchButton, 59548, 30594, 0);
  init(IPropertyControlPtr(CreateCheckBox(true, true)), kSingleBody, 31253, 31254);
  // Length, the swap button and width share one row.
  const IPropertyControlsPtr controls = GetCurrentControls();
  if (const IPropertyAggregateControlPtr row{controls ? controls->Add(zkControlAggregateTriple) : IPropertyControlPtr()})
    for (const IPropertyControlPtr& control :
         {IPropertyControlPtr(length), IPropertyControlPtr(swap), IPropertyControlPtr(width)})
      row->AddControl(control);
  CreateSeparator(zkSeparatorDownName);
  init(IPropertyControlPtr(CreateBasePoint()), kPositionPoint, 13072, 13073);
  // The border list and its two flags are created between the begin and end calls so that they
  // form one group. Both flags describe the border selected in the list, not the whole plate.
  BeginPropertyGroup(kBorderGroup, true);
  init(IPropertyControlPtr(CreateEditList()), kBorders, 30583, 30584);
  init(IPropertyControlPtr(CreateCheckBox(false, true)), kTightFit, 30587, 30588);
  init(IPropertyControlPtr(CreateCheckBox(false, true)), kInfinite, 30590, 30591);
  EndPropertyGroup();
  CreatePositionTab();
  CreatePropertiesTab(false, false);
  // Values are filled in last, once the controls of the tabs exist. The refresh looks each one up
  // by id and would skip any not yet created.
  UpdateControls();
}

void PlateStructProc::CreatePositionTab() {
  // The tab must exist before its fields are created. If it can't be made, the method adds
  // nothing, and UpdatePosition later passes over the fields it doesn't find.
  if (!CreateTab(kPositionTab, kPositionTab))
    return;
  // An object field, with an extra button only when a non-zero id is given. Every such button gets
  // the same numbers, 57760 and 30412, which is why the plane's button is added separately below.
  const auto field = [&](int id, int button) {
    const IPropertyEditPtr edit = CreateEdit(zkControlEditCheckBox, false, 30301);
    InitPropertyControl(IPropertyControlPtr(edit), id, 0, 0, true, zkNameAlwaysVisible, true);
    if (button)
      AddAdditionalButton(IPropertyControlPtr(edit), button, 57760, 30412, 0);
  };
  const auto length = [&](int id, int hint, int tips) {
    const IPropertyEditPtr edit = CreateEditLength();
    InitPropertyControl(IPropertyControlPtr(edit), id, hint, tips, true, zkNameAlwaysVisible, true);
    // Unlike the plate's sizes, an offset may be negative, so the range runs the same distance to
    // both sides of zero.
    if (edit)
      edit->SetRange(-kLargest, kLargest);
  };
  field(kReferencePoint, kTakePointButton);
  field(kPlane, 0);
  AddAdditionalButton(GetPropertyControl(kPlane), kPlaneOffsetButton, 0, kPlaneOffsetButton, 0);
  field(kPlanar1, 0);
  length(kOffset1, 0, 0);
  field(kPlanar2, 0);
  length(kOffset2, 0, 0);
  InitPropertyControl(IPropertyControlPtr(CreateEditAngle()), kRotation, 0, 0, true, zkNameAlwaysVisible, true);
  length(kSketchOffset1, 13479, 13480);
  length(kSketchOffset2, 13482, 13483);
}

// ---- refresh

void PlateStructProc::UpdateSelectionField(int id, const zkapi::ObjectRef& ref, bool current, SpecificPointType point) {
  // Shows one object reference. An empty reference leaves the "Not set" text and no mark. A
  // reference whose object can't be found keeps that text too, but the field is marked through
  // SetChecked, which tells a lost object from one that was never picked.
  auto edit = ControlAs<zkapi::IPropertyEdit>(*this, id);
  if (!edit)
    return;
  std::wstring text = LoadStr(kAutoDetectText);
  bool missing = false;
  if (ref.object != 0) {
    const IAPIObjectPtr object(GetDocument() ? GetDocument()->FindObject(ref) : nullptr);
    // Without a specific point the object's own name is shown. With one, the text names the point
    // of that object instead.
    missing = !object || (point == sp_Unknown ? ZelkorAppl::GetObjectName(object, true, text)
                                              : SpecificPointName(object, true, point, text));
  }
  edit->SetText(text);
  edit->SetChecked(missing);
  // The field that the next pick will fill is shown as the current one. Callers work this out from
  // m_processState.
  edit->SetCheckState(current ? zkCheckCurrent : zkCheckUndefined);
}

// Copies the plate's values into the parameters tab and changes nothing in the plate. It uses the
// plate and the editor without testing them, so it must be called only after the check in
// UpdateControls.
void PlateStructProc::UpdateParameters() {
  const IPlateObject3DParamPtr plate = Plate();
  auto* editor = GetPlateEditor();
  const bool bounded = IsBounded();
  // The preview reads the plate's material: a catalogue sheet's designation
  // (choosing the sheet sets it), "Sheet" without one, or what was typed.
  if (auto preview = ControlAs<zkapi::IPropertyPreviewText>(*this, kPreview)) {
    std::wstring material;
    editor->GetMaterialName(material);
    preview->SetText(plate->GetAssortmentType() == at_Import ? LoadStr(kImportText) : material);
  }
  if (auto thickness = ControlAs<zkapi::IPropertyEdit>(*this, kThickness)) {
    thickness->SetValue(plate->GetThickness());
    ShowThickDirectionButton(IPropertyControlPtr(thickness), kDirectionButton, plate->GetThickDir());
  }
  // Symmetry has no flag of its own: the box is ticked exactly when the thickness direction is
  // spbd_both, so the box and the direction button always show one value.
  if (auto symmetric = ControlAs<zkapi::IPropertyCheckBox>(*this, kSymmetric))
    symmetric->SetChecked(plate->GetThickDir() == spbd_both);
  // A bounded plate takes its outline from elsewhere, so length, width and the swap button are
  // hidden. Their values are still written, and are up to date when the fields come back.
  for (const auto& [id, value] : {std::pair{kLength, plate->GetLength()}, std::pair{kWidth, plate->GetWidth()}})
    if (auto edit = ControlAs<zkapi::IPropertyEdit>(*this, id)) {
      edit->SetValue(value);
      edit->SetVisible(!bounded);
    }
  if (auto swap = GetPropertyControl(kSwitch))
    swap->SetVisible(!bounded);
  const IUserSketchParamPtr sketch = Sketch();
  UpdateSelectionField(kSketch, sketch ? sketch->GetSketch() : zkapi::ObjectRef(), m_processState == pls_sketch);
  if (auto single = ControlAs<zkapi::IPropertyCheckBox>(*this, kSingleBody))
    single->SetChecked(editor->GetBuildAsASingleBody());
  if (auto point = ControlAs<zkapi::IPropertyBasePoint>(*this, kPositionPoint)) {
    const ISpecificPoints3DParamPtr points = plate->GetSpecificPointsParam();
    // The weight centre flag wins over the stored point, because SetPositionPointType stores
    // sp_Fifth beside that flag. sp_Fifth also stands in when the plate has no specific points
    // parameter.
    const SpecificPointType type = plate->GetIsWeightCentre() ? sp_WeightCentre
                                   : points                   ? points->GetPositioningPoint()
                                                              : sp_Fifth;
    point->SetPoint(ConvertSpecificPointToBasePointControlValue(type));
    point->SetVisible(!bounded);
    // A plate placed by its weight centre keeps that point here; the
    // property sheet's position row takes it off.
    point->SetEnabled(!plate->GetIsWeightCentre());
  }
}

void PlateStructProc::UpdateBorders() {
  auto* editor = GetPlateEditor();
  auto list = ControlAs<zkapi::IPropertyEditList>(*this, kBorders);
  const int count = static_cast<int>(editor->GetBordersCount());
  // Borders may have been removed since the last refresh, so the selection is pulled back into
  // range. With row 2 selected and two borders left, it becomes 1.
  if (m_selectedBorder >= count)
    m_selectedBorder = count - 1;  // -1 for an empty list
  if (list) {
    std::vector<std::wstring> names;
    editor->GetBordersNames(names);
    // The list is rebuilt from the editor each time, so the current row has to be set again after
    // the names are added.
    list->ClearItems();
    for (const std::wstring& name : names)
      list->AddItem(name);
    list->SetCurrentIndex(m_selectedBorder);
    list->SetActive(m_processState == pls_borders);
  }
  // With nothing selected, -1 turns into a huge index here. Each use below therefore tests
  // m_selectedBorder first, and the && keeps the editor from being asked.
  const auto index = static_cast<std::size_t>(m_selectedBorder);
  if (auto tight = ControlAs<zkapi::IPropertyCheckBox>(*this, kTightFit)) {
    tight->SetChecked(m_selectedBorder >= 0 && editor->GetTightFitByIndex(index));
    // A flag can be changed only when a border is selected and the editor says that this border
    // allows it. The flag's present value is shown either way.
    tight->SetEnabled(m_selectedBorder >= 0 && editor->IsFittableObjByIndex(index));
  }
  if (auto infinite = ControlAs<zkapi::IPropertyCheckBox>(*this, kInfinite)) {
    infinite->SetChecked(m_selectedBorder >= 0 && editor->GetInfiniteBorderByIndex(index));
    infinite->SetEnabled(m_selectedBorder >= 0 && editor->CouldBeInfiniteByIndex(index));
  }
}

// Copies the placement into the position tab. Like UpdateParameters it relies on its caller having
// checked the plate and the point on surface.
void PlateStructProc::UpdatePosition() {
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const IPlateObject3DParamPtr plate = Plate();
  const bool bounded = IsBounded();
  if (auto point = ControlAs<zkapi::IPropertyEdit>(*this, kReferencePoint)) {
    // The point is shown in one of three ways, tried in this order: as a named object, as the
    // coordinates of a clicked point, or as not set.
    if (pos->GetReferencePoint().object != 0) {
      // A point object by its name; a specific point of a profile or plate
      // by the body's name and the point's number.
      bool begin = true;
      UpdateSelectionField(kReferencePoint, pos->GetReferencePoint(), false, plate_points::GetSpecificPoint(pos, begin));
    } else if (pos->GetPointIsSet()) {
      const MbCartPoint3D p = pos->GetPoint();
      point->SetText(ZelkorAppl::CoordinatesText(p));
      // Clears the mark that a lost reference object may have left on the field, since coordinates
      // can't be lost in that way.
      point->SetChecked(false);
    } else {
      point->SetText(LoadStr(kAutoDetectText));
      point->SetChecked(false);
    }
    // Set here for all three cases. The call for a named object passed false, so without this line
    // the field would not show as current while a point is being picked.
    point->SetCheckState(m_processState == pls_point || m_processState == pls_rePoint ? zkCheckCurrent
                                                                                       : zkCheckUndefined);
    point->SetVisible(!bounded);
  }
  UpdateSelectionField(kPlane, pos->GetPlane(), m_processState == pls_plane);
  UpdateSelectionField(kPlanar1, pos->GetPlanarObject(0), m_processState == pls_planar1);
  UpdateSelectionField(kPlanar2, pos->GetPlanarObject(1), m_processState == pls_planar2);
  // The offsets are shown only when both planar objects are picked. With just one of them, neither
  // offset field appears.
  const bool bothPlanar = pos->GetPlanarObject(0).object != 0 && pos->GetPlanarObject(1).object != 0;
  for (int id : {kPlane, kPlanar1, kPlanar2})
    if (auto control = GetPropertyControl(id))
      control->SetVisible(!bounded);
  // The offsets move a clicked point on a picked plane; for a point object
  // they only tell how far it lies from the planar objects.
  const bool offsetsMove = pos->GetPlane().object != 0 && pos->GetReferencePoint().object == 0;
  for (const auto& [id, index] : {std::pair{kOffset1, 0}, std::pair{kOffset2, 1}})
    if (auto edit = ControlAs<zkapi::IPropertyEdit>(*this, id)) {
      edit->SetValue(pos->GetOffset(index));
      edit->SetVisible(!bounded && bothPlanar);
      // Example: with a plane picked and a clicked point the fields can be edited; once a point
      // object is taken as the reference, they turn read-only and only report distances.
      edit->SetReadOnly(!offsetsMove);
    }
  if (auto rotation = ControlAs<zkapi::IPropertyEdit>(*this, kRotation))
    rotation->SetValue(plate->GetAngle());
  const IUserSketchParamPtr sketch = Sketch();
  // The sketch has its own pair of offsets, separate from those to the planar objects. They are
  // shown only once a sketch is specified.
  const bool hasSketch = sketch && sketch->IsSketchSpecified();
  for (const auto& [id, index] : {std::pair{kSketchOffset1, 0}, std::pair{kSketchOffset2, 1}})
    if (auto edit = ControlAs<zkapi::IPropertyEdit>(*this, id)) {
      edit->SetValue(sketch ? sketch->GetSketchOffset(index) : 0.0);
      edit->SetVisible(hasSketch);
    }
}

void PlateStructProc::UpdateProperties() {
  UpdatePropertiesTab(Plate()->GetSpcSynchronizeParam());
  FillSpcSectionList(GetPlateEditor()->GetSpcSectionNumber());
}

void PlateStructProc::UpdateControls() {
  // The one check for all four refresh methods, which use these objects without testing them
  // again. The tab buttons, hint and menu below are refreshed even when there is no plate.
  if (Plate() && PointOnSurface() && GetPlateEditor()) {
    UpdateParameters();
    UpdateBorders();
    UpdatePosition();
    UpdateProperties();
  }
  UpdateTabWidget();
  SetProcessHintAndMenu();
}

// Plane, planar objects, reference point and borders are highlighted while
// the plate is edited.
void PlateStructProc::UpdateHighLighting() {
  const std::shared_ptr<Highlighter> highlighter = GetHighlighter();
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const IPlateObject3DParamPtr plate = Plate();
  const IZelkorDocument3DPtr document = GetDocument();
  if (!highlighter || !pos || !plate || !document)
    return;
  // The highlighting is rebuilt from nothing on every call, so an object that was dropped from the
  // plate loses its colour without being tracked. The early return above leaves the old colours in
  // place.
  highlighter->UnChooseAll(zkChMAllColors);
  const auto choose = [&](const zkapi::ObjectRef& ref, zkChooseManagerTypeEnum colour) {
    if (const IModelObjectPtr object = ref.object ? document->FindObject(ref) : nullptr)
      highlighter->ChooseObject(object, colour);
  };
  // The border selected in the list stands out from the others.
  const std::vector<zkapi::ObjectRef> borders = plate->GetBorderObjects();
  // The index is compared as a signed int, so a selection of -1 matches no border and all of them
  // get the base colour.
  for (std::size_t i = 0; i < borders.size(); ++i)
    choose(borders[i], static_cast<int>(i) == m_selectedBorder ? zkChMLevel1Color2 : zkChMLevel1ColorBase);
  choose(pos->GetPlane(), zkChMLevel1ColorBase);
  // The planar objects and the reference point are coloured only once a plane is picked. The plane
  // itself and the borders don't depend on this.
  if (pos->GetPlane().object != 0) {
    choose(pos->GetPlanarObject(0), zkChMLevel1Color1);
    choose(pos->GetPlanarObject(1), zkChMLevel1Color2);
    choose(pos->GetReferencePoint(), zkChMLevel1Color1);
  }
  const bool numbers = IsVisibleNumberPoints();
  // Gives the object to be numbered, or null when numbers are hidden, the slot is empty or the
  // object isn't found. Both slots are passed on at every refresh, so a slot that was emptied is
  // reported too.
  const auto numbered = [&](int index) {
    const zkapi::ObjectRef ref = pos->GetPlanarObject(index);
    return numbers && ref.object != 0 ? document->FindObject(ref) : nullptr;
  };
  highlighter->UpdateObjectNumber(true, numbered(0));
  highlighter->UpdateObjectNumber(false, numbered(1));
  if (const IUserSketchParamPtr sketch = Sketch())
    choose(sketch->GetSketch(), zkChMLevel1Color2);
}

bool PlateStructProc::IsVisibleNumberPoints() const {
  const IUserSketchParamPtr sketch = Sketch();
  // Both conditions are needed: while a first sketch is being drawn none is specified yet, and
  // only the sub-process state tells that drawing is under way.
  return GetRunSketchSubProcess() == spNoRun && !(sketch && sketch->IsSketchSpecified());
}

// ---- values the user changes

void PlateStructProc::SetPositionPointType(SpecificPointType type) {
  const IPlateObject3DParamPtr plate = Plate();
  const ISpecificPoints3DParamPtr points = plate ? plate->GetSpecificPointsParam() : nullptr;
  if (!points)
    return;
  // The weight centre is kept as a flag, not as a positioning point. The point stored beside it is
  // sp_Fifth, so the stored value is an ordinary point whichever way the flag stands. Choosing
  // another point clears the flag.
  plate->SetIsWeightCentre(type == sp_WeightCentre);
  points->SetPositioningPoint(type == sp_WeightCentre ? sp_Fifth : type);
}

void PlateStructProc::SetRotationAngle(double degrees) {
  if (const IPlateObject3DParamPtr plate = Plate())
    plate->SetAngle(degrees);
}

// False when the list's text names no section of the part.
bool PlateStructProc::ChangeSpcSection(const IPropertyControlPtr& control) {
  zkapi::SmartPtr<zkapi::IPropertyList> list(control);
  auto* editor = GetPlateEditor();
  if (!list || !editor)
    return false;
  // The list gives only its text, so the section number is found by matching that text with the
  // names in the working part, ignoring case. The first match wins, and without a match the editor
  // keeps its old number.
  const std::wstring current = list->GetCurrentValue();
  for (const auto& [name, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
    if (ZelkorAppl::CompareNoCase(name, current) == 0) {
      editor->SetSpcSectionNumber(number);
      return true;
    }
  return false;
}

// Takes one changed field into the plate. Cases that leave update set redraw the phantom and
// refresh the panel afterwards; those that clear it only store the value. False means that the id
// isn't handled here or that the change was not accepted.
bool PlateStructProc::OnChangeControlValue(IPropertyControlPtr control) {
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  const IPlateObject3DParamPtr plate = Plate();
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  auto* editor = GetPlateEditor();
  if (!control || !plate || !pos || !editor)
    return false;
  // The control is asked for both interfaces, and the values below fall back to 0 and false when
  // it lacks one. Each case reads only the value that suits its own kind of control.
  const auto edit = zkapi::SmartPtr<zkapi::IPropertyEdit>(control);
  const auto check = zkapi::SmartPtr<zkapi::IPropertyCheckBox>(control);
  const double value = edit ? edit->GetValue() : 0.0;
  const bool checked = check && check->GetChecked();
  // Only the two border flags use this index, and UpdateBorders disables both boxes while no
  // border is selected.
  const auto selected = static_cast<std::size_t>(m_selectedBorder);
  bool update = true;
  switch (control->GetId()) {
    case kPositionPoint:
      if (auto point = zkapi::SmartPtr<zkapi::IPropertyBasePoint>(control))
        SetPositionPointType(ConvertBasePointControlValueToSpecificPoint(point->GetPoint()));
      // Changing a field makes its tab the active one: sizes, thickness and position point lead to
      // the parameters tab, the planar offsets and the rotation to the position tab. The sketch
      // offsets and the border flags leave the active tab alone.
      m_PosTabActive = false;
      break;
    case kLength: plate->SetLength(value), m_PosTabActive = false; break;
    case kWidth: plate->SetWidth(value), m_PosTabActive = false; break;
    case kSketchOffset1: Sketch()->SetSketchOffset(0, value); break;
    case kSketchOffset2: Sketch()->SetSketchOffset(1, value); break;
    case kOffset1: pos->SetOffset(0, value), m_PosTabActive = true; break;
    case kOffset2: pos->SetOffset(1, value), m_PosTabActive = true; break;
    case kThickness: editor->SetThickness(value), m_PosTabActive = false; break;
    case kSymmetric:
      // The earlier side is not remembered. A plate that was spbd_back, then made symmetric, comes
      // back as spbd_direct when the box is cleared.
      plate->SetThickDir(checked ? spbd_both : spbd_direct);
      m_PosTabActive = false;
      break;
    case kRotation: SetRotationAngle(value), m_PosTabActive = true; break;
    case kDisplayName: editor->SetDisplayBodyName(edit->GetText()), update = false; break;
    case kUseMaterial: editor->SetUseMaterial(checked), update = false; break;
    case kDisplayColorSourceControl:
    case kDisplayColorControl: {
      bool refreshControls = false;
      // The display group reports through refreshControls whether the panel must be refreshed, so
      // this case returns by itself and never reaches the phantom update below.
      const bool result = ChangeDisplayGroupControlValue(control, refreshControls);
      if (refreshControls)
        UpdateControls();
      return result;
    }
    case kCreateSpc: editor->SetCreateSpcObj(checked), update = false; break;
    case kSpcSection:
      if (!ChangeSpcSection(control))
        return false;
      break;
    case kMaterial: editor->SetMaterialName(edit->GetText()), update = false; break;
    case kMarking:
      if (auto text = zkapi::SmartPtr<zkapi::IPropertyPreviewText>(control))
        editor->SetMarking(text->GetText());
      update = false;
      break;
    case kTightFit: editor->SetTightFitByIndex(selected, checked); break;
    case kInfinite: editor->SetInfiniteBorderByIndex(selected, checked); break;
    case kSingleBody: editor->SetBuildAsASingleBody(checked); break;
    default: return false;
  }
  if (update) {
    ShowPhantom(false);
    UpdateControls();
  }
  return true;
}

// The rows the user marked in the border list go, from the highest index
// down, so that each removal leaves the others' indexes as they were.
void PlateStructProc::RemoveMarkedBorders(const IPropertyControlPtr& control) {
  auto list = zkapi::SmartPtr<zkapi::IPropertyList>(control);
  auto* editor = GetPlateEditor();
  if (!list || !editor)
    return;
  // The marks are collected before anything is removed. A row number serves directly as a border
  // index because UpdateBorders fills the list in the order of the editor's names.
  std::vector<std::size_t> marked;
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (list->GetItem(i).checked)
      marked.push_back(static_cast<std::size_t>(i));
  editor->RemoveBordersByIndexes(marked);
}

bool PlateStructProc::ChangeDirectionButton() {
  const IPlateObject3DParamPtr plate = Plate();
  // An unknown side is treated like the back one, so the first click gives spbd_direct and the
  // next spbd_back. A symmetric plate has no side to turn, so false is returned and the caller
  // skips the redraw.
  switch (plate->GetThickDir()) {
    case spbd_unknown:
    case spbd_back: plate->SetThickDir(spbd_direct); return true;
    case spbd_direct: plate->SetThickDir(spbd_back); return true;
    default: m_PosTabActive = false; return false;
  }
}

bool PlateStructProc::SwitchLengthAndWidth() {
  auto length = ControlAs<zkapi::IPropertyEdit>(*this, kLength);
  auto width = ControlAs<zkapi::IPropertyEdit>(*this, kWidth);
  if (!length || !width)
    return false;
  // Both values come from the fields, which keep their old contents until the caller refreshes the
  // panel. A plate with length 2000 and width 500 ends with length 500 and width 2000. The two
  // fields share one range, so swapped values always fit.
  const double oldLength = length->GetValue();
  Plate()->SetWidth(oldLength);
  Plate()->SetLength(width->GetValue());
  return true;
}

// The leading :: is required: inside the class the name RunSketchSubProcess means this method and
// hides the type of the request.
bool PlateStructProc::RunSketchSubProcess(::RunSketchSubProcess request) {
  const IPlateObject3DParamPtr plate = Plate();
  const IUserSketchParamPtr sketch = Sketch();
  if (!plate || !sketch)
    return false;
  // The request is recorded before the modal run starts, because IsVisibleNumberPoints reads it to
  // hide the planar objects' numbers while the sketch is drawn.
  SetRunSketchSubProcess(request);
  // A new sketch is drawn on the plate's plane, at its point.
  const IModelObjectPtr current = GetDocument() ? GetDocument()->FindObject(sketch->GetSketch()) : nullptr;
  MbPlacement3D plane = plate->GetPlacement();
  // With neither a sketch nor a point, the plate has no position to draw at. The sketch plane then
  // starts from a default point and keeps only the plate's two directions.
  if (!sketch->IsSketchSpecified())
    if (const IPointOnSurfaceParamPtr pos = PointOnSurface(); pos && !pos->GetPointIsSet())
      plane = MbPlacement3D(MbCartPoint3D(), plate->GetMainDirection(), plate->GetSecondaryDirection());
  return RunModalSketchProcess(m_process, plane, current);
}

// Handles clicks in the panel. In the fields that hold a pick, code 0 makes the field the current
// one and code 2 clears it; other codes are mostly the ids of the extra buttons. A code that a
// field doesn't know gives false and changes nothing.
bool PlateStructProc::OnControlCommand(IPropertyControlPtr control, int code) {
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  if (!control || !Plate() || !pos || !Sketch())
    return false;
  const int id = control->GetId();
  // Makes a field the target of the next pick. The state is set first because UpdateControls reads
  // it to decide which field to show as current.
  const auto activate = [&](PlateStructState state) {
    SetProcessState(state);
    // The fields of the position tab make it the active one; the border
    // list and the sketch field leave the active tab as it is.
    if (id != kBorders && id != kSketch)
      m_PosTabActive = true;
    UpdateControls();
    UpdateHighLighting();
    return true;
  };
  const auto cleared = [&]() {
    Refresh(true);
    return true;
  };
  switch (id) {
    case kReferencePoint:
      if (code == kTakePointButton) {
        // The state is set before the host's process starts, since it says what the object that
        // comes back stands for.
        SetProcessState(pls_point);
        return RunTakeObjectProcess(prPoint3D);
      }
      if (code == 2) {
        SetProcessState(pls_point);
        // The point object and the clicked point are stored separately, so both are cleared. If
        // only the object went, UpdatePosition would go on to show the coordinates of the clicked
        // point.
        pos->SetReferencePoint({});
        pos->SetPointIsSet(false);
        m_showWidget = false;
        return cleared();
      }
      // A point that is already set is picked again under its own state, pls_rePoint, which tells
      // a replacement from a first pick. The field is shown as current in both states.
      return code == 0 && activate(pos->GetPointIsSet() ? pls_rePoint : pls_point);
    case kPlane:
      if (code == kPlaneOffsetButton) {
        // The host makes a plane at an offset; it comes back as the plane.
        SetProcessState(pls_plane);
        RunTakeObjectProcess(prCPlaneOffset);
        return false;
      }
      if (code == 2) {
        // The plane goes together with its optional second value, so nothing of the old plane
        // stays behind. The planar objects are not touched here.
        pos->SetPlane({}, std::nullopt);
        return cleared();
      }
      return code == 0 && activate(pls_plane);
    case kPlanar1:
    case kPlanar2:
      if (code == 2) {
        pos->SetPlanarObject(id == kPlanar1 ? 0 : 1, {}, std::nullopt);
        return cleared();
      }
      return code == 0 && activate(id == kPlanar1 ? pls_planar1 : pls_planar2);
    case kThickness:
      if (code != kDirectionButton || !ChangeDirectionButton())
        return false;
      return cleared();
    case kBorders:
      if (code == 2) {
        RemoveMarkedBorders(control);
        return cleared();
      }
      return code == 0 && activate(pls_borders);
    case kSketch:
      if (code == 0)
        return activate(pls_sketch);
      if (code == 2) {
        // Without the sketch the plate has to be placed by a point again, so picking starts over
        // from the point.
        Sketch()->SetSketch(nullptr);
        SetProcessState(pls_point);
        return cleared();
      }
      // The button asks for a new sketch and code 5 for a change to the present one. False is
      // returned in both cases, whatever the sub-process answered.
      if (code == kSketchButton || code == 5) {
        RunSketchSubProcess(code == kSketchButton ? spCreate : spModify);
        return false;
      }
      return false;
    case kSwitch:
      if (!SwitchLengthAndWidth())
        return false;
      UpdateControls();
      UpdateHighLighting();
      ShowPhantom(false);
      return true;
    case kPreview:
      // A click on the preview opens the catalogue only for a plate whose assortment is already
      // at_Tarsa. The command in the preview's menu, handled in OnUserMenuCommand, has no such
      // condition.
      if (Plate()->GetAssortmentType() != at_Tarsa || !SelectFromTarsa())
        return false;
      return cleared();
    default: return false;
  }
}

bool PlateStructProc::OnUserMenuCommand(IPropertyControlPtr control, int command) {
  if (!control || control->GetId() != kPreview || command != kChooseFromTarsa || !SelectFromTarsa())
    return false;
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool PlateStructProc::OnSelectItem(IPropertyControlPtr control, int index, bool selected) {
  if (!control || control->GetId() != kBorders)
    return false;
  // Losing the selection is ignored, so the last selected border stays the one that the two flags
  // act on until another row is selected or UpdateBorders moves the index.
  if (selected) {
    m_selectedBorder = index;
    // The boxes show the selected border's flags, and the border stands
    // out, at once (this host refreshes nothing else while the user picks
    // a row).
    if (GetPlateEditor() && Plate()) {
      UpdateBorders();
      UpdateHighLighting();
    }
  }
  return true;
}

// A sheet of the catalogue: its thickness ("ts") becomes the plate's.
bool PlateStructProc::SelectFromTarsa() {
  const IPlateObject3DParamPtr plate = Plate();
  const IShapeTarsaParamPtr tarsa = plate ? plate->GetTarsaParam() : nullptr;
  auto* editor = GetPlateEditor();
  if (!tarsa || !editor)
    return false;
  // The catalogue dialog works on the plate's own parameter object, so its state is saved first.
  // Both a cancelled dialog and a choice that is not a sheet go back to this copy.
  const std::vector<std::uint8_t> undo = tarsa->GetPackedParams();
  const auto restore = [&]() {
    // The copy is put back only while the plate's assortment is at_Tarsa; with another type the
    // parameters stay as the dialog left them.
    if (plate->GetAssortmentType() == at_Tarsa)
      tarsa->SetPackedParams(undo);
  };
  // The dialog opens at the place of the present sheet, or at the default place for sheets when
  // the plate has none yet.
  std::wstring location = tarsa->GetLocation();
  if (location.empty())
    location = MatRefbookFunc::GetRavelinSheetLocation();
  if (!MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location, lists)) {
    restore();
    return false;
  }
  if (!PlateStructEditor::IsGoodSortament(tarsa)) {
    // The old parameters are restored before the message appears, so the refused choice is already
    // gone while the user reads it.
    restore();
    ZelkorAppl::Error(LoadStr(kNotSheetError));
    return false;
  }
  // Reached only with an accepted sheet. The designation is stored as the material name, which is
  // what the preview shows. Nothing is redrawn here: both callers refresh the phantom and the
  // panel when they get true.
  editor->ApplyTarsaParamToAllPlates();
  editor->SetMaterialName(tarsa->GetDesignation());
  return true;
}
