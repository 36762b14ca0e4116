#include "mardune/FolderChoice.h"

#include <QString>

#include "mardune/DialogDriver.h"

namespace ZelkorAppl {

std::wstring LibChoiceFolder(const std::wstring& startFolder) {
  mardune::DialogDriver& driver = mardune::GetDialogDriver();
  if (!driver.EnsureApplication()) return {};
  return driver.GetExistingDirectory(nullptr, QString(), QString::fromStdWString(startFolder)).toStdWString();
}

}  // namespace ZelkorAppl
