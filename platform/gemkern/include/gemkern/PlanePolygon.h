#pragma once
// The plane of a polygon in space (IsPlanePolygon, in SolidMaker.h, tests
// that its points lie on it).

#include <gemkern/MbCartPoint3D.h>
#include <gemkern/MbVector3D.h>

#include <vector>

// The polygon's normal by the right-hand turn of its points (Newell's sum),
// as long as twice its area; as exact wherever the polygon lies in the model.
MbVector3D NewellNormal(const std::vector<MbCartPoint3D>& polygon);
