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
#include "zkapi/host.h"

namespace mardune {
extern const char* const kFrameworkTexts;
extern const char* const kFrameworkTextsRu;
}

namespace ZelkorAppl {
namespace {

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
  auto stored = storage->GetValue(key);
  if (!stored) return;
  if (const T* v = std::get_if<T>(&*stored)) value = *v;
}

std::map<int, std::wstring> ReadBuiltInTexts(const char* table, const char* source) {
  std::istringstream in(table);
  return zkhost::ReadTextTable(in, source).texts;
}

// The framework's texts in a language: the English table, and for Russian
// the Russian one over it (a text it lacks stays English).
const std::map<int, std::wstring>& FrameworkTexts(const std::wstring& language) {
  static const std::map<int, std::wstring> english = ReadBuiltInTexts(mardune::kFrameworkTexts, "mardune_texts.tsv");
  static const std::map<int, std::wstring> russian = [] {
    std::map<int, std::wstring> texts = ReadBuiltInTexts(mardune::kFrameworkTextsRu, "ru/mardune_texts.tsv");
    texts.insert(english.begin(), english.end());
    return texts;
  }();
  return language == L"ru" ? russian : english;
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
  const auto& texts = FrameworkTexts(InterfaceLanguage());
  auto it = texts.find(id);
  return it == texts.end() ? std::wstring() : it->second;
}

bool HotPointValueInRange(double value, double lowest, double highest) {
  if (value >= lowest && value <= highest) return true;
  constexpr int kOutOfRangeText = 31515;  // the value, the lowest and the highest
  // Whole figures as far as they are readable ("20000000", "12.5"), else
  // with an exponent.
  const auto number = [](double v) {
    wchar_t text[64];
    std::swprintf(text, std::size(text), std::fabs(v) < 1e15 ? L"%.6f" : L"%g", v);
    std::wstring shown(text);
    if (shown.find(L'.') != std::wstring::npos && shown.find(L'e') == std::wstring::npos) {
      shown.erase(shown.find_last_not_of(L'0') + 1);
      if (shown.back() == L'.') shown.pop_back();
    }
    return shown;
  };
  Error(FormatText(LoadMarduneStr(kOutOfRangeText), {number(value), number(lowest), number(highest)}));
  return false;
}

namespace {

// The kind of value a conversion at the text's position takes, and its
// length; none for any other conversion.
struct Conversion {
  std::size_t length;
  bool text;
};
std::optional<Conversion> ConversionAt(const std::wstring& text, std::size_t at) {
  for (const auto& [mark, isText] : {std::pair{L"%ls", true}, std::pair{L"%s", true}, std::pair{L"%i", false},
                                      std::pair{L"%d", false}, std::pair{L"%u", false}}) {
    const std::size_t length = std::wcslen(mark);
    if (text.compare(at, length, mark) == 0) return Conversion{length, isText};
  }
  return std::nullopt;
}

}  // namespace

std::wstring FormatText(const std::wstring& text, const std::vector<TextValue>& values) {
  std::wstring out;
  std::size_t next = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] != L'%') {
      out += text[at];
      continue;
    }
    if (text.compare(at, 2, L"%%") == 0) {
      out += L'%';
      ++at;
      continue;
    }
    const auto conversion = ConversionAt(text, at);
    if (!conversion || next == values.size()) return text;
    const TextValue& value = values[next++];
    if (conversion->text != std::holds_alternative<std::wstring>(value)) return text;
    out += conversion->text ? std::get<std::wstring>(value) : std::to_wstring(std::get<long long>(value));
    at += conversion->length - 1;
  }
  return next == values.size() ? out : text;
}

zkapi::SmartPtr<zkapi::IProceduresLibrary> GetMyLibrary(const std::wstring& libraryName) {
  auto app = GetZelkor();
  return app ? app->GetLibrary(libraryName) : zkapi::SmartPtr<zkapi::IProceduresLibrary>();
}

bool ExecuteLibCommand(int command, const std::wstring& library, bool flag) {
  auto app = GetZelkor();
  return app && app->ExecuteLibCommand(command, library, flag);
}

IPartPtr GetInPlacePart(const IZelkorDocument3DPtr& doc) {
  IPartPtr part = doc ? doc->GetWorkPart() : IPartPtr();
  return part && part->IsInPlaceEdited() ? part : IPartPtr();
}

void Note(const std::wstring& text) {
  if (auto* host = dynamic_cast<zkhost::HostApplication*>(GetZelkor().get()))
    host->GetJournal().Add({zkhost::JournalEntry::Note, text, 0, false});
}

std::wstring GetModuleFileName(void* resourceModule) {
  Dl_info info{};
  if (!resourceModule || !dladdr(resourceModule, &info) || !info.dli_fname) return {};
  return zkhost::FromUtf8(info.dli_fname);
}

std::wstring GetModuleDirectory(void* resourceModule) {
  std::wstring file = GetModuleFileName(resourceModule);
  auto slash = file.find_last_of(L'/');
  if (slash == std::wstring::npos) return L"./";
  return file.substr(0, slash + 1);
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  if (folder.empty()) return name;
  if (folder.back() == L'/') return folder + name;
  return folder + L'/' + name;
}

std::wstring GetFullFileName(const std::wstring& name, void* resourceModule) {
  if (name.empty() || name.front() == L'/') return name;
  return JoinPath(GetModuleDirectory(resourceModule), name);
}

bool ExistFile(const std::wstring& path) {
  if (path.empty()) return false;
  struct stat st {};
  return ::stat(zkhost::ToUtf8(path).c_str(), &st) == 0;
}

}  // namespace ZelkorAppl

namespace {

// Whether the command is the one the library registered as its help
// (SHOW_HELP) in the resource module its handle points to.
bool IsHelpCommand(void* resourceModule, int command) {
  if (!resourceModule) return false;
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
  return !doc || doc->GetFileVersion() >= zkhost::kCurrentFileVersion;
}
