#include "QT/QtApp.h"

#include "QT/ConfigDialog.h"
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
  int result = 0;
  {
    ConfigDialog dialog(LIBRARYNAMEW(), GetFerrolanResModule(), proxy.GetParent());
    dialog.setConfig(config);
    result = driver.Exec(dialog);
  }
  return result == QDialog::Accepted;
}
