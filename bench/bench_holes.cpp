// A hole group of N holes (2 x 2, 5 x 5, 10 x 10, 20 x 10) drilled into a
// 3000 x 3000 x 20 mm plate with the hole command, as the user makes it in the
// host program's session: the face picked, the diameter, the grid's counts,
// steps and offsets set one line after the other (each line shows the
// preview), and Enter.
// Floor: the kernel cutting the same N cylinders out of the same plate in one
// boolean. The group's cost should grow with its holes as the floor does.
// Times are CPU times of the thread; the plate of each iteration is made in a
// new document before the command and is not timed.
// BM_CountersunkHoleGroup: the same with the holes countersunk 2 mm at 45
// degrees on both sides (the document's hole settings), N = 100, 400 and
// 900; the floor cuts the cylinders and both cones of each hole.
// BM_OverlappingCountersunkHoleGroup: the same grid of countersunk holes 18
// mm apart, N = 25: every hole meets its neighbours, so the tools are
// one group, and the plate falls in pieces (the islands between the holes);
// the plate must have the floor's volume.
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
  double step = kStep;
};

Grid GridOf(int holes) { return holes == 200 ? Grid{20, 10} : Grid{int(std::lround(std::sqrt(holes))), int(std::lround(std::sqrt(holes)))}; }

// The first hole's offset from the picked point (the face's middle): the grid
// centred on it.
double Offset(const Grid& grid, int n) { return -grid.step * (n - 1) / 2.0; }

// The plate in a new document, or in one whose hole settings countersink
// the holes.
std::vector<std::string> PlateLines(bool countersunk) {
  return {countersunk ? std::string("open ") + FERROLAN_COUNTERSINK_SETTINGS : std::string("new part"),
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
          "set 30452 " + std::to_string(grid.step),
          "set 30453 " + std::to_string(grid.step),
          // The picked point moved by the position tab's manipulator.
          "view button 30410",
          "manipulator 10016 move " + std::to_string(Offset(grid, grid.n1)) + " " + std::to_string(Offset(grid, grid.n2)) + " 0",
          "enter",
          "esc"};
}

// The countersinks of those settings: 2 mm deep at 45 degrees, on both sides.
constexpr double kSinkDepth = 2.0;

// The countersink's cone on the face at z = face, widening outwards (up or
// down) a millimetre past it.
SPtr<MbSolid> Sink(double x, double y, double face, bool up) {
  MbPlacement3D place;
  place.Init(MbCartPoint3D(x, y, up ? face - kSinkDepth : face + kSinkDepth), MbVector3D(0, 0, up ? 1 : -1));
  const double height = kSinkDepth + 1.0;
  return ConeSolid(place, kDiameter / 2, kDiameter / 2 + height, height);
}

// The kernel's part: the plate less the grid's cylinders (and cones), one
// boolean.
double Floor(const MbSolid& plate, const Grid& grid, bool countersunk) {
  std::vector<SPtr<MbSolid>> tools;
  for (int j = 0; j < grid.n2; ++j)
    for (int i = 0; i < grid.n1; ++i) {
      const double x = kPlate / 2 + grid.step * (i - (grid.n1 - 1) / 2.0);
      const double y = kPlate / 2 + grid.step * (j - (grid.n2 - 1) / 2.0);
      MbPlacement3D place;
      place.Init(MbCartPoint3D(x, y, -1.0), MbVector3D(0, 0, 1));
      tools.push_back(CylinderSolid(place, kDiameter / 2, kThickness + 2.0));
      if (countersunk) {
        tools.push_back(Sink(x, y, kThickness, true));
        tools.push_back(Sink(x, y, 0.0, false));
      }
    }
  const SPtr<MbSolid> drilled = BooleanSolid(plate, tools, MbeBooleanType::Cut);
  return drilled ? drilled->CalculateMassProperties().volume : 0.0;
}

// What a hole takes out of the plate: its cylinder and, countersunk, on
// each side the cone's ring round it.
double HoleVolume(bool countersunk) {
  const double r = kDiameter / 2, wide = r + kSinkDepth;
  const double ring = std::numbers::pi * kSinkDepth / 3 * (wide * wide + wide * r + r * r) - std::numbers::pi * r * r * kSinkDepth;
  return std::numbers::pi * r * r * kThickness + (countersunk ? 2 * ring : 0.0);
}

// The holes 18 mm apart meet one another (22 mm, countersunk to 26 mm).
constexpr double kOverlappingStep = 18.0;

void HoleGroup(benchmark::State& state, bool countersunk, bool overlapping = false) {
  const int holes = static_cast<int>(state.range(0));
  Grid grid = GridOf(holes);
  if (overlapping) grid.step = kOverlappingStep;
  bench::ProfileModel model;
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), kPlate, kPlate, kThickness);
  const double drilled = kPlate * kPlate * kThickness - holes * HoleVolume(countersunk);
  bench::FloorComparison comparison(state, holes, bench::Clock::ThreadCpu);
  std::string failure;
  double floor = 0.0;
  for (auto _ : state) {
    bench::RunLines(model.Session(), PlateLines(countersunk), failure);
    comparison.Iterate([&] { bench::RunLines(model.Session(), HoleLines(grid), failure); },
                       [&] { floor = Floor(*plate, grid, countersunk); });
    bench::RunLines(model.Session(), {"expect volume 1 " + std::to_string(overlapping ? floor : drilled) + " 0.01"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (!overlapping && std::fabs(floor - drilled) > drilled * 1e-4)
    state.SkipWithError("the kernel's plate has not the holes' volume");
  comparison.Report();
}

void BM_HoleGroup(benchmark::State& state) { HoleGroup(state, false); }
void BM_CountersunkHoleGroup(benchmark::State& state) { HoleGroup(state, true); }
void BM_OverlappingCountersunkHoleGroup(benchmark::State& state) { HoleGroup(state, true, true); }

BENCHMARK(BM_HoleGroup)->Arg(4)->Arg(25)->Arg(100)->Arg(200)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountersunkHoleGroup)->Arg(100)->Arg(400)->Arg(900)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlappingCountersunkHoleGroup)->Arg(25)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
