#pragma once
// The carrier of a line segment or circular arc: its infinite line or its
// full circle. Used to round corners and to offset contours.

#include <gemkern/MbArc.h>
#include <gemkern/MbLineSegment.h>

#include <optional>
#include <vector>

namespace gemkern_detail {

struct Carrier {
  bool isLine = true;
  MbCartPoint point;   // line: a point on it; circle: the centre
  MbVector direction;  // line: unit direction of travel
  double radius = 0.0; // circle
  int sense = 1;       // circle: +1 counter-clockwise travel, -1 clockwise

  // The carrier shifted by d to the left of the direction of travel; none
  // when a circle's radius would not stay positive.
  std::optional<Carrier> Offset(double d) const;
  // Nearest point of the carrier.
  MbCartPoint Project(const MbCartPoint& p) const;
  // Crossing points with another carrier (none for parallel lines and for
  // circles that miss).
  std::vector<MbCartPoint> Intersect(const Carrier& other) const;
};

// The carrier of a line segment or a circular arc; none for other curves and
// for degenerate ones.
std::optional<Carrier> CarrierOf(const MbCurve& curve);

// A segment on the carrier from start to end (an arc in the carrier's sense).
SPtr<MbCurve> SegmentOn(const Carrier& carrier, const MbCartPoint& start, const MbCartPoint& end);

} // namespace gemkern_detail
