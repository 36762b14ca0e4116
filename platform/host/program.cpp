/*
 * Turns the command line into one run of a session: the arguments are parsed, the plug-in is
 * loaded, then the scripts run in order within the same session, so each meets the state the
 * earlier ones left. Bad options, help and version are settled before a session exists and so need
 * no plug-in. The first script with a failed line ends the run. The dialog answers live in a
 * single object outside the session, which is why they are reported and cleared separately at the
 * end.
 */
#include "program.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "dialog_script.h"
#include "session.h"
#include "zkapi/files.h"

#ifndef ZELKOR_VERSION
#define ZELKOR_VERSION "unknown"
#endif

namespace zkhost {
namespace {

// 256 MiB, the size limit handed to the reader for a script file.
constexpr std::uintmax_t kMaxScriptBytes = 256u << 20;

// The words of a group's lines, wrapped under the group's title.
std::string GroupSummary(const VerbGroupLines& group) {
  std::string out = "  " + group.title + ":\n";
  std::string line = "   ";
  for (size_t i = 0; i < group.verbs.size(); ++i) {
    const std::string word = " " + group.verbs[i]->name + (i + 1 < group.verbs.size() ? "," : "");
    // Each word brings its leading space and trailing comma along, so the limit of 100 counts
    // both, and a comma is not parted from its word. The three spaces a line starts with plus the
    // word's own make an indent of four.
    if (line.size() + word.size() > 100) {
      out += line + "\n";
      line = "   ";
    }
    line += word;
  }
  return out + line + "\n";
}

// The plug-in's path with "." and ".." taken out (and links resolved where
// the file exists), so that the folders derived from it read plainly.
std::string Normalised(const std::string& path) {
  std::error_code error;
  const auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
  // When the file system cannot resolve the path, it is only tidied as text: "bin/../plugin/x.so"
  // becomes "plugin/x.so", with no link followed.
  return error ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
}

}  // namespace

// Options and scripts may be mixed in any order until "--", after which everything is a script. A
// repeated --plugin replaces the earlier path.
ProgramOptions ParseProgramOptions(const std::vector<std::string>& args) {
  ProgramOptions options;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" names standard input and must be caught here, before the option tests, which
    // would refuse it as unknown. The empty check comes before arg[0] is looked at, and an empty
    // argument counts as a script name.
    if (optionsEnd || arg == "-" || arg.empty() || arg[0] != '-') {
      options.scripts.push_back(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--plugin") {
      if (i + 1 >= args.size()) throw std::invalid_argument("--plugin needs a path");
      // Takes the next argument whatever it looks like, even one starting with "-", and moves i
      // past it so that it is not read again as a script.
      options.plugin = args[++i];
    } else if (arg.rfind("--plugin=", 0) == 0) {
      // 9 is the length of "--plugin=". Nothing after the sign leaves the path empty, which
      // RunProgram treats as no option given.
      options.plugin = arg.substr(9);
    } else if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "-i" || arg == "--interactive") {
      options.interactive = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else {
      throw std::invalid_argument("unknown option '" + arg + "'");
    }
  }
  return options;
}

std::string ProgramHelp() {
  std::string text =
      "usage: zelkor [OPTION]... [SCRIPT]...\n"
      "Loads the Ferrolan plug-in and runs session scripts: one user action per line.\n"
      "Without a script (or with '-') the lines come from standard input; at a terminal\n"
      "the program shows a prompt and goes on after a failing line.\n"
      "\n"
      "Options:\n"
      "  --plugin PATH      the plug-in to load (default: $FERROLAN_PLUGIN, else\n"
      "                     ../plugin/libFerrolan.so beside the program's folder)\n"
      "  --strict           a failure the plug-in reports (an error, a warning balloon, a\n"
      "                     failed assertion) fails the line and the run; 'strict on|off'\n"
      "                     in a script does the same from that line on\n"
      "  -i, --interactive  a prompt before each line of standard input, as at a terminal\n"
      "  -h, --help         this text\n"
      "  --version          the program's version\n"
      "\n"
      "Errors, warning balloons and message boxes of the plug-in are printed on standard\n"
      "error as they happen.\n"
      "\n"
      "Lines, by group ('help' in a script prints each with its words; see\n"
      "docs/session-script.md):\n";
  // The groups come from the verb table, so a newly registered verb shows up in the help without a
  // change to this text.
  for (const auto& group : VerbTable::Instance().Groups()) text += GroupSummary(group);
  text +=
      "\n"
      "Exit status: 0 every line ran, 1 a line failed, 2 a bad option, or the plug-in or a\n"
      "script could not be loaded.\n";
  return text;
}

std::string ProgramVersion() { return std::string("zelkor ") + ZELKOR_VERSION + "\n"; }

std::string DefaultPluginPath(const std::string& programFolder) {
  // A variable that is set but empty counts as not set.
  if (const char* env = std::getenv("FERROLAN_PLUGIN"); env && *env) return Normalised(env);
  // The build puts the host in bin/ and the plug-in in plugin/.
  return Normalised(programFolder + "/../plugin/libFerrolan.so");
}

int RunProgram(const std::vector<std::string>& args, std::istream& in, bool terminal, std::ostream& out,
               std::ostream& err, const std::string& programFolder) {
  ProgramOptions options;
  try {
    options = ParseProgramOptions(args);
  } catch (const std::invalid_argument& e) {
    err << "zelkor: " << e.what() << " (zelkor --help lists the options)\n";
    return 2;
  }
  // Help is tested first, so it wins when --version is given as well.
  if (options.help) {
    out << ProgramHelp();
    return 0;
  }
  if (options.version) {
    out << ProgramVersion();
    return 0;
  }
  Session session(out, err);
  session.SetStrict(options.strict);
  // The progress line is drawn on standard error when that is a terminal.
  session.Progress().SetTerminal(&err == &std::cerr && isatty(STDERR_FILENO) == 1);
  try {
    session.LoadPlugin(options.plugin.empty() ? DefaultPluginPath(programFolder) : Normalised(options.plugin));
  } catch (const std::exception& e) {
    err << "zelkor: " << e.what() << "\n";
    return 2;
  }
  if (options.scripts.empty()) options.scripts.push_back("-");
  int status = 0;
  for (const auto& name : options.scripts) {
    // A script that asks to quit also skips the scripts after it, and the status stays 0 if no
    // line failed.
    if (session.QuitAsked()) break;
    bool ran = true;
    if (name == "-") {
      // The interactive run goes on after a failed line but still returns false at its end, so the
      // status becomes 1 in both modes.
      ran = options.interactive || terminal ? session.RunInteractive(in, out) : session.RunScript(in, "<stdin>");
    } else {
      // A script is read only from a regular file: a folder or a device is refused.
      std::string text, error;
      if (!zkapi::ReadOutsideFile(name, kMaxScriptBytes, text, error)) {
        err << "zelkor: cannot open " << name << ": " << error << "\n";
        return 2;
      }
      // The whole text was read beforehand, so a script that changes its own file while running
      // does not affect the lines still to come.
      std::istringstream script(text);
      ran = session.RunScript(script, name);
    }
    if (!ran) {
      status = 1;
      break;
    }
  }
  // The queue is the program's: what this run left is told of and dropped.
  DialogScript::Instance().ReportUnused(err);
  // Must follow the report, which reads the same queues. The object outlives this call, and a
  // later run in the same process would otherwise take these answers.
  DialogScript::Instance().Clear();
  return status;
}

}  // namespace zkhost
