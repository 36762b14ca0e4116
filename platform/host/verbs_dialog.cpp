// Session verbs that act in the plug-ins' dialogs as a person would. They are
// queued and applied when the next dialog opens (see dialog_script.h).
#include "dialog_script.h"
#include "session.h"
#include "zkapi/host.h"

namespace zkhost {
namespace {

// The verbs here are static VerbRegistrar objects, each pairing a verb's words and usage text with
// a lambda. They share one DialogScript singleton from both sides: the acting verbs put actions
// into it, and the reading verbs look at the widget state it holds of the last dialog that opened.
// A script therefore queues its actions first, runs the command that opens the dialog, and only
// then asks what the dialog showed. Wrong arguments or an unmet expectation end a verb with a
// ScriptError.
const VerbGroup group(50, "Dialogs");

using Action = DialogScript::Action;

// The count must match exactly, so a surplus word fails as a missing one does. The lambdas call
// this before they index args, which keeps args[0] and args[1] in range.
void NeedArgs(const Words& args, size_t count, const char* usage) {
  if (args.size() != count) throw ScriptError(std::string("usage: ") + usage);
}

// Verbs without a widget or a value pass an empty string in that place, so every action has the
// same three parts.
void Queue(Action::Kind kind, std::string widget, std::string value) {
  DialogScript::Instance().Queue({kind, std::move(widget), std::move(value)});
}

const VerbRegistrar dialog_set("dialog set", "dialog set WIDGET VALUE", [](Session&, const Words& args) {
  NeedArgs(args, 2, "dialog set WIDGET VALUE");
  Queue(Action::Set, args[0], args[1]);
});

const VerbRegistrar dialog_refused("dialog expect refused set", "dialog expect refused set WIDGET VALUE",
                                   [](Session&, const Words& args) {
                                     NeedArgs(args, 2, "dialog expect refused set WIDGET VALUE");
                                     Queue(Action::RefusedSet, args[0], args[1]);
                                   });

const VerbRegistrar dialog_press("dialog press", "dialog press WIDGET", [](Session&, const Words& args) {
  NeedArgs(args, 1, "dialog press WIDGET");
  Queue(Action::Press, args[0], "");
});

const VerbRegistrar dialog_key("dialog key", "dialog key Escape|Enter", [](Session&, const Words& args) {
  NeedArgs(args, 1, "dialog key Escape|Enter");
  // The key's name travels in the value part, as the file name of a screenshot does.
  Queue(Action::Key, "", args[0]);
});

const VerbRegistrar dialog_close("dialog close", "dialog close", [](Session&, const Words& args) {
  NeedArgs(args, 0, "dialog close");
  Queue(Action::Close, "", "");
});

const VerbRegistrar dialog_screenshot("dialog screenshot", "dialog screenshot FILE.png", [](Session&, const Words& a) {
  NeedArgs(a, 1, "dialog screenshot FILE.png");
  Queue(Action::Screenshot, "", a[0]);
});

const VerbRegistrar dialog_choose("dialog choose", "dialog choose PATH|\"\"", [](Session&, const Words& args) {
  NeedArgs(args, 1, "dialog choose PATH|\"\"");
  // The file dialog shows names as text: one whose bytes are no UTF-8 text
  // (a folder named in an older code page) cannot be chosen in it.
  if (zkhost::ToUtf8(zkhost::FromUtf8(args[0])) != args[0])
    throw ScriptError("the file dialog cannot choose \"" + args[0] + "\": its name is no UTF-8 text");
  DialogScript::Instance().QueueChoice(args[0]);
});

const VerbRegistrar dialog_clear("dialog clear", "dialog clear", [](Session&, const Words& args) {
  NeedArgs(args, 0, "dialog clear");
  DialogScript::Instance().Clear();
});

// The reference points into the map DialogScript holds, so callers read it at once and keep
// nothing. The two errors tell a script that asks too early from one that misspells a widget.
const WidgetState& OpenedWidget(const std::string& name) {
  const DialogScript& script = DialogScript::Instance();
  if (!script.AnyDialogOpened()) throw ScriptError("no dialog has opened yet");
  auto it = script.LastOpened().find(name);
  if (it == script.LastOpened().end())
    throw ScriptError("the dialog " + script.LastDialogName() + " has no widget named " + name);
  return it->second;
}

const VerbRegistrar dialog_expect("expect dialog", "expect dialog WIDGET VALUE", [](Session&, const Words& args) {
  NeedArgs(args, 2, "expect dialog WIDGET VALUE");
  // An empty result means the widget matches; otherwise the result is the text to quote in the
  // error.
  const std::string shown = CompareWidgetState(OpenedWidget(args[0]), args[1]);
  if (!shown.empty())
    throw ScriptError("when the dialog opened, " + args[0] + " showed " + shown + ", not '" + args[1] + "'");
});

const VerbRegistrar dialog_widgets("dialog widgets", "dialog widgets", [](Session& s, const Words& args) {
  NeedArgs(args, 0, "dialog widgets");
  const DialogScript& script = DialogScript::Instance();
  if (!script.AnyDialogOpened()) throw ScriptError("no dialog has opened yet");
  for (const auto& [name, state] : script.LastOpened()) {
    s.Out() << name << ": ";
    // checked and index are optional and print only where the widget has them. A disabled widget
    // at index 2 with the text Steel prints: entry 2 'Steel' (disabled).
    if (state.checked) s.Out() << (*state.checked ? "on" : "off") << " ";
    if (state.index) s.Out() << "entry " << *state.index << " ";
    s.Out() << "'" << state.text << "'" << (state.enabled ? "" : " (disabled)") << "\n";
  }
});

// The entries of a combo box, list, tab widget or tree of the last dialog,
// as "dialog set" takes them.
const VerbRegistrar dialog_items("dialog items", "dialog items WIDGET", [](Session& s, const Words& args) {
  NeedArgs(args, 1, "dialog items WIDGET");
  const WidgetState& state = OpenedWidget(args[0]);
  // Both must be missing for the error: a widget that has an index but no entries lists nothing
  // and succeeds.
  if (state.entries.empty() && !state.index)
    throw ScriptError("the widget " + args[0] + " has no entries (it is no combo box, list, tab widget or tree)");
  for (const auto& [key, text] : state.entries)
    s.Out() << "  " << key << " \"" << text << "\"" << (state.index && key == std::to_string(*state.index) ? " current" : "")
            << "\n";
});

}  // namespace
}  // namespace zkhost
