#pragma once
// The host's dialog about objects in error: after a command has made
// objects, the ones that could not be built (or that do not fit where they
// were made) are listed with why, and the user chooses to go on with the
// command or to stop it. It waits for the user through the dialog driver in
// force (mardune/DialogDriver.h), so the host program's session scripts
// answer it.
//
// Widgets (Qt object names) of "ObjectsInErrorDialog": the prompt
// "lb_prompt", the list "lw_objects" (one row per object: its name, a colon
// and why it is listed), "pb_continue" and "pb_stop".
#include <string>
#include <vector>

#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// Shows the objects in error; 0 when the user goes on (also when the dialog
// is closed or cancelled, or there is nothing to show), non-zero when the
// user stops.
int ShowObjectsInError(const std::vector<IModelObjectPtr>& objects);

// An object of the dialog with why it is listed: its build error when the
// reason is empty, else the reason (an object that was built but does not
// fit where it was made). Any such reason widens the dialog's prompt to say
// so.
struct ObjectInError {
  IModelObjectPtr object;
  std::wstring reason;
};
int ShowObjectsInError(const std::vector<ObjectInError>& objects);

}  // namespace ZelkorAppl
