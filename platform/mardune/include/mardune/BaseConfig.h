#pragma once
// Configuration records and their storage in a document.
#include <memory>
#include <string>

#include "zkapi/zkapi.h"

// A configuration record: stored and loaded under a key prefix by one function.
class BaseConfig {
public:
  virtual ~BaseConfig() = default;
  // write: true stores, false loads. Without a storage nothing happens.
  virtual void readWriteConfig(const std::wstring& prefix, const IUserDataStoragePtr& storage, bool write) = 0;
  // Resolves file names against the plug-in's folder after a load or store.
  virtual void InitFullFilesNames(void* /*resourceModule*/) {}

  // The folder of the document the record is read from and stored in (empty
  // for a document never saved): files kept with the document are looked
  // for there. It is not stored.
  const std::wstring& GetDocumentFolder() const { return m_documentFolder; }
  void SetDocumentFolder(const std::wstring& folder) { m_documentFolder = folder; }

private:
  std::wstring m_documentFolder;
};

// Reads and writes one record in a document's user-data storage of a name.
// The top key prefix is empty: the record's keys are stored as they are.
class ConfigManager {
public:
  ConfigManager(std::shared_ptr<BaseConfig> config, IZelkorDocumentPtr document, std::wstring storageName);
  virtual ~ConfigManager() = default;
  std::shared_ptr<BaseConfig> GetConfig() const { return m_config; }
  void ReadConfig();
  void WriteConfig();

private:
  std::shared_ptr<BaseConfig> m_config;
  IZelkorDocumentPtr m_document;
  std::wstring m_storageName;
};
