// Circular and elliptic arcs of the plane.

#include "CurveCommon.h"

#include <gemkern/MbArc.h>

#include <algorithm>
#include <cmath>

namespace {

// Angle of a point about a centre, measured in a placement's own axes.
double LocalAngle(const MbPlacement& place, const MbCartPoint& p) {
  const MbCartPoint local = place.PointInto(p);
  return std::atan2(local.y, local.x);
}

MbPlacement CirclePlacement(const MbCartPoint& centre, int sense) {
  MbPlacement place;
  place.Init(centre, MbVector(1.0, 0.0), sense <= 0);
  return place;
}

} // namespace

MbArc::MbArc(const MbCartPoint& centre, double radius) : m_place(centre, 0.0), m_a(radius), m_b(radius) {}

MbArc::MbArc(const MbPlacement& place, double a, double b) : m_place(place), m_a(a), m_b(b) {}

MbArc::MbArc(const MbPlacement& place, double a, double b, double t1, double t2) : m_place(place), m_a(a), m_b(b) {
  SetRange(t1, t2);
}

MbArc::MbArc(const MbCartPoint& centre, double radius, const MbCartPoint& p1, const MbCartPoint& p2, int sense)
    : m_place(CirclePlacement(centre, sense)), m_a(radius), m_b(radius) {
  const double t1 = LocalAngle(m_place, p1);
  double t2 = LocalAngle(m_place, p2);
  if (t2 <= t1 + Math::paramAccuracy)
    t2 += Math::PI2;
  SetRange(t1, t2);
}

SPtr<MbArc> MbArc::Create(const MbCartPoint& p1, const MbCartPoint& p2, const MbCartPoint& p3) {
  const MbVector u = p2 - p1, v = p3 - p1;
  const double cross = u | v;
  const double scale = std::max({u.Length(), v.Length(), (p3 - p2).Length()});
  if (scale < Math::lengthEpsilon || std::fabs(cross) <= Math::angleRegion * scale * scale ||
      u.Length() < Math::lengthEpsilon || v.Length() < Math::lengthEpsilon ||
      (p3 - p2).Length() < Math::lengthEpsilon)
    return nullptr;
  // The centre solves |c - p1| = |c - p2| = |c - p3|.
  const double uu = u * u, vv = v * v;
  const MbVector offset((v.y * uu - u.y * vv) / (2.0 * cross), (u.x * vv - v.x * uu) / (2.0 * cross));
  const MbCartPoint centre = p1 + offset;
  return SPtr<MbArc>(new MbArc(centre, offset.Length(), p1, p3, cross > 0.0 ? 1 : -1));
}

void MbArc::SetRange(double t1, double t2) {
  if (!std::isfinite(t1) || !std::isfinite(t2)) {
    t1 = 0.0;
    t2 = Math::PI2;
  }
  if (t2 < t1)
    t2 += Math::PI2 * std::ceil((t1 - t2) / Math::PI2);
  m_t1 = t1;
  m_t2 = std::min(t2, t1 + Math::PI2);
}

double MbArc::Fit(double t) const {
  if (!IsClosed())
    return std::clamp(t, m_t1, m_t2);
  double w = std::fmod(t - m_t1, Math::PI2);
  if (w < 0.0)
    w += Math::PI2;
  return m_t1 + w;
}

MbCartPoint MbArc::PointOn(double t) const {
  t = Fit(t);
  return m_place.GetOrigin() + m_place.GetAxisX() * (m_a * std::cos(t)) + m_place.GetAxisY() * (m_b * std::sin(t));
}

MbVector MbArc::FirstDer(double t) const {
  t = Fit(t);
  return m_place.GetAxisX() * (-m_a * std::sin(t)) + m_place.GetAxisY() * (m_b * std::cos(t));
}

double MbArc::GetLength() const {
  if (IsCircle())
    return std::fabs(m_a) * GetSweep();
  return gemkern_detail::Integrate([this](double t) { return FirstDer(t).Length(); }, m_t1, m_t2, GetSpanCount());
}

int MbArc::GetSpanCount() const { return std::max(1, static_cast<int>(std::ceil(GetSweep() / (Math::PI / 16.0)))); }

void MbArc::Transform(const MbMatrix& matrix) {
  // The images of the half axes are conjugate half diameters of the new
  // ellipse; turning the parameter by t0 makes them perpendicular again.
  const MbVector u = matrix.Apply(m_place.GetAxisX() * m_a);
  const MbVector v = matrix.Apply(m_place.GetAxisY() * m_b);
  const double t0 = 0.5 * std::atan2(2.0 * (u * v), u.Length2() - v.Length2());
  const double c = std::cos(t0), s = std::sin(t0);
  const MbVector u2 = u * c + v * s;
  const MbVector v2 = v * c - u * s;
  const MbCartPoint origin = matrix.Apply(m_place.GetOrigin());
  m_a = u2.Length();
  m_b = v2.Length();
  // A collapsed first axis keeps the old axes (the arc is degenerate anyway).
  if (!m_place.Init(origin, u2, (u2 | v2) < 0.0))
    m_a = 0.0;
  const bool closed = IsClosed();
  m_t1 -= t0;
  m_t2 = closed ? m_t1 + Math::PI2 : m_t2 - t0;
}

void MbArc::Inverse() {
  // Mirroring Y and negating the parameter keeps every point and reverses the run.
  m_place.Init(m_place.GetOrigin(), m_place.GetAxisX(), !m_place.IsLeft());
  const double t1 = m_t1;
  m_t1 = -m_t2;
  m_t2 = -t1;
}

void MbArc::AddYourGabaritTo(MbRect& rect) const {
  rect.Include(PointOn(m_t1));
  rect.Include(PointOn(m_t2));
  const MbVector& X = m_place.GetAxisX();
  const MbVector& Y = m_place.GetAxisY();
  // Where dx/dt = 0 and dy/dt = 0 (each twice per turn).
  const double extremes[2] = {std::atan2(m_b * Y.x, m_a * X.x), std::atan2(m_b * Y.y, m_a * X.y)};
  for (double base : extremes)
    for (int k = -2; k <= 3; ++k) {
      const double t = base + k * Math::PI;
      if (t > m_t1 && t < m_t2)
        rect.Include(PointOn(t));
    }
}

void MbArc::CalculatePolygon(double sag, std::vector<MbCartPoint>& points) const {
  const double radius = std::max(std::fabs(m_a), std::fabs(m_b));
  // The chord of a step dt of the unit circle lies 1 - cos(dt/2) from it; the
  // ellipse stretches that by at most the larger half axis.
  double step = Math::PI / 4.0;
  if (radius > Math::NULL_LENGTH)
    step = std::min(step, 2.0 * std::acos(std::max(-1.0, 1.0 - gemkern_detail::UsableSag(sag) / radius)));
  const double count = std::clamp(std::ceil(GetSweep() / step), 1.0, 100000.0);
  const int n = static_cast<int>(count);
  gemkern_detail::AppendPoint(points, PointOn(m_t1));
  for (int i = 1; i <= n; ++i)
    points.push_back(PointOn(i == n ? m_t2 : m_t1 + GetSweep() * i / n));
}

SPtr<MbCurve> MbArc::Trimmed(double t1, double t2, int sense) const {
  return gemkern_detail::TrimmedBySense(t1, t2, sense, [this](double a, double b) -> SPtr<MbCurve> {
    if (!gemkern_detail::ForwardRange(m_t1, m_t2, IsClosed(), a, b))
      return nullptr;
    SPtr<MbCurve> piece(new MbArc(m_place, m_a, m_b, a, b));
    return piece->IsDegenerate() ? nullptr : piece;
  });
}

bool MbArc::NearPointProjection(const MbCartPoint& p, double& t, bool ext) const {
  if (!IsCircle()) {
    if (!ext || IsClosed())
      return MbCurve::NearPointProjection(p, t, ext);
    MbArc full(m_place, m_a, m_b, m_t1, m_t1 + Math::PI2);
    return full.NearPointProjection(p, t, false);
  }
  const MbCartPoint local = m_place.PointInto(p);
  if (local.AsVector().Length() < Math::NULL_LENGTH)
    return true;  // the centre: every point is nearest, t stays
  double angle = std::atan2(local.y, local.x);
  if (ext || IsClosed()) {
    double w = std::fmod(angle - m_t1, Math::PI2);
    t = m_t1 + (w < 0.0 ? w + Math::PI2 : w);
    return true;
  }
  // The turn of the angle that falls in the range, else the nearer end.
  angle = m_t1 + std::fmod(std::fmod(angle - m_t1, Math::PI2) + Math::PI2, Math::PI2);
  if (angle <= m_t2) {
    t = angle;
    return true;
  }
  t = PointOn(m_t1).DistanceToPoint(p) <= PointOn(m_t2).DistanceToPoint(p) ? m_t1 : m_t2;
  return true;
}
