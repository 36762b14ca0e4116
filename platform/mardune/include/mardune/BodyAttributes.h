#pragma once
// Named text attributes of a body (a typesize name an import gives it, ...),
// kept per body beside its properties in the record of the object that made
// it: "attribute|<name>|<result number>".
#include <string>

#include "zkapi/zkapi.h"
#include "zkapi/model.h"

namespace ZelkorAppl {

void SetStrAttrToBody(const IBodyPtr& body, const std::wstring& name, const std::wstring& value);
// False (value unchanged) when the body has no such attribute.
bool GetStrAttrFromBody(const IBodyPtr& body, const std::wstring& name, std::wstring& value);

}  // namespace ZelkorAppl
