/*
 * Builds a path below the program folder; only zkTemplates adds a subfolder, any other type uses
 * the program folder itself.
 */
#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

namespace ZelkorAppl {

std::wstring GetFullPathFromSystemPath(const std::wstring& name, zkSystemPathTypeEnum folder) {
  std::wstring path = zkhost::ProgramFolder();
  if (folder == zkTemplates) path += L"Templates/";
  return JoinPath(path, name);
}

}  // namespace ZelkorAppl
