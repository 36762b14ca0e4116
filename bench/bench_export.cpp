// Export of a model to STEP and glTF. One item is one member of a model of
// N straight catalogue I-beams (6 m), exported as the user does it, through
// the host program's session line "export step|gltf FILE" (every visible
// body with its object's name and colour).
// Floor: the kernel's writer of the same file kind on the same solids,
// called directly with plain names. Both run on solids already meshed.
#include <string>

#include "BenchModel.h"
#include "BenchSupport.h"
#include "gemkern/SolidExport.h"
#include "zkapi/builders.h"

namespace {

enum class FileKind { Step, Gltf };

bool KernelWrite(FileKind kind, const std::filesystem::path& file, const std::vector<MbExportItem>& items) {
  return kind == FileKind::Step ? WriteStepFile(file, items)
                                : WriteGlbFile(file, items, MbStepData(ist_SpaceStep, 0.5));
}

void BM_Export(benchmark::State& state, FileKind kind) {
  const auto members = static_cast<std::size_t>(state.range(0));
  bench::ProfileModel model;
  std::vector<MbExportItem> items;
  try {
    model.Grow(members, 6000.0);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  for (const auto& profile : model.Profiles()) {
    items.push_back({zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(IModelObjectPtr(profile))), "member"});
  }
  const bench::TempFolder folder("export");
  const std::string name = kind == FileKind::Step ? "model.step" : "model.glb";
  const std::filesystem::path file = folder.Path() / name, floorFile = folder.Path() / ("floor_" + name);
  const std::string line = std::string("export ") + (kind == FileKind::Step ? "step " : "gltf ") + file.string();

  // Written once before timing: the file must come out, and the solids are
  // meshed then (meshes are kept with the solids), so that neither side
  // pays for meshing in the timed runs.
  try {
    model.Session().RunLine(line);
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }

  bench::FloorComparison comparison(state, state.range(0));
  bool written = true;
  for (auto _ : state) {
    comparison.Iterate(
        [&] {
          try {
            model.Session().RunLine(line);
          } catch (const std::exception&) {
            written = false;
          }
        },
        [&] { written = KernelWrite(kind, floorFile, items) && written; });
  }
  if (!written || !std::filesystem::exists(file)) state.SkipWithError("a file was not written");
  comparison.Report();
}

BENCHMARK_CAPTURE(BM_Export, step, FileKind::Step)
    ->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, gltf, FileKind::Gltf)
    ->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
