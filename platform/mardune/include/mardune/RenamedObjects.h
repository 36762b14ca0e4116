#pragma once
// Names of objects renamed in an edit: the index an object renamed after
// its new name takes (NextEntityIndex and SetIndexedName of
// ObjectProperties.h number new objects).

#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace ZelkorAppl {

// Names an object of a part IndexName(its name, the next free index among
// the part's other objects), their names read afresh: the name the object
// leaves does not count (a profile given another section and then its own
// again is ":1" again, not ":2").
void GiveNextIndex(const IModelObjectPtr& object);

}  // namespace ZelkorAppl
