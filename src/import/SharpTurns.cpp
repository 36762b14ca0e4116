// Turns of a hull element's line or surface too sharp for what is laid
// along it.
#include "import/SharpTurns.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace hullxml {

bool TurnsTooSharply(const MbCartPoint3D& before, const MbCartPoint3D& joint, const MbCartPoint3D& after,
                     double reach) {
  const MbVector3D back = before - joint, on = after - joint;
  const double shorter = std::min(back.Length(), on.Length());
  if (shorter < Math::lengthEpsilon) return true;
  // The angle between the two pieces: 0 where the line turns straight back,
  // 180 degrees where it runs straight on.
  const double cosine = back.Normalized() * on.Normalized();
  const double sine = (back.Normalized() | on.Normalized()).Length();
  // Straight back: the shorter piece lies on the other.
  if (cosine > 0.0 && shorter * sine < Math::lengthEpsilon) return true;
  // The mitre's reach along each piece, reach / tan(angle / 2), beyond the
  // shorter one; tan(angle / 2) = sine / (1 + cosine).
  return shorter * sine < reach * (1.0 + cosine);
}

std::optional<std::size_t> SharpTurn(const std::vector<MbCartPoint3D>& line, double reach, bool ring) {
  const std::size_t n = line.size();
  for (std::size_t i = 1; i + 1 < n; ++i)
    if (TurnsTooSharply(line[i - 1], line[i], line[i + 1], reach)) return i;
  if (ring && n > 3 && TurnsTooSharply(line[n - 2], line.front(), line[1], reach)) return 0;
  return std::nullopt;
}

namespace {

using Key = std::tuple<double, double, double>;

// A side of a facet by its two points, in either order.
std::pair<Key, Key> SideKey(const MbCartPoint3D& from, const MbCartPoint3D& to) {
  Key a{from.x, from.y, from.z}, b{to.x, to.y, to.z};
  if (b < a) std::swap(a, b);
  return {a, b};
}

// How far a facet reaches away from its side from 'from' to 'to': from that
// side's line to the facet's farthest point, square to the side.
MbVector3D Breadth(const std::vector<MbCartPoint3D>& facet, const MbCartPoint3D& from, const MbCartPoint3D& to) {
  const MbVector3D along = (to - from).Normalized();
  MbVector3D widest;
  for (const MbCartPoint3D& p : facet) {
    const MbVector3D off = (p - from) - along * ((p - from) * along);
    if (off.Length() > widest.Length()) widest = off;
  }
  return widest;
}

}  // namespace

std::optional<MbCartPoint3D> SurfaceFold(const std::vector<std::vector<MbCartPoint3D>>& facets, double thickness) {
  // Each side with the facet that has it first.
  std::map<std::pair<Key, Key>, std::size_t> sides;
  for (std::size_t f = 0; f < facets.size(); ++f) {
    const std::vector<MbCartPoint3D>& facet = facets[f];
    for (std::size_t k = 0; k < facet.size(); ++k) {
      const MbCartPoint3D& from = facet[k];
      const MbCartPoint3D& to = facet[(k + 1) % facet.size()];
      const auto [at, first] = sides.try_emplace(SideKey(from, to), f);
      if (first) continue;
      const MbVector3D one = Breadth(facets[at->second], from, to), other = Breadth(facet, from, to);
      if (TurnsTooSharply(from + one, from, from + other, thickness)) return from;
    }
  }
  return std::nullopt;
}

}  // namespace hullxml
