#pragma once
// Configuration records of the three insulation kinds.
#include <cstdint>
#include <string>

#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"

// The values the three kinds share. Type, material, density and knot start
// empty (density 0); the configuration fills them from the insulation types.
class InsulationCfg {
public:
  InsulationCfg(const InsulationCfg&) = default;
  InsulationCfg& operator=(const InsulationCfg&) = default;
  virtual ~InsulationCfg() = default;

  void Assign(const InsulationCfg& other);
  // Keys: "insulationType", "insulationMaterial", "insulationDensity",
  // "insulationKnot", "sourceColor", "color", "thick", "thickDir",
  // "useMaterial", "displayName".
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

  std::wstring m_type;
  std::wstring m_material;
  double m_density = 0.0;
  std::wstring m_knot;
  double m_thick = 50.0;
  InsulationThickDirection m_thickDir = itd_normal;
  bool m_sourceColor = true;
  std::uint32_t m_color = 0;
  bool m_useMaterial = true;
  std::wstring m_displayName;

protected:
  explicit InsulationCfg(int displayNameText);
};

// Insulation laid on faces; adds the simplify flag (key "simplify", last).
class SurfaceInsulationCfg : public InsulationCfg {
public:
  SurfaceInsulationCfg();
  void Assign(const SurfaceInsulationCfg& other);
  void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) override;

  bool m_simplify = false;
};

// Insulation around bodies.
class BodyInsulationCfg : public InsulationCfg {
public:
  BodyInsulationCfg();
};

// Insulation along profiles.
class ProfileInsulationCfg : public InsulationCfg {
public:
  ProfileInsulationCfg();
};
