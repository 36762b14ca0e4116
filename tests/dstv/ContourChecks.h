#pragma once
// Checks of contours read from solids.
#include <vector>

#include "DSTV/NCData.h"

namespace dstvtest {

struct Corner {
  double x, q, w1 = 0, y1 = 0;
};

// The contour equals the corners as a cycle (same points in the same turning
// order, starting anywhere, weld values included), and every point carries
// the plane's letter, "u", a blank tool and radius 0.
void ExpectCycle(const DSTV::ContourParams& contour, const std::vector<Corner>& corners, const wchar_t* plane);

}  // namespace dstvtest
