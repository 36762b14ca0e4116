#pragma once
// The one reading of a number written as text in a file the user sets up (a
// reference book, a template, a settings file, a table): the whole text is
// the number, read the same whatever the process locale, so a unit, a
// decimal comma or a hexadecimal prefix is refused, never cut off.
#include <cstddef>
#include <optional>
#include <string_view>

namespace zkapi {

// A decimal number with a point and an optional sign and exponent ("50",
// "5.5", "-2", "+3", "1e3"); nullopt for anything else ("50mm", " 50",
// "1,5", "0x32", "nan", "1e400").
std::optional<double> TextNumber(std::string_view text);

// A whole number: digits with an optional sign ("7", "-2"); nullopt for
// anything else ("7.5", "1e2", " 7", "0x1A") and beyond the range of long.
std::optional<long> TextWholeNumber(std::string_view text);

// The line, counted from 1, of the byte at offset in a file's text (an XML
// node's offset_debug), for a reader that names where a bad value stands.
long TextLine(std::string_view text, std::ptrdiff_t offset);

}  // namespace zkapi
