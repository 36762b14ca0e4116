#pragma once
// The host's dialog about objects in error: after a command has made
// objects, the ones that could not be built are listed with why, and the
// user chooses to go on with the command or to stop it. It waits for the user
// through the dialog driver in force (mardune/DialogDriver.h), so the host
// program's session scripts answer it.
//
// Widgets (Qt object names) of "ObjectsInErrorDialog": the prompt
// "lb_prompt", the list "lw_objects" (one row per object: its name, a colon
// and why it was not built), "pb_continue" and "pb_stop".
#include <vector>

#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// Shows the objects in error; 0 when the user goes on (also when the dialog
// is closed or cancelled, or there is nothing to show), non-zero when the
// user stops.
int ShowObjectsInError(const std::vector<IModelObjectPtr>& objects);

}  // namespace ZelkorAppl
