#include "StepText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include <iconv.h>

namespace ifccore {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::optional<std::uint32_t> HexAt(std::string_view text, std::size_t at, std::size_t digits) {
  if (at + digits > text.size())
    return std::nullopt;
  std::uint32_t value = 0;
  for (std::size_t i = at; i < at + digits; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0)
      return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return value;
}

// The upper halves of the code pages \PA\ to \PI\ (ISO 8859-1 to -9), as
// the system's converter gives them; 0 where a page has no character.
using UpperHalf = std::array<char32_t, 128>;

UpperHalf UpperHalfOf(int part) {
  UpperHalf half{};
  const std::string name = "ISO-8859-" + std::to_string(part);
  iconv_t convert = iconv_open("UTF-32LE", name.c_str());
  if (convert == reinterpret_cast<iconv_t>(-1))
    return half;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    char in = static_cast<char>(byte);
    unsigned char out[4] = {};
    char* inAt = &in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    if (iconv(convert, &inAt, &inLeft, &outAt, &outLeft) != static_cast<std::size_t>(-1) && outLeft == 0)
      half[byte - 0x80] = out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24;
  }
  iconv_close(convert);
  return half;
}

// The character of byte (0x80..0xFF) in code page `page` (0 for \PA\);
// none where the page has none.
std::optional<char32_t> CodePageCharacter(int page, unsigned char byte) {
  if (page == 0)
    return byte;  // ISO 8859-1 is the first 256 characters
  static const std::array<UpperHalf, 9> kPages = [] {
    std::array<UpperHalf, 9> pages{};
    for (int part = 2; part <= 9; ++part)
      pages[part - 1] = UpperHalfOf(part);
    return pages;
  }();
  const char32_t character = kPages[page][byte - 0x80];
  if (character == 0)
    return std::nullopt;
  return character;
}

bool IsSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The character a UTF-8 sequence starting at `at` stands for, and its length
// in bytes; none for a byte that starts no well-formed sequence (a lone
// continuation byte, a sequence cut short, an overlong form, a surrogate).
std::optional<std::pair<char32_t, std::size_t>> Utf8At(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size())
    return std::nullopt;
  std::uint32_t point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return std::nullopt;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kLeast[length] || point > 0x10FFFF || IsSurrogate(point))
    return std::nullopt;
  return std::pair(static_cast<char32_t>(point), length);
}

// Reads the text between its quotes, escape by escape.
class Decoder {
public:
  explicit Decoder(std::string_view written) : m_in(written) {}

  StepText Run() {
    while (m_at < m_in.size()) {
      const char c = m_in[m_at];
      if (c == '\\') {
        Escape();
      } else {
        if (c == '\'' && m_at + 1 < m_in.size() && m_in[m_at + 1] == '\'')
          ++m_at;  // a doubled quote stands for one
        if (static_cast<unsigned char>(c) < 0x80) {
          m_out.text += static_cast<char32_t>(c);
          ++m_at;
        } else {
          Unescaped();
        }
      }
    }
    return std::move(m_out);
  }

private:
  bool At(std::string_view what) const { return m_in.compare(m_at, what.size(), what) == 0; }

  void Escape() {
    if (At("\\\\")) {
      m_out.text += U'\\';
      m_at += 2;
    } else if (At("\\S\\") && m_at + 3 < m_in.size() && m_in[m_at + 3] >= ' ' && m_in[m_at + 3] <= '~') {
      UpperHalfCharacter(static_cast<unsigned char>(m_in[m_at + 3] + 0x80));
    } else if (At("\\P") && m_at + 3 < m_in.size() && m_in[m_at + 2] >= 'A' && m_in[m_at + 2] <= 'I' &&
               m_in[m_at + 3] == '\\') {
      m_page = m_in[m_at + 2] - 'A';  // the code page of the \S\ after it
      m_at += 4;
    } else if (At("\\X\\") && HexAt(m_in, m_at + 3, 2)) {
      m_out.text += static_cast<char32_t>(*HexAt(m_in, m_at + 3, 2));
      m_at += 5;
    } else if (At("\\X2\\")) {
      Units(4, "\\X2\\");
    } else if (At("\\X4\\")) {
      Units(8, "\\X4\\");
    } else {
      Fault(m_at + 1 == m_in.size() ? "it ends in a backslash that starts no escape (\\\\ writes one)"
                                    : "a backslash starts no escape there (\\\\ writes one)");
    }
  }

  // \S\c: the character of byte c + 0x80 in the text's code page; a byte
  // the page leaves empty is kept as written and named.
  void UpperHalfCharacter(unsigned char byte) {
    const std::optional<char32_t> character = CodePageCharacter(m_page, byte);
    if (!character)
      return Fault("the escape \\S\\ stands for no character of the code page ISO 8859-" +
                   std::to_string(m_page + 1));
    m_out.text += *character;
    m_at += 4;
  }

  // \X2\ or \X4\: groups of hex digits up to \X0\; each group a UTF-16 unit
  // (a surrogate pair one character) or a code point.
  void Units(std::size_t digits, const char* name) {
    const std::size_t start = m_at;
    std::size_t at = m_at + 4;
    std::u32string read;
    for (;;) {
      if (m_in.compare(at, 4, "\\X0\\") == 0)
        break;
      const std::optional<std::uint32_t> unit = HexAt(m_in, at, digits);
      if (!unit) {
        m_at = start;
        return Fault(std::string("the escape ") + name + " is not closed by \\X0\\ after its groups of " +
                     std::to_string(digits) + " hex digits");
      }
      at += digits;
      std::uint32_t point = *unit;
      if (digits == 4 && point >= 0xD800 && point <= 0xDBFF) {
        const std::optional<std::uint32_t> low = HexAt(m_in, at, 4);
        if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
          point = 0x10000 + ((point - 0xD800) << 10) + (*low - 0xDC00);
          at += 4;
        }
      }
      if (IsSurrogate(point) || point > 0x10FFFF) {
        m_at = start;
        return Fault(std::string("the escape ") + name + " holds " + std::string(m_in.substr(at - digits, digits)) +
                     ", which is no character");
      }
      read += static_cast<char32_t>(point);
    }
    m_out.text += read;
    m_at = at + 4;
  }

  // A character beyond ASCII written as it is: exporters write UTF-8 there
  // (as the exchange format's later edition allows); a byte that is no UTF-8
  // reads as U+FFFD and is named.
  void Unescaped() {
    if (const auto character = Utf8At(m_in, m_at)) {
      m_out.text += character->first;
      m_at += character->second;
      return;
    }
    if (m_out.fault.empty())
      m_out.fault = "a byte beyond ASCII that is no character of UTF-8 is read as U+FFFD";
    m_out.text += kReplacement;
    ++m_at;
  }

  // Keeps the backslash as written and names the first fault.
  void Fault(const std::string& what) {
    if (m_out.fault.empty())
      m_out.fault = what;
    m_out.text += U'\\';
    ++m_at;
  }

  std::string_view m_in;
  std::size_t m_at = 0;
  int m_page = 0;  // each text starts in ISO 8859-1
  StepText m_out;
};

void AppendHex(std::string& out, std::uint32_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

StepText DecodeStepText(std::string_view written) { return Decoder(written).Run(); }

std::string RewriteTexts(std::string_view statement, std::string& fault) {
  std::string out;
  out.reserve(statement.size());
  for (std::size_t at = 0; at < statement.size();) {
    const char c = statement[at];
    if (c == '/' && statement.compare(at, 2, "/*") == 0) {
      const std::size_t close = statement.find("*/", at + 2);
      const std::size_t end = close == std::string_view::npos ? statement.size() : close + 2;
      out.append(statement.substr(at, end - at));
      at = end;
    } else if (c == '\'') {
      // The quote that ends it: one not doubled.
      std::size_t close = at + 1;
      for (; close < statement.size(); ++close) {
        if (statement[close] != '\'')
          continue;
        if (close + 1 < statement.size() && statement[close + 1] == '\'') {
          ++close;
          continue;
        }
        break;
      }
      const std::string_view written = statement.substr(at + 1, close - at - 1);
      StepText text = DecodeStepText(written);
      if (fault.empty() && !text.fault.empty()) {
        std::size_t cut = std::min<std::size_t>(written.size(), 40);
        while (cut < written.size() && cut > 0 && (static_cast<unsigned char>(written[cut]) & 0xC0) == 0x80)
          --cut;  // on a whole character
        const std::string shown = std::string(written.substr(0, cut)) + (cut < written.size() ? "..." : "");
        fault = "the text '" + shown + "' is read as written: " + text.fault;
      }
      out += '\'';
      out += LibraryText(text.text);
      if (close < statement.size())
        out += '\'';
      at = close + 1;
    } else {
      out += c;
      ++at;
    }
  }
  return out;
}

std::wstring WideOfUtf8(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      wide += static_cast<wchar_t>(byte);
      ++at;
    } else if (const auto character = Utf8At(text, at)) {
      wide += static_cast<wchar_t>(character->first);
      at += character->second;
    } else {
      wide += static_cast<wchar_t>(kReplacement);
      ++at;
    }
  }
  return wide;
}

std::string LibraryText(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  bool inX2 = false;
  const auto unit = [&](std::uint32_t value) {
    if (!inX2)
      out += "\\X2\\";
    inX2 = true;
    AppendHex(out, value, 4);
  };
  for (const char32_t c : text) {
    const bool plain = c >= 0x20 && c < 0x7F && c != U'\\';
    if (inX2 && plain) {
      out += "\\X0\\";
      inX2 = false;
    }
    if (c == U'\'') {
      out += "''";
    } else if (plain) {
      out += static_cast<char>(c);
    } else if (c > 0xFFFF || c == kBeyondBasicPlane) {
      unit(kBeyondBasicPlane);
      unit(kBeyondBasicPlaneUnits + (static_cast<std::uint32_t>(c) >> 11));
      unit(kBeyondBasicPlaneUnits + (static_cast<std::uint32_t>(c) & 0x7FF));
    } else {
      unit(static_cast<std::uint32_t>(c));
    }
  }
  if (inX2)
    out += "\\X0\\";
  return out;
}

}  // namespace ifccore
