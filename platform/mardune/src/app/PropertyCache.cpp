/*
 * Keeps property definitions from library files inside a 3D document, so that a property found
 * once can be read again without its library. A lookup tries the document's storage first; on a
 * miss, and only if the caller allows adding, it searches the library file, stores the definition
 * and returns it. Both directions share one text layout, with library and id in the key and type
 * and name in the value, so the code that joins these texts and the code that splits them must
 * change together.
 */
#include "mardune/PropertyCache.h"

#include <algorithm>

#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorAppl.h"

namespace ZelkorAppl {

namespace {

constexpr const wchar_t* kCacheStorage = L"PropertyCache";

std::wstring CacheKey(const std::wstring& library, std::int64_t id) {
  return library + L"|" + std::to_wstring(id);
}

// An entry of the storage back as a property; empty for one that does not
// read (a storage edited by hand).
std::optional<CachedProperty> ReadEntry(const std::wstring& key, const zkapi::StorageValue& value) {
  // A value of another type than text gives null here; typeEnd then becomes npos, and the entry is
  // refused before the pointer is used.
  const auto* text = std::get_if<std::wstring>(&value);
  // The key is split at its last bar, because a library name may hold bars and an id cannot:
  // "a|b|7" is property 7 of "a|b". The value is split at its first bar, since there the number
  // comes first and the name may hold bars.
  const std::size_t bar = key.rfind(L'|');
  const std::size_t typeEnd = text ? text->find(L'|') : std::wstring::npos;
  if (bar == std::wstring::npos || typeEnd == std::wstring::npos) return std::nullopt;
  CachedProperty entry;
  entry.library = key.substr(0, bar);
  // stoll and stoi throw when the text does not start with a number or the number does not fit;
  // both cases make the entry unreadable instead of ending the lookup.
  try {
    entry.property.id = std::stoll(key.substr(bar + 1));
    entry.property.type = static_cast<zkPropertyTypeEnum>(std::stoi(text->substr(0, typeEnd)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
  entry.property.name = text->substr(typeEnd + 1);
  return entry;
}

void Keep(const IZelkorDocument3DPtr& document, const CachedProperty& entry) {
  WriteObjectToStorage(std::to_wstring(static_cast<int>(entry.property.type)) + L"|" + entry.property.name, document,
                       kCacheStorage, CacheKey(entry.library, entry.property.id));
}

// The definition from the library file, or why there is none.
std::optional<CachedProperty> FromLibrary(const std::wstring& library, std::int64_t id, std::wstring& why) {
  const IApplicationPtr app = GetZelkor();
  const std::wstring path = app ? app->FindPropertyLibrary(library) : std::wstring();
  if (path.empty()) {
    why = L"the property library " + library + L" is not installed";
    return std::nullopt;
  }
  std::wstring error;
  const auto properties = GetPropertiesListFromLib(path, &error);
  const auto found = std::find_if(properties.begin(), properties.end(),
                                  [id](const LibraryProperty& p) { return p.id == static_cast<NumericId>(id); });
  if (found == properties.end()) {
    // An error from reading the file takes precedence, because an empty list then says nothing
    // about whether the property exists.
    why = error.empty() ? L"the property library " + library + L" has no property " + std::to_wstring(id) : error;
    return std::nullopt;
  }
  return CachedProperty{library, *found};
}

}  // namespace

CachedPropertyPtr CheckDocumentCashByProperty(const std::wstring& library, std::int64_t id,
                                              const IZelkorDocument3DPtr& document, bool add, bool report) {
  if (!document) return nullptr;
  const std::wstring key = CacheKey(library, id);
  // A stored entry that does not read counts as a miss, so with add set the library is searched
  // and Keep writes the definition again under the same key.
  if (const auto stored = ReadObjectFromStorage(document, kCacheStorage, key))
    if (auto entry = ReadEntry(key, *stored)) return std::make_shared<const CachedProperty>(std::move(*entry));
  if (!add) return nullptr;
  std::wstring why;
  auto entry = FromLibrary(library, id, why);
  if (!entry) {
    Note(L"property cache: " + why);
    if (report) Error(why);
    return nullptr;
  }
  Keep(document, *entry);
  return std::make_shared<const CachedProperty>(std::move(*entry));
}

// Works on the active document; the untyped pointer is ignored. Without an active document the
// other overload gets an empty pointer and returns null.
CachedPropertyPtr CheckDocumentCashByProperty(const std::wstring& library, std::int64_t id, void*, bool add,
                                              bool report) {
  return CheckDocumentCashByProperty(library, id, IZelkorDocument3DPtr(GetActiveZelkorDocument()), add, report);
}

std::vector<CachedProperty> GetDocumentPropertyCache(const IZelkorDocument3DPtr& document) {
  std::vector<CachedProperty> entries;
  const IUserDataStoragePtr store = document ? document->GetUserDataStorage(kCacheStorage, false) : nullptr;
  if (!store) return entries;
  for (const auto& key : store->GetKeys())
    if (const auto value = store->GetValue(key))
      if (auto entry = ReadEntry(key, *value)) entries.push_back(std::move(*entry));
  return entries;
}

}  // namespace ZelkorAppl
