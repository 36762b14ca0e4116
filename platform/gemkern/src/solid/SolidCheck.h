#pragma once
// The full check of a shape.

#include <TopoDS_Shape.hxx>

namespace gemkern::detail {

// Whether the shape is valid by the exchange library's full analysis. A
// face of many wires (a plate of thousands of holes) is analysed with its
// outer wire and its holes a group at a time, the holes of a group those
// whose boxes meet (holes whose boxes are apart can neither cross nor hold
// one another), and the shells and solids on their own: the library
// compares every wire of a face with every other one, in time growing with
// the square of the holes.
bool ShapeIsValid(const TopoDS_Shape& shape);

} // namespace gemkern::detail
