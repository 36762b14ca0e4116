#pragma once
// What the plug-in core calls in the profile-cutting feature (length change,
// cut by planes, joint cut, angle cut): the factories of its commands and the
// property sheets of its objects. Until the feature is built they only note
// that they were asked for (NotBuiltCutting.cpp); the feature replaces both.
#include <memory>

#include "core/NotBuilt.h"

class ShapeMng;

void CreateShapeLength(std::shared_ptr<ShapeMng> mng);
void CreateShapeCut(std::shared_ptr<ShapeMng> mng);
void CreateEditShapeCut(std::shared_ptr<ShapeMng> mng);
void CreateJointCut(std::shared_ptr<ShapeMng> mng);
void CreateShapeAngleCut(std::shared_ptr<ShapeMng> mng);

FERROLAN_NOT_BUILT_SHEET(ShapeOperationLengthLibProperties);
FERROLAN_NOT_BUILT_SHEET(JointCutLibProperties);
FERROLAN_NOT_BUILT_SHEET(AngleCutLibProperties);
FERROLAN_NOT_BUILT_SHEET(CuttingLibProperties);
