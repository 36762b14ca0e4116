/*
 * Holds a flat curve and a placement that carries its points into space; the flat curve may be
 * shared with other holders.
 */
#include <gemkern/MbPlaneCurve.h>

#include <cmath>

namespace {

// A curve not yet held by any SPtr may live on the stack: only a held one
// can be shared.
SPtr<MbCurve> ShareOrCopy(const MbCurve& curve, bool same) {
  if (same && curve.GetUseCount() > 0)
    return SPtr<MbCurve>(const_cast<MbCurve*>(&curve));
  return curve.Duplicate();
}

} // namespace

MbPlaneCurve::MbPlaneCurve(const MbPlacement3D& place, const MbCurve& curve, bool same)
    : m_place(place), m_curve(ShareOrCopy(curve, same)) {}

void MbPlaneCurve::CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const {
  std::vector<MbCartPoint> flat;
  m_curve->CalculatePolygon(step.GetSag(), flat);
  points.clear();
  points.reserve(flat.size());
  for (const MbCartPoint& p : flat)
    points.push_back(m_place.PointOn(p));
}

void MbPlaneCurve::Transform(const MbMatrix3D& matrix) {
  MbVector3D unit = m_place.GetAxisX();
  unit.Transform(matrix);
  const double scale = unit.Length();
  // The placement takes up rotation and shift, so only a change of length reaches the flat curve.
  // It is duplicated first because others may hold it: a doubling matrix gives scale 2 and a
  // separate curve twice as large.
  if (std::fabs(scale - 1.0) > Math::accuracy) {
    m_curve = m_curve->Duplicate();
    m_curve->Transform(MbMatrix::Scaling(scale));
  }
  m_place.Transform(matrix);
}

// Passing false gives the copy its own flat curve.
SPtr<MbCurve3D> MbPlaneCurve::Duplicate() const { return SPtr<MbCurve3D>(new MbPlaneCurve(m_place, *m_curve, false)); }
