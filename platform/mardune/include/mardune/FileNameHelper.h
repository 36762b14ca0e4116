#pragma once
// A file-name setting: the file name as configured (shown to the user) and
// the full file name (the path used to open the file).
#include <string>

#include "zkapi/zkapi.h"

class FileNameHelper {
public:
  explicit FileNameHelper(const std::wstring& fileName = std::wstring());
  FileNameHelper(const FileNameHelper&) = default;
  FileNameHelper& operator=(const FileNameHelper&) = default;
  virtual ~FileNameHelper() = default;

  void Assign(const FileNameHelper& other);

  const std::wstring& GetFileName() const { return m_fileName; }
  void SetFileName(const std::wstring& fileName) { m_fileName = fileName; }
  const std::wstring& GetFullFileName() const { return m_fullFileName; }
  void SetFullFileName(const std::wstring& fullFileName) { m_fullFileName = fullFileName; }

  // Derives the full name for the plug-in of the resource module. A full name
  // that names an existing file is kept (text after a first '|', an entry
  // inside a library file, is not part of the test); otherwise it becomes the
  // file name joined to the plug-in's folder (an absolute file name stays as
  // it is). An empty file name changes nothing.
  void InitFullFileName(void* resourceModule);

  // Keys: prefix+"FileName" and prefix+"FullFileName".
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

private:
  std::wstring m_fileName;
  std::wstring m_fullFileName;
};
