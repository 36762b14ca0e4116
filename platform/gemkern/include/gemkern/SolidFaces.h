#pragma once
// Counting a solid's faces as a reader of its shape sees them.
#include <cstddef>

#include <gemkern/MbSolid.h>

namespace mathFuncs {

// The solid's faces, those next to one another on one surface counted as
// one: a boolean along a face of another solid (an insulation cut from a
// drilled member whose face it lies on) can leave a face in pieces without
// changing the solid. The plain count where the faces cannot be merged.
std::size_t MergedFacesCount(const MbSolid& solid);

}  // namespace mathFuncs
