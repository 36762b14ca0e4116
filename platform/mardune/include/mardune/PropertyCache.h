#pragma once
// A document's property cache: the definitions (id, name, value type) of the
// library properties its objects carry, copied from the property libraries
// (".vqz") when an editor first needs them and kept in the document, so that
// the document describes its own properties wherever it is opened.
//
// The cache lives in the document's user-data storage "PropertyCache", one
// entry per property: key "<library file name>|<id>", value "<type>|<name>".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mardune/PropertyLibrary.h"
#include "zkapi/zkapi.h"

namespace ZelkorAppl {

struct CachedProperty {
  std::wstring library;  // the property library's file name, e.g. "Ferrolan.vqz"
  LibraryProperty property;
  bool operator==(const CachedProperty&) const = default;
};
using CachedPropertyPtr = std::shared_ptr<const CachedProperty>;

// The document's cached definition of property id of a library. When the
// cache lacks it and add is true, the definition is read from the library
// file (IApplication::FindPropertyLibrary) and kept. Empty when the cache
// lacks it and it is not added, or the library is not found or does not
// define the id; with report true the user is then told why.
CachedPropertyPtr CheckDocumentCashByProperty(const std::wstring& library, std::int64_t id,
                                              const IZelkorDocument3DPtr& document, bool add, bool report);
// The same for the active document, as a plug-in asks with its resource
// module instead of a document.
CachedPropertyPtr CheckDocumentCashByProperty(const std::wstring& library, std::int64_t id, void* resourceModule,
                                              bool add, bool report);

// What a document's cache holds, in the order the properties came.
std::vector<CachedProperty> GetDocumentPropertyCache(const IZelkorDocument3DPtr& document);

}  // namespace ZelkorAppl
