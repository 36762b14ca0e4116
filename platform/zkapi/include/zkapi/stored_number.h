#pragma once
// The one reading of a number stored in a record, for the host and every
// plug-in: a document written by hand or by another program reads the same
// wherever its numbers are read.
#include <optional>

#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/model.h"

namespace zkapi {

// A stored value as a number: a double, or a whole number read as one (a
// document written by hand or by another program may hold 300 for 300.0);
// nullopt for a value of another type (a text, a list, a flag).
std::optional<double> NumberOf(const ParamValue& value);

}  // namespace zkapi
