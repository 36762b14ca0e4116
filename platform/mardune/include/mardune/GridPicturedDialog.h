#pragma once
// The framework's size dialog of a form: the form's picture beside a grid of
// its named sizes. It waits for the user through the dialog driver in force
// (mardune/DialogDriver.h), so the host program's session scripts answer it.
//
// Widgets (Qt object names): the dialog "GridPicturedDialog", the picture
// "lb_picture" (it shows the picture's name when the picture is not in the
// program's resources), one spin box "sb_<NAME>" per size ("sb_a", "sb_L1";
// each takes 0 up to the model extent), "pb_ok" and "pb_cancel".
#include <set>
#include <string>

#include "mardune/ConfigStorage.h"
#include "mardune/ProcessHelpers.h"


namespace QtAppBase {

// Shows the sizes of the map (those named in hidden are left out and kept as
// they are) with the picture. On OK the map takes the sizes shown and the
// answer is true; on cancel the map is left as it was. The callback (may be
// null) hears of each change. code: the host's dialog code, passed through.
bool RunGridPictured(const std::wstring& libName, void* resModule, VariableMap& sizes, const std::wstring& picture,
                     PhantomCallback* callback, int code, const std::set<std::wstring>& hidden = {});

}  // namespace QtAppBase
