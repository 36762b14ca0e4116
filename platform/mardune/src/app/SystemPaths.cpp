#include <filesystem>
#include <system_error>

#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

namespace ZelkorAppl {
namespace {

// The folder of the running host program, with a trailing separator.
std::wstring ProgramFolder() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return L"./";
  return JoinPath(zkhost::FromUtf8(program.parent_path().string()), L"");
}

}  // namespace

std::wstring GetFullPathFromSystemPath(const std::wstring& name, zkSystemPathTypeEnum folder) {
  std::wstring path = ProgramFolder();
  if (folder == zkTemplates) path += L"Templates/";
  return JoinPath(path, name);
}

}  // namespace ZelkorAppl
