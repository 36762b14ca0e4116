#pragma once
// The framework's text conversions between the host's wide strings and UTF-8.
#include <filesystem>
#include <string>

namespace Converters {

// Invalid code points become U+FFFD.
std::string ToUtf8(const std::wstring& text);
// Invalid UTF-8 sequences become U+FFFD.
std::wstring FromUtf8(const std::string& text);
// File names are UTF-8 whatever the program's locale: a wide name made into
// a path and back without the locale's conversion, which fails on letters
// outside ASCII where the locale is "C".
std::filesystem::path ToPath(const std::wstring& name);
std::wstring FromPath(const std::filesystem::path& path);

}  // namespace Converters
