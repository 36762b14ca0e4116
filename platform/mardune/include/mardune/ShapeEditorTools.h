#pragma once
// Services of the framework's object editor beside its class: the phantom a
// click meets, and the colour of a body given to every work object.
#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbVector3D.h"
#include "mardune/ShapeEditor.h"

// The index of the work object whose shown phantom the ray (from the point
// along the direction) meets first: a click on a phantom; -1 when it meets
// none.
int GetPickBodyID(const ShapeEditor& editor, const MbCartPoint3D& point, const MbVector3D& direction);

// Every work object takes the colour a body shows (its colour source and
// colour); nothing changes without colour parameters.
void SetColorParam(ShapeEditor& editor, const IColorParamPtr& color);
