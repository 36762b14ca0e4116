#pragma once
// Property libraries (".vqz"): the properties a library defines, each with
// its numeric id, name and value type. A library file is XML (UTF-8):
//   <PropertyLibrary>
//     <Property id="285963837654" name="Order" type="3"/>
//   </PropertyLibrary>
// with ids from 1 to 2^63 - 1 and types 1 (integer), 2 (real) or 3 (text).
#include <string>
#include <vector>

#include "zkapi/properties.h"

namespace ZelkorAppl {

struct LibraryProperty {
  NumericId id = 0;
  std::wstring name;
  zkPropertyTypeEnum type = zkPropertyTypeUnknown;
  bool operator==(const LibraryProperty&) const = default;
};

// The properties of a library file, in file order. A file that cannot be
// read or is not a library of this form gives an empty list and says why in
// error; an entry with a missing or out-of-range id, no name or an unknown
// type is left out.
std::vector<LibraryProperty> GetPropertiesListFromLib(const std::wstring& path, std::wstring* error = nullptr);

}  // namespace ZelkorAppl
