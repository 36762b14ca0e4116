#include "IFC/IFCLoader.h"

#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/ZelkorAppl.h"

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

IAPIObjectPtr IFCLoader::addObject(const IModelObjectPtr& object, ImportPluginType kind) {
  return editorOf(kind).AddObject(object);
}

IAPIObjectPtr IFCLoader::getObjectParam(const IModelObjectPtr& object, ImportPluginType kind) {
  return editorOf(kind).GetObjectParam(object);
}

void IFCLoader::removeObject(const IModelObjectPtr& object, ImportPluginType kind) {
  editorOf(kind).RemoveObject(object);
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
    const IAPIObjectPtr params = addObject(object, kind);
    m_guidWithParams.try_emplace(record.m_ifc_guid, ObjectParam{kind, params, object});
  }
}

void IFCLoader::load(const std::wstring& path) {
  getDataFromIFC(path);
  if (!m_summary.error.empty()) {
    // An unreadable file neither prepares nor deletes anything.
    reset();
    return;
  }
  for (const MetalStructIFCData& record : m_metalstucturesData) {
    IModelObjectPtr object;
    IAPIObjectPtr params;
    const auto earlier = m_guidWithParams.find(record.m_ifc_guid);
    if (earlier == m_guidWithParams.end()) {
      FerrolanShapeEditor& editor = editorOf(record.m_pluginType);
      if (editor.CreateNewObjectByConfig() && !editor.GetWorkObjects().empty()) {
        object = editor.GetWorkObjects().back().m_object;
        params = getObjectParam(object, record.m_pluginType);
      }
    } else {
      object = earlier->second.m_zelkorAPIObj;
      params = earlier->second.m_mkAPIParam;
      m_guidWithParams.erase(earlier);
    }
    if (object && params && IShapeObjectParamPtr(params))
      apply(record, object, params);
  }
  for (const auto& [guid, earlier] : m_guidWithParams)
    removeObject(earlier.m_zelkorAPIObj, earlier.m_pluginType);
}

void IFCLoader::apply(const MetalStructIFCData& record, const IModelObjectPtr& object, const IAPIObjectPtr& params) {
  const IShapeObjectParamPtr shape(params);
  object->SetName(record.m_name);
  shape->SetDisplayName(record.m_name);
  shape->SetMaterialName(record.m_materialData.m_name);
  if (record.m_pluginType == ImportPluginType::plate)
    applyPlate(record, object, params);
  else if (record.m_pluginType == ImportPluginType::metalStruct)
    applyProfile(record, object, params);
}

void IFCLoader::applyPlate(const MetalStructIFCData& record, const IModelObjectPtr& object,
                           const IAPIObjectPtr& params) {
  const IPlateObject3DParamPtr plate(params);
  if (!plate)
    return;
  plate->SetAssortmentType(at_Import);
  plate->SetThickness(record.m_length);
  // The outline lies in the plate's frame and the plate grows along its
  // normal, as the extrusion did.
  plate->SetThickDir(spbd_direct);
  if (const IPointOnSurfaceParamPtr position = plate->GetPointOnSurfaceParam()) {
    position->Clear();
    position->SetPlane(zkapi::ObjectRef(), record.m_place);
    position->SetPoint(record.m_place.GetOrigin());
    position->SetPointIsSet(true);
  }
  plate->SetDirections(record.m_place.GetAxisZ(), record.m_place.GetAxisX());
  plate->SetAngle(0);
  setImportParam(plate->GetImportParam(), record);
  setObjectColor(m_plateCreater, object, record.m_materialData.m_color);
}

void IFCLoader::applyProfile(const MetalStructIFCData& record, const IModelObjectPtr& object,
                             const IAPIObjectPtr& params) {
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
  setObjectColor(m_metalCreater, object, record.m_materialData.m_color);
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

void IFCLoader::setObjectColor(FerrolanShapeEditor& editor, const IModelObjectPtr& object, COLORREF color) {
  for (UserObjectParam& entry : editor.GetWorkObjects())
    if (zkapi::SameObject(entry.m_object, object))
      entry.m_color = color;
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
  return profiles && plates;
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
}

IModelObjectPtr IFCLoader::getFirstObj() const { return m_metalCreater.GetObjectByIndex(0); }

bool IFCLoader::isEmpty() const { return m_metalCreater.GetObjectsCount() == 0 && m_plateCreater.GetObjectsCount() == 0; }
