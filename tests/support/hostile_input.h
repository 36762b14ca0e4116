#pragma once
// What hostile trials leave or give: the number of a process that has
// ended (whose leftovers may be cleared) and a document nested deeper than
// any reader should walk.
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <string>

namespace test_files {

// The number of a process that has ended.
inline pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The text of a part document whose one stored value is lists nested that
// many levels deep.
inline std::string DeeplyNestedDocument(std::size_t levels) {
  return R"({"format": "zelkor-document", "fileVersion": 1, "type": 4, "storages": [{"name": "s", "values": [)"
         R"({"key": "k", "type": "int", "value": )" +
         std::string(levels, '[') + std::string(levels, ']') + "}]}]}";
}

}  // namespace test_files
