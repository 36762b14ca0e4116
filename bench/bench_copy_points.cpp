// The copy to N points (10, 20, 40) of a joint, as a person picks the points
// in the host program's session: a 20K1 column, a 20B1 beam on it, a knee
// plate between them and a 20 mm hole in the plate, then
// `command COPY_IN_POINTS_COMMAND`, the three objects and the base point
// chosen, and the N points picked one by one, the views painted after each
// pick (the preview shown, as the host does when it waits for the next
// pick). Floor: the same picks with the views painted once, after the last
// (every copy's preview made once). The picks' cost should grow with the
// points as the floor does: a pick makes the new point's copies only.
// Times are CPU times of the thread; the joint and the points are made
// before the command and are not timed.
#include <string>
#include <vector>

#include "BenchModel.h"
#include "BenchSupport.h"

namespace {

constexpr const char* kColumnSection = "Двутавр с параллельными гранями полок по ГОСТ 26020-83";

std::vector<std::string> JointLines(int points) {
  std::vector<std::string> lines{"new part",
                                 "command METALL_BY_TWO_POINTS_COMMAND",
                                 std::string("dialog set cb_standard \"") + kColumnSection + "\"",
                                 "dialog set cb_section 20К1",
                                 "dialog press pb_ok",
                                 "menu CM_CHOOSE_SORTAMENT_FROM_TARSA",
                                 "pick point 0 0 0",
                                 "pick point 0 0 2000",
                                 "enter",
                                 std::string("dialog set cb_standard \"") + kColumnSection + "\"",
                                 "dialog set cb_section 20Б1",
                                 "dialog press pb_ok",
                                 "menu CM_CHOOSE_SORTAMENT_FROM_TARSA",
                                 "pick point 0 97.5 1800",
                                 "pick point 0 2097.5 1800",
                                 "enter",
                                 "esc",
                                 "command CREATE_KNEE_PLATE",
                                 "pick face 1 8",
                                 "pick face 2 0",
                                 "enter",
                                 "esc",
                                 "command CREATE_HOLE",
                                 "pick face 3 8",
                                 "set IDP_HOLE_DIAMETER 20",
                                 "set 30450 1",
                                 "set 30451 1",
                                 "enter",
                                 "esc",
                                 "add point 0 0 0 as BASE"};
  for (int k = 1; k <= points; ++k)
    lines.push_back("add point " + std::to_string(1000 * k) + " 0 0 as P" + std::to_string(k));
  return lines;
}

const std::vector<std::string> kChooseLines{"command COPY_IN_POINTS_COMMAND",
                                            "pick object 1",
                                            "pick object 2",
                                            "pick object 3",
                                            "press IDS_OBJECT_BASE_NAME 0",
                                            "pick object BASE",
                                            "press IDS_POINTS_NAME 0"};

std::string PickLine(int k) { return "pick object P" + std::to_string(k); }

void BM_CopyToPointsPicked(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  bench::ProfileModel model;
  zkhost::Session& session = model.Session();
  bench::FloorComparison comparison(state, points, bench::Clock::ThreadCpu);
  std::string failure;
  for (auto _ : state) {
    bench::RunLines(session, JointLines(points), failure);
    bench::RunLines(session, kChooseLines, failure);
    session.App().PaintViews();
    comparison.Iterate(
        [&] {
          for (int k = 1; k <= points; ++k) {
            bench::RunLines(session, {PickLine(k)}, failure);
            session.App().PaintViews();
          }
        },
        [&] {
          // The same picks again: each takes its point out, then back in.
          for (int k = 1; k <= points; ++k) bench::RunLines(session, {PickLine(k)}, failure);
          session.App().PaintViews();
          for (int k = 1; k <= points; ++k) bench::RunLines(session, {PickLine(k)}, failure);
          session.App().PaintViews();
        });
    // Every point has its copies of the three objects and the hole group.
    bench::RunLines(session, {"enter", "esc", "expect objects " + std::to_string(5 + 5 * points)}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  comparison.Report();
}

BENCHMARK(BM_CopyToPointsPicked)->Arg(10)->Arg(20)->Arg(40)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
