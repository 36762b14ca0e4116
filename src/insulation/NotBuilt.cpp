// The insulation entries while the feature is not built.
#include "insulation/InsulationEntries.h"

void CreateSurfaceInsulation(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateSurfaceInsulation", ptCreateSurfaceInsulation);
}
void CreateBodyInsulation(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateBodyInsulation", ptCreateBodyInsulation); }
void CreateProfileInsulation(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateProfileInsulation", ptCreateProfileInsulation);
}
