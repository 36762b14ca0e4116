#pragma once
// A host with a 3D part for the sheet objects laid on faces: boxes to lay
// them on, and surface plates and belts made straight from their records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gemkern/MbCube.h"
#include "mardune/SharedBeltEditor.h"
#include "mardune/SheetParams.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"
#include "zkapi/host.h"

namespace sheets_test {

using zkapi::SmartPtr;

struct Host {
  Host() {
    ZelkorAppl::SetZelkor(*app);
    document = SmartPtr<zkhost::HostDocument3D>(app->NewDocument(zkDocumentPart));
  }
  ~Host() {
    while (!app->Documents().empty())
      app->CloseDocument(app->Documents().back());
    ZelkorAppl::ResetZelkor();
  }

  // A box in the model; its faces are 0 (x = min), 1 (x = max), 2 (y = min),
  // 3 (y = max), 4 (z = min) and 5 (z = max).
  IUserObject3DPtr AddBox(const MbCartPoint3D& corner, const MbVector3D& sizes) {
    IUserObject3DPtr box = zkapi::CreateBoxObject(*document->GetWorkPart(), corner, sizes);
    document->GetWorkPart()->AddObject(box);
    return box;
  }
  static zkapi::ObjectRef Face(const IUserObject3DPtr& box, int index) {
    for (const IBodyPtr& body : IFeaturePtr(box)->GetResultBodies())
      if (body) {
        zkapi::ObjectRef ref = IModelObjectPtr(body->GetFaces().front())->GetRef();
        ref.face = index;
        return ref;
      }
    return {};
  }
  IModelObjectPtr FaceObject(const IUserObject3DPtr& box, int index) { return document->FindObject(Face(box, index)); }

  // A new object of a kind, its record filled by fill, put into the model.
  template <class Fill>
  IUserObject3DPtr Add(const wchar_t* kind, int type, Fill fill) {
    IUserObject3DPtr object = document->GetWorkPart()->CreateUserObject(kind, type);
    fill(object->GetParameterObject());
    document->GetWorkPart()->AddObject(object);
    return object;
  }

  SmartPtr<zkhost::HostApplication> app = zkapi::MakeObject<zkhost::HostApplication>();
  SmartPtr<zkhost::HostDocument3D> document;
};

// The volume of an object's bodies (mm3) and their box.
inline double Volume(const IUserObject3DPtr& object) {
  double volume = 0.0;
  for (const IBodyPtr& body : IFeaturePtr(object)->GetResultBodies())
    if (const SPtr<MbSolid> solid = body ? zkapi::GetBodySolid(body) : nullptr)
      volume += solid->CalculateMassProperties().volume;
  return volume;
}

inline MbCube Bounds(const IUserObject3DPtr& object) {
  MbCube cube;
  for (const IBodyPtr& body : IFeaturePtr(object)->GetResultBodies())
    if (const SPtr<MbSolid> solid = body ? zkapi::GetBodySolid(body) : nullptr)
      cube.Include(solid->GetBoundingBox());
  return cube;
}

}  // namespace sheets_test
