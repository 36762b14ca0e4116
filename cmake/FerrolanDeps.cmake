# Third-party packages, all from Debian (scripts/setup installs them).
find_package(OpenCASCADE REQUIRED CONFIG)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(pugixml REQUIRED CONFIG)
