#pragma once
// Helpers of the settings tests: a Qt application drawn off screen, the
// configuration tests' host, whose plug-in texts name their ids ("text
// 15001"), a dialog driver that answers the choosers from a queue and lets a
// test act in an open dialog, and configurations compared by what they store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../config/config_support.h"
#include "core/Configuration.h"
#include "mardune/DialogDriver.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

namespace qt_test {

using zkapi::SmartPtr;

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_qt_settings";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

// The text the test host gives for an id of the plug-in.
inline QString TextOf(int id) { return QString::fromStdWString(config_test::TextOf(id)); }

class TestApplication : public config_test::TestApplication {
public:
  // The help topics opened, in order.
  std::vector<std::pair<std::wstring, int>> HelpTopics() {
    std::vector<std::pair<std::wstring, int>> topics;
    for (const auto& entry : GetJournal().OfKind(zkhost::JournalEntry::Help))
      topics.emplace_back(entry.text, entry.number);
    return topics;
  }
};

// A widget of a window by object name (a test failure when there is none).
template <class W>
W* Find(QWidget& root, const char* name) {
  W* widget = root.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget;
}

// A chooser call as the dialog made it.
struct ChooserCall {
  enum Kind { File, Folder } kind;
  QString title;
  QString folder;
  QString filter;
};

// Answers the choosers from a queue (an empty answer cancels) and runs a
// test's actions in a dialog when it opens; a dialog still open afterwards is
// cancelled.
class TestDriver : public mardune::DialogDriver {
public:
  bool EnsureApplication() override { return true; }
  int Exec(QDialog& dialog) override {
    ++execs;
    dialog.show();
    if (onOpen) onOpen(dialog);
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
  }
  QString GetOpenFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override {
    calls.push_back({ChooserCall::File, title, folder, filter});
    return Next();
  }
  QString GetExistingDirectory(QWidget*, const QString& title, const QString& folder) override {
    calls.push_back({ChooserCall::Folder, title, folder, QString()});
    return Next();
  }

  std::deque<QString> answers;
  std::vector<ChooserCall> calls;
  std::function<void(QDialog&)> onOpen;
  int execs = 0;

private:
  QString Next() {
    if (answers.empty()) return QString();
    QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// A Qt application, the test host given to the framework and the test
// driver in force while a test runs.
class QtTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureApplication();
    ZelkorAppl::SetZelkor(*app);
    previous = mardune::SetDialogDriver(&driver);
  }
  void TearDown() override {
    mardune::SetDialogDriver(previous);
    ZelkorAppl::ResetZelkor();
  }

  SmartPtr<TestApplication> app = zkapi::MakeObject<TestApplication>();
  TestDriver driver;
  mardune::DialogDriver* previous = nullptr;
};

// What a configuration stores, key by key: two configurations are equal for
// the document when these are.
inline std::vector<std::pair<std::wstring, zkapi::StorageValue>> Stored(const FerrolanConfig& config) {
  FerrolanConfig copy(config);  // storing resolves names in place: keep the original as it is
  auto storage = zkapi::MakeObject<zkhost::UserDataStorage>(L"FerrolanCfg");
  copy.readWriteConfig(L"", storage, true);
  std::vector<std::pair<std::wstring, zkapi::StorageValue>> values;
  for (const auto& key : storage->GetKeys()) values.emplace_back(key, *storage->GetValue(key));
  return values;
}

// Keys whose stored values differ (or that only one of them stores).
inline std::vector<std::wstring> DifferingKeys(const FerrolanConfig& a, const FerrolanConfig& b) {
  const auto left = Stored(a), right = Stored(b);
  std::vector<std::wstring> keys;
  for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    if (i >= left.size() || i >= right.size() || left[i] != right[i])
      keys.push_back(i < left.size() ? left[i].first : right[i].first);
  }
  return keys;
}

}  // namespace qt_test
