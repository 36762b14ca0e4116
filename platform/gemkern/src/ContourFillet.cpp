// Rounding the corner between two segments of a contour.

#include "Carrier.h"

#include <gemkern/MbContour.h>

#include <cmath>
#include <limits>

namespace {

using gemkern_detail::Carrier;

// The point lies on the curve (within tol) and the curve reaches it going forward.
bool OnCurve(const MbCurve& curve, const MbCartPoint& p, double tol) {
  double t = curve.GetTMin();
  return curve.NearPointProjection(p, t, false) && curve.PointOn(t).DistanceToPoint(p) <= tol;
}

} // namespace

bool MbContour::FilletTwoSegments(std::ptrdiff_t& index, double radius) {
  const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(m_segments.size());
  const std::ptrdiff_t last = m_closed ? count - 1 : count - 2;
  if (!(radius > 0.0) || !std::isfinite(radius) || count < 2 || index < 0 || index > last)
    return false;
  const std::size_t k = static_cast<std::size_t>(index);
  const std::size_t next = Wrap(k + 1);
  const SPtr<MbCurve> held[2] = {m_segments[k], m_segments[next]};  // kept alive while replaced
  const MbCurve& a = *held[0];
  const MbCurve& b = *held[1];
  const auto carrierA = gemkern_detail::CarrierOf(a);
  const auto carrierB = gemkern_detail::CarrierOf(b);
  const MbCartPoint corner = a.GetEndPoint();
  if (!carrierA || !carrierB || corner.DistanceToPoint(b.GetStartPoint()) > Math::region)
    return false;

  // The arc lies on the side the contour turns to.
  const double turn = a.GetLimitTangent(2) | b.GetLimitTangent(1);
  if (std::fabs(turn) < Math::angleRegion)
    return false;
  const int side = turn > 0.0 ? 1 : -1;
  const auto offsetA = carrierA->Offset(side * radius);
  const auto offsetB = carrierB->Offset(side * radius);
  if (!offsetA || !offsetB)
    return false;

  // The centre: the crossing of the offset carriers nearest the corner.
  MbCartPoint centre;
  double nearest = std::numeric_limits<double>::infinity();
  for (const MbCartPoint& c : offsetA->Intersect(*offsetB))
    if (c.DistanceToPoint(corner) < nearest) {
      nearest = c.DistanceToPoint(corner);
      centre = c;
    }
  if (!std::isfinite(nearest))
    return false;
  const MbCartPoint touchA = carrierA->Project(centre);
  const MbCartPoint touchB = carrierB->Project(centre);
  const double tol = Math::region * std::max(1.0, radius);
  if (!OnCurve(a, touchA, tol) || !OnCurve(b, touchB, tol))
    return false;

  const SPtr<MbCurve> arc(new MbArc(centre, radius, touchA, touchB, side));
  m_segments[k] = gemkern_detail::SegmentOn(*carrierA, a.GetStartPoint(), touchA);
  m_segments[next] = gemkern_detail::SegmentOn(*carrierB, touchB, b.GetEndPoint());
  m_segments.insert(m_segments.begin() + index + 1, arc);
  index += 1;
  return true;
}
