#include "mardune/FileNameHelper.h"

#include "mardune/ZelkorAppl.h"

FileNameHelper::FileNameHelper(const std::wstring& fileName) : m_fileName(fileName) {}

void FileNameHelper::Assign(const FileNameHelper& other) {
  if (this != &other) FileNameHelper::operator=(other);
}

void FileNameHelper::InitFullFileName(void* resourceModule) {
  if (m_fileName.empty()) return;
  const std::wstring file = m_fullFileName.substr(0, m_fullFileName.find(L'|'));
  if (ZelkorAppl::ExistFile(file)) return;
  m_fullFileName = ZelkorAppl::GetFullFileName(m_fileName, resourceModule);
}

void FileNameHelper::readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) {
  if (!storage) return;
  ZelkorAppl::ReadWriteProp(prefix + L"FileName", storage, write, m_fileName);
  ZelkorAppl::ReadWriteProp(prefix + L"FullFileName", storage, write, m_fullFileName);
}
