// The two factories the IFC import asks the library for.
#include "IfcCoreReader.h"

extern "C" __attribute__((visibility("default"))) BuildingModel* CreateBuildingModel() {
  return new BuildingModel();
}

extern "C" __attribute__((visibility("default"))) ReaderSTEP* CreateReaderSTEP() {
  return new IfcCoreReader();
}
