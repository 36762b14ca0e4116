/*
 * Runs the property panel through which the parameters of a joint's plates, stiffening plates,
 * profiles and holes are shown and changed. The solution editor's current row is the store:
 * controls are filled from it, and an edit is converted to the row's key and type, written back,
 * applied, and then followed by a refresh of the whole panel. What is shown depends on the kind of
 * the current object, on the base faces of a stiffening plate and on which hole axis is active.
 * Material choices and size edits also open a temporary object editor, so that the object and the
 * row receive the same data.
 */
#include "standard_solutions/vp_StandartSolution.h"

#include <algorithm>
#include <array>
#include <limits>

#include "core/FrameworkHelpers.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "gemkern/ModelExtent.h"
#include "mardune/FragmentLibrary.h"
#include "mardune/GridPicturedDialog.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/PanelDetails.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "plates/PlateStructEditor.h"
#include "plates/SheetObjectConfig.h"
#include "profiles/MetalStructEditor.h"
#include "res/Ferrolan_res.h"

using namespace param_panel;
using mardune::spface_cylinder_cylinder;
using mardune::spface_plane_cylinder;
using mardune::spface_plane_plane;
using mardune::spface_plane_planeFace;
using mardune::spface_planeFace_cylinder;
using mardune::spface_planeFace_planeFace;

namespace {

// The largest finite double serves as an open bound. Its negative is the lower bound for
// distances, because numeric_limits<double>::min() is the smallest positive normal number, not the
// most negative one.
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr int kRefusedSectionText = 30609;
constexpr int kTyposizeDialogCode = 1041;

// Edits whose value goes into the row as a double, and the two counts.
constexpr std::array<std::uint32_t, 13> kNumberEdits = {kLength,   kDiameter,  kAngle,     kOffset,  kWidth,
                                                        kRotation, kDistance1, kDistance2, kIncline, kOpenAngle,
                                                        kStep1,    kStep2,     kThickness};
// Counts stand apart from the other numbers because OnChangeControlValue converts them to integers
// before they go into the row.
constexpr std::array<std::uint32_t, 2> kCountEdits = {kCount1, kCount2};

// N is deduced from the argument, so the same search serves both id arrays although their lengths
// differ.
template <std::size_t N>
bool Holds(const std::array<std::uint32_t, N>& ids, std::uint32_t id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A button of a multi-button or link button and the value it stands for.
struct ButtonValue {
  // Ids are kept unsigned here while the button calls take int, hence the casts wherever this
  // table is read.
  std::uint32_t button;
  std::int32_t value;
};
// One table serves creation, pressing and click handling, so a scheme added here reaches all
// three. Its order is the order in which the buttons are added.
constexpr ButtonValue kSchemeButtons[] = {
    {30443, gs_standart}, {30444, gs_without_inner}, {30441, gs_along_axes}, {30442, gs_chess1}, {30502, gs_chess2}};
constexpr ButtonValue kLocationButtons[] = {
    {kLocationCentre, spl_center}, {kLocationLeft, spl_left}, {kLocationRight, spl_right}};
constexpr ButtonValue kModeButtons[] = {{kModeNeighbour, gm_neighbor}, {kModeOuter, gm_outer}};
// The tips of the buttons that have their own.
constexpr std::pair<std::uint32_t, int> kButtonTips[] = {
    {kFormMultiAngle, 13199}, {kFormTriangle, 13202}, {kFormRectangle, 13205}, {kModeNeighbour, 30490},
    {kModeOuter, 30491},      {30443, 30443},         {30441, 30441}};

// Adds a button to a button group, with its own tip when it has one.
void AddButtonWithTip(ParamTableProcess& panel, const IPropertyMultiButtonPtr& buttons, std::uint32_t button,
                      bool pressed) {
  // The button is added before its tip is set, since the tip is addressed by button id. A button
  // without an entry in kButtonTips gets no tip here.
  panel.AddButtonToMultiButton(buttons, static_cast<int>(button), pressed, true);
  for (const auto& [id, tip] : kButtonTips)
    if (id == button) ZelkorAppl::SetButtonTip(IPropertyControlPtr(buttons), static_cast<int>(button), tip);
}

// Presses the button that stands for the value; releases the others.
template <std::size_t N>
void PressButtonOf(const zkapi::SmartPtr<zkapi::IPropertyButtons>& buttons, const ButtonValue (&table)[N],
                   std::int32_t value) {
  // Every button in the table is set, not just the matching one, so no earlier press remains. With
  // gs_chess1, button 30442 is checked and the other four are released; a value without an entry
  // releases them all.
  for (const ButtonValue& entry : table)
    buttons->SetButtonChecked(static_cast<int>(entry.button), entry.value == value);
}
template <std::size_t N>
const ButtonValue* ValueOfButton(const ButtonValue (&table)[N], int button) {
  // The pointer returned leads into a table with static lifetime, so it stays valid after the
  // call. Null means that the button is not in the table, which callers must test.
  for (const ButtonValue& entry : table)
    if (static_cast<int>(entry.button) == button) return &entry;
  return nullptr;
}

// The pictures of the typesize dialog, by stiffening-plate form 1 to 4.
const wchar_t* const kFormPictures[] = {L":/BMP/M_Algle_Rib.bmp", L":/BMP/T_Angle_Rib.bmp", L":/BMP/Q_Rib_1.bmp",
                                        L":/BMP/Q_Rib_2.bmp"};

// Converts a control to the interface needed for its type. Callers test the result before use, so
// a control that is absent is passed over.
template <class T>
zkapi::SmartPtr<T> As(const IPropertyControlPtr& control) {
  return zkapi::SmartPtr<T>(control);
}

// The base face of a stiffening plate as the document holds it: none for an
// empty entry or an object the document does not have.
IModelObjectPtr BaseFaceObject(const IZelkorDocument3DPtr& doc, const mardune::EnforcePlateRecord& plate, int index) {
  // Indexes count from 1; this code asks for 1 and 2 as the supporting faces and for 3 to
  // recognise a plate on three supports.
  const auto ref = plate.GetBaseFace(index);
  return doc && ref && ref->object != 0 ? doc->FindObject(*ref) : IModelObjectPtr();
}

}  // namespace

// ---- life

ParamTableProcess::ParamTableProcess(ShapeEditorPtr editor, FerrolanProcessType procType, IModelObjectPtr)
    : FerrolanBaseProcess(editor, procType, IModelObjectPtr(), false),
      m_solutionEditor(dynamic_cast<StdSolutionBaseEditor*>(editor.get())) {
  // The cast above gives null when the editor is not a standard-solution editor; the row helpers
  // test for that and fall back to neutral values. The bindings are filled here once, before any
  // control event needs them.
  FillControl2ParamBinds();
}

ParamTableProcess::~ParamTableProcess() = default;

// The outer key is the kind of object and the inner key is the control, because one control can
// stand for different row keys: kThickness means ppt_thick for a plate and sppt_thick for a
// stiffening plate. Only number edits are bound here; buttons and the check box name their keys in
// their own handlers.
void ParamTableProcess::FillControl2ParamBinds() {
  m_control2paramTable[ptot_plate] = {{kThickness, ppt_thick}, {kLength, ppt_len}, {kWidth, ppt_width}};
  m_control2paramTable[ptot_splate] = {{kThickness, sppt_thick}, {kOffset, sppt_offset}, {kAngle, sppt_angle}};
  m_control2paramTable[ptot_hole] = {
      {kDiameter, ht_diameter},   {kIncline, ht_gridIncline}, {kOpenAngle, ht_gridOpenAngle}, {kCount1, ht_gridN1},
      {kCount2, ht_gridN2},       {kStep1, ht_gridStep1},     {kStep2, ht_gridStep2},         {kRotation, ht_angle},
      {kDistance1, ht_distance1}, {kDistance2, ht_distance2}};
}

// Dereferences without a test, so it may be called only when the process was made with a
// standard-solution editor.
StdSolutionBaseEditor& ParamTableProcess::GetStandartSolutionBaseEditor() const { return *m_solutionEditor; }

// The object is looked up by index at each call, not cached, so a change of m_currentObj takes
// effect at once.
IModelObjectPtr ParamTableProcess::CurrentObject() {
  return m_solutionEditor ? m_solutionEditor->GetKnotObjByIndex(m_currentObj) : IModelObjectPtr();
}

// Without a solution editor the kind is ptot_unknown, which has no bindings and makes no parameter
// control visible.
ParamTableObjectType ParamTableProcess::CurrentKind() {
  return m_solutionEditor ? m_solutionEditor->GetParamTableObjectType(m_currentObj) : ptot_unknown;
}

// Without an editor this gives 0.0, the same as a stored zero, so the result alone cannot tell a
// missing value from a zero one.
double ParamTableProcess::RowDouble(std::uint32_t key) {
  return m_solutionEditor ? ZelkorAppl::GetSafeDoubleValueFromStorageValue(
                                m_solutionEditor->GetParamFromCurrentRow(CurrentObject(), key))
                          : 0.0;
}

std::int32_t ParamTableProcess::RowInt(std::uint32_t key) {
  return m_solutionEditor ? ZelkorAppl::GetSafeIntValueFromStorageValue(
                                m_solutionEditor->GetParamFromCurrentRow(CurrentObject(), key))
                          : 0;
}

// Returns a copy of the bytes. A value of another type gives an empty vector instead of an
// exception, because get_if is used.
std::vector<std::uint8_t> ParamTableProcess::RowBytes(std::uint32_t key) {
  if (!m_solutionEditor) return {};
  const ZelkorAppl::StorageValue value = m_solutionEditor->GetParamFromCurrentRow(CurrentObject(), key);
  const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
  return bytes ? *bytes : std::vector<std::uint8_t>();
}

// A key of kNoKey is ignored, which lets callers pass the result of GetPtamTypeByCtrlID straight
// in. This only sets the row's value; ApplyRow has to follow for the change to be applied and
// shown.
void ParamTableProcess::WriteRow(std::uint32_t key, const AddtionalPropValue& value) {
  if (m_solutionEditor && key != kNoKey) m_solutionEditor->SetParamToCurrentRow(CurrentObject(), key, value);
}

// Keeps the row's catalogue sheet in step with a typed thickness. It must run before the new
// thickness is written, because it compares the typed value with the one still in the row.
void ParamTableProcess::TakeSheetOfTypedThickness(double thickness) {
  // The keys of the thickness, the section source and the catalogue sheet.
  struct SheetKeys {
    std::uint32_t thickness, source, sheet;
  };
  const ParamTableObjectType kind = CurrentKind();
  if (kind != ptot_plate && kind != ptot_splate) return;
  // Plates and stiffening plates hold the same three facts under different keys, so the keys are
  // picked once and the logic below is shared.
  const SheetKeys keys = kind == ptot_plate ? SheetKeys{ppt_thick, ppt_assortType, ppt_Tarsa}
                                            : SheetKeys{sppt_thick, sppt_assortType, sppt_Tarsa};
  // An unchanged thickness leaves the sheet as it is; otherwise confirming the same number could
  // replace the chosen sheet by another of equal thickness.
  if (thickness == RowDouble(keys.thickness)) return;
  // The catalogue is searched only when the section came from it. With 10 in the row and 12 typed,
  // a sheet of 12 replaces the stored one; if there is none, the source becomes at_Unknown, so the
  // row no longer claims a catalogue sheet of the wrong thickness.
  const std::optional<std::vector<std::uint8_t>> sheet =
      RowInt(keys.source) == at_Tarsa ? CatalogueSheetOfThickness(RowBytes(keys.sheet), thickness) : std::nullopt;
  if (sheet)
    WriteRow(keys.sheet, *sheet);
  else
    WriteRow(keys.source, std::uint32_t{at_Unknown});
}

void ParamTableProcess::ApplyRow() {
  // The row is applied before the phantom and the controls are refreshed, so that both are drawn
  // from the new state.
  if (m_solutionEditor) m_solutionEditor->ApplyCurrentParams();
  ShowPhantom(false);
  // What one control changed can change what others show (the symmetric box
  // disables the direction button).
  UpdateControls();
}

// ---- queries

std::uint32_t ParamTableProcess::GetPtamTypeByCtrlID(std::uint32_t ctrlID) {
  // Uses find rather than operator[], which would insert an empty entry for an unknown kind. A
  // profile, for one, has no bindings and gets kNoKey.
  const auto kind = m_control2paramTable.find(CurrentKind());
  if (kind == m_control2paramTable.end()) return kNoKey;
  const auto key = kind->second.find(ctrlID);
  return key == kind->second.end() ? kNoKey : key->second;
}

bool ParamTableProcess::IsVisibleParamControl(std::uint32_t ctrlID) {
  // The first switch settles the controls whose visibility follows from the kind of object and the
  // active hole axis. Whatever it does not settle belongs to stiffening plates and depends on
  // their base faces.
  const ParamTableObjectType kind = CurrentKind();
  const bool hole = kind == ptot_hole;
  const bool splate = kind == ptot_splate;
  switch (ctrlID) {
    case kLength:
    case kWidth:
      return kind == ptot_plate;
    case kDiameter:
    case kRotation:
    case kDistance1:
    case kDistance2:
    case kIncline:
    case kOpenAngle:
    case kScheme:
    case kAxis:
      return hole;
    case kSizes:
    case kForm:
      return splate;
    case kPreview:
      return kind == ptot_plate || splate || kind == ptot_metalStruct;
    // A profile's section gives its sizes: it has no thickness of its own
    // and no side for one.
    case kThickness:
    case kSymmetric:
      return kind == ptot_plate || splate;
    case kMode1:
    case kCount1:
    case kStep1:
      // Mode, count and step exist once for each grid axis, and just the set of the active axis is
      // shown.
      return hole && m_holeActiveFirstAxis;
    case kMode2:
    case kCount2:
    case kStep2:
      return hole && !m_holeActiveFirstAxis;
    default:
      break;
  }
  // Leaving here for other kinds avoids looking up base faces, which have a meaning only for a
  // stiffening plate.
  if (!splate) return false;
  const StffeningPlateFacesTypes faces = GetStiffeningPlateFacesType(CurrentObject());
  // Examples: between a construction plane and a flat body face, location and offset show while
  // angle and cylinder position stay hidden. Between two construction planes offset alone remains,
  // and between two cylinders cylinder position alone.
  switch (ctrlID) {
    case kAngle:
      return faces == spface_planeFace_cylinder || faces == spface_plane_cylinder;
    case kLocation:
      return faces != spface_cylinder_cylinder && faces != spface_plane_plane;
    case kOffset:
      return faces == spface_planeFace_planeFace || faces == spface_plane_plane || faces == spface_plane_planeFace;
    case kCylinderPosition:
      return faces == spface_cylinder_cylinder;
    default:
      return false;
  }
}

std::wstring ParamTableProcess::GetMaterial(IModelObjectPtr obj) {
  // The material is sought first in the object's shape parameters and, when it has none, in its
  // stiffening-plate record. A null object or one with neither gives an empty name.
  if (!obj) return {};
  const IUserObject3DPtr user(obj);
  if (!user) return {};
  if (const IShapeObjectParamPtr shape{user->GetParameterObject()}) return shape->GetMaterialName();
  const auto plate = mardune::EnforcePlateRecord::Of(IAPIObjectPtr(user));
  return plate ? plate->GetMaterialName() : std::wstring();
}

// Classifies the pair of base faces, which decides the location, offset, angle and cylinder
// controls. In the results planeFace is a flat face of a body and plane a construction plane. When
// the plate, the editor or either base face is missing, the answer is spface_planeFace_planeFace.
StffeningPlateFacesTypes ParamTableProcess::GetStiffeningPlateFacesType(IModelObjectPtr obj) {
  const auto plate = obj ? mardune::EnforcePlateRecord::Of(IAPIObjectPtr(obj)) : std::nullopt;
  if (!plate || !m_solutionEditor) return spface_planeFace_planeFace;
  const IZelkorDocument3DPtr doc = m_solutionEditor->GetKnotDocument();
  const IModelObjectPtr first = BaseFaceObject(doc, *plate, 1);
  const IModelObjectPtr second = BaseFaceObject(doc, *plate, 2);
  if (!first || !second) return spface_planeFace_planeFace;
  // A face of a body gives a surface; a construction plane gives none.
  const bool firstFace = ZelkorAppl::IsFace(first), secondFace = ZelkorAppl::IsFace(second);
  // The cylinder test is made only on a body face, so a construction plane never counts as a
  // cylinder.
  const bool firstCylinder = firstFace && ZelkorAppl::IsCylinderFace(first);
  const bool secondCylinder = secondFace && ZelkorAppl::IsCylinderFace(second);
  // The order of the two faces does not matter: a cylinder first and a flat face second gives the
  // same type as the reverse.
  if (firstFace && secondFace) {
    if (firstCylinder && secondCylinder) return spface_cylinder_cylinder;
    return firstCylinder || secondCylinder ? spface_planeFace_cylinder : spface_planeFace_planeFace;
  }
  // Just one of the two is a body face from here on. For example, a construction plane first and a
  // cylinder second passes this line and gives spface_plane_cylinder on the next.
  if (firstFace) return firstCylinder ? spface_plane_cylinder : spface_plane_planeFace;
  if (secondFace) return secondCylinder ? spface_plane_cylinder : spface_plane_planeFace;
  return spface_plane_plane;
}

// True when a third base face is recorded and the document still has it. ChooseForm uses this to
// pick between the two rectangular forms.
bool ParamTableProcess::IsThreePlateStiffeningPlate(IModelObjectPtr obj) {
  const auto plate = obj ? mardune::EnforcePlateRecord::Of(IAPIObjectPtr(obj)) : std::nullopt;
  return plate && m_solutionEditor && BaseFaceObject(m_solutionEditor->GetKnotDocument(), *plate, 3);
}

// Fills vars with the sizes of the plate's present form. When obj is not a stiffening plate, vars
// keeps what the caller put in, so start with an empty map.
void ParamTableProcess::GetCurrentVariables(IModelObjectPtr obj, VariableMap& vars) {
  const auto plate = obj ? mardune::EnforcePlateRecord::Of(IAPIObjectPtr(obj)) : std::nullopt;
  if (plate) vars = plate->GetVariables(plate->GetForm());
}

// Writes the sizes to the object and to the current row through a temporary editor. The row is
// taken to belong to CurrentObject(), so obj should be that object, as it is in EditTyposizes.
void ParamTableProcess::SetCurrentVariables(IModelObjectPtr obj, const VariableMap& vars) {
  if (!obj || !m_solutionEditor) return;
  const ShapeMngPtr mng = CreateShapeMng(GetLibName(), GetResModule(), m_solutionEditor->GetKnotDocument());
  if (!mng) return;
  StiffeningPlateEditor editor(mng, true);
  editor.AddObject(obj);
  const auto plate = editor.GetWorkObjectParam();
  if (!plate) return;
  // The sizes are set for the plate's form first, because the packed data written to the row next
  // is read back from this editor.
  editor.SetVariables(plate->GetForm(), vars);
  m_solutionEditor->SetParamToCurrentRow(CurrentObject(), sppt_typosizes, editor.GetPackedCurrentTyposizeParams());
  editor.CreateObject();
  editor.StopEditing();
}

// ---- the material choice

bool ParamTableProcess::SetObjectMaterial(IModelObjectPtr obj, AssortmentType type) {
  // Only a catalogue section or a user section can be chosen here; other sources are refused
  // before an editor is opened.
  if (!obj || !m_solutionEditor || (type != at_Tarsa && type != at_User)) return false;
  const ShapeMngPtr mng = CreateShapeMng(GetLibName(), GetResModule(), m_solutionEditor->GetKnotDocument());
  if (!mng) return false;
  std::shared_ptr<FerrolanShapeEditor> editor;
  IShapeTarsaParamPtr tarsa;
  IUserSectionParamPtr user;
  // Each kind needs its own editor, and each reaches the catalogue section by a different way. The
  // cases leave that editor and section in the shared variables, so the choice and the closing
  // steps below are written once.
  switch (CurrentKind()) {
    case ptot_plate: {
      auto plate = std::make_shared<PlateStructEditor>(mng, true);
      plate->AddObject(obj);
      if (const IPlateObject3DParamPtr params = plate->GetWorkObjectParam()) tarsa = params->GetTarsaParam();
      editor = plate;
      break;
    }
    case ptot_splate: {
      auto plate = std::make_shared<StiffeningPlateEditor>(mng, true);
      plate->AddObject(obj);
      if (const auto record = plate->GetWorkObjectParam()) tarsa = mardune::TarsaParamOfRecord(record->Record());
      editor = plate;
      break;
    }
    case ptot_metalStruct: {
      auto profile = std::make_shared<MetalStructEditor>(mng, true);
      profile->AddObject(obj);
      // A profile is the one kind that also supplies a user section. For plates user stays null,
      // and ChooseUserSection then declines.
      if (const IMetalStructObject3DParamPtr params{profile->GetObjectParam(std::uint64_t{0})}) {
        tarsa = params->GetTarsaParam();
        user = params->GetUserSectionParam();
      }
      editor = profile;
      break;
    }
    default:
      return false;
  }
  bool taken = false;
  // The section is needed for either type of choice, and the editor must have accepted the object;
  // otherwise no dialog is opened.
  if (editor && tarsa && editor->GetObjectsCount() > 0)
    taken =
        type == at_Tarsa ? ChooseTarsaSection(*m_solutionEditor, editor, tarsa) : ChooseUserSection(editor, user, obj);
  // The object is rebuilt only after an accepted choice, but editing is ended in both cases, so a
  // cancelled dialog does not leave the editor open.
  if (taken) editor->CreateObject();
  if (editor) editor->StopEditing();
  return taken;
}

bool ParamTableProcess::ChooseTarsaSection(StdSolutionBaseEditor& solution,
                                           const std::shared_ptr<FerrolanShapeEditor>& editor,
                                           const IShapeTarsaParamPtr& tarsa) {
  auto* profile = dynamic_cast<MetalStructEditor*>(editor.get());
  // The dialog works directly on tarsa, so the former parameters are kept to be put back on cancel
  // or refusal.
  const std::vector<std::uint8_t> kept = tarsa->GetPackedParams();
  std::wstring location = tarsa->GetLocation();
  // A section without a recorded location starts at the default place for its sort: profiles for a
  // profile editor, sheets for both kinds of plate.
  if (location.empty())
    location = profile ? MatRefbookFunc::GetRavelinProfileLocation() : MatRefbookFunc::GetRavelinSheetLocation();
  if (!MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location,
                                             profile ? RavelinDlgType::profile : lists)) {
    tarsa->SetPackedParams(kept);
    return false;
  }
  // The choice is saved as packed data because tarsa may be set back to the former section before
  // the new one is applied.
  const std::vector<std::uint8_t> chosen = tarsa->GetPackedParams();
  const IModelObjectPtr current = CurrentObject();
  bool good = false;
  // A stiffening plate takes the new section as an argument, so tarsa first gets its former
  // content back. The row is written only when the editor accepts the section, with the thickness
  // read from the editor afterwards.
  if (auto* stiffening = dynamic_cast<StiffeningPlateEditor*>(editor.get())) {
    tarsa->SetPackedParams(kept);
    good = stiffening->ApplyTarsaParam(chosen);
    if (good) {
      solution.SetParamToCurrentRow(current, sppt_thick, stiffening->GetWorkObjectParam()->GetThickness());
      solution.SetParamToCurrentRow(current, sppt_assortType, std::uint32_t{at_Tarsa});
      solution.SetParamToCurrentRow(current, sppt_Tarsa, chosen);
    }
  } else if (auto* plate = dynamic_cast<PlateStructEditor*>(editor.get())) {
    // The sort is checked first and && stops there on failure, so an unsuitable sheet is not
    // applied to the plates.
    good = PlateStructEditor::IsGoodSortament(tarsa) && plate->ApplyTarsaParamToAllPlates();
    if (good) {
      solution.SetParamToCurrentRow(current, ppt_thick, plate->GetThickness());
      solution.SetParamToCurrentRow(current, ppt_assortType, std::uint32_t{at_Tarsa});
      solution.SetParamToCurrentRow(current, ppt_Tarsa, chosen);
    }
  } else if (profile) {
    // A profile takes its sizes from the section, so unlike the two plate branches this one writes
    // no thickness to the row.
    good = profile->SetSketch(L"", at_Tarsa);
    if (good) {
      solution.SetParamToCurrentRow(current, mst_assortType, std::uint32_t{at_Tarsa});
      solution.SetParamToCurrentRow(current, mst_Tarsa, chosen);
    }
  }
  // The three branches share this refusal: the former section comes back, the user is told, and
  // the row has not been touched. Returning false also keeps SetObjectMaterial from rebuilding the
  // object.
  if (!good) {
    tarsa->SetPackedParams(kept);
    ZelkorAppl::Error(LoadStr(kRefusedSectionText));
    return false;
  }
  // The material is the section's (or sheet's) designation.
  editor->SetMaterialName(tarsa->GetDesignation());
  return true;
}

bool ParamTableProcess::ChooseUserSection(const std::shared_ptr<FerrolanShapeEditor>& editor,
                                          const IUserSectionParamPtr& user, const IModelObjectPtr& obj) {
  auto* profile = dynamic_cast<MetalStructEditor*>(editor.get());
  const FerrolanConfigPtr config = editor->GetWorkConfig();
  // User sections are for profiles only, and the configuration is needed for the library setting
  // read below.
  if (!profile || !user || !config) return false;
  // Taken before the new file is tried, since a failed attempt may leave the section changed.
  const std::vector<std::uint8_t> kept = user->GetPackedParams();
  const auto [library, entry] = ZelkorAppl::SplitLibrarySetting(config->m_cfgZqfFile.GetFullFileName());
  std::wstring chosen;
  // Leaving the dialog without picking a library document, or with an empty name, returns before
  // anything is altered, so there is nothing to restore.
  if (ZelkorAppl::ChooseFromLibrary(library, entry, 4, chosen) != zkChoiceFromLibraryDocument || chosen.empty())
    return false;
  if (!profile->SetUserSectionFile(chosen)) {
    user->SetPackedParams(kept);
    ZelkorAppl::Error(profile->GetSketchError());
    return false;
  }
  // From here the section is accepted. Name and material are read from user after the file was
  // set, so they are those of the new section.
  obj->SetName(user->GetName());
  profile->SetChangeName(true);
  profile->SetMaterialName(user->GetMaterial());
  // The source and the packed section are written together, so the row's at_User always comes with
  // the data it refers to.
  m_solutionEditor->SetParamToCurrentRow(CurrentObject(), mst_assortType, std::uint32_t{at_User});
  m_solutionEditor->SetParamToCurrentRow(CurrentObject(), mst_userParam, user->GetPackedParams());
  return true;
}

// ---- building the panel

bool ParamTableProcess::InitControl(const IPropertyControlPtr& control, const ControlSpec& spec) {
  // A null control gives false before it is initialised. Callers use the result as the condition
  // for further set-up, so ranges, buttons and menus go only to controls that were set up.
  return control &&
         InitPropertyControl(control, static_cast<int>(spec.id), spec.hint, spec.tips, true, zkNameAlwaysVisible, true);
}

void ParamTableProcess::CreatePlateControls() {
  // The menu on the preview is the way to the catalogue: its commands arrive in OnUserMenuCommand.
  if (const IPropertyControlPtr preview = CreateTextPreview(); InitControl(preview, {kPreview, 0, 0}))
    if (const auto text = As<zkapi::IPropertyPreviewText>(preview))
      text->SetUserMenu(ZelkorAppl::CreateMenu(kSortMenu, GetLibName(), GetResModule()));
  if (const IPropertyEditPtr thickness = CreateEditLength();
      InitControl(IPropertyControlPtr(thickness), {kThickness, 30577, 30578})) {
    // A plate has a thickness, a length and a width: the fields refuse 0 as
    // the plate commands' fields do (and sizes beyond the model, which
    // Enter would refuse), rather than show the joint made of them.
    thickness->SetRange(PlateStructEditor::kLeastThickness, Math::modelExtent);
    // The direction button is part of the thickness control. A click on it therefore reaches
    // OnControlCommand with kThickness as the control and kDirectionButton as the button.
    AddAdditionalButton(IPropertyControlPtr(thickness), kDirectionButton, 63266, 30598, 0);
  }
  InitControl(IPropertyControlPtr(CreateCheckBox(false, true)), {kSymmetric, 30580, 30581});
  CreateSeparator(zkSeparatorDownName);
  if (const IPropertyEditPtr length = CreateEditLength();
      InitControl(IPropertyControlPtr(length), {kLength, 13116, 13117}))
    length->SetRange(PlateStructEditor::kLeastSize, Math::modelExtent);
  if (const IPropertyEditPtr width = CreateEditLength();
      InitControl(IPropertyControlPtr(width), {kWidth, 30117, 30118}))
    width->SetRange(PlateStructEditor::kLeastSize, Math::modelExtent);
}

void ParamTableProcess::CreateStiffeningPlateControls() {
  // The form buttons are added released; UpdateControls presses the one that matches the row.
  if (const IPropertyMultiButtonPtr forms = CreateMultiButton(zkControlMultiButton, true);
      InitControl(IPropertyControlPtr(forms), {kForm, 30185, 30186}))
    for (const std::uint32_t button : {kFormMultiAngle, kFormTriangle, kFormRectangle})
      AddButtonWithTip(*this, forms, button, false);
  // Makes a control with a single text button. The button reuses the control's id, and its caption
  // is the control's hint text.
  const auto textButton = [&](const ControlSpec& spec) {
    const zkapi::SmartPtr<zkapi::IPropertyButtons> button(AddControl(zkControlButton));
    if (InitControl(IPropertyControlPtr(button), spec))
      button->AddButton(static_cast<int>(spec.id), LoadText(spec.hint), false, true);
  };
  textButton({kSizes, 30105, 30106});
  if (const IPropertyLinkButtonPtr location = CreateLinkButton();
      InitControl(IPropertyControlPtr(location), {kLocation, 30099, 30100}))
    for (const std::uint32_t link : {kLocationLeft, kLocationCentre, kLocationRight})
      AddLinkButton(location, static_cast<int>(link), false, true);
  InitControl(IPropertyControlPtr(CreateEditLength()), {kOffset, 30108, 30109});
  textButton({kCylinderPosition, 30111, 30112});
  if (const IPropertyEditPtr angle = CreateEditAngle(); InitControl(IPropertyControlPtr(angle), {kAngle, 30095, 30096}))
    angle->SetRange(0.0, 360.0);
}

void ParamTableProcess::CreateHolesControls() {
  // A number edit with its range and, when given, its predefined number.
  const auto number = [&](IPropertyEditPtr edit, const ControlSpec& spec, double minimum, double maximum,
                          int predefined) {
    // A control that could not be set up gets no range and no predefined number, and the rest of
    // the panel is still built.
    if (!InitControl(IPropertyControlPtr(edit), spec)) return;
    edit->SetRange(minimum, maximum);
    // A negative number means that the edit has no predefined number, as for the rotation and the
    // two distances.
    if (predefined >= 0) SetPredefineNumber(IPropertyControlPtr(edit), predefined);
  };
  // Both mode controls contain buttons with the same ids, so a click is told apart by the
  // control's id, not by the button's.
  const auto modes = [&](const ControlSpec& spec) {
    if (const IPropertyMultiButtonPtr buttons = CreateMultiButton(zkControlMultiButton, true);
        InitControl(IPropertyControlPtr(buttons), spec))
      for (const ButtonValue& mode : kModeButtons) AddButtonWithTip(*this, buttons, mode.button, false);
  };
  number(CreateEditLength(), {kDiameter, 13344, 13345}, 0.01, 10000.0, 10);
  number(CreateEditAngle(), {kRotation, 30422, 30423}, -360.0, 360.0, -1);
  number(CreateEditLength(), {kDistance1, 30425, 30426}, -kLargest, kLargest, -1);
  number(CreateEditLength(), {kDistance2, 30428, 30429}, -kLargest, kLargest, -1);
  if (const IPropertyLinkButtonPtr axis = CreateLinkButton();
      InitControl(IPropertyControlPtr(axis), {kAxis, 30498, 30499})) {
    // The pressed link is taken from m_holeActiveFirstAxis at creation. Later changes are made in
    // SwitchHoleAxis, because UpdateControls does not press these links.
    AddLinkButton(axis, kFirstAxis, m_holeActiveFirstAxis, true);
    AddLinkButton(axis, kSecondAxis, !m_holeActiveFirstAxis, true);
  }
  number(CreateEditLength(), {kIncline, 30470, 30471}, -180.0, 180.0, 10);
  number(CreateEditLength(), {kOpenAngle, 30480, 30481}, -180.0, 180.0, 11);
  CreateSeparator(zkSeparatorDownName);
  // The lower limit of 1 keeps at least one hole along either axis.
  number(CreateEditLength(), {kCount1, 30476, 30477}, 1.0, 100.0, 12);
  number(CreateEditLength(), {kCount2, 30478, 30479}, 1.0, 100.0, 13);
  number(CreateEditLength(), {kStep1, 30487, 30486}, 0.0, kLargest, 14);
  number(CreateEditLength(), {kStep2, 30489, 30488}, 0.0, kLargest, 15);
  modes({kMode1, 30472, 30473});
  modes({kMode2, 30474, 30475});
  CreateSeparator(zkSeparatorDownName);
  if (const IPropertyMultiButtonPtr schemes = CreateMultiButton(zkControlMultiButton, true);
      InitControl(IPropertyControlPtr(schemes), {kScheme, 30482, 30483}))
    for (const ButtonValue& scheme : kSchemeButtons)
      AddButtonWithTip(*this, schemes, scheme.button, scheme.value == gs_standart);
}

// ---- refresh

void ParamTableProcess::UpdateControls() {
  // Brings the controls in line with the current row. Values are set on hidden controls too, so a
  // control already holds the right value when it is shown later.
  const ParamTableObjectType kind = CurrentKind();
  const bool plate = kind == ptot_plate, splate = kind == ptot_splate, hole = kind == ptot_hole;
  const bool sheet = plate || splate;
  const bool first = hole && m_holeActiveFirstAxis, second = hole && !m_holeActiveFirstAxis;
  const auto control = [&](std::uint32_t id) { return GetPropertyControl(static_cast<int>(id)); };
  const auto edit = [&](std::uint32_t id, bool visible, double value) {
    // A control that was not created is skipped, so one refresh serves panels with different sets
    // of controls.
    if (const auto e = As<zkapi::IPropertyEdit>(control(id))) {
      e->SetValue(value);
      e->SetVisible(visible);
    }
  };
  // Returns the control so that the caller can set its pressed buttons in the same condition; null
  // means that there is none to press.
  const auto buttons = [&](std::uint32_t id, bool visible) {
    const auto b = As<zkapi::IPropertyButtons>(control(id));
    if (b) b->SetVisible(visible);
    return b;
  };

  if (const auto preview = As<zkapi::IPropertyPreviewText>(control(kPreview))) {
    preview->SetUserMenu(ZelkorAppl::CreateMenu(kSortMenu, GetLibName(), GetResModule()));
    preview->SetText(GetMaterial(CurrentObject()));
    preview->SetVisible(IsVisibleParamControl(kPreview));
  }
  const std::int32_t direction = RowInt(ppt_symm);  // the same key for plates and stiffening plates
  if (const auto thickness = As<zkapi::IPropertyEdit>(control(kThickness))) {
    // The key depends on the kind, so the same edit shows ppt_thick or sppt_thick. Kinds without a
    // binding get kNoKey, and the edit is then hidden.
    thickness->SetValue(RowDouble(GetPtamTypeByCtrlID(kThickness)));
    thickness->SetVisible(sheet);
    ShowThickDirectionButton(IPropertyControlPtr(thickness), kDirectionButton,
                             static_cast<PlateThickDirection>(direction));
  }
  if (const auto symmetric = As<zkapi::IPropertyCheckBox>(control(kSymmetric))) {
    // The check box and the direction button show the same stored value: spbd_both checks the box,
    // while the one-sided values leave it clear.
    symmetric->SetChecked(direction == spbd_both);
    symmetric->SetVisible(sheet);
  }
  edit(kLength, plate, RowDouble(ppt_len));
  edit(kWidth, plate, RowDouble(ppt_width));
  if (const auto forms = buttons(kForm, splate)) {
    const std::int32_t form = RowInt(sppt_form);
    forms->SetButtonChecked(kFormMultiAngle, form == spf_multiAngle);
    forms->SetButtonChecked(kFormTriangle, form == spf_triangle);
    // Both rectangular forms share one button, since the choice between them follows from the
    // number of base faces and not from the user.
    forms->SetButtonChecked(kFormRectangle, form == spf_rect_spec_v1 || form == spf_rect_spec_v2);
  }
  buttons(kSizes, splate);
  edit(kDiameter, hole, RowDouble(ht_diameter));
  buttons(kAxis, hole);
  edit(kIncline, hole, RowDouble(ht_gridIncline));
  edit(kOpenAngle, hole, RowDouble(ht_gridOpenAngle));
  edit(kCount1, first, RowInt(ht_gridN1));
  edit(kCount2, second, RowInt(ht_gridN2));
  edit(kStep1, first, RowDouble(ht_gridStep1));
  edit(kStep2, second, RowDouble(ht_gridStep2));
  if (const auto mode = buttons(kMode1, first)) PressButtonOf(mode, kModeButtons, RowInt(ht_gridMode1));
  if (const auto mode = buttons(kMode2, second)) PressButtonOf(mode, kModeButtons, RowInt(ht_gridMode2));
  if (const auto scheme = buttons(kScheme, hole)) PressButtonOf(scheme, kSchemeButtons, RowInt(ht_gridScheme));
  edit(kRotation, hole, RowDouble(ht_angle));
  edit(kDistance1, hole, RowDouble(ht_distance1));
  edit(kDistance2, hole, RowDouble(ht_distance2));
  if (const auto location = buttons(kLocation, IsVisibleParamControl(kLocation)))
    PressButtonOf(location, kLocationButtons, RowInt(sppt_location));
  edit(kOffset, IsVisibleParamControl(kOffset), RowDouble(sppt_offset));
  edit(kAngle, IsVisibleParamControl(kAngle), RowDouble(sppt_angle));
  buttons(kCylinderPosition, IsVisibleParamControl(kCylinderPosition));
}

// ---- events

bool ParamTableProcess::OnChangeControlValue(IPropertyControlPtr control) {
  // Returns true only when a value was taken and applied. Controls that act through buttons fall
  // through to false and are handled in OnControlCommand.
  if (!control) return false;
  const auto id = static_cast<std::uint32_t>(control->GetId());
  const auto edit = As<zkapi::IPropertyEdit>(control);
  if (Holds(kNumberEdits, id) && edit) {
    // This comes before the write below because it needs the former thickness from the row to see
    // whether the value changed.
    if (id == kThickness) TakeSheetOfTypedThickness(ZelkorAppl::GetSafeDoubleValueFromStorageValue(edit->GetValue()));
    WriteRow(GetPtamTypeByCtrlID(id), edit->GetValue());
  } else if (Holds(kCountEdits, id) && edit) {
    // The edit's value is converted to an integer first, as the row keeps counts as integers; 3.0
    // typed as a count is stored as 3.
    WriteRow(GetPtamTypeByCtrlID(id), ZelkorAppl::GetSafeIntValueFromStorageValue(edit->GetValue()));
  } else if (id == kSymmetric) {
    const ParamTableObjectType kind = CurrentKind();
    if (kind != ptot_plate && kind != ptot_splate) return false;
    const auto symmetric = As<zkapi::IPropertyCheckBox>(control);
    if (!symmetric) return false;
    // Clearing the box gives spbd_direct even if the side was spbd_back before the box was
    // checked, because spbd_both has replaced that side in the row.
    WriteRow(ppt_symm, std::int32_t{symmetric->GetChecked() ? spbd_both : spbd_direct});
  } else {
    return false;
  }
  ApplyRow();
  return true;
}

bool ParamTableProcess::OnControlCommand(IPropertyControlPtr control, int buttonID) {
  if (!control) return false;
  switch (static_cast<std::uint32_t>(control->GetId())) {
    case kThickness:
      // Any other button of the thickness control is left unhandled, and ToggleDirection is then
      // not called.
      return buttonID == static_cast<int>(kDirectionButton) && ToggleDirection();
    case kForm:
      return ChooseForm(buttonID);
    case kSizes:
      // The size dialog applies its own result, so false here does not mean that nothing changed.
      EditTyposizes();
      return false;
    case kLocation:
      return ChooseLocation(buttonID);
    case kCylinderPosition: {
      // Each click moves to the next position, and after spccp_four it starts again at spccp_one.
      // This relies on the positions having consecutive values.
      const std::int32_t position = RowInt(sppt_cylCylPos);
      WriteRow(sppt_cylCylPos, std::int32_t{position == spccp_four ? spccp_one : position + 1});
      ApplyRow();
      return true;
    }
    case kMode1:
    case kMode2:
      // The control decides which axis gets the mode. Any button other than kModeNeighbour counts
      // as the outer mode.
      WriteRow(control->GetId() == static_cast<int>(kMode1) ? ht_gridMode1 : ht_gridMode2,
               std::int32_t{buttonID == static_cast<int>(kModeNeighbour) ? gm_neighbor : gm_outer});
      ApplyRow();
      return true;
    case kScheme:
      return ChooseScheme(buttonID);
    case kAxis:
      return SwitchHoleAxis(buttonID);
    default:
      return false;
  }
}

bool ParamTableProcess::OnUserMenuCommand(IPropertyControlPtr control, int) {
  // The menu item itself is not examined: any command from the preview's menu opens the catalogue
  // choice.
  if (!control || control->GetId() != static_cast<int>(kPreview)) return false;
  // SetObjectMaterial has already changed both object and row, so only the display is refreshed
  // here and the row is not applied again. A cancelled choice skips the refresh but still counts
  // as handled.
  if (SetObjectMaterial(CurrentObject(), at_Tarsa)) {
    ShowPhantom(false);
    UpdateControls();
  }
  return true;
}

bool ParamTableProcess::ToggleDirection() {
  const ParamTableObjectType kind = CurrentKind();
  if (kind != ptot_plate && kind != ptot_splate) return false;
  const std::int32_t direction = RowInt(ppt_symm);
  // The button swaps sides only for a one-sided thickness: unknown becomes direct, direct becomes
  // back, back becomes direct. With spbd_both there is no side to swap, so the click is refused.
  if (direction != spbd_unknown && direction != spbd_direct && direction != spbd_back) return false;
  WriteRow(ppt_symm, std::int32_t{direction == spbd_direct ? spbd_back : spbd_direct});
  ApplyRow();
  return true;
}

bool ParamTableProcess::ChooseForm(int buttonID) {
  std::int32_t form = 0;
  switch (static_cast<std::uint32_t>(buttonID)) {
    case kFormMultiAngle:
      WriteRow(sppt_form, std::uint32_t{spf_multiAngle});
      form = spf_multiAngle;
      break;
    case kFormTriangle:
      WriteRow(sppt_form, std::uint32_t{spf_triangle});
      form = spf_triangle;
      break;
    case kFormRectangle:
      // The rectangle button stands for two forms; a plate with a third base face takes
      // spf_rect_spec_v2, any other spf_rect_spec_v1.
      form = IsThreePlateStiffeningPlate(CurrentObject()) ? spf_rect_spec_v2 : spf_rect_spec_v1;
      WriteRow(sppt_form, form);
      break;
    default:
      return false;
  }
  // The row's sizes are those of its form: the rib holds each form's sizes
  // apart, so the new form brings back its own (not the former form's).
  const auto plate = mardune::EnforcePlateRecord::Of(IAPIObjectPtr(CurrentObject()));
  // A form without sizes gives an empty map, and the row's sizes are then left alone instead of
  // being overwritten with nothing.
  if (const VariableMap sizes = plate ? plate->GetVariables(form) : VariableMap(); !sizes.empty())
    WriteRow(sppt_typosizes, PackTyposizes(sizes));
  ApplyRow();
  return true;
}

void ParamTableProcess::EditTyposizes() {
  const std::int32_t form = RowInt(sppt_form);
  // This test guards the index into kFormPictures, where form 1 uses element 0 and form 4 uses
  // element 3. An unset form of 0 would otherwise read before the array.
  if (form < spf_multiAngle || form > spf_rect_spec_v2) return;
  const IModelObjectPtr object = CurrentObject();
  VariableMap sizes;
  GetCurrentVariables(object, sizes);
  // The dialog edits the local map, so cancelling it leaves the object and the row unchanged.
  if (!QtAppBase::RunGridPictured(GetLibName(), GetResModule(), sizes, kFormPictures[form - 1], nullptr,
                                  kTyposizeDialogCode))
    return;
  // Object and row get the new sizes first; ApplyRow then applies the row and refreshes the panel.
  SetCurrentVariables(object, sizes);
  ApplyRow();
}

bool ParamTableProcess::ChooseLocation(int buttonID) {
  const ButtonValue* location = ValueOfButton(kLocationButtons, buttonID);
  // An unknown button is refused before the row is written or applied.
  if (!location) return false;
  WriteRow(sppt_location, location->value);
  ApplyRow();
  return true;
}

bool ParamTableProcess::ChooseScheme(int buttonID) {
  // A button outside the table leaves the stored scheme as it is, yet the row is still applied and
  // the click counts as handled.
  if (const ButtonValue* scheme = ValueOfButton(kSchemeButtons, buttonID)) WriteRow(ht_gridScheme, scheme->value);
  ApplyRow();
  return true;
}

// The active axis is a state of the panel, not a parameter of the holes. Switching it changes
// which mode, count and step are shown, so the row is neither written nor applied.
bool ParamTableProcess::SwitchHoleAxis(int buttonID) {
  const auto links = As<zkapi::IPropertyButtons>(GetPropertyControl(static_cast<int>(kAxis)));
  const auto id = static_cast<std::uint32_t>(buttonID);
  if (id == kFirstAxis || id == kSecondAxis) {
    m_holeActiveFirstAxis = id == kFirstAxis;
    if (links) {
      // Both links are set explicitly so that exactly one is pressed. A button id that is neither
      // axis keeps the present axis and merely refreshes the controls.
      links->SetButtonChecked(kFirstAxis, m_holeActiveFirstAxis);
      links->SetButtonChecked(kSecondAxis, !m_holeActiveFirstAxis);
    }
  }
  UpdateControls();
  return true;
}
