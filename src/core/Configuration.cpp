/*
 * Gives the plug-in's settings usable starting values, copies them, and stores or loads them
 * through one routine that serves both directions. File and folder names go through the same
 * resolution step after construction and after a store or load. Insulation data depends on that
 * step: the insulation types are read from m_insulationPath, so the folder has to be settled
 * first, in the constructor as well as on loading. A load ends by comparing each insulation's
 * density with that of its material.
 */
#include "core/Configuration.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "core/InsulationTypes.h"
#include "core/PanelLimits.h"
#include "mardune/ConfigStorage.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"

namespace {

// The setting's key, the density it holds, its material's density and the material.
constexpr int kNotMaterialDensityText = 19140;

const wchar_t* const kTemplateFile = L"Констр. чертеж А3 гориз. перв. лист.zdt";

// A folder that does not exist is replaced by a subfolder of the plug-in's folder.
void ResolveFolder(std::wstring& folder, const wchar_t* subfolder, void* resourceModule) {
  // The folder is tested as it stands and kept when found. Otherwise the caller's member itself is
  // overwritten, so a later store writes the plug-in's path. The replacement is not tested.
  if (!ZelkorAppl::ExistFile(folder))
    folder = ZelkorAppl::JoinPath(ZelkorAppl::GetModuleDirectory(resourceModule), subfolder);
}

}  // namespace

// The last two calls must keep their order: InitFullFilesNames settles m_insulationPath, which
// InitInsulationDefaults reads. The drawing template gets its full name here because
// InitFullFilesNames does not touch it.
FerrolanConfig::FerrolanConfig() {
  m_documentationTemplateFile.SetFullFileName(ZelkorAppl::GetFullPathFromSystemPath(kTemplateFile, zkTemplates));
  m_documentationTemplateFile.SetFileName(kTemplateFile);
  m_spcParams.m_sectionNum = SPCParam::GetSectionByType(spSecDetail);
  InitFullFilesNames(GetFerrolanResModule());
  InitInsulationDefaults();
}

// BaseConfig is built afresh too, so nothing it holds in other reaches the copy. A member added to
// FerrolanConfigData is copied without a change here; one added to FerrolanConfig itself is not.
FerrolanConfig::FerrolanConfig(const FerrolanConfig& other) : BaseConfig(), FerrolanConfigData(other), m_config2D() {}

const FerrolanConfig& FerrolanConfig::operator=(const FerrolanConfig& other) {
  if (this != &other) Assign(other);
  return *this;
}

// The qualified call assigns the FerrolanConfigData part alone; the target keeps its own
// BaseConfig part and m_config2D.
void FerrolanConfig::Assign(const FerrolanConfig& other) {
  if (this != &other) FerrolanConfigData::operator=(other);
}

// One set of values, read once, goes to the surface, body and profile records alike. When
// GetParamForCfg yields nothing, the three keep the values they were constructed with.
void FerrolanConfig::InitInsulationDefaults() {
  InsulationTypesParam types;
  types.InitByPath(m_insulationPath);
  std::wstring type, material, knot;
  double density = 0.0;
  if (!types.GetParamForCfg(type, material, density, knot)) return;
  // The casts bring three different classes to one pointer type; without them the braced list has
  // no common element type to deduce.
  for (InsulationCfg* record : {static_cast<InsulationCfg*>(&m_surfaceInsulationCfg),
                                static_cast<InsulationCfg*>(&m_bodyInsulationCfg),
                                static_cast<InsulationCfg*>(&m_profileInsulationCfg)}) {
    record->m_type = type;
    record->m_material = material;
    record->m_density = density;
    record->m_knot = knot;
  }
}

// The prefix only serves to name the setting in the message. When the types cannot be read from
// the folder, the loaded densities stay.
void FerrolanConfig::TakeMaterialDensities(const std::wstring& prefix) {
  InsulationTypesParam types;
  if (!types.InitByPath(m_insulationPath)) return;
  // These keys must match the ones readWriteConfig uses for the same records, or the message names
  // a setting that is not stored.
  const std::pair<InsulationCfg*, const wchar_t*> records[] = {{&m_surfaceInsulationCfg, L"surfaceInsulationParam"},
                                                               {&m_bodyInsulationCfg, L"bodyInsulationParam"},
                                                               {&m_profileInsulationCfg, L"profileInsulationParam"}};
  for (const auto& [record, key] : records) {
    const std::optional<double> density = types.MaterialDensity(record->m_type, record->m_material);
    // The tolerance is relative above 1 and absolute below: a material density of 120 allows a
    // difference of 1.2e-7, one of 0.5 allows 1e-9. A kept 100 against 120 is thus reported and
    // replaced. A material without a known density leaves the record alone.
    if (!density || std::fabs(*density - record->m_density) <= 1e-9 * std::max(1.0, *density)) continue;
    ZelkorAppl::Error(ZelkorAppl::FormatText(
        LoadStr(kNotMaterialDensityText),
        {prefix + key + L"insulationDensity", ZelkorAppl::FormatValue(record->m_density, 6),
         ZelkorAppl::FormatValue(*density, 6), record->m_material}));
    record->m_density = *density;
  }
}

// Every caller passes the plug-in's own module; it is the one used.
void FerrolanConfig::InitFullFilesNames(void* /*resourceModule*/) {
  void* module = GetFerrolanResModule();
  m_cfgZqfFile.InitFullFileName(module);
  // A project moved as a whole takes its library along.
  m_standartSolutionLibName.InitFullFileName(module, GetDocumentFolder());
  m_dstvLibName.InitFullFileName(module);
  m_settingExportDXFFileName.InitFullFileName(module);
  // A folder already found is left as it is, so repeated calls do not move it. m_ncFilesPath is
  // not resolved here and stays as loaded.
  ResolveFolder(m_endingPath, L"BeltEndings/", module);
  ResolveFolder(m_puncturePath, L"Punctures/", module);
  ResolveFolder(m_insulationPath, L"Insulations/", module);
}

void FerrolanConfig::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  using ZelkorAppl::ReadWriteProp;
  m_metalStructParam.readWriteConfig(prefix + L"metalStructParam", storage, write);
  ::readWriteConfig(m_spcParams, prefix + L"spcParams", storage, write);
  m_jointCutParams.readWriteConfig(prefix + L"jointCutParams", storage, write);
  m_plateParam.readWriteConfig(prefix + L"plateParam", storage, write);
  m_stiifeningPlateParam.readWriteConfig(prefix + L"stiifeningPlateParam", storage, write);
  m_kneePlateParam.readWriteConfig(prefix + L"kneePlateParam", storage, write);
  m_buttKneePlateParam.readWriteConfig(prefix + L"buttKneePlateParam", storage, write);
  m_grooveParam.readWriteConfig(prefix + L"grooveParam", storage, write);
  m_chamferParam.readWriteConfig(prefix + L"chamferParam", storage, write);
  // Unlike the plain settings below, the angle step is passed together with its least and largest
  // values.
  ConfigStorage::Fields(prefix, storage, write)(L"rotateAngleStep", m_rotateAngleStep, panel_limits::kLeastAngleStep,
                                                 panel_limits::kLargestAngleStep);
  ReadWriteProp(prefix + L"showAllPhantoms", storage, write, m_showAllPhantoms);
  ReadWriteProp(prefix + L"showPhantomsCount", storage, write, m_showPhantomsCount);
  m_config2D.readWriteConfig(prefix + L"config2D", storage, write);
  m_holeConfig.readWriteConfig(prefix + L"holeConfig", storage, write);
  m_specBladingParam.readWriteConfig(prefix + L"specBladingParam", storage, write);
  m_cfgZqfFile.readWriteConfig(prefix + L"cfgZqfFile", storage, write);
  ReadWriteProp(prefix + L"templateEnabled", storage, write, m_templateEnabled);
  m_documentationTemplateFile.readWriteConfig(prefix + L"documentationTemplateFile", storage, write);
  m_roundingParam.readWriteConfig(prefix + L"roundingParam", storage, write);
  m_standartSolutionLibName.readWriteConfig(prefix + L"standartSolutionLibName", storage, write);
  m_fasteningParam.readWriteConfig(prefix + L"fasteningParam", storage, write);
  m_cuttingCfg.readWriteConfig(prefix + L"cuttingCfg", storage, write);
  ReadWriteProp(prefix + L"createStdSolutionSpcObjs", storage, write, m_createStdSolutionSpcObjs);
  m_beltCfg.readWriteConfig(prefix + L"beltParam", storage, write);
  m_surfacePlateCfg.readWriteConfig(prefix + L"surfacePlateParam", storage, write);
  ReadWriteProp(prefix + L"endingsPath", storage, write, m_endingPath);
  m_patchCfg.readWriteConfig(prefix + L"patchParam", storage, write);
  ReadWriteProp(prefix + L"DSTVpath", storage, write, m_ncFilesPath);
  m_pucktureCfg.readWriteConfig(prefix + L"punctureParam", storage, write);
  // The key strings are the stored format, odd spellings included: renaming one leaves values
  // stored under the old key unread. Several differ from their member's name, so take the key from
  // here.
  ReadWriteProp(prefix + L"pncturePath", storage, write, m_puncturePath);
  m_dstvLibName.readWriteConfig(prefix + L"DSTVVqzFileName", storage, write);
  m_surfaceInsulationCfg.readWriteConfig(prefix + L"surfaceInsulationParam", storage, write);
  m_bodyInsulationCfg.readWriteConfig(prefix + L"bodyInsulationParam", storage, write);
  m_profileInsulationCfg.readWriteConfig(prefix + L"profileInsulationParam", storage, write);
  m_layersColorCfg.readWriteConfig(prefix + L"layersColorCfg", storage, write);
  ReadWriteProp(prefix + L"insulationPath", storage, write, m_insulationPath);
  m_loftingCfg.readWriteConfig(prefix + L"loftingParam", storage, write);
  m_settingExportDXFFileName.readWriteConfig(prefix + L"settingExportDXF", storage, write);
  // On writing, the storage has by now received the names as they stood before this call; on
  // loading, the names just loaded are the ones resolved.
  InitFullFilesNames(GetFerrolanResModule());
  // Has to follow the line above, since it reads the insulation types from the resolved folder. It
  // changes members only; the storage gets a replaced density with the next write.
  if (!write) TakeMaterialDensities(prefix);
}
