#pragma once
// The inputs a solid made from its inputs alone depends on (a sweep, a prism
// of polygons), as the key it is kept by (KeptSolids in KeptResults.h): its
// values written out, the placement it is made on (the first point its
// origin, the first three directions its axes X, Y and Z) and the points and
// directions the other inputs hold in space, which move with that placement.
// Values in a placement's own axes (a region, a plane curve) are written
// among the values. Empty values when an input cannot be written.

#include "KeptResults.h"

#include <gemkern/MbCurve3D.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbRegion.h>
#include <gemkern/SolidMaker.h>

namespace gemkern::detail {

OperationKey SweepInputs(const MbPlacement3D& place, const MbRegion& region, const MbCurve3D& path);
OperationKey SweepInputs(const MbPlacement3D& place, const MbPolygonRegion& region, const MbCurve3D& path);
OperationKey PrismInputs(const MbPlacement3D& place, const MbPolygonRegion& region, const MbVector3D& direction);

} // namespace gemkern::detail
