// The factories of the profile commands, called by the shape manager. Each
// makes its command (on the object the host asks to edit, when there is one),
// starts it, and lets go: the framework keeps the command alive while the
// host runs it.
#include "profiles/ProfileEntries.h"

#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "profiles/vp_MetalStructByCurve.h"
#include "profiles/vp_MetalStructByPointAndVector.h"
#include "profiles/vp_MetalStructByPoints.h"
#include "profiles/vp_MetalStructsByGen.h"

namespace {

IModelObjectPtr EditedObject(const std::shared_ptr<ShapeMng>& mng) {
  IZelkorDocument3DPtr document = mng ? mng->GetDocument() : IZelkorDocument3DPtr();
  return IModelObjectPtr(ZelkorAppl::GetEditMacroObject(document));
}

template <class Process>
void Start(const std::shared_ptr<ShapeMng>& mng, FerrolanProcessType kind) {
  std::shared_ptr<BaseProcess> process = std::make_shared<Process>(mng, kind, EditedObject(mng));
  process->RunProcess();
}

}  // namespace

void CreateMetalStructByCurve(std::shared_ptr<ShapeMng> mng) {
  Start<MetalStructByCurveProcess>(mng, ptMetalStructByCurve);
}

void CreateMetalStructByPointAndVector(std::shared_ptr<ShapeMng> mng) {
  Start<MetalStructByPointAndVector>(mng, ptMetalStructByPointAndVector);
}

void CreateMetalStructByTwoPoints(std::shared_ptr<ShapeMng> mng) {
  Start<MetalStructByTwoPointsProc>(mng, ptMetalStructByTwoPoints);
}

void CreateMetalStructByGnx(std::shared_ptr<ShapeMng> mng) {
  std::shared_ptr<BaseProcess> process = std::make_shared<MetalStructsByGenProc>(mng, ptMetalStructByGnx);
  process->RunProcess();
}
