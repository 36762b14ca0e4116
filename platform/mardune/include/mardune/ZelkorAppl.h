#pragma once
// The framework's helper namespace: the host application, documents, storage
// of values, help, messages, texts and library commands.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// The host application handed over at load; empty before.
void SetZelkor(zkapi::IApplication& app);
void ResetZelkor();  // for tests and unload
IApplicationPtr GetZelkor();

IZelkorDocumentPtr GetActiveZelkorDocument();
// The work part of a 3D document, or none.
IPartPtr GetWorkPart(const IZelkorDocument3DPtr& doc);
// The object being re-opened for editing, or none for a new object.
zkapi::SmartPtr<zkapi::IZelkorAPIObject> GetEditMacroObject(const IZelkorDocument3DPtr& doc);

// Stores (write) or loads (!write) one value under key. Loading a key the
// storage lacks, or one stored with another type, leaves the value as it was.
// Without a storage nothing happens.
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, int& value);
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, unsigned int& value);
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, double& value);
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, bool& value);
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, std::wstring& value);
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write,
                   std::vector<std::uint8_t>& value);

void OpenHelp(const std::wstring& libraryName, int topic);
void ShowBalloon(const std::wstring& text, zkMessageTypeEnum type);
void Error(const std::wstring& text);
// The host's interface language ("en", "ru"); the locale's without a host.
std::wstring InterfaceLanguage();
// The framework's own text of an id in the interface language; empty when it
// has none.
std::wstring LoadMarduneStr(int id);
// Whether a value typed into a hot point's field lies from lowest to
// highest; when not, the host's error gives the value and the range
// (framework text 31515).
bool HotPointValueInRange(double value, double lowest, double highest);
// A value for a placeholder of a text: a whole number for "%i", "%d" or "%u",
// a text for "%s" or "%ls".
using TextValue = std::variant<long long, std::wstring>;
// A loaded text with its placeholders replaced by the values in order ("%%"
// stands for a per cent sign). Texts come from files a user can change, so
// they are never used as printf formats: a text whose placeholders do not
// match the values in number and kind, or that holds any other conversion,
// comes back unformatted.
std::wstring FormatText(const std::wstring& text, const std::vector<TextValue>& values);
// Text of a plug-in's resource (body supplied by the plug-in).
std::wstring LoadStrByResModule(int id, const std::wstring& libraryName, void* resourceModule);
zkapi::SmartPtr<zkapi::IProceduresLibrary> GetMyLibrary(const std::wstring& libraryName);
bool ExecuteLibCommand(int command, const std::wstring& library, bool flag);
// The part being edited in place in a document, or none.
IPartPtr GetInPlacePart(const IZelkorDocument3DPtr& doc);
// Writes a line to the host's journal: a trace of what ran, for whoever runs
// the session.
void Note(const std::wstring& text);

// Files beside a plug-in. The module handle is the address of the plug-in's
// resource-module pointer; the directory is that of the shared library that
// holds it, and always ends with a separator.
std::wstring GetModuleDirectory(void* resourceModule);
std::wstring GetModuleFileName(void* resourceModule);
// A relative name joined to the module directory; absolute names unchanged.
std::wstring GetFullFileName(const std::wstring& name, void* resourceModule);
bool ExistFile(const std::wstring& path);
// Joins a folder and a name, inserting a separator when the folder lacks one.
std::wstring JoinPath(const std::wstring& folder, const std::wstring& name);
// A file name in a folder of the host installation: the host program's own
// folder for zkBinaryFiles, its "Templates/" subfolder for zkTemplates.
std::wstring GetFullPathFromSystemPath(const std::wstring& name, zkSystemPathTypeEnum folder);

}  // namespace ZelkorAppl

// Enables a command of a plug-in when a 3D document (a part or an assembly)
// is active, and the plug-in's help command (the one its resource module
// registered as SHOW_HELP; resourceModule is the address of the plug-in's
// resource-module pointer) always; never checks one. (The framework's rule:
// see docs/architecture.md.)
void CommonLibCommandState(void* resourceModule, int command, bool& enable, int& checked);
// Whether the active document was read from a file of the current format
// version. True when no document is active.
bool checkCurrentZelkorFileVersion();

// Helpers for the model (bodies, features, menus, redraws).
#include "mardune/ZelkorApplModel.h"
