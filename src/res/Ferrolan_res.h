#pragma once
// The plug-in's resource module: its handle, the registration of the named
// resource identifiers and the loading of texts.
#include <string>

#include "zkapi/zkapi.h"

// The named identifiers, one constant per name of resource_ids.inc.
#define FL_ID(kind, name, number) inline constexpr int name = number;
#define FL_ID_AGAIN(kind, name, number) \
  static_assert(name == (number), #name " is registered again with another number");
#include "res/resource_ids.inc"
#undef FL_ID
#undef FL_ID_AGAIN

// The host's resource module of the plug-in. Empty until LoadResources runs;
// released by the static destructors at unload. Its address is the module
// handle that the framework takes.
extern IResourcesModulePtr FerrolanResModule;

// The module handle: the address of FerrolanResModule.
void* GetFerrolanResModule();

// Takes the plug-in's resource module from the host and registers every named
// identifier with it. Without a module from the host nothing is registered.
void LoadResources(zkapi::IApplication& app);

// The text of a resource id: the plug-in's own text, or the framework's text
// of the same id when the plug-in has none. A new string on every call.
std::wstring LoadStr(int id);
