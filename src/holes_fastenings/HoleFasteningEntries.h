#pragma once
// What the plug-in core calls in the holes and fastenings feature: the
// factories of its commands and the property sheet of a hole group.
#include <memory>

#include "holes_fastenings/HoleGroupLibsProperties.h"

class ShapeMng;

void CreateHoleGroup(std::shared_ptr<ShapeMng> mng);
void CreateFastenings(std::shared_ptr<ShapeMng> mng);

