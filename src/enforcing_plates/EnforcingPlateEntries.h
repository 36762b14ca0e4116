#pragma once
// What the plug-in core calls in the enforcing-plates feature (stiffening,
// knee and butt-knee plates): the factories of its commands and the property
// sheets of its objects.
#include <memory>

#include "enforcing_plates/EnforcePlateSheets.h"

class ShapeMng;

void CreateStiffeningPlate(std::shared_ptr<ShapeMng> mng);
void CreateKneePlate(std::shared_ptr<ShapeMng> mng);
void CreateButtKneePlate(std::shared_ptr<ShapeMng> mng);
