#include "output/FerrolanSpcWizzard.h"

#include <cwchar>

#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "mardune/ShapeEditor.h"
#include "mardune/ZelkorAppl.h"
#include "output/OutputEntries.h"
#include "output/OutputKinds.h"
#include "res/Ferrolan_res.h"

namespace {

// The parts the specification lists, each when its bill-of-materials box
// is ticked.
const std::initializer_list<const wchar_t*> kPartKinds = {
    METALSTRUCT_GUID,     PLATESTRUCT_GUID,       STIFFENINGPLATE_GUID,  FASTENINGELEMENT_GUID,
    KNEE_PLATE_GUID,      BUTT_KNEE_PLATE_GUID,   SURFACEPLATE_GUID,     BELT_GUID,
    SPECBLADING_GUID,     PATCH_GUID,             UNSTITCH_GUID,         SURFACEINSULATION_GUID,
    BODYINSULATION_GUID,  PROFILEINSULATION_GUID};

}  // namespace

void FerrolanSpcWizzard::ShowBaloon(int count) {
  const IApplicationPtr host = ZelkorAppl::GetZelkor();
  if (!host) return;
  if (count < 1) {
    host->MessageBox(LoadStr(IDS_SPC_WIZZARD_NO_OBJ_MSG), zkMessageWarning);
    return;
  }
  // The count goes into the loaded text whole, however long the text is.
  host->MessageBox(ZelkorAppl::FormatText(LoadStr(IDS_SPC_WIZZARD_REPORT_MSG), {static_cast<long long>(count)}),
                   zkMessageInformation);
}

BaseSpcWizzard::ObjType FerrolanSpcWizzard::GetObjectType(IModelObjectPtr object) {
  const IUserParametersPtr record(object);
  const std::wstring kind = record ? record->GetGUID() : std::wstring();
  if (wcscasecmp(kind.c_str(), METALSTRUCT_GUID) == 0) return ot_profile;
  if (wcscasecmp(kind.c_str(), PLATESTRUCT_GUID) == 0) return ot_plate;
  if (wcscasecmp(kind.c_str(), STIFFENINGPLATE_GUID) == 0) return ot_splate;
  return ot_unknown;
}

ISpcSynchronizeParamPtr FerrolanSpcWizzard::GetSPCParam(IAPIObjectPtr object) {
  if (IMetalStructObject3DParamPtr profile{object}) return profile->GetSpcSynchronizeParam();
  if (IPlateObject3DParamPtr plate{object}) return plate->GetSpcSynchronizeParam();
  // The other parts keep their settings in their record (a fastening's
  // bolts, nuts and washers go to the standard products, not to the parts).
  return RecordSpcSettingsOfKind(object, kPartKinds);
}

bool FerrolanSpcWizzard::IsGoodObject(IBodyPtr body) const {
  return BodyIsOfKind(body, kPartKinds);
}

void RunFerrolanSpcWizzard(std::shared_ptr<ShapeMng> mng) {
  FerrolanSpcWizzard wizzard(std::move(mng));
  wizzard.InitSelectionGroup();
}
