#pragma once
// A contour: an ordered chain of plane curves (segments), open or closed.
//
// The parameter runs through the segments in turn: segment i covers [i, i+1]
// (mapped linearly onto its own range), so t goes from 0 to the number of
// segments. Closed contours wrap. The segments are held by shared pointers:
// a segment added without copying stays shared with whoever added it.
//
// Orientation: a counter-clockwise closed contour has a positive area.

#include <gemkern/MbCurve.h>
#include <gemkern/VersionContainer.h>

#include <cstddef>

class MbContour : public MbCurve {
public:
  MbContour() = default;
  // A contour of one segment (a copy of it), closed or not.
  MbContour(const MbCurve& segment, bool closed);
  // A copy of another contour; with copySegments the segments are duplicated,
  // otherwise they are shared with the other contour.
  MbContour(const MbContour& other, bool copySegments);
  MbContour(const MbContour& other) : MbContour(other, true) {}
  MbContour& operator=(const MbContour&) = delete;

  // Replaces the segments by line segments through the points in order; when
  // closed, the last point is joined back to the first (not when they already
  // coincide within Math::lengthEpsilon). False for fewer than two points.
  bool InitByPoints(const std::vector<MbCartPoint>& points, bool closed = true);

  std::size_t GetSegmentsCount() const { return m_segments.size(); }
  const SPtr<MbCurve>& GetSegment(std::size_t i) const { return m_segments[i]; }
  const std::vector<SPtr<MbCurve>>& GetSegments() const { return m_segments; }

  // Appends a segment (shared). False for a null one.
  bool AddSegment(const SPtr<MbCurve>& segment);
  // Appends a segment the contour takes over; a segment shorter than
  // Math::lengthEpsilon is refused and deleted. True when appended.
  bool AddSegmentOrDeleteCurve(MbCurve* segment);
  // Appends a curve; a contour is appended segment by segment. With copy the
  // contour gets duplicates, otherwise the segments are shared.
  bool SegmentsAdd(const SPtr<MbCurve>& curve, bool copy = true);
  bool InsertSegment(std::size_t index, const SPtr<MbCurve>& segment);
  // Takes a segment out of the contour and gives it to the caller.
  SPtr<MbCurve> DetachSegment(std::size_t index);
  bool DeleteSegment(std::size_t index);
  void DeleteSegments() { m_segments.clear(); m_closed = false; }

  bool IsClosed() const override { return m_closed; }
  void SetClosed(bool closed) { m_closed = closed; }
  // Marks the contour closed when its end meets its start within eps (and
  // open otherwise); gives the new state. An empty contour is open.
  bool CheckClosed(double eps = Math::lengthEpsilon);
  // Adds a line segment from the end to the start when they are farther apart
  // than Math::lengthEpsilon; with setClosed the contour is then marked closed.
  // True when a segment was added.
  bool CloseByLineSeg(bool setClosed = true);

  // Distance from the end of the segment before 'index' to the start of
  // segment 'index' (for index 0: from the last segment's end, the closing
  // junction).
  double GetJunctionGap(std::size_t index) const;
  // Closed, and every junction (the closing one included) within eps.
  bool IsClosedContinuousC0(double eps = Math::lengthEpsilon) const;

  // Rounds the corner between segment 'index' and the next one (the first,
  // after the last of a closed contour) with an arc of the given radius. The
  // two segments are cut back to the arc, which is inserted after segment
  // 'index'; index then points at the arc. False (nothing changed) when the
  // corner cannot take the arc: segments too short, tangent or not meeting,
  // a radius not above zero, or segments other than lines and circular arcs.
  bool FilletTwoSegments(std::ptrdiff_t& index, double radius);

  // Signed area enclosed (a chord closes an open contour): positive for a
  // counter-clockwise contour.
  double GetArea() const;
  // Centroid of the enclosed area; the start point when the area is zero.
  MbCartPoint GetCentroid() const;
  // Some pair of segments crosses (with checkTouch also: comes closer than
  // eps) away from the junctions of neighbours.
  bool IsSelfIntersect(double eps = Math::lengthEpsilon, bool checkTouch = true) const;
  // Point inside the closed contour (on the boundary within eps counts as
  // inside); a crossing count on the polygon with sag eps.
  bool IsPointInside(const MbCartPoint& p, double eps = Math::lengthEpsilon) const;

  MbePlaneType IsA() const override { return MbePlaneType::Contour; }
  double GetTMin() const override { return 0.0; }
  double GetTMax() const override { return static_cast<double>(m_segments.size()); }
  MbCartPoint PointOn(double t) const override;
  MbVector FirstDer(double t) const override;
  double GetLength() const override;
  bool IsStraight() const override;
  void Transform(const MbMatrix& matrix) override;
  // Reverses the order of the segments and each segment.
  void Inverse() override;
  SPtr<MbCurve> Duplicate() const override { return SPtr<MbCurve>(new MbContour(*this, true)); }
  void AddYourGabaritTo(MbRect& rect) const override;
  void CalculatePolygon(double sag, std::vector<MbCartPoint>& points) const override;
  SPtr<MbCurve> Trimmed(double t1, double t2, int sense) const override;
  bool NearPointProjection(const MbCartPoint& p, double& t, bool ext) const override;
  void AddAreaIntegrals(const MbCartPoint& origin, double& area, double& mx, double& my) const override;
  void AddArea(const MbCartPoint& origin, double& area) const override;

private:
  // The segment holding t; t becomes that segment's own parameter.
  const MbCurve& Segment(double& t) const;
  std::size_t Wrap(std::size_t i) const { return i % m_segments.size(); }

  std::vector<SPtr<MbCurve>> m_segments;
  bool m_closed = false;
};

using MbContourPtr = SPtr<MbContour>;

// The contour at signed distance 'distance' from a contour of line segments
// and circular arcs: positive to the left of the direction of travel (inwards
// for a counter-clockwise closed contour). Where the offset pieces of two
// neighbours do not meet they are extended to their crossing (sharp corners
// stay sharp); where they overlap they are cut back. A segment that vanishes
// (an arc whose radius would drop to zero or below, a piece cut back past its
// length) is left out when modifySegments is set and makes the offset fail
// otherwise. 'accuracy' is the join tolerance, 'precision' the smallest piece
// kept. Null when the offset cannot be built. The version selects the
// algorithm (only Math::DefaultMathVersion and earlier are known).
SPtr<MbContour> OffsetContour(const MbContour& contour, double distance, double accuracy, double precision,
                              bool modifySegments, VERSION version = Math::DefaultMathVersion);

// Closes the gaps not wider than 'gap' between consecutive segments (and
// between the last and the first of a closed contour). Ends of neighbouring
// line segments meet half way; a line segment beside an arc moves to the
// arc's end; two arcs are joined by moving the second arc's start when it is
// a circle, else by a short line segment. With insertLines every gap is
// bridged by a new line segment instead. With removeDegenerate segments
// shorter than 'gap' are dropped first. Gives the number of gaps closed.
std::size_t RemoveContourGaps(MbContour& contour, double gap, bool insertLines, bool removeDegenerate);
