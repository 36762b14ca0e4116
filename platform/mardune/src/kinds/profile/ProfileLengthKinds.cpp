// The lengths of a profile from a point along a vector that the model
// gives: through all, to an object, to the nearest surface.
#include <cmath>

#include "KindSupport.h"
#include "MetalStructRecord.h"
#include "gemkern/MbAxis3D.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ZelkorApplGeometry.h"
#include "zkapi/construction.h"

namespace mardune {

namespace {

using namespace msrecord;

constexpr int kBoundaryBehindText = 19181;
constexpr double kStep = 1e-6;  // mm: a ray starts this far on, so as not to meet the face it starts on

// Where the ray from the point along the direction first meets a solid
// (nearest), or last leaves one (farthest); nullopt when it meets none.
std::optional<double> RayDistance(const std::vector<SPtr<MbSolid>>& solids, const MbCartPoint3D& from,
                                  const MbVector3D& unit, bool farthest) {
  std::optional<double> found;
  for (const auto& solid : solids) {
    MbSolidHit hit;
    if (!solid->Pick(MbAxis3D(from + unit * kStep, unit), hit))
      continue;
    double distance = hit.distance + kStep;
    if (farthest) {
      // The far side: a ray back from beyond the solid.
      const double beyond = distance + solid->GetBoundingBox().GetDiagonal() + 1.0;
      MbSolidHit back;
      if (solid->Pick(MbAxis3D(from + unit * beyond, -unit), back))
        distance = beyond - back.distance;
    }
    if (!found || (farthest ? distance > *found : distance < *found))
      found = distance;
  }
  return found;
}

// The distance along the direction from the point to a boundary: a point's
// projection, a planar face's plane, negative when it lies behind the point;
// nullopt when the line misses it.
std::optional<double> BoundaryDistance(const IModelObjectPtr& boundary, const MbCartPoint3D& from,
                                       const MbVector3D& unit) {
  if (!boundary)
    return std::nullopt;
  if (const auto point = zkapi::PointOfObject(boundary))
    return (*point - from) * unit;
  if (const auto plane = zkapi::PlaneOfObject(boundary)) {
    const double along = unit * plane->GetAxisZ();
    if (std::fabs(along) < 1e-12)
      return std::nullopt;
    return ((plane->GetOrigin() - from) * plane->GetAxisZ()) / along;
  }
  return std::nullopt;
}

void KeepLength(IUserParameters& record, const wchar_t* key, double length) {
  if (std::fabs(GetDouble(record, key, 0.0) - length) > Math::lengthEpsilon)
    SetFinite(record, key, length);
}

}  // namespace

std::vector<SPtr<MbSolid>> SolidsBefore(const IPartPtr& part, const IModelObjectPtr& self,
                                        const std::function<SPtr<MbSolid>(const IBodyPtr&)>& solidOf) {
  std::vector<SPtr<MbSolid>> solids;
  if (!part)
    return solids;
  for (const auto& object : part->GetModelObjects()) {
    if (self && zkapi::SameObject(object, self))
      break;
    if (const IFeaturePtr feature{object})
      for (const auto& body : feature->GetResultBodies())
        if (SPtr<MbSolid> solid = solidOf(body))
          solids.push_back(std::move(solid));
  }
  return solids;
}

std::wstring MeasureLengthKinds(IUserParameters& record, const LengthKindModel& model) {
  if (GetInt(record, kBuildingType, msb_Unknown) != msb_PointAndVector ||
      !GetBool(record, PointDefinedKey(true), false))
    return {};
  const std::optional<MbCartPoint3D> base = GetPoint(record, PointKey(true));
  const std::optional<MbCartPoint3D> stored = GetPoint(record, kDirection);
  if (!base || !stored || stored->AsVector().IsZero())
    return {};
  const MbVector3D direction = stored->AsVector().Normalized();
  const bool symmetric = GetBool(record, kSymmetric, false);
  const bool twoWays = !symmetric && GetBool(record, kSecondDirection, false);
  std::optional<std::vector<SPtr<MbSolid>>> solids;  // read only when a length needs them
  for (const bool second : {false, true}) {
    if (second && !twoWays)
      continue;
    // The first length runs against the direction when the length-direction
    // flag is set on a plain profile; the second always runs against it.
    const bool against = second || (!symmetric && !twoWays && GetBool(record, kLenDir, false));
    const MbVector3D along = against ? -direction : direction;
    const auto kind = GetInt(record, second ? kSecondLengthType : kLengthType, mslt_ByDistance);
    std::optional<double> length;
    if (kind == mslt_ToObject) {
      length = BoundaryDistance(model.resolve(FirstRef(record, second ? kSecondBoundaryRef : kBoundaryRef)), *base,
                                along);
      // Laid along its direction the profile would run away from it.
      if (length && *length < -Math::lengthEpsilon)
        return BuildReason(kBoundaryBehindText, {ZelkorAppl::FormatValue(-*length, 2)});
    } else if (kind == mslt_ThroughAll || kind == mslt_ToNearestSurface) {
      if (!solids)
        solids = model.solids();
      length = RayDistance(*solids, *base, along, kind == mslt_ThroughAll);
    }
    if (!length || *length <= Math::lengthEpsilon)
      continue;
    if (second)
      KeepLength(record, kSecondLength, *length);
    else
      KeepLength(record, kVectorLength, symmetric ? 2.0 * *length : *length);
  }
  return {};
}

}  // namespace mardune
