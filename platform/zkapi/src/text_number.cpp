#include "zkapi/text_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zkapi {
namespace {

// The text without one leading '+' (from_chars takes only '-'), empty when a
// sign follows it.
std::string_view WithoutPlus(std::string_view text) {
  if (text.empty() || text.front() != '+') return text;
  text.remove_prefix(1);
  return !text.empty() && (text.front() == '-' || text.front() == '+') ? std::string_view() : text;
}

// Only digits, signs, points and exponents: from_chars would also take
// "inf", "nan" and hexadecimal digits after them.
bool DecimalCharacters(std::string_view text) {
  return text.find_first_not_of("0123456789.+-eE") == std::string_view::npos;
}

}  // namespace

std::optional<double> TextNumber(std::string_view text) {
  text = WithoutPlus(text);
  if (text.empty() || !DecimalCharacters(text)) return std::nullopt;
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long> TextWholeNumber(std::string_view text) {
  text = WithoutPlus(text);
  if (text.empty()) return std::nullopt;
  long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

long TextLine(std::string_view text, std::ptrdiff_t offset) {
  const auto end = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size())));
  return 1 + static_cast<long>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

}  // namespace zkapi
