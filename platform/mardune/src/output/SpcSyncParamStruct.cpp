#include "mardune/SpcSyncParamStruct.h"

#include <array>
#include <utility>

#include "mardune/ConfigStorage.h"
#include "mardune/ZelkorAppl.h"

void SpcSyncParamStruct::Assign(const SpcSyncParamStruct& other) {
  m_lengthAdd = other.m_lengthAdd;
  m_thickAdd = other.m_thickAdd;
  m_flatDimsAdd = other.m_flatDimsAdd;
  m_thicknessLengthUnit = other.m_thicknessLengthUnit;
  m_massAdd = other.m_massAdd;
  m_massUnit = other.m_massUnit;
  m_sectionNum = other.m_sectionNum;
  if (this != &other) m_sectionName = other.m_sectionName;
  m_addNameUnit = other.m_addNameUnit;
  m_squareUnit = other.m_squareUnit;
  m_valueType = other.m_valueType;
  m_rounding = other.m_rounding;
  m_roundingMass = other.m_roundingMass;
}

void readWriteConfig(SpcSyncParamStruct& param, const std::wstring& prefix, const IUserDataStoragePtr& storage,
                     bool write) {
  if (!storage) return;
  ConfigStorage::Fields field(prefix, storage, write);
  field(L"lengthAdd", param.m_lengthAdd);
  field(L"thickAdd", param.m_thickAdd);
  field(L"flatDimsAdd", param.m_flatDimsAdd);
  field(L"thicknessLengthUnit", param.m_thicknessLengthUnit);
  field(L"massAdd", param.m_massAdd);
  field(L"massUnit", param.m_massUnit);
  field(L"squareUnit", param.m_squareUnit);
  field(L"addNameUnit", param.m_addNameUnit);
  field(L"valueType", param.m_valueType);
  field(L"sectionNum", param.m_sectionNum);
  field(L"sectionName", param.m_sectionName);
  field(L"rounding", param.m_rounding);
  field(L"roundingMass", param.m_roundingMass);
}

namespace SPCParam {
namespace {

// The host numbers the sections of a specification in steps of five, in the
// order in which a specification lists them.
constexpr std::array<std::pair<SPCSectionType, std::uint32_t>, 5> kSections{{
    {spSecAssemUnits, 15},
    {spSecDetail, 20},
    {spSecStandartProducts, 25},
    {spSecOtherProducts, 30},
    {spSecMaterials, 35},
}};

}  // namespace

std::uint32_t GetSectionByType(SPCSectionType type) {
  for (const auto& [t, number] : kSections)
    if (t == type) return number;
  return 0xFFFFFFFFu;
}

SPCSectionType GetTypeBySection(std::uint32_t section) {
  for (const auto& [type, number] : kSections)
    if (number == section) return type;
  return spSecUnknown;
}

std::vector<std::pair<std::wstring, std::uint32_t>> LtFillSectionsSPS(const IAPIObjectPtr& part) {
  // The sections' names are texts of the interface language, in the order
  // of kSections; a section is known by its number, which is what an object
  // keeps (the name it keeps beside it is only the one shown when it was
  // chosen).
  constexpr int kFirstSectionText = 31744;
  std::vector<std::pair<std::wstring, std::uint32_t>> sections;
  if (!IPartPtr(part))
    return sections;
  for (std::size_t i = 0; i < kSections.size(); ++i)
    sections.emplace_back(ZelkorAppl::LoadMarduneStr(kFirstSectionText + static_cast<int>(i)), kSections[i].second);
  return sections;
}

std::vector<std::wstring> SectionNames(const IAPIObjectPtr& part) {
  std::vector<std::wstring> names;
  for (const auto& section : LtFillSectionsSPS(part))
    names.push_back(section.first);
  return names;
}

}  // namespace SPCParam
