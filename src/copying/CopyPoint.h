#pragma once
// A point the user picked for copying: a point object of the model, or a
// specific point at one end of a profile. It gives its coordinates in the
// work part, its name for the command's panel, a reference to itself and the
// object to highlight.
#include <memory>
#include <string>

#include "gemkern/MbCartPoint3D.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ShapeReferences.h"
#include "zkapi/zkapi.h"

class CopyPoint {
public:
  // pointObj: the point object, or the profile body carrying the specific
  // point pointType (sp_Unknown for a point object); buttType: the point lies
  // at the beginning end of the profile.
  CopyPoint(IAPIObjectPtr pointObj, SpecificPointType pointType, bool buttType);
  explicit CopyPoint(const ShapeBaseReferencePtr& reference);

  // Takes the object (and, for a specific point, its type and end) of a
  // reference; an empty reference changes nothing. The build type stays.
  void Init(const ShapeBaseReferencePtr& reference);
  // The same point: for a specific point the same body, type and end; for a
  // point object the same object. An empty point equals nothing.
  bool operator==(const CopyPoint& other) const;

  // The point in the coordinates of the document's work part; false (the
  // point at the origin) when it has none.
  bool GetPoint(MbCartPoint3D& point, const IZelkorDocument3DPtr& document) const;
  // What the panel shows: the point object's name, or the body's name with
  // the number of the specific point.
  std::wstring GetName() const;
  ShapeBaseReferencePtr GetPointReference() const;
  // The point object (a specific point is not highlighted as an object).
  IModelObjectPtr GetHighlightObj() const;

  PointBuildingType m_pointBuildType = pb_Unknown;
  IAPIObjectPtr m_pointObj;
  SpecificPointType m_pointType = sp_Unknown;
  bool m_buttType = false;

private:
  void SetBuildType();
};

using CopyPointPtr = std::shared_ptr<CopyPoint>;
