#pragma once
// A session script run by the host program in a folder of the test, as a
// user runs it: its exit status and what it printed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "scratch_folder.h"
#include "test_paths.h"

namespace test_files {

// Runs script as run.zks in folder, with environment ("NAME=value ...")
// before the program; gives the exit status (-1 when it did not exit, as
// on a crash) and keeps the output in output.
inline int RunZelkor(const std::filesystem::path& folder, const std::string& script, std::string& output,
                     const std::string& environment = {}) {
  std::ofstream(folder / "run.zks") << script;
  const std::string command = "cd \"" + folder.string() + "\" && " + environment + " \"" +
                              test_paths::Zelkor().string() + "\" run.zks > log.txt 2>&1";
  const int status = std::system(command.c_str());
  output = FileBytes(folder / "log.txt");
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace test_files
