// The specification wizard on one fastening of many bolts: a group of N
// holes (10 x 10, 20 x 20, 30 x 30, steps 60) through two 3000 x 3000 x 10
// mm plates, bolted with the kit "Bolt, washer - washer, nut" (four parts a
// bolt), the fastening selected and `command SPC_WIZZARD` run, as the user
// does it in the host program's session: a row made for each of the 4 N
// bodies. The wizard's work and the host's bring the rows up to date after
// each row grow with the rows as the floor does.
// Floor: the kernel's mass properties of each body's solid (what a row's
// mass and shape are read from).
// Times are CPU times of the thread; the plates, the group and the fastening
// are made before the timing, and the rows made are taken back by an undo
// after each run, not timed.
#include <cmath>
#include <string>
#include <vector>

#include "BenchModel.h"
#include "BenchSupport.h"
#include "zkapi/builders.h"

namespace {

constexpr int kPartsPerBolt = 4;

std::vector<std::string> FasteningLines(int side) {
  return {"new part",
          "add box 0 0 0 3000 3000 10 as A",
          "add box 0 0 10 3000 3000 10 as B",
          "command CREATE_HOLE",
          "pick face B 5",
          "pick face A 5",
          "set IDP_HOLE_DIAMETER 18",
          "set 30450 " + std::to_string(side),
          "set 30451 " + std::to_string(side),
          "set 30452 60",
          "set 30453 60",
          "enter",
          "esc",
          "command CREATE_FASTENING_ELEMENT",
          "pick object 3",
          "set IDP_FASTENING_KIT \"Bolt, washer - washer, nut\"",
          "enter",
          "esc"};
}

// The fastening's bodies' solids (object 4).
std::vector<SPtr<MbSolid>> FastenerSolids(zkhost::Session& session) {
  std::vector<SPtr<MbSolid>> solids;
  const IPartPtr part = session.Active3D()->GetWorkPart();
  const auto objects = part->GetModelObjects();
  if (objects.size() < 4) return solids;
  for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(objects[3], false))
    if (body) solids.push_back(zkapi::GetBodySolid(body));
  return solids;
}

void Floor(const std::vector<SPtr<MbSolid>>& solids) {
  for (const SPtr<MbSolid>& solid : solids)
    if (solid) benchmark::DoNotOptimize(solid->CalculateMassProperties(1.0));
}

void BM_SpecificationOfFastening(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::lround(std::sqrt(holes)));
  const int rows = kPartsPerBolt * side * side;
  bench::ProfileModel model;
  std::string failure;
  bench::RunLines(model.Session(), FasteningLines(side), failure);
  bench::RunLines(model.Session(), {"expect object 4 bodies " + std::to_string(rows)}, failure);
  const std::vector<SPtr<MbSolid>> solids = FastenerSolids(model.Session());
  bench::FloorComparison comparison(state, rows, bench::Clock::ThreadCpu);
  for (auto _ : state) {
    comparison.Iterate([&] { bench::RunLines(model.Session(), {"select 4", "command SPC_WIZZARD"}, failure); },
                       [&] { Floor(solids); });
    bench::RunLines(model.Session(), {"expect objects " + std::to_string(4 + rows), "undo", "expect objects 4"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  comparison.Report();
}

BENCHMARK(BM_SpecificationOfFastening)->Arg(100)->Arg(400)->Arg(900)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
