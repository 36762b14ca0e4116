// The factories of the hole-group and fastening commands, called by the shape
// manager: each makes its command on the object the host asks to edit (none
// for a new one), starts it and lets go; the framework keeps it alive.
#include "holes_fastenings/HoleFasteningEntries.h"

#include "holes_fastenings/FasteningElementProc.h"
#include "holes_fastenings/HoleGroupProcess.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"

namespace {

IModelObjectPtr EditedObject(const std::shared_ptr<ShapeMng>& mng) {
  IZelkorDocument3DPtr document = mng ? mng->GetDocument() : IZelkorDocument3DPtr();
  return IModelObjectPtr(ZelkorAppl::GetEditMacroObject(document));
}

}  // namespace

void CreateHoleGroup(std::shared_ptr<ShapeMng> mng) {
  if (!mng) return;
  std::shared_ptr<BaseProcess> process = std::make_shared<HoleGroupProcess>(mng, ptCreateHole, EditedObject(mng));
  process->RunProcess();
}

void CreateFastenings(std::shared_ptr<ShapeMng> mng) {
  if (!mng) return;
  std::shared_ptr<BaseProcess> process =
      std::make_shared<FasteningElementProc>(mng, ptCreateFasteningElement, EditedObject(mng));
  process->RunProcess();
}
