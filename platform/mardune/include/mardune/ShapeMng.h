#pragma once
// The shape manager: one per command or editor session on a 3D document. It
// knows the plug-in (library name, resource module), the document and its
// work part, and holds the configuration through a replaceable manager. It
// hears the document's events; when the document closes it lets go of it.
#include <memory>
#include <string>

#include "mardune/BaseConfig.h"
#include "mardune/BaseProcess.h"
#include "mardune/SharedFromThis.h"
#include "zkapi/zkapi.h"

class ShapeMng : public BaseDocumentEventObject, public inheritable_enable_shared_from_this<ShapeMng> {
public:
  ShapeMng(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, IPartPtr workPart);
  ShapeMng(const ShapeMng&) = delete;
  ShapeMng& operator=(const ShapeMng&) = delete;
  ~ShapeMng() override;

  // The document is closing: the manager drops it and its parts.
  bool CloseDocument() override;
  // The library's settings (the plug-in's manager shows them).
  virtual void RunConfiguration() {}

  // The second part pointer of the host (the work part) and the document's
  // phantom manager.
  IPartPtr GetWorkPart7() const { return m_workPart; }
  IExternalTessellationManagerPtr GetTessMng() const;

  const std::wstring& GetLibName() const { return m_libName; }
  void* GetResModule() const { return m_resModule; }
  IZelkorDocument3DPtr GetDocument() const { return m_document; }
  IPartPtr GetWorkPart() const { return m_workPart; }

  // The configuration manager; none until a derived manager sets one.
  void SetConfigManager(std::shared_ptr<ConfigManager> manager) { m_configManager = std::move(manager); }
  std::shared_ptr<ConfigManager> GetConfigManager() const { return m_configManager; }
  // The configuration of the manager, or none without a manager.
  std::shared_ptr<BaseConfig> GetWorkConfig() const;
  // Load the configuration from the document / store it there. Without a
  // configuration manager nothing happens.
  void ReadConfig();
  void WriteConfig();

private:
  std::wstring m_libName;
  void* m_resModule;
  IZelkorDocument3DPtr m_document;
  IPartPtr m_workPart;
  std::shared_ptr<ConfigManager> m_configManager;
};
