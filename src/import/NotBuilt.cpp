// The structure-import entries while the feature is not built.
#include "import/ImportEntries.h"

#include "core/NotBuilt.h"

void RunLoadStructuresByIFC(std::shared_ptr<ShapeMng>, FerrolanProcessType kind) {
  NoteNotBuilt(L"RunLoadStructuresByIFC", kind);
}
void RunLoadStructuresByAveva(std::shared_ptr<ShapeMng>, FerrolanProcessType kind) {
  NoteNotBuilt(L"RunLoadStructuresByAveva", kind);
}
