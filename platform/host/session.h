#pragma once
// The host program's session: one Zelkor application with the plug-in loaded,
// driven by a script of actions, one per line, as a person would act.
#include <functional>
#include <set>
#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zkapi/host.h"
#include "zkapi/host_actions.h"
#include "host_texts.h"
#include "progress_line.h"

namespace zkhost {

// A failed script line; the session reports it with the line's place.
class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Session;
using Words = std::vector<std::string>;
using VerbHandler = std::function<void(Session&, const Words& args)>;

struct Verb {
  std::string name;   // one or more words, e.g. "new part" or "expect journal"
  std::string usage;  // shown by "help"
  VerbHandler handler;
  std::string file;   // the source file that registered it (its group)
};

// The lines of one group, as help shows them.
struct VerbGroupLines {
  std::string title;
  std::vector<const Verb*> verbs;
};

// Verbs register themselves from their own source files (see verbs_*.cpp);
// a file names its group of lines with a VerbGroup.
class VerbTable {
public:
  static VerbTable& Instance();
  void Add(Verb verb);
  void AddGroup(int order, std::string title, std::string file);
  // The verb whose name is the longest prefix of the words, and how many words it took.
  const Verb* Find(const Words& words, size_t& used) const;
  const std::vector<Verb>& All() const { return m_verbs; }
  // The groups in their order; verbs of a file without a group come last.
  std::vector<VerbGroupLines> Groups() const;

private:
  struct Group {
    int order;
    std::string title;
    std::string file;
  };
  std::vector<Verb> m_verbs;
  std::vector<Group> m_groups;
};

struct VerbRegistrar {
  VerbRegistrar(std::string name, std::string usage, VerbHandler handler,
                const char* file = __builtin_FILE()) {
    VerbTable::Instance().Add({std::move(name), std::move(usage), std::move(handler), file});
  }
};

struct VerbGroup {
  VerbGroup(int order, std::string title, const char* file = __builtin_FILE()) {
    VerbTable::Instance().AddGroup(order, std::move(title), file);
  }
};

// The loaded plug-in: its library handle and the callbacks it handed over.
struct LoadedPlugin {
  void* handle = nullptr;
  std::wstring name;
  std::string path;
  std::string textsFolder;  // where its texts are read from
  LibraryActions actions;
  bool loaded = false;
};

class Session {
public:
  Session(std::ostream& out, std::ostream& err);
  ~Session();

  // Loads a plug-in through dlopen and calls its LoadZelkorLibrary entry.
  void LoadPlugin(const std::string& path, const std::wstring& libraryName = L"Ferrolan");
  // Changes the interface language and reads the plug-in's texts again in it.
  void SetLanguage(const std::wstring& language);
  // Runs a script; returns false (after reporting) at the first failing line.
  bool RunScript(std::istream& script, const std::string& scriptName);
  // Reads lines typed by a person: shows a prompt before each, reports a
  // failing line and goes on. False when a line failed.
  bool RunInteractive(std::istream& in, std::ostream& prompt);
  void RunLine(const std::string& line);

  // With strict on, a line during which the plug-in reported a failure (an
  // error, a warning or error balloon, a failed assertion) fails.
  void SetStrict(bool strict) { m_strict = strict; }
  bool Strict() const { return m_strict; }

  HostApplication& App() { return *m_app; }
  LoadedPlugin& Plugin() { return m_plugin; }
  std::ostream& Out() { return m_out; }
  // Replaces ${NAME} by the environment variable NAME; ${SCRIPT_DIR} is the
  // folder of the running script. Relative file names are taken from the
  // working directory.
  std::string ExpandVariables(const std::string& line) const;

  // The active document as a 3D part, or a script error.
  SmartPtr<HostDocument3D> Active3D();
  // Runs the plug-in's command by registered name or number, as the user
  // starts it (a running command may take it over). The host asks the
  // plug-in for the command's state first, as it does for a menu item; a
  // disabled command is refused.
  void RunCommand(const std::string& nameOrId);
  // The user starts command id of another application library (the host's
  // own HostTools stands for one).
  void RunOtherLibraryCommand(const std::string& library, int id);
  static constexpr const wchar_t* kHostToolsLibrary = L"HostTools";
  // The number of a command given by its registered name or its number.
  int CommandId(const std::string& nameOrId);
  // A command's state as the plug-in answers the host for its menu item.
  struct CommandState {
    bool enabled = true;
    bool checked = false;
    std::wstring reason;  // why it is disabled, when the plug-in says
  };
  CommandState StateOfCommand(int id);

  // The text of a number as the plug-in reads it: its own dictionary, else
  // the framework's texts ("" when neither has one).
  std::string TextOf(int id);
  // What a control says to the person at the panel: its caption, else the
  // text of its id (its name on the panel), else its hint.
  std::string ControlLabel(const HostControl& control);
  // The host's own words in the interface language.
  std::string Say(HostText text, std::initializer_list<std::string> values = {}) const {
    return zkhost::Say(*m_app, text, values);
  }
  // The running command's prompt ("" without one).
  std::string RunningPrompt();
  // Rests the pointer on a control of the running command's panel, or on a
  // button beside it or an entry of it (button 0: the control itself);
  // fails for a control or button the panel does not show.
  void HoverControl(int control, int button);
  // The tooltip shown where the pointer rests: the button's tip, else the
  // control's ("" when it has none, or the pointer rests on no control of
  // the running command's panel).
  std::string Tooltip();

  // Descriptions of the model kept by name ("model keep"), to compare the
  // model with later ("expect model").
  std::map<std::string, std::vector<std::string>>& KeptModels() { return m_keptModels; }

  // "quit" or "exit": no line after it runs, in this script or another.
  void Quit() { m_quit = true; }
  bool QuitAsked() const { return m_quit; }

  // The progress bar's line on the error stream.
  ProgressLine& Progress() { return m_progress; }

  // What the user does (picks, panel, keys, selection, property list).
  UserActions& Actions() { return *m_actions; }
  // Fails the script line when an action could not be done.
  static void Check(const ActionResult& result);
  // An object of the active document's model tree: its number in the tree
  // (from 1, as "list" shows it) or its name; "REF/bN", "REF/fN" and
  // "REF/eN" name body N of the object, or face or edge N of its first body.
  SmartPtr<zkapi::IModelObject> FindObject(const std::string& ref);
  // A number, or a name the plug-in registered (resources first, then
  // commands).
  int ResolveId(const std::string& nameOrNumber);

private:
  // Registers the host's own application library HostTools.
  void AddHostTools();
  // Reads the loaded plug-in's texts in the interface language; every
  // problem with them goes to the error stream.
  void LoadPluginTexts();
  // Interactive mode: shows the running command's prompt when it is not the
  // one shown last.
  void ShowChangedPrompt(std::ostream& out);
  // Shows where a help topic the plug-in opened is.
  void ShowHelp(const JournalEntry& entry);
  // The host is idle: paints the views where due. False when, in strict
  // mode, the plug-in reported a failure meanwhile.
  bool PaintViews();

  std::ostream& m_out;
  std::ostream& m_err;
  ProgressLine m_progress{m_err};
  zkapi::IProgressDisplay* m_previousDisplay = nullptr;
  SmartPtr<HostApplication> m_app;
  std::unique_ptr<UserActions> m_actions;
  LoadedPlugin m_plugin;
  std::string m_scriptDir = ".";
  bool m_strict = false;
  bool m_quit = false;
  std::string m_shownPrompt;   // the prompt interactive mode showed last
  // The control (and button) of a panel the pointer rests on.
  struct HoveredControl {
    const HostPropertyManager* panel = nullptr;  // compared only: it may be gone
    int control = 0;
    int button = 0;
  } m_hovered;
  std::map<std::string, std::vector<std::string>> m_keptModels;
  int m_failures = 0;          // failures the plug-in reported so far
  std::string m_lastFailure;   // the text of the last one
};

// Sets how the process keeps memory it frees (the host program does this
// once at its start; a plug-in leaves it alone).
void KeepFreedMemory();

Words SplitWords(const std::string& line);
int ParseInt(const std::string& text);
// A colour 0xBBGGRR (any whole number that fits 32 bits).
COLORREF ParseColor(const std::string& text);
double ParseDouble(const std::string& text);
// The ids of the active document's objects that are not built, and what a
// change of the model did to the objects of the model tree: those it left
// unbuilt (not among unbuiltBefore) with why, and the users still built
// without what it took away; empty when it touched none. Each object is
// named by its number in the model tree.
std::set<std::uint32_t> UnbuiltObjectIds(Session& s);
std::string ChangeEffects(Session& s, const std::set<std::uint32_t>& users, const std::set<std::uint32_t>& unbuiltBefore);
// Joins words back into one text (for messages compared as a whole).
std::string JoinWords(const Words& words, size_t from = 0);
// Whether text holds part, letter case ignored in any script (UTF-8).
bool ContainsIgnoringCase(const std::string& text, const std::string& part);

}  // namespace zkhost
