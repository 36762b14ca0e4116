#pragma once
// The framework's records of the ship-hull coordinate system (ZCS): its
// reference objects (frames, buttocks, waterlines, other planes and meshes)
// and a point given by two such planes and offsets from them. This host has
// no ship-hull coordinate system: the records are carried as the framework
// declares them, and the editors' name questions about ZCS objects answer the
// default name.
#include <string>

#include "gemkern/SPtr.h"

namespace zcsEquipment {

// The name an editor gives a ZCS object unless it knows better.
inline constexpr const wchar_t* kDefaultObjectName = L"ZCS Object";

enum zcsObjType : int {
  kot_unknown = -1,
  kot_frame = 0,
  kot_buttock = 1,
  kot_waterLine = 2,
  kot_commonGeometry = 3,
  kot_mesh = 4,
  kot_meshPlane = 5,
  kot_last = 6,
};

enum zcsPlanesType : int {
  unknown = -1,
  Theoretical = 0,
  Practical = 1,
  Midship = 2,
  BasePlane = 3,
  CenterPlane = 4,
};

// A reference object of the coordinate system. A copy shares the geometric
// item (its use count is raised) and copies the id.
struct zcsObjectDescr {
  zcsObjType objectType = kot_unknown;
  std::wstring objectID;
  RefItemSPtr math;
  zcsPlanesType planesType = unknown;
};

}  // namespace zcsEquipment

namespace RefPointUtils {

// A point given by two reference planes and its offsets from them.
struct ZCSCoordData {
  zcsEquipment::zcsObjectDescr planeX;
  zcsEquipment::zcsObjectDescr planeY;
  double offsetX = 0.0;
  double offsetY = 0.0;
};

}  // namespace RefPointUtils

// The framework's parts of the enforcing-plate editors: what a plate editor
// answers about the ZCS planes its base faces may name.
class SharedBaseEnforcePlateEditor {
public:
  virtual ~SharedBaseEnforcePlateEditor() = default;
  // The name shown for a ZCS plane (the id is not used by default).
  virtual std::wstring GetZCSPLaneNameByID(const std::wstring& id) { return (void)id, zcsEquipment::kDefaultObjectName; }
};

class SharedButtKneePlateEditor {
public:
  virtual ~SharedButtKneePlateEditor() = default;
  // The name shown for a ZCS object (the id is not used by default).
  virtual std::wstring GetZCSObjNameByID(const std::wstring& id) { return (void)id, zcsEquipment::kDefaultObjectName; }
};
