/*
 * Reads a stored parameter as a double if it holds a double or a 32-bit integer, else gives
 * nothing.
 */
#include "zkapi/stored_number.h"

namespace zkapi {

std::optional<double> NumberOf(const ParamValue& value) {
  if (const double* number = std::get_if<double>(&value))
    return *number;
  if (const std::int32_t* whole = std::get_if<std::int32_t>(&value))
    return static_cast<double>(*whole);
  return std::nullopt;
}

}  // namespace zkapi
