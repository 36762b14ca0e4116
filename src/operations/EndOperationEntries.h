#pragma once
// What the plug-in core calls in the profile end and edge operations feature
// (groove, chamfer, rounding, puncture, unstitch, patch): the factories of its
// commands and the property sheets of its objects.
#include <memory>

#include <string>

#include "core/FerrolanProcessType.h"
#include "mardune/BaseLibProperies.h"

class ShapeMng;

void CreateGroove(std::shared_ptr<ShapeMng> mng);
void CreateChamfer(std::shared_ptr<ShapeMng> mng);
void CreateRounding(std::shared_ptr<ShapeMng> mng);
void CreatePuncture(std::shared_ptr<ShapeMng> mng);
void CreateUnstitch(std::shared_ptr<ShapeMng> mng);
void CreatePatch(std::shared_ptr<ShapeMng> mng);

// The sheets of grooves, chamfers and roundings.
#include "operations/EndOperationLibProperties.h"
