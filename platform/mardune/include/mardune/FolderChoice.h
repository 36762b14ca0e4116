#pragma once
// Choosing a folder through the framework's dialog driver (scripts answer it
// with "dialog choose").
#include <string>

namespace ZelkorAppl {

// The folder the user picks, starting at the given one; empty when the user
// cancels or no dialog can be shown.
std::wstring LibChoiceFolder(const std::wstring& startFolder);

}  // namespace ZelkorAppl
