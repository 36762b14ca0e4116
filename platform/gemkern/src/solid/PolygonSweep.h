#pragma once
// Polygons swept along a path of straight pieces, built face by face
// (internal to src/solid/).

#include <TopoDS_Shape.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <string>
#include <vector>

namespace gemkern::detail {

// The corners of each wire, in the wire's order, when every edge of every
// wire is a straight line; false when one is not.
bool StraightWireCorners(const std::vector<TopoDS_Wire>& wires, std::vector<std::vector<gp_Pnt>>& loops);

// The loops of a region (the outer one first, then its holes; corners of a
// region that bounds itself, as the region check passes it) lying across the
// first piece of a path of straight pieces (its vertices, no two alike) at
// its start, carried along the path into a closed solid mitred at every
// corner. Each loop side gives one plane face per piece; the pieces' faces
// meet on shared edges in the plane that bisects their corner, and the
// region is a face at either end, so nothing is sewn or split. The region
// travels as if turned at each corner by the smallest rotation.
//
// The solid is valid as made: a region that bounds itself meets each
// mitre plane in a region that bounds itself (a parallel projection along
// the piece, which only stretches), and every wall is a four-sided plane
// face whose sides along the piece have length, which is checked corner by
// corner. The region at the start is a face of its own plane, which the
// caller lets lean off square to the first piece by a tolerance angle.
// Null, with the reason, for a path that turns straight back, one whose
// corner folds a wall (a piece too short for the region's width at the
// turn), and one that comes back through the solid (the body along a piece
// overlapping the body along a later one). Time and memory grow with the
// loops' corners times the pieces, the look for a path coming back with the
// square of the pieces (their boxes; pieces that might meet are measured).
TopoDS_Shape MitredPolygonSweep(std::vector<std::vector<gp_Pnt>> loops, const std::vector<gp_Pnt>& vertices,
                                std::string& failure);

} // namespace gemkern::detail
