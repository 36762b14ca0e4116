#pragma once
// The picture of a fragment, as a slide box of a panel shows it: its
// contour at the default values, as a thin plate seen from the front and a
// little from above.
#include <string>

#include "zkapi/zkapi.h"
// after zkapi.h, which includes it once the host API is whole
#include "zkapi/panel.h"

namespace mardune {

// An empty picture, with the reason, for a file that is no fragment.
zkapi::Picture FragmentPicture(const std::wstring& path, std::wstring* why = nullptr);

}  // namespace mardune
