#include "session.h"

#include <dlfcn.h>

#include <QString>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

#include "mardune/ZelkorAppl.h"
#include "zkapi/panel_details.h"
#include "zkapi/texts.h"

namespace zkhost {

using LoadEntry = bool (*)(zkapi::IApplication&, IZelkorLibraryActions&);

VerbTable& VerbTable::Instance() {
  static VerbTable table;
  return table;
}

void VerbTable::Add(Verb verb) { m_verbs.push_back(std::move(verb)); }

void VerbTable::AddGroup(int order, std::string title, std::string file) {
  m_groups.push_back({order, std::move(title), std::move(file)});
}

std::vector<VerbGroupLines> VerbTable::Groups() const {
  std::vector<Group> groups = m_groups;
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.order < b.order; });
  std::vector<VerbGroupLines> out;
  for (const Group& group : groups) {
    VerbGroupLines lines{group.title, {}};
    for (const Verb& verb : m_verbs)
      if (verb.file == group.file) lines.verbs.push_back(&verb);
    out.push_back(std::move(lines));
  }
  VerbGroupLines other{"Other lines", {}};
  for (const Verb& verb : m_verbs)
    if (std::none_of(groups.begin(), groups.end(), [&](const Group& g) { return g.file == verb.file; }))
      other.verbs.push_back(&verb);
  if (!other.verbs.empty()) out.push_back(std::move(other));
  return out;
}

const Verb* VerbTable::Find(const Words& words, size_t& used) const {
  const Verb* best = nullptr;
  size_t bestWords = 0;
  for (const auto& verb : m_verbs) {
    Words name = SplitWords(verb.name);
    if (name.size() > words.size() || name.size() <= bestWords) continue;
    if (std::equal(name.begin(), name.end(), words.begin())) {
      best = &verb;
      bestWords = name.size();
    }
  }
  used = bestWords;
  return best;
}

Words SplitWords(const std::string& line) {
  Words words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i++];
      }
      if (i >= line.size()) throw ScriptError("unterminated quoted text");
      ++i;
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return words;
}

int ParseInt(const std::string& text) {
  long long v = 0;
  try {
    size_t used = 0;
    v = std::stoll(text, &used, 0);
    if (used != text.size()) throw std::invalid_argument("");
  } catch (const std::out_of_range&) {
    v = text[0] == '-' ? INT64_MIN : INT64_MAX;
  } catch (const std::exception&) {
    throw ScriptError("expected a whole number, got '" + text + "'");
  }
  if (v < INT32_MIN || v > INT32_MAX)
    throw ScriptError("the number " + text + " is outside the whole numbers from -2147483648 to 2147483647");
  return static_cast<int>(v);
}

COLORREF ParseColor(const std::string& text) {
  try {
    size_t used = 0;
    const unsigned long long v = text.empty() || text[0] == '-' ? ~0ull : std::stoull(text, &used, 0);
    if (used != text.size() || v > 0xFFFFFFFFull) throw std::invalid_argument("");
    return static_cast<COLORREF>(v);
  } catch (const std::exception&) {
    throw ScriptError("expected a colour from 0 to 0xFFFFFFFF (0xBBGGRR), got '" + text + "'");
  }
}

double ParseDouble(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  if (!in || in.peek() != EOF) throw ScriptError("expected a number, got '" + text + "'");
  return v;
}

std::string JoinWords(const Words& words, size_t from) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
  return out;
}

bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
  return QString::fromStdString(text).contains(QString::fromStdString(part), Qt::CaseInsensitive);
}

namespace {

// How a message of the journal reads on the standard error.
std::string DescribeMessage(const JournalEntry& entry) {
  const std::string text = ToUtf8(entry.text);
  switch (entry.kind) {
    case JournalEntry::Error: return "error: " + text;
    case JournalEntry::Assert: return "framework assertion failed: " + text;
    case JournalEntry::MessageBox: return "message box: " + text;
    default: return (entry.number == zkMessageError ? "error: " : "warning: ") + text;
  }
}

}  // namespace

Session::Session(std::ostream& out, std::ostream& err)
    : m_out(out),
      m_err(err),
      m_app(zkapi::MakeObject<HostApplication>()),
      m_actions(std::make_unique<UserActions>(*m_app)) {
  m_previousDisplay = zkProgressBar::Instance().SetDisplay(&m_progress);
  // Lines are input queued for the host: the view is painted at its idle point.
  m_app->SetPaintWhenIdle(true);
  // The user sees the plug-in's messages as they come, as the host shows them.
  m_app->GetJournal().SetListener([this](const JournalEntry& entry) {
    if (entry.kind == JournalEntry::Help) ShowHelp(entry);
    if (!IsShownMessage(entry)) return;
    const std::string message = DescribeMessage(entry);
    m_err << "zelkor: " << message << std::endl;
    if (IsFailureEntry(entry)) {
      ++m_failures;
      m_lastFailure = message;
    }
  });
  AddHostTools();
}

void Session::AddHostTools() {
  // The host's own application library beside the plug-in: a user may start
  // one of its commands while a command of the plug-in runs. Each command of
  // it only notes in the journal that it ran.
  auto tools = m_app->AddLibrary(kHostToolsLibrary, ProgramFolder() + L"zelkor");
  tools->SetCommandRunner([this](std::uint32_t command, zkRunCommandModeEnum) {
    m_app->GetJournal().Add(
        {JournalEntry::Note, std::wstring(kHostToolsLibrary) + L": command " + std::to_wstring(command) + L" ran"});
  });
}

void Session::RunOtherLibraryCommand(const std::string& library, int id) {
  if (!m_app->FindLibraryByNameOrFile(FromUtf8(library))) throw ScriptError("no library is named " + library);
  m_app->RequestLibCommand(FromUtf8(library), id);
}

Session::~Session() {
  // The plug-in's sheet and commands end while the host is whole: close the
  // documents (running commands are ended), then drop the callbacks and the
  // framework's reference before the library goes.
  m_app->GetJournal().SetListener({});
  m_actions->Properties().Clear();
  while (!m_app->Documents().empty()) m_app->CloseDocument(m_app->Documents().back());
  if (auto library = m_app->FindLibrary(m_plugin.name)) library->SetCommandRunner({});
  m_plugin.actions = LibraryActions();
  ZelkorAppl::ResetZelkor();
  zkProgressBar::Instance().SetDisplay(m_previousDisplay);
  // The plug-in stays mapped until exit: static destructors of a real plug-in
  // run at unload, which the host does only when it ends.
}

void Session::LoadPlugin(const std::string& path, const std::wstring& libraryName) {
  if (m_plugin.loaded) throw ScriptError("a plug-in is already loaded");
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw ScriptError(std::string("cannot load the plug-in: ") + dlerror());
  auto entry = reinterpret_cast<LoadEntry>(dlsym(handle, "LoadZelkorLibrary"));
  if (!entry) throw ScriptError("the plug-in " + path + " has no LoadZelkorLibrary entry");
  m_plugin.handle = handle;
  m_plugin.name = libraryName;
  m_plugin.path = path;
  auto library = m_app->AddLibrary(libraryName, FromUtf8(path));
  // The plug-in's texts live beside it: <folder>/Texts/<library>.tsv.
  m_plugin.textsFolder = path.substr(0, path.find_last_of('/') + 1) + "Texts";
  LoadPluginTexts();
  if (!entry(*m_app, m_plugin.actions)) throw ScriptError("the plug-in refused to load");
  library->SetCommandRunner(m_plugin.actions.runCommand);
  m_plugin.loaded = true;
}

void Session::LoadPluginTexts() {
  auto library = m_app->FindLibrary(m_plugin.name);
  if (!library) return;
  // A plug-in that gives the texts it ships with has its English file checked
  // against them.
  std::map<int, std::wstring> shipped;
  using ShippedTextsEntry = const char* (*)();
  if (auto entry = reinterpret_cast<ShippedTextsEntry>(dlsym(m_plugin.handle, zkhost::kShippedTextsEntry))) {
    std::istringstream in(entry());
    shipped = zkhost::ReadTextTable(in, "shipped texts").texts;
  }
  std::vector<std::string> problems;
  zkhost::LoadLibraryTexts(*library, m_plugin.textsFolder, m_app->GetLanguage(), shipped, problems);
  for (const auto& problem : problems) m_err << "zelkor: " << problem << "\n";
}

void Session::SetLanguage(const std::wstring& language) {
  m_app->SetLanguage(language);
  if (!m_plugin.textsFolder.empty()) LoadPluginTexts();
}

std::string Session::ExpandVariables(const std::string& line) const {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '$' && i + 1 < line.size() && line[i + 1] == '{') {
      auto end = line.find('}', i);
      if (end == std::string::npos) throw ScriptError("unterminated ${...}");
      const std::string name = line.substr(i + 2, end - i - 2);
      if (name == "SCRIPT_DIR") {
        out += m_scriptDir;
      } else if (const char* value = std::getenv(name.c_str())) {
        out += value;
      } else {
        throw ScriptError("the variable " + name + " is not set");
      }
      i = end;
    } else {
      out += line[i];
    }
  }
  return out;
}

#ifndef ZELKOR_DOCS_DIR
#define ZELKOR_DOCS_DIR "docs"
#endif

void Session::ShowHelp(const JournalEntry& entry) {
  m_out << Say(HostText::Help, {ToUtf8(entry.text), std::to_string(entry.number), ZELKOR_DOCS_DIR}) << "\n";
}

std::string Session::TextOf(int id) {
  if (id <= 0 || !m_plugin.loaded) return {};
  const std::wstring text = m_app->FindLibrary(m_plugin.name)->GetHostDictionary()->GetString(nullptr, id);
  return ToUtf8(text.empty() ? ZelkorAppl::LoadMarduneStr(id) : text);
}

std::string Session::ControlLabel(const HostControl& control) {
  if (!control.GetCaption().empty()) return ToUtf8(control.GetCaption());
  const std::string name = TextOf(control.GetId());
  return name.empty() ? TextOf(control.GetHintId()) : name;
}

std::string Session::RunningPrompt() {
  const auto process = m_actions->Running();
  if (!process) return std::string();
  const auto own = process->GetOwnPrompt();
  if (own == HostProcess::OwnPrompt::None) return ToUtf8(process->GetPrompt());
  return ToUtf8(HostProcess::OwnPromptText(own, m_app->GetLanguage()));
}

namespace {

// The clear button of a selection field (an edit with a check box): part of
// the field, with no tip of its own.
bool IsClearButton(const HostControl& control, int button) {
  return control.GetKind() == zkControlEditCheckBox && button == zkListItemDelete;
}

}  // namespace

void Session::HoverControl(int id, int button) {
  const auto process = m_actions->Running();
  const SmartPtr<HostControl> control = m_actions->FindControl(id);
  if (!process || !control || !control->GetVisible())
    throw ScriptError("the running command's panel shows no control " + std::to_string(id));
  zkapi::PropertyButtonEntry entry;
  const SmartPtr<HostButtonsControl> buttons(control);
  const auto beside = control->GetAdditionalButtons();
  const bool hasButton = button == 0 || IsClearButton(*control, button) ||
                         (std::find(beside.begin(), beside.end(), button) != beside.end() &&
                          control->GetAdditionalButtonVisible(button)) ||
                         (buttons && buttons->FindButton(button, entry));
  if (!hasButton) throw ScriptError("the control " + std::to_string(id) + " shows no button " + std::to_string(button));
  m_hovered = {process->Panel().get(), id, button};
}

std::string Session::Tooltip() {
  const auto process = m_actions->Running();
  if (!process || !process->Panel() || process->Panel().get() != m_hovered.panel) return {};
  const SmartPtr<HostControl> control = m_actions->FindControl(m_hovered.control);
  if (!control || !control->GetVisible()) return {};
  // A button beside the control shows its own tip or none; a button of a
  // row without a tip of its own shows the row's.
  const auto beside = control->GetAdditionalButtons();
  if (std::find(beside.begin(), beside.end(), m_hovered.button) != beside.end())
    return TextOf(control->GetAdditionalButtonTipId(m_hovered.button));
  if (IsClearButton(*control, m_hovered.button)) return {};
  const std::string buttonTip = TextOf(zkhost::GetButtonTip(control.get(), m_hovered.button));
  return buttonTip.empty() ? TextOf(control->GetTipId()) : buttonTip;
}

void Session::ShowChangedPrompt(std::ostream& out) {
  const std::string prompt = RunningPrompt();
  if (prompt == m_shownPrompt) return;
  m_shownPrompt = prompt;
  if (!prompt.empty()) out << Say(HostText::Prompt, {prompt}) << "\n";
}

SmartPtr<HostDocument3D> Session::Active3D() {
  SmartPtr<HostDocument3D> doc(m_app->GetActiveHostDocument());
  if (!doc) throw ScriptError("no active 3D document");
  return doc;
}

int Session::CommandId(const std::string& nameOrId) {
  if (!m_plugin.loaded) throw ScriptError("no plug-in is loaded");
  if (!nameOrId.empty() && std::isdigit(static_cast<unsigned char>(nameOrId[0]))) return ParseInt(nameOrId);
  auto found = m_app->FindLibrary(m_plugin.name)->GetModule()->FindCommand(FromUtf8(nameOrId));
  if (!found) throw ScriptError("the plug-in registered no command named '" + nameOrId + "'");
  return *found;
}

Session::CommandState Session::StateOfCommand(int id) {
  CommandState state;
  if (!m_plugin.actions.commandState) return state;
  int checked = 0;
  m_plugin.actions.commandState(id, state.enabled, checked, state.reason);
  state.checked = checked != 0;
  // The command running in the active document has its say as well: its
  // own command shows ticked there.
  if (const auto process = m_actions->Running())
    process->Sinks().All([&](zkapi::IProcess3DEvents& sink) {
      return sink.ContextMenuItemState(id, state.enabled, state.checked);
    });
  return state;
}

void Session::RunCommand(const std::string& nameOrId) {
  if (!m_plugin.loaded || !m_plugin.actions.runCommand) throw ScriptError("no plug-in is loaded");
  const int id = CommandId(nameOrId);
  const CommandState state = StateOfCommand(id);
  if (!state.enabled)
    throw ScriptError("the command " + nameOrId + " is disabled now" +
                      (state.reason.empty() ? std::string(" (the plug-in does not offer it here)")
                                            : ": " + ToUtf8(state.reason)));
  m_app->RequestLibCommand(m_plugin.name, id);
}

void Session::Check(const ActionResult& result) {
  if (!result.ok) throw ScriptError(result.error);
}

int Session::ResolveId(const std::string& nameOrNumber) {
  if (!nameOrNumber.empty() && (std::isdigit(static_cast<unsigned char>(nameOrNumber[0])) || nameOrNumber[0] == '-'))
    return ParseInt(nameOrNumber);
  auto library = m_plugin.loaded ? m_app->FindLibrary(m_plugin.name) : SmartPtr<ProceduresLibrary>();
  if (library) {
    const std::wstring name = FromUtf8(nameOrNumber);
    if (auto id = library->GetModule()->FindResource(name)) return *id;
    if (auto id = library->GetModule()->FindCommand(name)) return *id;
  }
  throw ScriptError("no control, item or command is named '" + nameOrNumber + "'");
}

namespace {

// An object of the work part's tree (the part edited in place, else the
// document's own).
SmartPtr<zkapi::IModelObject> ObjectOfTree(HostDocument3D& document, const std::string& ref) {
  const auto& objects = document.WorkPart()->Objects();
  if (!ref.empty() && std::all_of(ref.begin(), ref.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
    // A number longer than any index is no index either.
    const size_t index = ref.size() > 18 ? 0 : std::stoull(ref);
    if (index < 1 || index > objects.size())
      throw ScriptError("the model tree has no object " + ref + " (it has " + std::to_string(objects.size()) + ")");
    return SmartPtr<zkapi::IModelObject>(static_cast<zkapi::IUserObject3D*>(objects[index - 1].get()));
  }
  const std::wstring name = FromUtf8(ref);
  for (const auto& object : objects)
    if (object->Name() == name) return SmartPtr<zkapi::IModelObject>(static_cast<zkapi::IUserObject3D*>(object.get()));
  throw ScriptError("the model tree has no object named '" + ref +
                    "' (the plug-in names its objects in the interface language; their numbers, as 'list' shows "
                    "them, hold in every language)");
}

}  // namespace

SmartPtr<zkapi::IModelObject> Session::FindObject(const std::string& ref) {
  auto document = Active3D();
  const auto slash = ref.rfind('/');
  auto object = ObjectOfTree(*document, ref.substr(0, slash));
  if (slash == std::string::npos) return object;
  const std::string part = ref.substr(slash + 1);
  if (part.size() < 2 || !std::strchr("bfe", part[0])) throw ScriptError("'" + ref + "': expected /bN, /fN or /eN after the object");
  const int number = ParseInt(part.substr(1));
  SmartPtr<HostUserObject> user(object);
  if (part[0] == 'b') {
    auto it = user->Bodies().find(static_cast<std::uint32_t>(number));
    if (number < 0 || it == user->Bodies().end()) throw ScriptError("'" + ref + "': the object has no body " + part.substr(1));
    return it->second;
  }
  if (user->Bodies().empty()) throw ScriptError("'" + ref + "': the object has no body");
  auto body = user->Bodies().begin()->second;
  SmartPtr<zkapi::IModelObject> sub;
  if (part[0] == 'f') sub = body->GetHostFace(number);
  if (part[0] == 'e') sub = body->GetHostEdge(number);
  if (!sub) throw ScriptError("'" + ref + "': the body has no " + (part[0] == 'f' ? "face " : "edge ") + part.substr(1));
  return sub;
}

namespace {

// The reason a line names no action; when its first word starts some, the
// words that may follow it.
std::string UnknownLine(const Words& words) {
  std::string next;
  for (const auto& verb : VerbTable::Instance().All()) {
    const Words name = SplitWords(verb.name);
    if (name.size() < 2 || name[0] != words[0]) continue;
    if (next.find(" " + name[1] + ",") != std::string::npos) continue;
    next += " " + name[1] + ",";
  }
  const std::string what = words.size() > 1 && !next.empty() ? words[0] + " " + words[1] : words[0];
  if (next.empty()) return "unknown action '" + what + "' (try 'help')";
  next.pop_back();
  return "unknown action '" + what + "': after '" + words[0] + "' comes one of" + next;
}

// Lines that hand the running command input, naming the object or the
// control they act on, and show or read nothing of the view: a person types a
// run of them in one go, without waiting for the view in between, so the view
// is painted after the run (before the next line of another kind, or at the
// end of the input). A click at a point meets what the view shows, and Enter,
// keys, hot points and manipulators act on what the view and the panel show:
// those lines come after the paint, as do all that show or read anything.
bool IsInputOnly(const Verb& verb) {
  static const char* const kInputOnly[] = {"pick object", "pick face", "pick edge", "pick group",
                                           "set",         "press",     "check",     "menu"};
  return std::any_of(std::begin(kInputOnly), std::end(kInputOnly),
                     [&](const char* name) { return verb.name == name; });
}

}  // namespace

bool Session::PaintViews() {
  const int failuresBefore = m_failures;
  m_app->PaintViews();
  m_app->RunPendingCommands();
  return !(m_strict && m_failures > failuresBefore);
}

void Session::RunLine(const std::string& rawLine) {
  std::string line = rawLine;
  if (auto hash = line.find('#'); hash != std::string::npos) {
    // A '#' outside quotes starts a comment, unless a digit follows it: "#2"
    // is a list's entry by index.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      if (quoted && line[i] == '\\' && i + 1 < line.size()) {
        ++i;  // an escaped character inside quotes: "\"" is a quote, not the end
        continue;
      }
      if (line[i] == '"') quoted = !quoted;
      const bool index = i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]));
      if (line[i] == '#' && !quoted && !index) {
        line.resize(i);
        break;
      }
    }
  }
  Words words = SplitWords(ExpandVariables(line));
  if (words.empty()) return;
  size_t used = 0;
  const Verb* verb = VerbTable::Instance().Find(words, used);
  if (!verb) throw ScriptError(UnknownLine(words));
  const int failuresBefore = m_failures;
  // What the person sees before acting: the view as the input before left it.
  if (!IsInputOnly(*verb)) m_app->PaintViews();
  verb->handler(*this, Words(words.begin() + static_cast<long>(used), words.end()));
  // Library commands asked for meanwhile run now.
  m_app->RunPendingCommands();
  if (m_strict && m_failures > failuresBefore) throw ScriptError("strict: the plug-in reported " + m_lastFailure);
}

bool Session::RunScript(std::istream& script, const std::string& scriptName) {
  auto slash = scriptName.find_last_of('/');
  m_scriptDir = slash == std::string::npos ? "." : scriptName.substr(0, slash);
  std::string line;
  int lineNo = 0;
  while (!m_quit && std::getline(script, line)) {
    ++lineNo;
    try {
      RunLine(line);
    } catch (const std::exception& e) {
      m_err << scriptName << ":" << lineNo << ": " << e.what() << "\n";
      return false;
    }
  }
  // The input is worked through: the host is idle.
  if (!PaintViews()) {
    m_err << scriptName << ":" << lineNo << ": strict: the plug-in reported " << m_lastFailure << "\n";
    return false;
  }
  return true;
}

bool Session::RunInteractive(std::istream& in, std::ostream& prompt) {
  m_scriptDir = ".";
  bool allRan = true;
  std::string line;
  m_shownPrompt.clear();
  while (!m_quit) {
    prompt << "zelkor> " << std::flush;
    if (!std::getline(in, line)) break;
    try {
      RunLine(line);
    } catch (const std::exception& e) {
      m_err << "zelkor: " << e.what() << std::endl;
      allRan = false;
    }
    // The host waits for the next line: it is idle.
    if (!PaintViews()) {
      m_err << "zelkor: strict: the plug-in reported " << m_lastFailure << std::endl;
      allRan = false;
    }
    ShowChangedPrompt(prompt);
  }
  if (!m_quit) prompt << "\n";
  return allRan;
}

}  // namespace zkhost
