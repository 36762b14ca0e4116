// Offset (equidistant) contours of line and circular-arc contours.

#include "Carrier.h"

#include <gemkern/MbContour.h>

#include <cmath>
#include <limits>

namespace {

using gemkern_detail::Carrier;

struct Piece {
  Carrier carrier;         // the offset carrier
  MbCartPoint rawStart;    // offset images of the original end points
  MbCartPoint rawEnd;
  double originalSweep = 0.0;  // arcs: the angle the original segment swept
  MbCartPoint start;       // after joining with the neighbours
  MbCartPoint end;
  bool bridgeAfter = false;  // no crossing with the next piece: joined by a line
};

double ArcSweep(const Carrier& c, const MbCartPoint& from, const MbCartPoint& to) {
  double sweep = c.sense * (std::atan2(to.y - c.point.y, to.x - c.point.x) -
                            std::atan2(from.y - c.point.y, from.x - c.point.x));
  sweep = std::fmod(sweep, Math::PI2);
  return sweep < 0.0 ? sweep + Math::PI2 : sweep;
}

// Joins the end of one piece with the start of the next.
void Join(Piece& first, Piece& second, double accuracy) {
  const MbCartPoint middle = MiddlePoint(first.rawEnd, second.rawStart);
  first.bridgeAfter = false;
  if (first.rawEnd.DistanceToPoint(second.rawStart) <= accuracy) {
    first.end = second.start = middle;
    return;
  }
  double nearest = std::numeric_limits<double>::infinity();
  for (const MbCartPoint& p : first.carrier.Intersect(second.carrier))
    if (p.DistanceToPoint(middle) < nearest) {
      nearest = p.DistanceToPoint(middle);
      first.end = second.start = p;
    }
  if (!std::isfinite(nearest)) {
    first.end = first.rawEnd;
    second.start = second.rawStart;
    first.bridgeAfter = true;
  }
}

// The piece still runs its original way and is not shorter than 'precision'.
bool IsValid(const Piece& p, double precision) {
  if (p.carrier.isLine)
    return (p.end - p.start) * p.carrier.direction > precision;
  const double sweep = ArcSweep(p.carrier, p.start, p.end);
  return sweep * p.carrier.radius > precision && sweep < std::min(Math::PI2 - Math::angleRegion, p.originalSweep + Math::PI);
}

// Offsets one segment; false when the segment is not a line or circular arc.
// A segment with no offset (a vanished arc, a point-like segment) gives no piece.
bool OffsetPiece(const MbCurve& segment, double distance, std::vector<Piece>& pieces, bool& vanished) {
  vanished = false;
  if (segment.IsDegenerate())
    return true;
  const auto carrier = gemkern_detail::CarrierOf(segment);
  if (!carrier)
    return false;
  const auto shifted = carrier->Offset(distance);
  if (!shifted) {
    vanished = true;
    return true;
  }
  Piece p;
  p.carrier = *shifted;
  p.rawStart = p.start = shifted->Project(segment.GetStartPoint());
  p.rawEnd = p.end = shifted->Project(segment.GetEndPoint());
  if (!carrier->isLine)
    p.originalSweep = ArcSweep(*carrier, segment.GetStartPoint(), segment.GetEndPoint());
  pieces.push_back(p);
  return true;
}

SPtr<MbContour> OffsetFullCircle(const MbArc& arc, double distance, double precision) {
  const auto carrier = gemkern_detail::CarrierOf(arc);
  const auto shifted = carrier ? carrier->Offset(distance) : std::nullopt;
  if (!shifted || shifted->radius <= precision)
    return nullptr;
  MbArc circle(arc);
  circle.Transform(MbMatrix::Translation(MbVector(-arc.GetCentre().x, -arc.GetCentre().y)) *
                   MbMatrix::Scaling(shifted->radius / carrier->radius) *
                   MbMatrix::Translation(arc.GetCentre().AsVector()));
  return SPtr<MbContour>(new MbContour(circle, true));
}

} // namespace

SPtr<MbContour> OffsetContour(const MbContour& contour, double distance, double accuracy, double precision,
                              bool modifySegments, VERSION version) {
  if (version > Math::DefaultMathVersion || !std::isfinite(distance) || contour.GetSegmentsCount() == 0)
    return nullptr;
  accuracy = std::max(accuracy, Math::lengthEpsilon);
  precision = std::max(precision, Math::lengthEpsilon);
  const MbCurve& first = *contour.GetSegment(0);
  if (contour.GetSegmentsCount() == 1 && first.IsA() == MbePlaneType::Arc && first.IsClosed())
    return OffsetFullCircle(static_cast<const MbArc&>(first), distance, precision);

  std::vector<Piece> pieces;
  for (const SPtr<MbCurve>& segment : contour.GetSegments()) {
    bool vanished = false;
    if (!OffsetPiece(*segment, distance, pieces, vanished) || (vanished && !modifySegments))
      return nullptr;
  }
  const bool closed = contour.IsClosed();
  // Join the neighbours; a piece that turns round is dropped (or fails the
  // offset) and the joins are made again.
  while (!pieces.empty()) {
    for (Piece& p : pieces) {
      p.start = p.rawStart;
      p.end = p.rawEnd;
    }
    for (std::size_t j = 0; j + 1 < pieces.size(); ++j)
      Join(pieces[j], pieces[j + 1], accuracy);
    if (closed && pieces.size() > 1)
      Join(pieces.back(), pieces.front(), accuracy);
    std::size_t invalid = 0;
    while (invalid < pieces.size() && IsValid(pieces[invalid], precision))
      ++invalid;
    if (invalid == pieces.size())
      break;
    if (!modifySegments)
      return nullptr;
    pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(invalid));
  }
  if (pieces.empty())
    return nullptr;

  SPtr<MbContour> result(new MbContour());
  for (std::size_t j = 0; j < pieces.size(); ++j) {
    const Piece& p = pieces[j];
    result->AddSegment(gemkern_detail::SegmentOn(p.carrier, p.start, p.end));
    const bool hasNext = j + 1 < pieces.size() || closed;
    if (p.bridgeAfter && hasNext)
      result->AddSegment(SPtr<MbCurve>(new MbLineSegment(p.end, pieces[(j + 1) % pieces.size()].start)));
  }
  result->SetClosed(closed);
  return result;
}
