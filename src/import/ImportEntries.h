#pragma once
// What the plug-in core calls in the structure-import feature: the IFC and
// hull-model imports, each started with its command kind.
#include <memory>

#include "core/FerrolanProcessType.h"

class ShapeMng;

void RunLoadStructuresByIFC(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);
void RunLoadStructuresByAveva(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);
