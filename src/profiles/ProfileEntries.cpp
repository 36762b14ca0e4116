// The metal-profile entries while the profile commands are not built. The
// profile feature owns this file and replaces it.
#include "profiles/ProfileEntries.h"

void CreateMetalStructByCurve(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateMetalStructByCurve", ptMetalStructByCurve);
}
void CreateMetalStructByPointAndVector(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateMetalStructByPointAndVector", ptMetalStructByPointAndVector);
}
void CreateMetalStructByTwoPoints(std::shared_ptr<ShapeMng>) {
  NoteNotBuilt(L"CreateMetalStructByTwoPoints", ptMetalStructByTwoPoints);
}
void CreateMetalStructByGnx(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateMetalStructByGnx", ptMetalStructByGnx); }
