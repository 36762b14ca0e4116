// One change in a large model, as the user makes it in the host program's
// session: its cost should not grow with the members around the changed one.
//   cut       a member cut by a new plane (the cut command, keeping the
//             larger part), a little shorter each time;
//   plate     a plate placed by a point in empty space (the plate command);
//   copy      a member copied to a point (the copy-to-points command);
//   property  a member turned about its axis in the property list;
//   holes     a hole group of 2 x 2 holes drilled through the top flange of a
//             member with the hole command (each run another member);
//   puncture  a plate placed across member 1 (a host box, each run a little
//             farther along it) punctured for the member with a rectangular
//             slot, the puncture command making its patch (which looks at
//             the boxes of the members before it for those passing through).
// The models hold N straight catalogue I-beams side by side; the change
// concerns member 1 alone (a copy and a plate are new objects beside them).
// Floor: the kernel's part of the change, once: the member's solid cut by the
// plane; the plate's box; the member's prism (a copy and a turned member are
// built from their records); the member less the four holes' cylinders, one
// boolean; the puncture's plate less the member, one boolean. Compare a
// change's time at 10, 1,000 and 5,000 members. Times are CPU times of the
// thread.
//
// Undo: the same change made (not timed), then taken back and made again
// (undo and redo, timed), then taken back once more so that the next
// iteration starts from the same model. What undo and redo build should not
// grow with the model either; the floor is the change's, as above.
#include <string>
#include <vector>

#include "BenchModel.h"
#include "BenchSections.h"
#include "BenchSupport.h"
#include "gemkern/SolidMaker.h"
#include "zkapi/builders.h"

namespace {

enum class Change { Cut, Plate, Copy, Property, Holes, Puncture };

// The plane of the change's k-th cut: member 1 runs from x = 0 to 1000, each
// plane cuts off 5 mm more.
int CutAt(int k) { return 900 - 5 * (k % 150); }

// The k-th puncture's plate: 10 mm thick, 400 x 400 round member 1 (the
// next member stands 500 mm off), 11 mm on from the one before.
int PlateAt(int k) { return 20 + 11 * (k % 80); }

// The script lines of the change's k-th run in a model.
std::vector<std::string> Lines(Change change, int k) {
  const std::string n = std::to_string(k);
  switch (change) {
    case Change::Cut:
      return {"add plane " + std::to_string(CutAt(k)) + " 0 0 1 0 0 as CUT" + n,
              "command CREATE_SHAPE_CUT",
              "pick object P1",
              "menu CM_CUT_PLANES",
              "pick object CUT" + n,
              "enter",
              "esc"};
    case Change::Plate:
      return {"command PLATE_CREATE_COMMAND",
              "set 30576 20",
              "set 13115 300",
              "set 30116 300",
              "pick point 2000 " + std::to_string(600 * k) + " 0",
              "enter",
              "esc"};
    case Change::Copy:
      return {"add point 0 0 " + std::to_string(1000 * (k + 1)) + " as TO" + n,
              "command COPY_IN_POINTS_COMMAND",
              "pick object P1",
              "press IDS_POINTS_NAME 0",
              "pick object TO" + n,
              "enter"};
    case Change::Property:
      return {"select P1", std::string("property 3090 ") + (k % 2 ? "45" : "0"), "select none"};
    case Change::Holes:
      // On the 20K1 members face 8 is the top flange's outer face (200 mm
      // wide); the grid is centred on the face's middle.
      return {"command CREATE_HOLE",
              "pick face P" + std::to_string(k + 1) + " 8",
              "set IDP_HOLE_DIAMETER 22",
              "set 30450 2",
              "set 30451 2",
              "set 30452 60",
              "set 30453 60",
              "view button 30410",
              "manipulator 10016 move -30 -30 0",
              "enter",
              "esc"};
    case Change::Puncture:
      return {"add box " + std::to_string(PlateAt(k)) + " -200 -200 10 400 400 as PL" + n,
              "command CREATE_PUNCTURE",
              "pick object PL" + n,
              "menu CM_PUNCTURE_PROFLIES",
              "set 30243 Slots",
              "set 30246 Rectangular",
              "pick object P1",
              "enter",
              "esc"};
  }
  return {};
}

void Run(bench::ProfileModel& model, Change change, int k, std::string& failure) {
  bench::RunLines(model.Session(), Lines(change, k), failure);
}

// The kernel's part of the change, once.
double Floor(Change change, int k, const MbSolid& member) {
  SPtr<MbSolid> solid;
  switch (change) {
    case Change::Cut:
      solid = CutSolidByPlane(member, MbPlacement3D(MbCartPoint3D(CutAt(k), 0, 0), MbVector3D(1, 0, 0),
                                                    MbVector3D(0, 1, 0)), false);
      break;
    case Change::Plate:
      solid = ExtrudeSolid(MbPlacement3D(), MbPolygonRegion{{{0, 0}, {300, 0}, {300, 300}, {0, 300}}},
                           MbVector3D(0, 0, 20));
      break;
    case Change::Copy:
    case Change::Property: {
      static const SPtr<MbRegion> region =
          bench::BuildSectionRegion(*bench::CatalogueSections({bench::SectionShape::IBeam}).front());
      solid = ExtrudeSolid(MbPlacement3D(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0)), *region,
                           MbVector3D(1000, 0, 0));
      break;
    }
    case Change::Holes: {
      std::vector<SPtr<MbSolid>> cylinders;
      for (const double x : {470.0, 530.0})
        for (const double y : {-30.0, 30.0})
          cylinders.push_back(CylinderSolid(MbPlacement3D(MbCartPoint3D(x, y, 50.0), MbVector3D(0, 0, 1),
                                                          MbVector3D(1, 0, 0)), 11.0, 100.0));
      solid = BooleanSolid(member, cylinders, MbeBooleanType::Cut);
      break;
    }
    case Change::Puncture: {
      const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(MbCartPoint3D(PlateAt(k), -200, -200)), 10, 400, 400);
      solid = plate ? BooleanSolid(*plate, member, MbeBooleanType::Cut) : nullptr;
      break;
    }
  }
  return solid ? solid->CalculateMassProperties().volume : 0.0;
}

// The section of the members the hole groups are drilled in: an I-beam whose
// flange takes the 2 x 2 grid (the catalogue's first is 55 mm wide).
const bench::SectionRecord* HoleSection() {
  const bench::SectionRecord* section = bench::Catalogue().Find(L"GOST 26020-83", L"20К1");
  if (!section) throw std::runtime_error("the catalogue has no I-beam 20K1");
  return section;
}

// A model of the benchmark's size and its first member's solid; false (the
// benchmark skipped with the reason) when it cannot be made.
bool MakeModel(benchmark::State& state, bench::ProfileModel& model, SPtr<MbSolid>& member) {
  try {
    model.Grow(static_cast<std::size_t>(state.range(0)));
    model.Session().RunLine("strict on");
    member = zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(IModelObjectPtr(model.Profiles().front())));
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return false;
  }
  return true;
}

// Runs the benchmark's iterations: timed (undo: the change made before and
// taken back after, not timed), each with its floor.
void Measure(benchmark::State& state, Change change, bool undo) {
  bench::ProfileModel model(change == Change::Holes ? HoleSection() : nullptr);
  SPtr<MbSolid> member;
  if (!MakeModel(state, model, member)) return;
  bench::FloorComparison comparison(state, 1, bench::Clock::ThreadCpu);
  std::string failure;
  double floor = 0.0;
  int k = 0;
  for (auto _ : state) {
    // Undone, a turned member is straight again: each run turns it anew.
    const int run = undo && change == Change::Property ? 1 : k;
    if (undo) Run(model, change, run, failure);
    comparison.Iterate(
        [&] {
          if (undo)
            bench::RunLines(model.Session(), {"undo", "redo"}, failure);
          else
            Run(model, change, run, failure);
        },
        [&] { floor = Floor(change, run, *member); });
    if (undo) bench::RunLines(model.Session(), {"undo"}, failure);
    ++k;
  }
  // Each puncture made its patch (a host box, the puncture, the patch).
  if (change == Change::Puncture && failure.empty()) {
    const std::string last = std::to_string(state.range(0) + 3 * k);
    bench::RunLines(model.Session(), {"expect objects " + last, "expect object " + last + " type 979",
                                      "expect object " + last + " valid"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (floor <= 0.0) state.SkipWithError("the kernel made no solid");
  comparison.Report();
}

void BM_Change(benchmark::State& state, Change change) { Measure(state, change, false); }
void BM_Undo(benchmark::State& state, Change change) { Measure(state, change, true); }

#define FERROLAN_CHANGE_BENCHMARK(bm, name, change, iterations)                                          \
  BENCHMARK_CAPTURE(bm, name, change)                                                                    \
      ->Arg(10)->Arg(1000)->Arg(5000)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond)

FERROLAN_CHANGE_BENCHMARK(BM_Change, cut, Change::Cut, 20);
FERROLAN_CHANGE_BENCHMARK(BM_Change, plate, Change::Plate, 20);
FERROLAN_CHANGE_BENCHMARK(BM_Change, copy, Change::Copy, 20);
FERROLAN_CHANGE_BENCHMARK(BM_Change, property, Change::Property, 20);
// Each run drills another of the smallest model's 10 members.
FERROLAN_CHANGE_BENCHMARK(BM_Change, holes, Change::Holes, 10);
FERROLAN_CHANGE_BENCHMARK(BM_Change, puncture, Change::Puncture, 20);
FERROLAN_CHANGE_BENCHMARK(BM_Undo, cut, Change::Cut, 20);
FERROLAN_CHANGE_BENCHMARK(BM_Undo, plate, Change::Plate, 20);
FERROLAN_CHANGE_BENCHMARK(BM_Undo, property, Change::Property, 20);

}  // namespace
