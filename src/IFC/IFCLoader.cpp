#include "IFC/IFCLoader.h"

#include <algorithm>

#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

using import_xml::ImportPluginType;

namespace {

// The name of a file without its folder (either separator).
std::wstring ShortFileName(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The import parameters of an earlier imported object, with its kind.
IImportAssortmentParamPtr ImportParamOf(const IAPIObjectPtr& params, ImportPluginType& kind) {
  if (const IMetalStructObject3DParamPtr profile{params})
    if (profile->GetAssortmentType() == at_Import)
      if (IImportAssortmentParamPtr import = profile->GetImportParam()) {
        kind = ImportPluginType::metalStruct;
        return import;
      }
  if (const IPlateObject3DParamPtr plate{params})
    if (plate->GetAssortmentType() == at_Import)
      if (IImportAssortmentParamPtr import = plate->GetImportParam()) {
        kind = ImportPluginType::plate;
        return import;
      }
  return nullptr;
}

// A member as the user finds it in the file: its name, instance and GlobalId.
std::wstring DescribeMember(const MetalStructIFCData& record) {
  return L"\"" + record.m_name + L"\" (#" + std::to_wstring(record.m_ifc_id) + L", GlobalId " + record.m_ifc_guid + L")";
}

}  // namespace

IFCLoader::IFCLoader(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(owner, editProc), m_metalCreater(owner, false), m_plateCreater(owner, false) {}

IFCLoader::~IFCLoader() = default;

bool IFCLoader::ShowPhantom() {
  const bool profiles = m_metalCreater.ShowPhantom();
  const bool plates = m_plateCreater.FerrolanShapeEditor::ShowPhantom();
  return profiles || plates;
}

void IFCLoader::ClearPhantom() {
  m_metalCreater.ClearPhantom();
  m_plateCreater.ClearPhantom();
}

FerrolanShapeEditor& IFCLoader::editorOf(ImportPluginType kind) {
  if (kind == ImportPluginType::metalStruct)
    return m_metalCreater;
  return m_plateCreater;
}

void IFCLoader::getMetalStructsWithIFC(const std::wstring& path) {
  const std::wstring shortName = ShortFileName(path);
  const IPartPtr part = GetWorkPart();
  if (shortName.empty() || !part)
    return;
  for (const IModelObjectPtr& object : part->GetModelObjects()) {
    const IUserObject3DPtr user(object);
    if (!user)
      continue;
    ImportPluginType kind = ImportPluginType::unknown;
    const IImportAssortmentParamPtr import = ImportParamOf(user->GetParameterObject(), kind);
    MetalStructIFCData record;
    if (!import || !record.load(import->GetImportRecord()) || ShortFileName(record.m_ifc_file_name) != shortName)
      continue;
    FerrolanShapeEditor& editor = editorOf(kind);
    const IAPIObjectPtr params = editor.AddObject(object);
    if (params && !editor.GetWorkObjects().empty())
      m_guidWithParams.try_emplace(record.m_ifc_guid,
                                   ObjectParam{kind, params, object, editor.GetWorkObjects().size() - 1});
  }
}

void IFCLoader::load(const std::wstring& path) {
  m_prepared.clear();
  getDataFromIFC(path);
  if (!m_summary.error.empty()) {
    // An unreadable file neither prepares nor deletes anything.
    reset();
    return;
  }
  for (const MetalStructIFCData& record : m_metalstucturesData) {
    UserObjectParam* entry = entryFor(record);
    if (entry && entry->m_object && IShapeObjectParamPtr(entry->m_params)) {
      apply(record, *entry);
      m_prepared.emplace_back(entry->m_object, static_cast<std::size_t>(&record - m_metalstucturesData.data()));
    }
  }
  dropUnmatched();
}

UserObjectParam* IFCLoader::entryFor(const MetalStructIFCData& record) {
  FerrolanShapeEditor& editor = editorOf(record.m_pluginType);
  std::vector<UserObjectParam>& entries = editor.GetWorkObjects();
  // An earlier object of another kind (a member the file now gives as a
  // plate, or the other way round) is not this record's: a new object is
  // made, and the earlier one is deleted with the others no longer in the file.
  const auto earlier = m_guidWithParams.find(record.m_ifc_guid);
  if (earlier == m_guidWithParams.end() || earlier->second.m_pluginType != record.m_pluginType)
    return editor.CreateNewObjectByConfig() && !entries.empty() ? &entries.back() : nullptr;
  const std::size_t index = earlier->second.m_entry;
  m_guidWithParams.erase(earlier);
  return index < entries.size() ? &entries[index] : nullptr;
}

void IFCLoader::dropUnmatched() {
  // From the last work object to the first, so that the places of the
  // others stay.
  std::vector<std::pair<std::size_t, ImportPluginType>> unmatched;
  for (const auto& [guid, earlier] : m_guidWithParams)
    unmatched.emplace_back(earlier.m_entry, earlier.m_pluginType);
  std::sort(unmatched.rbegin(), unmatched.rend());
  for (const auto& [index, kind] : unmatched)
    editorOf(kind).RemoveObject(static_cast<std::uint64_t>(index));
}

void IFCLoader::apply(const MetalStructIFCData& record, UserObjectParam& entry) {
  const IShapeObjectParamPtr shape(entry.m_params);
  entry.m_object->SetName(record.m_name);
  shape->SetDisplayName(record.m_name);
  shape->SetMaterialName(record.m_materialData.m_name);
  entry.m_color = record.m_materialData.m_color;
  if (record.m_pluginType == ImportPluginType::plate)
    applyPlate(record, entry.m_params);
  else if (record.m_pluginType == ImportPluginType::metalStruct)
    applyProfile(record, entry.m_params);
}

void IFCLoader::applyPlate(const MetalStructIFCData& record, const IAPIObjectPtr& params) {
  const IPlateObject3DParamPtr plate(params);
  if (!plate)
    return;
  plate->SetAssortmentType(at_Import);
  plate->SetThickness(record.m_length);
  // The outline lies in the plate's frame (its section's plane, moved by the
  // profile's own position) and the plate grows along its normal, as the
  // extrusion did.
  plate->SetThickDir(spbd_direct);
  const MbPlacement3D& frame = record.sectionPlane();
  if (const IPointOnSurfaceParamPtr position = plate->GetPointOnSurfaceParam()) {
    position->Clear();
    position->SetPlane(zkapi::ObjectRef(), frame);
    position->SetPoint(frame.GetOrigin());
    position->SetPointIsSet(true);
  }
  plate->SetDirections(frame.GetAxisZ(), frame.GetAxisX());
  plate->SetAngle(0);
  setImportParam(plate->GetImportParam(), record);
}

void IFCLoader::applyProfile(const MetalStructIFCData& record, const IAPIObjectPtr& params) {
  const IMetalStructObject3DParamPtr profile(params);
  if (!profile)
    return;
  profile->SetBuildingType(msb_Points);
  profile->SetAssortmentType(at_Import);
  const MbPlacement3D& place = record.m_place;
  const MbVector3D& d = record.m_extrudedDir;
  const MbCartPoint3D origin = place.GetOrigin();
  const MbCartPoint3D far =
      origin + (place.GetAxisX() * d.x + place.GetAxisY() * d.y + place.GetAxisZ() * d.z) * record.m_length;
  profile->SetPoint(!record.needInverseBeamDir, origin);
  profile->SetPoint(record.needInverseBeamDir, far);
  setImportParam(profile->GetImportParam(), record);
  profile->SetPlacement(record.m_sectionPlace ? *record.m_sectionPlace : place);
}

void IFCLoader::setImportParam(const IImportAssortmentParamPtr& import, const MetalStructIFCData& record) {
  if (!import)
    return;
  std::wstring text;
  record.save(text);
  import->SetImportRecord(text);
  if (record.m_sectionContours.empty())
    return;
  std::wstring description;
  if (record.m_desc)
    record.m_desc->save(description);
  import->SetImportSection(record.m_sectionContours, description);
}

bool IFCLoader::createObjs(bool loadColor) {
  if (loadColor) {
    m_metalCreater.SetUseColorType(UserObjectParam::useOwnColor);
    m_plateCreater.SetUseColorType(UserObjectParam::useOwnColor);
  }
  const bool profiles = m_metalCreater.GetObjectsCount() == 0 || m_metalCreater.CreateObject();
  const bool plates = m_plateCreater.GetObjectsCount() == 0 || m_plateCreater.CreateObject();
  if (!profiles)
    m_metalCreater.ReportBuildErrors();
  if (!plates)
    m_plateCreater.ReportBuildErrors();
  for (const MetalStructIFCData* record : unbuiltRecords())
    ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(IDS_IFC_IMPORT_NOT_BUILT), {DescribeMember(*record)}));
  return profiles && plates;
}

std::vector<const MetalStructIFCData*> IFCLoader::unbuiltRecords() const {
  std::vector<const MetalStructIFCData*> unbuilt;
  for (const auto& [object, index] : m_prepared) {
    const MetalStructIFCData& record = m_metalstucturesData[index];
    // An object that was not built is not in the model, or (one of an
    // earlier import) keeps the record it had.
    const IUserObject3DPtr user(object);
    ImportPluginType kind = ImportPluginType::unknown;
    const IImportAssortmentParamPtr import =
        user && user->IsInModel() ? ImportParamOf(user->GetParameterObject(), kind) : nullptr;
    std::wstring text;
    record.save(text);
    if (!import || import->GetImportRecord() != text)
      unbuilt.push_back(&record);
  }
  return unbuilt;
}

void IFCLoader::deleteOldObjs() {
  const IPartPtr part = GetWorkPart();
  if (!part)
    return;
  for (const auto& [guid, earlier] : m_guidWithParams)
    if (earlier.m_zelkorAPIObj)
      part->RemoveObject(earlier.m_zelkorAPIObj);
  m_guidWithParams.clear();
}

void IFCLoader::reset() {
  m_metalCreater.StopEditing();
  m_plateCreater.StopEditing();
  m_metalstucturesData.clear();
  m_guidWithParams.clear();
  m_prepared.clear();
}

IModelObjectPtr IFCLoader::getFirstObj() const { return m_metalCreater.GetObjectByIndex(0); }

bool IFCLoader::isEmpty() const { return m_metalCreater.GetObjectsCount() == 0 && m_plateCreater.GetObjectsCount() == 0; }
