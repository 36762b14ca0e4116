#include "standard_solutions/StdSolutionLibrary.h"

#include "core/FrameworkHelpers.h"
#include "mardune/FragmentLibrary.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SolutionLibrary.h"
#include "res/Ferrolan_res.h"

void WriteSolutionType(const IZelkorDocument3DPtr& doc, StandartSolutionType type) {
  ZelkorAppl::WriteObjectToStorage(zkapi::StorageValue(static_cast<std::uint32_t>(type)), doc, kStdSolutionStorage,
                                   kSolutionTypeKey);
}

std::optional<StandartSolutionType> ReadSolutionType(const IZelkorDocument3DPtr& doc) {
  const std::optional<zkapi::StorageValue> value = ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage,
                                                                                     kSolutionTypeKey);
  const auto* number = value ? std::get_if<std::uint32_t>(&*value) : nullptr;
  if (!number || *number > static_cast<std::uint32_t>(sst_links)) return std::nullopt;
  return static_cast<StandartSolutionType>(*number);
}

std::optional<std::wstring> UnknownSolutionType(const IZelkorDocument3DPtr& doc) {
  const std::optional<zkapi::StorageValue> value = ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage,
                                                                                     kSolutionTypeKey);
  if (!value || ReadSolutionType(doc)) return std::nullopt;
  const auto* number = std::get_if<std::uint32_t>(&*value);
  return number ? std::to_wstring(*number) : std::wstring(L"no number");
}

std::vector<std::wstring> LostSolutionData(const IZelkorDocument3DPtr& doc) {
  if (ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage, kSolutionTypeKey)) return {};
  std::vector<std::wstring> lost{kSolutionTypeKey};
  if (!ZelkorAppl::ReadObjectFromStorage(doc, kStdSolutionStorage, kParamTableItem)) lost.push_back(kParamTableItem);
  return lost;
}

bool IsForeignSection(const std::wstring& section, StandartSolutionType type) {
  if (section.empty() || section == LoadStr(StandartSolutionTypeNameId(type))) return false;
  for (int other = sst_pillar_base; other <= sst_links; ++other)
    if (section == LoadStr(StandartSolutionTypeNameId(static_cast<StandartSolutionType>(other)))) return true;
  return false;
}

bool IsSolutionNameUnique(const std::wstring& library, const std::wstring& name) {
  std::vector<ZelkorAppl::LibraryEntry> entries;
  if (!ZelkorAppl::ListLibrary(library, entries)) return false;
  const std::wstring fileName = name + L"." + kStdSolutionExt;
  for (const ZelkorAppl::LibraryEntry& entry : entries) {
    if (ZelkorAppl::CompareNoCase(entry.fileName, fileName) == 0) return false;
  }
  return true;
}

bool ExtractedSolution::Extract(const std::wstring& library, const std::wstring& entry, std::wstring* error) {
  Remove();
  std::wstring path = ZelkorAppl::ExtractFromLibrary(library, entry, kStdSolutionExt, error);
  if (path.empty()) return false;
  IZelkorDocument3DPtr document;
  if (!ZelkorAppl::OpenPartDocument(path, document, error, L"the entry " + entry + L" of " + library)) {
    ZelkorAppl::zkRemoveUniqueFile(path);
    return false;
  }
  m_path = std::move(path);
  m_document = document;
  return true;
}

void ExtractedSolution::Remove() {
  m_document = {};
  if (!m_path.empty()) ZelkorAppl::zkRemoveUniqueFile(m_path);
  m_path.clear();
}

bool RewriteStandartSolutionParamTable(const std::wstring& library, const std::wstring& entry,
                                       const KnotParamTable& table, std::wstring* error) {
  ExtractedSolution copy;
  if (!copy.Extract(library, entry, error)) return false;
  WriteKnotParamsData(copy.Document(), table);
  return ZelkorAppl::SavePartDocument(copy.Document(), copy.Path(), error) &&
         ZelkorAppl::ReplaceLibraryEntry(library, entry, copy.Path(), error);
}
