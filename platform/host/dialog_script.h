#pragma once
// How the host program answers the plug-ins' dialogs. A session script queues
// what a person would do ("dialog set", "dialog press", ...); the actions are
// applied, in order, when the next dialog opens. File and folder choosers take
// their answers from a second queue. Without a display nobody else can answer:
// a dialog still open when its actions are done is closed as if cancelled, and
// a chooser without an answer is cancelled. With a display the person at the
// screen finishes what the script left open.
#include <QString>
#include <deque>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mardune/DialogDriver.h"

class QDialog;
class QWidget;

namespace zkhost {

// What a widget showed: its text, and where it has them its entry index,
// number or check state.
struct WidgetState {
  std::string text;
  std::optional<int> index;
  std::optional<double> number;
  std::optional<bool> checked;
  bool enabled = true;
  // The entries of a combo box, list, tab widget or tree: what "dialog set"
  // takes to choose each (an index, a tree's path of indices) and its text.
  std::vector<std::pair<std::string, std::string>> entries;
};

// Empty when the state matches the expected value ("enabled", "disabled", a
// check state such as on/off, a number, an entry index or text); otherwise
// what the widget showed.
std::string CompareWidgetState(const WidgetState& state, const std::string& expected);

class DialogScript : public mardune::DialogDriver {
public:
  struct Action {
    // RefusedSet: a Set that the widget must refuse (the dialog goes on).
    enum Kind { Set, RefusedSet, Press, Key, Close, Screenshot };
    Kind kind;
    std::string widget;  // object name (Set, RefusedSet, Press)
    std::string value;   // value (Set, RefusedSet), key name (Key), file (Screenshot)
  };

  // The host's one script; it is the framework's dialog driver from load on.
  static DialogScript& Instance();

  bool EnsureApplication() override;
  int Exec(QDialog& dialog) override;
  QString GetOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override;
  QString GetExistingDirectory(QWidget* parent, const QString& title, const QString& folder) override;

  void Queue(Action action) { m_actions.push_back(std::move(action)); }
  // The answer of the next file or folder chooser; an empty path cancels it.
  void QueueChoice(std::string path) { m_choices.push_back(std::move(path)); }
  void Clear();
  size_t PendingActions() const { return m_actions.size() + m_choices.size(); }
  // Tells of queued lines no dialog took (at the end of a run).
  void ReportUnused(std::ostream& err) const;

  // The widgets of the last dialog by object name, as they were when it opened.
  const std::map<std::string, WidgetState>& LastOpened() const { return m_opened; }
  const std::string& LastDialogName() const { return m_lastDialog; }
  bool AnyDialogOpened() const { return !m_lastDialog.empty(); }

  // Whether a person can answer: a real display, not the offscreen platform.
  static bool Interactive();

private:
  DialogScript() = default;
  // Applies one action; an error text when it cannot be done.
  std::string Apply(QDialog& dialog, const Action& action);
  std::optional<QString> NextChoice(const char* what, const QString& title);

  std::deque<Action> m_actions;
  std::deque<std::string> m_choices;
  std::map<std::string, WidgetState> m_opened;
  std::string m_lastDialog;
  std::string m_nestedFailure;  // a failure inside a dialog opened by another one
  int m_depth = 0;
};

}  // namespace zkhost
