// The IFC import entry while it is not built.
#include "import/ImportEntries.h"

#include "core/NotBuilt.h"

void RunLoadStructuresByIFC(std::shared_ptr<ShapeMng>, FerrolanProcessType kind) {
  NoteNotBuilt(L"RunLoadStructuresByIFC", kind);
}
