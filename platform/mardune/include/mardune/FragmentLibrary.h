#pragma once
// The fragment library of user sections: a folder of section files
// (mardune/UserSection.h). The library setting names the folder and, after
// a "|", the entry to start at. The user chooses a fragment through the
// dialog driver's file chooser (scripts answer it with "dialog choose"), and
// the chosen fragment is copied to a file of its own that the caller removes
// when done.
#include <string>
#include <utility>

#include "mardune/MetalStructParam.h"

enum zkChoiceFromLibraryResultEnum {
  zkChoiceFromLibraryCancel = 0,
  zkChoiceFromLibraryRoot = 1,
  zkChoiceFromLibraryFolder = 2,
  zkChoiceFromLibraryDocument = 3,
};

namespace ZelkorAppl {

// The library file and the entry of a setting "file|entry", split at the
// first "|"; without one, both are the whole setting.
std::pair<std::wstring, std::wstring> SplitLibrarySetting(const std::wstring& setting);

// The choice of a fragment from a library (the mode is the host's and
// changes nothing here). A file chosen gives zkChoiceFromLibraryDocument and
// its path; a folder zkChoiceFromLibraryFolder; nothing chosen
// zkChoiceFromLibraryCancel and an empty path.
zkChoiceFromLibraryResultEnum ChooseFromLibrary(const std::wstring& library, const std::wstring& entry, int mode,
                                                std::wstring& path);

// Removes a file made by HandleFragmentFromLib; false when there was none.
bool zkRemoveUniqueFile(const std::wstring& path);

}  // namespace ZelkorAppl

// Copies a fragment to a new file of its own in the temporary folder and
// gives its path (empty when the fragment cannot be read or copied). The
// user-section parameters and the flag are the framework's and are not
// changed here; the section is read from the file by whoever takes it.
std::wstring HandleFragmentFromLib(const std::wstring& fragment, const IUserSectionParamPtr& params, bool copy);
