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

// Whether what the object belongs to (a face's or body's object) is the
// object numbered 'number', or its record, or the record of an object it
// refers to (and so on), refers to it: an object that takes such a one as
// something it stands on would stand on itself.
bool StandsOn(const IZelkorDocument3DPtr& document, const IModelObjectPtr& object, std::uint32_t number);
// The same for another object (false without one, or for one not yet in
// the document: a command's object still being made).
bool StandsOn(const IZelkorDocument3DPtr& document, const IModelObjectPtr& object, const IModelObjectPtr& other);

}  // namespace ZelkorAppl
