#include "operations/FragmentSelector.h"

#include <filesystem>
#include <system_error>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "mardune/ZelkorAppl.h"
#include "operations/ed_PlateOperations.h"
#include "mardune/MetalStructParam.h"
#include "mardune/BodyAttributes.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorApplModel.h"

namespace {

// The body attribute that names a body's typesize.
constexpr const wchar_t* kTyposizeAttribute = L"TYPOSIZE_NAME";

// The parameters of the profile a body belongs to; empty for another body.
IMetalStructObject3DParamPtr ProfileOf(const IBodyPtr& body) {
  const IUserObject3DPtr owner = body ? GetUserObjCheckGUID(METALSTRUCT_GUID, ZelkorAppl::GetObjByBody(body))
                                      : IUserObject3DPtr();
  return IMetalStructObject3DParamPtr(owner ? owner->GetParameterObject() : IAPIObjectPtr());
}

}  // namespace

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
  // The body's own typesize name first, then its catalogue section's.
  if (std::wstring typesize; ZelkorAppl::GetStrAttrFromBody(body, kTyposizeAttribute, typesize))
    if (const std::ptrdiff_t row = RowOfTyposize(typesize); row >= 0) return row;
  const IUserObject3DPtr owner(ZelkorAppl::GetObjByBody(body));
  const IMetalStructObject3DParamPtr profile(owner ? owner->GetParameterObject() : IAPIObjectPtr());
  if (!profile || profile->GetAssortmentType() == at_Quorrel) return -1;
  const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam();
  const auto section = tarsa ? mardune::UnpackSection(tarsa->GetPackedParams()) : std::nullopt;
  return section ? RowOfTyposize(section->designation) : -1;
}

std::ptrdiff_t FerrolanFragmentSelectorImp::RowOfTyposize(const std::wstring& typesize) const {
  for (std::size_t i = 0; i < m_varTable.size(); ++i)
    if (ZelkorAppl::CompareNoCase(m_varTable[i].first, typesize) == 0) return static_cast<std::ptrdiff_t>(i);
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

bool FerrolanFragmentSelectorImp::IsProfileForCurrentFragment(const IBodyPtr& body) const {
  const IMetalStructObject3DParamPtr profile = ProfileOf(body);
  if (!profile) return false;
  if (m_profileTypeForFiltering.empty()) return true;
  switch (profile->GetAssortmentType()) {
    case at_Quorrel: {
      const IShapeQuorrelParamPtr quorrel = profile->GetQuorrelParam();
      return quorrel && ZelkorAppl::CompareNoCase(quorrel->GetStandardName(), m_profileTypeForFiltering) == 0;
    }
    case at_Tarsa: {
      const IShapeTarsaParamPtr tarsa = profile->GetTarsaParam();
      return tarsa && ((!m_TarsaprofileTypeForFiltering.empty() &&
                        ZelkorAppl::CompareNoCase(tarsa->GetTypeCode(), m_TarsaprofileTypeForFiltering) == 0) ||
                       ZelkorAppl::CompareNoCase(tarsa->GetStandardName(), m_profileTypeForFiltering) == 0);
    }
    default:
      return false;
  }
}

std::wstring FerrolanFragmentSelectorImp::ParametrisedCopy(const std::wstring& fragment,
                                                           const IZelkorAPIObjectPtr& object,
                                                           const mardune::VariableMap& additional) {
  const std::wstring copy = NewFragmentCopyName();
  if (fragment.empty()) return copy;
  // The sizes of the profile's section (its bounding rectangle) are there
  // for every fragment, as W and H.
  mardune::VariableMap values;
  if (const IMetalStructObject3DParamPtr profile = ProfileOf(IBodyPtr(object))) {
    MbRect box;
    for (const auto& contour : profile->GetSectionContours())
      if (contour) contour->AddYourGabaritTo(box);
    if (!box.IsEmpty()) values = {{L"W", box.GetWidth()}, {L"H", box.GetHeight()}};
  }
  for (const auto& [name, value] : additional) values[name] = value;
  const std::wstring current = GetCurrentFileName();
  SetCurrentFileName(fragment);
  ParametriseFragmentByObject(copy, object, values);
  SetCurrentFileName(current);
  return copy;
}
