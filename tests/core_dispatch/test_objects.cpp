/*
 * Gives the tests a buildable box and a command that runs as a real host process. The box builder
 * is registered for as long as a BoxKind lives, so one must exist before AddBox is called. The
 * command's hooks record what the base class hands them, for the tests to read afterwards.
 */
#include "test_objects.h"

#include "gemkern/SolidMaker.h"
#include "zkapi/builders.h"

namespace dispatch_test {

BoxKind::BoxKind() {
  zkapi::RegisterObjectBuilder(kBoxGuid, [](zkapi::IBuildContext& context) {
    auto solid = BoxSolid(MbPlacement3D(), 10.0, 20.0, 30.0);
    if (!solid) return false;
    context.AddResultBody(0, solid);  // a preview keeps the solid and gives no body
    return true;
  });
}

BoxKind::~BoxKind() { zkapi::UnregisterObjectBuilder(kBoxGuid); }

IModelObjectPtr AddBox(const SmartPtr<zkhost::HostDocument3D>& document) {
  IPartPtr part = document->GetWorkPart();
  IUserObject3DPtr object = part->CreateUserObject(kBoxGuid, 993);
  part->AddObject(object);
  return IModelObjectPtr(object);
}

void TestCommand::RunProcess() {
  IZelkorDocument3DPtr document = GetDocument();
  SetProcess(document->CreateProcess());
  AdviseProcess3DEvents();
  // A failed initialisation returns before the panel is attached and the process started; the
  // process itself is already created and advised by then.
  if (!InitProcessParam()) return;
  GetProcess()->SetPropertyManager(GetPropertyManager());
  StartProcess(false);
}

void TestCommand::ShowControls() {
  if (displayGroup) CreateDisplayGroupControls(phantomLink, showAllPhantoms);
}

void TestCommand::SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) {
  ++positionPoints;
  positionBody = body;
  positionBegin = begin;
  position = point;
}

void TestCommand::SetPhantomPoint(const MbCartPoint3D& point, const MbVector3D& /*direction*/) {
  ++phantomPoints;
  phantomPoint = point;
}

}  // namespace dispatch_test
