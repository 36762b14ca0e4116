#pragma once
// What the plug-in core calls in the plates, belts and bladings feature: the
// factories of its commands and the property sheets of its objects.
#include <memory>

#include <string>

#include "core/FerrolanProcessType.h"
#include "mardune/BaseLibProperies.h"
#include "plates/PlateStructLibProperties.h"
// Surface plates and belts.
#include "plates/BeltLibProperties.h"

class ShapeMng;

void CreatePlateStruct(std::shared_ptr<ShapeMng> mng);
void CreateSpecialBlading(std::shared_ptr<ShapeMng> mng);
void CreateBeltStruct(std::shared_ptr<ShapeMng> mng);
void CreateSurfacePlate(std::shared_ptr<ShapeMng> mng);

// The special blading: its command (BladingEntries.cpp) and property sheet.
#include "plates/SpecialBladingLibProperties.h"
