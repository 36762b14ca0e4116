#include "operations/FragmentSelector.h"

#include <filesystem>
#include <system_error>

#include "core/FrameworkHelpers.h"
#include "mardune/MetalStructParam.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorApplModel.h"

void ReadProfileParametrisationData(const std::wstring& description, std::wstring& path,
                                    std::map<std::wstring, std::wstring>& columns) {
  const auto read = mardune::ReadFragmentDescription(description);
  if (!read) return;
  path = read->path;
  for (const auto& [column, name] : read->params) columns.emplace(column, name);
}

void FerrolanFragmentSelectorImp::FillVarTableFromFragment(const std::wstring& fragment) {
  const std::wstring description = mardune::FragmentDescriptionFile(fragment);
  m_varTable.clear();
  std::error_code error;
  if (!std::filesystem::exists(description, error)) return;
  std::wstring path;
  std::map<std::wstring, std::wstring> columns;
  ReadProfileParametrisationData(description, path, columns);
  const auto read = mardune::ReadFragmentFile(fragment);
  if (!read) return;
  m_designation = read->designation;
  for (const auto& [typesize, values] : read->rows) {
    mardune::VariableMap row;
    for (std::size_t c = 0; c < read->columns.size(); ++c)
      if (const auto named = columns.find(read->columns[c]); named != columns.end())
        row.emplace(named->second, values[c]);
    m_varTable.emplace_back(typesize, std::move(row));
  }
}

std::ptrdiff_t FerrolanFragmentSelectorImp::FindVarTableIndexByFormingProfile(const IZelkorAPIObjectPtr& object) {
  const IBodyPtr body(object);
  if (m_varTable.empty() || !body) return -1;
  const IUserObject3DPtr owner(ZelkorAppl::GetObjByBody(body));
  const IMetalStructObject3DParamPtr profile(owner ? owner->GetParameterObject() : IAPIObjectPtr());
  if (!profile || profile->GetAssortmentType() == at_Quorrel) return -1;
  const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam();
  const auto section = tarsa ? mardune::UnpackSection(tarsa->GetPackedParams()) : std::nullopt;
  if (!section) return -1;
  for (std::size_t i = 0; i < m_varTable.size(); ++i)
    if (ZelkorAppl::CompareNoCase(m_varTable[i].first, section->designation) == 0) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

void FerrolanFragmentSelectorImp::ReadProfileType() {
  if (m_currentFile.empty()) return;
  // Both come from the current fragment alone: a description that lacks one
  // leaves it empty rather than the previous fragment's.
  m_profileTypeForFiltering.clear();
  m_TarsaprofileTypeForFiltering.clear();
  const auto read = mardune::ReadFragmentDescription(mardune::FragmentDescriptionFile(m_currentFile));
  if (!read) return;
  m_profileTypeForFiltering = read->type.value_or(L"");
  m_TarsaprofileTypeForFiltering = read->refProfileType.value_or(L"");
}
