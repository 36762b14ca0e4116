#pragma once
// Details of a panel the host keeps beside its tabs and controls: the tips
// of the single buttons of a row of buttons (a multi-button's form buttons),
// shown while the pointer rests on one, and the tabs the panel hides.
#include <string>

#include "zkapi/zkapi.h"

namespace zkhost {

// Gives the button buttonId of the row control its tip text id (0: none).
void SetButtonTip(const zkapi::SmartPtr<zkapi::IPropertyControl>& control, int buttonId, int tipId);
// The tip text id of a button of the row (0: none).
int GetButtonTip(const zkapi::IPropertyControl* control, int buttonId);

// Shows or hides a tab with all its controls.
void SetTabVisible(const zkapi::SmartPtr<zkapi::IPropertyTab>& tab, bool visible);
bool IsTabVisible(const zkapi::IPropertyTab* tab);

// The text the panel's info window shows (empty while it is hidden).
std::wstring InfoWindowText(const zkapi::IPropertyManager& panel);

}  // namespace zkhost
