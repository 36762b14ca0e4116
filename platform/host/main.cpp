// zelkor: the host program. Loads the plug-in and runs session scripts.
//   zelkor [--plugin PATH] [SCRIPT...]     (no script: read standard input)
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>

#include "session.h"

namespace {

std::string ExecutableDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.find_last_of('/'));
}

std::string DefaultPlugin() {
  if (const char* env = std::getenv("FERROLAN_PLUGIN")) return env;
  // The build puts the host in bin/ and the plug-in in plugin/.
  return ExecutableDir() + "/../plugin/libFerrolan.so";
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin = DefaultPlugin();
  std::vector<std::string> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--plugin" && i + 1 < argc) {
      plugin = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << "usage: zelkor [--plugin PATH] [SCRIPT...]\n";
      return 0;
    } else {
      scripts.push_back(arg);
    }
  }
  zkhost::KeepFreedMemory();
  zkhost::Session session(std::cout, std::cerr);
  try {
    session.LoadPlugin(plugin);
  } catch (const std::exception& e) {
    std::cerr << "zelkor: " << e.what() << "\n";
    return 2;
  }
  if (scripts.empty()) return session.RunScript(std::cin, "<stdin>") ? 0 : 1;
  for (const auto& name : scripts) {
    std::ifstream in(name);
    if (!in) {
      std::cerr << "zelkor: cannot open " << name << "\n";
      return 2;
    }
    if (!session.RunScript(in, name)) return 1;
  }
  return 0;
}
