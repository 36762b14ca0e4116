/*
 * Decides before a write whether existing files may be replaced: a file counts as the program's
 * own only if it starts with the expected head, and one foreign file refuses the whole set.
 */
#include "mardune/OutputTarget.h"

#include <fstream>
#include <system_error>

namespace output {

Target InspectTarget(const std::filesystem::path& path, const std::string& head) {
  std::error_code failure;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, failure);
  if (failure == std::errc::filename_too_long) return Target::TooLong;
  if (status.type() == std::filesystem::file_type::not_found) return Target::Free;
  // Links are not followed, so even one leading to an own file is refused.
  if (status.type() != std::filesystem::file_type::regular) return Target::Other;
  std::string start(head.size(), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(start.data(), static_cast<std::streamsize>(start.size()));
  // A file shorter than the head fails the read and counts as foreign.
  return in && start == head ? Target::OwnFile : Target::Other;
}

bool MayReplace(const std::vector<HeadedFile>& files, std::vector<std::filesystem::path>& replaced,
                std::string& error) {
  std::vector<std::filesystem::path> own;
  for (const auto& [path, head] : files) {
    const Target target = InspectTarget(path, head);
    if (target == Target::Other) {
      error = "another file has its name: " + path.string();
      return false;
    }
    if (target == Target::OwnFile) own.push_back(path);
  }
  // Added only once every file has passed, so a refusal leaves the caller's list unchanged.
  replaced.insert(replaced.end(), own.begin(), own.end());
  return true;
}

}  // namespace output
