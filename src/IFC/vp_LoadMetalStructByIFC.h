#pragma once
// The IFC import command: a file field and a load-colour switch. Choosing a
// file reads it at once and shows the objects to be made or updated;
// confirming builds them and deletes the objects of the earlier import of
// that file whose members the file no longer has, as one undo step.
#include <memory>

#include "IFC/IFCLoader.h"
#include "core/FerrolanBaseProcess.h"

enum LoadStructuresByIFCState : std::int32_t {
  ls_undefIncompl = 0,
  ls_specifyIFCDoc = 1,  // no file chosen yet
  ls_undefCompl = 2,     // a file has been read
};

class LoadStructuresByIFC : public FerrolanBaseProcess {
public:
  static constexpr int kCommand = 41;
  static constexpr int kFileControl = 30373;

  LoadStructuresByIFC(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);
  ~LoadStructuresByIFC() override;

  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  void RunProcess() override;
  bool OpenHelp() override;
  void SetEnterEnable() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return 0; }
  bool EndProcess() override;
  bool IsSameIdCommand(int command) override { return command == kCommand; }
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override;
  std::wstring GetProcessName() override;
  void ShowControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool IsManipulatorVisible(int) override { return false; }

  IFCLoader* GetIFCLoader() const;
  LoadStructuresByIFCState GetProcessState() const { return m_processState; }
  bool GetLoadColor() const { return m_loadColor; }

private:
  // Reads the chosen file into the loader and tells the user what it found.
  void ChooseFile(const std::wstring& path);
  void TearDown();

  bool m_loadColor = true;
  LoadStructuresByIFCState m_processState = ls_specifyIFCDoc;
};
