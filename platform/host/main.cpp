// zelkor: the host program. Loads the plug-in and runs session scripts
// (zelkor --help).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "program.h"
#include "session.h"

namespace {

std::string ExecutableDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.find_last_of('/'));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  zkhost::KeepFreedMemory();
  return zkhost::RunProgram(args, std::cin, isatty(STDIN_FILENO) != 0, std::cout, std::cerr, ExecutableDir());
}
