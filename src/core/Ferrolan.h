#pragma once
// The plug-in's entry and the callbacks it hands to the host.
#include <string>

#include "zkapi/zkapi.h"

// The one exported entry: hands the host the four callbacks, gives the host
// application to the framework and registers the resource identifiers.
extern "C" __attribute__((visibility("default"))) bool LoadZelkorLibrary(zkapi::IApplication& app,
                                                                         IZelkorLibraryActions& libaryActions);

// Callbacks.
void RunCommand(int comm, zkRunCommandModeEnum mode);
void GetCommandState(int comm, bool& enable, int& checked, std::wstring& reasonStr);
zkapi::ILibraryPropertiesObject* GetLibraryPropertiesObject(zkapi::SmartPtr<zkapi::IZelkorAPIObject> editingObject);
int GetMenuId();

// The name the host knows the library by, "Ferrolan"; the same pointer on every call.
LPWSTR LIBRARYNAMEW();
// The display name: the text of IDR_LIBID, loaded once the resource module is there.
LPWSTR DisplayLibraryNameW();
