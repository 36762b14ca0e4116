#pragma once
// Round tools turned into the planes they all but lie in.

#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Shape.hxx>

namespace gemkern::detail {

// The tools of a cut of the solid, each round one (a hole, a countersink, a
// counterbore: cylinders and cones about one axis, its ends planes square to
// it) whose axis strays from the plane of one of the solid's planar faces by
// more than 1e-9 rad and less than 1e-5 turned to lie along it (along two
// such planes, along both), about the point of its axis nearest the middle
// of the solid's box; the others as they are. The boolean cuts a cylinder
// or cone so near a plane it crosses (a hole centred on a plate's edge,
// leaning a little) along a curve too long and flat for its tolerances, and
// takes too little or too much (the half holes left uncut). The tools of one
// axis turn alike, so a hole and its countersinks stay on one axis; a tool
// 12 mm long moves by less than 1e-4 mm.
TopTools_ListOfShape StraightenGrazingTools(const TopoDS_Shape& solid, const TopTools_ListOfShape& tools);

} // namespace gemkern::detail
