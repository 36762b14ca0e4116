#include "IFC/CurveMath.h"

#include <algorithm>
#include <cmath>

namespace aecmath {

double getCurveT(const MbCurve& curve, const MbCartPoint& point, double tStart, bool ext) {
  double t = tStart;
  return curve.NearPointProjection(point, t, ext) ? t : 0.0;
}

double getCurveT(const MbCurve& curve, const MbCartPoint& point, bool ext) {
  return getCurveT(curve, point, curve.GetTMin(), ext);
}

SPtr<MbLineSegment> createLineSegment(const MbCartPoint& a, const MbCartPoint& b) {
  return SPtr<MbLineSegment>(new MbLineSegment(a, b));
}

SPtr<MbArc> createArcSegment(const MbCartPoint& a, const MbCartPoint& b, const MbCartPoint& c) {
  return MbArc::Create(a, b, c);
}

void addSegment(const SPtr<MbCurve>& segment, MbContour& contour) { contour.AddSegment(segment); }

SPtr<MbCurve> trimCurve(const MbCurve& basis, double t1, double t2, bool sameSense) {
  const int sense = sameSense ? 1 : -1;
  if (basis.IsDegenerate(Math::lengthEpsilon))
    return basis.Duplicate();
  if (basis.IsClosed()) {
    if (std::fabs(t1 - t2) < Math::paramAccuracy)
      t2 = t1;
    return basis.Trimmed(t1, t2, sense);
  }
  if (basis.IsTouch(Math::lengthEpsilon) && std::fabs(t1 - t2) < Math::paramAccuracy)
    return basis.Duplicate();
  t1 = std::clamp(t1, basis.GetTMin(), basis.GetTMax());
  t2 = std::clamp(t2, basis.GetTMin(), basis.GetTMax());
  if (std::fabs(t1 - t2) < Math::paramAccuracy)
    return nullptr;
  const double lo = std::min(t1, t2), hi = std::max(t1, t2);
  return sameSense ? basis.Trimmed(lo, hi, 1) : basis.Trimmed(hi, lo, -1);
}

}  // namespace aecmath
