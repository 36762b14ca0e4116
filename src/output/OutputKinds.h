#pragma once
// The kind of the object that owns a body, as every production-output
// editor reads it.
#include <initializer_list>
#include <string>

#include "mardune/MetalStructParam.h"
#include "zkapi/zkapi.h"

// The object whose record describes the part a body is: the body's own
// object, or, for a piece that an unstitch split off a plate, that plate's
// object (the piece is a part of the plate's sheet and kind). Empty without
// an object.
IModelObjectPtr PartObjectOfBody(const IBodyPtr& body);
// The kind GUID of the body's model object; empty without one.
std::wstring KindOfBody(const IBodyPtr& body);
// Whether that kind is one of the given kinds (letter case ignored).
bool BodyIsOfKind(const IBodyPtr& body, std::initializer_list<const wchar_t*> kinds);
// The parameter object of the object (or of a body's model object); empty
// without one.
IAPIObjectPtr ParametersOf(const IAPIObjectPtr& object);
// The specification settings that an object of one of the kinds keeps in
// its record (the enforcing plates have no parameter interface of their own
// for them); empty for an object of any other kind.
ISpcSynchronizeParamPtr RecordSpcSettingsOfKind(const IAPIObjectPtr& object,
                                                std::initializer_list<const wchar_t*> kinds);
