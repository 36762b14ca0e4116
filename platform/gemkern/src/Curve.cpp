// The plane curve base: tangents, projection and area integrals that work
// for any curve through its points and derivatives.

#include "CurveCommon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace gemkern_detail {

// Works on curves through nothing but their points and first derivatives. The area methods hand
// their integrands to the quadrature with one part for each curve span, while projection samples
// the spans and then refines the best sample with Newton steps. The helpers beside them drop
// repeated points, replace unusable sags and put trimming parameters in forward order before a
// piece is built.
double Integrate(const std::function<double(double)>& f, double a, double b, int spans) {
  // Eight-point Gauss rule on [-1, 1]: the nodes come in plus and minus pairs, so four values
  // serve, and the four weights add up to 1. Each part is integrated exactly for polynomials up to
  // degree 15.
  static constexpr std::array<double, 4> kNode = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                                  0.9602898564975363};
  static constexpr std::array<double, 4> kWeight = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                                    0.1012285362903763};
  spans = std::max(spans, 1);
  const double h = (b - a) / spans;
  double sum = 0.0;
  for (int s = 0; s < spans; ++s) {
    const double mid = a + (s + 0.5) * h;
    const double half = 0.5 * h;
    for (std::size_t k = 0; k < kNode.size(); ++k)
      sum += kWeight[k] * half * (f(mid - half * kNode[k]) + f(mid + half * kNode[k]));
  }
  return sum;
}

// Only the last point is compared, so a closing point equal to the first one stays in the list.
void AppendPoint(std::vector<MbCartPoint>& points, const MbCartPoint& p) {
  if (points.empty() || !points.back().IsSame(p, Math::lengthEpsilon))
    points.push_back(p);
}

double UsableSag(double sag) { return std::isfinite(sag) && sag > 0.0 ? sag : 1.0e-3; }

SPtr<MbCurve> TrimmedBySense(double t1, double t2, int sense,
                             const std::function<SPtr<MbCurve>(double, double)>& forward) {
  if (sense > 0)
    return forward(t1, t2);
  SPtr<MbCurve> piece = forward(t2, t1);
  if (piece)
    piece->Inverse();
  return piece;
}

// Changes t1 and t2 in place. Over [0, 10] the values 8 and 3 become 8 and 13 on a closed curve,
// so t2 may pass tMax; an open curve gives false for them.
bool ForwardRange(double tMin, double tMax, bool closed, double& t1, double& t2) {
  if (!std::isfinite(t1) || !std::isfinite(t2) || tMax <= tMin)
    return false;
  if (closed) {
    const double period = tMax - tMin;
    auto wrap = [&](double t) {
      double w = std::fmod(t - tMin, period);
      if (w < 0.0)
        w += period;
      return tMin + w;
    };
    t1 = wrap(t1);
    t2 = wrap(t2);
    if (t2 <= t1 + Math::paramAccuracy)
      t2 += period;
    return true;
  }
  t1 = std::clamp(t1, tMin, tMax);
  t2 = std::clamp(t2, tMin, tMax);
  return t2 - t1 >= Math::paramAccuracy;
}

} // namespace gemkern_detail

using gemkern_detail::Integrate;

MbVector MbCurve::GetLimitTangent(int number) const {
  const double t = number == 1 ? GetTMin() : GetTMax();
  return FirstDer(t).Normalized();
}

// t is both the start guess and the result. The unnamed flag has no effect here: the result stays
// within [tMin, tMax].
bool MbCurve::NearPointProjection(const MbCartPoint& p, double& t, bool) const {
  const double tMin = GetTMin(), tMax = GetTMax();
  if (!(tMax >= tMin))
    return false;
  auto distance2 = [&](double s) { return (PointOn(s) - p).Length2(); };
  // Coarse search over the spans, the start guess included.
  const int samples = 8 * std::max(GetSpanCount(), 1);
  double best = std::isfinite(t) ? std::clamp(t, tMin, tMax) : tMin;
  double bestD = distance2(best);
  for (int i = 0; i <= samples; ++i) {
    const double s = tMin + (tMax - tMin) * i / samples;
    const double d = distance2(s);
    if (d < bestD) {
      bestD = d;
      best = s;
    }
  }
  // Newton on (C(s) - p) . C'(s) = 0, with the second derivative by differences.
  const double h = 1e-6 * std::max(tMax - tMin, 1e-9);
  for (int it = 0; it < 50; ++it) {
    const MbVector d1 = FirstDer(best);
    const MbVector d2 = (FirstDer(best + h) - FirstDer(best - h)) / (2.0 * h);
    const MbVector r = PointOn(best) - p;
    const double g = r * d1;
    const double dg = d1 * d1 + r * d2;
    // Without a positive slope the squared distance is not convex here, and a Newton step could
    // head for a maximum.
    if (dg <= 0.0)
      break;
    const double next = std::clamp(best - g / dg, tMin, tMax);
    const bool done = std::fabs(next - best) < Math::paramAccuracy * std::max(1.0, std::fabs(best));
    // A step that increases the distance is refused, so the refinement never ends farther away
    // than the best sample.
    if (distance2(next) <= bestD) {
      bestD = distance2(next);
      best = next;
    }
    if (done)
      break;
  }
  t = best;
  return true;
}

void MbCurve::AddArea(const MbCartPoint& origin, double& area) const {
  area += Integrate([&](double t) {
    const MbVector p = PointOn(t) - origin;
    const MbVector d = FirstDer(t);
    return 0.5 * (p.x * d.y - p.y * d.x);
  }, GetTMin(), GetTMax(), GetSpanCount());
}

// Green's theorem: around a closed counterclockwise loop the sums are the area and the integrals
// of x and y over it, relative to origin. A single open curve gives only its share, so the curves
// of a loop must use the same origin.
void MbCurve::AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const {
  const double a = GetTMin(), b = GetTMax();
  const int spans = GetSpanCount();
  // The qualified call keeps to the quadrature above, whatever a derived class does for its area.
  MbCurve::AddArea(origin, area);
  mx += Integrate([&](double t) {
    const MbVector p = PointOn(t) - origin;
    return 0.5 * p.x * p.x * FirstDer(t).y;
  }, a, b, spans);
  my += Integrate([&](double t) {
    const MbVector p = PointOn(t) - origin;
    return -0.5 * p.y * p.y * FirstDer(t).x;
  }, a, b, spans);
}
