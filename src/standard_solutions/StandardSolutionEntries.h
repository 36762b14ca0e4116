#pragma once
// What the plug-in core calls in the standard-solution and copying feature:
// the factories of its commands. The copy entry takes the command kind
// (ptCopyStructuresByPoints or ptCopyStructuresByPlace) and is built
// (copying/CopyEntries.cpp), the save command too (vp_SaveStandartSolution.cpp).
// Until the apply command is built its entry only notes that it was asked
// for (NotBuilt.cpp).
#include <memory>

#include "core/FerrolanProcessType.h"

class ShapeMng;

void SaveStandartSolution(std::shared_ptr<ShapeMng> mng);
void CreateStandartSolution(std::shared_ptr<ShapeMng> mng);
void RunCopyStructures(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);
