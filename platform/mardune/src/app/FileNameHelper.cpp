#include "mardune/FileNameHelper.h"

#include <algorithm>

#include "mardune/Converters.h"
#include "mardune/ZelkorAppl.h"

namespace {

// The file a full name names: text after a first '|' is an entry inside it.
std::wstring FileOf(const std::wstring& fullName) { return fullName.substr(0, fullName.find(L'|')); }

}  // namespace

FileNameHelper::FileNameHelper(const std::wstring& fileName) : m_fileName(fileName) {}

void FileNameHelper::Assign(const FileNameHelper& other) {
  if (this != &other) FileNameHelper::operator=(other);
}

void FileNameHelper::InitFullFileName(void* resourceModule) {
  if (m_fileName.empty()) return;
  if (ZelkorAppl::ExistFile(FileOf(m_fullFileName))) return;
  m_fullFileName = ZelkorAppl::GetFullFileName(m_fileName, resourceModule);
}

void FileNameHelper::InitFullFileName(void* resourceModule, const std::wstring& documentFolder) {
  if (m_fileName.empty() || ZelkorAppl::ExistFile(FileOf(m_fullFileName))) return;
  const std::vector<std::wstring> places = OtherPlaces(resourceModule, documentFolder);
  const auto found = std::find_if(places.begin(), places.end(), ZelkorAppl::ExistFile);
  if (found != places.end())
    m_fullFileName = *found;
  else if (m_fullFileName.empty())
    m_fullFileName = ZelkorAppl::GetFullFileName(m_fileName, resourceModule);
}

std::vector<std::wstring> FileNameHelper::OtherPlaces(void* resourceModule, const std::wstring& documentFolder) const {
  const std::wstring chosen = FileOf(m_fullFileName);
  std::vector<std::wstring> places;
  const auto add = [&](const std::wstring& place) {
    if (place != chosen && std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  };
  if (!documentFolder.empty()) add(ZelkorAppl::JoinPath(documentFolder, m_fileName.substr(m_fileName.rfind(L'/') + 1)));
  add(ZelkorAppl::GetFullFileName(m_fileName, resourceModule));
  return places;
}

void FileNameHelper::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  ZelkorAppl::ReadWriteProp(prefix + L"FileName", storage, write, m_fileName);
  ZelkorAppl::ReadWriteProp(prefix + L"FullFileName", storage, write, m_fullFileName);
}

std::wstring DocumentFolder(const IZelkorDocumentPtr& document) {
  const std::wstring path = document ? document->GetPathName() : std::wstring();
  if (path.empty()) return {};
  // Through UTF-8: a wide path would be converted by the process locale.
  const std::filesystem::path folder = std::filesystem::path(Converters::ToUtf8(path)).parent_path();
  return folder.empty() ? std::wstring(L".") : Converters::FromUtf8(folder.string());
}
