#pragma once
// The placement of the junction of two curves (docs/geometry.md, "Junction
// of two members").
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbPlacement3D.h>

namespace mathFuncs {

// The junction of two curves: the origin halfway between the closest points
// of the two curves, each curve's first and last piece taken as running on
// beyond its ends (a member that stops at another's face still meets its
// axis). X runs along the first curve at its closest point. Z is normal to
// both curves (X x the second curve's direction there); when the curves are
// parallel, Z is the part of the global Z across X (the global X when X is
// vertical). With upwards, Z is turned to point up (its global Z part not
// negative) by a half turn about X. False, place unchanged, when a curve has
// no length.
bool GetMiddlePlace(const MbCurve3D& first, const MbCurve3D& second, MbPlacement3D& place, bool upwards);

}  // namespace mathFuncs
