// A hole group of N holes (2 x 2, 5 x 5, 10 x 10, 20 x 10) drilled into a
// 3000 x 3000 x 20 mm plate with the hole command, as the user makes it in the
// host program's session: the face picked, the diameter, the grid's counts,
// steps and offsets set one line after the other (each line shows the
// preview), and Enter.
// Floor: the kernel cutting the same N cylinders out of the same plate in one
// boolean. The group's cost should grow with its holes as the floor does.
// Times are CPU times of the thread; the plate of each iteration is made in a
// new document before the command and is not timed.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "BenchModel.h"
#include "BenchSupport.h"
#include "gemkern/SolidMaker.h"

namespace {

constexpr double kPlate = 3000.0, kThickness = 20.0, kDiameter = 22.0, kStep = 100.0;

struct Grid {
  int n1, n2;
};

Grid GridOf(int holes) { return holes == 200 ? Grid{20, 10} : Grid{int(std::lround(std::sqrt(holes))), int(std::lround(std::sqrt(holes)))}; }

// The first hole's offset from the picked point (the face's middle): the grid
// centred on it.
double Offset(int n) { return -kStep * (n - 1) / 2.0; }

std::vector<std::string> PlateLines() {
  return {"new part",
          "command PLATE_CREATE_COMMAND",
          "set 30576 " + std::to_string(kThickness),
          "set 13115 " + std::to_string(kPlate),
          "set 30116 " + std::to_string(kPlate),
          "pick point 0 0 0",
          "enter",
          "esc"};
}

std::vector<std::string> HoleLines(const Grid& grid) {
  return {"command CREATE_HOLE",
          "pick face 1 5",
          "set IDP_HOLE_DIAMETER " + std::to_string(kDiameter),
          "set 30450 " + std::to_string(grid.n1),
          "set 30451 " + std::to_string(grid.n2),
          "set 30452 " + std::to_string(kStep),
          "set 30453 " + std::to_string(kStep),
          // The picked point moved by the position tab's manipulator.
          "view button 30410",
          "manipulator 10016 move " + std::to_string(Offset(grid.n1)) + " " + std::to_string(Offset(grid.n2)) + " 0",
          "enter",
          "esc"};
}

// The kernel's part: the plate less the grid's cylinders, one boolean.
double Floor(const MbSolid& plate, const Grid& grid) {
  std::vector<SPtr<MbSolid>> cylinders;
  for (int j = 0; j < grid.n2; ++j)
    for (int i = 0; i < grid.n1; ++i) {
      MbPlacement3D place;
      place.Init(MbCartPoint3D(kPlate / 2 + kStep * (i - (grid.n1 - 1) / 2.0),
                               kPlate / 2 + kStep * (j - (grid.n2 - 1) / 2.0), -1.0),
                 MbVector3D(0, 0, 1));
      cylinders.push_back(CylinderSolid(place, kDiameter / 2, kThickness + 2.0));
    }
  const SPtr<MbSolid> drilled = BooleanSolid(plate, cylinders, MbeBooleanType::Cut);
  return drilled ? drilled->CalculateMassProperties().volume : 0.0;
}

void BM_HoleGroup(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const Grid grid = GridOf(holes);
  bench::ProfileModel model;
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), kPlate, kPlate, kThickness);
  const double drilled =
      kPlate * kPlate * kThickness - holes * std::numbers::pi * kDiameter * kDiameter / 4.0 * kThickness;
  bench::FloorComparison comparison(state, holes, bench::Clock::ThreadCpu);
  std::string failure;
  double floor = 0.0;
  for (auto _ : state) {
    bench::RunLines(model.Session(), PlateLines(), failure);
    comparison.Iterate([&] { bench::RunLines(model.Session(), HoleLines(grid), failure); },
                       [&] { floor = Floor(*plate, grid); });
    bench::RunLines(model.Session(), {"expect volume 1 " + std::to_string(drilled) + " 0.01"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (std::fabs(floor - drilled) > drilled * 1e-4) state.SkipWithError("the kernel's plate has not the holes' volume");
  comparison.Report();
}

BENCHMARK(BM_HoleGroup)->Arg(4)->Arg(25)->Arg(100)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
