#pragma once
// A file-name setting: the file name as configured (shown to the user) and
// the full file name (the path used to open the file).
#include <string>
#include <vector>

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
  // The same for a file the user keeps with the document (a library chosen
  // beside it): a full name that names no file is first looked for under
  // its file name in the document's folder, where a project moved as a whole
  // has it, then in the plug-in's folder. Found in neither, a full name the
  // user chose stays, so that the file is named as it was chosen; a bare
  // file name becomes the one in the plug-in's folder. Without a document
  // folder (a document never saved) only the plug-in's folder is looked in.
  void InitFullFileName(void* resourceModule, const std::wstring& documentFolder);
  // Where the second form looks when the full name names no file, in order;
  // the full name itself is not among them.
  std::vector<std::wstring> OtherPlaces(void* resourceModule, const std::wstring& documentFolder) const;

  // Keys: prefix+"FileName" and prefix+"FullFileName".
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write);

private:
  std::wstring m_fileName;
  std::wstring m_fullFileName;
};

// The folder of a document's file ("." for a bare file name); empty for a
// document never saved.
std::wstring DocumentFolder(const IZelkorDocumentPtr& document);
