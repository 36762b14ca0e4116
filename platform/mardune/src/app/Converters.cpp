#include "mardune/Converters.h"

#include "zkapi/host.h"

namespace Converters {

std::string ToUtf8(const std::wstring& text) { return zkhost::ToUtf8(text); }

std::wstring FromUtf8(const std::string& text) { return zkhost::FromUtf8(text); }

}  // namespace Converters
