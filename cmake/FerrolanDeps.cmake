# Third-party packages, all from Debian (scripts/setup installs them).
find_package(OpenCASCADE REQUIRED CONFIG)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(pugixml REQUIRED CONFIG)
# The IFC object model and STEP reader (libifcplusplus-dev); Debian ships no
# CMake package for it. Its headers lie in the system's include folder.
find_path(IFCPP_INCLUDE_DIR ifcpp/model/BuildingModel.h REQUIRED)
find_library(IFCPP_LIBRARY IfcPlusPlus PATHS /usr/lib/ifcplusplus REQUIRED)
add_library(IfcPlusPlus::IfcPlusPlus UNKNOWN IMPORTED)
set_target_properties(IfcPlusPlus::IfcPlusPlus PROPERTIES
  IMPORTED_LOCATION ${IFCPP_LIBRARY})
