#pragma once
// The layer-colour panel: the command (kind ptLayersConfiguration) that edits
// the layer switch and the colour of each kind's layer on the host's property
// panel. It edits a private copy of the configuration; whenever it ends, the
// copy's layer record goes into the shape manager's configuration and that is
// written into the document.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Configuration.h"
#include "mardune/BaseProcess.h"

class ShapeMng;

// The factory of the layer-colour command, started by the shape manager.
void CreateLayersConfiguration(std::shared_ptr<ShapeMng> mng);

// The document's layer of that name, or none. Never makes a layer.
ILayer3DPtr getLayerBaName(const IDocument3DManagerPtr& docManager, const std::wstring& layerName);

class LayersConfigProcess : public PropertyManagerObject {
public:
  // The panel's controls and buttons.
  static constexpr int kUseLayersBox = 30545;
  static constexpr int kTakeLayerColour = 30569;  // the layer's colour into the row
  static constexpr int kGiveLayerColour = 30571;  // the row's colour to the layer, at once
  static constexpr int kHelpTopic = 51;           // the command's own id
  static constexpr int kFirstTab = 13753;

  // One colour row: its control, hint and tip texts, and the edit command id
  // of its row of the layer record.
  struct Row {
    int control;
    int hint;
    int tip;
    std::uint32_t command;
  };
  static const std::vector<Row>& Rows();

  LayersConfigProcess(std::shared_ptr<ShapeMng> owner, IZelkorDocument3DPtr doc);
  ~LayersConfigProcess() override;

  // Starts the host process with the panel; false without a document or a
  // host process, or when the panel cannot be made.
  bool RunProcess();

  bool PlacementChange(const MbPlacement3D& placement) override;
  bool Run() override;
  bool FilterObject(IAPIObjectPtr object) override;
  bool EndProcess() override;
  bool OnButtonClick(int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnButtonUpdate(int buttonId, bool& enable, bool& checked) override;
  bool OnCheckItem(IPropertyControlPtr control, int index, bool checked) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool InitProcessParam() override;
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return kFirstTab; }
  std::vector<int> GetSpecToolBarButtons() override { return {pbEsc, pbHelp}; }
  void ShowControls() override;
  virtual IZelkorDocument3DPtr GetDocument() { return m_doc; }
  virtual bool OpenHelp();
  virtual bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document);

  // The panel's copy of the configuration.
  const FerrolanConfig& GetEditedConfig() const { return *m_config; }

private:
  LayerColorsCFG& Layers() { return m_config->m_layersColorCfg; }
  static const Row* FindRow(int control);
  std::uint32_t RowColor(std::uint32_t command) const;
  void UpdateControls();
  void updateColorControlEnable();
  void updateColorControlDisable();
  bool synchLayerColor(std::uint32_t command, int buttonId);

  IZelkorDocument3DPtr m_doc;
  IDocument3DManagerPtr m_docManager;
  std::shared_ptr<ShapeMng> m_owner;
  FerrolanConfigPtr wrk_config;
  FerrolanConfigPtr m_config;
};
