#pragma once
// What the plug-in core calls in the profile end and edge operations feature
// (groove, chamfer, rounding, puncture, unstitch, patch): the factories of its
// commands and the property sheets of its objects. Until the feature is built
// they only note that they were asked for (NotBuiltEndOperations.cpp); the
// feature replaces both.
#include <memory>

#include "core/NotBuilt.h"

class ShapeMng;

void CreateGroove(std::shared_ptr<ShapeMng> mng);
void CreateChamfer(std::shared_ptr<ShapeMng> mng);
void CreateRounding(std::shared_ptr<ShapeMng> mng);
void CreatePuncture(std::shared_ptr<ShapeMng> mng);
void CreateUnstitch(std::shared_ptr<ShapeMng> mng);
void CreatePatch(std::shared_ptr<ShapeMng> mng);

FERROLAN_NOT_BUILT_SHEET(ChamferLibsProperties);
FERROLAN_NOT_BUILT_SHEET(GrooveLibsProperties);
FERROLAN_NOT_BUILT_SHEET(RoundingLibProperties);
