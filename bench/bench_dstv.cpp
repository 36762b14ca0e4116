// NC export of parts. One item is one part: its NC data read from its kernel
// solid on every machine plane (outer and inner contours, holes, cuts), the
// header filled, and the DSTV file written to a temporary folder.
//   beams   catalogue I-beams 3 m long, each with two holes in the web, one
//           through each flange and an inclined end cut;
//   plates  plates of 400 to 750 x 300 x 10 to 24 mm with four holes and a
//           rectangular cut-out.
// Floor: the kernel's own traversal of the same solid: every face with its
// plane, every loop and every edge's end points.
#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSections.h"
#include "BenchSupport.h"
#include "DSTV/NCFileWriter.h"
#include "DSTV/NCPartGeometry.h"
#include "DSTV/NCPartReader.h"
#include "gemkern/MbFace.h"
#include "gemkern/SolidMaker.h"

namespace {

using namespace DSTV;
using bench::SectionRecord;

struct Part {
  PartGeometry geometry;
  PartHeaderSource header;
  std::wstring fileName;
};

// The solid less a round through hole of diameter d whose axis passes
// through the centre along the axis.
SPtr<MbSolid> Drill(const SPtr<MbSolid>& solid, const MbCartPoint3D& centre, const MbVector3D& axis, double d) {
  if (!solid) return {};
  const double reach = 1000.0;
  MbPlacement3D place;
  place.Init(centre - axis * (reach / 2), axis);
  const SPtr<MbSolid> cylinder = CylinderSolid(place, d / 2, reach);
  return cylinder ? BooleanSolid(*solid, *cylinder, MbeBooleanType::Cut) : SPtr<MbSolid>();
}

constexpr double kBeamLength = 3000.0;

// A catalogue I-beam along global X from 0: height along Z, width along Y,
// centred on the axis; machine planes as the host gives them (top flange o,
// web v, bottom flange u, X along the length).
Part MakeBeam(const SectionRecord& section, int number) {
  const double h = bench::Dimension(section, L"h"), b = bench::Dimension(section, L"b");
  const double s = bench::Dimension(section, L"ts"), t = bench::Dimension(section, L"tg");
  const double r = bench::Dimension(section, L"r");
  const SPtr<MbRegion> region = bench::BuildSectionRegion(section);
  if (!region) throw std::runtime_error("a catalogue I-beam gives no section");
  const MbPlacement3D sectionPlace(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  SPtr<MbSolid> solid = ExtrudeSolid(sectionPlace, *region, MbVector3D(kBeamLength, 0, 0));

  const double webHole = std::min(22.0, (h - 2 * t - 2 * r) * 0.5);
  const double flangeFree = b / 2 - s / 2 - r;  // flange beyond the fillet
  const double flangeHole = std::min(22.0, flangeFree * 0.6);
  const double flangeY = b / 2 - flangeFree / 2;
  solid = Drill(solid, MbCartPoint3D(100, 0, 0), MbVector3D(0, 1, 0), webHole);
  solid = Drill(solid, MbCartPoint3D(kBeamLength - 300, 0, 0), MbVector3D(0, 1, 0), webHole);
  solid = Drill(solid, MbCartPoint3D(200, flangeY, 0), MbVector3D(0, 0, 1), flangeHole);
  if (solid) {
    MbPlacement3D cut;
    cut.Init(MbCartPoint3D(kBeamLength, 0, 0), MbVector3D(1, 0, 1));
    solid = CutSolidByPlane(*solid, cut, false);
  }
  if (!solid) throw std::runtime_error("a beam's solid cannot be made");

  Part part;
  part.geometry.solid = solid;
  part.geometry.kind = ncpt_I;
  part.geometry.dimensions = {h, b, t, s, r};
  part.geometry.planes[ncmp_o].InitXY(MbCartPoint3D(0, -b / 2, h / 2), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  part.geometry.planes[ncmp_v].InitXY(MbCartPoint3D(0, 0, -h / 2), MbVector3D(1, 0, 0), MbVector3D(0, 0, 1));
  part.geometry.planes[ncmp_u].InitXY(MbCartPoint3D(0, -b / 2, -h / 2), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  part.header.designation = L"B-" + std::to_wstring(number);
  part.header.objectName = section.DesignationText();
  part.header.quantity = 1;
  part.header.kind = ncpt_I;
  part.header.dimensions = part.geometry.dimensions;
  part.header.length = kBeamLength;
  part.header.weightByMeter = section.mass;
  part.fileName = part.header.designation + L".nc";
  return part;
}

// Plate number i on the global XY plane, its machine plane (v) on the top face.
Part MakePlate(int number) {
  const double length = 400 + 50 * (number % 8), width = 300, thickness = 10 + 2 * (number % 8);
  const MbPolygonRegion region = {{{0, 0}, {length, 0}, {length, width}, {0, width}},
                                  {{150, 100}, {250, 100}, {250, 150}, {150, 150}}};
  SPtr<MbSolid> solid = ExtrudeSolid(MbPlacement3D(), region, MbVector3D(0, 0, thickness));
  for (const double x : {40.0, length - 40})
    for (const double y : {40.0, width - 40}) solid = Drill(solid, MbCartPoint3D(x, y, 0), MbVector3D(0, 0, 1), 18);
  if (!solid) throw std::runtime_error("a plate's solid cannot be made");

  Part part;
  part.geometry.solid = solid;
  part.geometry.kind = ncpt_B;
  part.geometry.dimensions = {width, 0, 0, thickness, 0};
  part.geometry.planes[ncmp_v] = MbPlacement3D(MbCartPoint3D(0, 0, thickness));
  part.header.designation = L"P-" + std::to_wstring(number);
  part.header.objectName = L"S235";
  part.header.quantity = 2;
  part.header.kind = ncpt_B;
  part.header.plateLength = length;
  part.header.plateWidth = width;
  part.header.plateThickness = thickness;
  part.fileName = part.header.designation + L".nc";
  return part;
}

enum class PartKind { Beams, Plates };

// The first n parts of a kind. Parts are made once per process (booleans
// make them slow to build) and shared by the runs of a benchmark. Beam i is
// the catalogue's I-beam 13 i (wrapping round): 13 shares no factor with the
// count, so the beams differ and run over the whole range of sizes.
std::vector<const Part*> Parts(PartKind kind, std::size_t n) {
  static std::map<PartKind, std::vector<Part>> pools;
  std::vector<Part>& pool = pools[kind];
  if (pool.size() < n) {
    const auto beams = bench::CatalogueSections({bench::SectionShape::IBeam});
    if (beams.empty()) throw std::runtime_error("the catalogue has no I-beams");
    for (std::size_t i = pool.size(); i < n; ++i) {
      const int number = static_cast<int>(i) + 1;
      pool.push_back(kind == PartKind::Beams ? MakeBeam(*beams[i * 13 % beams.size()], number) : MakePlate(number));
    }
  }
  std::vector<const Part*> parts;
  for (std::size_t i = 0; i < n; ++i) parts.push_back(&pool[i]);
  return parts;
}

// The NC file of one part; false when it cannot be written.
bool ExportPart(const Part& part, const std::wstring& folder, DSTV_Data& data) {
  data = DSTV_Data();
  PartGeometryReader(part.geometry).ReadNCData(data);
  FillSTData(part.header, false, data.st);
  return NCWriter(folder, part.fileName).Write(data);
}

// The kernel's walk over the solid's faces, loops and edges.
double TraverseSolid(const MbSolid& solid) {
  double sum = 0.0;
  std::vector<SPtr<MbFace>> faces;
  solid.GetFaces(faces);
  for (const SPtr<MbFace>& face : faces) {
    MbPlacement3D place;
    if (face->GetPlacement(place)) sum += place.GetOrigin().z;
    for (std::size_t i = 0; i < face->GetLoopsCount(); ++i)
      for (const MbOrientedEdge& edge : face->GetLoop(i).GetEdges())
        sum += edge.GetBegPoint().x + edge.GetEndPoint().y;
  }
  return sum;
}

std::size_t HoleCount(const BO_Data& bo) {
  return bo.holeParamsV.size() + bo.holeParamsH.size() + bo.holeParamsU.size() + bo.holeParamsO.size();
}

void BM_NCExport(benchmark::State& state, PartKind kind) {
  std::vector<const Part*> parts;
  try {
    parts = Parts(kind, static_cast<std::size_t>(state.range(0)));
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  const bench::TempFolder folder("dstv");
  const std::wstring target = folder.Path().wstring();

  // Every part is read whole: its holes are found.
  DSTV_Data data;
  for (const Part* part : parts) {
    if (!ExportPart(*part, target, data) || HoleCount(data.bo) == 0) {
      state.SkipWithError("a part's NC file lacks its holes or cannot be written");
      return;
    }
  }

  bench::FloorComparison comparison(state, state.range(0));
  bool written = true;
  for (auto _ : state) {
    comparison.Iterate(
        [&] {
          for (const Part* part : parts) written = ExportPart(*part, target, data) && written;
        },
        [&] {
          for (const Part* part : parts) benchmark::DoNotOptimize(TraverseSolid(*part->geometry.solid));
        });
  }
  if (!written) state.SkipWithError("an NC file cannot be written");
  comparison.Report();
}

BENCHMARK_CAPTURE(BM_NCExport, beams, PartKind::Beams)
    ->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NCExport, plates, PartKind::Plates)
    ->Arg(4)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
