// The plates, belts and bladings entries while the feature is not built.
#include "plates/PlateEntries.h"

void CreateSpecialBlading(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateSpecialBlading", ptCreateSpecBlading); }
