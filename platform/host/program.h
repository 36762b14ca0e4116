#pragma once
// The host program's command line: options, then the scripts to run (or the
// lines a person types). main() only hands its arguments over, so that the
// tests drive the same code.
#include <iosfwd>
#include <string>
#include <vector>

namespace zkhost {

struct ProgramOptions {
  std::string plugin;                // the plug-in to load
  std::vector<std::string> scripts;  // run in order; none: standard input
  bool strict = false;               // a failure the plug-in reports fails the run
  bool interactive = false;          // a prompt before each line, go on after a failing one
  bool help = false;
  bool version = false;
};

// Reads the arguments (without the program's name). Throws std::invalid_argument
// naming an unknown option or one that lacks its value.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& args);

// The usage text of `zelkor --help`: the options and the groups of lines.
std::string ProgramHelp();
std::string ProgramVersion();

// Where the plug-in is looked for without --plugin: $FERROLAN_PLUGIN, else
// ../plugin/libFerrolan.so beside the program's folder, without "..".
std::string DefaultPluginPath(const std::string& programFolder);

// Runs the program; its exit status: 0 every line ran, 1 a line failed,
// 2 the command line, the plug-in or a script could not be used.
// `terminal` tells whether standard input is a person's terminal.
int RunProgram(const std::vector<std::string>& args, std::istream& in, bool terminal, std::ostream& out,
               std::ostream& err, const std::string& programFolder);

}  // namespace zkhost
