#pragma once
// Through holes and openings cut out of a solid without the general boolean.

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <optional>

namespace gemkern::detail {

// A cut of many tools of which the through openings were made directly.
struct ThroughHoleCut {
  TopoDS_Shape shape;         // the solid less those openings
  TopTools_ListOfShape made;  // the tools made so, in their order
  TopTools_ListOfShape rest;  // the tools still to cut, in their order
};

// The solid (the first operand of a cut, a shape of one solid) less those of
// the tools that can be cut out of it where they lie alone:
// - a through opening: a prism (an outline of one loop moved square to its
//   plane: a cylinder, a cut-out) that enters the solid through one planar
//   face square to it and leaves through another, its outline within those
//   faces, and keeps clear of every other face of the solid and of every
//   other tool; made as the boolean makes it (its outline in each face, its
//   walls between them);
// - a group of tools that meet one another (a hole and its countersinks or
//   counterbore, holes that overlap) or any other tool, whose part within the
//   solid lies between one or two parallel planar faces, clear of every
//   other face and tool: cut by a boolean of its own from a box of that slab
//   of the solid round it, its walls and their outlines on those faces taken
//   into the solid; a group of more than half the tools is left to the
//   boolean, and one whose result there falls in pieces (islands cut free
//   of the solid) leaves the whole cut to it (nullopt).
// At a cost in proportion to the tools, where the boolean and the full check
// of a face of N holes grow faster than N; valid as made. The other tools
// are left to the boolean. nullopt when fewer tools than make it worth it
// can be cut so.
std::optional<ThroughHoleCut> CutThroughHoles(const TopoDS_Shape& solid, const TopTools_ListOfShape& tools);

} // namespace gemkern::detail
