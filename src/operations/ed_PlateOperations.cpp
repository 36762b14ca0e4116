/*
 * Edits and builds three plate operations: punctures cut with a fragment for each forming profile,
 * patches that close a puncture's opening, and unstitching. Picks toggle references in the first
 * object's parameters, and a change of the forming profiles or of the fragment runs
 * SetSectionFromCurrentFile, which gives each profile its own copy of the fragment. A puncture
 * build can go on to build a patch through a PatchEditor of its own. The plate whose properties
 * the result takes over is looked up before the build, and the properties are put on the objects
 * that reached the model after it.
 */
#include "operations/ed_PlateOperations.h"

#include <algorithm>
#include <atomic>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "core/Ferrolan.h"
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ShapeEditorTools.h"
#include "mardune/StoredNumber.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/builders.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "res/Ferrolan_res.h"

namespace fs = std::filesystem;

namespace {

// Ids of texts read with LoadStr: the first three name new objects, the fourth is the value
// written to a body's specification format property.
constexpr int kPunctureNameText = 30242;
constexpr int kPatchNameText = 30253;
constexpr int kUnstitchNameText = 30177;
constexpr int kSpecificationText = 30345;
constexpr std::int64_t kFormatProperty = 1;  // the host's: format of a body's specification line
constexpr std::int64_t kPdmLibraryProperty = 262716908739;
constexpr const wchar_t* kPdmLibrary = L"PDM_data.vqz";

// The session's folder of fragment copies, removed with everything in it
// when the plug-in unloads.
class FragmentCopies {
public:
  FragmentCopies() {
    std::error_code error;
    // The process id keeps two running sessions apart: process 4242 gets the folder
    // ferrolan-fragments-4242.
    m_folder = fs::temp_directory_path(error) / ("ferrolan-fragments-" + std::to_string(::getpid()));
  }
  ~FragmentCopies() {
    std::error_code error;
    // The folder is removed only if this object created it; the error code keeps a failed removal
    // from throwing out of the destructor.
    if (m_made) fs::remove_all(m_folder, error);
  }
  std::wstring NewName() {
    std::error_code error;
    // The creation stands before the || so that it runs on each call and brings back a folder
    // deleted in mid-session. It returns false for a folder that is already there, hence the old
    // value of m_made is kept.
    m_made = fs::create_directories(m_folder, error) || m_made;
    // The counter makes the names unique within the session: fragment-0.zfr, then fragment-1.zfr.
    // Only the name is made here, not the file.
    return (m_folder / ("fragment-" + std::to_string(m_next++) + ".zfr")).wstring();
  }

private:
  fs::path m_folder;
  std::atomic<unsigned> m_next{0};
  bool m_made = false;
};

bool IsKind(const IBodyPtr& body, const wchar_t* guid) {
  const IUserParametersPtr owner(ZelkorAppl::GetObjByBody(body));
  return owner && ZelkorAppl::CompareNoCase(owner->GetGUID(), guid) == 0;
}

zkapi::ObjectRef RefOf(const IModelObjectPtr& object) { return object ? object->GetRef() : zkapi::ObjectRef(); }

// Toggles a reference in a list: true when it was added.
bool ToggleRef(ObjectRefList& list, const zkapi::ObjectRef& ref) {
  // Equal references are taken as the same object, so a second pick of a body finds the entry of
  // the first and removes it.
  const auto found = std::find(list.begin(), list.end(), ref);
  if (found != list.end()) {
    list.erase(found);
    return false;
  }
  list.push_back(ref);
  return true;
}

// Colour source and colour of new punctures and patches: the layer colour
// of the kind when layers are used, else the patch record's.
void ColourNewObject(FerrolanShapeEditor& editor, const FerrolanConfig& config, int command) {
  std::uint32_t layerColor = 0;
  // The editor must already hold the new object as its last one: with an empty list the
  // subtraction would wrap round to a huge index. Both callers run CreateNewObject first.
  const std::size_t last = editor.GetObjectsCount() - 1;
  // The lookup only settles the colour source. The layer colour it returns is not stored; the
  // object's own colour field gets the patch record's colour in either case.
  if (config.m_layersColorCfg.getUseLayers() &&
      config.m_layersColorCfg.getLayerColorByCommand(static_cast<std::uint32_t>(command), layerColor)) {
    editor.SetUseColorType(UserObjectParam::useLayerColor);
  } else {
    editor.GetWorkObjects()[last].m_useColorType =
        config.GetPatchParam().m_sourceColor ? UserObjectParam::useSourceColor : UserObjectParam::useOwnColor;
  }
  editor.GetWorkObjects()[last].m_color = config.GetPatchParam().m_color;
}

// The mass settings of a plate's record: its density (a whole number is a
// number; none when it holds no number) and its material.
struct MassSettings {
  std::optional<double> density;
  std::wstring material;
};

MassSettings MassSettingsOf(const IUserParametersPtr& record) {
  const auto density = record ? record->GetParam(ZelkorAppl::kMassDensityKey) : std::nullopt;
  const auto material = record ? record->GetParam(ZelkorAppl::kMassMaterialKey) : std::nullopt;
  // A material stored as anything but a string gives an empty name instead of an exception, as
  // get_if returns null for another type.
  const std::wstring* name = material ? std::get_if<std::wstring>(&*material) : nullptr;
  return {density ? mardune::msrecord::NumberOf(*density) : std::nullopt, name ? *name : std::wstring()};
}

// An object made of the plate's steel is weighed as the plate is.
void GiveMassSettings(const IModelObjectPtr& object, const MassSettings& mass) {
  // The density decides: without one nothing is set, not even a known material, and the object
  // keeps the mass settings it has.
  if (mass.density) ZelkorAppl::SetMassInertiaParams(object, false, *mass.density, 0.0, mass.material, true);
}

}  // namespace

std::wstring NewFragmentCopyName() {
  // Made on the first call and shared by all later ones, so the numbering runs on across editors.
  static FragmentCopies copies;
  return copies.NewName();
}

bool IsPlateLikeBody(const IBodyPtr& body) {
  // Wider than a test for plates: a body with a solid passes unless its owner is a profile. The
  // null test comes first because the other two need a body.
  return body && zkapi::GetBodySolid(body) && !IsKind(body, METALSTRUCT_GUID);
}

// ---- punctures

PunctureEditor::PunctureEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!config) return;
  m_createPatch = config->GetPunctureParam().m_createPatch;
  // The fragment used last is opened again. Only when that works are the variable table and the
  // profile type read, since both depend on the current file.
  if (InitByPath(config->m_puncturePath)) {
    FillVarTableFromFragment(GetCurrentFileName());
    ReadProfileType();
  }
  m_sectionNum = config->GetSPCParam().m_sectionNum;
}

IPunctureOperationParamPtr PunctureEditor::GetPunctureParam() {
  // The editor's picks and fragment changes go to the first object; the result is empty when there
  // is none.
  return IPunctureOperationParamPtr(GetObjectParam(std::uint64_t{0}));
}

IAPIObjectPtr PunctureEditor::AddObject(const IModelObjectPtr& object) {
  const IAPIObjectPtr params = ShapeEditor::AddObject(object);
  // A puncture taken up for editing brings its own fragment, which replaces the one the
  // constructor took from the configuration. The file name has to be set before the profile type
  // is read.
  if (const IPunctureOperationParamPtr puncture{params}) {
    SetCurrentFileName(puncture->GetFragmentFileName());
    ReadProfileType();
  }
  return params;
}

bool PunctureEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject()) return false;
  const IModelObjectPtr object = GetObjectByIndex(GetObjectsCount() - 1);
  if (const FerrolanConfigPtr config = GetWorkConfig()) {
    ColourNewObject(*this, *config, GetEditCommand());
    object->SetName(LoadStr(kPunctureNameText));
    // Without forming profiles this only records the fragment's name in the new puncture; the
    // sections follow as profiles are picked.
    if (!GetCurrentFileName().empty()) SetSectionFromCurrentFile(object);
  }
  return true;
}

bool PunctureEditor::CreateObject() {
  // A patch is made only in a create run, when it is asked for and the puncture allows it. The
  // choice itself is saved to the configuration in an edit run too.
  const bool patch = m_createPatch && IsCanPatched() && !IsEditProcess();
  if (const FerrolanConfigPtr config = GetWorkConfig()) config->GetPunctureParam().m_createPatch = m_createPatch;
  // Declared before the first build and alive until the return, so it spans the puncture and its
  // patch.
  const Undo3DHelper step = UndoStep();
  const bool built = ShapeEditor::CreateObject();
  if (!patch || !built) return built;
  auto patchEditor = std::make_shared<PatchEditor>(GetOwner(), false);
  patchEditor->CreateNewObjectByConfig();
  // The puncture can be handed over only now that it is built. The colours set below replace those
  // the patch got from the configuration when it was created, so that it matches its puncture.
  patchEditor->SetPuncture(GetObjectByIndex(0));
  patchEditor->SetCreateSpcObj(GetCreateSpcObj());
  patchEditor->SetSectionNum(m_sectionNum);
  patchEditor->SetColor(GetColor(0));
  patchEditor->SetUseColorType(GetUseColorType(0));
  if (patchEditor->CreateObject()) return true;
  // The puncture is already built, so a failed patch is reported but the result stays true; false
  // means the puncture itself failed.
  for (const std::wstring& reason : patchEditor->GetBuildErrors()) ZelkorAppl::Error(reason);
  return true;
}

std::wstring PunctureEditor::GetWorkObjectGuid() const { return PUNCTURE_GUID; }
int PunctureEditor::GetEditCommand() const { return EDIT_CMD_PUNCTURE; }

bool PunctureEditor::IsGoodCuttingObject(const IBodyPtr& body) const { return IsPlateLikeBody(body); }

bool PunctureEditor::IsGoodFormingObject(const IBodyPtr& body) const { return IsProfileForCurrentFragment(body); }

bool PunctureEditor::Toggle(const IBodyPtr& body, bool forming) {
  const IPunctureOperationParamPtr params = GetPunctureParam();
  // The same tests guard adding and removing. True means that the list was changed in either
  // direction, not that the body is now in it.
  if (!params || !(forming ? IsGoodFormingObject(body) : IsGoodCuttingObject(body))) return false;
  // A copy of the stored list, which must be set back after the toggle.
  ObjectRefList list = forming ? params->GetFormingObjects() : params->GetCuttingObjects();
  ToggleRef(list, RefOf(IModelObjectPtr(body)));
  if (!forming) {
    params->SetCuttingObjects(list);
    return true;
  }
  params->SetFormingObjects(list);
  // The sections depend on the forming profiles, so they are made anew after each change; cut
  // plates have no influence on them, which is why that branch returns earlier.
  SetSectionFromCurrentFile(GetObjectByIndex(0));
  return true;
}

bool PunctureEditor::AddOrRemoveCuttingObject(const IBodyPtr& body) { return Toggle(body, false); }
bool PunctureEditor::AddOrRemoveFormingObject(const IBodyPtr& body) { return Toggle(body, true); }

bool PunctureEditor::IsCanPatched() {
  const IPunctureOperationParamPtr params = GetPunctureParam();
  return params && params->GetCanBePatched();
}

bool PunctureEditor::SetCurrentFileName_(const std::wstring& type, const std::vector<std::wstring>& profileTypes) {
  constexpr int kNotForFragmentText = 14126;  // the fragment file, the profiles
  std::vector<IBodyPtr> forming;
  if (const IPunctureOperationParamPtr params = GetPunctureParam())
    for (const zkapi::ObjectRef& ref : params->GetFormingObjects())
      forming.push_back(IBodyPtr(ZelkorAppl::FindObject(GetDocument(), ref)));
  // The fragment is checked against the profiles already picked. When it is refused, the sections
  // in the puncture stay as they were.
  if (!TakeFragmentFor(type, profileTypes, forming, kNotForFragmentText)) return false;
  SetSectionFromCurrentFile(GetObjectByIndex(0));
  return true;
}

bool PunctureEditor::SetSectionFromCurrentFile(const IModelObjectPtr& object) {
  if (GetCurrentFileName().empty()) return false;
  // The table is filled before the object is looked at, so it follows the current file even when
  // there is no puncture to give sections to.
  FillVarTableFromFragment(GetCurrentFileName());
  const IPunctureOperationParamPtr params{object ? GetObjectParam(object) : IAPIObjectPtr()};
  if (!params) return false;
  // One copy of the fragment for each forming profile, parametrised for it.
  for (const zkapi::ObjectRef& forming : params->GetFormingObjects()) {
    const IBodyPtr body(ZelkorAppl::FindObject(GetDocument(), forming));
    const std::wstring copy = GetFinalFragment(GetCurrentFileName(), IZelkorAPIObjectPtr(body), {});
    std::wstring reason;
    if (!params->SetSection(forming, copy, &reason)) {
      // The first profile that refuses its section ends the loop, and its row is reported to the
      // user.
      ReportRowFault(body, reason);
      return false;
    }
  }
  // Reached only when every forming profile has taken its section, so a refused fragment is not
  // recorded in the puncture. AddObject later reads this name back.
  params->SetFragmentFileName(GetCurrentFileName());
  return true;
}

void PunctureEditor::ReportRowFault(const IBodyPtr& profile, const std::wstring& reason) {
  constexpr int kRowFaultText = 14124;  // the fragment file, the typesize, the profile, the reason
  if (reason.empty()) return;
  // A row that is negative or beyond the table gives an empty typesize, so the message can still
  // be shown for a profile without a matching row.
  const std::ptrdiff_t row = FindVarTableIndexByFormingProfile(IZelkorAPIObjectPtr(profile));
  const std::wstring typesize =
      row >= 0 && static_cast<std::size_t>(row) < GetVarTable().size() ? GetVarTable()[static_cast<std::size_t>(row)].first : L"";
  std::wstring name;
  if (profile) ZelkorAppl::GetObjectName(IAPIObjectPtr(IModelObjectPtr(profile)), false, name);
  ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(kRowFaultText), {GetCurrentFileName(), typesize, name, reason}));
}

std::wstring PunctureEditor::GetFinalFragment(const std::wstring& fragment, const IZelkorAPIObjectPtr& object,
                                              const mardune::VariableMap& additional) {
  return ParametrisedCopy(fragment, object, additional);
}

void PunctureEditor::GetFormingObjectNames(std::vector<std::wstring>& names) {
  const IPunctureOperationParamPtr params = GetPunctureParam();
  if (!params) return;
  for (const zkapi::ObjectRef& forming : params->GetFormingObjects()) {
    // A profile gone from the model still adds an empty name, so the names keep the order and
    // number of the forming objects. They are appended to what the caller's list holds.
    std::wstring name;
    if (const IModelObjectPtr object = ZelkorAppl::FindObject(GetDocument(), forming))
      ZelkorAppl::GetObjectName(IAPIObjectPtr(object), false, name);
    ZelkorAppl::RemoveSpecSymbols(name);
    names.push_back(name);
  }
}

// ---- patches

IPatchParamPtr PatchEditor::GetPatchParam() { return IPatchParamPtr(GetObjectParam(std::uint64_t{0})); }

bool PatchEditor::IsPatchablePuncture(const IModelObjectPtr& object) {
  const IUserObject3DPtr puncture = GetUserObjCheckGUID(PUNCTURE_GUID, object);
  const IPunctureOperationParamPtr params(puncture ? puncture->GetParameterObject() : IAPIObjectPtr());
  return params && params->GetCanBePatched();
}

bool PatchEditor::SetPuncture(const IModelObjectPtr& puncture) {
  const IUserObject3DPtr user = GetUserObjCheckGUID(PUNCTURE_GUID, puncture);
  const IPatchParamPtr params = GetPatchParam();
  // This test also covers a null or foreign object, so user can be used without a test of its own
  // below.
  if (!params || !IsPatchablePuncture(puncture)) return false;
  // Its opening closed already by another patch, the puncture is refused
  // with that patch named.
  const IPartPtr part = user->GetPart();
  if (const IModelObjectPtr closing = mardune::ClosingPatch(part, user->GetRef(), GetObjectByIndex(0))) {
    ZelkorAppl::Error(mardune::ClosedAlreadyReason(part, closing));
    return false;
  }
  // The member and the parameter are set together, and only after the checks, so a refused
  // puncture leaves the previous choice in place. CreateObject finds the cut plate through the
  // member.
  m_puncture = IModelObjectPtr(user);
  params->SetPuncture(IAPIObjectPtr(user));
  return true;
}

void PatchEditor::ClearPuncture() {
  // Both places that hold the puncture are cleared, or the next build would still take its mass
  // settings from the old one's plate.
  m_puncture = nullptr;
  if (const IPatchParamPtr params = GetPatchParam()) params->SetPuncture(IAPIObjectPtr());
}

bool PatchEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject()) return false;
  const std::size_t last = GetObjectsCount() - 1;
  const FerrolanConfigPtr config = GetWorkConfig();
  // A missing configuration is no failure: the patch exists, but without the name, colours and
  // specification settings below.
  if (!config) return true;
  ColourNewObject(*this, *config, GetEditCommand());
  GetObjectByIndex(last)->SetName(LoadStr(kPatchNameText));
  // The specification settings go to the new patch itself.
  if (const ISpcSynchronizeParamPtr spc{GetObjectParam(std::uint64_t{last})}) {
    const SpcSyncParamStruct& values = config->GetSPCParam();
    spc->SetLengthAdd(values.m_lengthAdd);
    spc->SetThickAdd(values.m_thickAdd);
    spc->SetThicknessLengthUnit(values.m_thicknessLengthUnit);
    spc->SetMassAdd(values.m_massAdd);
    spc->SetMassUnit(values.m_massUnit);
    spc->SetSquareUnit(values.m_squareUnit);
    spc->SetAddNameUnit(values.m_addNameUnit);
    spc->SetValueType(values.m_valueType);
    // For the first patch this number is provisional: CreateObject overwrites it with the editor's
    // m_sectionNum.
    spc->SetSectionNum(values.m_sectionNum);
    spc->SetSectionName(values.m_sectionName);
    spc->SetRounding(values.m_rounding);
    spc->SetRoundingMass(values.m_roundingMass);
  }
  return true;
}

namespace {

// The mass settings (density, material) of the first plate a puncture cuts:
// the patch that closes its opening is of that plate's steel.
IUserParametersPtr CutPlateRecord(const IModelObjectPtr& puncture, const IZelkorDocument3DPtr& document) {
  const IUserObject3DPtr user(puncture);
  const IPunctureOperationParamPtr params(user ? user->GetParameterObject() : IAPIObjectPtr());
  if (!params || !document) return nullptr;
  for (const zkapi::ObjectRef& ref : params->GetCuttingObjects()) {
    IModelObjectPtr object = document->FindObject(ref);
    // The reference may lead to a body, while the mass settings are kept by the object that owns
    // it, so the search steps up to the owner.
    if (const IBodyPtr body{object}) object = ZelkorAppl::GetObjByBody(body);
    const IUserParametersPtr record(object);
    // A plate that is gone or has no density entry is skipped. If the first of three cut plates
    // was deleted, the second is tried next.
    if (record && record->GetParam(ZelkorAppl::kMassDensityKey)) return record;
  }
  return nullptr;
}

}  // namespace

bool PatchEditor::CreateObject() {
  // Set before the build, so that the patch is built with the section chosen in the editor or
  // handed over by the puncture.
  if (const ISpcSynchronizeParamPtr spc{GetObjectParam(std::uint64_t{0})}) spc->SetSectionNum(m_sectionNum);
  const IUserParametersPtr plate = CutPlateRecord(m_puncture, GetDocument());
  const Undo3DHelper step = UndoStep();
  const bool built = ShapeEditor::CreateObject();
  if (plate)
    for (std::uint64_t i = 0; i < GetObjectsCount(); ++i)
      if (const IUserObject3DPtr user{GetObjectByIndex(i)}; user && user->IsInModel())
        GiveMassSettings(GetObjectByIndex(i), MassSettingsOf(plate));
  // The colour choice is kept for the next run. ColourNewObject reads the same two fields, so they
  // serve new punctures as well as patches.
  if (const FerrolanConfigPtr config = GetWorkConfig(); config && GetObjectsCount()) {
    config->GetPatchParam().m_sourceColor = GetUseColorType(0) == UserObjectParam::useSourceColor;
    config->GetPatchParam().m_color = GetColor(0);
  }
  // A patch is a line of the specification.
  for (std::uint64_t i = 0; i < GetObjectsCount() && GetCreateSpcObj(); ++i)
    for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(GetObjectByIndex(i), true)) {
      if (!body) continue;
      void* module = GetFerrolanResModule();
      ZelkorAppl::SetPropertyValue(body, LoadStr(kSpecificationText), true, kFormatProperty, L"", nullptr, module);
      ZelkorAppl::SetPropertyValue(body, std::wstring(LIBRARYNAMEW()), true, kPdmLibraryProperty, kPdmLibrary, nullptr,
                                   module);
    }
  return built;
}

std::wstring PatchEditor::GetWorkObjectGuid() const { return PATCH_GUID; }
int PatchEditor::GetEditCommand() const { return EDIT_CMD_PATCH; }

// ---- unstitching

IUnstitchOperationParamPtr UnstitchEditor::GetUnstitchParam() {
  return IUnstitchOperationParamPtr(GetObjectParam(std::uint64_t{0}));
}

bool UnstitchEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject()) return false;
  GetObjectByIndex(GetObjectsCount() - 1)->SetName(LoadStr(kUnstitchNameText));
  return true;
}

bool UnstitchEditor::CreateObject() {
  const IUnstitchOperationParamPtr params = GetUnstitchParam();
  const IZelkorDocument3DPtr document = GetDocument();
  // A reference with object id 0 means that no plate was picked. The build is still called then,
  // and the values read below fall back to neutral ones such as layer 0.
  const IBodyPtr plate(params && document && params->GetPlate().object ? document->FindObject(params->GetPlate())
                                                                       : IModelObjectPtr());
  const IUserParametersPtr plateRecord(plate ? ZelkorAppl::GetObjByBody(plate) : IModelObjectPtr());
  // What the plate shows and is, read before the build changes its body.
  SetColorParam(*this, IColorParamPtr(plate));
  if (plate) SetCreateSpcObj(ZelkorAppl::GetBodyCreateSpcObject(plate));
  const int layer = plate ? plate->GetLayerId() : 0;
  // Remembers whether the plate has a specification format of its own; the new bodies get one only
  // if it has.
  const bool marked = plate && !ZelkorAppl::GetSafeStringValueFromPropertyValue(
                                   ZelkorAppl::GetPropertyValue(plate, true, kFormatProperty, L"", nullptr,
                                                                GetFerrolanResModule()))
                                   .empty();
  const MassSettings mass = MassSettingsOf(plateRecord);

  const Undo3DHelper step = UndoStep();
  const bool built = ShapeEditor::CreateObject();
  for (UserObjectParam& entry : GetWorkObjects()) {
    // An entry that did not reach the model has no result to dress up, so it is passed over.
    if (const IUserObject3DPtr user{entry.m_object}; !user || !user->IsInModel()) continue;
    ShapeEditor::SetColorToBodies(entry);
    GiveMassSettings(entry.m_object, mass);
    for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(entry.m_object, true)) {
      if (!body) continue;
      body->SetLayerId(layer);
      // Colour, mass and layer are taken over in any case; the specification properties below only
      // when the plate itself had a specification object, as read before the build.
      if (!GetCreateSpcObj()) continue;
      void* module = GetFerrolanResModule();
      if (marked)
        ZelkorAppl::SetPropertyValue(body, LoadStr(kSpecificationText), true, kFormatProperty, L"", nullptr, module);
      ZelkorAppl::SetPropertyValue(body, std::wstring(LIBRARYNAMEW()), true, kPdmLibraryProperty, kPdmLibrary, nullptr,
                                   module);
      ZelkorAppl::SetBodyCreateSpcObject(body, true);
      body->Update();
    }
  }
  return built;
}

std::wstring UnstitchEditor::GetWorkObjectGuid() const { return UNSTITCH_GUID; }
int UnstitchEditor::GetEditCommand() const { return EDIT_CMD_UNSTITCH; }
