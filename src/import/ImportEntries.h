#pragma once
// What the plug-in core calls in the structure-import feature: the IFC and
// hull-model imports, each started with its command kind. Until the feature
// is built they only note that they were asked for (NotBuilt.cpp); the
// feature replaces both.
#include <memory>

#include "core/FerrolanProcessType.h"

class ShapeMng;

void RunLoadStructuresByIFC(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);
void RunLoadStructuresByAveva(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);
