#pragma once
// The framework's reads of a number stored in a record, by the host's one
// reading of a stored number (zkapi::NumberOf: a whole number is one).
#include "zkapi/stored_number.h"

namespace mardune::msrecord {

using zkapi::NumberOf;

// The number under the key: the fallback when the key is missing or holds
// no finite number (NumberOf).
double GetDouble(const IUserParameters& record, const wchar_t* key, double fallback);

}  // namespace mardune::msrecord
