// The hull-model import entry while it is not built.
#include "import/ImportEntries.h"

#include "core/NotBuilt.h"

void RunLoadStructuresByAveva(std::shared_ptr<ShapeMng>, FerrolanProcessType kind) {
  NoteNotBuilt(L"RunLoadStructuresByAveva", kind);
}
