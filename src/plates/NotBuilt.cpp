// The plates, belts and bladings entries while the feature is not built.
#include "plates/PlateEntries.h"

void CreateBeltStruct(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateBeltStruct", ptCreateBelt); }
void CreateSurfacePlate(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateSurfacePlate", ptCreateSurfacePlate); }
