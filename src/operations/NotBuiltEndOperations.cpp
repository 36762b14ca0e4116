// The end and edge operation entries while the feature is not built.
#include "operations/EndOperationEntries.h"

void CreatePuncture(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreatePuncture", ptCreatePuncture); }
void CreateUnstitch(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateUnstitch", ptCreateUnstitch); }
void CreatePatch(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreatePatch", ptCreatePatch); }
