// Clearing what ended processes left behind.
#include "zkapi/leftovers.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace zkapi {
namespace {

namespace fs = std::filesystem;

// The process number a leftover's name carries; none for another name.
std::optional<pid_t> Maker(const std::string& name, const LeftoverNames& names) {
  const std::size_t start = names.prefix.size();
  if (name.size() <= start || name.compare(0, start, names.prefix) != 0) return std::nullopt;
  std::size_t end = name.size();
  if (names.separator && (end = name.find(names.separator, start)) == std::string::npos) return std::nullopt;
  const std::string digits = name.substr(start, end - start);
  if (digits.empty() || digits.size() > 9 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return static_cast<pid_t>(std::stol(digits));
}

bool Ended(pid_t pid, bool ownToo) {
  if (pid == ::getpid()) return ownToo;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

}  // namespace

void RemoveLeftovers(const fs::path& folder, const LeftoverNames& names) {
  const fs::file_type kind = names.folders ? fs::file_type::directory : fs::file_type::regular;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::optional<pid_t> pid = Maker(entry.path().filename().string(), names);
    std::error_code entryError;
    if (!pid || !Ended(*pid, names.ownToo) || entry.symlink_status(entryError).type() != kind) continue;
    fs::remove_all(entry.path(), entryError);
  }
}

}  // namespace zkapi
