#include "core/Ferrolan.h"

#include <exception>

#include "mardune/Converters.h"
#include "mardune/SolutionLibrary.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

bool LoadZelkorLibrary(zkapi::IApplication& app, IZelkorLibraryActions& libaryActions) {
  libaryActions.SetRunCommandCallback(LibraryCommandCallback([](std::uint32_t comm, zkRunCommandModeEnum mode) {
    // Nothing thrown may reach the host: it is reported as the command's failure.
    try {
      RunCommand(static_cast<int>(comm), mode);
    } catch (const std::exception& failure) {
      ZelkorAppl::Error(Converters::FromUtf8(failure.what()));
    }
  }));
  libaryActions.SetCommandStateCallback(LibraryCommandStateCallback(GetCommandState));
  libaryActions.SetPropertiesObjectCallback(LibraryPropertiesCallback(GetLibraryPropertiesObject));
  libaryActions.SetMenuIdCallback(LibraryMenuIdCallback(GetMenuId));
  ZelkorAppl::SetZelkor(app);
  // Copies of solutions that killed sessions left in the temporary folder.
  ZelkorAppl::RemoveLeftUniqueFiles();
  LoadResources(app);
  return true;
}

int GetMenuId() { return IDR_LIBID; }

void GetCommandState(int comm, bool& enable, int& checked, std::wstring& /*reasonStr*/) {
  CommonLibCommandState(GetFerrolanResModule(), comm, enable, checked);
}

LPWSTR LIBRARYNAMEW() {
  static std::wstring name = L"Ferrolan";
  return name.data();
}

LPWSTR DisplayLibraryNameW() {
  static std::wstring name;
  static bool loaded = false;
  // Before the resource module is there only a fallback text can be had;
  // keeping it would hide the library's own name for good.
  if (!loaded) {
    name = LoadStr(IDR_LIBID);
    loaded = static_cast<bool>(FerrolanResModule);
  }
  return name.data();
}
