/*
 * Binds a shape manager to one document and its work part, from subscribing to the document's
 * events until the document closes or the manager is destroyed. Afterwards GetTessMng gives an
 * empty pointer. The configuration calls do nothing while no configuration manager is set.
 */
#include "mardune/ShapeMng.h"

ShapeMng::ShapeMng(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, IPartPtr workPart)
    : m_libName(libName), m_resModule(resModule), m_document(std::move(document)), m_workPart(std::move(workPart)) {
  // Uses the member, because the parameter has already been moved from.
  AdviseDocumentEvents(IZelkorDocumentPtr(m_document));
}

ShapeMng::~ShapeMng() { UnAdviseDocumentEvents(); }

bool ShapeMng::CloseDocument() {
  BaseDocumentEventObject::CloseDocument();
  m_workPart.reset();
  m_document.reset();
  return true;
}

IExternalTessellationManagerPtr ShapeMng::GetTessMng() const {
  return m_document ? m_document->GetTessellationManager() : IExternalTessellationManagerPtr();
}

std::shared_ptr<BaseConfig> ShapeMng::GetWorkConfig() const {
  return m_configManager ? m_configManager->GetConfig() : nullptr;
}

void ShapeMng::ReadConfig() {
  if (m_configManager) m_configManager->ReadConfig();
}

void ShapeMng::WriteConfig() {
  if (m_configManager) m_configManager->WriteConfig();
}
