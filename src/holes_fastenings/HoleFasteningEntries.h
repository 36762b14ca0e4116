#pragma once
// What the plug-in core calls in the holes and fastenings feature: the
// factories of its commands and the property sheet of a hole group. Until the
// feature is built they only note that they were asked for (NotBuilt.cpp);
// the feature replaces both.
#include <memory>

#include "core/NotBuilt.h"

class ShapeMng;

void CreateHoleGroup(std::shared_ptr<ShapeMng> mng);
void CreateFastenings(std::shared_ptr<ShapeMng> mng);

FERROLAN_NOT_BUILT_SHEET(HoleGroupLibsProperties);
