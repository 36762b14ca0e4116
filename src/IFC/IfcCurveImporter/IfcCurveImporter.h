#pragma once
// The plane curves that bound IFC profiles, as kernel curves: polylines,
// indexed poly-curves of line and arc segments, circles, trimmed and
// composite curves. All work in the profile's own plane.
//
// CIfcCurveImporter is the entry: it dispatches on the curve's kind, keeps
// one result per IFC entity (one importer serves one profile) and hands out
// copies. A curve that refers back to itself through its composite or trimmed
// parts gives empty.
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <gemkern/MbContour.h>

class IfcCircle;
class IfcCompositeCurve;
class IfcConic;
class IfcCurve;
class IfcIndexedPolyCurve;
class IfcPolyline;
class IfcSegmentIndexSelect;
class IfcTrimmedCurve;
class IfcTrimmingSelect;

namespace ifc::import4 {

class CIfcCurveImporter {
public:
  CIfcCurveImporter();

  // A copy of the curve's kernel curve (made once per entity); empty when
  // the kind is not supported or the curve cannot be converted.
  SPtr<MbCurve> import2D(const IfcCurve& curve);
  // The uncached conversion.
  SPtr<MbCurve> tryImport2D(const IfcCurve& curve);
  // import2D's curve as one closed contour, an outline: closed by
  // closeOutline when its end does not meet its start (its gaps are not
  // repaired here).
  SPtr<MbContour> importAsClosedContour2D(const IfcCurve& curve);
  // The one rule for an outline whose end does not meet its start: a
  // straight side from its end to its start closes it (closedByStraightSide
  // tells from then on). An outline that closes is only marked closed.
  void closeOutline(MbContour& contour);
  // A curve met refers to itself; from then on every import gives empty.
  bool foundCycle() const { return m_foundCycle; }
  // An outline was closed by a straight side it does not give.
  bool closedByStraightSide() const { return m_closedByStraightSide; }

private:
  std::unordered_map<int, SPtr<MbCurve>> m_cache2D;
  std::unordered_set<const IfcCurve*> m_inProgress;  // curves being converted
  bool m_foundCycle = false;
  bool m_closedByStraightSide = false;
};

class CIfcPolylineImporter {
public:
  SPtr<MbCurve> import2D(const IfcPolyline& polyline) const;
};

class CIfcIndexedPolyCurveImporter {
public:
  SPtr<MbCurve> import2D(const IfcIndexedPolyCurve& curve) const;
};

class CIfcConicImporter {
public:
  // A circle; empty for the other conics.
  SPtr<MbCurve> import2D(const IfcConic& conic) const;
  SPtr<MbCurve> importCircle(const IfcCircle& circle) const;
};

class CIfcCompositeCurveImporter {
public:
  SPtr<MbCurve> import2D(const IfcCompositeCurve& curve, CIfcCurveImporter& importer) const;
};

class CIfcTrimmedCurveImporter {
public:
  SPtr<MbCurve> import2D(const IfcTrimmedCurve& curve, CIfcCurveImporter& importer) const;
};

// The indices of a line or arc index; empty for anything else.
std::vector<int> getIndices(const std::shared_ptr<IfcSegmentIndexSelect>& segment);
// The points the 1-based indices address; empty when one lies outside.
std::vector<MbCartPoint> getPointsByIndices(const std::vector<int>& indices, const std::vector<MbCartPoint>& points);
// The parameter on the basis curve a trim gives (selects a and b of one
// trimming list; preference the curve's master representation); fallback
// when the trim gives none.
double getCurveParameterValue(const IfcTrimmedCurve& curve, const MbCurve& basis,
                              const std::shared_ptr<IfcTrimmingSelect>& a, const std::shared_ptr<IfcTrimmingSelect>& b,
                              int preference, double fallback);

}  // namespace ifc::import4
