#include "core/HoleBladingCfg.h"

#include "core/PanelLimits.h"
#include "gemkern/ModelExtent.h"
#include "mardune/ConfigStorage.h"
#include "mardune/EndOperations.h"
#include "res/Ferrolan_res.h"

using ConfigStorage::Fields;

void HoleGroupCfg::Assign(const HoleGroupCfg& other) {
  if (this != &other) *this = other;
}

void HoleGroupCfg::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"diameter", m_diameter, panel_limits::kLeastHoleDiameter, panel_limits::kLargestHoleDiameter);
  // A countersink's depth, and its angle to the hole's axis.
  field(L"champerDepth", m_champerDepth, 0.0, Math::modelExtent);
  field(L"champerAngle", m_champerAngle, mardune::kChamferAngleMin, mardune::kChamferAngleMax);
  field(L"bothChamfer", m_bothChamfer);
  m_gridCfg.readWriteConfig(prefix + L"gridCfg", storage, write);
}

void SpecialBladingCfg::Assign(const SpecialBladingCfg& other) {
  if (this != &other) *this = other;
}

void SpecialBladingCfg::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage,
                                        bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"profileType", m_profileType, bp_an8509, bp_ch8240);
  // Whether its table holds the size is known where the tables are read:
  // the blading command tells a size no table holds.
  field(L"typosizeNum", m_typosizeNum);
  field(L"bladingType", m_bladingType);
  field(L"indent", m_indent, 0.0, Math::modelExtent);
  field(L"angle2Pos", m_angle2Pos);
}

SurfacePlateCfg::SurfacePlateCfg() : m_displayName(LoadStr(IDS_PLATE_OBJECT_NAME_PREFIX)) {}

void SurfacePlateCfg::Assign(const SurfacePlateCfg& other) {
  if (this != &other) *this = other;
}

void SurfacePlateCfg::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"tarsaParam", m_tarsaParam);
  field(L"quorrelParam", m_quorrelParam);
  field(L"assortmentType", m_assortmentType);
  field(L"sourceColor", m_sourceColor);
  field(L"color", m_color);
  field(L"thick", m_thick, panel_limits::kLeastPlateSize, Math::modelExtent);
  field(L"thickDir", m_thickDir);
  field(L"useMaterial", m_useMaterial);
  field(L"displayName", m_displayName);
}
