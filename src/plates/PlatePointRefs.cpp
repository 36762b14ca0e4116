#include "plates/PlatePointRefs.h"

#include "mardune/ProfileBuilder.h"
#include "profiles/ProfilePointRefs.h"

namespace plate_points {
namespace {

constexpr const wchar_t* kTypeKey = mardune::kPlateSpecificPointKeys.type;
constexpr const wchar_t* kButtKey = mardune::kPlateSpecificPointKeys.butt;

IUserParametersPtr RecordOf(const IPointOnSurfaceParamPtr& pos) {
  return pos ? GetParameterRecord(IAPIObjectPtr(pos)) : IUserParametersPtr();
}

}  // namespace

void SetSpecificPoint(const IPointOnSurfaceParamPtr& pos, const ShapeEditor& editor, const IBodyPtr& body, bool begin,
                      SpecificPointType type) {
  if (!pos || !body) return;
  pos->SetReferencePoint(IModelObjectPtr(body)->GetRef());
  profile_points::WriteSpecificPoint(RecordOf(pos), kTypeKey, kButtKey, type, begin);
  if (const std::optional<MbCartPoint3D> point = profile_points::SpecificPointOf(editor, body, begin, type)) {
    pos->SetPoint(*point);
    pos->SetPointIsSet(true);
  }
}

SpecificPointType GetSpecificPoint(const IPointOnSurfaceParamPtr& pos, bool& begin) {
  return profile_points::ReadSpecificPoint(RecordOf(pos), kTypeKey, kButtKey, begin);
}

void Forget(const IPointOnSurfaceParamPtr& pos) { profile_points::ForgetSpecificPoint(RecordOf(pos), kTypeKey, kButtKey); }

}  // namespace plate_points
