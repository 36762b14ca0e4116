#include "mardune/DialogDriver.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>

namespace mardune {
namespace {

DialogDriver& DefaultDriver() {
  static DialogDriver driver;
  return driver;
}

DialogDriver*& CurrentDriver() {
  static DialogDriver* driver = nullptr;
  return driver;
}

}  // namespace

bool DialogDriver::EnsureApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int DialogDriver::Exec(QDialog& dialog) { return dialog.exec(); }

QString DialogDriver::GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QString& filter) {
  return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr, QFileDialog::Options());
}

QString DialogDriver::GetExistingDirectory(QWidget* parent, const QString& title, const QString& folder) {
  return QFileDialog::getExistingDirectory(parent, title, folder, QFileDialog::ShowDirsOnly);
}

DialogDriver& GetDialogDriver() {
  DialogDriver* driver = CurrentDriver();
  return driver ? *driver : DefaultDriver();
}

DialogDriver* SetDialogDriver(DialogDriver* driver) {
  DialogDriver* previous = CurrentDriver();
  CurrentDriver() = driver;
  return previous;
}

}  // namespace mardune
