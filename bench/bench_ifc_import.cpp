// The IFC import on generated IFC files of many members, with the
// independent reader web-ifc (tests/webifc, run by node) reading the same
// file beside it as the floor. BM_IfcReading: the reading step alone on a
// frame's columns, beams and plates (each with its own placement and
// section, one material for all; in one case also a million points nothing
// uses), "ratio" our reading time over web-ifc's. BM_IfcImport: the whole
// import of columns through Enter by the host program, a process beside
// web-ifc's process, each timed by its CPU time and its peak memory. Without
// node or web-ifc the benchmarks say so and stop.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "BenchSupport.h"
#include "IFC/IFCLoader.h"
#include "zkapi/host.h"

namespace {

// An IFC4 file of `members` members in millimetres: columns of an I
// section, beams of a rectangle and plates of a polyline outline, in turn
// (columns alone with `columnsOnly`, 1 m apart in rows of 100 1 m apart, so
// that 20,000 of them lie within the model extent); then `unused` points
// nothing refers to.
std::string FrameFile(int members, int unused, bool columnsOnly = false) {
  std::ostringstream out;
  int id = 0;
  const auto add = [&](const std::string& text) {
    out << '#' << ++id << '=' << text << ";\n";
    return '#' + std::to_string(id);
  };
  out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('bench.ifc','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('IFC4'));\nENDSEC;\nDATA;\n";
  const std::string origin = add("IFCCARTESIANPOINT((0.,0.,0.))");
  const std::string world = add("IFCAXIS2PLACEMENT3D(" + origin + ",$,$)");
  const std::string context = add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," + world + ",$)");
  const std::string units = add("IFCUNITASSIGNMENT((" + add("IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)") + "))");
  add("IFCPROJECT('0YvctVUKr0kugbFTf53O9L',$,'Bench',$,$,$,$,(" + context + ")," + units + ")");
  const std::string z = add("IFCDIRECTION((0.,0.,1.))"), x = add("IFCDIRECTION((1.,0.,0.))");
  const std::string y = add("IFCDIRECTION((0.,1.,0.))");
  const std::string section2d = add("IFCAXIS2PLACEMENT2D(" + add("IFCCARTESIANPOINT((0.,0.))") + "," +
                                    add("IFCDIRECTION((1.,0.))") + ")");
  const std::string iShape = add("IFCISHAPEPROFILEDEF(.AREA.,'HEA200'," + section2d + ",200.,190.,6.5,10.,18.,$,$)");
  const std::string rect = add("IFCRECTANGLEPROFILEDEF(.AREA.,'100x200'," + section2d + ",100.,200.)");
  std::string points;
  for (const char* p : {"(0.,0.)", "(400.,0.)", "(400.,300.)", "(0.,300.)", "(0.,0.)"})
    points += (points.empty() ? "" : ",") + add(std::string("IFCCARTESIANPOINT(") + p + ")");
  const std::string outline = add("IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,'PL10'," + add("IFCPOLYLINE((" + points + "))") + ")");
  std::string related;
  for (int i = 0; i < members; ++i) {
    const int kind = columnsOnly ? 0 : i % 3;
    const long long at = 1000LL * (columnsOnly ? i % 100 : i / 3);
    const long long row = columnsOnly ? 1000LL * (i / 100) : kind * 500;
    std::ostringstream where;
    where << "IFCCARTESIANPOINT((" << at << ".," << row << ".," << (kind == 1 ? 3000 : 0) << ".))";
    // A beam runs along Y (its Z axis), the others stand upright.
    const std::string axes = kind == 1 ? y + "," + x : z + "," + x;
    const std::string place =
        add("IFCLOCALPLACEMENT($," + add("IFCAXIS2PLACEMENT3D(" + add(where.str()) + "," + axes + ")") + ")");
    const std::string position = add("IFCAXIS2PLACEMENT3D(" + origin + ",$,$)");
    const std::string profile = kind == 0 ? iShape : kind == 1 ? rect : outline;
    const char* depth = kind == 0 ? "3000." : kind == 1 ? "6000." : "10.";
    const std::string solid = add("IFCEXTRUDEDAREASOLID(" + profile + "," + position + "," + z + "," + depth + ")");
    const std::string body = add("IFCSHAPEREPRESENTATION(" + context + ",'Body','SweptSolid',(" + solid + "))");
    const std::string shape = add("IFCPRODUCTDEFINITIONSHAPE($,$,(" + body + "))");
    const char* type = kind == 0 ? "IFCCOLUMN" : kind == 1 ? "IFCBEAM" : "IFCPLATE";
    char guid[23];
    std::snprintf(guid, sizeof guid, "3Bench%016d", i);
    related += (related.empty() ? "" : ",") +
               add(std::string(type) + "('" + guid + "',$,'M" + std::to_string(i) + "',$,$," + place + "," + shape +
                   ",$,$)");
  }
  const std::string material = add("IFCMATERIAL('S355',$,$)");
  add("IFCRELASSOCIATESMATERIAL('2Bench0000000000000000',$,$,$,(" + related + ")," + material + ")");
  for (int i = 0; i < unused; ++i)
    add("IFCCARTESIANPOINT((" + std::to_string(i) + ".,1.,2.))");
  out << "ENDSEC;\nEND-ISO-10303-21;\n";
  return out.str();
}

bool HaveWebIfc() {
  return std::system("node --version > /dev/null 2>&1") == 0 &&
         std::filesystem::exists(std::filesystem::path(FERROLAN_WEBIFC_HELPER).parent_path() / "node_modules" / "web-ifc");
}

bool SkipWithoutWebIfc(benchmark::State& state) {
  if (HaveWebIfc()) return false;
  state.SkipWithError("node or web-ifc is missing (scripts/setup installs them)");
  return true;
}

void BM_IfcReading(benchmark::State& state) {
  if (SkipWithoutWebIfc(state)) return;
  const int members = static_cast<int>(state.range(0));
  const bench::TempFolder folder("ifc_import");
  const std::filesystem::path file = folder.Path() / "frame.ifc";
  std::ofstream(file, std::ios::binary) << FrameFile(members, static_cast<int>(state.range(1)));
  const std::string webIfc = std::string("node '") + FERROLAN_WEBIFC_HELPER + "' '" + file.string() + "' > /dev/null";
  bench::FloorComparison comparison(state, members);
  for (auto _ : state) {
    comparison.Iterate(
        [&] {
          IFCLoader loader(nullptr, false);
          loader.getDataFromIFC(zkhost::FromUtf8(file.string()));
          if (loader.GetRecords().size() != static_cast<std::size_t>(members))
            state.SkipWithError("the import did not read every member");
        },
        [&] {
          if (std::system(webIfc.c_str()) != 0)
            state.SkipWithError("web-ifc could not read the file");
        });
  }
  comparison.Report();
}

// The whole import as a user makes it, in the host program: the command,
// the file chosen, Enter; then the objects counted.
void BM_IfcImport(benchmark::State& state) {
  if (SkipWithoutWebIfc(state)) return;
  const int columns = static_cast<int>(state.range(0));
  const bench::TempFolder folder("ifc_whole_import");
  const std::filesystem::path file = folder.Path() / "columns.ifc";
  const std::filesystem::path script = folder.Path() / "import.zks";
  std::ofstream(file, std::ios::binary) << FrameFile(columns, 0, true);
  std::ofstream(script) << "new part\ncommand LOAD_METALSTRUCT_BY_IFC\nset 30373 " << file.string() << "\nenter\nexpect objects "
                        << columns << "\n";
  bench::FloorComparison comparison(state, columns);
  double peak = 0.0, floorPeak = 0.0;
  for (auto _ : state) {
    const bench::ProcessCost work =
        bench::RunProcess({FERROLAN_ZELKOR, "--strict", script.string()}, folder.Path() / "zelkor.log");
    const bench::ProcessCost floor = bench::RunProcess({"node", FERROLAN_WEBIFC_HELPER, file.string()}, folder.Path() / "webifc.log");
    if (!work.succeeded || !floor.succeeded) {
      const std::filesystem::path log = folder.Path() / (work.succeeded ? "webifc.log" : "zelkor.log");
      std::ostringstream text;
      text << (work.succeeded ? "web-ifc could not read the file: " : "the import failed: ") << std::ifstream(log).rdbuf();
      state.SkipWithError(text.str().c_str());
      break;
    }
    comparison.Add(work.cpuSeconds, floor.cpuSeconds);
    peak = std::max(peak, work.peakMegabytes);
    floorPeak = std::max(floorPeak, floor.peakMegabytes);
  }
  comparison.Report();
  state.counters["MB"] = peak;
  state.counters["floor_MB"] = floorPeak;
}

}  // namespace

// Members, unused points.
BENCHMARK(BM_IfcReading)->Args({500, 0})->Args({5000, 0})->Args({500, 1000000})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
// Columns.
BENCHMARK(BM_IfcImport)->Arg(5000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
