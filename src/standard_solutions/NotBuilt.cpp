// The standard-solution entries while the feature is not built (the copy
// commands are in copying/).
#include "standard_solutions/StandardSolutionEntries.h"

#include "core/NotBuilt.h"

void SaveStandartSolution(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"SaveStandartSolution", ptSaveStandartSolution);
}
void CreateStandartSolution(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateStandartSolution", ptCreateStandartSolution);
}
