#pragma once
// The path of a profile along curves: the model objects picked for it (edges
// and curve objects, in chain order) turned into the path pieces its body is
// built along.
#include <optional>
#include <vector>

#include "gemkern/MbCurve3D.h"
#include "mardune/MetalStructParam.h"

namespace profile_paths {

// The pieces of one curve, in its own direction: a line segment and a
// polyline give lines, an arc one arc (a full circle two halves), a chain
// its segments' pieces; any other curve the lines of its polygon.
std::vector<MetalStructPathPiece> PiecesOfCurve(const MbCurve3D& curve);
// The same pieces run the other way.
std::vector<MetalStructPathPiece> Reversed(const std::vector<MetalStructPathPiece>& pieces);
// One path of the items' pieces, each item turned to continue the one before;
// nullopt when an item is empty or does not join the end reached so far.
std::optional<std::vector<MetalStructPathPiece>> ChainPieces(const std::vector<std::vector<MetalStructPathPiece>>& items);
// Writes the objects as the profile's path objects and their chained curves
// as its pieces (no pieces when an object has no curve or they do not join:
// the profile then has no path).
void WritePath(const IMetalStructObject3DParamPtr& params, const std::vector<IModelObjectPtr>& objects);

}  // namespace profile_paths
