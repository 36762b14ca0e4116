// The standard-solution and copying entries while the feature is not built.
#include "standard_solutions/StandardSolutionEntries.h"

#include "core/NotBuilt.h"

void SaveStandartSolution(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"SaveStandartSolution", ptSaveStandartSolution);
}
void CreateStandartSolution(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateStandartSolution", ptCreateStandartSolution);
}
void RunCopyStructures(std::shared_ptr<ShapeMng>, FerrolanProcessType kind) {
  NoteNotBuilt(L"RunCopyStructures", kind);
}
