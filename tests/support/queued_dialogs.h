#pragma once
// Answers the framework's dialogs in place of a person: each dialog gets the
// next queued action, a function of the open dialog that gives its result
// code; a dialog with nothing queued is cancelled. File choosers give the
// next queued path (none: cancelled).
#include <QApplication>
#include <QDialog>
#include <deque>
#include <functional>

#include "mardune/DialogDriver.h"

namespace test_support {

class QueuedDialogs : public mardune::DialogDriver {
public:
  QueuedDialogs() : m_previous(mardune::SetDialogDriver(this)) {}
  ~QueuedDialogs() override { mardune::SetDialogDriver(m_previous); }
  QueuedDialogs(const QueuedDialogs&) = delete;
  QueuedDialogs& operator=(const QueuedDialogs&) = delete;

  bool EnsureApplication() override {
    static int argc = 1;
    static char name[] = "ferrolan_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
    return true;
  }
  int Exec(QDialog& dialog) override {
    ++opened;
    if (queue.empty()) return QDialog::Rejected;
    const auto action = queue.front();
    queue.pop_front();
    return action(dialog);
  }

  QString GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    ++opened;
    if (files.empty()) return {};
    const QString file = files.front();
    files.pop_front();
    return file;
  }

  std::deque<std::function<int(QDialog&)>> queue;
  std::deque<QString> files;
  int opened = 0;  // dialogs and file choosers shown

private:
  mardune::DialogDriver* m_previous;
};

}  // namespace test_support
