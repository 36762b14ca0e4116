#pragma once
// The faces of a profile that the NC export reads, and the profile's own
// coordinate system (docs/geometry.md, "Faces the NC export reads").
#include <optional>
#include <string>

#include "gemkern/MbPlacement3D.h"
#include "mardune/ProfileBuilder.h"

namespace mardune {

// The placement of a numbered side of the section's bounding rectangle at
// the start of the profile: 1 top, 2 right, 3 left, 4 bottom, 5 the vertical
// middle line; for angles (section code "L" or "LU") 3 is the bottom and 4
// the left side. X runs along the path, Z is the side's outward normal (for
// the middle line that of the left side), Y = Z x X across the side, and the
// origin is the side's end from which Y measures, at the start. Nullopt for
// other numbers.
std::optional<MbPlacement3D> ProfileSidePlacement(const ProfileGeometry& geometry, const std::wstring& sectionCode,
                                                  int side);

// Origin at the start of the path, X along the path, Y the "up" of the
// path's start frame, Z = X x Y.
MbPlacement3D ProfileCoordSystem(const ProfileGeometry& geometry);

}  // namespace mardune
