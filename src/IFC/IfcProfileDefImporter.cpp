#include "IFC/IfcProfileDefImporter.h"

#include <algorithm>
#include <cmath>

#include <ifcpp/IFC4/include/IfcArbitraryClosedProfileDef.h>
#include <ifcpp/IFC4/include/IfcArbitraryProfileDefWithVoids.h>
#include <ifcpp/IFC4/include/IfcCShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcCircleHollowProfileDef.h>
#include <ifcpp/IFC4/include/IfcCircleProfileDef.h>
#include <ifcpp/IFC4/include/IfcCurve.h>
#include <ifcpp/IFC4/include/IfcEllipseProfileDef.h>
#include <ifcpp/IFC4/include/IfcIShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcLShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcNonNegativeLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcPlaneAngleMeasure.h>
#include <ifcpp/IFC4/include/IfcPositiveLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcRectangleHollowProfileDef.h>
#include <ifcpp/IFC4/include/IfcRoundedRectangleProfileDef.h>
#include <ifcpp/IFC4/include/IfcTShapeProfileDef.h>
#include <ifcpp/IFC4/include/IfcUShapeProfileDef.h>

#include "IFC/IfcCommonAlgo.h"
#include "IFC/IfcCurveImporter/IfcCurveImporter.h"
#include "IFC/ProfileContours.h"

namespace ifc::import4 {

namespace {

constexpr double kDegree = 0.017453292519943295;

// The required dimensions of each parameterised kind, by their names in the
// file, and whether the profile gives them.
using Required = std::vector<std::pair<const char*, bool>>;

Required requiredOf(const IfcRectangleProfileDef& p) { return {{"XDim", !!p.m_XDim}, {"YDim", !!p.m_YDim}}; }
Required requiredOf(const IfcCircleProfileDef& p) { return {{"Radius", !!p.m_Radius}}; }
Required requiredOf(const IfcEllipseProfileDef& p) {
  return {{"SemiAxis1", !!p.m_SemiAxis1}, {"SemiAxis2", !!p.m_SemiAxis2}};
}
Required requiredOf(const IfcIShapeProfileDef& p) {
  return {{"OverallWidth", !!p.m_OverallWidth},
          {"OverallDepth", !!p.m_OverallDepth},
          {"WebThickness", !!p.m_WebThickness},
          {"FlangeThickness", !!p.m_FlangeThickness}};
}
Required requiredOf(const IfcTShapeProfileDef& p) {
  return {{"Depth", !!p.m_Depth},
          {"FlangeWidth", !!p.m_FlangeWidth},
          {"WebThickness", !!p.m_WebThickness},
          {"FlangeThickness", !!p.m_FlangeThickness}};
}
Required requiredOf(const IfcUShapeProfileDef& p) {
  return {{"Depth", !!p.m_Depth},
          {"FlangeWidth", !!p.m_FlangeWidth},
          {"WebThickness", !!p.m_WebThickness},
          {"FlangeThickness", !!p.m_FlangeThickness}};
}
Required requiredOf(const IfcLShapeProfileDef& p) { return {{"Depth", !!p.m_Depth}, {"Thickness", !!p.m_Thickness}}; }
Required requiredOf(const IfcCShapeProfileDef& p) {
  return {{"Depth", !!p.m_Depth}, {"Width", !!p.m_Width}, {"WallThickness", !!p.m_WallThickness}, {"Girth", !!p.m_Girth}};
}
Required requiredOf(const IfcRectangleHollowProfileDef& p) {
  Required required = requiredOf(static_cast<const IfcRectangleProfileDef&>(p));
  required.emplace_back("WallThickness", !!p.m_WallThickness);
  return required;
}
Required requiredOf(const IfcRoundedRectangleProfileDef& p) {
  Required required = requiredOf(static_cast<const IfcRectangleProfileDef&>(p));
  required.emplace_back("RoundingRadius", !!p.m_RoundingRadius);
  return required;
}
Required requiredOf(const IfcCircleHollowProfileDef& p) {
  Required required = requiredOf(static_cast<const IfcCircleProfileDef&>(p));
  required.emplace_back("WallThickness", !!p.m_WallThickness);
  return required;
}

// The first required dimension the profile lacks; empty when it has them all.
template <class Profile>
std::string firstMissing(const Profile& profile) {
  for (const auto& [name, present] : requiredOf(profile))
    if (!present)
      return name;
  return {};
}

template <class Profile>
bool allPresent(const Profile& profile) {
  return firstMissing(profile).empty();
}

template <class Profile>
bool missingIn(const IfcParameterizedProfileDef& profile, std::string& missing) {
  const auto* kind = dynamic_cast<const Profile*>(&profile);
  if (kind)
    missing = firstMissing(*kind);
  return kind != nullptr;
}

// Optional lengths and slopes: 0 when absent; slopes in degrees to radians.
template <class Measure>
double optional(const std::shared_ptr<Measure>& measure) {
  return valueOf(measure);
}
double slope(const std::shared_ptr<IfcPlaneAngleMeasure>& angle) { return valueOf(angle) * kDegree; }

// The descriptor of the kind replaces desc; the contour is its builder's.
template <class Desc, class Builder>
SPtr<MbContour> contourOf(const Desc& value, Builder builder, IProfileDescPtr& desc) {
  const auto made = std::make_shared<Desc>(value);
  desc = made;
  return SPtr<MbContour>(builder(*made));
}

template <class Desc, class Builder>
SPtr<MbRegion> regionOf(const Desc& value, Builder builder, IProfileDescPtr& desc) {
  const auto made = std::make_shared<Desc>(value);
  desc = made;
  return SPtr<MbRegion>(builder(*made));
}

// A closed contour free of self-intersection.
bool isUsable(const SPtr<MbContour>& contour) {
  return contour && contour->IsClosed() && !contour->IsSelfIntersect(Math::lengthEpsilon, true);
}

}  // namespace

// ---- converters: defaults unless every required attribute is present

aecmath::ProfileRectangleDesc CIfcProfileDefImporter::convertIfcRectangleProfile(const IfcRectangleProfileDef& p) {
  if (!allPresent(p))
    return {300, 300};
  return {p.m_XDim->m_value, p.m_YDim->m_value};
}

aecmath::ProfileEllipseDesc CIfcProfileDefImporter::convertIfcCircleProfile(const IfcCircleProfileDef& p) {
  if (!allPresent(p))
    return {300, 300};
  return {2 * p.m_Radius->m_value, 2 * p.m_Radius->m_value};
}

aecmath::ProfileEllipseDesc CIfcProfileDefImporter::convertIfcEllipseProfile(const IfcEllipseProfileDef& p) {
  if (!allPresent(p))
    return {300, 300};
  return {2 * p.m_SemiAxis1->m_value, 2 * p.m_SemiAxis2->m_value};
}

aecmath::ProfileIShapeDesc CIfcProfileDefImporter::convertIfcIShapeProfile(const IfcIShapeProfileDef& p) {
  if (!allPresent(p))
    return {300, 400, 100, 100, 0};
  return {p.m_OverallWidth->m_value,    p.m_OverallDepth->m_value,     p.m_WebThickness->m_value,
          p.m_FlangeThickness->m_value, optional(p.m_FilletRadius),    optional(p.m_FlangeEdgeRadius),
          slope(p.m_FlangeSlope)};
}

aecmath::ProfileTShapeDesc CIfcProfileDefImporter::convertIfcTShapeProfile(const IfcTShapeProfileDef& p) {
  if (!allPresent(p))
    return {400, 300, 100, 100, 0, 0, 0, 0, 0};
  return {p.m_Depth->m_value,         p.m_FlangeWidth->m_value,     p.m_WebThickness->m_value,
          p.m_FlangeThickness->m_value, optional(p.m_FilletRadius), optional(p.m_FlangeEdgeRadius),
          optional(p.m_WebEdgeRadius), slope(p.m_WebSlope),         slope(p.m_FlangeSlope)};
}

aecmath::ProfileUShapeDesc CIfcProfileDefImporter::convertIfcUShapeProfile(const IfcUShapeProfileDef& p) {
  if (!allPresent(p))
    return {400, 300, 100, 100, 0, 0, 0};
  return {p.m_Depth->m_value,          p.m_FlangeWidth->m_value,   p.m_WebThickness->m_value,
          p.m_FlangeThickness->m_value, optional(p.m_FilletRadius), optional(p.m_EdgeRadius),
          slope(p.m_FlangeSlope)};
}

aecmath::ProfileLShapeDesc CIfcProfileDefImporter::convertIfcLShapeProfile(const IfcLShapeProfileDef& p) {
  if (!allPresent(p))
    return {300, 300, 100, 0, 0, 0};
  const double depth = p.m_Depth->m_value;
  return {depth, valueOf(p.m_Width, depth), p.m_Thickness->m_value, optional(p.m_FilletRadius),
          optional(p.m_EdgeRadius), slope(p.m_LegSlope)};
}

aecmath::ProfileCShapeDesc CIfcProfileDefImporter::convertIfcCShapeProfile(const IfcCShapeProfileDef& p) {
  if (!allPresent(p))
    return {400, 300, 20, 50, 0};
  return {p.m_Depth->m_value, p.m_Width->m_value, p.m_WallThickness->m_value, p.m_Girth->m_value,
          optional(p.m_InternalFilletRadius)};
}

aecmath::ProfileHollowRectangleDesc CIfcProfileDefImporter::convertIfcRectangleHollowProfile(
    const IfcRectangleHollowProfileDef& p) {
  if (!allPresent(p))
    return {300, 300, 50, 0, 0};
  return {p.m_XDim->m_value, p.m_YDim->m_value, p.m_WallThickness->m_value, optional(p.m_InnerFilletRadius),
          optional(p.m_OuterFilletRadius)};
}

aecmath::ProfileHollowCircleDesc CIfcProfileDefImporter::convertIfcCircleHollowProfile(
    const IfcCircleHollowProfileDef& p) {
  if (!allPresent(p))
    return {150, 50};
  return {p.m_Radius->m_value, p.m_WallThickness->m_value};
}

std::string CIfcProfileDefImporter::missingDimension(const IfcParameterizedProfileDef& profile) {
  std::string missing;
  // Hollow kinds before the solid kinds they derive from.
  missingIn<IfcRectangleHollowProfileDef>(profile, missing) || missingIn<IfcCircleHollowProfileDef>(profile, missing) ||
      missingIn<IfcRoundedRectangleProfileDef>(profile, missing) || missingIn<IfcRectangleProfileDef>(profile, missing) || missingIn<IfcCircleProfileDef>(profile, missing) ||
      missingIn<IfcEllipseProfileDef>(profile, missing) || missingIn<IfcIShapeProfileDef>(profile, missing) ||
      missingIn<IfcTShapeProfileDef>(profile, missing) || missingIn<IfcUShapeProfileDef>(profile, missing) ||
      missingIn<IfcLShapeProfileDef>(profile, missing) || missingIn<IfcCShapeProfileDef>(profile, missing);
  return missing;
}

// ---- contours and regions

SPtr<MbContour> CIfcProfileDefImporter::importIfcProfileAsCurve2D(const IfcProfileDef& profile,
                                                                  IProfileDescPtr& desc) const {
  if (const auto* arbitrary = dynamic_cast<const IfcArbitraryClosedProfileDef*>(&profile)) {
    if (!arbitrary->m_OuterCurve)
      return nullptr;
    CIfcCurveImporter curves;
    SPtr<MbContour> contour = curves.importAsClosedContour2D(*arbitrary->m_OuterCurve);
    m_foundCycle = curves.foundCycle();
    m_closedBySide = curves.closedByStraightSide();
    return contour;
  }
  if (const auto* parameterized = dynamic_cast<const IfcParameterizedProfileDef*>(&profile))
    return importIfcParameterizedProfileAsContour_internal(*parameterized, desc);
  return nullptr;
}

SPtr<MbContour> CIfcProfileDefImporter::importIfcParameterizedProfileAsContour_internal(
    const IfcParameterizedProfileDef& profile, IProfileDescPtr& desc) const {
  using namespace aecmath;
  if (const auto* p = dynamic_cast<const IfcCShapeProfileDef*>(&profile))
    return contourOf(convertIfcCShapeProfile(*p), createCShapeContour, desc);
  if (const auto* p = dynamic_cast<const IfcCircleProfileDef*>(&profile))
    return contourOf(convertIfcCircleProfile(*p), createEllipseShapeContour, desc);
  if (const auto* p = dynamic_cast<const IfcRoundedRectangleProfileDef*>(&profile)) {
    // The rectangle's descriptor would describe sharp corners: the rounded
    // section is kept as its contour alone.
    desc.reset();
    return SPtr<MbContour>(createRoundedRectangleShapeContour(convertIfcRectangleProfile(*p),
                                                              allPresent(*p) ? p->m_RoundingRadius->m_value : 0.0));
  }
  if (const auto* p = dynamic_cast<const IfcRectangleProfileDef*>(&profile))
    return contourOf(convertIfcRectangleProfile(*p), createRectangleShapeContour, desc);
  if (const auto* p = dynamic_cast<const IfcEllipseProfileDef*>(&profile))
    return contourOf(convertIfcEllipseProfile(*p), createEllipseShapeContour, desc);
  if (const auto* p = dynamic_cast<const IfcTShapeProfileDef*>(&profile))
    return contourOf(convertIfcTShapeProfile(*p), createTShapeContour, desc);
  if (const auto* p = dynamic_cast<const IfcLShapeProfileDef*>(&profile))
    return contourOf(convertIfcLShapeProfile(*p), createLShapeContour, desc);
  if (const auto* p = dynamic_cast<const IfcUShapeProfileDef*>(&profile))
    return contourOf(convertIfcUShapeProfile(*p), createUShapeContour, desc);
  if (const auto* p = dynamic_cast<const IfcIShapeProfileDef*>(&profile))
    return contourOf(convertIfcIShapeProfile(*p), createIShapeContour, desc);
  return nullptr;
}

std::vector<SPtr<MbRegion>> CIfcProfileDefImporter::importIfcProfileRegions(const IfcProfileDef& profile,
                                                                           IProfileDescPtr& desc) const {
  SPtr<MbRegion> region;
  if (const auto* voids = dynamic_cast<const IfcArbitraryProfileDefWithVoids*>(&profile))
    region = importIfcProfileWithVoiding(*voids);
  else if (const auto* rect = dynamic_cast<const IfcRectangleHollowProfileDef*>(&profile))
    region = regionOf(convertIfcRectangleHollowProfile(*rect), aecmath::createHollowRectangleShapeContour, desc);
  else if (const auto* circle = dynamic_cast<const IfcCircleHollowProfileDef*>(&profile))
    region = regionOf(convertIfcCircleHollowProfile(*circle), aecmath::createHollowCircleShapeContour, desc);
  if (region)
    region->SetCorrect();
  return {region};
}

SPtr<MbRegion> CIfcProfileDefImporter::importIfcProfileWithVoiding(const IfcArbitraryProfileDefWithVoids& profile) const {
  m_voidOverOuter = m_closedBySide = false;
  if (!profile.m_OuterCurve)
    return nullptr;
  CIfcCurveImporter curves;
  const SPtr<MbContour> outer = curves.importAsClosedContour2D(*profile.m_OuterCurve);
  m_foundCycle = curves.foundCycle();
  if (!outer)
    return nullptr;
  std::vector<SPtr<MbContour>> contours{SPtr<MbContour>(new MbContour(*outer, true))};
  for (const auto& inner : profile.m_InnerCurves) {
    const SPtr<MbContour> hole = inner ? curves.importAsClosedContour2D(*inner) : nullptr;
    m_foundCycle = m_foundCycle || curves.foundCycle();
    if (!hole)
      continue;
    SPtr<MbContour> reversed(new MbContour(*hole, false));
    reversed->Inverse();
    contours.push_back(reversed);
  }
  m_closedBySide = curves.closedByStraightSide();
  SPtr<MbRegion> region(new MbRegion(contours, true));
  for (const SPtr<MbContour>& contour : region->GetContours())
    if (!isUsable(contour))
      return nullptr;
  // The region takes its largest loop for the outline: a void that large
  // would turn the section inside out (steel where the file has a void).
  const double outerArea = std::fabs(outer->GetArea());
  m_voidOverOuter = std::any_of(contours.begin() + 1, contours.end(),
                                [&](const SPtr<MbContour>& hole) { return std::fabs(hole->GetArea()) >= outerArea; });
  if (m_voidOverOuter)
    return nullptr;
  region->SetCorrect();
  return region;
}

}  // namespace ifc::import4
