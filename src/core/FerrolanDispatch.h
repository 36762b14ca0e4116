#pragma once
// The special actions of the command dispatch (RunCommand in Ferrolan.h):
// the settings command, the commands of the two sibling application
// libraries and the NC export.
#include <memory>

#include "zkapi/zkapi.h"

class ShapeMng;

// The settings dialog over a copy of the manager's configuration; the copy
// is stored in the document only when the user confirms the dialog.
void RunConfigurationCommand(std::shared_ptr<ShapeMng> shapeManager);
// A command of the welding library ("Sutura3D/Sutura3D.zpx").
void RunWeldingCommand(int comm);
// A command of the wireframe library ("Latticor3D/Latticor3D.zpx").
void RunWireframeCommand(int comm);
// The NC export command on the manager's document.
void RunDSTVConverter(IZelkorDocument3DPtr doc, std::shared_ptr<ShapeMng> mng);
