/*
 * Turns IFC plane curves into kernel curves by recursive descent. A request goes through the cache
 * to a dispatch on the curve's dynamic type, and a converter for that kind builds the result. The
 * trimmed and composite converters call back into the same importer for their basis or parts, so
 * nested curves share its cache, its set of curves in progress and its cycle flag. A null pointer
 * means "not convertible" and travels upwards: one unreadable part leaves the whole composite
 * without a result. The free functions at the end read segment indices and turn trims into curve
 * parameters.
 */
#include "IFC/IfcCurveImporter/IfcCurveImporter.h"

#include <cmath>

#include <ifcpp/IFC4/include/IfcArcIndex.h>
#include <ifcpp/IFC4/include/IfcAxis2Placement2D.h>
#include <ifcpp/IFC4/include/IfcBoolean.h>
#include <ifcpp/IFC4/include/IfcBoundedCurve.h>
#include <ifcpp/IFC4/include/IfcCartesianPoint.h>
#include <ifcpp/IFC4/include/IfcCartesianPointList2D.h>
#include <ifcpp/IFC4/include/IfcCircle.h>
#include <ifcpp/IFC4/include/IfcCompositeCurve.h>
#include <ifcpp/IFC4/include/IfcCompositeCurveSegment.h>
#include <ifcpp/IFC4/include/IfcConic.h>
#include <ifcpp/IFC4/include/IfcIndexedPolyCurve.h>
#include <ifcpp/IFC4/include/IfcLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcLineIndex.h>
#include <ifcpp/IFC4/include/IfcParameterValue.h>
#include <ifcpp/IFC4/include/IfcPolyline.h>
#include <ifcpp/IFC4/include/IfcPositiveLengthMeasure.h>
#include <ifcpp/IFC4/include/IfcTransitionCode.h>
#include <ifcpp/IFC4/include/IfcTrimmedCurve.h>
#include <ifcpp/IFC4/include/IfcTrimmingPreference.h>

#include "IFC/CurveMath.h"
#include "IFC/IfcCommonAlgo.h"
#include "IFC/ProfileContours.h"

namespace ifc::import4 {

namespace {

// Radians in one degree, pi / 180.
constexpr double kDegree = 0.017453292519943295;

// The 2D points of an indexed poly-curve: every entry must hold two values.
std::vector<MbCartPoint> pointListOf(const IfcIndexedPolyCurve& curve) {
  // A list of another kind, or none, fails the cast; the empty result then fails the caller's
  // two-point minimum.
  const auto list = std::dynamic_pointer_cast<IfcCartesianPointList2D>(curve.m_Points);
  if (!list || list->m_CoordList.empty())
    return {};
  std::vector<MbCartPoint> points;
  for (const auto& entry : list->m_CoordList) {
    // One malformed entry discards the whole list. Skipping it would shift the points after it,
    // and the segments address points by position: with entry 2 dropped, index 3 would mean the
    // fourth point.
    if (entry.size() != 2)
      return {};
    points.emplace_back(valueOf(entry[0]), valueOf(entry[1]));
  }
  return points;
}

// Marks a curve as being converted for as long as the guard lives; a curve
// met again while it is converted refers to itself.
class ProgressGuard {
public:
  // The insertion itself tells whether the curve was already in the set. Only the guard that
  // inserted it erases it: an inner guard that found it there must leave it for the outer
  // conversion still running.
  ProgressGuard(std::unordered_set<const IfcCurve*>& inProgress, const IfcCurve& curve)
      : m_inProgress(inProgress), m_curve(&curve), m_entered(inProgress.insert(&curve).second) {}
  ~ProgressGuard() {
    if (m_entered)
      m_inProgress.erase(m_curve);
  }
  bool entered() const { return m_entered; }

private:
  std::unordered_set<const IfcCurve*>& m_inProgress;
  const IfcCurve* m_curve;
  bool m_entered;
};

}  // namespace

CIfcCurveImporter::CIfcCurveImporter() { m_cache2D.max_load_factor(1.0f); }

SPtr<MbCurve> CIfcCurveImporter::import2D(const IfcCurve& curve) {
  // A null entry stands for a curve not yet converted or one that failed, so a failed curve is
  // tried again on the next request.
  auto [entry, inserted] = m_cache2D.try_emplace(curve.m_entity_id);
  if (inserted || !entry->second) {
    SPtr<MbCurve> made = tryImport2D(curve);
    // Nothing here resets the flag, so conversions finished after a cycle was met are dropped too,
    // even of curves that have no part in it.
    if (m_foundCycle)
      made = nullptr;
    // The conversion may have grown the cache: look the entry up again.
    m_cache2D[curve.m_entity_id] = made;
    if (!made)
      return nullptr;
    // Callers may change what they get (the composite importer reverses parts in place), so the
    // cached curve itself is never handed out.
    return made->Duplicate();
  }
  return entry->second->Duplicate();
}

SPtr<MbCurve> CIfcCurveImporter::tryImport2D(const IfcCurve& curve) {
  // The guard lives until the converter called below returns, so the set holds just the path from
  // the outermost curve to this one. A curve used twice side by side is therefore no cycle.
  const ProgressGuard guard(m_inProgress, curve);
  if (!guard.entered()) {
    m_foundCycle = true;
    return nullptr;
  }
  if (const auto* indexed = dynamic_cast<const IfcIndexedPolyCurve*>(&curve))
    return CIfcIndexedPolyCurveImporter().import2D(*indexed);
  if (const auto* polyline = dynamic_cast<const IfcPolyline*>(&curve))
    return CIfcPolylineImporter().import2D(*polyline);
  if (const auto* conic = dynamic_cast<const IfcConic*>(&curve))
    return CIfcConicImporter().import2D(*conic);
  if (const auto* trimmed = dynamic_cast<const IfcTrimmedCurve*>(&curve))
    return CIfcTrimmedCurveImporter().import2D(*trimmed, *this);
  if (const auto* composite = dynamic_cast<const IfcCompositeCurve*>(&curve))
    return CIfcCompositeCurveImporter().import2D(*composite, *this);
  // Other kinds end here, an unbounded IfcLine among them, so a trimmed curve based on a line
  // gives nothing.
  return nullptr;
}

SPtr<MbContour> CIfcCurveImporter::importAsClosedContour2D(const IfcCurve& curve) {
  const SPtr<MbCurve> imported = import2D(curve);
  if (!imported)
    return nullptr;
  // A contour's segments become the new contour's own (no contour in a contour).
  SPtr<MbContour> contour(new MbContour());
  contour->SegmentsAdd(imported, false);
  // Carries over the closed state of the curve, so that closeOutline leaves an already closed one
  // alone.
  contour->SetClosed(imported->IsClosed());
  closeOutline(*contour);
  return contour;
}

// The closing call must stay the left operand of the || below: with the flag first, a second open
// outline would be skipped once the flag is true.
void CIfcCurveImporter::closeOutline(MbContour& contour) {
  if (contour.IsClosed() || contour.CheckClosed(Math::accuracy))
    return;
  // Every side the outline gives is kept and the missing one added: moving
  // its end and start to meet would cut a corner off.
  m_closedByStraightSide = contour.CloseByLineSeg(true) || m_closedByStraightSide;
}

SPtr<MbCurve> CIfcPolylineImporter::import2D(const IfcPolyline& polyline) const {
  std::vector<MbCartPoint> points;
  for (const auto& point : polyline.m_Points)
    if (point)
      points.push_back(makePoint2D(*point));
  // Absent points are already dropped, so a polyline of three entries with one absent becomes a
  // plain segment.
  if (points.size() == 2)
    return aecmath::createLineSegment(points[0], points[1]);
  return aecmath::createContour(points, false);
}

SPtr<MbCurve> CIfcIndexedPolyCurveImporter::import2D(const IfcIndexedPolyCurve& curve) const {
  const std::vector<MbCartPoint> points = pointListOf(curve);
  if (points.size() < 2)
    return nullptr;
  // Without segments the points are joined by straight lines in list order.
  if (curve.m_Segments.empty()) {
    if (points.size() == 2)
      return aecmath::createLineSegment(points[0], points[1]);
    MbContourPtr contour = aecmath::createContour(points, false);
    contour->CheckClosed(Math::lengthEpsilon);
    return contour;
  }
  SPtr<MbContour> contour(new MbContour());
  for (const auto& segment : curve.m_Segments) {
    // One index out of range empties this list; both size tests below then fail and the whole
    // curve is refused.
    const std::vector<MbCartPoint> at = getPointsByIndices(getIndices(segment), points);
    // A line index runs through all its points: 1, 2, 3 gives the sides 1-2 and 2-3.
    if (std::dynamic_pointer_cast<IfcLineIndex>(segment) && at.size() >= 2) {
      for (std::size_t i = 0; i + 1 < at.size(); ++i)
        aecmath::addSegment(aecmath::createLineSegment(at[i], at[i + 1]), *contour);
    } else if (std::dynamic_pointer_cast<IfcArcIndex>(segment) && at.size() >= 3) {
      const SPtr<MbArc> arc = aecmath::createArcSegment(at[0], at[1], at[2]);
      if (!arc)
        return nullptr;
      aecmath::addSegment(arc, *contour);
    } else {
      return nullptr;
    }
  }
  // A lone segment is taken out of the contour, so the caller gets a plain line or arc.
  if (contour->GetSegmentsCount() == 1)
    return contour->DetachSegment(0);
  const std::vector<int> first = getIndices(curve.m_Segments.front());
  const std::vector<int> last = getIndices(curve.m_Segments.back());
  if (first.empty() || last.empty())
    return nullptr;
  // The indices, not the coordinates, say whether the curve is meant to close: (1,2,3) followed by
  // (3,4,1) begins and ends at point 1. Such a curve must then really close within the tolerance
  // or it is refused; one with different end indices is returned as it is.
  if (first.front() != last.back())
    return contour;
  return contour->CheckClosed(Math::lengthEpsilon) ? contour : nullptr;
}

SPtr<MbCurve> CIfcConicImporter::import2D(const IfcConic& conic) const {
  const auto* circle = dynamic_cast<const IfcCircle*>(&conic);
  return circle ? importCircle(*circle) : nullptr;
}

SPtr<MbCurve> CIfcConicImporter::importCircle(const IfcCircle& circle) const {
  if (!circle.m_Radius)
    return nullptr;
  // Stays the default placement when the circle has no 2D position.
  MbPlacement place;
  if (const auto axis = std::dynamic_pointer_cast<IfcAxis2Placement2D>(circle.m_Position))
    makePlacement2D(*axis, place);
  const double radius = circle.m_Radius->m_value;
  // Written as a negation so that NaN is refused along with zero and negative radii; infinity
  // needs its own test.
  if (!(radius > 0.0) || !std::isfinite(radius))
    return nullptr;
  // The circle is built around the local origin and then moved: with a location of (10, 0) its
  // centre ends there.
  SPtr<MbCurve> arc(new MbArc(MbCartPoint(0, 0), radius));
  transformCurveFromLCS(arc, place);
  return arc;
}

SPtr<MbCurve> CIfcCompositeCurveImporter::import2D(const IfcCompositeCurve& curve, CIfcCurveImporter& importer) const {
  SPtr<MbContour> contour(new MbContour());
  for (const auto& segment : curve.m_Segments) {
    // An incomplete segment is passed over, unlike a complete one whose curve cannot be read,
    // which ends the import below.
    if (!segment || !segment->m_ParentCurve || !segment->m_SameSense)
      continue;
    // A segment of a kind the import cannot read (an ellipse, a B-spline)
    // leaves no outline: bridging its gap would make the section another
    // one than the file's, without a word.
    const SPtr<MbCurve> part = importer.import2D(*segment->m_ParentCurve);
    if (!part)
      return nullptr;
    // Reversing in place is possible because import2D gave a copy; the same parent curve may serve
    // another segment in its own sense.
    if (!segment->m_SameSense->m_value)
      part->Inverse();
    contour->SegmentsAdd(part, true);
  }
  contour->CheckClosed(Math::accuracy);
  // The transition of the last segment describes how it meets the first, so anything but
  // discontinuous there means a closed curve. No segments or no transition counts as open.
  const auto& last = curve.m_Segments.empty() ? nullptr : curve.m_Segments.back();
  const bool shouldBeClosed = last && last->m_Transition &&
                              last->m_Transition->m_enum != IfcTransitionCode::ENUM_DISCONTINUOUS;
  // Closed before its gaps are repaired: the gap from its end to its start
  // becomes a side, not one to close by moving its end and start.
  if (shouldBeClosed)
    importer.closeOutline(*contour);
  aecmath::removeContourGaps(*contour, shouldBeClosed);
  return contour;
}

SPtr<MbCurve> CIfcTrimmedCurveImporter::import2D(const IfcTrimmedCurve& curve, CIfcCurveImporter& importer) const {
  if (!curve.m_BasisCurve)
    return nullptr;
  const SPtr<MbCurve> basis = importer.import2D(*curve.m_BasisCurve);
  if (!basis)
    return nullptr;
  // A trim must hold one or two selects, since front() and back() are read below; with one select
  // both are the same object.
  const auto untrimmable = [](const auto& trim) { return trim.empty() || trim.size() > 2; };
  // The basis is returned whole when a trim cannot be read, when the basis is itself a bounded
  // curve, or when the preference or sense is absent.
  if (untrimmable(curve.m_Trim1) || untrimmable(curve.m_Trim2) ||
      std::dynamic_pointer_cast<IfcBoundedCurve>(curve.m_BasisCurve) || !curve.m_MasterRepresentation ||
      !curve.m_SenseAgreement)
    return basis;
  const int preference = curve.m_MasterRepresentation->m_enum;
  // A trim that yields no parameter falls back to the basis curve's own start here, and to its end
  // for the second trim.
  const double t1 = getCurveParameterValue(curve, *basis, curve.m_Trim1.front(), curve.m_Trim1.back(), preference,
                                           basis->GetTMin());
  const double t2 = getCurveParameterValue(curve, *basis, curve.m_Trim2.front(), curve.m_Trim2.back(), preference,
                                           basis->GetTMax());
  const bool agreement = curve.m_SenseAgreement->m_value;
  if (preference == IfcTrimmingPreference::ENUM_PARAMETER && !basis->IsClosed() && (t2 > t1) == agreement)
    return basis;
  // On a closed basis two ways lead from t1 to t2, so the file's flag has to choose. On an open
  // one the order of the parameters settles it: 2 and 5 give true, 5 and 2 false, whatever the
  // flag says.
  const bool sense = basis->IsClosed() ? agreement : t2 > t1;
  return aecmath::trimCurve(*basis, t1, t2, sense);
}

std::vector<int> getIndices(const std::shared_ptr<IfcSegmentIndexSelect>& segment) {
  // Points into the index object without copying. The local casts below go out of scope, but the
  // caller's segment keeps the object alive until the values are read.
  const std::vector<IfcPositiveInteger>* values = nullptr;
  if (const auto line = std::dynamic_pointer_cast<IfcLineIndex>(segment))
    values = &line->m_vec;
  else if (const auto arc = std::dynamic_pointer_cast<IfcArcIndex>(segment))
    values = &arc->m_vec;
  std::vector<int> indices;
  if (values)
    for (const IfcPositiveInteger& value : *values)
      indices.push_back(value.m_value);
  return indices;
}

std::vector<MbCartPoint> getPointsByIndices(const std::vector<int>& indices, const std::vector<MbCartPoint>& points) {
  std::vector<MbCartPoint> result;
  for (const int index : indices) {
    // The test for less than 1 comes first, so the cast never sees a negative number. With four
    // points, 1 to 4 are valid and 0 or 5 empties the whole result.
    if (index < 1 || static_cast<std::size_t>(index) > points.size())
      return {};
    result.push_back(points[static_cast<std::size_t>(index) - 1]);
  }
  return result;
}

namespace {

// A parameter on a conic is taken as an angle in degrees and converted to radians, so 90 becomes
// about 1.5708; on other curves it is used unchanged.
double parameterOf(const IfcParameterValue& value, const IfcTrimmedCurve& curve) {
  const bool conic = static_cast<bool>(std::dynamic_pointer_cast<IfcConic>(curve.m_BasisCurve));
  return conic ? value.m_value * kDegree : value.m_value;
}

double projectedParameter(const IfcCartesianPoint& point, const MbCurve& basis) {
  return aecmath::getCurveT(basis, makePoint2D(point), basis.GetTMin(), false);
}

}  // namespace

// Works in two passes. The first searches both selects for the kind the preference names, so with
// a point in a, the parameter 90 in b and a preference for parameters, b decides. If neither
// matches, or the preference names neither kind, a alone decides by whatever kind it is.
double getCurveParameterValue(const IfcTrimmedCurve& curve, const MbCurve& basis,
                              const std::shared_ptr<IfcTrimmingSelect>& a, const std::shared_ptr<IfcTrimmingSelect>& b,
                              int preference, double fallback) {
  std::vector<std::shared_ptr<IfcTrimmingSelect>> selects{a};
  // A trim list of one select arrives as the same pointer twice; it is looked at once.
  if (b && b != a)
    selects.push_back(b);
  for (const auto& select : selects) {
    if (!select)
      continue;
    if (preference == IfcTrimmingPreference::ENUM_CARTESIAN)
      if (const auto point = std::dynamic_pointer_cast<IfcCartesianPoint>(select))
        return projectedParameter(*point, basis);
    if (preference == IfcTrimmingPreference::ENUM_PARAMETER)
      if (const auto value = std::dynamic_pointer_cast<IfcParameterValue>(select))
        return parameterOf(*value, curve);
  }
  // The cast of a null a gives null, so an absent first select runs through to the fallback.
  if (const auto value = std::dynamic_pointer_cast<IfcParameterValue>(a))
    return parameterOf(*value, curve);
  if (const auto point = std::dynamic_pointer_cast<IfcCartesianPoint>(a))
    return projectedParameter(*point, basis);
  return fallback;
}

}  // namespace ifc::import4
