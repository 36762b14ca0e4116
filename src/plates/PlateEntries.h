#pragma once
// What the plug-in core calls in the plates, belts and bladings feature: the
// factories of its commands and the property sheets of its objects. Until the
// feature is built they only note that they were asked for (NotBuilt.cpp);
// the feature replaces both files.
#include <memory>

#include "core/NotBuilt.h"
#include "plates/PlateStructLibProperties.h"

class ShapeMng;

void CreatePlateStruct(std::shared_ptr<ShapeMng> mng);
void CreateSpecialBlading(std::shared_ptr<ShapeMng> mng);
void CreateBeltStruct(std::shared_ptr<ShapeMng> mng);
void CreateSurfacePlate(std::shared_ptr<ShapeMng> mng);

FERROLAN_NOT_BUILT_SHEET(BeltLibProperties);

// The special blading: its command (BladingEntries.cpp) and property sheet.
#include "plates/SpecialBladingLibProperties.h"
