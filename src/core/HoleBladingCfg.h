#pragma once
// Configuration records of hole groups, special bladings and surface plates.
#include <cstdint>
#include <string>
#include <vector>

#include "mardune/FrameworkConfigs.h"
#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"

// Starting values of a hole group; the grid layout is the framework's record.
class HoleGroupCfg {
public:
  HoleGroupCfg() = default;
  HoleGroupCfg(const HoleGroupCfg&) = default;
  HoleGroupCfg& operator=(const HoleGroupCfg&) = default;
  virtual ~HoleGroupCfg() = default;

  void Assign(const HoleGroupCfg& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  GridCfg& GetGridParam() { return m_gridCfg; }
  const GridCfg& GetGridParam() const { return m_gridCfg; }

  double m_diameter = 12.0;
  double m_champerDepth = 0.0;
  double m_champerAngle = 45.0;
  bool m_bothChamfer = true;
  GridCfg m_gridCfg;
};

// Starting values of a special blading.
class SpecialBladingCfg {
public:
  SpecialBladingCfg() = default;
  SpecialBladingCfg(const SpecialBladingCfg&) = default;
  SpecialBladingCfg& operator=(const SpecialBladingCfg&) = default;
  virtual ~SpecialBladingCfg() = default;

  void Assign(const SpecialBladingCfg& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  SpcBladingProfile m_profileType = bp_an8509;
  std::wstring m_typosizeNum = L"20x20x3";
  SpcBladingType m_bladingType = bt_type1;
  double m_indent = 0.0;
  bool m_angle2Pos = true;
};

// Starting values of a surface plate.
class SurfacePlateCfg {
public:
  SurfacePlateCfg();
  SurfacePlateCfg(const SurfacePlateCfg&) = default;
  SurfacePlateCfg& operator=(const SurfacePlateCfg&) = default;
  virtual ~SurfacePlateCfg() = default;

  void Assign(const SurfacePlateCfg& other);
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  double m_thick = 5.0;
  PlateThickDirection m_thickDir = spbd_direct;
  AssortmentType m_assortmentType = at_Unknown;
  std::vector<std::uint8_t> m_tarsaParam;
  std::vector<std::uint8_t> m_quorrelParam;
  bool m_sourceColor = true;
  std::uint32_t m_color = 0;
  bool m_useMaterial = true;
  std::wstring m_displayName;
};
