#pragma once
// Specific points as references (copying of structures) and as values of the
// panel's base-point control.
#include "mardune/FrameworkEnums.h"
#include "mardune/ShapeReferences.h"
#include "zkapi/zkapi.h"

// A plain reference to an object.
ShapeBaseReferencePtr CreateShapeBaseReference(IAPIObjectPtr refObj);
// A reference to a specific point of an object; buttType: at its beginning end.
ShapeBaseReferencePtr CreateShapeSpecificPointReference(IAPIObjectPtr refObj, SpecificPointType pointType,
                                                        bool buttType);

// Both conversions are total: what has no counterpart becomes sp_Unknown or
// zkTPUndefined. The weight centre shows as the centre of the table.
SpecificPointType ConvertBasePointControlValueToSpecificPoint(zkTablePointEnum value);
zkTablePointEnum ConvertSpecificPointToBasePointControlValue(SpecificPointType point);
