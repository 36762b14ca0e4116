/*
 * Evaluates, measures, flattens and transforms space curves: segments, arcs, polylines, and
 * contours that chain other curves. End points and end tangents come from PointOn and FirstDer at
 * the parameter limits. The parameter runs from 0 to 1 on a segment, over the angle on an arc, and
 * by one unit per piece on a polyline or contour; values outside are clamped to the ends. A
 * contour refers to its segments through shared pointers and passes each request on to them.
 */
#include <gemkern/MbCurve3D.h>

#include <algorithm>
#include <cmath>

namespace {

// std::clamp is undefined when hi is below lo, so hi is raised first and such a range gives lo.
double Clamp(double t, double lo, double hi) { return std::clamp(t, lo, std::max(lo, hi)); }

// Angle of a vector in the XY plane of a placement, in [0, 2*pi).
double AngleOn(const MbPlacement3D& place, const MbVector3D& v) {
  // The part of v along Z drops out of both products, and its length cancels in atan2, so v need
  // be neither flat nor normalized.
  double a = std::atan2(v * place.GetAxisY(), v * place.GetAxisX());
  if (a < 0.0)
    a += Math::PI2;
  // Adding 2*pi to a tiny negative angle can round to 2*pi itself; folding that to 0 keeps the
  // range half open.
  return a >= Math::PI2 ? 0.0 : a;
}

// Appends points, leaving out a first point that repeats the current last one.
void AppendJoined(std::vector<MbCartPoint3D>& points, const std::vector<MbCartPoint3D>& more) {
  auto from = more.begin();
  if (!points.empty() && from != more.end() && points.back().IsSame(*from, Math::region))
    ++from;
  points.insert(points.end(), from, more.end());
}

// All points lie within Math::region of the line through the first point and
// the point farthest from it.
bool OnOneLine(const std::vector<MbCartPoint3D>& points) {
  if (points.size() < 3)
    return true;
  const MbCartPoint3D& origin = points.front();
  // The farthest point gives the steadiest direction, as a near one would magnify small errors.
  // Squared distances are enough to rank the points.
  const auto far = std::max_element(points.begin(), points.end(), [&](const auto& a, const auto& b) {
    return origin.DistanceToPoint2(a) < origin.DistanceToPoint2(b);
  });
  MbVector3D dir = *far - origin;
  // No direction means that even the farthest point coincides with the first, so the points count
  // as lying on one line.
  if (!dir.Normalize())
    return true;
  // The cross product with a unit vector is as long as the distance to the line: (3, 0.5, 0)
  // against (1, 0, 0) gives 0.5.
  return std::all_of(points.begin(), points.end(),
                     [&](const MbCartPoint3D& p) { return ((p - origin) | dir).Length() < Math::region; });
}

} // namespace

// ---------------------------------------------------------------- MbCurve3D

bool MbCurve3D::IsClosed() const { return GetLimitPoint(1).IsSame(GetLimitPoint(2), Math::region); }

MbCartPoint3D MbCurve3D::GetLimitPoint(int number) const { return PointOn(number == 1 ? GetTMin() : GetTMax()); }

MbVector3D MbCurve3D::GetLimitTangent(int number) const {
  return FirstDer(number == 1 ? GetTMin() : GetTMax()).Normalized();
}

// ---------------------------------------------------------------- MbLineSegment3D

MbCartPoint3D MbLineSegment3D::PointOn(double t) const { return m_start + (m_end - m_start) * Clamp(t, 0.0, 1.0); }

MbVector3D MbLineSegment3D::FirstDer(double) const { return m_end - m_start; }

void MbLineSegment3D::CalculatePolygon(const MbStepData&, std::vector<MbCartPoint3D>& points) const {
  points = {m_start, m_end};
}

void MbLineSegment3D::Transform(const MbMatrix3D& matrix) {
  m_start.Transform(matrix);
  m_end.Transform(matrix);
}

SPtr<MbCurve3D> MbLineSegment3D::Duplicate() const { return SPtr<MbCurve3D>(new MbLineSegment3D(*this)); }

// ---------------------------------------------------------------- MbArc3D

MbArc3D::MbArc3D(const MbPlacement3D& place, double radius, double t1, double t2)
    : m_place(place), m_radius(std::fabs(radius)), m_t1(t1), m_t2(t2) {
  // The limits are put in rising order, not wrapped, so 5 to 1 becomes the arc from 1 to 5. A span
  // over one turn is then cut: 0 to 7 ends at 2*pi.
  if (m_t2 < m_t1)
    std::swap(m_t1, m_t2);
  m_t2 = std::min(m_t2, m_t1 + Math::PI2);
}

SPtr<MbArc3D> MbArc3D::Create(const MbCartPoint3D& p1, const MbCartPoint3D& p2, const MbCartPoint3D& p3) {
  const MbVector3D a = p1 - p3, b = p2 - p3;
  const MbVector3D n = a | b;
  const double scale = std::max(a.Length2(), b.Length2());
  // The length of n is |a| * |b| * sine, so measuring it against scale makes the test for points
  // on a line independent of their size. Points that coincide or are nearly in line give a null
  // pointer.
  if (scale < Math::region * Math::region || n.Length2() < Math::angleRegion * Math::angleRegion * scale * scale)
    return {};
  // Circumcentre from the two chords that leave p3. For (1, 0), (0, 1), (-1, 0) in the XY plane, a
  // = (2, 0), b = (1, 1) and n is 2 along Z; the offset is (8, 0) / 8, which puts the centre at
  // (0, 0).
  const MbCartPoint3D centre = p3 + ((b * a.Length2() - a * b.Length2()) | n) / (2.0 * n.Length2());
  // Walking the circle counter-clockwise about the normal of p1, p2, p3 meets them in that order.
  const MbVector3D normal = (p2 - p1) | (p3 - p1);
  MbPlacement3D place;
  if (!place.Init(centre, normal, p1 - centre))
    return {};
  // The X axis points at p1, so the arc starts at 0 and just the angle of p3 is needed; in the
  // example above it is pi.
  const double end = AngleOn(place, p3 - centre);
  return SPtr<MbArc3D>(new MbArc3D(place, centre.DistanceToPoint(p1), 0.0, end));
}

bool MbArc3D::IsFullCircle() const { return m_t2 - m_t1 > Math::PI2 - Math::paramAccuracy; }

MbCartPoint3D MbArc3D::PointOn(double t) const {
  t = Clamp(t, m_t1, m_t2);
  return m_place.GetOrigin() + (m_place.GetAxisX() * std::cos(t) + m_place.GetAxisY() * std::sin(t)) * m_radius;
}

MbVector3D MbArc3D::FirstDer(double t) const {
  t = Clamp(t, m_t1, m_t2);
  return (m_place.GetAxisY() * std::cos(t) - m_place.GetAxisX() * std::sin(t)) * m_radius;
}

void MbArc3D::CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const {
  // The chord of an angle a deviates from the arc by r * (1 - cos(a / 2)).
  const double sag = std::min(step.GetSag(), m_radius);
  // Solves that formula for the angle. Radius 10 and sag 0.1 give 2 * acos(0.99), about 0.283, so
  // a full circle takes 23 chords. The cap of a quarter turn keeps a coarse sag from flattening a
  // circle to fewer than four.
  const double maxAngle = std::min(2.0 * std::acos(1.0 - sag / std::max(m_radius, Math::region)), Math::HALF_PI);
  const auto count = static_cast<std::size_t>(std::max(1.0, std::ceil((m_t2 - m_t1) / maxAngle)));
  points.clear();
  points.reserve(count + 1);
  for (std::size_t i = 0; i <= count; ++i)
    points.push_back(PointOn(m_t1 + (m_t2 - m_t1) * static_cast<double>(i) / static_cast<double>(count)));
}

void MbArc3D::Transform(const MbMatrix3D& matrix) {
  // The radius is measured on the old X axis, so this must come before the placement changes. It
  // follows the scale along X alone, which suits matrices that scale equally in all directions.
  MbVector3D radial = m_place.GetAxisX() * m_radius;
  radial.Transform(matrix);
  m_radius = radial.Length();
  m_place.Transform(matrix);
}

SPtr<MbCurve3D> MbArc3D::Duplicate() const { return SPtr<MbCurve3D>(new MbArc3D(*this)); }

// ---------------------------------------------------------------- MbPolyline3D

MbPolyline3D::MbPolyline3D(std::vector<MbCartPoint3D> points, bool closed)
    : m_points(std::move(points)), m_closed(closed) {
  // One default point keeps front(), back() and size() - 1 valid in the other methods.
  if (m_points.empty())
    m_points.emplace_back();
  // The closing piece is implied by m_closed, so a repeated end point would add a piece of no
  // length: A, B, C, A is stored as A, B, C with three pieces.
  if (m_closed && m_points.size() > 2 && m_points.back().IsSame(m_points.front(), Math::region))
    m_points.pop_back();
  if (m_points.size() < 2)
    m_closed = false;
}

double MbPolyline3D::GetTMax() const {
  return static_cast<double>(m_closed ? m_points.size() : m_points.size() - 1);
}

std::size_t MbPolyline3D::Piece(double& t) const {
  t = Clamp(t, 0.0, GetTMax());
  const double pieces = GetTMax();
  if (pieces == 0.0)
    return 0;
  const double whole = std::min(std::floor(t), pieces - 1.0);
  t -= whole;
  return static_cast<std::size_t>(whole);
}

MbCartPoint3D MbPolyline3D::PointOn(double t) const {
  const std::size_t i = Piece(t);
  return Vertex(i) + (Vertex(i + 1) - Vertex(i)) * t;
}

MbVector3D MbPolyline3D::FirstDer(double t) const {
  // At an inner vertex the derivative is that of the piece that follows; at the end it is that of
  // the last piece.
  const std::size_t i = Piece(t);
  return Vertex(i + 1) - Vertex(i);
}

double MbPolyline3D::GetLength() const {
  double length = 0.0;
  const auto pieces = static_cast<std::size_t>(GetTMax());
  for (std::size_t i = 0; i < pieces; ++i)
    length += Vertex(i).DistanceToPoint(Vertex(i + 1));
  return length;
}

bool MbPolyline3D::IsClosed() const { return m_closed || MbCurve3D::IsClosed(); }

bool MbPolyline3D::IsStraight() const {
  if (m_closed)
    return false;
  // Pieces on one line that turn back on themselves are not one straight curve.
  for (std::size_t i = 2; i < m_points.size(); ++i)
    if ((m_points[i - 1] - m_points[i - 2]) * (m_points[i] - m_points[i - 1]) < 0.0)
      return false;
  return OnOneLine(m_points);
}

void MbPolyline3D::CalculatePolygon(const MbStepData&, std::vector<MbCartPoint3D>& points) const {
  points = m_points;
  if (m_closed)
    points.push_back(m_points.front());
}

void MbPolyline3D::Transform(const MbMatrix3D& matrix) {
  for (MbCartPoint3D& p : m_points)
    p.Transform(matrix);
}

SPtr<MbCurve3D> MbPolyline3D::Duplicate() const { return SPtr<MbCurve3D>(new MbPolyline3D(*this)); }

// ---------------------------------------------------------------- MbContour3D

bool MbContour3D::AddSegment(const SPtr<MbCurve3D>& segment) {
  if (!segment)
    return false;
  // A segment must start where the contour now ends. One that would fit only when reversed is
  // refused, not turned round.
  if (!m_segments.empty() && !GetLimitPoint(2).IsSame(segment->GetLimitPoint(1), Math::region))
    return false;
  m_segments.push_back(segment);
  return true;
}

// Picks the segment from the whole part of t and maps the fraction onto that segment's own range.
// For t = 2.25 and a segment running from 1 to 3, scale is 2 and t becomes 1.5. Callers must rule
// out an empty contour first, since size() - 1 would wrap around.
const MbCurve3D& MbContour3D::Segment(double& t, double& scale) const {
  const double last = static_cast<double>(m_segments.size() - 1);
  const double whole = std::clamp(std::floor(t), 0.0, last);
  const MbCurve3D& segment = *m_segments[static_cast<std::size_t>(whole)];
  scale = segment.GetTMax() - segment.GetTMin();
  t = segment.GetTMin() + std::clamp(t - whole, 0.0, 1.0) * scale;
  return segment;
}

MbCartPoint3D MbContour3D::PointOn(double t) const {
  if (m_segments.empty())
    return {};
  double scale = 0.0;
  const MbCurve3D& s = Segment(t, scale);
  return s.PointOn(t);
}

MbVector3D MbContour3D::FirstDer(double t) const {
  if (m_segments.empty())
    return {};
  double scale = 0.0;
  const MbCurve3D& s = Segment(t, scale);
  // Chain rule: one unit of the contour's parameter covers scale units of the segment's.
  return s.FirstDer(t) * scale;
}

double MbContour3D::GetLength() const {
  double length = 0.0;
  for (const auto& s : m_segments)
    length += s->GetLength();
  return length;
}

bool MbContour3D::IsStraight() const {
  if (m_segments.empty())
    return false;
  std::vector<MbCartPoint3D> ends;
  for (const auto& s : m_segments) {
    if (!s->IsStraight())
      return false;
    // A straight segment is fully described by its ends, so these suffice for the line test.
    ends.push_back(s->GetLimitPoint(1));
    ends.push_back(s->GetLimitPoint(2));
  }
  // Straight pieces that turn back on themselves are not one straight curve.
  for (std::size_t i = 1; i < m_segments.size(); ++i)
    if (m_segments[i - 1]->GetLimitTangent(2) * m_segments[i]->GetLimitTangent(1) < 0.0)
      return false;
  return OnOneLine(ends);
}

void MbContour3D::CalculatePolygon(const MbStepData& step, std::vector<MbCartPoint3D>& points) const {
  points.clear();
  std::vector<MbCartPoint3D> piece;
  for (const auto& s : m_segments) {
    // The curves here replace what piece held, so it can be reused without clearing.
    s->CalculatePolygon(step, piece);
    AppendJoined(points, piece);
  }
}

void MbContour3D::Transform(const MbMatrix3D& matrix) {
  // Segments are moved in place, so other holders of the same pointers see the move; Duplicate
  // gives a contour with segments of its own.
  for (auto& s : m_segments)
    s->Transform(matrix);
}

SPtr<MbCurve3D> MbContour3D::Duplicate() const {
  SPtr<MbContour3D> copy(new MbContour3D);
  for (const auto& s : m_segments)
    copy->m_segments.push_back(s->Duplicate());
  return copy;
}
