// The enforcing-plate entries while the feature is not built.
#include "enforcing_plates/EnforcingPlateEntries.h"

void CreateStiffeningPlate(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateStiffeningPlate", ptCreateStiffeningPlate);
}
void CreateKneePlate(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateKneePlate", ptCreateKneePlate); }
void CreateButtKneePlate(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateButtKneePlate", ptCreateButtKneePlate); }
