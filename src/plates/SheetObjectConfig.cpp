// What a new surface plate or belt takes from the configuration.
#include "plates/SheetObjectConfig.h"

#include <map>

#include "mardune/ZelkorAppl.h"

namespace {
constexpr int kDefaultMaterialText = 30595;
}  // namespace

std::wstring DefaultMaterialText() { return ZelkorAppl::LoadMarduneStr(kDefaultMaterialText); }

AssortmentType ApplyConfiguredSection(AssortmentType source, const std::vector<std::uint8_t>& tarsa,
                                      const std::vector<std::uint8_t>& quorrel, const IShapeTarsaParamPtr& tarsaParam,
                                      const IShapeQuorrelParamPtr& quorrelParam, const IShapeObjectParamPtr& shape) {
  std::wstring material = DefaultMaterialText();
  AssortmentType set = at_Unknown;
  if (source == at_Tarsa && tarsaParam) {
    tarsaParam->SetPackedParams(tarsa);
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
  if (ts == variables.end() || !(ts->second > 0.0))
    return std::nullopt;
  return ts->second;
}
