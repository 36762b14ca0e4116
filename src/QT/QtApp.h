#pragma once
// The plug-in's modal Qt dialogs, run over the host's main window.
#include <string>
#include <vector>

#include "core/Configuration.h"

class QtApp {
public:
  // Runs the settings dialog over config, the caller's copy of the
  // document's configuration, which the dialog edits in place. True only
  // when the user closed the dialog with OK: after Cancel, Esc or the close
  // button the caller must drop the copy.
  static bool RunConfiguration(FerrolanConfigPtr config);
  // Runs the bolt-kit dialog on kit. True only when the user closed it with
  // OK; kit then holds what the dialog made of it, and is unchanged otherwise.
  // OK refuses a name of one of otherKits (their kept names), with a message.
  static bool RunFastening(FasteningSet& kit, const std::vector<std::wstring>& otherKits);
};
