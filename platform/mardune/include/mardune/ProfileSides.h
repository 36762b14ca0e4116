#pragma once
// The faces of a profile that the NC export reads, and the profile's own
// coordinate system (docs/geometry.md, "Faces the NC export reads").
#include <optional>
#include <string>

#include "gemkern/MbMatrix.h"
#include "gemkern/MbPlacement3D.h"
#include "mardune/ProfileBuilder.h"

namespace mardune {

// How the NC export reads a profile: as its section's standard position
// placed without a mirror. `outline` maps the standard position of the
// section's kind onto the outline its source gives (the unit matrix for a
// catalogue section, a turn or a reflection about the box's centre lines
// for an imported outline that lies otherwise), as a linear map.
//
// A profile whose section, so read, is placed as a mirror image (a mirrored
// profile, or an imported outline that is the mirror image of its kind's)
// is read turned by a reflection the outline maps onto itself (a channel's
// across its web's middle, an equal angle's across its heel's diagonal, an
// I section's across its web), so that it reads as the same bar placed
// turned; an outline that no such reflection keeps (an unequal angle) is
// read along its path from the end, as the same bar drawn the other way.
struct ProfileReading {
  MbMatrix toOutline;    // standard position -> the section's own coordinates
  bool fromEnd = false;  // X runs from the path's end to its start
};
ProfileReading ReadingOfProfile(const ProfileGeometry& geometry, const MbMatrix& outline = MbMatrix());

// The placement of a numbered side of the section's bounding rectangle in
// the standard position, as the profile is read: 1 top, 2 right, 3 left,
// 4 bottom, 5 the vertical middle line; for angles (section code "L" or
// "LU") 3 is the bottom and 4 the left side. X runs along the part as read,
// Z is the side's outward normal (for the middle line that of the left
// side), Y = Z x X across the side, and the origin is the side's end from
// which Y measures, where the part as read starts. Nullopt for other numbers.
std::optional<MbPlacement3D> ProfileSidePlacement(const ProfileGeometry& geometry, const std::wstring& sectionCode,
                                                  int side, const MbMatrix& outline = MbMatrix());

// Origin at the start of the path, X along the path, Y the "up" of the
// section as placed (turned by the rotation angle), Z = X x Y.
MbPlacement3D ProfileCoordSystem(const ProfileGeometry& geometry);

// The same as the profile is read: origin where the part as read starts, X
// along it, Y the standard position's "up" as placed, Z = X x Y.
MbPlacement3D ProfileReadingSystem(const ProfileGeometry& geometry, const MbMatrix& outline = MbMatrix());

}  // namespace mardune
