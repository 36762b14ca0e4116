#pragma once
// The ":N" index the model gives objects of one name ("Plate:1", "Plate:2"),
// read and given in one place (with IndexName and NextEntityIndex of
// ObjectProperties.h). A name given an index is taken whole: a colon it holds
// itself (the year of a standard, "EN 10365:2017") is no index, only the last
// ":N" is.
#include <string>

#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace ZelkorAppl {

// The name without its index (":" and up to nine digits at the end).
std::wstring NameWithoutIndex(const std::wstring& name);

// Names an object of a part "<its name>:<index>", its name taken whole: the
// index it had when its name was that before, else the next free index among
// the part's other objects of its type (its own old index no longer counts),
// as a document opened from its file numbers it.
void GiveIndexedName(const IModelObjectPtr& object);

}  // namespace ZelkorAppl
