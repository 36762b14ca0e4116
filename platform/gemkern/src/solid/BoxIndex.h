#pragma once
// Boxes found by the boxes they meet, for the sources of src/solid/.

#include <Bnd_Box.hxx>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gemkern::detail {

// Boxes found by the boxes they meet, through a grid of cells about the
// size of the small ones; a box over many cells (a plate's face) is met by
// every search. A search costs the boxes near it, not all of them.
class BoxIndex {
public:
  explicit BoxIndex(std::vector<Bnd_Box> boxes) : m_boxes(std::move(boxes)), m_seen(m_boxes.size(), 0) {
    std::vector<double> sizes;
    for (const Bnd_Box& box : m_boxes)
      if (!box.IsVoid())
        sizes.push_back(std::sqrt(box.SquareExtent()));
    if (sizes.empty())
      return;
    std::nth_element(sizes.begin(), sizes.begin() + static_cast<long>(sizes.size() / 2), sizes.end());
    m_cell = std::max(2 * sizes[sizes.size() / 2], 1e-3);
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
      if (m_boxes[i].IsVoid())
        continue;
      const auto [low, high] = Cells(m_boxes[i]);
      if (Count(low, high) > kMostCells) {
        m_large.push_back(i);
        continue;
      }
      ForCells(low, high, [&](std::int64_t key) { m_cells[key].push_back(i); });
    }
  }

  // The boxes (their indices) that meet the box.
  std::vector<std::size_t> Meeting(const Bnd_Box& box) {
    std::vector<std::size_t> found;
    if (box.IsVoid())
      return found;
    ++m_search;
    const auto take = [&](std::size_t i) {
      if (m_seen[i] != m_search && !m_boxes[i].IsOut(box))
        found.push_back(i);
      m_seen[i] = m_search;
    };
    for (const std::size_t i : m_large)
      take(i);
    const auto [low, high] = Cells(box);
    if (Count(low, high) > kMostCells) {
      for (std::size_t i = 0; i < m_boxes.size(); ++i)
        take(i);
    } else {
      ForCells(low, high, [&](std::int64_t key) {
        if (const auto cell = m_cells.find(key); cell != m_cells.end())
          for (const std::size_t i : cell->second)
            take(i);
      });
    }
    return found;
  }

private:
  static constexpr double kMostCells = 64;
  using Cell = std::array<std::int64_t, 3>;

  std::pair<Cell, Cell> Cells(const Bnd_Box& box) const {
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const auto at = [&](double v) { return static_cast<std::int64_t>(std::floor(std::clamp(v / m_cell, -1e6, 1e6))); };
    return {{at(x0), at(y0), at(z0)}, {at(x1), at(y1), at(z1)}};
  }
  static double Count(const Cell& low, const Cell& high) {
    double count = 1;
    for (int k = 0; k < 3; ++k)
      count *= static_cast<double>(high[static_cast<std::size_t>(k)] - low[static_cast<std::size_t>(k)] + 1);
    return count;
  }
  template <class Visit>
  static void ForCells(const Cell& low, const Cell& high, Visit visit) {
    for (std::int64_t x = low[0]; x <= high[0]; ++x)
      for (std::int64_t y = low[1]; y <= high[1]; ++y)
        for (std::int64_t z = low[2]; z <= high[2]; ++z)
          visit(((x & 0x1FFFFF) << 42) | ((y & 0x1FFFFF) << 21) | (z & 0x1FFFFF));
  }

  std::vector<Bnd_Box> m_boxes;
  std::vector<std::uint64_t> m_seen;  // the search that last met each box
  std::uint64_t m_search = 0;
  double m_cell = 1;
  std::vector<std::size_t> m_large;
  std::unordered_map<std::int64_t, std::vector<std::size_t>> m_cells;
};

} // namespace gemkern::detail
