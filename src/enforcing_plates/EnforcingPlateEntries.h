#pragma once
// What the plug-in core calls in the enforcing-plates feature (stiffening,
// knee and butt-knee plates): the factories of its commands and the property
// sheets of its objects. Until the feature is built they only note that they
// were asked for (NotBuilt.cpp); the feature replaces both.
#include <memory>

#include "core/NotBuilt.h"

class ShapeMng;

void CreateStiffeningPlate(std::shared_ptr<ShapeMng> mng);
void CreateKneePlate(std::shared_ptr<ShapeMng> mng);
void CreateButtKneePlate(std::shared_ptr<ShapeMng> mng);

FERROLAN_NOT_BUILT_SHEET(StiffeningPlateStructLibProperties);
FERROLAN_NOT_BUILT_SHEET(KneePlateStructLibProperties);
FERROLAN_NOT_BUILT_SHEET(ButtKneeLibProperties);
