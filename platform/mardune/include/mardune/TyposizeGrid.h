#pragma once
// The framework's typesize dialog of a belt ending: the typesizes of the
// ending file in a list and the values of the chosen one, which the user may
// change. Widgets (Qt object names, for the dialog scripts): "cb_typesize"
// (the file's typesizes), "sb_NAME" (the value of variable NAME), "pb_ok",
// "pb_cancel".
#include <memory>
#include <set>
#include <string>

#include "mardune/ConfigStorage.h"
#include "mardune/ProcessHelpers.h"

// The callback (PhantomCallback, ProcessHelpers.h) is told of every change of
// the values while the dialog is open (a command redraws its phantom).
namespace QtAppBase {

// Shows the typesizes of the ending file, starting at the values of map (the
// first typesize for a variable map lacks). On OK map takes the values shown
// and the answer is true; on cancel, or when the file cannot be read, map is
// unchanged and the answer false (the callback may have been told of values
// on the way). fixedNames, helpId and pictured are accepted as the host
// passes them.
bool RunGridPictured(const std::wstring& libName, void* resModule, VariableMap& map, const std::wstring& file,
                     const std::set<std::wstring>& fixedNames, const std::shared_ptr<PhantomCallback>& callback,
                     int helpId, bool pictured);

}  // namespace QtAppBase
