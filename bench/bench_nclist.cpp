// The NC export command's part list. One item is one pick of a part into a
// list that holds N parts already, and one pick that takes it out again: the
// list's row, the file name and the highlight of the part change, whatever N.
// Floor: the host offering the same part to the command twice (the hover a
// pick starts with: the cursor ray and the command's filter), so the ratio
// is what the list adds to a pick. With the list's work independent of its
// length, the ratio is the same at 100, 1,000 and 5,000 parts.
#include <string>

#include "BenchModel.h"
#include "BenchSupport.h"

namespace {

// The model is made once for the largest list and shared by the runs.
bench::ProfileModel& Model() {
  static bench::ProfileModel model;
  return model;
}

void BM_NCPartList(benchmark::State& state) {
  const auto listed = static_cast<std::size_t>(state.range(0));
  constexpr std::size_t kPicked = 16;  // parts picked in and out per iteration
  bench::ProfileModel& model = Model();
  zkhost::Session& session = model.Session();
  try {
    model.Grow(5000 + kPicked);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  // The first N parts are selected and the command takes them as it starts.
  const auto document = session.Active3D();
  const ISelectionManagerPtr selection = document->GetSelectionManager();
  selection->UnselectAll();
  for (std::size_t i = 0; i < listed; ++i) selection->Select(ZelkorAppl::GetBodyObj(IModelObjectPtr(model.Profiles()[i])));
  session.RunCommand("CONVERT_2_NC");
  const auto list = session.Actions().FindControl(30231);
  if (!session.Actions().Running() || !list || IPropertyListPtr(list)->GetItemCount() != static_cast<int>(listed)) {
    state.SkipWithError("the command did not list the selected parts");
    return;
  }
  std::vector<IModelObjectPtr> picked;
  for (std::size_t i = 0; i < kPicked; ++i) picked.emplace_back(model.Profiles()[5000 + i]);

  bench::FloorComparison comparison(state, kPicked);
  bool done = true;
  for (auto _ : state) {
    comparison.Iterate(
        [&] {
          for (const auto& part : picked) {
            done = session.Actions().PickObject(part).ok && done;  // in at the end
            done = session.Actions().PickObject(part).ok && done;  // and out again
          }
        },
        [&] {
          for (const auto& part : picked) {
            bool accepted = false;
            done = session.Actions().HoverObject(part, accepted).ok && accepted && done;
            done = session.Actions().HoverObject(part, accepted).ok && accepted && done;
          }
        });
  }
  if (!done || IPropertyListPtr(list)->GetItemCount() != static_cast<int>(listed))
    state.SkipWithError("a pick failed or the list lost its parts");
  comparison.Report();
  session.RunLine("esc");
}

BENCHMARK(BM_NCPartList)->Arg(100)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
