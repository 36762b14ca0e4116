// Contours of the plane: chains of segments.

#include "CurveCommon.h"

#include <gemkern/MbContour.h>
#include <gemkern/MbLineSegment.h>

#include <algorithm>
#include <cmath>
#include <numeric>

// Keeps a contour as an ordered list of shared curve segments, with a parameter that runs one unit
// per segment: t = 2.5 is the middle of segment 2's own range. Evaluation, trimming and projection
// translate between this parameter and the segments' own, while length, area, box and polygon are
// gathered segment by segment. The closed flag is stored apart from the geometry, so adding or
// removing segments leaves it as it was until CheckClosed or another setter changes it. Segments
// may have other holders, so Transform and Inverse put changed copies in their place.
MbContour::MbContour(const MbCurve& segment, bool closed) : m_segments{segment.Duplicate()}, m_closed(closed) {}

// Without copySegments both contours hold the same segment objects, and a change made directly to
// a segment shows in both.
MbContour::MbContour(const MbContour& other, bool copySegments) : MbCurve(other), m_closed(other.m_closed) {
  m_segments.reserve(other.m_segments.size());
  for (const SPtr<MbCurve>& s : other.m_segments)
    m_segments.push_back(copySegments ? s->Duplicate() : s);
}

bool MbContour::InitByPoints(const std::vector<MbCartPoint>& points, bool closed) {
  if (points.size() < 2)
    return false;
  m_segments.clear();
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    m_segments.emplace_back(new MbLineSegment(points[i], points[i + 1]));
  // Points (0,0), (4,0), (4,3) give two segments and, if closed, a third back to (0,0). A list
  // that already repeats its first point at the end gets no extra segment, which would have no
  // length.
  if (closed && !points.back().IsSame(points.front(), Math::LengthEps))
    m_segments.emplace_back(new MbLineSegment(points.back(), points.front()));
  m_closed = closed;
  return true;
}

// Refuses only null: neither a degenerate segment nor a gap to the previous end is checked here.
bool MbContour::AddSegment(const SPtr<MbCurve>& segment) {
  if (!segment)
    return false;
  m_segments.push_back(segment);
  return true;
}

bool MbContour::AddSegmentOrDeleteCurve(MbCurve* segment) {
  const SPtr<MbCurve> held(segment);  // deletes a refused segment nobody else holds
  if (!held || held->IsDegenerate())
    return false;
  return AddSegment(held);
}

bool MbContour::SegmentsAdd(const SPtr<MbCurve>& curve, bool copy) {
  if (!curve)
    return false;
  // Another contour is spliced in segment by segment instead of being nested, so each of its
  // segments gets its own unit of the parameter. Its closed flag is not taken over, and an empty
  // contour adds nothing but still returns true.
  if (curve->IsA() == MbePlaneType::Contour) {
    for (const SPtr<MbCurve>& s : static_cast<const MbContour&>(*curve).m_segments)
      m_segments.push_back(copy ? s->Duplicate() : s);
    return true;
  }
  return AddSegment(copy ? curve->Duplicate() : curve);
}

bool MbContour::InsertSegment(std::size_t index, const SPtr<MbCurve>& segment) {
  if (!segment || index > m_segments.size())
    return false;
  m_segments.insert(m_segments.begin() + static_cast<std::ptrdiff_t>(index), segment);
  return true;
}

SPtr<MbCurve> MbContour::DetachSegment(std::size_t index) {
  if (index >= m_segments.size())
    return nullptr;
  SPtr<MbCurve> segment = m_segments[index];
  m_segments.erase(m_segments.begin() + static_cast<std::ptrdiff_t>(index));
  return segment;
}

bool MbContour::DeleteSegment(std::size_t index) { return static_cast<bool>(DetachSegment(index)); }

// Compares only the start of the first segment with the end of the last; gaps between inner
// segments are left to IsClosedContinuousC0.
bool MbContour::CheckClosed(double eps) {
  m_closed = !m_segments.empty() && GetStartPoint().DistanceToPoint(GetEndPoint()) <= eps;
  return m_closed;
}

// The result tells whether a segment was added, not whether the contour is closed: if the ends
// already meet it is false, even though setClosed still sets the flag.
bool MbContour::CloseByLineSeg(bool setClosed) {
  if (m_segments.empty())
    return false;
  const MbCartPoint end = GetEndPoint(), start = GetStartPoint();
  const bool add = end.DistanceToPoint(start) > Math::lengthEpsilon;
  if (add)
    m_segments.emplace_back(new MbLineSegment(end, start));
  if (setClosed)
    m_closed = true;
  return add;
}

double MbContour::GetJunctionGap(std::size_t index) const {
  if (m_segments.empty())
    return 0.0;
  // Junction i lies before segment i, so in a contour of 4 segments junction 0 is the closing one,
  // from the end of segment 3 to the start of segment 0.
  const MbCurve& before = *m_segments[(index + m_segments.size() - 1) % m_segments.size()];
  const MbCurve& after = *m_segments[Wrap(index)];
  return before.GetEndPoint().DistanceToPoint(after.GetStartPoint());
}

bool MbContour::IsClosedContinuousC0(double eps) const {
  if (!m_closed || m_segments.empty())
    return false;
  for (std::size_t i = 0; i < m_segments.size(); ++i)
    if (GetJunctionGap(i) > eps)
      return false;
  return true;
}

const MbCurve& MbContour::Segment(double& t) const {
  const double count = static_cast<double>(m_segments.size());
  if (m_closed) {
    t = std::fmod(t, count);
    if (t < 0.0)
      t += count;
  } else {
    t = std::clamp(t, 0.0, count);
  }
  // The end of an open contour, t = count, belongs to the last segment at fraction 1, not to a
  // segment past the list.
  const std::size_t i = std::min(static_cast<std::size_t>(t), m_segments.size() - 1);
  const MbCurve& segment = *m_segments[i];
  t = segment.GetTMin() + (t - static_cast<double>(i)) * (segment.GetTMax() - segment.GetTMin());
  return segment;
}

MbCartPoint MbContour::PointOn(double t) const {
  if (m_segments.empty())
    return {};
  const MbCurve& segment = Segment(t);
  return segment.PointOn(t);
}

MbVector MbContour::FirstDer(double t) const {
  if (m_segments.empty())
    return {};
  const MbCurve& segment = Segment(t);
  // Chain rule: one unit of the contour parameter covers the segment's whole range, so a half
  // circle's derivative is scaled by PI.
  return segment.FirstDer(t) * (segment.GetTMax() - segment.GetTMin());
}

double MbContour::GetLength() const {
  double length = 0.0;
  for (const SPtr<MbCurve>& s : m_segments)
    length += s->GetLength();
  return length;
}

bool MbContour::IsStraight() const {
  if (m_segments.empty())
    return true;
  const MbCartPoint start = GetStartPoint();
  const MbVector dir = (GetEndPoint() - start).Normalized();
  for (const SPtr<MbCurve>& s : m_segments) {
    if (!s->IsStraight())
      return false;
    // With a unit dir the cross product is the distance from the line through the contour's ends.
    // A straight segment needs only its two ends tested.
    for (const MbCartPoint& p : {s->GetStartPoint(), s->GetEndPoint()})
      if (std::fabs(dir | (p - start)) >= Math::region)
        return false;
  }
  return true;
}

void MbContour::Transform(const MbMatrix& matrix) {
  // Segments may be shared: transform copies.
  for (SPtr<MbCurve>& s : m_segments) {
    SPtr<MbCurve> moved = s->Duplicate();
    moved->Transform(matrix);
    s = moved;
  }
}

void MbContour::Inverse() {
  // Both steps are needed: A-B, B-C becomes C-B, B-A only when the order and each segment's
  // direction are reversed.
  std::reverse(m_segments.begin(), m_segments.end());
  for (SPtr<MbCurve>& s : m_segments) {
    SPtr<MbCurve> reversed = s->Duplicate();
    reversed->Inverse();
    s = reversed;
  }
}

void MbContour::AddYourGabaritTo(MbRect& rect) const {
  for (const SPtr<MbCurve>& s : m_segments)
    s->AddYourGabaritTo(rect);
}

void MbContour::CalculatePolygon(double sag, std::vector<MbCartPoint>& points) const {
  for (const SPtr<MbCurve>& s : m_segments)
    s->CalculatePolygon(sag, points);
}

SPtr<MbCurve> MbContour::Trimmed(double t1, double t2, int sense) const {
  return gemkern_detail::TrimmedBySense(t1, t2, sense, [this](double a, double b) -> SPtr<MbCurve> {
    if (m_segments.empty() || !gemkern_detail::ForwardRange(GetTMin(), GetTMax(), m_closed, a, b))
      return nullptr;
    SPtr<MbContour> piece(new MbContour());
    // Walks the range one segment at a time: 0.5 to 2.25 gives the second half of segment 0, all
    // of segment 1 and the first quarter of segment 2.
    for (double from = a; from < b - Math::paramAccuracy;) {
      // The small addition makes a start just below a whole number, such as 1.9999999999, count as
      // 2, so no sliver of segment 1 is cut.
      const double to = std::min(b, std::floor(from + Math::paramAccuracy) + 1.0);
      const MbCurve& segment = *m_segments[Wrap(static_cast<std::size_t>(std::floor(from + Math::paramAccuracy)))];
      const double base = std::floor(from + Math::paramAccuracy);
      const double span = segment.GetTMax() - segment.GetTMin();
      const double l1 = segment.GetTMin() + (from - base) * span;
      const double l2 = segment.GetTMin() + (to - base) * span;
      // A whole segment is copied as it is. A cut that yields null is refused by AddSegment and so
      // drops out, which is why the piece may end up empty.
      piece->AddSegment(l1 <= segment.GetTMin() && l2 >= segment.GetTMax() ? segment.Duplicate()
                                                                             : segment.Trimmed(l1, l2, 1));
      from = to;
    }
    if (piece->GetSegmentsCount() == 0)
      return nullptr;
    piece->SetClosed(m_closed && b - a >= GetTMax() - Math::paramAccuracy);
    return piece;
  });
}

bool MbContour::NearPointProjection(const MbCartPoint& p, double& t, bool) const {
  double bestDistance = -1.0;
  for (std::size_t i = 0; i < m_segments.size(); ++i) {
    const MbCurve& segment = *m_segments[i];
    // The start value matters: an arc asked about its own centre succeeds without setting the
    // parameter, and its start point is then used.
    double local = segment.GetTMin();
    if (!segment.NearPointProjection(p, local, false))
      continue;
    const double d = segment.PointOn(local).DistanceToPoint(p);
    // The strict comparison keeps the earlier segment when two are equally near, as at a shared
    // corner.
    if (bestDistance < 0.0 || d < bestDistance) {
      bestDistance = d;
      const double span = segment.GetTMax() - segment.GetTMin();
      t = static_cast<double>(i) + (span > 0.0 ? (local - segment.GetTMin()) / span : 0.0);
    }
  }
  return bestDistance >= 0.0;
}

// Sums the segments alone, without a closing chord. All parts of one outline must use the same
// origin for the sums to fit together.
void MbContour::AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const {
  for (const SPtr<MbCurve>& s : m_segments)
    s->AddAreaIntegrals(origin, area, mx, my);
}

void MbContour::AddArea(const MbCartPoint& origin, double& area) const {
  for (const SPtr<MbCurve>& s : m_segments)
    s->AddArea(origin, area);
}

namespace {

// Area integrals of the outline closed by the chord from its end to its start,
// measured from the contour's start point.
void ClosedIntegrals(const MbContour& contour, double& area, double& mx, double& my) {
  area = mx = my = 0.0;
  if (contour.GetSegmentsCount() == 0)
    return;
  const MbCartPoint origin = contour.GetStartPoint();
  contour.AddAreaIntegrals(origin, area, mx, my);
  MbLineSegment(contour.GetEndPoint(), contour.GetStartPoint()).AddAreaIntegrals(origin, area, mx, my);
}

} // namespace

double MbContour::GetArea() const {
  if (m_segments.empty())
    return 0.0;
  // The closed outline's area alone, summed as ClosedIntegrals sums it.
  const MbCartPoint origin = GetStartPoint();
  double area = 0.0;
  AddArea(origin, area);
  MbLineSegment(GetEndPoint(), origin).AddArea(origin, area);
  return area;
}

MbCartPoint MbContour::GetCentroid() const {
  double area = 0.0, mx = 0.0, my = 0.0;
  ClosedIntegrals(*this, area, mx, my);
  if (std::fabs(area) < Math::NULL_LENGTH)
    return m_segments.empty() ? MbCartPoint() : GetStartPoint();
  // The moments are measured from the start point, so the quotient is an offset from it.
  return GetStartPoint() + MbVector(mx / area, my / area);
}

// --- polygon tests -------------------------------------------------------------

namespace {

// One straight piece of a segment's polygon. The segment number counts only the segments kept for
// the test, and a segment of a single edge has both flags set.
struct Edge {
  MbCartPoint a, b;
  std::size_t segment;
  bool firstOfSegment, lastOfSegment;
};

double SegmentDistance(const MbCartPoint& p, const MbCartPoint& a, const MbCartPoint& b) {
  const MbVector d = b - a;
  const double len2 = d.Length2();
  // Clamping keeps the nearest point on the edge: for (0,0)-(4,0) and p = (6,0), t = 1.5 becomes 1
  // and the distance is 2. An edge without length is treated as its point a.
  const double t = len2 > 0.0 ? std::clamp(((p - a) * d) / len2, 0.0, 1.0) : 0.0;
  return p.DistanceToPoint(a + d * t);
}

bool ProperCross(const Edge& e, const Edge& f) {
  const double d1 = (e.b - e.a) | (f.a - e.a), d2 = (e.b - e.a) | (f.b - e.a);
  const double d3 = (f.b - f.a) | (e.a - f.a), d4 = (f.b - f.a) | (e.b - f.a);
  // Each edge must have its ends strictly on opposite sides of the other. A touching end or a
  // collinear overlap gives a zero product and does not count; EdgeDistance catches those.
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

double EdgeDistance(const Edge& e, const Edge& f) {
  if (ProperCross(e, f))
    return 0.0;
  // Edges that do not cross are nearest at an end of one of them, so four point distances suffice.
  return std::min({SegmentDistance(e.a, f.a, f.b), SegmentDistance(e.b, f.a, f.b), SegmentDistance(f.a, e.a, e.b),
                   SegmentDistance(f.b, e.a, e.b)});
}

// Sag for polygon tests: fine against the contour's size.
double TestSag(const MbContour& contour, double eps) {
  const MbRect box = contour.GetGabarit();
  // A box of 300 by 400 has a diagonal of 500 and gives a sag of 0.005 unless eps is larger.
  return std::max(eps, 1.0e-5 * std::hypot(box.GetWidth(), box.GetHeight()));
}

} // namespace

bool MbContour::IsSelfIntersect(double eps, bool checkTouch) const {
  // Point-like segments are left out: their neighbours count as neighbours.
  std::vector<Edge> edges;
  const double sag = TestSag(*this, eps);
  std::size_t n = 0;
  for (const SPtr<MbCurve>& segment : m_segments) {
    if (segment->GetLength() < eps)
      continue;
    std::vector<MbCartPoint> points;
    segment->CalculatePolygon(sag, points);
    for (std::size_t k = 0; k + 1 < points.size(); ++k)
      edges.push_back({points[k], points[k + 1], n, k == 0, k + 2 == points.size()});
    ++n;
  }
  // Edges that meet at a junction of neighbouring segments are not compared.
  auto atJunction = [&](const Edge& e, const Edge& f) {
    // Only a closed contour has a junction from its last kept segment back to the first.
    const bool next = (e.segment + 1 == f.segment) || (m_closed && e.segment == n - 1 && f.segment == 0);
    return next && e.lastOfSegment && f.firstOfSegment;
  };
  // Sweep along X: the edges in the order of their left ends, each compared
  // only with those after it that start before it ends.
  std::vector<MbRect> boxes;
  boxes.reserve(edges.size());
  for (const Edge& e : edges)
    boxes.emplace_back(e.a, e.b);
  std::vector<std::size_t> order(edges.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // (A damaged contour's NaN goes last: the order stays a strict one.)
  const auto leftOf = [&](std::size_t i) { return std::isnan(boxes[i].left) ? HUGE_VAL : boxes[i].left; };
  std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return leftOf(i) < leftOf(j); });
  for (std::size_t a = 0; a < order.size(); ++a) {
    const Edge& e = edges[order[a]];
    const MbRect& be = boxes[order[a]];
    // The left ends are sorted, so the first edge that starts beyond be.right + eps ends the
    // search for all later ones too.
    for (std::size_t b = a + 1; b < order.size() && boxes[order[b]].left <= be.right + eps; ++b) {
      const Edge& f = edges[order[b]];
      if (e.segment == f.segment || atJunction(e, f) || atJunction(f, e) || !be.Intersects(boxes[order[b]], eps))
        continue;
      if (ProperCross(e, f) || (checkTouch && EdgeDistance(e, f) < eps))
        return true;
    }
  }
  return false;
}

bool MbContour::IsPointInside(const MbCartPoint& p, double eps) const {
  std::vector<MbCartPoint> ring;
  CalculatePolygon(TestSag(*this, eps), ring);
  if (ring.size() < 3)
    return false;
  bool inside = false;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const MbCartPoint& a = ring[i];
    // The wrap joins the last point to the first, so an open contour is tested as if closed by its
    // chord.
    const MbCartPoint& b = ring[(i + 1) % ring.size()];
    if (SegmentDistance(p, a, b) <= eps)
      return true;
    // Counts crossings of a ray running from p towards +X; an odd count means inside. In the
    // square (0,0)-(4,4), p = (1,2) meets only the side x = 4. The one-sided comparison of y
    // counts a corner passed by the outline once, and skips horizontal edges, so the division is
    // never by zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}
