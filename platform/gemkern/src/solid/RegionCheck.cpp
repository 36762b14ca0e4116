#include "RegionCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace gemkern::detail {

namespace {

struct Box {
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -x0, y1 = -x0;

  void Add(const MbCartPoint& p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool Overlaps(const Box& other) const {
    return x0 <= other.x1 && other.x0 <= x1 && y0 <= other.y1 && other.y0 <= y1;
  }
  bool Holds(const MbCartPoint& p) const { return x0 <= p.x && p.x <= x1 && y0 <= p.y && p.y <= y1; }
};

// A side of a loop: from corner `index` to the next corner.
struct Side {
  MbCartPoint a, b;
  std::size_t loop = 0, index = 0;
  Box box;  // widened by the tolerance
};

double Turn(const MbCartPoint& o, const MbCartPoint& p, const MbCartPoint& q) {
  return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

double DistanceToSide(const MbCartPoint& p, const Side& side) {
  const double dx = side.b.x - side.a.x, dy = side.b.y - side.a.y;
  const double square = dx * dx + dy * dy;
  const double t = square > 0.0 ? std::clamp(((p.x - side.a.x) * dx + (p.y - side.a.y) * dy) / square, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (side.a.x + t * dx), p.y - (side.a.y + t * dy));
}

bool Opposite(double u, double v) { return (u > 0.0 && v < 0.0) || (u < 0.0 && v > 0.0); }

// Whether two sides cross or come within the tolerance of each other; sides
// that follow one another in a loop may share their corner, but neither may
// come back along the other.
bool Meet(const Side& s, const Side& t, std::size_t corners, double tolerance) {
  if (s.loop == t.loop) {
    if ((s.index + 1) % corners == t.index)  // s ends where t starts
      return DistanceToSide(t.b, s) <= tolerance || DistanceToSide(s.a, t) <= tolerance;
    if ((t.index + 1) % corners == s.index)
      return DistanceToSide(s.b, t) <= tolerance || DistanceToSide(t.a, s) <= tolerance;
  }
  if (Opposite(Turn(s.a, s.b, t.a), Turn(s.a, s.b, t.b)) && Opposite(Turn(t.a, t.b, s.a), Turn(t.a, t.b, s.b)))
    return true;
  // Sides that do not cross are nearest at one of their ends.
  return DistanceToSide(t.a, s) <= tolerance || DistanceToSide(t.b, s) <= tolerance ||
         DistanceToSide(s.a, t) <= tolerance || DistanceToSide(s.b, t) <= tolerance;
}

// Compares the sides that share a cell, the cells halved (across their longer
// extent) until few sides share one. A pair is compared in the one cell that
// holds the lower corner of the overlap of the pair's boxes: the cells are
// closed below and open above, except at the upper ends of the whole.
class SideTree {
public:
  SideTree(const std::vector<Side>& sides, const std::vector<std::vector<MbCartPoint>>& loops, double tolerance)
      : m_sides(sides), m_loops(loops), m_tolerance(tolerance) {}

  bool AnyMeet() const {
    Box all;
    std::vector<std::uint32_t> ids(m_sides.size());
    for (std::size_t i = 0; i < m_sides.size(); ++i) {
      ids[i] = static_cast<std::uint32_t>(i);
      all.Add({m_sides[i].box.x0, m_sides[i].box.y0});
      all.Add({m_sides[i].box.x1, m_sides[i].box.y1});
    }
    return AnyMeetIn(all, true, true, ids, 0);
  }

private:
  static constexpr std::size_t kFewSides = 8;
  static constexpr int kFruitlessHalvings = 2;  // halvings in a row that part few sides from the rest

  bool AnyMeetIn(const Box& cell, bool lastX, bool lastY, const std::vector<std::uint32_t>& ids, int fruitless) const {
    if (ids.size() <= kFewSides || fruitless > kFruitlessHalvings)
      return AnyMeetInLeaf(cell, lastX, lastY, ids);
    const bool alongX = cell.x1 - cell.x0 >= cell.y1 - cell.y0;
    const double middle = alongX ? 0.5 * (cell.x0 + cell.x1) : 0.5 * (cell.y0 + cell.y1);
    Box low = cell, high = cell;
    (alongX ? low.x1 : low.y1) = middle;
    (alongX ? high.x0 : high.y0) = middle;
    if (!(middle > (alongX ? cell.x0 : cell.y0) && middle < (alongX ? cell.x1 : cell.y1)))
      return AnyMeetInLeaf(cell, lastX, lastY, ids);  // a cell too small to halve
    std::vector<std::uint32_t> lowIds, highIds;
    for (const std::uint32_t id : ids) {
      const Box& box = m_sides[id].box;
      if ((alongX ? box.x0 : box.y0) <= middle)
        lowIds.push_back(id);
      if ((alongX ? box.x1 : box.y1) >= middle)
        highIds.push_back(id);
    }
    // A half that keeps more than three quarters of its cell's sides gained
    // little; each half is judged by itself, so that a half that keeps every
    // side beside one that lost a few is not halved on and on (near a box's
    // edge, or where many long sides overlap, that made millions of cells).
    const auto next = [&](const std::vector<std::uint32_t>& half) {
      return 4 * half.size() > 3 * ids.size() ? fruitless + 1 : 0;
    };
    return AnyMeetIn(low, alongX ? false : lastX, alongX ? lastY : false, lowIds, next(lowIds)) ||
           AnyMeetIn(high, lastX, lastY, highIds, next(highIds));
  }

  bool AnyMeetInLeaf(const Box& cell, bool lastX, bool lastY, const std::vector<std::uint32_t>& ids) const {
    const auto owns = [](double v, double from, double to, bool last) {
      return from <= v && (v < to || (last && v <= to));
    };
    for (std::size_t i = 0; i < ids.size(); ++i)
      for (std::size_t j = i + 1; j < ids.size(); ++j) {
        const Side& s = m_sides[ids[i]];
        const Side& t = m_sides[ids[j]];
        if (!s.box.Overlaps(t.box))
          continue;
        if (!owns(std::max(s.box.x0, t.box.x0), cell.x0, cell.x1, lastX) ||
            !owns(std::max(s.box.y0, t.box.y0), cell.y0, cell.y1, lastY))
          continue;
        if (Meet(s, t, m_loops[s.loop].size(), m_tolerance))
          return true;
      }
    return false;
  }

  const std::vector<Side>& m_sides;
  const std::vector<std::vector<MbCartPoint>>& m_loops;
  double m_tolerance;
};

// Whether the point lies inside the loop (it lies on none of its sides).
bool Inside(const MbCartPoint& p, const std::vector<MbCartPoint>& loop) {
  bool inside = false;
  for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
    const MbCartPoint& a = loop[i];
    const MbCartPoint& b = loop[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

} // namespace

bool LoopsBoundRegion(const std::vector<std::vector<MbCartPoint>>& loops, double tolerance) {
  if (loops.empty())
    return false;
  std::vector<Side> sides;
  std::vector<Box> boxes(loops.size());
  for (std::size_t l = 0; l < loops.size(); ++l) {
    const std::vector<MbCartPoint>& loop = loops[l];
    if (loop.size() < 3)
      return false;
    for (std::size_t k = 0; k < loop.size(); ++k) {
      Side side{loop[k], loop[(k + 1) % loop.size()], l, k, {}};
      side.box.Add({std::min(side.a.x, side.b.x) - tolerance, std::min(side.a.y, side.b.y) - tolerance});
      side.box.Add({std::max(side.a.x, side.b.x) + tolerance, std::max(side.a.y, side.b.y) + tolerance});
      sides.push_back(side);
      boxes[l].Add(loop[k]);
    }
  }
  if (SideTree(sides, loops, tolerance).AnyMeet())
    return false;
  // No sides meet, so a loop lies wholly inside or wholly outside another,
  // as any one of its corners does.
  for (std::size_t hole = 1; hole < loops.size(); ++hole) {
    const MbCartPoint& corner = loops[hole].front();
    if (!Inside(corner, loops.front()))
      return false;
    for (std::size_t other = 1; other < loops.size(); ++other)
      if (other != hole && boxes[other].Holds(corner) && Inside(corner, loops[other]))
        return false;
  }
  return true;
}

} // namespace gemkern::detail
