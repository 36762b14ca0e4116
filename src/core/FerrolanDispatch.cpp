#include "core/Ferrolan.h"

// Command and property-sheet dispatch land with the command table.
void RunCommand(int /*comm*/, zkRunCommandModeEnum /*mode*/) {}

zkapi::ILibraryPropertiesObject* GetLibraryPropertiesObject(zkapi::SmartPtr<zkapi::IZelkorAPIObject> /*editingObject*/) {
  return nullptr;
}
