// What a new surface plate or belt takes from the configuration.
#include "plates/SheetObjectConfig.h"

#include <cmath>
#include <map>

#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {
constexpr int kDefaultMaterialText = 30595;
// Thicknesses closer than this are one (mm).
constexpr double kSameThickness = 1e-6;
}  // namespace

std::wstring DefaultMaterialText() { return ZelkorAppl::LoadMarduneStr(kDefaultMaterialText); }

AssortmentType ApplyConfiguredSection(AssortmentType source, const std::vector<std::uint8_t>& tarsa,
                                      const std::vector<std::uint8_t>& quorrel, const IShapeTarsaParamPtr& tarsaParam,
                                      const IShapeQuorrelParamPtr& quorrelParam, const IShapeObjectParamPtr& shape) {
  // The default text stands until a branch replaces it, so a catalogue or Quorrel source whose
  // parameter object is null ends like any other source: unknown, with the default material.
  std::wstring material = DefaultMaterialText();
  AssortmentType set = at_Unknown;
  if (source == at_Tarsa && tarsaParam) {
    tarsaParam->SetPackedParams(tarsa);
    // Read only after the packed parameters are set, because the designation has to be that of the
    // configured section.
    material = tarsaParam->GetDesignation();
    set = at_Tarsa;
  } else if (source == at_Quorrel && quorrelParam) {
    quorrelParam->SetPackedParams(quorrel);
    material = quorrelParam->GetSortamentName();
    set = at_Quorrel;
  }
  if (shape)
    shape->SetMaterialName(material);
  return set;
}

std::optional<double> CatalogueSheetThickness(const IShapeTarsaParamPtr& tarsa) {
  if (!tarsa)
    return std::nullopt;
  const std::map<std::wstring, double> variables = tarsa->GetVariables();
  const auto ts = variables.find(L"ts");
  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  if (ts == variables.end() || !(ts->second > 0.0))
    return std::nullopt;
  return ts->second;
}

std::optional<std::vector<std::uint8_t>> CatalogueSheetOfThickness(const std::vector<std::uint8_t>& packed,
                                                                  double thickness) {
  const std::optional<mardune::SectionRecord> kept = mardune::UnpackSection(packed);
  // Packed parameters that do not unpack and sections of another shape both end here, before the
  // catalogue is opened.
  if (!kept || kept->Shape() != mardune::SectionShape::Sheet)
    return std::nullopt;
  const auto catalogue = mardune::SectionCatalogue::OfModule(GetFerrolanResModule());
  if (!catalogue)
    return std::nullopt;
  const std::wstring& standard = kept->standard.key;
  for (const std::wstring& designation : catalogue->Designations(standard)) {
    const mardune::SectionRecord* sheet = catalogue->Find(standard, designation);
    const std::optional<double> ts = sheet ? sheet->Dimension(L"ts") : std::nullopt;
    // A sheet without a "ts" is passed over, and the first match in the catalogue's order wins.
    // For a typed 10, a sheet of 10.0000005 matches and one of 10.00001 does not.
    if (!ts || std::fabs(*ts - thickness) > kSameThickness)
      continue;
    // Works on a copy, since the found record belongs to the catalogue; only the steel grade is
    // carried over from the kept section.
    mardune::SectionRecord chosen = *sheet;
    chosen.material = kept->material;
    return mardune::PackSection(chosen);
  }
  return std::nullopt;
}
