#pragma once
// The framework's text conversions between the host's wide strings and UTF-8.
#include <string>

namespace Converters {

// Invalid code points become U+FFFD.
std::string ToUtf8(const std::wstring& text);
// Invalid UTF-8 sequences become U+FFFD.
std::wstring FromUtf8(const std::string& text);

}  // namespace Converters
