#pragma once
// What a process leaves behind when it is killed: files and folders whose
// names carry the number of the process that made them (a save's
// "NAME.tmpPID", a copy "zk_document_PID_N.zpd"). They are cleared by a
// later process once the one that made them has ended.
#include <filesystem>
#include <string>

namespace zkapi {

// The names of one kind of leftover: prefix, the maker's process number,
// then nothing or `separator` and anything.
struct LeftoverNames {
  std::string prefix;
  char separator = '\0';  // '\0': the number ends the name
  bool folders = false;   // the leftovers are folders (removed whole), not regular files
  bool ownToo = false;    // this process's own count as left (by an earlier process of its number)
};

// Removes the leftovers in folder whose process has ended. Those of a
// process that still runs, and anything not of the kind named (a link, a
// folder among files), are left.
void RemoveLeftovers(const std::filesystem::path& folder, const LeftoverNames& names);

}  // namespace zkapi
