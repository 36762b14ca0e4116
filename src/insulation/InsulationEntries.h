#pragma once
// What the plug-in core calls in the insulation feature: the factories of its
// three commands (vp_Insulation.cpp) and the property sheets of its objects
// (InsulationLibProperties.h).
#include <memory>

#include "insulation/InsulationLibProperties.h"

class ShapeMng;

void CreateSurfaceInsulation(std::shared_ptr<ShapeMng> mng);
void CreateBodyInsulation(std::shared_ptr<ShapeMng> mng);
void CreateProfileInsulation(std::shared_ptr<ShapeMng> mng);
