#pragma once
// The tip of one button of a panel's row of buttons.
#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// Gives the button buttonId of the row its tip (a text id, 0: none).
void SetButtonTip(const IPropertyControlPtr& buttons, int buttonId, int tipId);

}  // namespace ZelkorAppl
