#pragma once
// The extent of a model: every coordinate and every size of a model, in the
// kernel, in the host's records and in the plug-in's panels, lies within
// +/- modelExtent millimetres, and a path is made of at most maxPathPieces
// pieces. Larger values are refused where they enter, with a message, so that
// no operation works on magnitudes at which the tolerances lose their meaning.

#include <gemkern/MbCartPoint.h>
#include <gemkern/MbCartPoint3D.h>
#include <gemkern/MbVector3D.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace Math {

// Coordinates and sizes (mm): 10 km either way of the origin.
inline constexpr double modelExtent = 1.0e7;
// Pieces of one path (straight pieces, arcs, edges of a swept curve).
inline constexpr std::size_t maxPathPieces = 1000;

// A finite value within the extent.
inline bool InModelExtent(double value) { return std::isfinite(value) && std::fabs(value) <= modelExtent; }
inline bool InModelExtent(const MbCartPoint& p) { return InModelExtent(p.x) && InModelExtent(p.y); }
inline bool InModelExtent(const MbCartPoint3D& p) {
  return InModelExtent(p.x) && InModelExtent(p.y) && InModelExtent(p.z);
}
inline bool InModelExtent(const MbVector3D& v) { return InModelExtent(v.x) && InModelExtent(v.y) && InModelExtent(v.z); }

// "the model extent (+/-10000000 mm)", as messages about a value beyond it
// name it.
inline std::string ModelExtentText() {
  return "the model extent (+/-" + std::to_string(static_cast<long long>(modelExtent)) + " mm)";
}

} // namespace Math
