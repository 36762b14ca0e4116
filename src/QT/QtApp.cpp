/*
 * Runs the settings dialog and the bolt-kit dialog modally and reports whether the user accepted.
 * Both functions ensure a Qt application before building any widget, then centre a proxy widget
 * made from the main window's handle, or from 0 without a host application, and take the dialog's
 * parent from it.
 */
#include "QT/QtApp.h"

#include "QT/ConfigDialog.h"
#include "QT/FasteningDialog.h"
#include "core/Ferrolan.h"
#include "mardune/DialogDriver.h"
#include "mardune/QtUtils.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

bool QtApp::RunConfiguration(FerrolanConfigPtr config) {
  if (!config) return false;
  mardune::DialogDriver& driver = mardune::GetDialogDriver();
  // Without a Qt application no dialog can be shown: nothing was accepted.
  if (!driver.EnsureApplication()) return false;
  const IApplicationPtr app = ZelkorAppl::GetZelkor();
  ProxyWidget proxy(app ? app->GetMainWindowHandle() : 0);
  proxy.Center();
  // Declared outside the block because the dialog is destroyed at its end, before the result is
  // compared.
  int result = 0;
  {
    ConfigDialog dialog(LIBRARYNAMEW(), GetFerrolanResModule(), proxy.GetParent());
    dialog.setConfig(config);
    result = driver.Exec(dialog);
  }
  return result == QDialog::Accepted;
}

bool QtApp::RunFastening(FasteningSet& kit, const std::vector<std::wstring>& otherKits) {
  mardune::DialogDriver& driver = mardune::GetDialogDriver();
  if (!driver.EnsureApplication()) return false;
  const IApplicationPtr app = ZelkorAppl::GetZelkor();
  ProxyWidget proxy(app ? app->GetMainWindowHandle() : 0);
  proxy.Center();
  // Declared after the proxy, so it is destroyed before it.
  FasteningDialog dialog(LIBRARYNAMEW(), GetFerrolanResModule(), proxy.GetParent());
  dialog.setConfig(kit, otherKits);
  const bool accepted = driver.Exec(dialog) == QDialog::Accepted;
  // After Cancel the dialog's kit is the one given: only OK changes it.
  if (accepted) kit = dialog.getKit();
  return accepted;
}
