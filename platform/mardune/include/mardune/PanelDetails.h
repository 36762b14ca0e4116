#pragma once
// Button tips and tab visibility of a command's panel.
#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// Gives the button buttonId of the row its tip (a text id, 0: none).
void SetButtonTip(const IPropertyControlPtr& buttons, int buttonId, int tipId);
// Shows or hides the panel's tab tabId as a whole; false when it has none.
bool SetVisibleTab(const IPropertyManagerPtr& panel, int tabId, bool visible);

}  // namespace ZelkorAppl
