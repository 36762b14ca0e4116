#pragma once
// How the commands turn an object with their manipulator: the snapped turn
// of a drag and the turn that lays an axis along a picked object.
#include <optional>

#include "gemkern/MbPlacement3D.h"
#include "zkapi/zkapi.h"

// The angle (degrees) after one rotate event of a drag. With Ctrl held the
// object turns half a turn (by the drag itself when it is a half turn);
// otherwise the turn snaps to the angle step (the framework's AllowDiskrete)
// and accumulated keeps the part of the drag the snapped turn has not
// followed, for the next event of the same drag.
double SnappedManipulatorTurn(double current, double dragAngle, bool control, double step, double& accumulated);

// The angle (degrees) to give an object turned by current about the Z axis
// of place so that its X axis (axisX) or its Y axis runs along the object's
// direction: a curve's at its start, else a plane's X axis. Nullopt for an
// object without a direction.
std::optional<double> TurnAlongObject(const MbPlacement3D& place, double current, const IModelObjectPtr& object,
                                      bool axisX);
