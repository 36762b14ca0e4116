#pragma once
// The table of insulation types read from "InsulationData.xml".
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using InsulationMaterial = std::pair<std::wstring, double>;  // material name, density (kg/m3)
// Type name, its materials and its knots, each list in file order.
using InsulationType = std::tuple<std::wstring, std::vector<InsulationMaterial>, std::vector<std::wstring>>;

class InsulationTypesParam {
public:
  virtual ~InsulationTypesParam() = default;

  // Appends the types of "InsulationData.xml" in the folder (a separator is
  // put between folder and file name when the folder lacks one). Returns
  // whether the table holds any type afterwards; false at once for an empty
  // folder text or a missing file. A file that is not well-formed XML adds
  // nothing and is reported through ZelkorAppl::Error.
  bool InitByPath(const std::wstring& folder);

  // The first type's name, its first material with the density and its
  // first knot (material, density and knot only when it has a material);
  // false, with the outputs unchanged, when the table is empty.
  bool GetParamForCfg(std::wstring& type, std::wstring& material, double& density, std::wstring& knot) const;

  // The density of the named material of the named type; nullopt when the
  // table has no such type or material.
  std::optional<double> MaterialDensity(const std::wstring& type, const std::wstring& material) const;

  std::vector<InsulationType> m_types;
};
