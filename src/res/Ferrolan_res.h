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

// Ids used by number only: no name is registered for them. The host lists a
// command without a name by its number and its menu text; a text is read by
// number like any other.
inline constexpr int COPY_IN_PLACE_COMMAND = 20;
inline constexpr int CREATE_LINKAGE = 50;
// The hull XML import.
inline constexpr int IDS_LOAD_BY_AVEVA_PROMPT = 14029;
inline constexpr int IDS_LOAD_BY_AVEVA_FILE = 14030;
inline constexpr int IDS_LOAD_BY_AVEVA_FILTER = 14031;
inline constexpr int IDS_LOAD_BY_AVEVA_BAD_FILE = 14033;
inline constexpr int IDS_LOAD_BY_AVEVA_PREPARED = 14034;
inline constexpr int IDS_LOAD_BY_AVEVA_SKIPPED = 14035;
// IFC import messages.
inline constexpr int IDS_IFC_IMPORT_SUMMARY = 14201;
inline constexpr int IDS_IFC_IMPORT_UNREADABLE = 14202;
inline constexpr int IDS_IFC_IMPORT_SKIPPED = 14203;
inline constexpr int IDS_IFC_IMPORT_NOT_BUILT = 14204;
inline constexpr int IDS_IFC_IMPORT_PART_LEFT_OUT = 14207;

// The host's resource module of the plug-in. Empty until LoadResources runs;
// released by the static destructors at unload. Its address is the module
// handle that the framework takes.
extern IResourcesModulePtr FerrolanResModule;

// The module handle: the address of FerrolanResModule.
void* GetFerrolanResModule();

// Takes the plug-in's resource module from the host and registers every named
// identifier with it. Without a module from the host nothing is registered.
void LoadResources(zkapi::IApplication& app);

// The text of a resource id: the plug-in's own text, else the framework's of
// the id, else the shipped wording of a text with placeholders. A new string.
std::wstring LoadStr(int id);
