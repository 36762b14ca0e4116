#include "core/PlateCfg.h"

#include "core/PanelLimits.h"
#include "gemkern/ModelExtent.h"
#include "mardune/ConfigStorage.h"
#include "mardune/EndOperations.h"
#include "mardune/EnforcePlate.h"
#include "res/Ferrolan_res.h"

using ConfigStorage::Fields;

namespace {
constexpr int kPlateNameText = 30188;  // default name of a plate
}

PlateStructParam::PlateStructParam() : m_displayName(LoadStr(kPlateNameText)) {}

void PlateStructParam::Assign(const PlateStructParam& other) {
  if (this != &other) *this = other;
}

void PlateStructParam::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"tarsaParam", m_tarsaParam);
  field(L"quorrelParam", m_quorrelParam);
  field(L"assortmentType", m_AssortmentType);
  field(L"sourceColor", m_sourceColor);
  field(L"color", m_color);
  // As the plate command's fields take them.
  field(L"thick", m_thick, panel_limits::kLeastPlateSize, Math::modelExtent);
  field(L"length", m_length, panel_limits::kLeastPlateSize, Math::modelExtent);
  field(L"width", m_width, panel_limits::kLeastPlateSize, Math::modelExtent);
  field(L"positioningPoint", m_positioningPoint, sp_Fisrt, sp_WeightCentre);
  field(L"thickDir", m_thickDir);
  field(L"defaultAxis", m_defaultAxis);
  field(L"useMaterial", m_useMaterial);
  field(L"displayName", m_displayName);
  field(L"isWeightCentre", m_isWeightCentre);
  field(L"angle", m_angle, -360.0, 360.0);
}

StiffeningPlateCfg::StiffeningPlateCfg() {
  m_form = spf_multiAngle;
  m_name = LoadStr(IDS_DEFAULT_NAME_STPLATE);
  for (StiffeningPlateForm form : {spf_multiAngle, spf_triangle, spf_rect_spec_v1, spf_rect_spec_v2, spf_simple_plate})
    m_typosizes[form] = mardune::DefaultPlateSizes(mardune::kStiffeningPlateKind, form);
}

void StiffeningPlateCfg::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage,
                                         bool write) {
  BaseEnforcePlateCfg::readWriteConfig(prefix, storage, write);
}

void GrooveParam::Assign(const GrooveParam& other) {
  if (this != &other) *this = other;
}

void GrooveParam::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"grooveType", m_grooveType);
  field(L"length1", m_length1, 0.0, panel_limits::kCornerSize);
  field(L"length2", m_length2, 0.0, panel_limits::kCornerSize);
  field(L"radius", m_radius, 0.0, panel_limits::kCornerSize);
  field(L"diameter", m_diameter, 0.0, panel_limits::kCornerSize);
  field(L"direction", m_direction);
}

void ChamferParam::Assign(const ChamferParam& other) {
  if (this != &other) *this = other;
}

void ChamferParam::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"chamferType", m_chamferType);
  field(L"length1", m_length1, 0.0, panel_limits::kCornerSize);
  field(L"length2", m_length2, 0.0, panel_limits::kCornerSize);
  field(L"angle", m_angle, mardune::kChamferAngleMin, mardune::kChamferAngleMax);
  field(L"direction", m_direction);
}

void RoundingParam::Assign(const RoundingParam& other) {
  if (this != &other) *this = other;
}

void RoundingParam::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields(prefix, storage, write)(L"radius", m_radius, 0.0, panel_limits::kCornerSize);
}
