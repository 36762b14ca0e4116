#include "mardune/Converters.h"

#include "zkapi/host.h"

namespace Converters {

std::string ToUtf8(const std::wstring& text) { return zkhost::ToUtf8(text); }

std::wstring FromUtf8(const std::string& text) { return zkhost::FromUtf8(text); }

std::filesystem::path ToPath(const std::wstring& name) { return std::filesystem::path(ToUtf8(name)); }

std::wstring FromPath(const std::filesystem::path& path) { return FromUtf8(path.string()); }

std::wstring ControlsAsBlanks(std::wstring text, std::wstring_view kept) {
  for (wchar_t& c : text) {
    if ((c < L' ' || c == 0x7F) && kept.find(c) == std::wstring_view::npos) c = L' ';
  }
  return text;
}

}  // namespace Converters
