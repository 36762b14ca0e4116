#pragma once
// Round through holes cut out of a solid without the general boolean.

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

#include <optional>

namespace gemkern::detail {

// A cut of many tools of which the round through holes were made directly.
struct ThroughHoleCut {
  TopoDS_Shape shape;         // the solid less those holes
  TopTools_ListOfShape rest;  // the tools still to cut, in their order
};

// The solid (the first operand of a cut, a shape of one solid) less those of
// the tools that are round through holes: a cylinder between two planes
// square to its axis that enters the solid through one planar face square
// to it and leaves through another, its circles within those faces, and
// keeps clear of every other face of the solid and of every other such
// hole. Each is made as the boolean makes it (a circle in each face, the
// cylinder's wall between them), at a cost in proportion to the holes,
// where the boolean and the full check of a face of N holes grow faster
// than N; valid as made. The other tools are left to the boolean.
// nullopt when fewer tools than make it worth it are such holes.
std::optional<ThroughHoleCut> CutThroughHoles(const TopoDS_Shape& solid, const TopTools_ListOfShape& tools);

} // namespace gemkern::detail
