#pragma once
// Specification settings of an object: which sizes and the mass go into the
// specification, in which units, with which rounding, and in which section.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"

struct SpcSyncParamStruct {
  bool m_lengthAdd = true;
  bool m_thickAdd = true;
  bool m_flatDimsAdd = true;
  std::int32_t m_thicknessLengthUnit = 1;
  bool m_massAdd = true;
  std::int32_t m_massUnit = 1;
  std::int32_t m_squareUnit = 1;
  bool m_addNameUnit = true;
  std::uint32_t m_valueType = 1;
  std::uint32_t m_sectionNum = 0xFFFFFFFFu;  // no section
  std::wstring m_sectionName;
  std::uint32_t m_rounding = 4;
  std::uint32_t m_roundingMass = 7;

  // Copies every member of other.
  void Assign(const SpcSyncParamStruct& other);
};

// Stores (write) or loads the record under prefix. Keys: the member names
// without "m_": "lengthAdd", "thickAdd", "flatDimsAdd", "thicknessLengthUnit",
// "massAdd", "massUnit", "squareUnit", "addNameUnit", "valueType",
// "sectionNum", "sectionName", "rounding", "roundingMass".
void readWriteConfig(SpcSyncParamStruct& param, const std::wstring& prefix, const IUserDataStoragePtr& storage,
                     bool write);

// Section numbers of the host's specification.
namespace SPCParam {
// The number of the section of a type; 0xFFFFFFFF for spSecUnknown or a type
// the host does not know.
std::uint32_t GetSectionByType(SPCSectionType type);
// The type of a section number; spSecUnknown for a number no section has.
SPCSectionType GetTypeBySection(std::uint32_t section);
// The sections of a part's specification as (name, number), in the order
// the specification lists them; empty without a part.
std::vector<std::pair<std::wstring, std::uint32_t>> LtFillSectionsSPS(const IAPIObjectPtr& part);
// The names of those sections, in the same order.
std::vector<std::wstring> SectionNames(const IAPIObjectPtr& part);
}  // namespace SPCParam
