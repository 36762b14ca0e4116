#pragma once
// The plug-in's configuration: starting values of every command, common
// settings, file and folder settings, specification settings and layer
// colours. One per document, stored in its user-data storage "FerrolanCfg".
#include <cstdint>
#include <memory>
#include <string>

#include "core/FasteningCfg.h"
#include "core/HoleBladingCfg.h"
#include "core/InsulationCfg.h"
#include "core/LayerColors.h"
#include "core/PlateCfg.h"
#include "core/ProfileCfg.h"
#include "mardune/BaseConfig.h"
#include "mardune/FileNameHelper.h"
#include "mardune/FrameworkConfigs.h"
#include "mardune/SpcSyncParamStruct.h"

// The members that copies and assignments carry (all but m_config2D), in
// declaration order.
struct FerrolanConfigData {
  MetalStructParam m_metalStructParam;
  double m_rotateAngleStep = 5.0;
  SpcSyncParamStruct m_spcParams;
  JointCutParam m_jointCutParams;
  PlateStructParam m_plateParam;
  StiffeningPlateCfg m_stiifeningPlateParam;
  KneePlateCfg m_kneePlateParam;
  ButtKneePlateCfg m_buttKneePlateParam;
  HoleGroupCfg m_holeConfig;
  std::int32_t m_templateEnabled = 0;  // the documentation command uses the drawing template
  FileNameHelper m_documentationTemplateFile;
  GrooveParam m_grooveParam;
  ChamferParam m_chamferParam;
  RoundingParam m_roundingParam;
  SpecialBladingCfg m_specBladingParam;
  bool m_showAllPhantoms = false;
  std::int32_t m_showPhantomsCount = 50;
  FileNameHelper m_cfgZqfFile{L"Rolled metal.zla"};
  FileNameHelper m_standartSolutionLibName{L"StandartSolutions.zla"};
  FileNameHelper m_dstvLibName{L"DSTVProperties.vqz"};
  FasteningCfg m_fasteningParam;
  CuttingCfg m_cuttingCfg;
  BeltCfg m_beltCfg;
  SurfacePlateCfg m_surfacePlateCfg;
  PunctureCfg m_pucktureCfg;
  PatchCfg m_patchCfg;
  SurfaceInsulationCfg m_surfaceInsulationCfg;
  BodyInsulationCfg m_bodyInsulationCfg;
  ProfileInsulationCfg m_profileInsulationCfg;
  LoftingCfg m_loftingCfg;
  bool m_createStdSolutionSpcObjs = true;
  std::wstring m_endingPath = L"BeltEndings/";
  std::wstring m_ncFilesPath;
  std::wstring m_puncturePath;
  std::wstring m_insulationPath;
  LayerColorsCFG m_layersColorCfg;
  FileNameHelper m_settingExportDXFFileName{L"DXF_Ferrolan_AutoCAD_2000.xml"};
};

class FerrolanConfig : public BaseConfig, public FerrolanConfigData {
public:
  FerrolanConfig();
  // Copies every member but m_config2D, which a copy starts with its defaults.
  FerrolanConfig(const FerrolanConfig& other);
  const FerrolanConfig& operator=(const FerrolanConfig& other);
  ~FerrolanConfig() override = default;

  // Assigns every member but m_config2D, each by its own assignment rule.
  void Assign(const FerrolanConfig& other);

  MetalStructParam& GetMetalStructParam() { return m_metalStructParam; }
  const MetalStructParam& GetMetalStructParam() const { return m_metalStructParam; }
  SpcSyncParamStruct& GetSPCParam() { return m_spcParams; }
  const SpcSyncParamStruct& GetSPCParam() const { return m_spcParams; }
  JointCutParam& GetJointCutParam() { return m_jointCutParams; }
  const JointCutParam& GetJointCutParam() const { return m_jointCutParams; }
  PlateStructParam& GetPlateStructParam() { return m_plateParam; }
  const PlateStructParam& GetPlateStructParam() const { return m_plateParam; }
  StiffeningPlateCfg& GetStiffeningPlateStructParam() { return m_stiifeningPlateParam; }
  const StiffeningPlateCfg& GetStiffeningPlateStructParam() const { return m_stiifeningPlateParam; }
  KneePlateCfg& GetKneePlateStructParam() { return m_kneePlateParam; }
  const KneePlateCfg& GetKneePlateStructParam() const { return m_kneePlateParam; }
  ButtKneePlateCfg& GetButtKneeParam() { return m_buttKneePlateParam; }
  const ButtKneePlateCfg& GetButtKneeParam() const { return m_buttKneePlateParam; }
  GrooveParam& GetGrooveParam() { return m_grooveParam; }
  const GrooveParam& GetGrooveParam() const { return m_grooveParam; }
  ChamferParam& GetChamferParam() { return m_chamferParam; }
  const ChamferParam& GetChamferParam() const { return m_chamferParam; }
  RoundingParam& GetRoundingParam() { return m_roundingParam; }
  const RoundingParam& GetRoundingParam() const { return m_roundingParam; }
  HoleGroupCfg& GetHoleGroupParam() { return m_holeConfig; }
  const HoleGroupCfg& GetHoleGroupParam() const { return m_holeConfig; }
  SpecialBladingCfg& GetSpecBladingParam() { return m_specBladingParam; }
  const SpecialBladingCfg& GetSpecBladingParam() const { return m_specBladingParam; }
  FasteningCfg& GetFasteningParam() { return m_fasteningParam; }
  const FasteningCfg& GetFasteningParam() const { return m_fasteningParam; }
  CuttingCfg& GetCuttingParam() { return m_cuttingCfg; }
  const CuttingCfg& GetCuttingParam() const { return m_cuttingCfg; }
  BeltCfg& GetBeltParam() { return m_beltCfg; }
  const BeltCfg& GetBeltParam() const { return m_beltCfg; }
  SurfacePlateCfg& GetSurfacePlateParam() { return m_surfacePlateCfg; }
  const SurfacePlateCfg& GetSurfacePlateParam() const { return m_surfacePlateCfg; }
  PunctureCfg& GetPunctureParam() { return m_pucktureCfg; }
  const PunctureCfg& GetPunctureParam() const { return m_pucktureCfg; }
  PatchCfg& GetPatchParam() { return m_patchCfg; }
  const PatchCfg& GetPatchParam() const { return m_patchCfg; }
  SurfaceInsulationCfg& GetSurfaceInsulationParam() { return m_surfaceInsulationCfg; }
  const SurfaceInsulationCfg& GetSurfaceInsulationParam() const { return m_surfaceInsulationCfg; }
  BodyInsulationCfg& GetBodyInsulationParam() { return m_bodyInsulationCfg; }
  const BodyInsulationCfg& GetBodyInsulationParam() const { return m_bodyInsulationCfg; }
  ProfileInsulationCfg& GetProfileInsulationParam() { return m_profileInsulationCfg; }
  const ProfileInsulationCfg& GetProfileInsulationParam() const { return m_profileInsulationCfg; }
  LoftingCfg& GetLoftingParam() { return m_loftingCfg; }
  const LoftingCfg& GetLoftingParam() const { return m_loftingCfg; }

  // The full name of the DXF export settings file.
  std::wstring GetXMLSettingDXFFile() const { return m_settingExportDXFFileName.GetFullFileName(); }

  // Stores or loads every member under prefix, then resolves the file and
  // folder names. Without a storage nothing happens.
  void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) override;
  // Resolves the four file names and the three folders for the plug-in.
  void InitFullFilesNames(void* resourceModule) override;

  Config2D m_config2D;

private:
  void InitInsulationDefaults();
  // An insulation's density is its material's: a kept density that differs
  // from the density the insulation types give its material is named and
  // replaced by the material's.
  void TakeMaterialDensities(const std::wstring& prefix);
};

using FerrolanConfigPtr = std::shared_ptr<FerrolanConfig>;
