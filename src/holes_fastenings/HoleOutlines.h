#pragma once
// The outline of holes that run into one another. Drilled one cylinder each,
// holes that overlap many others (a row of holes a fraction of a millimetre
// apart) cost the boolean minutes and gigabytes, growing far faster than the
// holes; drilled as the one opening they make together, they cost what a
// single cut-out does.
#include <cstddef>
#include <optional>
#include <vector>

#include "gemkern/MbCartPoint.h"
#include "gemkern/MbContour.h"
#include "gemkern/SPtr.h"

struct HoleCircle {
  MbCartPoint centre;
  double radius = 0.0;
};

// What the circles cover together: the outline of each set of circles that
// overlap one another (counter-clockwise, arcs of the circles), and the
// circles that overlap none (which stay circles; circles within another one
// are in neither).
struct CircleUnion {
  std::vector<SPtr<MbContour>> outlines;
  std::vector<std::size_t> alone;
};

// The union of the circles; nullopt when it is no set of plain outlines: the
// circles enclose ground none of them covers (a ring of holes round an island
// of steel), or their arcs meet where the outline cannot be told (three
// circles through one point of it).
std::optional<CircleUnion> UniteCircles(const std::vector<HoleCircle>& circles);
