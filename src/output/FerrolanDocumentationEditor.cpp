#include "output/FerrolanDocumentationEditor.h"

#include "core/ObjectKinds.h"
#include "mardune/PlateParam.h"
#include "mardune/ShapeBodyParam.h"
#include "mardune/SheetBuilders.h"
#include "mardune/SheetParams.h"
#include "output/OutputEntries.h"
#include "output/OutputKinds.h"

namespace {

IShapeBodyParamPtr ShapeBodyOf(const IBodyPtr& body) { return IShapeBodyParamPtr(ParametersOf(IAPIObjectPtr(body))); }

}  // namespace

bool FerrolanDocEditor::IsGoodAssociationObject(IBodyPtr body) {
  // The piece an unstitch splits off a plate is a plate part of its own, as
  // the NC export, the lofting and the specification take it.
  return BodyIsOfKind(body, {PLATESTRUCT_GUID, METALSTRUCT_GUID, BELT_GUID, KNEE_PLATE_GUID, BUTT_KNEE_PLATE_GUID,
                             STIFFENINGPLATE_GUID, UNSTITCH_GUID});
}

ISpcSynchronizeParamPtr FerrolanDocEditor::GetSPCParam(IAPIObjectPtr object) {
  if (IMetalStructObject3DParamPtr profile{object}) return profile->GetSpcSynchronizeParam();
  if (IPlateObject3DParamPtr plate{object}) return plate->GetSpcSynchronizeParam();
  if (auto enforcing = RecordSpcSettingsOfKind(object, {STIFFENINGPLATE_GUID, KNEE_PLATE_GUID})) return enforcing;
  if (IBeltObjectParamPtr belt{object}) return belt->GetSpcSynchronizeParam();
  return RecordSpcSettingsOfKind(object, {BUTT_KNEE_PLATE_GUID, UNSTITCH_GUID});
}

bool FerrolanDocEditor::CalcViewPort(IBodyPtr body, MbPlacement3D& place) {
  const IShapeBodyParamPtr shape = ShapeBodyOf(body);
  return shape && shape->GetDSTVCoordSystem(true, place);
}

namespace {

// A belt runs straight when its chain of faces lies in one plane: every
// face has the first one's normal.
bool BeltRunsStraight(const IBeltObjectParamPtr& belt, const IZelkorDocument3DPtr& doc) {
  std::wstring error;
  const auto faces = belt ? SheetBuilders::FacesOf(doc, belt->GetBaseFaces(), error) : std::nullopt;
  if (!faces || faces->empty()) return false;
  for (const SheetFace& face : *faces)
    if (!face.normal.Colinear(faces->front().normal) || face.normal * faces->front().normal < 0) return false;
  return true;
}

}  // namespace

bool FerrolanDocEditor::IsStraight(IBodyPtr body) {
  const IShapeBodyParamPtr shape = ShapeBodyOf(body);
  if (const SPtr<MbCurve3D> guide = shape ? shape->GetGuideCurve() : SPtr<MbCurve3D>()) return guide->IsStraight();
  // A belt has no guide curve of its own: its chain of faces tells.
  return BeltRunsStraight(IBeltObjectParamPtr(ParametersOf(IAPIObjectPtr(body))), GetDocument());
}

bool FerrolanDocEditor::NeedProjView(IBodyPtr body) {
  if (BodyIsOfKind(body, {METALSTRUCT_GUID})) return true;
  if (BodyIsOfKind(body, {BELT_GUID})) return !IsStraight(body);
  return false;
}

double FerrolanDocEditor::GetMainViewQuota(IBodyPtr body) {
  if (BodyIsOfKind(body, {METALSTRUCT_GUID})) return 0.2;
  if (BodyIsOfKind(body, {BELT_GUID})) return IsStraight(body) ? 1.0 : 0.5;
  return 1.0;
}

void RunDocumentationCommand(IZelkorDocument3DPtr doc, bool templateEnabled, const std::wstring& templateFilePath) {
  if (!ZelkorAppl::CheckDoc(doc)) return;
  std::shared_ptr<BaseShapeDocEditor> editor = std::make_shared<FerrolanDocEditor>(doc);
  auto process = std::make_shared<CreateDocProcess>(LIBRARYNAMEW(), GetFerrolanResModule(), doc, editor,
                                                    templateEnabled, templateFilePath);
  process->RunProcess();
}
