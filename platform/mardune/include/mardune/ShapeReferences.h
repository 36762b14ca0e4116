#pragma once
// References of the common utilities: an object a copied structure refers to,
// and a specific point at one end of a profile or plate.
#include <memory>

#include "gemkern/MbName.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/ProcessEnums.h"
#include "zkapi/zkapi.h"

class ShapeBaseReference {
public:
  virtual ~ShapeBaseReference() = default;

  ReferenceType m_refType = rt_base;
  IAPIObjectPtr m_refObj;  // the referenced object
  MbName m_name;           // the kernel name of the reference, empty when none
};

class ShapeSpecificPointReference : public ShapeBaseReference {
public:
  SpecificPointType m_pointType = sp_Unknown;
  bool m_buttType = false;  // true: the beginning end
};

using ShapeBaseReferencePtr = std::shared_ptr<ShapeBaseReference>;
