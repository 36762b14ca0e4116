#include "mardune/FragmentSelector.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "mardune/ZelkorAppl.h"

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kFragmentExtension = L".zfr";
constexpr int kLeftOutText = 31960;      // the fragment ... is left out: why
constexpr int kDescriptionText = 31961;  // its description ...: why
// How deep sub-folders of a fragment folder are looked into.
constexpr int kMaxDepth = 16;

void Report(const fs::path& file, const std::wstring& reason) {
  ZelkorAppl::Error(ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kLeftOutText), {file.wstring(), reason}));
}

}  // namespace

bool FragmentSelectorImp::InitByPath(const std::wstring& folder) {
  m_entries.clear();
  std::error_code error;
  const fs::path root(folder);
  if (folder.empty() || !fs::is_directory(root, error)) return false;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
  for (; !error && it != end; it.increment(error)) {
    if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
    const fs::path file = it->path();
    if (file.extension() != kFragmentExtension || !it->is_regular_file(error)) continue;
    std::wstring reason;
    if (!mardune::ReadFragmentFile(file.wstring(), &reason)) {
      Report(file, reason);
      continue;
    }
    Entry entry{file.wstring(), fs::relative(file.parent_path(), root, error).generic_wstring(),
                file.stem().wstring()};
    const std::wstring description = mardune::FragmentDescriptionFile(file.wstring());
    if (fs::exists(description, error)) {
      const auto read = mardune::ReadFragmentDescription(description, &reason);
      if (!read) {
        Report(file, ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(kDescriptionText), {description, reason}));
        continue;
      }
      if (read->type && !read->type->empty()) entry.profileType = *read->type;
    }
    m_entries.push_back(std::move(entry));
  }
  std::sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.type, a.file) < std::tie(b.type, b.file);
  });
  if (m_entries.empty()) return false;
  m_currentFile = m_entries.front().file;
  return true;
}

void FragmentSelectorImp::SetCurrentFileName(const std::wstring& file) {
  m_currentFile = file;
  const std::wstring stored = fs::path(file).generic_wstring();
  for (const Entry& entry : m_entries) {
    if (entry.file == file) return;
  }
  for (const Entry& entry : m_entries) {
    const std::wstring tail = L"/" + (fs::path(entry.type) / fs::path(entry.file).filename()).generic_wstring();
    if (stored.size() > tail.size() && stored.compare(stored.size() - tail.size(), tail.size(), tail) == 0) {
      m_currentFile = entry.file;
      return;
    }
  }
}

bool FragmentSelectorImp::SetCurrentNameByTypes(const std::wstring& type, const std::wstring& profileType) {
  for (const Entry& entry : m_entries)
    if (entry.type == type && entry.profileType == profileType) {
      m_currentFile = entry.file;
      return true;
    }
  return false;
}

void FragmentSelectorImp::GetTypesNames(std::vector<std::wstring>& types) const {
  types.clear();
  for (const Entry& entry : m_entries)
    if (std::find(types.begin(), types.end(), entry.type) == types.end()) types.push_back(entry.type);
}

void FragmentSelectorImp::GetProfileTypesNames(const std::wstring& type, std::vector<std::wstring>& profileTypes) const {
  profileTypes.clear();
  for (const Entry& entry : m_entries)
    if (entry.type == type && std::find(profileTypes.begin(), profileTypes.end(), entry.profileType) == profileTypes.end())
      profileTypes.push_back(entry.profileType);
}

void FragmentSelectorImp::GetCurrentTypes(std::wstring& type, std::wstring& profileType) const {
  type.clear();
  profileType.clear();
  for (const Entry& entry : m_entries)
    if (entry.file == m_currentFile) {
      type = entry.type;
      profileType = entry.profileType;
      return;
    }
}

bool FragmentSelectorImp::ParametriseFragmentByObject(const std::wstring& target, const IZelkorAPIObjectPtr& object,
                                                      const mardune::VariableMap& additional) {
  std::optional<mardune::Fragment> fragment = mardune::ReadFragmentFile(m_currentFile);
  if (!fragment) return false;
  // The row's values as the variable table holds them: only the columns the
  // fragment's description names, under the names it stores them by.
  mardune::VariableMap values;
  const std::ptrdiff_t row = FindVarTableIndexByFormingProfile(object);
  if (row >= 0 && static_cast<std::size_t>(row) < m_varTable.size()) values = m_varTable[row].second;
  for (const auto& [name, value] : additional) values[name] = value;
  // The copy holds the values for the object and no table.
  for (auto& [name, value] : fragment->variables)
    if (const auto found = values.find(name); found != values.end()) value = found->second;
  fragment->columns.clear();
  fragment->rows.clear();
  return mardune::WriteFragmentFile(target, *fragment);
}
