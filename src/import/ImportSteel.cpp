#include "import/ImportSteel.h"

#include <cmath>
#include <optional>

#include "core/Configuration.h"
#include "core/MaterialDensity.h"
#include "core/ed_Ferrolan.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host_model.h"

namespace import_xml {

namespace {
// The plug-in's notes that an object takes the configured steel, asked for by
// number: its file gives no density (the object, the steel's density), or
// one no material has (the object, that density, the steel's density).
constexpr int kConfiguredSteelText = 14205;
constexpr int kAbsurdDensityText = 14208;

// A density as the file may give it, as every message shows one ("1e+300").
std::wstring DensityText(double density) { return zkhost::FormatParamValue(zkapi::ParamValue(density)); }
}  // namespace

MaterialIFCData ConfiguredSteel(const FerrolanConfig* config) {
  MaterialIFCData steel{{}, 7850.0, 0};
  // The section a profile is made of: the configured one, or without one
  // the default section the profile command starts from.
  std::vector<std::uint8_t> packed = config ? config->GetMetalStructParam().m_packedTarsaParams
                                            : std::vector<std::uint8_t>();
  if (packed.empty())
    packed = MatRefbookFunc::DefaultPackedSection(GetFerrolanResModule());
  const std::optional<mardune::SectionRecord> section = mardune::UnpackSection(packed);
  if (section && section->DensityGcm3() > 0.0) {
    steel.m_name = section->material.grade;
    steel.m_density = section->DensityGcm3() * 1000.0;
  }
  return steel;
}

const MaterialIFCData& ConfiguredSteelOnce::Get() {
  if (!m_steel)
    m_steel = ConfiguredSteel(m_config);
  return *m_steel;
}

bool ImportedMaterial(ConfiguredSteelOnce& configured, const std::wstring& recordText, std::wstring& name,
                      double& density, const std::wstring& objectName) {
  MetalStructIFCData record;
  if (!record.load(recordText))
    return false;
  MaterialIFCData& material = record.m_materialData;
  if (!MaterialDensity(material.m_density)) {
    const MaterialIFCData& steel = configured.Get();
    const std::wstring object = record.m_name.empty() ? objectName : record.m_name;
    const std::wstring steelDensity = std::to_wstring(std::llround(steel.m_density));
    // No density (0, or below as a damaged file gives it) is the file's
    // silence; a density below or above any material's is named.
    if (material.m_density > 0.0 || std::isnan(material.m_density))
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(kAbsurdDensityText),
                                              {object, DensityText(material.m_density), steelDensity}));
    else
      ZelkorAppl::Note(ZelkorAppl::FormatText(LoadStr(kConfiguredSteelText), {object, steelDensity}));
    material.m_density = steel.m_density;
    if (material.m_name.empty())
      material.m_name = steel.m_name;
  }
  FerrolanShapeEditor::getImportParams(material, name, density);
  return true;
}

std::wstring ImportedDesignation(const std::wstring& recordText) {
  // A hull record is read as one first: an IFC record's reading takes any
  // element.
  if (ImportMetalStructData hull; hull.load(recordText))
    return hull.m_sizes;
  if (MetalStructIFCData ifc; ifc.load(recordText))
    return ifc.m_profileMark;
  return {};
}

}  // namespace import_xml
