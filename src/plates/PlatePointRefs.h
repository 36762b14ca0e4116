#pragma once
// A plate's point given as a specific point of a profile's butt: the
// profile's body is the point's reference, the butt and the point type are
// kept in the plate's record, and the point's coordinates (the plate is
// built from them) are where that point lies.
#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/ShapeEditor.h"

namespace plate_points {

// The point of the body's butt (begin: its beginning) of that type; the
// coordinates stay as they were when the body's points do not give it.
void SetSpecificPoint(const IPointOnSurfaceParamPtr& pos, const ShapeEditor& editor, const IBodyPtr& body, bool begin,
                      SpecificPointType type);
// The specific point kept for the plate's point (sp_Unknown when none), its
// butt through begin.
SpecificPointType GetSpecificPoint(const IPointOnSurfaceParamPtr& pos, bool& begin);
// The point is no longer a specific point (another point replaces it).
void Forget(const IPointOnSurfaceParamPtr& pos);

}  // namespace plate_points
