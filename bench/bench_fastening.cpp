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
// BM_FasteningsBesidePlateOpen: a document opened that holds a 3000 x 3000 x
// 10 mm plate drilled by N hole groups of one 18 mm hole each and, between
// them in the tree, N pairs of 100 x 100 x 10 mm plates beside it, each pair
// drilled by a group of its own and bolted by a fastening; the plate's
// volume read after it. Each fastening looks for steel its bolt passes
// through among the part's bodies: the plate, far from every bolt, is read
// by none of them, so its N groups are cut in one boolean when it is read.
// Floor: the kernel cutting the plate's N holes in one boolean and each
// pair's hole.
#include <cmath>
#include <numbers>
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

// The plate beside the bolted pairs, its holes in rows of 40, 60 mm apart.
constexpr double kPair = 100.0, kPairsAt = kPlate + 100.0, kPairStep = 200.0;
constexpr int kRow = 40;

MbCartPoint3D PlateHole(int k) { return MbCartPoint3D(100.0 + kStep * (k % kRow), 100.0 + kStep * (k / kRow), 0.0); }

// The document's lines: the plate, then for each k its group, a pair of
// plates, the pair's group and its fastening (objects 2 + 5k to 6 + 5k).
std::vector<std::string> PlateAndPairsLines(int n, const std::string& document) {
  std::vector<std::string> lines{"new part", "add box 0 0 0 " + std::to_string(kPlate) + " " + std::to_string(kPlate) +
                                                 " " + std::to_string(kThickness) + " as P"};
  const std::string diameter = "set IDP_HOLE_DIAMETER " + std::to_string(kDiameter);
  for (int k = 0; k < n; ++k) {
    const MbCartPoint3D hole = PlateHole(k);
    const std::string y = std::to_string(kPairStep * k), a = "A" + std::to_string(k), b = "B" + std::to_string(k);
    const std::string box = " " + std::to_string(kPair) + " " + std::to_string(kPair) + " " + std::to_string(kThickness);
    // The plate's top is face 5 until it is drilled, face 2 after.
    const std::vector<std::string> more{
        "command CREATE_HOLE", k == 0 ? "pick face P 5" : "pick face P 2", diameter, "view button 30410",
        "manipulator 10016 move " + std::to_string(hole.x - kPlate / 2) + " " + std::to_string(hole.y - kPlate / 2) + " 0",
        "enter", "esc",
        "add box " + std::to_string(kPairsAt) + " " + y + " 0" + box + " as " + a,
        "add box " + std::to_string(kPairsAt) + " " + y + " " + std::to_string(kThickness) + box + " as " + b,
        "command CREATE_HOLE", "pick face " + b + " 5", "pick face " + a + " 5", diameter, "enter", "esc",
        "command CREATE_FASTENING_ELEMENT", "pick object " + std::to_string(5 + 5 * k), "enter", "esc"};
    lines.insert(lines.end(), more.begin(), more.end());
  }
  lines.push_back("save " + document);
  return lines;
}

SPtr<MbSolid> Drilled(const MbSolid& plate, const std::vector<MbCartPoint3D>& holes, double height) {
  std::vector<SPtr<MbSolid>> tools;
  for (const MbCartPoint3D& hole : holes)
    tools.push_back(CylinderSolid(MbPlacement3D(MbCartPoint3D(hole.x, hole.y, -1.0)), kDiameter / 2, height + 2.0));
  return BooleanSolid(plate, tools, MbeBooleanType::Cut);
}

// The kernel's part: the plate's holes in one boolean, each pair's hole.
void PlateAndPairsFloor(int n, const MbSolid& plate, const MbSolid& pair) {
  std::vector<MbCartPoint3D> holes;
  for (int k = 0; k < n; ++k) holes.push_back(PlateHole(k));
  benchmark::DoNotOptimize(Drilled(plate, holes, kThickness));
  for (int k = 0; k < n; ++k) benchmark::DoNotOptimize(Drilled(pair, {MbCartPoint3D(kPair / 2, kPair / 2, 0)}, 2 * kThickness));
}

void BM_FasteningsBesidePlateOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bench::TempFolder folder("fastenings_beside_plate");
  const std::string document = (folder.Path() / "plates.zk3").string();
  bench::ProfileModel model;
  std::string failure;
  bench::RunLines(model.Session(), PlateAndPairsLines(n, document), failure);
  const double volume = kPlate * kPlate * kThickness - n * std::numbers::pi * kDiameter * kDiameter / 4 * kThickness;
  const std::vector<std::string> open{"open " + document, "expect volume P " + std::to_string(volume) + " 0.01"};
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), kPlate, kPlate, kThickness);
  const SPtr<MbSolid> pair = BoxSolid(MbPlacement3D(), kPair, kPair, 2 * kThickness);
  bench::FloorComparison comparison(state, n, bench::Clock::ThreadCpu);
  for (auto _ : state) {
    comparison.Iterate([&] { bench::RunLines(model.Session(), open, failure); },
                       [&] { PlateAndPairsFloor(n, *plate, *pair); });
    // Every pair bolted with the default kit: a bolt, a washer and a nut.
    bench::RunLines(model.Session(), {"expect object " + std::to_string(6 + 5 * (n - 1)) + " bodies 3"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  comparison.Report();
}

BENCHMARK(BM_FasteningPick)->Arg(100)->Arg(300)->Arg(400)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FasteningsBesidePlateOpen)->Arg(20)->Arg(80)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
