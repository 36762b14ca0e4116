// The factories of the enforcing-plate commands, called by the shape manager.
// Each makes its command (on the plate the host asks to edit, when there is
// one), starts it, and lets go: the framework keeps the command alive while
// the host runs it.
#include "enforcing_plates/EnforcingPlateEntries.h"

#include "enforcing_plates/EnforcePlateProcess.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"

namespace {

template <class Process>
void Start(const std::shared_ptr<ShapeMng>& mng, FerrolanProcessType kind) {
  const IZelkorDocument3DPtr document = mng ? mng->GetDocument() : IZelkorDocument3DPtr();
  std::shared_ptr<BaseProcess> process =
      std::make_shared<Process>(mng, kind, IModelObjectPtr(ZelkorAppl::GetEditMacroObject(document)));
  process->RunProcess();
}

}  // namespace

void CreateStiffeningPlate(std::shared_ptr<ShapeMng> mng) { Start<StiffeningPlateProcess>(mng, ptCreateStiffeningPlate); }
void CreateKneePlate(std::shared_ptr<ShapeMng> mng) { Start<KneePlateProcess>(mng, ptCreateKneePlate); }
void CreateButtKneePlate(std::shared_ptr<ShapeMng> mng) { Start<ButtKneePlateProcess>(mng, ptCreateButtKneePlate); }
