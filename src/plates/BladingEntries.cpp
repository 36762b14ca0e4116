// The factory of the special-blading command, called by the shape manager: it
// makes the command (on the blading the host asks to edit, when there is one),
// starts it and lets go; the framework keeps the command alive while the host
// runs it.
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "plates/PlateEntries.h"
#include "plates/vp_SpecialBlading.h"

void CreateSpecialBlading(std::shared_ptr<ShapeMng> mng) {
  const IZelkorDocument3DPtr document = mng ? mng->GetDocument() : IZelkorDocument3DPtr();
  const IModelObjectPtr edited(ZelkorAppl::GetEditMacroObject(document));
  std::shared_ptr<BaseProcess> process = std::make_shared<SpecialBladingProc>(mng, ptCreateSpecBlading, edited);
  process->RunProcess();
}
