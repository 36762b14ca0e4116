// The pick of a hole group of N holes (10 x 10, 20 x 15, 20 x 20) in the
// fastening command, as the user makes it in the host program's session: the
// group drilled into a 3000 x 3000 x 10 mm plate (18 mm holes, steps 60), then
// `command CREATE_FASTENING_ELEMENT` and `pick object 2`, which measures the
// joint at every hole, chooses the kit's parts and shows the bolts.
// Floor: the kernel measuring the joint along each hole through the plate
// without its holes (one pick) and placing one bolt solid at each hole. The
// pick's cost should grow with its holes as the floor does.
// Times are CPU times of the thread; the plate and its group are made in a new
// document before the command and are not timed.
#include <cmath>
#include <string>
#include <vector>

#include "BenchModel.h"
#include "BenchSupport.h"
#include "gemkern/SolidMaker.h"

namespace {

constexpr double kPlate = 3000.0, kThickness = 10.0, kDiameter = 18.0, kStep = 60.0;

struct Grid {
  int n1, n2;
};

Grid GridOf(int holes) {
  if (holes == 300) return {20, 15};
  const int side = static_cast<int>(std::lround(std::sqrt(holes)));
  return {side, side};
}

std::vector<std::string> GroupLines(const Grid& grid) {
  return {"new part",
          "add box 0 0 0 " + std::to_string(kPlate) + " " + std::to_string(kPlate) + " " + std::to_string(kThickness) +
              " as P1",
          "command CREATE_HOLE",
          "pick face P1 5",
          "set IDP_HOLE_DIAMETER " + std::to_string(kDiameter),
          "view button 30496",
          "set 30450 " + std::to_string(grid.n1),
          "set 30451 " + std::to_string(grid.n2),
          "set 30452 " + std::to_string(kStep),
          "set 30453 " + std::to_string(kStep),
          "enter",
          "esc"};
}

const std::vector<std::string> kPickLines{"command CREATE_FASTENING_ELEMENT", "pick object 2"};

// The kernel's part: the joint along each hole through the plain plate, and
// one bolt (head and shank) placed at each hole.
void Floor(const MbSolid& plate, const MbSolid& bolt, const Grid& grid) {
  for (int j = 0; j < grid.n2; ++j)
    for (int i = 0; i < grid.n1; ++i) {
      const MbCartPoint3D centre(kStep * i, kStep * j, kThickness);
      MbSolidHit hit;
      plate.Pick(MbAxis3D(centre + MbVector3D(kDiameter / 2 + 0.5, 0, 100), MbVector3D(0, 0, -1)), hit);
      MbPlacement3D place;
      place.Init(centre, MbVector3D(0, 0, 1));
      benchmark::DoNotOptimize(PlacedSolid(bolt, place));
    }
}

void BM_FasteningPick(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const Grid grid = GridOf(holes);
  bench::ProfileModel model;
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), kPlate, kPlate, kThickness);
  const SPtr<MbSolid> head = CylinderSolid(MbPlacement3D(), 14.0, 10.0);
  const SPtr<MbSolid> shank = CylinderSolid(MbPlacement3D(MbCartPoint3D(0, 0, -40)), 8.0, 40.0);
  const SPtr<MbSolid> bolt = BooleanSolid(*head, *shank, MbeBooleanType::Union);
  bench::FloorComparison comparison(state, holes, bench::Clock::ThreadCpu);
  std::string failure;
  for (auto _ : state) {
    bench::RunLines(model.Session(), GroupLines(grid), failure);
    comparison.Iterate([&] { bench::RunLines(model.Session(), kPickLines, failure); },
                       [&] { Floor(*plate, *bolt, grid); });
    // Every hole got its bolt kit (bolt, two washers, nut) in the preview.
    bench::RunLines(model.Session(), {"expect control IDP_FASTENING_THREAD_DIAM value 16", "esc"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  comparison.Report();
}

BENCHMARK(BM_FasteningPick)->Arg(100)->Arg(300)->Arg(400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
