#pragma once
// The framework's text conversions between the host's wide strings and UTF-8.
#include <filesystem>
#include <string>
#include <string_view>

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

// The text with each control character (below U+0020, and DEL) as a blank,
// but for those in 'kept': a text written into a file, where a raw one would
// break a line or a field, or show as nothing at all.
std::wstring ControlsAsBlanks(std::wstring text, std::wstring_view kept = {});

}  // namespace Converters
