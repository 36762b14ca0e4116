// Straight segments of the plane.

#include "CurveCommon.h"

#include <gemkern/MbLineSegment.h>

#include <algorithm>

// Values of t outside 0..1 are clamped, so the result stays between the two ends.
MbCartPoint MbLineSegment::PointOn(double t) const {
  t = std::clamp(t, 0.0, 1.0);
  return m_p1 + (m_p2 - m_p1) * t;
}

void MbLineSegment::Transform(const MbMatrix& matrix) {
  m_p1.Transform(matrix);
  m_p2.Transform(matrix);
}

void MbLineSegment::AddYourGabaritTo(MbRect& rect) const {
  rect.Include(m_p1);
  rect.Include(m_p2);
}

void MbLineSegment::CalculatePolygon(double, std::vector<MbCartPoint>& points) const {
  gemkern_detail::AppendPoint(points, m_p1);
  points.push_back(m_p2);
}

SPtr<MbCurve> MbLineSegment::Trimmed(double t1, double t2, int sense) const {
  // TrimmedBySense hands the lambda a range a, b. ForwardRange may refuse it, and a piece that
  // comes out degenerate also gives null, so callers must be ready for a null curve.
  return gemkern_detail::TrimmedBySense(t1, t2, sense, [this](double a, double b) -> SPtr<MbCurve> {
    if (!gemkern_detail::ForwardRange(0.0, 1.0, false, a, b))
      return nullptr;
    SPtr<MbCurve> piece(new MbLineSegment(PointOn(a), PointOn(b)));
    return piece->IsDegenerate() ? nullptr : piece;
  });
}

bool MbLineSegment::NearPointProjection(const MbCartPoint& p, double& t, bool ext) const {
  const MbVector d = m_p2 - m_p1;
  const double len2 = d.Length2();
  // A segment this short gives no usable divisor, so its start parameter is returned as a success.
  if (len2 < Math::NULL_LENGTH) {
    t = 0.0;
    return true;
  }
  // The dot product over the squared length gives the parameter directly: from (0,0) to (4,0), the
  // point (1,3) gives 4 / 16 = 0.25.
  t = ((p - m_p1) * d) / len2;
  if (!ext)
    t = std::clamp(t, 0.0, 1.0);
  return true;
}

// Adds the signed area of the triangle origin, start, end; it is positive when the segment runs
// counter-clockwise about origin.
void MbLineSegment::AddArea(const MbCartPoint& origin, double& area) const {
  const MbVector a = m_p1 - origin;
  const MbVector b = m_p2 - origin;
  area += 0.5 * (a.x * b.y - a.y * b.x);
}

void MbLineSegment::AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const {
  const MbVector a = m_p1 - origin;
  const MbVector b = m_p2 - origin;
  MbLineSegment::AddArea(origin, area);
  // These are Green's theorem boundary terms, taken relative to origin. From (1,0) to (0,1) about
  // (0,0) the area grows by 0.5 and mx and my by 1/6 each, and 1/6 / 0.5 gives the triangle's
  // centroid at 1/3.
  mx += (b.y - a.y) / 6.0 * (a.x * a.x + a.x * b.x + b.x * b.x);
  my -= (b.x - a.x) / 6.0 * (a.y * a.y + a.y * b.y + b.y * b.y);
}
