#pragma once
// Where a grid placement (a member standing on the crossing of two grid
// axes) puts its member.
#include <gemkern/MbPlacement3D.h>

class IfcGridPlacement;

namespace ifc::import4 {

// The placement at the crossing of the grid placement's two axes. In the
// grid's own system each axis is moved sideways by its offset (a positive
// one to the left of the axis as it runs) and the crossing of the moved axes
// is raised by the third offset; X runs towards the crossing the reference
// direction names, or along the direction it gives, or along the grid's X
// without one; Z is the grid's Z. The grid's placement then places it in
// the file. False, place unchanged, when it cannot be read: axes that are
// not straight lines or polylines of one grid, axes that do not cross, a
// grid not placed by a chain of local placements (or by one referring back
// to itself), or a reference direction along no direction.
bool getGridPlace(const IfcGridPlacement& grid, MbPlacement3D& place);

}  // namespace ifc::import4
