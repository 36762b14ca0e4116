#include "IFC/XmlText.h"

#include <cmath>
#include <cstdint>
#include <sstream>

namespace xmltext {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

void AppendUtf8(std::string& out, char32_t c) {
  if (!IsScalarValue(c))
    c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Length of the sequence a lead byte opens (0 for a byte that cannot lead)
// and the bits the lead byte contributes.
int SequenceLength(unsigned char lead, char32_t& bits) {
  if (lead < 0x80) { bits = lead; return 1; }
  if ((lead & 0xE0) == 0xC0) { bits = lead & 0x1F; return 2; }
  if ((lead & 0xF0) == 0xE0) { bits = lead & 0x0F; return 3; }
  if ((lead & 0xF8) == 0xF0) { bits = lead & 0x07; return 4; }
  return 0;
}

// Decodes one character at pos and moves pos past it; a broken sequence
// gives the replacement character and moves one byte on.
char32_t DecodeUtf8(const std::string& text, std::size_t& pos) {
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = 0;
  const int length = SequenceLength(static_cast<unsigned char>(text[pos]), c);
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[pos + k]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return kReplacement;
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += length;
  return c < kSmallest[length] || !IsScalarValue(c) ? kReplacement : c;
}

}  // namespace

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t c : text)
    AppendUtf8(out, static_cast<char32_t>(static_cast<std::uint32_t>(c)));
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();)
    out += static_cast<wchar_t>(DecodeUtf8(text, pos));
  return out;
}

std::wstring PrintDocument(const pugi::xml_document& doc) {
  std::ostringstream stream;
  doc.print(stream, "\t", pugi::format_indent);
  return FromUtf8(stream.str());
}

pugi::xml_node ParseFirstElement(const std::wstring& text, pugi::xml_document& doc) {
  const std::string utf8 = ToUtf8(text);
  if (!doc.load_buffer(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8))
    return {};
  const pugi::xml_node first = doc.first_child();
  return first.type() == pugi::node_element ? first : pugi::xml_node();
}

double ReadDouble(const pugi::xml_node& node, const char* name, double def) {
  const double value = node.attribute(name).as_double(def);
  return std::isfinite(value) ? value : def;
}

std::wstring ReadText(const pugi::xml_node& node, const char* name) {
  return FromUtf8(node.attribute(name).as_string());
}

}  // namespace xmltext
