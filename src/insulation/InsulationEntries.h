#pragma once
// What the plug-in core calls in the insulation feature: the factories of its
// three commands (vp_Insulation.cpp) and the property sheets of its objects
// (not built yet: they only note that they were asked for).
#include <memory>

#include "core/NotBuilt.h"

class ShapeMng;

void CreateSurfaceInsulation(std::shared_ptr<ShapeMng> mng);
void CreateBodyInsulation(std::shared_ptr<ShapeMng> mng);
void CreateProfileInsulation(std::shared_ptr<ShapeMng> mng);

FERROLAN_NOT_BUILT_SHEET(SurfaceInsulationLibProperties);
FERROLAN_NOT_BUILT_SHEET(BodyInsulationLibProperties);
FERROLAN_NOT_BUILT_SHEET(ProfileInsulationLibProperties);
