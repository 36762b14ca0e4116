/*
 * Gives the framework one access to the host application, and small helpers for stored properties,
 * texts, messages and file paths on top of it. SetZelkor() must come first: until then, and again
 * after ResetZelkor(), GetZelkor() is empty and the helpers that go through it return an empty or
 * false answer or do nothing. Properties are read and written through one template, so a command
 * can use the same call for both directions.
 */
#include "mardune/ZelkorAppl.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <map>
#include <mutex>
#include <sstream>

#include "mardune/debug.h"
#include "zkapi/host.h"

namespace mardune {
extern const char* const kFrameworkTexts;
}

namespace ZelkorAppl {
namespace {

// The holder lives in a function, so it is built on first use and does not depend on the order in
// which the statics of other sources are built.
IApplicationPtr& Application() {
  static IApplicationPtr app;
  return app;
}

// Reading changes the value only when the key is there and holds exactly the type T. Otherwise the
// caller's value stays, so it should be set to the default before the call.
template <class T>
void ReadWriteTyped(const std::wstring& key, const IUserDataStoragePtr& storage, bool write, T& value) {
  if (!storage) return;
  if (write) {
    storage->SetValue(key, value);
    return;
  }
  auto stored = storage->GetValue(key);
  if (!stored) return;
  if (const T* v = std::get_if<T>(&*stored)) value = *v;
}

// Parses the built-in table once, on first use. A row is a number, a tab and a text; empty rows,
// rows starting with '#' and rows without a tab are passed over. If a number comes twice, the
// later row wins.
const std::map<int, std::wstring>& FrameworkTexts() {
  static const std::map<int, std::wstring> texts = [] {
    std::map<int, std::wstring> out;
    std::istringstream in(mardune::kFrameworkTexts);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      auto tab = line.find('\t');
      if (tab == std::string::npos) continue;
      try {
        std::string text;
        for (size_t i = tab + 1; i < line.size(); ++i) {
          if (line[i] == '\\' && i + 1 < line.size()) {
            char n = line[++i];
            text += n == 'n' ? '\n' : n == 't' ? '\t' : n;
          } else {
            text += line[i];
          }
        }
        // stoi throws when the number is missing or too large; caught row by row, this costs one
        // text and not the table.
        out[std::stoi(line.substr(0, tab))] = zkhost::FromUtf8(text);
      } catch (const std::exception&) {
        // A malformed row of the built-in table is skipped.
      }
    }
    return out;
  }();
  return texts;
}

}  // namespace

void SetZelkor(zkapi::IApplication& app) { Application() = IApplicationPtr(&app); }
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

// The overload fixes the stored type. A value written as an int is not found by the unsigned or
// the double overload, so a key must keep its type between writing and reading.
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

// An unknown number gives an empty text, not an error.
std::wstring LoadMarduneStr(int id) {
  const auto& texts = FrameworkTexts();
  auto it = texts.find(id);
  return it == texts.end() ? std::wstring() : it->second;
}

zkapi::SmartPtr<zkapi::IProceduresLibrary> GetMyLibrary(const std::wstring& libraryName) {
  auto app = GetZelkor();
  return app ? app->GetLibrary(libraryName) : zkapi::SmartPtr<zkapi::IProceduresLibrary>();
}

bool ExecuteLibCommand(int command, const std::wstring& library, bool flag) {
  auto app = GetZelkor();
  return app && app->ExecuteLibCommand(command, library, flag);
}

// The work part, but only while it is edited in place; in other cases empty, unlike GetWorkPart().
IPartPtr GetInPlacePart(const IZelkorDocument3DPtr& doc) {
  IPartPtr part = doc ? doc->GetWorkPart() : IPartPtr();
  return part && part->IsInPlaceEdited() ? part : IPartPtr();
}

void Note(const std::wstring& text) {
  // The journal belongs to this host's own application class; with another application, or with
  // none, the cast gives null and the note is dropped.
  if (auto* host = dynamic_cast<zkhost::HostApplication*>(GetZelkor().get()))
    host->GetJournal().Add({zkhost::JournalEntry::Note, text, 0, false});
}

std::wstring GetModuleFileName(void* resourceModule) {
  Dl_info info{};
  // dladdr finds the module that contains an address, so the argument has to be an address inside
  // a loaded module.
  if (!resourceModule || !dladdr(resourceModule, &info) || !info.dli_fname) return {};
  return zkhost::FromUtf8(info.dli_fname);
}

std::wstring GetModuleDirectory(void* resourceModule) {
  std::wstring file = GetModuleFileName(resourceModule);
  auto slash = file.find_last_of(L'/');
  // The result ends with a slash in both cases: "/opt/a/lib.so" gives "/opt/a/", a bare "lib.so"
  // gives "./".
  if (slash == std::wstring::npos) return L"./";
  return file.substr(0, slash + 1);
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  if (folder.back() == L'/') return folder + name;
  return folder + L'/' + name;
}

// Takes a relative name from the module's folder, not from the working directory: "x.txt" beside
// "/opt/a/lib.so" gives "/opt/a/x.txt". Empty and absolute names are returned as they are.
std::wstring GetFullFileName(const std::wstring& name, void* resourceModule) {
  if (name.empty() || name.front() == L'/') return name;
  return JoinPath(GetModuleDirectory(resourceModule), name);
}

bool ExistFile(const std::wstring& path) {
  if (path.empty()) return false;
  struct stat st {};
  // True for a folder as well, since only the success of stat counts.
  return ::stat(zkhost::ToUtf8(path).c_str(), &st) == 0;
}

}  // namespace ZelkorAppl

void CommonLibCommandState(void* /*resourceModule*/, int /*command*/, bool& enable, int& checked) {
  auto doc = ZelkorAppl::GetActiveZelkorDocument();
  enable = doc && doc->GetDocumentType() == zkDocumentPart;
  checked = 0;
}

bool checkCurrentZelkorFileVersion() {
  auto doc = ZelkorAppl::GetActiveZelkorDocument();
  // Without a document there is nothing outdated, so the answer is true; a newer version passes
  // too.
  return !doc || doc->GetFileVersion() >= zkhost::kCurrentFileVersion;
}
