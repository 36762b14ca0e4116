#pragma once
// What the plug-in core calls in the metal-profile feature: the factories of
// the profile commands (started by the shape manager) and the property sheet
// of a selected profile (made by the property-sheet dispatch).
//
// Until the profile commands are built, these entries only note that they
// were asked for (ProfileEntries.cpp). The profile feature owns this header
// and ProfileEntries.cpp and replaces them with its own entries.
#include <memory>

#include "core/NotBuilt.h"

class ShapeMng;

void CreateMetalStructByCurve(std::shared_ptr<ShapeMng> mng);
void CreateMetalStructByPointAndVector(std::shared_ptr<ShapeMng> mng);
void CreateMetalStructByTwoPoints(std::shared_ptr<ShapeMng> mng);
void CreateMetalStructByGnx(std::shared_ptr<ShapeMng> mng);

// The property sheet of a selected profile.
#include "profiles/MetalStructLibProperties.h"
