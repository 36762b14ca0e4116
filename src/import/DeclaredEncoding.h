#pragma once
// The text of an XML file in the encoding its declaration names, as UTF-8
// for a parser that reads only the Unicode encodings and ISO-8859-1.
#include <optional>
#include <string>

namespace hullxml {

// Whether a parser reading UTF-8, UTF-16, UTF-32 and ISO-8859-1 can read the
// text: as it is when it starts with a byte order mark, holds no XML
// declaration or declares an encoding such a parser reads itself (utf8 left
// empty); turned into UTF-8, its declaration naming UTF-8, when it declares
// windows-1251, windows-1252, KOI8-R or IBM866 (utf8 holds it). False, with
// the reason naming the encoding, for any other declared encoding or a byte
// the declared one leaves unassigned.
bool ReadableText(const std::string& text, std::optional<std::string>& utf8, std::wstring& error);

}  // namespace hullxml
