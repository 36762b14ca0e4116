// The factory of the plate command, called by the shape manager: the command
// is made on the plate the host asks to edit, when there is one, started,
// and let go (the framework keeps it alive while the host runs it).
#include "plates/PlateEntries.h"

#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "plates/vp_PlateStruct.h"

void CreatePlateStruct(std::shared_ptr<ShapeMng> mng) {
  const IZelkorDocument3DPtr document = mng ? mng->GetDocument() : IZelkorDocument3DPtr();
  const IModelObjectPtr edited(ZelkorAppl::GetEditMacroObject(document));
  std::shared_ptr<BaseProcess> process = std::make_shared<PlateStructProc>(mng, ptCreatePlate, edited);
  process->RunProcess();
}
