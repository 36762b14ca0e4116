#pragma once
// The texts of a STEP exchange file. Between its quotes a text writes a
// quote as two; a backslash starts an escape: \\ (one backslash), \S\c (the
// character c of the upper half of the code page), \Px\ (a code page), \X\hh
// (one character of ISO 8859-1), \X2\hhhh...\X0\ (UTF-16 units, a surrogate
// pair one character) and \X4\hhhhhhhh...\X0\ (code points).
//
// The IFC library ends a text at the first quote not doubled unless a
// backslash comes before it, and decodes the escapes only in part. The first
// pass therefore hands it every text rewritten (LibraryText) so that it reads
// each to its own end; the import undoes what the library leaves written
// (a doubled quote) and reads the characters beyond the basic plane.
#include <string>
#include <string_view>

namespace ifccore {

struct StepText {
  std::u32string text;  // the characters the text stands for
  // The first escape that does not read as one (kept in the text as
  // written), put in words; empty when every escape reads.
  std::string fault;
};

// The characters of a text as the file writes it between its quotes. Bytes
// beyond ASCII written as they are are read as UTF-8 (as exporters write
// them); a byte that is no UTF-8 is read as U+FFFD and named. \PA\ to
// \PI\ choose ISO 8859-1 to -9 for the \S\ after them (8859-1 at each text's
// start); a byte a page has no character for is named.
StepText DecodeStepText(std::string_view written);

// A note holding the file's own bytes, for the journal: UTF-8 read as
// such, a byte that is no UTF-8 as U+FFFD.
std::wstring WideOfUtf8(std::string_view text);

// The text as the library is to read it (without its quotes): printable
// ASCII but the backslash as it is, a quote doubled, every other character
// in \X2\. The library reads no character beyond the basic plane (it
// makes U+FFFD of a surrogate pair): such a character c (and the
// noncharacter U+FDD0 itself) is written as three: U+FDD0, then U+E000 plus
// the bits of c above the eleventh and U+E000 plus its eleven lowest bits.
inline constexpr char32_t kBeyondBasicPlane = 0xFDD0;
inline constexpr char32_t kBeyondBasicPlaneUnits = 0xE000;
std::string LibraryText(const std::u32string& text);

// The statement with each of its texts rewritten as LibraryText; the first
// text with an escape that does not read is named in fault (when empty).
std::string RewriteTexts(std::string_view statement, std::string& fault);

}  // namespace ifccore
