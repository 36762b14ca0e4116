#include "operations/FragmentSelector.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "import/HullSections.h"
#include "mardune/ZelkorAppl.h"
#include "operations/ed_PlateOperations.h"
#include "res/Ferrolan_res.h"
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

// The shape and sizes of an imported profile's section, read from its
// outline (an import gives no catalogue type); none for another profile.
std::optional<hullxml::SectionSizes> ImportedSection(const IMetalStructObject3DParamPtr& profile) {
  if (!profile || profile->GetAssortmentType() != at_Import) return std::nullopt;
  const MbContourPtrList contours = profile->GetSectionContours();
  if (contours.empty() || !contours.front()) return std::nullopt;
  return hullxml::DescribeSection(*contours.front());
}

// A bulb flat: no shape of its own, its web standing on a foot with its
// straight back on one side of the section's box.
bool IsBulb(const hullxml::SectionSizes& section) {
  return section.shape == hullxml::SectionShape::other && section.webThickness > 0.0 &&
         (section.flatSide == hullxml::BoxSide::left || section.flatSide == hullxml::BoxSide::right);
}

// The catalogue code of the profiles an imported section is of the kind of:
// "L" for an angle, "HP" for a bulb flat; empty for another (a flat bar
// takes the slots, which are for any profile).
std::wstring ImportedSectionCode(const hullxml::SectionSizes& section) {
  if (section.shape == hullxml::SectionShape::angle) return L"L";
  return IsBulb(section) ? L"HP" : L"";
}

// The cut across the inner corner of an angle's opening where the section's
// legs meet sharp (the opening's outline needs a corner there).
constexpr double kSharpRootCut = 1.0;

// The values an opening's fragment takes from an imported section, as the
// fragments draw their profiles: an angle's legs in the section's box (the
// thicker leg's thickness for both), the upright leg on the left and the
// other along the bottom, mirrored (sx, sy = -1) to where the section has
// them; a bulb flat's height, width and web, the web on the left, its bulb
// as deep as a bulb flat's of that height (0.15 of it, over every shipped
// typesize's).
mardune::VariableMap ImportedSectionValues(const hullxml::SectionSizes& section) {
  if (section.shape == hullxml::SectionShape::angle)
    return {{L"t", std::max(section.webThickness, section.flangeThickness)},
            {L"r", std::max(section.rootRadius, kSharpRootCut)},
            {L"sx", section.webOnLeft ? 1.0 : -1.0},
            {L"sy", section.flangeOnTop ? -1.0 : 1.0}};
  if (IsBulb(section))
    return {{L"h", section.height},
            {L"B", section.width},
            {L"t", section.webThickness},
            {L"k", 0.15 * section.height},
            {L"sx", section.flatSide == hullxml::BoxSide::right ? -1.0 : 1.0}};
  return {};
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
    case at_Import: {
      const std::optional<hullxml::SectionSizes> section = ImportedSection(profile);
      const std::wstring code = section ? ImportedSectionCode(*section) : L"";
      return !code.empty() && ZelkorAppl::CompareNoCase(code, m_TarsaprofileTypeForFiltering) == 0;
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
    if (const std::optional<hullxml::SectionSizes> section = ImportedSection(profile))
      for (const auto& [name, value] : ImportedSectionValues(*section)) values[name] = value;
  }
  for (const auto& [name, value] : additional) values[name] = value;
  const std::wstring current = GetCurrentFileName();
  SetCurrentFileName(fragment);
  ParametriseFragmentByObject(copy, object, values);
  SetCurrentFileName(current);
  return copy;
}

// The names of the profiles the current fragment is not for, joined.
std::wstring FerrolanFragmentSelectorImp::MisfitNames(const std::vector<IBodyPtr>& profiles) const {
  std::wstring names;
  for (const IBodyPtr& profile : profiles) {
    if (!profile || IsProfileForCurrentFragment(profile)) continue;
    std::wstring name;
    ZelkorAppl::GetObjectName(IAPIObjectPtr(IModelObjectPtr(profile)), false, name);
    names += (names.empty() ? L"" : L", ") + name;
  }
  return names;
}

bool FerrolanFragmentSelectorImp::TakeFragmentFor(const std::wstring& type,
                                                  const std::vector<std::wstring>& profileTypes,
                                                  const std::vector<IBodyPtr>& profiles, int misfitText) {
  const std::wstring previous = GetCurrentFileName();
  std::wstring firstFile, firstMisfits;
  for (const std::wstring& profileType : profileTypes) {
    if (!SetCurrentNameByTypes(type, profileType)) continue;
    ReadProfileType();
    const std::wstring misfits = MisfitNames(profiles);
    if (misfits.empty()) return true;
    if (firstFile.empty()) firstFile = GetCurrentFileName(), firstMisfits = misfits;
  }
  if (!firstFile.empty())
    ZelkorAppl::Error(ZelkorAppl::FormatText(LoadStr(misfitText), {firstFile, firstMisfits}));
  // The table read stays the previous fragment's.
  SetCurrentFileName(previous);
  ReadProfileType();
  return false;
}
