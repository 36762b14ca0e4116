#pragma once
// Tips of the single buttons of a row of buttons (a multi-button's form
// buttons): the host shows one while the pointer rests on its button.
#include "zkapi/zkapi.h"

namespace zkhost {

// Gives the button buttonId of the row control its tip text id (0: none).
void SetButtonTip(const zkapi::SmartPtr<zkapi::IPropertyControl>& control, int buttonId, int tipId);
// The tip text id of a button of the row (0: none).
int GetButtonTip(const zkapi::IPropertyControl* control, int buttonId);

}  // namespace zkhost
