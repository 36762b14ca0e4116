/*
 * Keeps plates and configuration in step for the stiffening, knee and butt-knee plate editors. A
 * new plate is filled from the configuration through FillFromConfig, the setters then write to all
 * the plates being worked on, and CreateObject stores the first plate back through StoreInConfig
 * before building, so the next new plate starts from the last values used. The derived editors
 * supply the kind, the command, the name and the list of forms, while FillCommon and StoreCommon
 * handle what the plates share. Sizes are held in one map per form, so that changing the form does
 * not lose the sizes of another.
 */
#include "enforcing_plates/EnforcePlateEditor.h"

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SerializeData.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "plates/SheetObjectConfig.h"
#include "res/Ferrolan_res.h"
#include "zkapi/construction.h"

namespace {

constexpr int kDefaultMaterialText = 30595;
constexpr int kKneePlateNameText = 30003;
constexpr int kButtKneePlateNameText = 30180;
constexpr int kNotBuiltText = 18404;
constexpr const wchar_t* kSheetThickness = L"ts";

const std::vector<std::int32_t> kStiffeningForms{spf_triangle, spf_multiAngle, spf_rect_spec_v1, spf_rect_spec_v2,
                                                 spf_simple_plate};
// The stiffening forms whose configured sizes must be present before any are handed out. Only
// spf_rect_spec_v2 is left out, so an empty map for it does not hold back the others.
const std::vector<std::int32_t> kStiffeningRequired{spf_triangle, spf_multiAngle, spf_rect_spec_v1, spf_simple_plate};
const std::vector<std::int32_t> kKneeForms{spf_knee_form1, spf_knee_form2, spf_knee_form3,
                                           spf_knee_form4, spf_knee_form5, spf_knee_form6};
// Used for a plate loaded for editing, where spf_knee_form6 may be without sizes; a new knee plate
// is checked against all six forms.
const std::vector<std::int32_t> kKneeEditRequired{spf_knee_form1, spf_knee_form2, spf_knee_form3, spf_knee_form4,
                                                  spf_knee_form5};
const std::vector<std::int32_t> kButtKneeForms{bkf_trapezoid};

// Turns the form enumeration of a configuration record into plain integers, so that one set of
// functions serves records with different form types.
template <class Form>
FormMaps ToFormMaps(const std::map<Form, VariableMap>& maps) {
  FormMaps out;
  for (const auto& [form, sizes] : maps) out[form] = sizes;
  return out;
}

// Replaces the map of each form given and leaves entries for other forms in out untouched.
template <class Form>
void FromFormMaps(const FormMaps& maps, std::map<Form, VariableMap>& out) {
  for (const auto& [form, sizes] : maps) out[static_cast<Form>(form)] = sizes;
}

// An empty list changes nothing on the plate, which is how a refusal by SizeMapsToGive takes
// effect.
void GiveMaps(EnforcePlateRecord& plate, const std::vector<std::pair<std::int32_t, VariableMap>>& maps) {
  for (const auto& [form, sizes] : maps) plate.SetVariables(form, sizes);
}

// The plate's maps of the forms, for the configuration record.
FormMaps MapsOfPlate(const EnforcePlateRecord& plate, const std::vector<std::int32_t>& forms) {
  FormMaps maps;
  for (std::int32_t form : forms) maps[form] = plate.GetVariables(form);
  return maps;
}

}  // namespace

// Gives all or nothing: if one required form has no sizes, the list is empty and the plate keeps
// what it has. For a stiffening plate, an empty spf_triangle map withholds the sizes of all five
// forms, while an empty spf_rect_spec_v2 map is simply passed on empty with the others.
std::vector<std::pair<std::int32_t, VariableMap>> SizeMapsToGive(FormMaps& maps, const std::vector<std::int32_t>& forms,
                                                                   const std::vector<std::int32_t>& required,
                                                                   std::int32_t skip) {
  // The entries are added to the caller's own maps, which the editors write back, so the
  // configuration also ends up with an entry for every form.
  for (std::int32_t form : forms) maps[form];  // a form without a map gets an empty one
  for (std::int32_t form : required)
    if (maps[form].empty()) return {};
  std::vector<std::pair<std::int32_t, VariableMap>> given;
  // The skipped form is left out only here. It has already taken part in the check above, so its
  // empty configured map can still withhold the others.
  for (std::int32_t form : forms)
    if (form != skip) given.emplace_back(form, maps[form]);
  return given;
}

// ---- the base

BaseEnforcePlateEditor::BaseEnforcePlateEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {}

// The setters below depend on the returned record writing through to the work object's parameters,
// although it is returned by value. A negative index is rejected before the cast, which would
// otherwise turn it into a huge position.
std::optional<EnforcePlateRecord> BaseEnforcePlateEditor::GetWorkObjectParamByIndex(std::int64_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= GetWorkObjects().size()) return std::nullopt;
  return EnforcePlateRecord::Of(GetWorkObjects()[static_cast<std::size_t>(index)].m_params);
}

// Asks the derived editor for its kind, so each editor recognises only its own plates.
IUserObject3DPtr BaseEnforcePlateEditor::PlateObject(const IModelObjectPtr& object) const {
  return GetUserObjCheckGUID(GetWorkObjectGuid().c_str(), object);
}

// Succeeds as soon as the object exists. Without a plate record or the plug-in's configuration the
// object is still named, but it keeps the values it was created with.
bool BaseEnforcePlateEditor::CreateNewObjectByConfig() {
  const IAPIObjectPtr params = CreateNewObject();
  if (!params) return false;
  auto plate = EnforcePlateRecord::Of(params);
  const FerrolanConfigPtr config = GetWorkConfig();
  // The new object is taken to be the last work object, so its name must be set before another one
  // is added.
  if (const IModelObjectPtr object = GetObjectByIndex(GetWorkObjects().size() - 1))
    object->SetName(NewObjectName());
  if (!plate || !config) return true;
  FillFromConfig(*plate, *config);
  return true;
}

// The switch is taken over only after the base class has accepted the object; otherwise the
// editor's own setting stays.
IAPIObjectPtr BaseEnforcePlateEditor::AddObject(const IModelObjectPtr& object) {
  const IAPIObjectPtr params = FerrolanShapeEditor::AddObject(object);
  if (params)
    TakeCreateSpcObjOf(object);
  return params;
}

// Fills the part that the plate kinds share. The colour settings go to the editor, the remaining
// values to the plate record.
template <class Cfg>
void BaseEnforcePlateEditor::FillCommon(EnforcePlateRecord& plate, const Cfg& record, FerrolanConfig& config) {
  std::uint32_t layerColour = 0;
  // The colour lookup runs only with layers in use. If they are off, or no colour is found for
  // this editor's command, the record's choice between source and own colour decides.
  if (config.m_layersColorCfg.getUseLayers() &&
      config.m_layersColorCfg.getLayerColorByCommand(static_cast<std::uint32_t>(GetEditCommand()), layerColour))
    SetUseColorType(UserObjectParam::useLayerColor);
  else
    SetUseColorType(record.m_sourceColor ? UserObjectParam::useSourceColor : UserObjectParam::useOwnColor);
  SetColor(record.m_color);
  // Between two pipes a new plate starts at the first placement.
  plate.SetCylinderCylinderPosition(spccp_one);
  plate.SetName(record.m_name);
  plate.SetUseMaterial(record.m_useMaterial);
  plate.SetOffset(record.m_offset);
  plate.SetThickness(record.m_thickness);
  plate.SetForm(record.m_form);
  plate.SetLocation(record.m_location);
  const auto source = static_cast<AssortmentType>(record.m_assortType);
  // Only these two sources bring packed section data along. Any other stored value becomes
  // at_Unknown, and the plate then gets the default material text.
  if (source == at_Tarsa || source == at_Quorrel) {
    plate.SetAssortmentType(source);
    plate.SetPackedParams(source, source == at_Tarsa ? record.m_packedTarsaParams : record.m_packedQuorrelParams);
  } else {
    plate.SetAssortmentType(at_Unknown);
  }
  // Must come after the source and its packed data are set, because the text is read back from the
  // plate itself.
  plate.SetMaterialName(SectionMaterialText(plate));
  // The specification settings in force (the section among them).
  GiveConfiguredSpc(config, mardune::SpcSettingsOfRecord(plate.Record()));
}

// The counterpart of FillCommon: saves the shared values of one plate, with the colour taken from
// the first work object. The derived editors add their own fields around this call.
template <class Cfg>
void BaseEnforcePlateEditor::StoreCommon(const EnforcePlateRecord& plate, Cfg& record, FerrolanConfig& config) {
  record.m_offset = plate.GetOffset();
  record.m_thickness = plate.GetThickness();
  record.m_location = static_cast<decltype(record.m_location)>(plate.GetLocation());
  // A plate that follows its layer's colour is stored as not using the source colour, so with
  // layers off the next plate takes the stored colour as its own.
  record.m_sourceColor = GetUseColorType(0) == UserObjectParam::useSourceColor;
  record.m_color = GetColor(0);
  config.m_metalStructParam.m_createSPCObject = GetCreateSpcObj();
  const AssortmentType source = plate.GetAssortmentType();
  // Only the section data of the source in use is replaced. The record thus keeps the last section
  // chosen from the other source as well.
  if (source == at_Tarsa) record.m_packedTarsaParams = plate.GetPackedParams(at_Tarsa);
  if (source == at_Quorrel) record.m_packedQuorrelParams = plate.GetPackedParams(at_Quorrel);
  // A negative section means that none is set on the plate, and the configuration then keeps its
  // former section and value type. The two are changed together because the value type is derived
  // from the section.
  if (plate.GetSpcSection() >= 0) {
    config.m_spcParams.m_sectionNum = static_cast<std::uint32_t>(plate.GetSpcSection());
    config.m_spcParams.m_valueType =
        SPCParam::GetTypeBySection(config.m_spcParams.m_sectionNum) == spSecMaterials ? 2 : 1;
  }
  record.m_assortType = source;
  record.m_name = plate.GetName();
  config.m_metalStructParam.m_useMaterial = plate.GetUseMaterial();
}

// The default text covers two cases: a plate without a section source, and a section whose
// designation or name is empty.
std::wstring BaseEnforcePlateEditor::SectionMaterialText(const EnforcePlateRecord& plate) {
  std::wstring text;
  if (plate.GetAssortmentType() == at_Tarsa)
    text = mardune::TarsaParamOfRecord(plate.Record())->GetDesignation();
  else if (plate.GetAssortmentType() == at_Quorrel)
    text = MaterialOf(plate).name;  // the section's name
  return text.empty() ? ZelkorAppl::LoadMarduneStr(kDefaultMaterialText) : text;
}

SheetMaterial BaseEnforcePlateEditor::MaterialOf(const EnforcePlateRecord& plate) {
  return SheetMaterialOf(plate.GetAssortmentType(), mardune::TarsaParamOfRecord(plate.Record()),
                         mardune::QuorrelParamOfRecord(plate.Record()));
}

// Collects section and material from the first plate, stores its values if the command makes new
// plates, and then builds all the work objects with that one set of build data.
bool BaseEnforcePlateEditor::CreateObject() {
  SheetBuild build;
  const auto plate0 = GetWorkObjectParam();
  if (plate0) {
    // With no section set, the default of SheetBuild stays in force.
    if (plate0->GetSpcSection() >= 0) build.section = static_cast<std::uint32_t>(plate0->GetSpcSection());
    build.material = MaterialOf(*plate0);
    // Editing an existing plate does not change the configuration, so its values do not become the
    // starting values of later plates.
    if (!IsEditProcess())
      if (const FerrolanConfigPtr config = GetWorkConfig()) StoreInConfig(*plate0, *config);
  }
  // Noted before the build, because the numbering of names afterwards has to know which objects
  // were new at this point.
  const std::vector<bool> isNew = ObjectsToMake(*this);
  // Lives until the method returns, so it spans the numbering of names as well as the build.
  const Undo3DHelper step = UndoStep();
  // The base class method is named explicitly: a plain call to CreateObject inside the lambda
  // would come back to this method and never end.
  const bool built = BuildSheetObjects(*this, build, [this] { return FerrolanShapeEditor::CreateObject(); });
  if (NumbersNewObjects()) IndexNewObjectNames(*this, isNew);
  return built;
}

// Each reason gets a message of its own, headed by the same text.
void BaseEnforcePlateEditor::ReportBuildErrors() const {
  for (const std::wstring& reason : GetBuildErrors()) ZelkorAppl::Error(LoadStr(kNotBuiltText) + L": " + reason);
}

// ---- setters

#define FOR_EACH_PLATE(call)                                     \
  for (std::size_t i = 0; i < GetParamCount(); ++i)              \
    if (auto plate = GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) plate->call

// Written out instead of using the macro because each plate needs a second step after its
// thickness is set. ApplyTarsaParam sets the thickness on the records directly, so a thickness
// that comes from a section does not pass through here.
void BaseEnforcePlateEditor::SetThickness(double thickness) {
  for (std::size_t i = 0; i < GetParamCount(); ++i)
    if (auto plate = GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) {
      plate->SetThickness(thickness);
      LeaveSectionForTypedThickness(*this, *plate);
    }
}
// Like the setters that follow, it gives one value to all the work objects. An entry without a
// plate record is passed over, and with no work objects nothing happens.
void BaseEnforcePlateEditor::SetOffset(double offset) { FOR_EACH_PLATE(SetOffset(offset)); }
void BaseEnforcePlateEditor::SetAngle(double degrees) { FOR_EACH_PLATE(SetAngle(degrees)); }
void BaseEnforcePlateEditor::SetCylinderCylinderPosition(SPlateCylinderCylinderPosition position) {
  FOR_EACH_PLATE(SetCylinderCylinderPosition(position));
}
void BaseEnforcePlateEditor::SetForm(std::int32_t form) { FOR_EACH_PLATE(SetForm(form)); }
// The form is named by the caller and need not be the one the plate has now, so the sizes of an
// inactive form can be set too.
void BaseEnforcePlateEditor::SetVariableValue(std::int32_t form, const std::wstring& name, double value) {
  FOR_EACH_PLATE(SetVariableValue(form, name, value));
}
void BaseEnforcePlateEditor::SetVariables(std::int32_t form, const VariableMap& sizes) {
  FOR_EACH_PLATE(SetVariables(form, sizes));
}

// Writes the number of sizes and then name and value in turn: two sizes become 2, name, value,
// name, value. UnpackTyposizes reads in exactly this order, so both must be changed together.
std::vector<std::uint8_t> PackTyposizes(const VariableMap& sizes) {
  std::vector<std::uint8_t> bytes;
  ZelkorAppl::WriteData(ZelkorAppl::WriteStreamBlock([&sizes](writer& out) {
                          out.WriteCOUNT(sizes.size());
                          for (const auto& [name, value] : sizes) {
                            out.WriteTCHAR(name);
                            out << value;
                          }
                        }),
                        bytes);
  return bytes;
}

// Gives a map only if the outer data, the block inside it and the last read all succeed. A partly
// read map is dropped, and of two equal names the later value wins.
std::optional<VariableMap> UnpackTyposizes(const std::vector<std::uint8_t>& bytes) {
  ZelkorAppl::SerializeStruct block;
  VariableMap sizes;
  bool whole = false;
  const auto readSizes = [&](reader& in) {
    const std::size_t count = in.ReadCOUNT();
    // The stream is tested on every turn, so a damaged, far too large count stops at the first
    // failed read instead of running to its end.
    for (std::size_t i = 0; i < count && in.good(); ++i) {
      std::wstring name;
      double value = 0.0;
      in.ReadTCHAR(name);
      in >> value;
      sizes[name] = value;
    }
    whole = in.good();
  };
  // The order matters: ReadData fills the block, ReadStreamBlock runs the reading function on it,
  // and only then does the flag hold a result.
  if (!ZelkorAppl::ReadData(bytes, block) || !ZelkorAppl::ReadStreamBlock(block, readSizes) || !whole)
    return std::nullopt;
  return sizes;
}

// Packs the sizes of the first plate's present form only. The form itself is not in the bytes.
std::vector<std::uint8_t> BaseEnforcePlateEditor::GetPackedCurrentTyposizeParams() {
  const auto plate = GetWorkObjectParam();
  return plate ? PackTyposizes(plate->GetVariables(plate->GetForm())) : std::vector<std::uint8_t>();
}

// Each plate takes the sizes for its own present form, which may differ between plates, because
// the bytes name no form.
bool BaseEnforcePlateEditor::SetPackedCurrentTyposizeParams(const std::vector<std::uint8_t>& bytes) {
  const std::optional<VariableMap> sizes = UnpackTyposizes(bytes);
  // An empty map is refused along with unreadable bytes, so that it cannot wipe the sizes the
  // plates have.
  if (!sizes || sizes->empty()) return false;
  for (std::size_t i = 0; i < GetParamCount(); ++i)
    if (auto plate = GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) plate->SetVariables(plate->GetForm(), *sizes);
  return true;
}

void BaseEnforcePlateEditor::SetThickDir(PlateThickDirection dir) { FOR_EACH_PLATE(SetThickDir(dir)); }
void BaseEnforcePlateEditor::SetLocation(std::int32_t location) { FOR_EACH_PLATE(SetLocation(location)); }
void BaseEnforcePlateEditor::SetTightFit(bool tight) { FOR_EACH_PLATE(SetTightFit(tight)); }
void BaseEnforcePlateEditor::SetFaceOffset(int index, double offset) { FOR_EACH_PLATE(SetFaceOffset(index, offset)); }
void BaseEnforcePlateEditor::SetSpcSection(std::int32_t section) { FOR_EACH_PLATE(SetSpcSection(section)); }
void BaseEnforcePlateEditor::SetBaseFace(int index, const std::optional<zkapi::ObjectRef>& face) {
  FOR_EACH_PLATE(SetBaseFace(index, face));
}
void BaseEnforcePlateEditor::SetDisplayBodyName(const std::wstring& name) { FOR_EACH_PLATE(SetName(name)); }
void BaseEnforcePlateEditor::SetUseMaterial(bool use) { FOR_EACH_PLATE(SetUseMaterial(use)); }
void BaseEnforcePlateEditor::SetMaterialName(const std::wstring& name) { FOR_EACH_PLATE(SetMaterialName(name)); }
void KneePlateEditor::SetCornerForm(KneeCornerForm form) { FOR_EACH_PLATE(SetCornerForm(form)); }
void KneePlateEditor::SetChamfer(int which, double value) { FOR_EACH_PLATE(SetChamfer(which, value)); }
// Reads, changes and writes back the flange of each plate in turn. The callback can therefore
// alter a single value while every plate keeps its other flange values; it is called once per
// plate.
void KneePlateEditor::ChangeFlange(const std::function<void(mardune::KneeFlange&)>& change) {
  for (std::size_t i = 0; i < GetParamCount(); ++i)
    if (auto plate = GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) {
      mardune::KneeFlange flange = plate->GetFlange();
      change(flange);
      plate->SetFlange(flange);
    }
}

#undef FOR_EACH_PLATE

void BaseEnforcePlateEditor::SwapBaseFaces(int first, int second) {
  for (std::size_t i = 0; i < GetParamCount(); ++i)
    if (auto plate = GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) {
      // Held aside before the first face is overwritten; the offset and the flag below are
      // exchanged in the same way.
      const auto face = plate->GetBaseFace(first);
      plate->SetBaseFace(first, plate->GetBaseFace(second));
      plate->SetBaseFace(second, face);
      // Each face keeps its own offset and side.
      const double offset = plate->GetFaceOffset(first);
      plate->SetFaceOffset(first, plate->GetFaceOffset(second));
      plate->SetFaceOffset(second, offset);
      // Direction flags are exchanged only when neither index is above 2. Swapping 1 and 2 moves
      // face, offset and flag, while swapping 1 and 3 moves only face and offset.
      if (first <= 2 && second <= 2) {
        const bool flag = plate->GetDirectionFlag(first);
        plate->SetDirectionFlag(first, plate->GetDirectionFlag(second));
        plate->SetDirectionFlag(second, flag);
      }
    }
}

// Works as a toggle: picking the face already held, or passing no face, releases it.
void BaseEnforcePlateEditor::AddRemoveFlatFace(const std::optional<zkapi::ObjectRef>& face) {
  const auto plate0 = GetWorkObjectParam();
  // Decided once from the first plate, before the loop changes it, so that all plates end up
  // alike. If the first plate holds the picked face and the second holds none, both end up without
  // one.
  const bool release = !face || (plate0 && plate0->GetFlatFace() == face);
  for (std::size_t i = 0; i < GetParamCount(); ++i)
    if (auto plate = GetWorkObjectParamByIndex(static_cast<std::int64_t>(i)))
      plate->SetFlatFace(release ? std::nullopt : face);
}

// Looks at the first base face only. It must still be found in the document and have a
// mathematical face behind it, so a construction plane does not qualify.
bool BaseEnforcePlateEditor::IsFittableObjByIndex(std::int64_t index) {
  const auto plate = GetWorkObjectParamByIndex(index);
  const auto face = plate ? plate->GetBaseFace(1) : std::nullopt;
  const IZelkorDocument3DPtr document = GetDocument();
  return face && document && zkapi::MathFaceOf(ZelkorAppl::FindObject(document, *face)) != nullptr;
}

void BaseEnforcePlateEditor::GetDisplayBodyName(std::wstring& name) {
  const auto plate = GetWorkObjectParam();
  name = plate ? plate->GetName() : std::wstring();
}

// Without a plate the answer comes from the base editor's own setting.
bool BaseEnforcePlateEditor::GetUseMaterial() {
  const auto plate = GetWorkObjectParam();
  return plate ? plate->GetUseMaterial() : FerrolanShapeEditor::GetUseMaterial();
}

void BaseEnforcePlateEditor::GetMaterialName(std::wstring& name) {
  const auto plate = GetWorkObjectParam();
  name = plate ? plate->GetMaterialName() : std::wstring();
}

// The faces as the plate's build finds them: a face on a profile under its
// present number (a hole drilled in the profile after the plate numbers its
// faces anew, and the kept number may name a rounding or an end face).
std::uint32_t BaseFacesTypeOf(const IZelkorDocument3DPtr& document, const EnforcePlateRecord& plate) {
  const mardune::FaceResolver resolve = [&](const zkapi::ObjectRef& ref) {
    return ZelkorAppl::FindObject(document, ref);
  };
  // The document is tested first, so the resolver never runs without one.
  const auto r1 = document ? mardune::PresentPlateFace(plate.Record(), 1, resolve) : std::nullopt;
  const auto r2 = document ? mardune::PresentPlateFace(plate.Record(), 2, resolve) : std::nullopt;
  // A face that is not picked or not found gives the same answer as two flat faces, so callers
  // cannot tell the two cases apart.
  if (!r1 || !r2 || !document) return mardune::spface_planeFace_planeFace;
  const IModelObjectPtr f1 = ZelkorAppl::FindObject(document, *r1), f2 = ZelkorAppl::FindObject(document, *r2);
  // An object without a mathematical face is treated as a plane. A plane with a pipe's wall thus
  // gives spface_plane_cylinder, and two flat faces give spface_planeFace_planeFace.
  const bool s1 = zkapi::MathFaceOf(f1) != nullptr, s2 = zkapi::MathFaceOf(f2) != nullptr;
  if (!s1 && !s2) return mardune::spface_plane_plane;
  // Exactly one of the two is a real face here, and only that one is asked whether it is a
  // cylinder.
  if (s1 != s2)
    return ZelkorAppl::IsCylinderFace(s1 ? f1 : f2) ? mardune::spface_plane_cylinder : mardune::spface_plane_planeFace;
  const bool c1 = ZelkorAppl::IsCylinderFace(f1), c2 = ZelkorAppl::IsCylinderFace(f2);
  if (c1 && c2) return mardune::spface_cylinder_cylinder;
  // Both are real faces and at most one is a cylinder; the answer is the same whichever of them it
  // is.
  return c1 || c2 ? mardune::spface_planeFace_cylinder : mardune::spface_planeFace_planeFace;
}

// Zero stands for "no usable thickness": no section, no variable ts, or a value that is not
// positive. A ts of 8 gives 8, a ts of -1 gives 0.
double BaseEnforcePlateEditor::SheetThickness(const IShapeTarsaParamPtr& tarsa) {
  if (!tarsa) return 0.0;
  const auto variables = tarsa->GetVariables();
  const auto it = variables.find(kSheetThickness);
  return it != variables.end() && it->second > 0 ? it->second : 0.0;
}

bool BaseEnforcePlateEditor::IsGoodSortament(const IShapeTarsaParamPtr& tarsa) { return SheetThickness(tarsa) > 0; }

// Tries the section on the first plate and gives it to all plates only if it has a thickness;
// otherwise it returns false.
bool BaseEnforcePlateEditor::ApplyTarsaParam(const std::vector<std::uint8_t>& packed) {
  auto plate0 = GetWorkObjectParam();
  if (!plate0) return false;
  // The first plate's own parameter object is borrowed to unpack the new section. Its former data
  // is saved here and put back before the verdict, so a refused section leaves the plate with its
  // old one.
  const std::vector<std::uint8_t> kept = plate0->GetPackedParams(at_Tarsa);
  const IShapeTarsaParamPtr tarsa = mardune::TarsaParamOfRecord(plate0->Record());
  tarsa->SetPackedParams(packed);
  const double thickness = SheetThickness(tarsa);
  tarsa->SetPackedParams(kept);
  if (thickness <= 0) return false;
  for (std::size_t i = 0; i < GetParamCount(); ++i)
    if (auto plate = GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) {
      plate->SetAssortmentType(at_Tarsa);
      plate->SetPackedParams(at_Tarsa, packed);
      plate->SetThickness(thickness);
      // Comes last because the text is built from the source and the packed data set just above.
      plate->SetMaterialName(SectionMaterialText(*plate));
    }
  return true;
}

// ---- stiffening plates

std::wstring StiffeningPlateEditor::GetWorkObjectGuid() const { return STIFFENINGPLATE_GUID; }
int StiffeningPlateEditor::GetEditCommand() const { return EDIT_CMD_STIFFENING_PLATE; }
std::wstring StiffeningPlateEditor::NewObjectName() const { return LoadStr(IDS_STIFFENING_PLATE_NAME_PREFIX); }

IUserObject3DPtr StiffeningPlateEditor::GetStiffeningPlateObj(const IModelObjectPtr& object) {
  return GetUserObjCheckGUID(STIFFENINGPLATE_GUID, object);
}

// Adds the thickness side, the angle and the sizes of all the stiffening forms to what FillCommon
// sets.
void StiffeningPlateEditor::FillFromConfig(EnforcePlateRecord& plate, FerrolanConfig& config) {
  StiffeningPlateCfg& record = config.m_stiifeningPlateParam;
  FillCommon(plate, record, config);
  plate.SetThickDir(record.m_thickDir);
  plate.SetAngle(record.m_angle);
  FormMaps maps = ToFormMaps(record.m_typosizes);
  GiveMaps(plate, SizeMapsToGive(maps, kStiffeningForms, kStiffeningRequired));
  // Written back because SizeMapsToGive may have added empty maps for forms the configuration did
  // not have yet.
  FromFormMaps(maps, record.m_typosizes);
}

// The sizes of all five forms are stored, not just those of the present one, so sizes typed for a
// form that was later left are kept too.
void StiffeningPlateEditor::StoreInConfig(const EnforcePlateRecord& plate, FerrolanConfig& config) {
  StiffeningPlateCfg& record = config.m_stiifeningPlateParam;
  FromFormMaps(MapsOfPlate(plate, kStiffeningForms), record.m_typosizes);
  StoreCommon(plate, record, config);
  record.m_thickDir = plate.GetThickDir();
  // The rectangle on a third face is kept as the rectangle on two faces: the
  // next plate has its third face still to be picked.
  record.m_form = plate.GetForm() == spf_rect_spec_v2 ? spf_rect_spec_v1
                                                       : static_cast<StiffeningPlateForm>(plate.GetForm());
  record.m_angle = plate.GetAngle();
}

// A loaded plate keeps the sizes of its own form and takes those of the other forms from the
// configuration, so that a change of form during editing has sizes to start from.
IAPIObjectPtr StiffeningPlateEditor::AddObject(const IModelObjectPtr& object) {
  const IAPIObjectPtr params = BaseEnforcePlateEditor::AddObject(object);
  auto plate = EnforcePlateRecord::Of(params);
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!plate || !config) return params;
  const std::int32_t form = plate->GetForm();
  // Relies on the order of the form enumeration: a form outside this range leaves the plate as it
  // was loaded.
  if (form < spf_multiAngle || form > spf_simple_plate) return params;
  FormMaps maps = ToFormMaps(config->m_stiifeningPlateParam.m_typosizes);
  GiveMaps(*plate, SizeMapsToGive(maps, kStiffeningForms, kStiffeningRequired, form));
  FromFormMaps(maps, config->m_stiifeningPlateParam.m_typosizes);
  return params;
}

// ---- knee plates

std::wstring KneePlateEditor::GetWorkObjectGuid() const { return KNEE_PLATE_GUID; }
int KneePlateEditor::GetEditCommand() const { return EDIT_CMD_KNEE_PLATE; }
std::wstring KneePlateEditor::NewObjectName() const { return ZelkorAppl::LoadMarduneStr(kKneePlateNameText); }

IUserObject3DPtr KneePlateEditor::GetKneePlateObj(const IModelObjectPtr& object) {
  return GetUserObjCheckGUID(KNEE_PLATE_GUID, object);
}

// Besides the thickness side and the angle, a knee plate takes its corner form, both chamfers and
// the flange from the configuration.
void KneePlateEditor::FillFromConfig(EnforcePlateRecord& plate, FerrolanConfig& config) {
  KneePlateCfg& record = config.m_kneePlateParam;
  FillCommon(plate, record, config);
  plate.SetThickDir(record.m_thickDir);
  plate.SetAngle(record.m_angle);
  plate.SetCornerForm(record.m_cornerForm);
  plate.SetChamfer(1, record.m_chamfer1);
  plate.SetChamfer(2, record.m_chamfer2);
  plate.SetFlange(record.m_flange);
  FormMaps maps = ToFormMaps(record.m_typosizes);
  // All six forms are both offered and required here: one of them without sizes means that none
  // are given.
  GiveMaps(plate, SizeMapsToGive(maps, kKneeForms, kKneeForms));
  FromFormMaps(maps, record.m_typosizes);
}

// Saves the same fields that FillFromConfig reads; a field added to one of the two has to be added
// to the other, or it will not carry over to the next plate.
void KneePlateEditor::StoreInConfig(const EnforcePlateRecord& plate, FerrolanConfig& config) {
  KneePlateCfg& record = config.m_kneePlateParam;
  FromFormMaps(MapsOfPlate(plate, kKneeForms), record.m_typosizes);
  StoreCommon(plate, record, config);
  record.m_thickDir = plate.GetThickDir();
  record.m_form = static_cast<StiffeningPlateForm>(plate.GetForm());
  record.m_angle = plate.GetAngle();
  record.m_cornerForm = plate.GetCornerForm();
  record.m_chamfer1 = plate.GetChamfer(1);
  record.m_chamfer2 = plate.GetChamfer(2);
  record.m_flange = plate.GetFlange();
}

// As with the stiffening plate, only the forms other than the plate's own take configured sizes,
// but here without a check of the form's range.
IAPIObjectPtr KneePlateEditor::AddObject(const IModelObjectPtr& object) {
  const IAPIObjectPtr params = BaseEnforcePlateEditor::AddObject(object);
  auto plate = EnforcePlateRecord::Of(params);
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!plate || !config) return params;
  FormMaps maps = ToFormMaps(config->m_kneePlateParam.m_typosizes);
  GiveMaps(*plate, SizeMapsToGive(maps, kKneeForms, kKneeEditRequired, plate->GetForm()));
  FromFormMaps(maps, config->m_kneePlateParam.m_typosizes);
  return params;
}

// ---- butt-knee plates

std::wstring ButtKneePlateEditor::GetWorkObjectGuid() const { return BUTT_KNEE_PLATE_GUID; }
int ButtKneePlateEditor::GetEditCommand() const { return EDIT_CMD_BUTT_KNEE_PLATE; }
std::wstring ButtKneePlateEditor::NewObjectName() const { return ZelkorAppl::LoadMarduneStr(kButtKneePlateNameText); }

IUserObject3DPtr ButtKneePlateEditor::GetButtKneePlateObj(const IModelObjectPtr& object) {
  return GetUserObjCheckGUID(BUTT_KNEE_PLATE_GUID, object);
}

void ButtKneePlateEditor::FillFromConfig(EnforcePlateRecord& plate, FerrolanConfig& config) {
  ButtKneePlateCfg& record = config.m_buttKneePlateParam;
  FillCommon(plate, record, config);
  // The thickness always goes to both sides for this kind. It is not read from the configuration,
  // and StoreInConfig accordingly saves no side.
  plate.SetThickDir(spbd_both);
  FormMaps maps = ToFormMaps(record.m_typosizes);
  // With a single form there are no other sizes to fill in for a loaded plate, so this editor
  // needs no AddObject of its own.
  GiveMaps(plate, SizeMapsToGive(maps, kButtKneeForms, kButtKneeForms));
  FromFormMaps(maps, record.m_typosizes);
}

void ButtKneePlateEditor::StoreInConfig(const EnforcePlateRecord& plate, FerrolanConfig& config) {
  ButtKneePlateCfg& record = config.m_buttKneePlateParam;
  FromFormMaps(MapsOfPlate(plate, kButtKneeForms), record.m_typosizes);
  StoreCommon(plate, record, config);
  // Stored without a cast, unlike in the other two editors, whose records hold an enumeration.
  record.m_form = plate.GetForm();
}
