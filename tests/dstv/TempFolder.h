#pragma once
// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#include <filesystem>
#include <string>
#include <vector>

namespace dstvtest {

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::wstring WPath() const { return m_path.wstring(); }
  // Names of the entries in the folder, sorted.
  std::vector<std::string> Entries() const;

private:
  std::filesystem::path m_path;
};

std::string ReadText(const std::filesystem::path& file);

}  // namespace dstvtest
