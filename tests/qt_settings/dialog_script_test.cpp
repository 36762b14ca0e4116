// The host program's dialog script: queued actions applied when a dialog
// opens, chooser answers, what a dialog showed, and failures.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "dialog_script.h"
#include "mardune/QtUtils.h"
#include "qt_support.h"
#include "session.h"

namespace qt_test {
namespace {

using zkhost::DialogScript;
using Action = DialogScript::Action;

// A small dialog with one widget of each kind the script drives.
class SampleDialog : public QDialog {
public:
  SampleDialog() {
    // The script reports a dialog by its object name, and LastDialogName is compared with this
    // one.
    setObjectName(QStringLiteral("SampleDialog"));
    auto* layout = new QVBoxLayout(this);
    // The script finds widgets by object name, so each one gets its name here. Adding a widget to
    // the layout also makes it a child of the dialog, which then deletes it; the raw pointers
    // below own nothing.
    auto add = [&](QWidget* widget, const char* name) {
      widget->setObjectName(QString::fromLatin1(name));
      layout->addWidget(widget);
    };
    add(check = new QCheckBox(QStringLiteral("check")), "check");
    add(first = new QRadioButton(QStringLiteral("first")), "first");
    add(second = new QRadioButton(QStringLiteral("second")), "second");
    add(spin = new QDoubleSpinBox, "spin");
    add(combo = new QComboBox, "combo");
    add(ok = new QPushButton(QStringLiteral("OK")), "ok");
    add(off = new QPushButton(QStringLiteral("Off")), "off");
    // Radio buttons with the same parent exclude each other, so switching on the second later
    // clears this one.
    first->setChecked(true);
    spin->setRange(0.0, 10.0);
    spin->setValue(2.5);
    combo->addItems({QStringLiteral("mm"), QStringLiteral("m")});
    off->setEnabled(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
  QCheckBox* check;
  QRadioButton* first;
  QRadioButton* second;
  QDoubleSpinBox* spin;
  QComboBox* combo;
  QPushButton* ok;
  QPushButton* off;
};

class DialogScriptTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Qt needs an application object before the first widget is made. The script is one shared
    // instance, so it is cleared both before and after each test; leftover actions would otherwise
    // run in the next test's dialog.
    EnsureApplication();
    script.Clear();
  }
  void TearDown() override { script.Clear(); }
  DialogScript& script = DialogScript::Instance();
};

TEST_F(DialogScriptTest, QueuedActionsRunWhenTheDialogOpens) {
  script.Queue({Action::Set, "check", "on"});
  script.Queue({Action::Set, "second", "on"});
  script.Queue({Action::Set, "spin", "7.25"});
  // The text has to match a whole entry: "m" selects index 1, although "mm" at index 0 also begins
  // with it.
  script.Queue({Action::Set, "combo", "m"});
  script.Queue({Action::Press, "ok", ""});
  script.Queue({Action::Press, "ok", ""});  // for the next dialog
  SampleDialog dialog;
  EXPECT_EQ(script.Exec(dialog), QDialog::Accepted);
  EXPECT_TRUE(dialog.check->isChecked());
  EXPECT_TRUE(dialog.second->isChecked());
  EXPECT_DOUBLE_EQ(dialog.spin->value(), 7.25);
  EXPECT_EQ(dialog.combo->currentIndex(), 1);
  EXPECT_EQ(script.PendingActions(), 1u);
  // What the dialog showed when it opened, before the actions.
  EXPECT_EQ(script.LastDialogName(), "SampleDialog");
  const auto& opened = script.LastOpened();
  // An empty result means the state matches; otherwise the text is not empty. A combo box can be
  // compared by its entry's text or by its index, as the two checks on "mm" and "0" show.
  EXPECT_EQ(zkhost::CompareWidgetState(opened.at("check"), "off"), "");
  EXPECT_EQ(zkhost::CompareWidgetState(opened.at("spin"), "2.5"), "");
  EXPECT_EQ(zkhost::CompareWidgetState(opened.at("combo"), "mm"), "");
  EXPECT_EQ(zkhost::CompareWidgetState(opened.at("combo"), "0"), "");
  EXPECT_EQ(zkhost::CompareWidgetState(opened.at("off"), "disabled"), "");
  EXPECT_NE(zkhost::CompareWidgetState(opened.at("spin"), "7.25"), "");
}

TEST_F(DialogScriptTest, ADialogLeftOpenWithoutADisplayIsCancelled) {
  SampleDialog dialog;
  // Nothing is queued that would close the dialog, and no user is there to do it. The script must
  // cancel by itself, or the modal loop would never end.
  EXPECT_EQ(script.Exec(dialog), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(DialogScriptTest, AnActionThatCannotBeDoneEndsTheScriptAndCancels) {
  // Each row fails for its own reason: an unknown name, a disabled button, a widget that is no
  // button, 11 above the maximum of 10, text that is no number, a missing entry, a radio button
  // switched off directly, a value that is neither on nor off, a key the script does not take, and
  // a folder that does not exist.
  const Action failing[] = {
      {Action::Press, "nothing", ""}, {Action::Press, "off", ""},
      {Action::Press, "spin", ""},    {Action::Set, "spin", "11"},
      {Action::Set, "spin", "abc"},   {Action::Set, "combo", "km"},
      {Action::Set, "first", "off"},  {Action::Set, "check", "maybe"},
      {Action::Key, "", "F1"},        {Action::Screenshot, "", "/nonexistent-folder/x.png"},
  };
  for (const Action& action : failing) {
    script.Clear();
    script.Queue(action);
    // This press would accept the dialog if the script went on after the failure. It has to stay
    // queued instead, which also makes the Clear at the top of the loop necessary.
    script.Queue({Action::Press, "ok", ""});
    SampleDialog dialog;
    EXPECT_THROW(script.Exec(dialog), zkhost::ScriptError) << action.widget << " " << action.value;
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(script.PendingActions(), 1u);  // the rest stays queued
  }
}

TEST_F(DialogScriptTest, KeysAndTheCloseButtonCancel) {
  for (const Action& action : {Action{Action::Key, "", "Escape"}, Action{Action::Close, "", ""}}) {
    script.Queue(action);
    SampleDialog dialog;
    EXPECT_EQ(script.Exec(dialog), QDialog::Rejected);
  }
}

// A dialog with an angle step that takes no zero, as the settings dialog's.
class StepDialog : public QDialog {
public:
  StepDialog() {
    auto* layout = new QVBoxLayout(this);
    step = new NoNullDoobleSpinBox(this);
    step->setObjectName(QStringLiteral("step"));
    // Zero lies inside the range, so a refusal of zero comes from the validator of the spin box
    // and not from its limits.
    step->setRange(-10.0, 10.0);
    step->setValue(5.0);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    layout->addWidget(step);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  }
  NoNullDoobleSpinBox* step;
};

TEST_F(DialogScriptTest, ASpinBoxTakesOnlyWhatItsValidatorTakes) {
  // A refused set succeeds when the widget turns the value down. Zero is refused by the validator
  // and 11 by the range, and the script then goes on to the value that is taken.
  script.Queue({Action::RefusedSet, "step", "0"});
  script.Queue({Action::RefusedSet, "step", "11"});
  script.Queue({Action::Set, "step", "0.5"});
  script.Queue({Action::Press, "ok", ""});
  StepDialog accepted;
  EXPECT_EQ(script.Exec(accepted), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(accepted.step->value(), 0.5);

  // The rows cover a plain set that is refused, a refusal that does not happen, and a missing
  // widget. The last must fail too, or a misspelt name would pass as a refusal.
  const struct {
    Action action;
    const char* message;
  } failing[] = {
      {{Action::Set, "step", "0"}, "step: it does not take 0"},
      {{Action::RefusedSet, "step", "3"}, "step took '3', which it should refuse"},
      {{Action::RefusedSet, "nothing", "3"}, "no widget named nothing"},
  };
  for (const auto& c : failing) {
    script.Clear();
    script.Queue(c.action);
    StepDialog dialog;
    // The exception is caught by hand because its message is checked, not just its type. Reaching
    // the line after Exec means nothing was thrown, which is reported as a failure.
    try {
      script.Exec(dialog);
      ADD_FAILURE() << c.message;
    } catch (const zkhost::ScriptError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

// A chooser answers with an absolute path, a relative answer taken from the
// working directory.
TEST_F(DialogScriptTest, ChoosersAnswerWithAbsolutePaths) {
  // "lib/.." cancels out, which leaves solutions/a.zla below the working directory. The "." that
  // follows must become the directory itself, without a dot at the end.
  script.QueueChoice("lib/../solutions/a.zla");
  script.QueueChoice(".");
  const QString here = QDir::currentPath();
  EXPECT_EQ(script.GetOpenFileName(nullptr, "t", "/", "*"), here + QStringLiteral("/solutions/a.zla"));
  EXPECT_EQ(script.GetExistingDirectory(nullptr, "t", "/"), here);
}

TEST_F(DialogScriptTest, ChoosersTakeTheQueuedAnswersInOrder) {
  script.QueueChoice("/lib/a.zla");
  // An empty answer uses up one place in the queue and counts as a cancelled chooser. File and
  // folder choosers draw from the same queue, so the third answer goes to the folder call.
  script.QueueChoice("");
  script.QueueChoice("/data");
  EXPECT_EQ(script.GetOpenFileName(nullptr, "t", "/", "*"), QStringLiteral("/lib/a.zla"));
  EXPECT_EQ(script.GetOpenFileName(nullptr, "t", "/", "*"), QString());
  EXPECT_EQ(script.GetExistingDirectory(nullptr, "t", "/"), QStringLiteral("/data"));
  EXPECT_EQ(script.GetExistingDirectory(nullptr, "t", "/"), QString());  // none queued: cancelled
}

TEST_F(DialogScriptTest, ScreenshotSavesWhatTheDialogShows) {
  const auto file = std::filesystem::temp_directory_path() / "dialog_script_test.png";
  // A picture left by an earlier run would let the checks pass without a new one being saved, so
  // it is removed first.
  std::filesystem::remove(file);
  script.Queue({Action::Screenshot, "", file.string()});
  SampleDialog dialog;
  script.Exec(dialog);
  QImage image(QString::fromStdString(file.string()));
  EXPECT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), dialog.size());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace qt_test
