/*
 * Stores how a profile's start or end point was given and reads it back. The building type,
 * reference and coordinates go through the profile's own setters, while the butt and type of a
 * specific point lie under two keys of its parameter record. The setters that take an object write
 * the building type and reference first, then try to find coordinates and mark the point undefined
 * if there are none. The atStart flag picks the point and with it the pair of keys.
 */
#include "profiles/ProfilePointRefs.h"

#include "mardune/ProfileBuilder.h"
#include "mardune/ZelkorApplGeometry.h"

namespace profile_points {
namespace {

// The butt and type of a profile's specific point are kept in the profile's
// record beside the point's reference (its build reads the point from them).
const wchar_t* TypeKey(bool atStart) { return mardune::ProfileSpecificPointKeys(atStart).type; }
const wchar_t* ButtKey(bool atStart) { return mardune::ProfileSpecificPointKeys(atStart).butt; }

void SetReference(const IMetalStructObject3DParamPtr& params, bool atStart, const IModelObjectPtr& object) {
  params->SetPointReference(atStart, object ? object->GetRef() : zkapi::ObjectRef());
}

// An empty profile gives an empty record, which the read, write and forget functions accept and
// leave alone.
IUserParametersPtr RecordOf(const IMetalStructObject3DParamPtr& params) {
  return params ? GetParameterRecord(IAPIObjectPtr(params)) : IUserParametersPtr();
}

}  // namespace

void WriteSpecificPoint(const IUserParametersPtr& record, const wchar_t* typeKey, const wchar_t* buttKey,
                        SpecificPointType type, bool begin) {
  if (!record) return;
  record->SetParam(typeKey, static_cast<std::int32_t>(type));
  record->SetParam(buttKey, begin);
}

// On return begin holds a definite value: true unless a valid type and a stored butt say
// otherwise. A value of another variant type counts as absent.
SpecificPointType ReadSpecificPoint(const IUserParametersPtr& record, const wchar_t* typeKey, const wchar_t* buttKey,
                                    bool& begin) {
  begin = true;
  if (!record) return sp_Unknown;
  const auto type = record->GetParam(typeKey);
  const auto butt = record->GetParam(buttKey);
  const auto* typeValue = type ? std::get_if<std::int32_t>(&*type) : nullptr;
  const auto* buttValue = butt ? std::get_if<bool>(&*butt) : nullptr;
  // The range check comes before the cast, so a stored number outside sp_Fisrt to sp_WeightCentre
  // never reaches callers as an enum value.
  if (!typeValue || *typeValue < sp_Fisrt || *typeValue > sp_WeightCentre) return sp_Unknown;
  if (buttValue) begin = *buttValue;
  return static_cast<SpecificPointType>(*typeValue);
}

void ForgetSpecificPoint(const IUserParametersPtr& record, const wchar_t* typeKey, const wchar_t* buttKey) {
  if (!record) return;
  record->RemoveParam(typeKey);
  record->RemoveParam(buttKey);
}

// A missing body, shape or point set ends in nullopt just as a point the set cannot give does, so
// callers have one failure to handle.
std::optional<MbCartPoint3D> SpecificPointOf(const ShapeEditor& editor, const IBodyPtr& body, bool begin,
                                             SpecificPointType type) {
  auto shape = body ? editor.GetShapeBodyParam(body) : nullptr;
  auto points = shape ? shape->GetSpecificPoints(false) : ISpecificPoints3DParamPtr();
  MbCartPoint3D point;
  if (!points || !points->GetSpecificPoint(begin ? crp_buttBegin : crp_buttEnd, type, point)) return std::nullopt;
  return point;
}

bool SetCoordinates(const IMetalStructObject3DParamPtr& params, bool atStart, const MbCartPoint3D& point,
                    bool setDefined) {
  if (!params) return false;
  params->SetPointBuildingType(atStart, pb_Coordinates);
  params->SetPoint(atStart, point);
  // The coordinates are stored either way; undefining comes after SetPoint so that it has the last
  // word on the point's state.
  if (!setDefined) params->SetPointUndefined(atStart);
  return true;
}

void SetModelPoint(const IMetalStructObject3DParamPtr& params, bool atStart, const IModelObjectPtr& object) {
  if (!params) return;
  params->SetPointBuildingType(atStart, pb_ModelPoint);
  SetReference(params, atStart, object);
  // Without this, the type and butt of an earlier specific point would stay in the record and
  // GetSpecificPoint would still report them.
  ForgetSpecificPoint(RecordOf(params), TypeKey(atStart), ButtKey(atStart));
  if (const auto point = ZelkorAppl::GetPointOfObj(object))
    params->SetPoint(atStart, *point);
  else
    params->SetPointUndefined(atStart);
}

void SetSpecificPoint(const IMetalStructObject3DParamPtr& params, bool atStart, const ShapeEditor& editor,
                      const IBodyPtr& body, bool begin, SpecificPointType type) {
  if (!params) return;
  params->SetPointBuildingType(atStart, pb_SpecificPoint);
  SetReference(params, atStart, IModelObjectPtr(body));
  // Written before the coordinates are looked up, so the choice of butt and type is kept even when
  // the body cannot give the point now.
  WriteSpecificPoint(RecordOf(params), TypeKey(atStart), ButtKey(atStart), type, begin);
  if (const std::optional<MbCartPoint3D> point = SpecificPointOf(editor, body, begin, type))
    params->SetPoint(atStart, *point);
  else
    params->SetPointUndefined(atStart);
}

SpecificPointType GetSpecificPoint(const IMetalStructObject3DParamPtr& params, bool atStart, bool& begin) {
  return ReadSpecificPoint(RecordOf(params), TypeKey(atStart), ButtKey(atStart), begin);
}

// The record needs no check of its own before the write: an empty one has already read as
// sp_Unknown. The coordinates are not recalculated here, so a caller that needs the point at the
// new butt has to set them.
bool TurnSpecificPointButt(const IMetalStructObject3DParamPtr& params, bool atStart) {
  bool begin = true;
  if (GetSpecificPoint(params, atStart, begin) == sp_Unknown) return false;
  RecordOf(params)->SetParam(ButtKey(atStart), !begin);
  return true;
}

IModelObjectPtr GetReference(const IMetalStructObject3DParamPtr& params, bool atStart,
                             const IZelkorDocument3DPtr& document) {
  return params ? ZelkorAppl::FindObject(document, params->GetPointReference(atStart)) : IModelObjectPtr();
}

// The building type is left alone, while the reference and the record's two keys go together, so
// no butt or type outlives the body it belonged to.
void Clear(const IMetalStructObject3DParamPtr& params, bool atStart) {
  if (!params) return;
  params->SetPointUndefined(atStart);
  params->SetPointReference(atStart, zkapi::ObjectRef());
  ForgetSpecificPoint(RecordOf(params), TypeKey(atStart), ButtKey(atStart));
}

}  // namespace profile_points
