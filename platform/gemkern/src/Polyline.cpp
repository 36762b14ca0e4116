// Polylines of the plane.

#include "CurveCommon.h"

#include <gemkern/MbLineSegment.h>
#include <gemkern/MbPolyline.h>

#include <algorithm>
#include <cmath>

MbPolyline::MbPolyline(std::vector<MbCartPoint> points, bool closed) : m_points(std::move(points)), m_closed(closed) {}

// Four points give 3 pieces when open and 4 when closed, the extra one running back to the start.
// Fewer than two points give no pieces.
std::size_t MbPolyline::GetPiecesCount() const {
  if (m_points.size() < 2)
    return 0;
  return m_closed ? m_points.size() : m_points.size() - 1;
}

// Returns the piece index and turns t into the parameter within that piece, 0..1. There must be at
// least one piece, since tMax divides and count - 1 would wrap round at zero.
std::size_t MbPolyline::Piece(double& t) const {
  const std::size_t count = GetPiecesCount();
  const double tMax = static_cast<double>(count);
  if (m_closed) {
    // fmod keeps the sign of t, hence the correction below: with 4 pieces, t = -0.5 becomes 3.5,
    // which is piece 3 at 0.5.
    t = std::fmod(t, tMax);
    if (t < 0.0)
      t += tMax;
  } else {
    t = std::clamp(t, 0.0, tMax);
  }
  // The end of an open line would index one piece too far: with 3 pieces, t = 3 gives piece 2 at
  // 1.0.
  const std::size_t i = std::min(static_cast<std::size_t>(t), count - 1);
  t -= static_cast<double>(i);
  return i;
}

MbCartPoint MbPolyline::PointOn(double t) const {
  if (GetPiecesCount() == 0)
    return m_points.empty() ? MbCartPoint() : m_points.front();
  const std::size_t i = Piece(t);
  return Vertex(i) + (Vertex(i + 1) - Vertex(i)) * t;
}

// Each piece spans one unit of the parameter, so the vector's length is the piece's length. At an
// inner vertex the following piece is used.
MbVector MbPolyline::FirstDer(double t) const {
  if (GetPiecesCount() == 0)
    return {};
  const std::size_t i = Piece(t);
  return Vertex(i + 1) - Vertex(i);
}

double MbPolyline::GetLength() const {
  double length = 0.0;
  for (std::size_t i = 0; i < GetPiecesCount(); ++i)
    length += Vertex(i).DistanceToPoint(Vertex(i + 1));
  return length;
}

bool MbPolyline::IsStraight() const {
  if (m_points.size() < 2)
    return true;
  if (m_closed && m_points.size() > 2)
    return false;
  const MbCartPoint& first = m_points.front();
  // The direction is taken to the point farthest from the first, as the last point may lie close
  // to the first and give a poor direction.
  std::size_t far = 0;
  for (std::size_t i = 1; i < m_points.size(); ++i)
    if (first.DistanceToPoint(m_points[i]) > first.DistanceToPoint(m_points[far]))
      far = i;
  const MbVector dir = (m_points[far] - first).Normalized();
  // The cross product with a unit direction is the distance from the line. Order along the line is
  // not tested, so a line that folds back on itself still counts as straight.
  return std::all_of(m_points.begin(), m_points.end(),
                     [&](const MbCartPoint& p) { return std::fabs(dir | (p - first)) < Math::region; });
}

void MbPolyline::Transform(const MbMatrix& matrix) {
  for (MbCartPoint& p : m_points)
    p.Transform(matrix);
}

void MbPolyline::Inverse() {
  // A closed line A B C D becomes A D C B, so parameter 0 stays at the same vertex.
  if (m_closed && !m_points.empty())
    std::reverse(m_points.begin() + 1, m_points.end());  // the start stays
  else
    std::reverse(m_points.begin(), m_points.end());
}

void MbPolyline::AddYourGabaritTo(MbRect& rect) const {
  for (const MbCartPoint& p : m_points)
    rect.Include(p);
}

void MbPolyline::CalculatePolygon(double, std::vector<MbCartPoint>& points) const {
  if (m_points.empty())
    return;
  gemkern_detail::AppendPoint(points, m_points.front());
  // On a closed line the last index passes the final vertex, so that the polygon ends with the
  // closing piece.
  for (std::size_t i = 1; i <= GetPiecesCount(); ++i)
    points.push_back(Vertex(i));
}

SPtr<MbCurve> MbPolyline::Trimmed(double t1, double t2, int sense) const {
  return gemkern_detail::TrimmedBySense(t1, t2, sense, [this](double a, double b) -> SPtr<MbCurve> {
    if (GetPiecesCount() == 0 || !gemkern_detail::ForwardRange(GetTMin(), GetTMax(), m_closed, a, b))
      return nullptr;
    std::vector<MbCartPoint> points{PointOn(a)};
    // Only vertices strictly between a and b are added, so an end that falls on a vertex is not
    // doubled: 0.5 to 2.5 gives PointOn(0.5), vertices 1 and 2, PointOn(2.5).
    for (double k = std::floor(a) + 1.0; k < b; k += 1.0)
      points.push_back(Vertex(static_cast<std::size_t>(k)));
    points.push_back(PointOn(b));
    // The piece is open even when cut from a closed line.
    SPtr<MbCurve> piece(new MbPolyline(std::move(points), false));
    return piece->IsDegenerate() ? nullptr : piece;
  });
}

// Projects onto each piece, clamped to its ends, and keeps the nearest. The last parameter is
// ignored, so there is no extension beyond an open line. A single point gives t = 0; an empty line
// returns false.
bool MbPolyline::NearPointProjection(const MbCartPoint& p, double& t, bool) const {
  if (GetPiecesCount() == 0) {
    t = 0.0;
    return !m_points.empty();
  }
  double bestDistance = -1.0;
  for (std::size_t i = 0; i < GetPiecesCount(); ++i) {
    const MbLineSegment piece(Vertex(i), Vertex(i + 1));
    double local = 0.0;
    piece.NearPointProjection(p, local, false);
    const double d = piece.PointOn(local).DistanceToPoint(p);
    // The strict comparison keeps the earliest piece when two are equally near, as at a shared
    // vertex.
    if (bestDistance < 0.0 || d < bestDistance) {
      bestDistance = d;
      t = static_cast<double>(i) + local;
    }
  }
  return true;
}

void MbPolyline::AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const {
  // The pieces share one origin so that their signed terms can be summed. An open line contributes
  // no closing edge.
  for (std::size_t i = 0; i < GetPiecesCount(); ++i)
    MbLineSegment(Vertex(i), Vertex(i + 1)).AddAreaIntegrals(origin, area, mx, my);
}

void MbPolyline::AddArea(const MbCartPoint& origin, double& area) const {
  for (std::size_t i = 0; i < GetPiecesCount(); ++i)
    MbLineSegment(Vertex(i), Vertex(i + 1)).AddArea(origin, area);
}
