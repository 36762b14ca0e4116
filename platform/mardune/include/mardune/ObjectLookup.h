#pragma once
// Finding what a stored reference names in the document a part or another
// object belongs to (documents number their objects each on its own).
#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace ZelkorAppl {

// The object a stored reference names in the document a part belongs to,
// or in the document another object belongs to (a reference of that
// object's record); none when it names nothing there.
IModelObjectPtr FindObjectInPart(const IPartPtr& part, const zkapi::ObjectRef& ref);
IModelObjectPtr FindObjectBeside(const IModelObjectPtr& object, const zkapi::ObjectRef& ref);

}  // namespace ZelkorAppl
