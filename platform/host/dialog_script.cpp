/*
 * Plays queued script lines into Qt dialogs so that a plug-in's dialogs can be answered without a
 * person. Exec shows a dialog, records the state of its named widgets, then takes actions from the
 * front of m_actions and hands them to Apply, which finds the widget and presses, sets, types,
 * closes or grabs. The helpers report by string: empty means done, other text is the reason for
 * refusal, and Exec turns that into a ScriptError. File and folder choosers draw on a queue of
 * their own, m_choices. Both queues must be filled before the code that opens the dialog runs,
 * because an empty one means handing over to the user or, without a display, cancelling.
 */
#include "dialog_script.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <utility>

#include "session.h"

namespace zkhost {
namespace {

// The host's script answers every plug-in dialog from the moment it is loaded.
[[maybe_unused]] const bool kInstalled = (mardune::SetDialogDriver(&DialogScript::Instance()), true);

// Handles the events waiting now, so that showing, layout and queued slots take effect before the
// next step looks at the dialog.
void Settle() { QCoreApplication::processEvents(); }

// What a script must do for its dialog lines to be taken.
constexpr const char* kQueueBefore = "dialog lines are queued before the line that opens the dialog";

// Whether an environment variable has a value (an empty one counts as unset).
bool HasValue(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// Qt's start-up remarks that say nothing to a user of the host program: the
// runtime folder it makes up when none is set, and the off-screen windows'
// lack of size hints. Everything else goes to the handler before.
QtMessageHandler g_previousHandler = nullptr;

// Only warnings are filtered, so an error that mentions the same words still gets through.
void QuietStartUpRemarks(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg && (message.contains(QLatin1String("XDG_RUNTIME_DIR")) ||
                               message.contains(QLatin1String("propagateSizeHints"))))
    return;
  if (g_previousHandler) g_previousHandler(type, context, message);
}

// The match is case-sensitive. Any other word gives nullopt, which lets callers tell a misspelt
// state from "off".
std::optional<bool> ParseBool(const std::string& text) {
  if (text == "on" || text == "true" || text == "yes" || text == "1" || text == "checked") return true;
  if (text == "off" || text == "false" || text == "no" || text == "0" || text == "unchecked") return false;
  return std::nullopt;
}

// Turns the parser's ScriptError into nullopt, so that the caller can word the refusal for its own
// widget.
std::optional<double> ParseNumber(const std::string& text) {
  try {
    return ParseDouble(text);
  } catch (const ScriptError&) {
    return std::nullopt;
  }
}

// Entries by index, each with its text.
template <class TextAt>
std::vector<std::pair<std::string, std::string>> Entries(int count, TextAt textAt) {
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < count; ++i) entries.emplace_back(std::to_string(i), Utf8(textAt(i)));
  return entries;
}

// A tree's items depth first, each by its path of indices ("1/0").
void TreeEntries(QTreeWidgetItem& item, const std::string& path, std::vector<std::pair<std::string, std::string>>& out) {
  // The parent goes in before its children, giving an order such as "1", "1/0", "1/1", "2".
  // TreeItem accepts these same paths.
  out.emplace_back(path, Utf8(item.text(0)));
  for (int i = 0; i < item.childCount(); ++i) TreeEntries(*item.child(i), path + "/" + std::to_string(i), out);
}

// Which optional fields are filled decides how CompareWidgetState compares later: checked, number
// and index each choose their own rule, and with none of them the text counts.
WidgetState StateOf(QWidget& widget) {
  WidgetState state;
  state.enabled = widget.isEnabled();
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
    // The caption is taken as Qt stores it, with the ampersand of its shortcut: a button set up as
    // "&Apply" gives "&Apply".
    state.text = Utf8(button->text());
    // A plain push button leaves checked unset and is therefore compared by its caption.
    if (button->isCheckable()) state.checked = button->isChecked();
  } else if (auto* box = qobject_cast<QGroupBox*>(&widget)) {
    state.text = Utf8(box->title());
    if (box->isCheckable()) state.checked = box->isChecked();
  } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(&widget)) {
    state.number = spin->value();
    state.text = Utf8(QString::number(spin->value()));
  } else if (auto* spin = qobject_cast<QSpinBox*>(&widget)) {
    state.number = spin->value();
    state.text = std::to_string(spin->value());
  } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    state.index = combo->currentIndex();
    state.text = Utf8(combo->currentText());
    state.entries = Entries(combo->count(), [&](int i) { return combo->itemText(i); });
  } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
    state.text = Utf8(edit->text());
  } else if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
    state.index = tabs->currentIndex();
    state.text = Utf8(tabs->tabText(tabs->currentIndex()));
    state.entries = Entries(tabs->count(), [&](int i) { return tabs->tabText(i); });
  } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
    state.text = Utf8(label->text());
  } else if (auto* list = qobject_cast<QListWidget*>(&widget)) {
    // With no current row this is -1, and the text below stays empty because there is no current
    // item to ask.
    state.index = list->currentRow();
    state.text = list->currentItem() ? Utf8(list->currentItem()->text()) : std::string();
    state.entries = Entries(list->count(), [&](int i) { return list->item(i)->text(); });
  } else if (auto* tree = qobject_cast<QTreeWidget*>(&widget)) {
    // A tree gets no index, since one number cannot name a nested item; it is compared by the text
    // of its current item's first column.
    state.text = tree->currentItem() ? Utf8(tree->currentItem()->text(0)) : std::string();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) TreeEntries(*tree->topLevelItem(i), std::to_string(i), state.entries);
  }
  return state;
}

// Goes through the descendants at any depth, not the dialog itself. When two widgets share a name,
// the one visited later replaces the earlier in the map.
std::map<std::string, WidgetState> Snapshot(QDialog& dialog) {
  std::map<std::string, WidgetState> states;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    const std::string name = Utf8(widget->objectName());
    // Unnamed widgets cannot be addressed by a script, and names starting with "qt_" belong to the
    // inner parts of Qt's own widgets, such as the line edit inside a spin box.
    if (name.empty() || name.rfind("qt_", 0) == 0) continue;
    states[name] = StateOf(*widget);
  }
  return states;
}

// How a dialog is named in messages: its object name, else its title.
std::string DialogName(const QDialog& dialog) {
  if (!dialog.objectName().isEmpty()) return Utf8(dialog.objectName());
  if (!dialog.windowTitle().isEmpty()) return "'" + Utf8(dialog.windowTitle()) + "'";
  return dialog.metaObject()->className();
}

// The dialog's own name is tried first because findChild looks only at descendants. The result is
// null when nothing has that name.
QWidget* FindWidget(QDialog& dialog, const std::string& name) {
  if (Utf8(dialog.objectName()) == name) return &dialog;
  return dialog.findChild<QWidget*>(QString::fromStdString(name));
}

// The index of an entry given by number or by its text; -1 when there is none.
template <class TextAt>
int EntryIndex(const std::string& value, int count, TextAt textAt) {
  // Text wins over number. With the entries "10", "20", "0" the value "0" gives index 2, while "1"
  // matches no text and gives index 1, the entry "20". Of equal texts the first is taken.
  for (int i = 0; i < count; ++i)
    if (Utf8(textAt(i)) == value) return i;
  try {
    const int index = ParseInt(value);
    return index >= 0 && index < count ? index : -1;
  } catch (const ScriptError&) {
    return -1;
  }
}

// An item of a tree: by a path of indices ("1/0": the first child of the
// second top item), else the first item of that text, depth first.
QTreeWidgetItem* TreeItem(QTreeWidget& tree, const std::string& value) {
  QTreeWidgetItem* found = nullptr;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    // Once an item is found, the rest of the walk returns at once, so the first match in
    // depth-first order stands.
    if (found) return;
    if (Utf8(item->text(0)) == value) found = item;
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i));
  // The text search has already run, so an item whose text looks like a path is preferred to the
  // item at that path. Only digits and slashes go on to be read as indices.
  if (found || value.empty() || value.find_first_not_of("0123456789/") != std::string::npos) return found;
  QTreeWidgetItem* item = nullptr;
  std::size_t start = 0;
  // For "1/0" the first pass reads "1" and takes the second top item, the next reads "0" and takes
  // its first child; start is then 4, past the size of 3, and the loop ends. The comparison
  // includes equality so that "1/" gets one more pass, finds an empty part and is refused.
  while (start <= value.size()) {
    // Without a further slash find returns npos, and the minimum brings that back to the end of
    // the text.
    const std::size_t end = std::min(value.find('/', start), value.size());
    const std::string part = value.substr(start, end - start);
    if (part.empty()) return nullptr;
    const int index = std::stoi(part);
    const int count = item ? item->childCount() : tree.topLevelItemCount();
    if (index >= count) return nullptr;
    item = item ? item->child(index) : tree.topLevelItem(index);
    start = end + 1;
  }
  return item;
}

// Returns an empty string when the widget has the wanted state at the end. Apply has already
// turned away disabled widgets, on which click() would do nothing.
std::string SetCheck(QWidget& widget, bool checked) {
  if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
    if (!button->isCheckable()) return "it cannot be checked";
    // A click toggles, so clicking a button that already has the wanted state would undo it.
    if (button->isChecked() == checked) return {};
    // Qt keeps the checked button of an exclusive set checked when it is clicked, so the click
    // below could not clear it.
    if (!checked && button->autoExclusive()) return "a radio button is unchecked by choosing another one";
    button->click();
    return {};
  }
  auto* box = qobject_cast<QGroupBox*>(&widget);
  if (!box || !box->isCheckable()) return "it cannot be checked";
  if (box->isChecked() == checked) return {};
  // As a click on the box's check: the state changes, then the click is told.
  box->setChecked(checked);
  // setChecked emits toggled but not clicked, so slots that listen for a user's click need this
  // signal.
  emit box->clicked(checked);
  return {};
}

// The text a person types for a value.
QString TypedText(const QDoubleSpinBox& spin, double value) { return spin.textFromValue(value); }
// The whole-number box keeps its own textFromValue protected, hence the plain conversion here.
QString TypedText(const QSpinBox&, int value) { return QString::number(value); }

// A spin box takes what a person could type into it: a value in its range
// that its own validator accepts.
template <class Spin, class Value>
std::string SetSpin(Spin& spin, Value value) {
  if (value < spin.minimum() || value > spin.maximum())
    return "the value is outside " + Utf8(QString::number(spin.minimum())) + ".." +
           Utf8(QString::number(spin.maximum()));
  // The validator judges the full text of the box: with the suffix " mm" and two decimals, 2.5 is
  // tried as "2.50 mm".
  QString typed = spin.prefix() + TypedText(spin, value) + spin.suffix();
  int position = static_cast<int>(typed.size());
  // QSpinBox declares validate as protected while the base class has it public. The call is
  // virtual, so the override of the actual box still decides.
  if (static_cast<const QAbstractSpinBox&>(spin).validate(typed, position) != QValidator::Acceptable)
    return "it does not take " + Utf8(TypedText(spin, value)) + " (its validator refuses it)";
  spin.setValue(value);
  return {};
}

// Picks the way to set a value by the widget's type and goes through the widget's own setters, so
// that the dialog's slots react. Returns an empty string, or the reason why the value was not
// taken.
std::string SetValue(QWidget& widget, const std::string& value) {
  if (qobject_cast<QAbstractButton*>(&widget) || qobject_cast<QGroupBox*>(&widget)) {
    const auto checked = ParseBool(value);
    if (!checked) return "a check state is on or off, not '" + value + "'";
    return SetCheck(widget, *checked);
  }
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(&widget)) {
    const auto number = ParseNumber(value);
    return number ? SetSpin(*spin, *number) : "'" + value + "' is not a number";
  }
  if (auto* spin = qobject_cast<QSpinBox*>(&widget)) {
    const auto number = ParseNumber(value);
    // "3.0" passes as 3, while "3.5" is refused rather than rounded.
    if (!number || *number != std::floor(*number)) return "'" + value + "' is not a whole number";
    return SetSpin(*spin, static_cast<int>(*number));
  }
  if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
    const int index = EntryIndex(value, combo->count(), [&](int i) { return combo->itemText(i); });
    if (index < 0) return "it has no entry '" + value + "'";
    combo->setCurrentIndex(index);
    return {};
  }
  if (auto* tabs = qobject_cast<QTabWidget*>(&widget)) {
    const int index = EntryIndex(value, tabs->count(), [&](int i) { return tabs->tabText(i); });
    if (index < 0) return "it has no tab '" + value + "'";
    tabs->setCurrentIndex(index);
    return {};
  }
  if (auto* list = qobject_cast<QListWidget*>(&widget)) {
    const int index = EntryIndex(value, list->count(), [&](int i) { return list->item(i)->text(); });
    if (index < 0) return "it has no entry '" + value + "'";
    list->setCurrentRow(index);
    return {};
  }
  if (auto* tree = qobject_cast<QTreeWidget*>(&widget)) {
    QTreeWidgetItem* item = TreeItem(*tree, value);
    if (!item) return "it has no item '" + value + "'";
    // In a tree that allows several selected items, earlier ones would otherwise stay selected.
    // Current and selected are separate states in Qt, so both are set for the item.
    tree->clearSelection();
    tree->setCurrentItem(item);
    item->setSelected(true);
    return {};
  }
  if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
    // setText ignores the read-only flag, so without this test a script could enter what a user
    // cannot type.
    if (edit->isReadOnly()) return "it is read-only (its button chooses the value)";
    edit->setText(QString::fromStdString(value));
    // setText does not emit editingFinished; it is sent by hand, as if the user had left the
    // field.
    emit edit->editingFinished();
    return {};
  }
  return "it takes no value";
}

std::string PressKey(QDialog& dialog, const std::string& key) {
  Qt::Key code;
  if (key == "Escape" || key == "Esc")
    code = Qt::Key_Escape;
  else if (key == "Enter" || key == "Return")
    code = Qt::Key_Return;
  else
    return "unknown key '" + key + "' (Escape or Enter)";
  // The key goes to the widget with the focus, as from a keyboard. If that widget ignores it, Qt
  // passes it up through the parents to the dialog, where Escape rejects and Enter presses the
  // default button.
  QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &press);
  // The press may have closed the dialog, in which case no release is sent.
  if (dialog.isVisible()) {
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
  }
  return {};
}

}  // namespace

// Returns an empty string on a match, otherwise what the widget shows, for use in a message. The
// words "enabled" and "disabled" test that state first, whatever the type of the widget.
std::string CompareWidgetState(const WidgetState& state, const std::string& expected) {
  if (expected == "enabled" || expected == "disabled")
    return state.enabled == (expected == "enabled") ? std::string() : (state.enabled ? "enabled" : "disabled");
  const std::string shown = state.checked ? (*state.checked ? "on" : "off") : state.text;
  if (state.checked) {
    // Any spelling ParseBool knows will do, so "yes" matches a checked box; a word it does not
    // know is a mismatch.
    const auto want = ParseBool(expected);
    return want && *want == *state.checked ? std::string() : shown;
  }
  if (state.number) {
    const auto want = ParseNumber(expected);
    // The tolerance is relative above 1 and absolute below: 2.5e-6 for a value of 2500, 1e-9 for
    // 0.5.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(*state.number));
    return want && std::abs(*want - *state.number) <= tolerance ? std::string() : shown;
  }
  if (state.index) {
    if (expected == state.text || expected == std::to_string(*state.index)) return {};
    return "entry " + std::to_string(*state.index) + " '" + state.text + "'";
  }
  return expected == state.text ? std::string() : "'" + shown + "'";
}

void DialogScript::ReportUnused(std::ostream& err) const {
  if (PendingActions() == 0) return;
  err << "zelkor: " << PendingActions() << " queued dialog line(s) found no dialog to answer (" << kQueueBefore
      << ")\n";
}

// Built on first use, so the registration that runs while static objects are being initialised
// gets a finished object, whatever the order of the source files.
DialogScript& DialogScript::Instance() {
  static DialogScript script;
  return script;
}

// Tells whether someone could answer a dialog on screen. Ask only after the application exists,
// since the platform is chosen when it is constructed.
bool DialogScript::Interactive() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool DialogScript::EnsureApplication() {
  // An application made elsewhere is kept, but it serves only if it is a QApplication; a core
  // application cannot show widgets.
  if (QCoreApplication::instance()) return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
  // Without a display the dialogs are drawn off screen.
  if (!HasValue("DISPLAY") && !HasValue("WAYLAND_DISPLAY") && !HasValue("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Installed before the application is constructed, because the start-up remarks come during
  // construction.
  g_previousHandler = qInstallMessageHandler(QuietStartUpRemarks);
  // QApplication keeps references to argc and argv, so they must live as long as it does; locals
  // would be gone after this call.
  static int argc = 1;
  static char name[] = "zelkor";
  static char* argv[] = {name, nullptr};
  // The application lives as long as the host program.
  static QApplication* application = new QApplication(argc, argv);
  // Qt takes the user's locale for the C library too; numbers are read and
  // written with a decimal point throughout the program (the plug-in's data
  // files, the scripts), so the numeric part goes back to the C locale.
  std::setlocale(LC_NUMERIC, "C");
  return application != nullptr;
}

void DialogScript::Clear() {
  m_actions.clear();
  m_choices.clear();
}

// Carries out one queued line and returns an empty string or the reason it failed, to which Exec
// adds the dialog's name.
std::string DialogScript::Apply(QDialog& dialog, const Action& action) {
  switch (action.kind) {
    case Action::Press: {
      QWidget* widget = FindWidget(dialog, action.widget);
      auto* button = qobject_cast<QAbstractButton*>(widget);
      if (!button) return widget ? action.widget + " is not a button" : "no widget named " + action.widget;
      if (!button->isEnabled()) return action.widget + " is disabled";
      // The connected slots run inside this call. One that opens another dialog through this
      // driver starts an inner Exec, which takes its lines from the same queue before click()
      // returns.
      button->click();
      return {};
    }
    case Action::Set:
    case Action::RefusedSet: {
      QWidget* widget = FindWidget(dialog, action.widget);
      if (!widget) return "no widget named " + action.widget;
      const std::string error = widget->isEnabled() ? SetValue(*widget, action.value) : "it is disabled";
      // The outcome is turned round here: a refusal, a disabled widget included, is success, and a
      // value that was taken is the failure. A missing widget fails for both kinds.
      if (action.kind == Action::RefusedSet)
        return error.empty() ? action.widget + " took '" + action.value + "', which it should refuse" : std::string();
      return error.empty() ? error : action.widget + ": " + error;
    }
    case Action::Key:
      return PressKey(dialog, action.value);
    case Action::Close:
      dialog.close();
      return {};
    case Action::Screenshot:
      // Pending layout and painting are finished first, so that the picture shows the result of
      // the earlier lines.
      Settle();
      if (!dialog.grab().save(QString::fromStdString(action.value)))
        return "cannot write the screenshot " + action.value;
      return {};
  }
  return {};
}

int DialogScript::Exec(QDialog& dialog) {
  // Counts the runs in progress, 1 for the outermost. The destructor takes the count back on every
  // way out, including the throw below.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(++d) {}
    ~Depth() { --depth; }
  } depth(m_depth);
  dialog.show();
  Settle();
  // Taken before the first action, so it holds the values the dialog opened with, not those the
  // script sets.
  m_opened = Snapshot(dialog);
  m_lastDialog = DialogName(dialog);
  std::string failure;
  // When an action closes the dialog, the remaining lines stay queued for the next one.
  while (failure.empty() && !m_actions.empty() && dialog.isVisible()) {
    // The action is copied and removed before it is applied, because an inner Exec started by it
    // reads from the front of the same queue and would otherwise meet this line again.
    const Action action = m_actions.front();
    m_actions.pop_front();
    failure = Apply(dialog, action);
    Settle();
    // Takes over the failure of a dialog opened by this action and clears it, so that it is
    // reported once.
    if (failure.empty() && !m_nestedFailure.empty()) failure = std::exchange(m_nestedFailure, std::string());
  }
  if (!failure.empty()) {
    // The dialog is closed before the error leaves, so a failed script does not leave it on
    // screen.
    dialog.reject();
    const std::string message = "dialog " + m_lastDialog + ": " + failure;
    // Only the outermost run may end the script: an inner one runs inside
    // a click of the outer dialog.
    if (m_depth > 1) {
      // With an outer dialog at depth 1 and this one at depth 2, the message waits here while the
      // click unwinds through Qt, which does not support exceptions thrown out of slots. The outer
      // loop then picks it up, rejects its own dialog and throws.
      m_nestedFailure = message;
      return dialog.result();
    }
    throw ScriptError(message);
  }
  if (dialog.isVisible()) {
    // The script has run out of lines, so the user takes over the dialog in the state the script
    // left it. Without a display exec() would wait for ever, hence the rejection below.
    if (Interactive()) return dialog.exec();
    std::cerr << "zelkor: the script left the dialog " << m_lastDialog
              << " open and no one else can answer it: closed as cancelled (" << kQueueBefore
              << "; 'dialog items WIDGET' now lists a widget's entries)\n";
    dialog.reject();
  }
  return dialog.result();
}

// There are three outcomes: a path is the script's answer, an empty string means cancelled, and
// nullopt asks the caller to show the real chooser.
std::optional<QString> DialogScript::NextChoice(const char* what, const QString& title) {
  if (!m_choices.empty()) {
    // An empty answer stays empty, since making it absolute would turn a cancel into the working
    // directory. From /work, "parts/../a.step" becomes "/work/a.step".
    const QString path = QString::fromStdString(m_choices.front());
    m_choices.pop_front();
    // A chooser answers with an absolute path, as its own dialog would; a
    // relative answer of the script is taken from the working directory.
    return path.isEmpty() ? path : QDir::cleanPath(QDir::current().absoluteFilePath(path));
  }
  if (Interactive()) return std::nullopt;
  std::cerr << "zelkor: no answer queued for the " << what << " chooser '" << Utf8(title) << "': cancelled ("
            << kQueueBefore << ")\n";
  return QString();
}

QString DialogScript::GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& filter) {
  // The test is whether there is an answer, not whether it has text, so a cancelled choice is
  // returned as an empty path and does not open the base class's chooser.
  if (auto answer = NextChoice("file", title)) return *answer;
  return DialogDriver::GetOpenFileName(parent, title, folder, filter);
}

QString DialogScript::GetExistingDirectory(QWidget* parent, const QString& title, const QString& folder) {
  if (auto answer = NextChoice("folder", title)) return *answer;
  return DialogDriver::GetExistingDirectory(parent, title, folder);
}

}  // namespace zkhost
