#pragma once
// Faces of the host's construction boxes, for tests that stand objects on them.
#include "zkapi/construction.h"
#include "zkapi/zkapi.h"

namespace test_support {

// The face of a box whose outward normal is +Z (z = 1) or -Z (z = -1); an
// empty reference when it has none.
inline zkapi::ObjectRef FaceWithNormal(const IUserObject3DPtr& box, double z) {
  for (const auto& body : IFeaturePtr(box)->GetResultBodies())
    for (const auto& face : body ? body->GetFaces() : std::vector<IFacePtr>()) {
      const auto plane = zkapi::PlaneOfObject(IModelObjectPtr(face));
      if (plane && plane->GetAxisZ().z * z > 0.99) return IModelObjectPtr(face)->GetRef();
    }
  return {};
}

}  // namespace test_support
