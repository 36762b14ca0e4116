#include "core/InsulationCfg.h"

#include "core/MaterialDensity.h"
#include "mardune/ConfigStorage.h"
#include "mardune/InsulationParam.h"
#include "res/Ferrolan_res.h"

using ConfigStorage::Fields;

InsulationCfg::InsulationCfg(int displayNameText) : m_displayName(LoadStr(displayNameText)) {}

void InsulationCfg::Assign(const InsulationCfg& other) {
  if (this != &other) InsulationCfg::operator=(other);
}

void InsulationCfg::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  Fields field(prefix, storage, write);
  field(L"insulationType", m_type);
  field(L"insulationMaterial", m_material);
  // 0: a material that gives no density (no mass); any other is one a
  // material has (a value stored in g/cm3, 0.1, is named and the default kept).
  const double density = m_density;
  field(L"insulationDensity", m_density, 0.0, kMaxDensity);
  if (!write && m_density != 0.0 &&
      !ConfigStorage::WithinLimits(field.Key(L"insulationDensity"), m_density, kMinDensity, kMaxDensity, density))
    m_density = density;
  field(L"insulationKnot", m_knot);
  field(L"sourceColor", m_sourceColor);
  field(L"color", m_color);
  field(L"thick", m_thick, mardune::kMinInsulationThick, mardune::kMaxInsulationThick);
  field(L"thickDir", m_thickDir, itd_normal, itd_both);
  field(L"useMaterial", m_useMaterial);
  field(L"displayName", m_displayName);
}

SurfaceInsulationCfg::SurfaceInsulationCfg() : InsulationCfg(IDS_SURFACE_INSULATION_OBJECT_NAME) {}

void SurfaceInsulationCfg::Assign(const SurfaceInsulationCfg& other) {
  if (this != &other) *this = other;
}

void SurfaceInsulationCfg::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage,
                                           bool write) {
  if (!storage) return;
  InsulationCfg::readWriteConfig(prefix, storage, write);
  Fields(prefix, storage, write)(L"simplify", m_simplify);
}

BodyInsulationCfg::BodyInsulationCfg() : InsulationCfg(IDS_BODY_INSULATION_OBJECT_NAME) {}

ProfileInsulationCfg::ProfileInsulationCfg() : InsulationCfg(IDS_PROFILE_INSULATION_OBJECT_NAME) {}
