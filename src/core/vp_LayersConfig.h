#pragma once
// The layer-colour panel: the command (kind ptLayersConfiguration) that edits
// the layer names and colours per object kind and stores them in the document.
#include <memory>

class ShapeMng;

// The factory of the layer-colour command, started by the shape manager.
void CreateLayersConfiguration(std::shared_ptr<ShapeMng> mng);
