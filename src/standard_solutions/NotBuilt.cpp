// The apply entry while it is not built (the save command is in
// vp_SaveStandartSolution.cpp, the copy commands in copying/).
#include "standard_solutions/StandardSolutionEntries.h"

#include "core/NotBuilt.h"

void CreateStandartSolution(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateStandartSolution", ptCreateStandartSolution);
}
