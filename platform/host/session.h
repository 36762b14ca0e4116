#pragma once
// The host program's session: one Zelkor application with the plug-in loaded,
// driven by a script of actions, one per line, as a person would act.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "zkapi/host.h"
#include "zkapi/host_actions.h"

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
};

// Verbs register themselves from their own source files (see verbs_*.cpp).
class VerbTable {
public:
  static VerbTable& Instance();
  void Add(Verb verb);
  // The verb whose name is the longest prefix of the words, and how many words it took.
  const Verb* Find(const Words& words, size_t& used) const;
  const std::vector<Verb>& All() const { return m_verbs; }

private:
  std::vector<Verb> m_verbs;
};

struct VerbRegistrar {
  VerbRegistrar(std::string name, std::string usage, VerbHandler handler) {
    VerbTable::Instance().Add({std::move(name), std::move(usage), std::move(handler)});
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
  void RunLine(const std::string& line);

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
  // starts it (a running command may take it over).
  void RunCommand(const std::string& nameOrId);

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
  // Reads the loaded plug-in's texts in the interface language; every
  // problem with them goes to the error stream.
  void LoadPluginTexts();

  std::ostream& m_out;
  std::ostream& m_err;
  SmartPtr<HostApplication> m_app;
  std::unique_ptr<UserActions> m_actions;
  LoadedPlugin m_plugin;
  std::string m_scriptDir = ".";
};

// Sets how the process keeps memory it frees (the host program does this
// once at its start; a plug-in leaves it alone).
void KeepFreedMemory();

Words SplitWords(const std::string& line);
int ParseInt(const std::string& text);
double ParseDouble(const std::string& text);
// Joins words back into one text (for messages compared as a whole).
std::string JoinWords(const Words& words, size_t from = 0);

}  // namespace zkhost
