#pragma once
// The section of an IFC extrusion as a parametric descriptor and kernel
// contours: parameterised profiles give their descriptor and one contour,
// arbitrary profiles their outer curve, hollow profiles and profiles with
// voids a region. Everything lies in the profile's own plane; its Position is
// the caller's.
#include <memory>
#include <string>
#include <vector>

#include <gemkern/MbContour.h>
#include <gemkern/MbRegion.h>

#include "IFC/ProfileDesc.h"

class IfcArbitraryProfileDefWithVoids;
class IfcCircleHollowProfileDef;
class IfcCircleProfileDef;
class IfcCShapeProfileDef;
class IfcEllipseProfileDef;
class IfcIShapeProfileDef;
class IfcLShapeProfileDef;
class IfcParameterizedProfileDef;
class IfcProfileDef;
class IfcRectangleHollowProfileDef;
class IfcRectangleProfileDef;
class IfcTShapeProfileDef;
class IfcUShapeProfileDef;

namespace ifc::import4 {

class CIfcProfileDefImporter {
public:
  // Arbitrary closed profiles: the outer curve (descriptor unchanged);
  // parameterised ones: as below; empty for anything else.
  SPtr<MbContour> importIfcProfileAsCurve2D(const IfcProfileDef& profile, IProfileDescPtr& desc) const;
  // The first matching kind of C, circle, rectangle, ellipse, T, L, U and I
  // (a hollow circle or rectangle counts as its solid kind); empty, the
  // descriptor unchanged, for the others.
  SPtr<MbContour> importIfcParameterizedProfileAsContour_internal(const IfcParameterizedProfileDef& profile,
                                                                  IProfileDescPtr& desc) const;
  // One entry: the region of a profile with voids or of a hollow rectangle or
  // circle (made correct); an empty entry for anything else.
  std::vector<SPtr<MbRegion>> importIfcProfileRegions(const IfcProfileDef& profile, IProfileDescPtr& desc) const;
  // The outer curve and the inner curves as a region; empty when the outer
  // curve gives nothing, a contour is open or crosses itself, or an inner
  // curve is not smaller than the outer one.
  SPtr<MbRegion> importIfcProfileWithVoiding(const IfcArbitraryProfileDefWithVoids& profile) const;
  // True when a curve of the last profile refers to itself.
  bool foundCurveCycle() const { return m_foundCycle; }
  // True when an inner curve of the last profile with voids is as large as
  // its outer curve or larger (the region would take it for the outline).
  bool foundVoidOverOuter() const { return m_voidOverOuter; }
  // True when an outline of the last arbitrary profile did not close and
  // was closed by a straight side from its end to its start.
  bool closedOutlineBySide() const { return m_closedBySide; }

  // The name of the first required dimension a parameterised profile of a
  // known kind lacks; empty when it has them all (or is of another kind).
  // The converters below give their kind's defaults for such a profile.
  static std::string missingDimension(const IfcParameterizedProfileDef& profile);

  static aecmath::ProfileRectangleDesc convertIfcRectangleProfile(const IfcRectangleProfileDef& profile);
  static aecmath::ProfileEllipseDesc convertIfcCircleProfile(const IfcCircleProfileDef& profile);
  static aecmath::ProfileEllipseDesc convertIfcEllipseProfile(const IfcEllipseProfileDef& profile);
  static aecmath::ProfileLShapeDesc convertIfcLShapeProfile(const IfcLShapeProfileDef& profile);
  static aecmath::ProfileUShapeDesc convertIfcUShapeProfile(const IfcUShapeProfileDef& profile);
  static aecmath::ProfileIShapeDesc convertIfcIShapeProfile(const IfcIShapeProfileDef& profile);
  static aecmath::ProfileTShapeDesc convertIfcTShapeProfile(const IfcTShapeProfileDef& profile);
  static aecmath::ProfileHollowRectangleDesc convertIfcRectangleHollowProfile(const IfcRectangleHollowProfileDef& profile);
  static aecmath::ProfileHollowCircleDesc convertIfcCircleHollowProfile(const IfcCircleHollowProfileDef& profile);
  static aecmath::ProfileCShapeDesc convertIfcCShapeProfile(const IfcCShapeProfileDef& profile);

private:
  mutable bool m_foundCycle = false;
  mutable bool m_voidOverOuter = false;
  mutable bool m_closedBySide = false;
};

}  // namespace ifc::import4
