// The host program as a user meets it first: its command line, the messages
// of the plug-in on standard error, --strict, the prompt of the interactive
// mode, and a start without Qt's remarks. The runs use the built program
// with the built plug-in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>

#include "program.h"
#include "test_paths.h"

namespace hostmodel {
namespace {

using zkhost::ParseProgramOptions;

TEST(ProgramOptions, AreReadOrRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string plugin;
    std::vector<std::string> scripts;
    bool strict, interactive, help, version;
  };
  const Case cases[] = {
      {{}, "", {}, false, false, false, false},
      {{"a.zks", "b.zks"}, "", {"a.zks", "b.zks"}, false, false, false, false},
      {{"--strict", "--plugin", "/p/lib.so", "a.zks"}, "/p/lib.so", {"a.zks"}, true, false, false, false},
      {{"--plugin=/p/lib.so", "-i"}, "/p/lib.so", {}, false, true, false, false},
      {{"--interactive", "-"}, "", {"-"}, false, true, false, false},
      {{"-h"}, "", {}, false, false, true, false},
      {{"--version"}, "", {}, false, false, false, true},
      {{"--", "--strict"}, "", {"--strict"}, false, false, false, false},
  };
  for (const Case& c : cases) {
    const auto options = ParseProgramOptions(c.args);
    const std::string line = testing::PrintToString(c.args);
    EXPECT_EQ(options.plugin, c.plugin) << line;
    EXPECT_EQ(options.scripts, c.scripts) << line;
    EXPECT_EQ(options.strict, c.strict) << line;
    EXPECT_EQ(options.interactive, c.interactive) << line;
    EXPECT_EQ(options.help, c.help) << line;
    EXPECT_EQ(options.version, c.version) << line;
  }
  for (const std::vector<std::string>& bad : {std::vector<std::string>{"--strcit"}, {"-x", "a.zks"}, {"--plugin"}})
    EXPECT_THROW(ParseProgramOptions(bad), std::invalid_argument) << testing::PrintToString(bad);
}

TEST(ProgramOptions, TheDefaultPluginPathHasNoDotSegments) {
  const char* env = std::getenv("FERROLAN_PLUGIN");
  const std::string saved = env ? env : "";
  unsetenv("FERROLAN_PLUGIN");
  EXPECT_EQ(zkhost::DefaultPluginPath("/opt/zelkor/bin"), "/opt/zelkor/plugin/libFerrolan.so");
  EXPECT_EQ(zkhost::DefaultPluginPath("/opt/zelkor/./bin/"), "/opt/zelkor/plugin/libFerrolan.so");
  setenv("FERROLAN_PLUGIN", "/opt/x/../y/lib.so", 1);
  EXPECT_EQ(zkhost::DefaultPluginPath("/opt/zelkor/bin"), "/opt/y/lib.so");
  if (env) setenv("FERROLAN_PLUGIN", saved.c_str(), 1);
}

// What a run of the built program printed and how it ended.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

class Program : public testing::Test {
protected:
  void SetUp() override {
    zelkor = test_paths::Zelkor().string();
    folder = std::filesystem::path(testing::TempDir()) / ("zelkor_program_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }

  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the program with the arguments, the lines on its standard input and
  // the environment settings before it (as `env` takes them).
  ProgramRun Start(const std::string& args, const std::string& input = "", const std::string& environment = "") {
    std::ofstream(folder / "stdin.txt") << input;
    const std::string command = "cd '" + folder.string() + "' && env " + environment + " '" + zelkor + "' " + args +
                                " < stdin.txt > stdout.txt 2> stderr.txt";
    ProgramRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = Read(folder / "stdout.txt");
    run.err = Read(folder / "stderr.txt");
    return run;
  }
  std::string Script(const std::string& name, const std::string& lines) {
    std::ofstream(folder / name) << lines;
    return name;
  }

  std::string zelkor;
  std::filesystem::path folder;
};

TEST_F(Program, HelpVersionAndUnknownOptions) {
  const ProgramRun help = Start("--help");
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"--strict", "--plugin PATH", "--interactive", "--version", "Documents, commands and the journal",
                           "Dialogs", "list commands", "Exit status"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text << " in:\n" << help.out;

  const ProgramRun version = Start("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("zelkor ", 0), 0u) << version.out;

  const ProgramRun unknown = Start("--verbose script.zks");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("unknown option '--verbose'"), std::string::npos) << unknown.err;
}

// A plug-in's error shows on standard error as it happens; --strict or the
// script's "strict on" makes it fail the run at that line.
TEST_F(Program, PluginErrorsAreShownAndStrictFailsTheRun) {
  const std::string samePoint = "new part\ncommand 6\npick point 0 0 0\npick point 0 0 0\n";
  const std::string twice = Script("same_point.zks", samePoint + "echo after\n");
  const ProgramRun relaxed = Start(twice);
  EXPECT_EQ(relaxed.status, 0) << relaxed.err;
  EXPECT_NE(relaxed.err.find("zelkor: error: "), std::string::npos) << relaxed.err;
  EXPECT_NE(relaxed.out.find("after"), std::string::npos);

  const ProgramRun strict = Start("--strict " + twice);
  EXPECT_EQ(strict.status, 1);
  EXPECT_NE(strict.err.find("same_point.zks:4: strict: the plug-in reported error: "), std::string::npos) << strict.err;
  EXPECT_EQ(strict.out.find("after"), std::string::npos);

  const ProgramRun byLine = Start(Script("strict_line.zks", "strict on\n" + samePoint));
  EXPECT_EQ(byLine.status, 1);
  EXPECT_NE(byLine.err.find("strict_line.zks:5: strict"), std::string::npos) << byLine.err;
}

// A command the plug-in does not offer now is refused by the host and says
// so; the plug-in never hears of it.
TEST_F(Program, ADisabledCommandIsRefusedWithAMessage) {
  const ProgramRun run = Start(Script("disabled.zks", "new drawing\njournal clear\ncommand CREATE_GROOVE\n"));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("disabled.zks:3: the command CREATE_GROOVE is disabled now"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("zelkor: error:"), std::string::npos) << run.err;
}

// A file or folder chooser answers with an absolute path, as its own dialog
// does, whatever the script wrote: a relative answer is taken from the
// working directory, and the stored folder is found from anywhere. A name
// that is no UTF-8 text cannot be chosen.
TEST_F(Program, ChoosersAnswerWithAbsolutePaths) {
  std::filesystem::create_directories(folder / "belts");
  const ProgramRun run = Start(Script("chooser.zks", "new part\ndialog choose ./belts/\ndialog press pb_ending\n"
                                                     "dialog press pb_ok\ncommand CONFIGURATION_COMMAND\n"
                                                     "dialog press pb_cancel\ncommand CONFIGURATION_COMMAND\n"
                                                     "expect dialog le_ending " + (folder / "belts").string() + "/\n"));
  EXPECT_EQ(run.status, 0) << run.err;

  // The dialog shows names as text: a folder named in UTF-8 is chosen, one
  // named in an older code page ("\xe9", an "é") cannot be.
  const ProgramRun bytes = Start(Script("bytes.zks", "new part\ndialog choose ./выход/\ndialog choose ./out\xe9/\n"
                                                     "echo after\n"));
  EXPECT_EQ(bytes.status, 1);
  EXPECT_NE(bytes.err.find("bytes.zks:3: the file dialog cannot choose \"./out\xe9/\": its name is no UTF-8 text"),
            std::string::npos)
      << bytes.err;
  EXPECT_EQ(bytes.out.find("after"), std::string::npos) << bytes.out;
}

// NC files asked for in a folder that does not exist: the user is told
// which file was not written.
TEST_F(Program, AnNcExportIntoAMissingFolderSaysSo) {
  const std::string data = test_paths::TestData().string();
  const std::string script = Script("nc.zks", "open " + data + "/dstv/beams.zkd\n"
                                    "command CONVERT_2_NC\n"
                                    "pick object B1\n"
                                    "dialog choose " + (folder / "missing").string() + "\n"
                                    "press 30376\n"
                                    "enter\n");
  const ProgramRun relaxed = Start(script);
  EXPECT_NE(relaxed.err.find("zelkor: warning: NC file not written"), std::string::npos) << relaxed.err;
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
  const ProgramRun strict = Start("--strict " + script);
  EXPECT_EQ(strict.status, 1) << strict.err;
}

TEST_F(Program, InteractiveModePromptsAndGoesOnAfterAMistypedLine) {
  const ProgramRun run = Start("-i", "new part\nnew prat\necho still here\nexpect objects 0\n");
  EXPECT_NE(run.out.find("zelkor> "), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("unknown action 'new prat'"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("still here"), std::string::npos) << run.out;
  EXPECT_EQ(run.status, 1);
  // Read from a pipe without -i, the lines are a script: the first failing one ends it.
  const ProgramRun script = Start("", "new prat\necho never\n");
  EXPECT_EQ(script.status, 1);
  EXPECT_EQ(script.out.find("never"), std::string::npos);
}

// A person at the prompt sees what the running command asks for as it
// changes, and again on "prompt"; Enter refused says what the command still
// waits for; "quit" ends the session.
TEST_F(Program, InteractiveModeShowsWhatTheCommandAsksFor) {
  const ProgramRun run = Start("-i", "language en\nnew part\ncommand STIFFENING_PLATE_CREATE\necho between\nprompt\n"
                                     "enter\nesc\nquit\necho never\n");
  const std::string asks = "prompt: Select the first face\n";
  const auto first = run.out.find(asks);
  ASSERT_NE(first, std::string::npos) << run.out;
  // Shown when it came, not again after a line that left it as it was; the
  // "prompt" line shows it on demand.
  const auto between = run.out.find("between\n");
  ASSERT_NE(between, std::string::npos) << run.out;
  EXPECT_LT(first, between);
  EXPECT_EQ(run.out.find(asks, first + 1), run.out.rfind(asks)) << run.out;
  EXPECT_GT(run.out.rfind(asks), between) << run.out;
  EXPECT_NE(run.err.find("Enter is disabled; the command asks: Select the first face"), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("never"), std::string::npos) << run.out;
  EXPECT_EQ(run.status, 1);  // the refused Enter
}

// Without a pinned language the host follows the locale, and its own lines
// read in the user's language as the plug-in's do.
TEST_F(Program, TheHostSpeaksTheLanguageOfTheLocale) {
  const std::string script = Script("summary.zks", "new part\nadd box 0 0 0 10 10 10\nsummary\nregistrations\n");
  struct Case {
    std::string environment;
    std::string summary;
  };
  const Case cases[] = {
      {"LC_ALL=ru_RU.UTF-8", "объектов: 1, тел: 1\nобщая масса: 0.00 кг\n"},
      {"LC_ALL= LC_MESSAGES= LANG=ru_RU.UTF-8", "объектов: 1, тел: 1\nобщая масса: 0.00 кг\n"},
      {"LC_ALL=C.UTF-8", "objects: 1, bodies: 1\ntotal mass: 0.00 kg\n"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Start(script, "", c.environment);
    EXPECT_EQ(run.status, 0) << c.environment << ": " << run.err;
    EXPECT_EQ(run.out.find(c.summary), 0u) << c.environment << ": " << run.out;
  }
}

// Qt takes the user's locale at its start; the data files read after a
// dialog opened (the insulation's contour fragments, "4.5" in a table) still
// read with a decimal point in a Russian locale (where the locale is there).
TEST_F(Program, DataFilesReadAlikeAfterADialogInARussianLocale) {
  const ProgramRun run = Start("--strict " + Script("after_dialog.zks", "language en\nnew part\ndialog press pb_cancel\n"
                                                                      "command CONFIGURATION_COMMAND\n"
                                                                      "command CREATE_PROFILE_INSULATION\nesc\n"),
                               "", "LC_ALL=ru_RU.UTF-8");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("is left out"), std::string::npos) << run.err;
}

// What a script needs to find: the dialog's entries, the buttons of a row
// and beside a control, the property rows as the list shows them, and a
// note where dialog lines came too late.
TEST_F(Program, ListingsShowWhatAUserActsOn) {
  const ProgramRun run = Start(Script("listings.zks", "language en\nnew part\ncommand CONFIGURATION_COMMAND\n"
                                                      "dialog items tw_main\ncommand PLATE_CREATE_COMMAND\n"
                                                      "list items 13441\nlist controls\npick point 0 0 0\nenter\nesc\n"
                                                      "select 1\nlist properties\nexpect property 3081 Centre\n"
                                                      "dialog press pb_ok\n"));
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* shown : {"  0 \"", "  1 \"", "  2 \"", "    button 30596 ", "  3081 \"Positioning point\" = \"Centre\"\n",
                            "  3078 \"Thickness\" = \"5\"\n"})
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in:\n" << run.out;
  EXPECT_NE(run.out.find("\n  13441 "), std::string::npos) << run.out;  // the row's one button
  EXPECT_NE(run.err.find("closed as cancelled (dialog lines are queued before the line that opens the dialog"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("1 queued dialog line(s) found no dialog to answer"), std::string::npos) << run.err;
}

// Refusals give the range; the help a command opens says where the
// documentation is.
TEST_F(Program, RefusalsGiveTheRangeAndHelpSaysWhereItIs) {
  const ProgramRun run =
      Start("-i", "language en\nnew part\ncommand SHOW_HELP\ncommand PLATE_CREATE_COMMAND\nset 30576 -5\n"
                  "expect objects 99999999999\nexit\n");
  EXPECT_NE(run.out.find("help: Ferrolan, topic 0: this host shows no help pages; the documentation is in"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("'-5' is no value of the control 30576 (it takes 0.1 to 10000000)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("the number 99999999999 is outside the whole numbers from -2147483648 to 2147483647"),
            std::string::npos)
      << run.err;
}

TEST_F(Program, DialogsOpenWithoutQtStartUpRemarks) {
  const ProgramRun run = Start(Script("settings.zks", "new part\ndialog press pb_cancel\ncommand CONFIGURATION_COMMAND\n"
                                               "expect dialog pb_ok enabled\n"),
                        "", "-u XDG_RUNTIME_DIR QT_QPA_PLATFORM=offscreen");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err.find("XDG_RUNTIME_DIR"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("propagateSizeHints"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace hostmodel
