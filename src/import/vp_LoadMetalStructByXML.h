#pragma once
// The hull XML import command: a panel with one file field. Each file chosen
// is read at once and its objects are prepared (what an earlier choice
// prepared is dropped); Enter builds them in the model in one undo step and
// ends the command, Esc ends it building nothing.
#include <memory>

#include "core/FerrolanBaseProcess.h"

class AvevaLoader;

class LoadStructuresByAveva : public FerrolanBaseProcess {
public:
  LoadStructuresByAveva(ShapeMngPtr mng, FerrolanProcessType procType);
  LoadStructuresByAveva(const LoadStructuresByAveva&) = delete;
  LoadStructuresByAveva& operator=(const LoadStructuresByAveva&) = delete;

  void RunProcess() override;
  bool OpenHelp() override;
  // Enter builds what a file prepared: it waits for one.
  void SetEnterEnable() override;
  void UpdateControls() override;
  // No model object is picked.
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  std::wstring GetHint() override;
  bool EndProcess() override;
  bool IsSameIdCommand(int command) override;
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override;
  std::wstring GetProcessName() override;
  void ShowControls() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;

  AvevaLoader* GetAvevaLoader() const;
};
