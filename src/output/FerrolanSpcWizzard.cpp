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

void FerrolanSpcWizzard::ShowBaloon(int count) {
  if (!ZelkorAppl::GetZelkor()) return;
  if (count < 1) {
    ZelkorAppl::ShowBalloon(LoadStr(IDS_SPC_WIZZARD_NO_OBJ_MSG), zkMessageWarning);
    return;
  }
  // The count goes into the loaded text whole, however long the text is.
  ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(IDS_SPC_WIZZARD_REPORT_MSG), {static_cast<long long>(count)}),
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
  // Stiffening and knee plates and fastening elements keep their settings in
  // their record (a fastening's bolts, nuts and washers go to the standard
  // products, not to the parts).
  return RecordSpcSettingsOfKind(object, {STIFFENINGPLATE_GUID, KNEE_PLATE_GUID, FASTENINGELEMENT_GUID});
}

bool FerrolanSpcWizzard::IsGoodObject(IBodyPtr body) const {
  return BodyIsOfKind(body, {METALSTRUCT_GUID, PLATESTRUCT_GUID, STIFFENINGPLATE_GUID, FASTENINGELEMENT_GUID});
}

void RunFerrolanSpcWizzard(std::shared_ptr<ShapeMng> mng) {
  FerrolanSpcWizzard wizzard(std::move(mng));
  wizzard.InitSelectionGroup();
}
