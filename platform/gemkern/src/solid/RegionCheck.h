#pragma once
// Whether closed polygons bound a region (internal to src/solid/).

#include <gemkern/MbCartPoint.h>

#include <vector>

namespace gemkern::detail {

// True when the loops bound one region: no two sides cross or come within
// `tolerance` of each other, except neighbouring sides of a loop, which only
// share their corner (neither folds back along the other); every loop after
// the first lies inside the first and outside every other. A loop is its
// corners in order, without the closing one repeated; every loop has at
// least three corners and no two neighbouring corners within `tolerance`.
// Time grows with the sides about as n log n, not as their square: the sides
// are sorted into cells, halved until few sides share one, and only sides
// sharing a cell are compared.
bool LoopsBoundRegion(const std::vector<std::vector<MbCartPoint>>& loops, double tolerance);

} // namespace gemkern::detail
