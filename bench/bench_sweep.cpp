// Sweeps along paths of straight pieces. One item is one piece of a
// zig-zag path that turns by a right angle at every corner, 200 mm a piece;
// the region is a 100 x 60 mm hollow rectangle with 5 mm walls. The work is
// the kernel's sweep of the region along the path (every corner mitred) and
// the solid's volume; the floor is the extrusion of the same region over the
// same length, straight, and its volume. The last piece is a little longer
// in each iteration: the kernel keeps what it made of the same inputs.
#include <cmath>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/SolidMaker.h"

namespace {

constexpr double kPiece = 200.0;  // mm, along X and Y alike

MbPolygonRegion HollowRectangle() {
  const auto rectangle = [](double w, double h) {
    return std::vector<MbCartPoint>{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  };
  return {rectangle(100, 60), rectangle(90, 50)};
}

// The last piece `extra` longer.
MbPolyline3D ZigZag(std::size_t pieces, double extra) {
  std::vector<MbCartPoint3D> points;
  for (std::size_t i = 0; i <= pieces; ++i)
    points.emplace_back(kPiece * static_cast<double>(i), i % 2 ? kPiece : 0.0, 0.0);
  const MbVector3D last = points[pieces] - points[pieces - 1];
  points[pieces] = points[pieces] + last * (extra / last.Length());
  return MbPolyline3D(points, false);
}

double Volume(const SPtr<MbSolid>& solid) { return solid ? solid->CalculateMassProperties().volume : 0.0; }

void BM_ZigZagSweep(benchmark::State& state) {
  const std::size_t pieces = static_cast<std::size_t>(state.range(0));
  const MbPolygonRegion region = HollowRectangle();
  const MbPolyline3D first = ZigZag(pieces, 0.0);
  const MbPlacement3D start(first.GetLimitPoint(1), first.GetLimitTangent(1), MbVector3D(0, 0, 1));

  bench::FloorComparison comparison(state, state.range(0));
  double work = 0.0, floor = 0.0, length = 0.0, extra = 0.0;
  for (auto _ : state) {
    extra += 0.001;
    const MbPolyline3D path = ZigZag(pieces, extra);
    length = path.GetLength();
    comparison.Iterate([&] { work = Volume(SweepSolid(start, region, path)); },
                       [&] { floor = Volume(ExtrudeSolid(MbPlacement3D(), region, MbVector3D(0, 0, length))); });
  }
  const double expected = (100.0 * 60 - 90.0 * 50) * length;  // mitres keep area x centreline length
  if (std::abs(work - expected) > 1e-6 * expected || std::abs(floor - expected) > 1e-6 * expected) {
    const std::string message = "volumes off: " + std::to_string(work / expected) + ", " +
                                std::to_string(floor / expected);
    state.SkipWithError(message.c_str());
  }
  comparison.Report();
}

BENCHMARK(BM_ZigZagSweep)->Arg(16)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
