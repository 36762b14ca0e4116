/*
 * Gives the rest of the program one place to reach the running application, its active document,
 * its messages and its texts, along with helpers for stored values and file paths. SetZelkor must
 * come first; until then, and after ResetZelkor, the calls that need the application do nothing or
 * return an empty result, and the language comes from the locale. The two functions at the end
 * answer whether a library command is available and whether the active document's file version is
 * current.
 */
#include "mardune/ZelkorAppl.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cmath>
#include <cwchar>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "mardune/debug.h"
#include "zkapi/framework_texts.h"
#include "zkapi/host.h"

namespace ZelkorAppl {
namespace {

// The static lives inside the function, so it is constructed on first use and does not depend on
// the order in which source files are initialised.
IApplicationPtr& Application() {
  static IApplicationPtr app;
  return app;
}

template <class T>
void ReadWriteTyped(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, T& value) {
  if (!storage) return;
  if (write) {
    storage->SetValue(key, value);
    return;
  }
  // When reading, value stays as it was if the key is missing or holds another type, so callers
  // put the default in it beforehand. The type must match exactly: a number written through the
  // int overload is not read by the unsigned one.
  auto stored = storage->GetValue(key);
  if (!stored) return;
  if (const T* v = std::get_if<T>(&*stored)) value = *v;
}

}  // namespace

// The language source is registered as a function, not a fixed language, so it follows the
// application set at the time of the call. ResetZelkor leaves it registered, and InterfaceLanguage
// then answers from the locale.
void SetZelkor(zkapi::IApplication& app) {
  Application() = IApplicationPtr(&app);
  zkhost::SetSessionLanguageSource(&InterfaceLanguage);
}
void ResetZelkor() { Application().reset(); }
IApplicationPtr GetZelkor() { return Application(); }

IZelkorDocumentPtr GetActiveZelkorDocument() {
  auto app = GetZelkor();
  return app ? app->GetActiveDocument() : IZelkorDocumentPtr();
}

IPartPtr GetWorkPart(const IZelkorDocument3DPtr& doc) { return doc ? doc->GetWorkPart() : IPartPtr(); }

zkapi::SmartPtr<zkapi::IZelkorAPIObject> GetEditMacroObject(const IZelkorDocument3DPtr& doc) {
  return doc ? doc->GetEditedObject() : zkapi::SmartPtr<zkapi::IZelkorAPIObject>();
}

void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, int& value) {
  ReadWriteTyped<std::int32_t>(key, storage, write, value);
}
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, unsigned int& value) {
  ReadWriteTyped<std::uint32_t>(key, storage, write, value);
}
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, double& value) {
  ReadWriteTyped<double>(key, storage, write, value);
}
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, bool& value) {
  ReadWriteTyped<bool>(key, storage, write, value);
}
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, std::wstring& value) {
  ReadWriteTyped<std::wstring>(key, storage, write, value);
}
void ReadWriteProp(const std::wstring& key, const IUserDataStoragePtr& storage, bool write,
                   std::vector<std::uint8_t>& value) {
  ReadWriteTyped<std::vector<std::uint8_t>>(key, storage, write, value);
}

void OpenHelp(const std::wstring& libraryName, int topic) {
  if (auto app = GetZelkor()) app->OpenHelp(libraryName, topic);
}

void ShowBalloon(const std::wstring& text, zkMessageTypeEnum type) {
  if (auto app = GetZelkor()) app->ShowBalloon(text, type);
}

void Error(const std::wstring& text) {
  if (auto app = GetZelkor()) app->ShowError(text);
}

std::wstring InterfaceLanguage() {
  auto app = GetZelkor();
  return app ? app->GetLanguage() : zkhost::LanguageFromLocale();
}

std::wstring LoadMarduneStr(int id) {
  const auto& texts = zkhost::FrameworkTexts(InterfaceLanguage());
  auto it = texts.find(id);
  return it == texts.end() ? std::wstring() : it->second;
}

bool HotPointValueInRange(double value, double lowest, double highest) {
  // Both limits belong to the range. NaN fails both comparisons and is therefore reported as out
  // of range.
  if (value >= lowest && value <= highest) return true;
  constexpr int kOutOfRangeText = 31515;  // the value, the lowest and the highest
  // Whole figures as far as they are readable ("20000000", "12.5"), else
  // with an exponent.
  const auto number = [](double v) {
    wchar_t text[64];
    std::swprintf(text, std::size(text), std::fabs(v) < 1e15 ? L"%.6f" : L"%g", v);
    std::wstring shown(text);
    // Zeros may be cut only behind a point and without an exponent: "12.500000" becomes "12.5" and
    // "20000000.000000" becomes "20000000", while "1e+20" must keep its last zero.
    if (shown.find(L'.') != std::wstring::npos && shown.find(L'e') == std::wstring::npos) {
      shown.erase(shown.find_last_not_of(L'0') + 1);
      if (shown.back() == L'.') shown.pop_back();
    }
    return shown;
  };
  Error(FormatText(LoadMarduneStr(kOutOfRangeText), {number(value), number(lowest), number(highest)}));
  return false;
}

std::wstring FormatText(const std::wstring& text, const std::vector<TextValue>& values) {
  return zkhost::FormatText(text, values);
}

zkapi::SmartPtr<zkapi::IProceduresLibrary> GetMyLibrary(const std::wstring& libraryName) {
  auto app = GetZelkor();
  return app ? app->GetLibrary(libraryName) : zkapi::SmartPtr<zkapi::IProceduresLibrary>();
}

bool ExecuteLibCommand(int command, const std::wstring& library, bool flag) {
  auto app = GetZelkor();
  return app && app->ExecuteLibCommand(command, library, flag);
}

// The work part counts only while it is being edited in place; otherwise the result is empty.
IPartPtr GetInPlacePart(const IZelkorDocument3DPtr& doc) {
  IPartPtr part = doc ? doc->GetWorkPart() : IPartPtr();
  return part && part->IsInPlaceEdited() ? part : IPartPtr();
}

// Only a zkhost::HostApplication has the journal used here; with another application, or none, the
// note is dropped.
void Note(const std::wstring& text) {
  if (auto* host = dynamic_cast<zkhost::HostApplication*>(GetZelkor().get()))
    host->GetJournal().Add({zkhost::JournalEntry::Note, text, 0, false});
}

std::wstring GetModuleFileName(void* resourceModule) {
  Dl_info info{};
  // dladdr finds the loaded module that contains the address, so an address anywhere inside the
  // module will do. Null or an address in no module gives an empty name.
  if (!resourceModule || !dladdr(resourceModule, &info) || !info.dli_fname) return {};
  return zkhost::FromUtf8(info.dli_fname);
}

std::wstring GetModuleDirectory(void* resourceModule) {
  std::wstring file = GetModuleFileName(resourceModule);
  auto slash = file.find_last_of(L'/');
  // The result ends with a slash in either case, so a file name can be appended directly:
  // "/opt/a.so" gives "/opt/", and a name without a folder gives "./".
  if (slash == std::wstring::npos) return L"./";
  return file.substr(0, slash + 1);
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  if (folder.back() == L'/') return folder + name;
  return folder + L'/' + name;
}

std::wstring GetFullFileName(const std::wstring& name, void* resourceModule) {
  // An absolute or empty name is returned unchanged; a relative one is taken from the folder of
  // the module, not from the working directory.
  if (name.empty() || name.front() == L'/') return name;
  return JoinPath(GetModuleDirectory(resourceModule), name);
}

bool ExistFile(const std::wstring& path) {
  if (path.empty()) return false;
  struct stat st {};
  // Success of stat is the whole test, so a folder counts as well, and a path that cannot be
  // reached counts as missing.
  return ::stat(zkhost::ToUtf8(path).c_str(), &st) == 0;
}

}  // namespace ZelkorAppl

namespace {

// Whether the command is the one the library registered as its help
// (SHOW_HELP) in the resource module its handle points to.
bool IsHelpCommand(void* resourceModule, int command) {
  if (!resourceModule) return false;
  // The pointer must be the address of a SmartPtr to IResourcesModule; the cast cannot check this.
  // GetModuleFileName, in contrast, only uses the address itself.
  const auto& handle = *static_cast<const zkapi::SmartPtr<zkapi::IResourcesModule>*>(resourceModule);
  const zkapi::SmartPtr<zkhost::ResourcesModule> module(handle);
  const std::optional<int> help = module ? module->FindCommand(L"SHOW_HELP") : std::nullopt;
  return help && *help == command;
}

}  // namespace

void CommonLibCommandState(void* resourceModule, int command, bool& enable, int& checked) {
  // Help needs no document; every other command works in a 3D document,
  // a part or an assembly.
  enable = IsHelpCommand(resourceModule, command) || IZelkorDocument3DPtr(ZelkorAppl::GetActiveZelkorDocument());
  checked = 0;
}

bool checkCurrentZelkorFileVersion() {
  auto doc = ZelkorAppl::GetActiveZelkorDocument();
  // No active document counts as current, so false means that a document is open and its file
  // version is older.
  return !doc || doc->GetFileVersion() >= zkhost::kCurrentFileVersion;
}
