#pragma once
// What the plug-in core calls in the metal-profile feature: the factories of
// the profile commands (started by the shape manager) and the property sheet
// of a selected profile (made by the property-sheet dispatch).
//
// The factories are in ProfileEntries.cpp; the commands they start are the
// vp_ classes of this folder.
#include <memory>

#include <string>

#include "core/FerrolanProcessType.h"
#include "mardune/BaseLibProperies.h"

class ShapeMng;

void CreateMetalStructByCurve(std::shared_ptr<ShapeMng> mng);
void CreateMetalStructByPointAndVector(std::shared_ptr<ShapeMng> mng);
void CreateMetalStructByTwoPoints(std::shared_ptr<ShapeMng> mng);
void CreateMetalStructByGnx(std::shared_ptr<ShapeMng> mng);

// The property sheet of a selected profile.
#include "profiles/MetalStructLibProperties.h"
