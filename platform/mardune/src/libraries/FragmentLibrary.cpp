#include "mardune/FragmentLibrary.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "mardune/DialogDriver.h"
#include "mardune/ZelkorAppl.h"

namespace fs = std::filesystem;

namespace ZelkorAppl {
namespace {

// Framework texts of the fragment chooser.
constexpr int kTitleText = 31503;
constexpr int kFilterText = 31504;

}  // namespace

std::pair<std::wstring, std::wstring> SplitLibrarySetting(const std::wstring& setting) {
  const std::size_t bar = setting.find(L'|');
  if (bar == std::wstring::npos)
    return {setting, setting};
  return {setting.substr(0, bar), setting.substr(bar + 1)};
}

zkChoiceFromLibraryResultEnum ChooseFromLibrary(const std::wstring& library, const std::wstring& entry, int,
                                                std::wstring& path) {
  path.clear();
  mardune::DialogDriver& driver = mardune::GetDialogDriver();
  if (!driver.EnsureApplication())
    return zkChoiceFromLibraryCancel;
  const fs::path start = fs::path(library) / entry;
  const QString chosen = driver.GetOpenFileName(nullptr, QString::fromStdWString(ZelkorAppl::LoadMarduneStr(kTitleText)),
                                                QString::fromStdWString(start.wstring()),
                                                QString::fromStdWString(ZelkorAppl::LoadMarduneStr(kFilterText)));
  if (chosen.isEmpty())
    return zkChoiceFromLibraryCancel;
  path = chosen.toStdWString();
  std::error_code error;
  return fs::is_directory(path, error) ? zkChoiceFromLibraryFolder : zkChoiceFromLibraryDocument;
}

bool zkRemoveUniqueFile(const std::wstring& path) {
  std::error_code error;
  return !path.empty() && fs::remove(path, error);
}

}  // namespace ZelkorAppl

std::wstring HandleFragmentFromLib(const std::wstring& fragment, const IUserSectionParamPtr&, bool) {
  static std::atomic<unsigned> counter{0};
  std::error_code error;
  if (!fs::is_regular_file(fragment, error))
    return {};
  const fs::path copy = fs::temp_directory_path(error) / ("zk_fragment_" + std::to_string(::getpid()) + "_" +
                                                          std::to_string(counter++) + ".xml");
  if (error || !fs::copy_file(fragment, copy, fs::copy_options::overwrite_existing, error))
    return {};
  return copy.wstring();
}
