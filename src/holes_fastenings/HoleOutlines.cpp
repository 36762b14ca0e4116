#include "holes_fastenings/HoleOutlines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "gemkern/MbArc.h"
#include "gemkern/MbPlacement.h"
#include "holes_fastenings/HoleGroupGeometry.h"

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;
// Ends of arcs nearer than this are one point of the outline; a stretch of a
// circle shorter than this is no part of it.
constexpr double kJoin = 1e-6;

// A stretch of circle `circle` left uncovered, counter-clockwise from angle
// `from` to angle `to`.
struct Arc {
  std::size_t circle;
  double from;
  double to;
};

using Range = std::pair<double, double>;

MbCartPoint At(const HoleCircle& c, double angle) {
  return MbCartPoint(c.centre.x + c.radius * std::cos(angle), c.centre.y + c.radius * std::sin(angle));
}

MbCartPoint3D Spatial(const MbCartPoint& p) { return MbCartPoint3D(p.x, p.y, 0.0); }

// What circle j covers of circle i, as a range of i's angles (from 0 up, to
// beyond it where it passes angle 0). nullopt when it covers none; `whole`
// set when it covers all of i (of two equal circles on one place, the later
// one is covered).
std::optional<Range> Covered(const std::vector<HoleCircle>& circles, std::size_t i, std::size_t j, bool& whole) {
  const HoleCircle &a = circles[i], &b = circles[j];
  const double dx = b.centre.x - a.centre.x, dy = b.centre.y - a.centre.y;
  const double d = std::hypot(dx, dy);
  if (!(d < a.radius + b.radius) || d + b.radius <= a.radius) return std::nullopt;
  if (d + a.radius < b.radius || (d + a.radius <= b.radius && j < i)) {
    whole = true;
    return std::nullopt;
  }
  const double half = std::acos(std::clamp((d * d + a.radius * a.radius - b.radius * b.radius) / (2.0 * d * a.radius), -1.0, 1.0));
  double from = std::atan2(dy, dx) - half;
  from -= kTurn * std::floor(from / kTurn);
  return Range{from, from + 2.0 * half};
}

// The stretches of a circle the ranges leave uncovered (a range that passes
// angle 0 counts on both sides of it), shorter ones dropped.
void AddUncovered(std::size_t circle, double radius, std::vector<Range> ranges, std::vector<Arc>& arcs) {
  const std::size_t count = ranges.size();
  for (std::size_t k = 0; k < count; ++k)
    if (ranges[k].second > kTurn) ranges.emplace_back(0.0, ranges[k].second - kTurn);
  std::sort(ranges.begin(), ranges.end());
  std::vector<Range> merged;
  for (const Range& r : ranges) {
    if (!merged.empty() && r.first <= merged.back().second) merged.back().second = std::max(merged.back().second, r.second);
    else merged.push_back(r);
  }
  for (std::size_t k = 0; k < merged.size(); ++k) {
    const double from = merged[k].second;
    const double to = k + 1 < merged.size() ? merged[k + 1].first : merged.front().first + kTurn;
    if ((to - from) * radius > kJoin) arcs.push_back({circle, from, to});
  }
}

// The arc that starts where each arc ends; nullopt where none or more than
// one does, or one arc would follow two.
std::optional<std::vector<std::size_t>> Successors(const std::vector<HoleCircle>& circles, const std::vector<Arc>& arcs) {
  NearHoles starts(kJoin);
  for (std::size_t k = 0; k < arcs.size(); ++k) starts.Add(k, Spatial(At(circles[arcs[k].circle], arcs[k].from)));
  std::vector<std::size_t> next(arcs.size());
  for (std::size_t k = 0; k < arcs.size(); ++k) {
    const MbCartPoint end = At(circles[arcs[k].circle], arcs[k].to);
    std::size_t found = 0;
    starts.Find(Spatial(end), [&](std::size_t m) {
      if (At(circles[arcs[m].circle], arcs[m].from).DistanceToPoint(end) <= kJoin) {
        next[k] = m;
        ++found;
      }
      return false;
    });
    if (found != 1) return std::nullopt;
  }
  // Each arc follows one arc only, or the arcs form no loops.
  std::vector<std::size_t> sorted = next;
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return std::nullopt;
  return next;
}

SPtr<MbContour> Loop(const std::vector<HoleCircle>& circles, const std::vector<Arc>& arcs,
                     const std::vector<std::size_t>& next, std::size_t first, std::vector<bool>& used) {
  SPtr<MbContour> loop(new MbContour());
  for (std::size_t k = first; !used[k]; k = next[k]) {
    used[k] = true;
    const HoleCircle& c = circles[arcs[k].circle];
    loop->AddSegment(SPtr<MbCurve>(new MbArc(MbPlacement(c.centre, 0.0), c.radius, c.radius, arcs[k].from, arcs[k].to)));
  }
  loop->SetClosed(true);
  return loop;
}

}  // namespace

std::optional<CircleUnion> UniteCircles(const std::vector<HoleCircle>& circles) {
  double widest = 0.0;
  for (const HoleCircle& c : circles) widest = std::max(widest, c.radius);
  NearHoles near(2.0 * widest);
  for (std::size_t i = 0; i < circles.size(); ++i) near.Add(i, Spatial(circles[i].centre));
  CircleUnion united;
  std::vector<Arc> arcs;
  for (std::size_t i = 0; i < circles.size(); ++i) {
    std::vector<Range> ranges;
    bool whole = false;
    near.Find(Spatial(circles[i].centre), [&](std::size_t j) {
      if (j != i)
        if (const auto range = Covered(circles, i, j, whole)) ranges.push_back(*range);
      return whole;
    });
    if (whole) continue;
    if (ranges.empty()) united.alone.push_back(i);
    else AddUncovered(i, circles[i].radius, std::move(ranges), arcs);
  }
  const auto next = Successors(circles, arcs);
  if (!next) return std::nullopt;
  std::vector<bool> used(arcs.size(), false);
  for (std::size_t k = 0; k < arcs.size(); ++k) {
    if (used[k]) continue;
    SPtr<MbContour> loop = Loop(circles, arcs, *next, k, used);
    // A loop turning clockwise runs round ground the circles enclose.
    if (!(loop->GetArea() > 0.0)) return std::nullopt;
    united.outlines.push_back(std::move(loop));
  }
  return united;
}
