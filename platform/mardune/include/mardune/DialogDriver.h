#pragma once
// The one place where the framework's Qt dialogs wait for the user: a modal
// dialog's run and the file and folder choosers. Every plug-in dialog goes
// through the driver in force, so that the host program (which may have no
// display) and the tests can answer in place of a person. The default driver
// shows Qt's own dialogs.
#include <QString>

class QDialog;
class QWidget;

namespace mardune {

class DialogDriver {
public:
  virtual ~DialogDriver() = default;

  // Called before a plug-in makes its first widget: true when a Qt
  // application exists (the default driver makes none; a host does).
  virtual bool EnsureApplication();
  // Runs the dialog modally and returns its result code
  // (QDialog::Accepted or QDialog::Rejected).
  virtual int Exec(QDialog& dialog);
  // The file the user chose to open, or an empty text when the user cancels.
  virtual QString GetOpenFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
  // The folder the user chose (only folders are offered), or an empty text.
  virtual QString GetExistingDirectory(QWidget* parent, const QString& title, const QString& folder);
};

// The driver in force.
DialogDriver& GetDialogDriver();
// Puts a driver in force (not owned; it must outlive its use) and returns the
// one it replaces. Null restores the default driver.
DialogDriver* SetDialogDriver(DialogDriver* driver);

}  // namespace mardune
