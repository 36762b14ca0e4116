#include "plates/SurfacePlateEditor.h"

#include <algorithm>

#include "core/FerrolanGlobalFunc.h"
#include "core/ObjectKinds.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SharedBeltEditor.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "plates/SheetFinishing.h"
#include "plates/SheetObjectConfig.h"
#include "res/Ferrolan_res.h"

SurfacePlateEditor::SurfacePlateEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : FerrolanShapeEditor(std::move(owner), editProc) {}

SurfacePlateEditor::~SurfacePlateEditor() = default;

std::wstring SurfacePlateEditor::GetWorkObjectGuid() const { return SURFACEPLATE_GUID; }

int SurfacePlateEditor::GetEditCommand() const { return EDIT_CMD_SURFACE_PLATE; }

IUserObject3DPtr SurfacePlateEditor::GetSurfacePlateObj(const IModelObjectPtr& object) {
  return GetUserObjCheckGUID(SURFACEPLATE_GUID, object);
}

ISurfacePlateObjectParamPtr SurfacePlateEditor::GetWorkPlateParam() {
  return ISurfacePlateObjectParamPtr(GetObjectParam(std::uint64_t{0}));
}

IAPIObjectPtr SurfacePlateEditor::AddObject(const IModelObjectPtr& object) {
  const IAPIObjectPtr params = FerrolanShapeEditor::AddObject(object);
  if (params)
    TakeCreateSpcObjOf(object);
  return params;
}

bool SurfacePlateEditor::CreateNewObjectByConfig() {
  const IAPIObjectPtr params = CreateNewObject();
  if (!params)
    return false;
  if (const IModelObjectPtr object = GetWorkObjects().back().m_object)
    object->SetName(LoadStr(IDS_SURFACE_PLATE_OBJECT_NAME));
  const FerrolanConfigPtr config = GetWorkConfig();
  if (!config)
    return true;
  const SurfacePlateCfg& last = config->m_surfacePlateCfg;
  TakeConfiguredColour(GetWorkObjects().back(), last.m_sourceColor, last.m_color);
  const ISurfacePlateObjectParamPtr plate(params);
  const IShapeObjectParamPtr shape(params);
  if (!plate || !shape)
    return true;
  plate->SetAssortmentType(ApplyConfiguredSection(last.m_assortmentType, last.m_tarsaParam, last.m_quorrelParam,
                                                  plate->GetTarsaParam(), plate->GetQuorrelParam(), shape));
  shape->SetDisplayName(last.m_displayName);
  plate->SetThick(last.m_thick);
  plate->SetThickDir(last.m_thickDir);
  shape->SetUseMaterial(last.m_useMaterial);
  GiveConfiguredSpc(*config, plate->GetSpcSynchronizeParam());
  return true;
}

void SurfacePlateEditor::WriteBackConfig() {
  const FerrolanConfigPtr config = GetWorkConfig();
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  const IShapeObjectParamPtr shape(plate);
  if (!config || !plate || !shape)
    return;
  SurfacePlateCfg& last = config->m_surfacePlateCfg;
  last.m_assortmentType = plate->GetAssortmentType();
  if (last.m_assortmentType == at_Quorrel)
    if (const IShapeQuorrelParamPtr quorrel = plate->GetQuorrelParam())
      last.m_quorrelParam = quorrel->GetPackedParams();
  if (last.m_assortmentType == at_Tarsa)
    if (const IShapeTarsaParamPtr tarsa = plate->GetTarsaParam())
      last.m_tarsaParam = tarsa->GetPackedParams();
  last.m_thick = plate->GetThick();
  last.m_thickDir = plate->GetThickDir();
  last.m_useMaterial = shape->GetUseMaterial();
  config->m_metalStructParam.m_createSPCObject = GetCreateSpcObj();
  last.m_sourceColor = GetUseColorType(0) == UserObjectParam::useSourceColor;
  last.m_color = GetColor(0);
}

bool SurfacePlateEditor::CreateObject() {
  WriteBackConfig();
  return CreateSheetObjects(*this, GetSectionNum());
}

bool SurfacePlateEditor::AddOrRemoveBaseFace(const IModelObjectPtr& object) {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  if (!plate || !object)
    return false;
  std::vector<zkapi::ObjectRef> faces = plate->GetBaseFaces();
  const auto found = std::find(faces.begin(), faces.end(), object->GetRef());
  const bool add = found == faces.end();
  if (add)
    faces.push_back(object->GetRef());
  else
    faces.erase(found);
  plate->SetBaseFaces(faces);
  return add;
}

void SurfacePlateEditor::RemoveBaseFaceByIndex(std::size_t index) {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  std::vector<zkapi::ObjectRef> faces = plate ? plate->GetBaseFaces() : std::vector<zkapi::ObjectRef>();
  if (index >= faces.size())
    return;
  faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(index));
  plate->SetBaseFaces(faces);
}

std::vector<IModelObjectPtr> SurfacePlateEditor::GetBaseFaces() {
  std::vector<IModelObjectPtr> faces;
  if (const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam())
    for (const zkapi::ObjectRef& ref : plate->GetBaseFaces())
      faces.push_back(ZelkorAppl::FindObject(GetDocument(), ref));
  return faces;
}

void SurfacePlateEditor::GetBaseFacesNames(std::vector<std::wstring>& names, std::vector<bool>& missing) {
  names.clear();
  missing.clear();
  // Every face listed has its row, a face gone from the model too: the rows
  // stand for the list's entries one to one.
  for (const IModelObjectPtr& face : GetBaseFaces()) {
    std::wstring name;
    missing.push_back(ListedObjectName(face, name));
    names.push_back(name);
  }
}

double SurfacePlateEditor::GetThick() {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  return plate ? plate->GetThick() : 0.0;
}

PlateThickDirection SurfacePlateEditor::GetThickDir() {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  return plate ? plate->GetThickDir() : spbd_unknown;
}

AssortmentType SurfacePlateEditor::GetAssortmentType() {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  return plate ? plate->GetAssortmentType() : at_Unknown;
}

void SurfacePlateEditor::SetThick(double thick) {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  if (!plate)
    return;
  LeaveSectionForTypedThickness(*this, *plate);
  plate->SetThick(thick);
}

void SurfacePlateEditor::SetThickDir(PlateThickDirection direction) {
  if (const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam())
    plate->SetThickDir(direction);
}

void SurfacePlateEditor::SetAssortmentType(AssortmentType type) {
  if (const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam())
    plate->SetAssortmentType(type);
}

IShapeTarsaParamPtr SurfacePlateEditor::GetSectionTarsaParams() {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  return plate ? plate->GetTarsaParam() : nullptr;
}

IShapeQuorrelParamPtr SurfacePlateEditor::GetSectionQuorrelParams() {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  return plate ? plate->GetQuorrelParam() : nullptr;
}

bool SurfacePlateEditor::IsGoodSortament(const IShapeTarsaParamPtr& section) {
  return SharedBeltEditor::IsGoodSortament(section);
}

std::uint32_t SurfacePlateEditor::GetSectionNum() {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  const ISpcSynchronizeParamPtr spc = plate ? plate->GetSpcSynchronizeParam() : nullptr;
  return spc ? spc->GetSectionNum() : 0xFFFFFFFFu;
}

void SurfacePlateEditor::SetSectionNum(std::uint32_t section) {
  const ISurfacePlateObjectParamPtr plate = GetWorkPlateParam();
  const ISpcSynchronizeParamPtr spc = plate ? plate->GetSpcSynchronizeParam() : nullptr;
  // The section alone: the value type stays as it is.
  if (spc) spc->SetSectionNum(section);
}
