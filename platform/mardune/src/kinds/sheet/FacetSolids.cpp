// The solids of a surface given by its facets.
#include "FacetSolids.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

#include "gemkern/SolidMaker.h"
#include "gemkern/PlanePolygon.h"

namespace mardune {

namespace {

using Polygon = std::vector<MbCartPoint3D>;
using Side = std::pair<std::uint32_t, std::uint32_t>;

// A fold between facets sharper than this (the cosine of half its angle)
// would make the layer cross itself.
constexpr double kLeastHalfFoldCosine = 0.5;

// The facets with their points numbered: a point shared by facets is one.
struct IndexedFacets {
  std::vector<MbCartPoint3D> points;
  std::vector<std::vector<std::uint32_t>> corners;
  std::vector<MbVector3D> normals;
};

IndexedFacets Index(const std::vector<Polygon>& facets) {
  IndexedFacets indexed;
  std::map<std::tuple<double, double, double>, std::uint32_t> numbers;
  for (const Polygon& facet : facets) {
    std::vector<std::uint32_t>& corners = indexed.corners.emplace_back();
    for (const MbCartPoint3D& p : facet) {
      const auto [at, added] =
          numbers.try_emplace({p.x, p.y, p.z}, static_cast<std::uint32_t>(indexed.points.size()));
      if (added) indexed.points.push_back(p);
      corners.push_back(at->second);
    }
    indexed.normals.push_back(NewellNormal(facet).Normalized());
  }
  return indexed;
}

// The pieces of facets that share points: each facet's piece number, the
// pieces numbered in the order of their first facets.
std::vector<std::size_t> Pieces(const IndexedFacets& facets) {
  std::vector<std::size_t> parent(facets.corners.size());
  std::iota(parent.begin(), parent.end(), 0);
  const auto root = [&](std::size_t f) {
    while (parent[f] != f) f = parent[f] = parent[parent[f]];
    return f;
  };
  std::vector<std::size_t> firstFacet(facets.points.size(), facets.corners.size());
  for (std::size_t f = 0; f < facets.corners.size(); ++f)
    for (const std::uint32_t point : facets.corners[f]) {
      if (firstFacet[point] == facets.corners.size())
        firstFacet[point] = f;
      else
        parent[std::max(root(f), root(firstFacet[point]))] = std::min(root(f), root(firstFacet[point]));
    }
  std::map<std::size_t, std::size_t> numbers;
  std::vector<std::size_t> piece(facets.corners.size());
  for (std::size_t f = 0; f < piece.size(); ++f)
    piece[f] = numbers.try_emplace(root(f), numbers.size()).first->second;
  return piece;
}

// How far each point moves for a unit distance from the surface: along the
// mean of its facets' normals, so far that the layer keeps its thickness
// square to every facet where two meet. False at a fold too sharp for that.
bool PointMoves(const IndexedFacets& facets, std::vector<MbVector3D>& moves) {
  std::vector<MbVector3D> sums(facets.points.size());
  for (std::size_t f = 0; f < facets.corners.size(); ++f)
    for (const std::uint32_t point : facets.corners[f]) sums[point] += facets.normals[f];
  std::vector<double> leastCosine(facets.points.size(), 1.0);
  for (std::size_t f = 0; f < facets.corners.size(); ++f)
    for (const std::uint32_t point : facets.corners[f])
      leastCosine[point] = std::min(leastCosine[point], sums[point].Normalized() * facets.normals[f]);
  moves.resize(facets.points.size());
  for (std::size_t point = 0; point < moves.size(); ++point) {
    if (!(leastCosine[point] >= kLeastHalfFoldCosine)) return false;
    moves[point] = sums[point].Normalized() * (1.0 / leastCosine[point]);
  }
  return true;
}

// The sides of the facets that no other facet has: the layer's walls.
// False when two facets run a side the same way (turned unlike each other)
// or more than two share it.
bool OpenSides(const IndexedFacets& facets, std::vector<std::pair<std::size_t, Side>>& open) {
  std::map<Side, std::size_t> sides;
  for (std::size_t f = 0; f < facets.corners.size(); ++f) {
    const std::vector<std::uint32_t>& c = facets.corners[f];
    for (std::size_t k = 0; k < c.size(); ++k)
      if (!sides.try_emplace({c[k], c[(k + 1) % c.size()]}, f).second) return false;
  }
  for (const auto& [side, facet] : sides)
    if (!sides.count({side.second, side.first})) open.emplace_back(facet, side);
  return true;
}

using Faces = std::vector<std::vector<std::uint32_t>>;

// A face of the layer: the polygon whole when its points lie on one plane (a
// plane facet is one face of the plate, which a pick takes whole), else the
// triangles of a fan from its first point.
void AddFace(const std::vector<MbCartPoint3D>& points, const std::vector<std::uint32_t>& polygon, Faces& faces) {
  std::vector<MbCartPoint3D> corners;
  for (const std::uint32_t point : polygon) corners.push_back(points[point]);
  if (IsPlanePolygon(corners)) {
    faces.push_back(polygon);
    return;
  }
  for (std::size_t k = 1; k + 1 < polygon.size(); ++k) faces.push_back({polygon[0], polygon[k], polygon[k + 1]});
}

}  // namespace

std::vector<SPtr<MbSolid>> ThickFacetSolids(const std::vector<Polygon>& facets, double start, double length,
                                            std::string& error) {
  const IndexedFacets indexed = Index(facets);
  std::vector<MbVector3D> moves;
  std::vector<std::pair<std::size_t, Side>> open;
  if (facets.empty() || !PointMoves(indexed, moves) || !OpenSides(indexed, open)) return {};
  // Every point twice: at the start of the layer (numbered as the point)
  // and at its end (after all of those).
  const auto count = static_cast<std::uint32_t>(indexed.points.size());
  std::vector<MbCartPoint3D> points;
  for (const double distance : {start, start + length})
    for (std::uint32_t point = 0; point < count; ++point)
      points.push_back(indexed.points[point] + moves[point] * distance);
  // The face along the normals is the end of the layer when it grows along
  // them, its start when it grows against them.
  const std::uint32_t upper = length > 0.0 ? count : 0, lower = count - upper;
  const std::vector<std::size_t> piece = Pieces(indexed);
  std::vector<Faces> faces(piece.empty() ? 0 : *std::max_element(piece.begin(), piece.end()) + 1);
  for (std::size_t f = 0; f < indexed.corners.size(); ++f) {
    const std::vector<std::uint32_t>& c = indexed.corners[f];
    std::vector<std::uint32_t> top, bottom;
    for (std::size_t k = 0; k < c.size(); ++k) {
      top.push_back(upper + c[k]);
      bottom.push_back(lower + c[c.size() - 1 - k]);
    }
    AddFace(points, top, faces[piece[f]]);
    AddFace(points, bottom, faces[piece[f]]);
  }
  for (const auto& [facet, side] : open)
    AddFace(points, {lower + side.first, lower + side.second, upper + side.second, upper + side.first},
            faces[piece[facet]]);
  std::vector<SPtr<MbSolid>> solids;
  for (const Faces& part : faces) {
    SPtr<MbSolid> solid = PolygonMeshSolid(points, part, &error);
    if (!solid) return {};
    solids.push_back(solid);
  }
  return solids;
}

}  // namespace mardune
