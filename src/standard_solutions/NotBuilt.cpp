// The save entry of the standard solutions while it is not built (the apply
// command is in vp_StandartSolution.cpp, the copy commands in copying/).
#include "standard_solutions/StandardSolutionEntries.h"

#include "core/NotBuilt.h"

void SaveStandartSolution(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"SaveStandartSolution", ptSaveStandartSolution);
}
