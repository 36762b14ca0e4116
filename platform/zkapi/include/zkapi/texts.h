#pragma once
// A library's texts read against the wording the library ships with.
#include <map>
#include <string>
#include <vector>

#include "zkapi/host.h"

namespace zkhost {

// The entry a plug-in may export to give the texts it ships with:
// `const char* ZelkorLibraryShippedTexts()`, a texts table (as ReadTextTable
// reads it) of every shipped English text that holds a placeholder.
inline constexpr const char* kShippedTextsEntry = "ZelkorLibraryShippedTexts";

// Reads a library's texts as ProceduresLibrary::LoadTexts does, with the
// texts it ships with (id to wording) under them: a text of the English file
// whose placeholders are not those of its shipped text is reported and the
// shipped text used; a translation's text is checked the same way against
// the English text, or the shipped one where the English file lacks it.
void LoadLibraryTexts(ProceduresLibrary& library, const std::string& folder, const std::wstring& language,
                      const std::map<int, std::wstring>& shipped, std::vector<std::string>& problems);

}  // namespace zkhost
