// The holes and fastenings entries while the feature is not built.
#include "holes_fastenings/HoleFasteningEntries.h"

void CreateHoleGroup(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateHoleGroup", ptCreateHole); }
void CreateFastenings(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateFastenings", ptCreateFasteningElement); }
