#include "res/Ferrolan_res.h"

#include <sstream>

#include "core/Ferrolan.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

namespace ferrolan {
extern const char* const kShippedTexts;
}

IResourcesModulePtr FerrolanResModule;

// The host reads the plug-in's English texts file against these.
extern "C" __attribute__((visibility("default"))) const char* ZelkorLibraryShippedTexts() {
  return ferrolan::kShippedTexts;
}

namespace {

enum class IdKind { Command, Resource };

struct IdRow {
  IdKind kind;
  const wchar_t* name;
  int id;
};

#define FL_WIDEN_(text) L##text
#define FL_WIDEN(text) FL_WIDEN_(text)
#define FL_ID(kind, name, number) {IdKind::kind, FL_WIDEN(#name), name},
#define FL_ID_AGAIN FL_ID
constexpr IdRow kIdRows[] = {
#include "res/resource_ids.inc"
};
#undef FL_ID
#undef FL_ID_AGAIN
#undef FL_WIDEN
#undef FL_WIDEN_

// The host is told every name in table order; what it answers is not examined.
void RegisterIds(zkapi::IResourcesModule& module) {
  for (const IdRow& row : kIdRows) {
    if (row.kind == IdKind::Command)
      module.RegisterCommandID(row.name, row.id);
    else
      module.RegisterResourceID(row.name, row.id);
  }
  module.EndRegistration();
}

}  // namespace

void* GetFerrolanResModule() { return &FerrolanResModule; }

void LoadResources(zkapi::IApplication& app) {
  FerrolanResModule = app.GetResourcesModule(LIBRARYNAMEW());
  if (FerrolanResModule) RegisterIds(*FerrolanResModule);
}

namespace {

// The shipped wording of a text with placeholders; empty for another id.
std::wstring ShippedText(int id) {
  static const std::map<int, std::wstring> texts = [] {
    std::istringstream in(ferrolan::kShippedTexts);
    return zkhost::ReadTextTable(in, "shipped texts").texts;
  }();
  const auto found = texts.find(id);
  return found == texts.end() ? std::wstring() : found->second;
}

}  // namespace

std::wstring LoadStr(int id) {
  std::wstring text = ZelkorAppl::LoadStrByResModule(id, LIBRARYNAMEW(), &FerrolanResModule);
  // A text the texts files lack would lose the values put into it.
  return text.empty() ? ShippedText(id) : text;
}

std::wstring ZelkorAppl::LoadStrByResModule(int id, const std::wstring& libraryName, void* resourceModule) {
  std::wstring text;
  if (GetZelkor()) {
    auto library = GetMyLibrary(libraryName);
    auto dictionary = library ? library->GetDictionary() : zkapi::SmartPtr<zkapi::IZelkorDictionary>();
    if (dictionary) text = dictionary->GetString(resourceModule, id);
  }
  if (text.empty()) text = LoadMarduneStr(id);
  return text;
}
