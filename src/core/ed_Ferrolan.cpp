#include "core/ed_Ferrolan.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "core/FerrolanDispatch.h"
#include "core/vp_LayersConfig.h"
#include "enforcing_plates/EnforcingPlateEntries.h"
#include "holes_fastenings/HoleFasteningEntries.h"
#include "import/ImportEntries.h"
#include "insulation/InsulationEntries.h"
#include "mardune/ObjectProperties.h"
#include "mardune/PropertyCache.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "core/Ferrolan.h"
#include "res/Ferrolan_res.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/debug.h"
#include "operations/CuttingEntries.h"
#include "operations/EndOperationEntries.h"
#include "output/OutputEntries.h"
#include "plates/PlateEntries.h"
#include "profiles/ProfileEntries.h"
#include "standard_solutions/StandardSolutionEntries.h"

namespace {

using KindFactory = void (*)(std::shared_ptr<ShapeMng>);

// The factory of every command kind, indexed by the kind.
constexpr std::array<KindFactory, ptLastProcessType + 1> kKindFactories = {
    CreateShapeLength,                                                             // 0
    CreateMetalStructByCurve,                                                      // 1
    CreateMetalStructByPointAndVector,                                             // 2
    CreateMetalStructByTwoPoints,                                                  // 3
    CreateMetalStructByGnx,                                                        // 4
    CreatePlateStruct,                                                             // 5
    CreateShapeCut,                                                                // 6
    CreateEditShapeCut,                                                            // 7
    CreateJointCut,                                                                // 8
    CreateShapeAngleCut,                                                           // 9
    CreateGroove,                                                                  // 10
    CreateChamfer,                                                                 // 11
    CreateStiffeningPlate,                                                         // 12
    [](std::shared_ptr<ShapeMng> mng) { RunCopyStructures(mng, ptCopyStructuresByPoints); },  // 13
    [](std::shared_ptr<ShapeMng> mng) { RunCopyStructures(mng, ptCopyStructuresByPlace); },   // 14
    CreateHoleGroup,                                                               // 15
    CreateSpecialBlading,                                                          // 16
    CreateRounding,                                                                // 17
    SaveStandartSolution,                                                          // 18
    CreateStandartSolution,                                                        // 19
    CreateFastenings,                                                              // 20
    CreatePuncture,                                                                // 21
    CreateUnstitch,                                                                // 22
    CreateBeltStruct,                                                              // 23
    CreateSurfacePlate,                                                            // 24
    CreatePatch,                                                                   // 25
    [](std::shared_ptr<ShapeMng> mng) { RunLoadStructuresByIFC(mng, ptLoadMetalStructByIFC); },      // 26
    CreateSurfaceInsulation,                                                       // 27
    CreateBodyInsulation,                                                          // 28
    CreateProfileInsulation,                                                       // 29
    CreateKneePlate,                                                               // 30
    CreateButtKneePlate,                                                           // 31
    [](std::shared_ptr<ShapeMng> mng) { RunLoadStructuresByAveva(mng, ptLoadMetalStructByAveva); },  // 32
    FLCreateAllowance,                                                             // 33
    FLCreateLinkage,                                                               // 34
    CreateLayersConfiguration,                                                     // 35
    FLCreateLofting,                                                               // 36
};

constexpr const wchar_t* kConfigStorageName = L"FerrolanCfg";

// The host's colour use for an object's colour source. The host's "owner"
// and "source" are the other way round from the framework's.
zkUseColorEnum HostColorUse(UserObjectParam::UseColorType type) {
  switch (type) {
    case UserObjectParam::useLayerColor: return useColorLayer;
    case UserObjectParam::useSourceColor: return useColorOwner;
    case UserObjectParam::useOwnerColor: return useColorSource;
    default: return useColorOur;
  }
}

}  // namespace

// ---- shape manager

FerrolanShapeMng::FerrolanShapeMng(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc,
                                   IPartPtr topPart)
    : ShapeMng(libname, ResModule, std::move(doc), std::move(topPart)) {
  IZelkorDocument3DPtr document = GetDocument();
  auto config = std::make_shared<FerrolanConfig>();
  SetConfigManager(std::make_shared<ConfigManager>(config, IZelkorDocumentPtr(document), kConfigStorageName));
}

FerrolanShapeMng::~FerrolanShapeMng() = default;

void FerrolanShapeMng::RunConfiguration() { RunConfigurationCommand(downcasted_shared_from_this<ShapeMng>()); }

void FerrolanShapeMng::RunProcess(FerrolanProcessType kind) {
  IZelkorDocument3DPtr document = GetDocument();
  if (!document || kind < 0 || kind > ptLastProcessType) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  kKindFactories[kind](downcasted_shared_from_this<ShapeMng>());
}

ShapeMngPtr CreateShapeMng(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc) {
  if (!doc) return {};
  IPartPtr workPart = ZelkorAppl::GetWorkPart(doc);
  if (!workPart) return {};
  ShapeMngPtr manager = std::make_shared<FerrolanShapeMng>(libname, ResModule, doc, workPart);
  manager->ReadConfig();
  return manager;
}

// ---- editor base

FerrolanShapeEditor::FerrolanShapeEditor(std::shared_ptr<ShapeMng> owner, bool editProc)
    : ShapeEditor(std::move(owner), editProc) {
  if (auto config = GetWorkConfig()) SetCreateSpcObj(config->m_metalStructParam.m_createSPCObject);
}

FerrolanShapeEditor::~FerrolanShapeEditor() = default;

FerrolanConfigPtr FerrolanShapeEditor::GetWorkConfig() {
  auto owner = GetOwner();
  return owner ? std::dynamic_pointer_cast<FerrolanConfig>(owner->GetWorkConfig()) : nullptr;
}

bool FerrolanShapeEditor::ShowPhantom() {
  HidePhantom();
  SetResultNull();
  std::size_t count = m_objects.size();
  auto config = GetWorkConfig();
  // A negative count sets no limit.
  if (config && !config->m_showAllPhantoms && config->m_showPhantomsCount >= 0)
    count = std::min(count, static_cast<std::size_t>(config->m_showPhantomsCount));
  bool shown = true;
  for (std::size_t i = 0; i < count; ++i) shown = ShapeEditor::ShowPhantom(m_objects[i]) && shown;
  UpdateHighlighting(false);
  UpdateOperationFacesHighlighting();
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
  return shown;
}

void FerrolanShapeEditor::SetColorToBodies(UserObjectParam& object) {
  for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object.m_object, true)) {
    if (!body) continue;
    IColorParamPtr color(body);
    if (!color) continue;
    if (!IsEditProcess()) PutBodyOnKindLayer(body);
    if (IsColorToBodies()) ColourBody(*color, object);
    body->Update();
  }
}

void FerrolanShapeEditor::PutBodyOnKindLayer(const IBodyPtr& body) {
  auto config = GetWorkConfig();
  if (!config || !config->m_layersColorCfg.getUseLayers()) return;
  const auto command = static_cast<std::uint32_t>(GetEditCommand());
  std::uint32_t layerColor = 0;
  if (!config->m_layersColorCfg.getLayerColorByCommand(command, layerColor)) return;
  std::wstring layerName;
  config->m_layersColorCfg.getLayerNameByCommand(command, layerName);
  ILayer3DPtr layer = getOrCreateLayerBaName(GetDocument(), layerName);
  if (!layer) return;
  layer->SetColor(layerColor);
  layer->Update();
  body->SetLayerId(layer->GetLayerId());
}

void FerrolanShapeEditor::ColourBody(IColorParam& color, const UserObjectParam& object) {
  const zkUseColorEnum use = HostColorUse(object.m_useColorType);
  color.SetUseColor(use);
  if (use == useColorOur) color.SetColor(object.m_color);
}

// ---- layers and kinds

ILayer3DPtr getOrCreateLayerBaName(IZelkorDocument3DPtr doc, const std::wstring& name) {
  if (!doc) return {};
  IDocument3DManagerPtr manager = doc->GetDocument3DManager();
  ILayers3DPtr layers = manager ? manager->GetLayers() : ILayers3DPtr();
  if (!layers) return {};
  if (ILayer3DPtr existing = layers->GetLayerByName(name)) return existing;
  ILayer3DPtr layer = layers->AddLayer();
  if (!layer) return {};
  layer->SetName(name);
  layer->Update();
  manager->Update();
  return layer;
}

IUserObject3DPtr GetUserObjCheckGUID(const wchar_t* guidStr, IModelObjectPtr object) {
  if (!guidStr || !object) return {};
  IModelObjectPtr examined = object->GetObjectType() == o3d_UserObjectOperation
                                ? object
                                : IModelObjectPtr(ZelkorAppl::GetFeatureObject(object));
  IUserParametersPtr parameters(examined);
  if (!parameters) return {};
  if (wcscasecmp(parameters->GetGUID().c_str(), guidStr) != 0) return {};
  return IUserObject3DPtr(parameters);
}

void FerrolanShapeEditor::getImportParams(const MaterialIFCData& material, std::wstring& name, double& density) {
  name = material.m_name;
  density = material.m_density / 1000.0;
}

void FerrolanShapeEditor::GiveConfiguredSpc(const FerrolanConfig& config,
                                            const zkapi::SmartPtr<ISpcSynchronizeParam>& spc) {
  if (spc)
    WriteSpcSettings(*spc, config.m_spcParams);
}

void FerrolanShapeEditor::CacheLibraryProperties(std::span<const std::int64_t> ids, const wchar_t* library) {
  const IZelkorDocument3DPtr document = GetDocument();
  for (const std::int64_t id : ids)
    ZelkorAppl::CheckDocumentCashByProperty(library, id, document, true, false);
}

void FerrolanShapeEditor::TakeCreateSpcObjOf(const IModelObjectPtr& object) {
  if (const IBodyPtr body = object ? ZelkorAppl::GetBodyObj(object) : IBodyPtr())
    SetCreateSpcObj(ZelkorAppl::GetBodyCreateSpcObject(body));
}

void FerrolanShapeEditor::GiveBodyProperties(const IBodyPtr& body, std::uint32_t section) {
  constexpr std::int64_t kFormatProperty = 1;  // the host's: format of a body's specification line
  constexpr std::int64_t kPdmLibraryProperty = 262716908739;
  constexpr const wchar_t* kPdmLibrary = L"PDM_data.vqz";
  constexpr int kDetailFormatText = 30345;
  if (!body)
    return;
  void* module = GetFerrolanResModule();
  ZelkorAppl::SetBodyCreateSpcObject(body, GetCreateSpcObj());
  std::wstring format;
  if (section == SPCParam::GetSectionByType(spSecDetail)) {
    format = ZelkorAppl::GetSafeStringValueFromPropertyValue(
        ZelkorAppl::GetPropertyValue(body, true, kFormatProperty, L"", nullptr, module));
    if (format.empty())
      format = LoadStr(kDetailFormatText);
  }
  ZelkorAppl::SetPropertyValue(body, format, true, kFormatProperty, L"", nullptr, module);
  ZelkorAppl::SetPropertyValue(body, std::wstring(LIBRARYNAMEW()), true, kPdmLibraryProperty, kPdmLibrary, nullptr,
                               module);
  body->Update();
}

void FerrolanShapeEditor::SetSpcSection(const ISpcSynchronizeParamPtr& spc, std::uint32_t section) {
  if (!spc) return;
  spc->SetSectionNum(section);
  spc->SetValueType(SPCParam::GetTypeBySection(section) == spSecMaterials ? 2 : 1);
}

void FerrolanShapeEditor::WriteSpcSettings(ISpcSynchronizeParam& spc, const SpcSyncParamStruct& s) {
  spc.SetLengthAdd(s.m_lengthAdd);
  spc.SetThickAdd(s.m_thickAdd);
  spc.SetThicknessLengthUnit(s.m_thicknessLengthUnit);
  spc.SetMassAdd(s.m_massAdd);
  spc.SetMassUnit(s.m_massUnit);
  spc.SetSectionNum(s.m_sectionNum);
  spc.SetSectionName(s.m_sectionName);
  spc.SetAddNameUnit(s.m_addNameUnit);
  spc.SetSquareUnit(s.m_squareUnit);
  spc.SetValueType(s.m_valueType);
  spc.SetRounding(s.m_rounding);
  spc.SetRoundingMass(s.m_roundingMass);
}

void FerrolanShapeEditor::TakeConfiguredColour(UserObjectParam& entry, bool sourceColour, std::uint32_t colour) {
  const FerrolanConfigPtr config = GetWorkConfig();
  std::uint32_t layerColour = 0;
  if (config && config->m_layersColorCfg.getUseLayers() &&
      config->m_layersColorCfg.getLayerColorByCommand(static_cast<std::uint32_t>(GetEditCommand()), layerColour))
    SetUseColorType(UserObjectParam::useLayerColor);
  else
    entry.m_useColorType = sourceColour ? UserObjectParam::useSourceColor : UserObjectParam::useOwnColor;
  entry.m_color = colour;
}
