#pragma once
// What the hole-group and fastening commands share: the start of the panel
// command (a loop while creating, a single run while editing) and its end.
#include "core/FerrolanBaseProcess.h"

class HoleFasteningProcess : public FerrolanBaseProcess {
public:
  using FerrolanBaseProcess::FerrolanBaseProcess;

  // Prepares the panel with the command's hint, listens to picks and starts
  // the command; nothing without an editor holding an object.
  void RunProcess() override;
  // The command's own menu item (IsSameIdCommand) is enabled, and checked in
  // the document it runs in.
  bool ContextMenuState(int command, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;

protected:
  // The panel and the phantom after a change.
  virtual void Refresh() = 0;
  // What the command shows in the view besides its phantom (manipulators,
  // the context menu), made once its host process exists. Nothing by default.
  virtual void PrepareView() {}
  // Ends the command: the events, the phantom and the editor's objects go.
  void TearDown();
};
