/*
 * Carries a configuration between its object and a named storage of the document, doing nothing
 * when either the configuration or the document is absent.
 */
#include "mardune/BaseConfig.h"

#include "mardune/FileNameHelper.h"

ConfigManager::ConfigManager(std::shared_ptr<BaseConfig> config, IZelkorDocumentPtr document, std::wstring storageName)
    : m_config(std::move(config)), m_document(std::move(document)), m_storageName(std::move(storageName)) {}

void ConfigManager::ReadConfig() {
  if (!m_config || !m_document) return;
  // Set before the values are read, so that the folder is known while readWriteConfig runs.
  m_config->SetDocumentFolder(DocumentFolder(m_document));
  // Reading never creates the storage: a document without one keeps the defaults.
  m_config->readWriteConfig(L"", m_document->GetUserDataStorage(m_storageName, false), false);
}

void ConfigManager::WriteConfig() {
  if (!m_config || !m_document) return;
  m_config->SetDocumentFolder(DocumentFolder(m_document));
  // Unlike reading, writing asks for the storage to be created.
  m_config->readWriteConfig(L"", m_document->GetUserDataStorage(m_storageName, true), true);
}
