#pragma once
// The host's dialogs around the standard-solution library: choosing an entry
// of a library (the sections as folders, the entries in them) and typing a
// name. Both wait for the user through the dialog driver in force
// (mardune/DialogDriver.h), so the host program's session scripts answer
// them.
//
// Widgets (Qt object names):
// - "SolutionLibraryDialog": the tree "tw_entries" (one top item per
//   section, its entries below it; entries without a section at the top),
//   the entry's description "lb_description", "pb_ok" and "pb_cancel";
// - "TextInputDialog": the prompt "lb_prompt", the text "le_text",
//   "pb_ok" and "pb_cancel".
#include <string>

#include "mardune/FragmentLibrary.h"

namespace ZelkorAppl {

// Lets the user choose from a library, starting at an entry (its full name
// or file name; none when it names nothing). An entry chosen gives
// zkChoiceFromLibraryDocument and "<library>|<entry's full name>"; a section
// zkChoiceFromLibraryFolder and "<library>|<section>"; nothing chosen or
// cancelled zkChoiceFromLibraryCancel and an empty text. A library that
// cannot be read opens no dialog: zkChoiceFromLibraryCancel with the reason.
// The mode is the host's and changes nothing here.
zkChoiceFromLibraryResultEnum ChooseFromSolutionLibrary(const std::wstring& library, const std::wstring& start,
                                                        int mode, std::wstring& chosen,
                                                        std::wstring* error = nullptr);

// Asks for a text of at most maxLength characters; true with the text typed
// when the user confirms, false (text unchanged) when cancelled.
bool InputText(const std::wstring& prompt, int maxLength, std::wstring& text);

}  // namespace ZelkorAppl
