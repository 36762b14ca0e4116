// The profile-cutting entries while the feature is not built.
#include "operations/CuttingEntries.h"

// Each of the five cutting entries leaves the shape manager it receives unused and hands
// NoteNotBuilt its own name with a process-type constant; the edit entry passes ptEditShapeCut.
void CreateShapeLength(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateShapeLength", ptCreateShapeLength); }
void CreateShapeCut(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateShapeCut", ptCreateShapeCut); }
void CreateEditShapeCut(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateEditShapeCut", ptEditShapeCut); }
void CreateJointCut(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateJointCut", ptCreateJointCut); }
void CreateShapeAngleCut(std::shared_ptr<ShapeMng>) { NoteNotBuilt(L"CreateShapeAngleCut", ptCreateShapeAngleCut); }
