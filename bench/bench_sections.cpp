// Solids of catalogue sections. One item is one section, 6 m long: its
// contours built from the catalogue sizes, the region extruded to a solid and
// the solid's mass properties at the section's density. Two ways of making
// the contours are measured, each against the same floor:
//   ifc_builders  the parametric section builders of the import
//                 (src/IFC/ProfileContours.h), extruded with the kernel;
//   templates     the framework's section templates and profile geometry, as
//                 the profile builder makes a straight profile.
// Floor: the kernel extruding a plain square of the section's catalogue area
// to the same length and measuring it.
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BenchSections.h"
#include "BenchSupport.h"
#include "gemkern/SolidMaker.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ShapeContourBuilder.h"

namespace {

using bench::SectionRecord;

constexpr double kLength = 6000.0;            // mm
constexpr double kVolumeTolerance = 0.02;     // relative, of the sum over the sections

double VolumeAtDensity(const SPtr<MbSolid>& solid, const SectionRecord& section) {
  return solid ? solid->CalculateMassProperties(section.DensityGcm3()).volume : 0.0;
}

double IfcBuilderSolid(const SectionRecord& section) {
  const SPtr<MbRegion> region = bench::BuildSectionRegion(section);
  if (!region) return 0.0;
  return VolumeAtDensity(ExtrudeSolid(MbPlacement3D(), *region, MbVector3D(0, 0, kLength)), section);
}

double TemplateSolid(const SectionRecord& section) {
  static const std::optional<mardune::ProfilePath> path =
      mardune::ProfilePath::Straight(MbCartPoint3D(0, 0, 0), MbCartPoint3D(kLength, 0, 0));
  MbContourPtrList contours;
  NamedFaces faces;
  if (!path ||
      !ShapeContourBuilder::CalcShapeContour(cba_Other, section.standard.code, section.Sizes(), contours, faces))
    return 0.0;
  std::optional<mardune::ProfileSection> profileSection = mardune::ProfileSection::Make(contours);
  if (!profileSection) return 0.0;
  const mardune::ProfileGeometry geometry(std::move(*profileSection), *path, mardune::ProfilePlacing());
  return VolumeAtDensity(geometry.MakeSolid(), section);
}

double FloorSolid(const SectionRecord& section) {
  const double side = std::sqrt(section.area * 100.0);  // cm2 -> mm2
  const MbPolygonRegion square = {{{0, 0}, {side, 0}, {side, side}, {0, side}}};
  return VolumeAtDensity(ExtrudeSolid(MbPlacement3D(), square, MbVector3D(0, 0, kLength)), section);
}

using SolidOfSection = double (*)(const SectionRecord&);

// The sum of the sections' volumes, mm3.
double SumOfVolumes(const std::vector<const SectionRecord*>& sections, SolidOfSection solidOf) {
  double sum = 0.0;
  for (const SectionRecord* section : sections) sum += solidOf(*section);
  return sum;
}

bool NearlyEqual(double value, double expected) {
  return std::abs(value - expected) <= kVolumeTolerance * expected;
}

void BM_SectionSolids(benchmark::State& state, SolidOfSection solidOf) {
  std::vector<const SectionRecord*> sections;
  try {
    sections = bench::Spread(bench::CatalogueSections(), static_cast<std::size_t>(state.range(0)));
  } catch (const std::exception& error) {
    state.SkipWithError(error.what());
    return;
  }
  double expected = 0.0;  // from the catalogue areas
  for (const SectionRecord* section : sections) expected += section->area * 100.0 * kLength;

  bench::FloorComparison comparison(state, state.range(0));
  double work = 0.0, floor = 0.0;
  for (auto _ : state) {
    comparison.Iterate([&] { work = SumOfVolumes(sections, solidOf); },
                       [&] { floor = SumOfVolumes(sections, &FloorSolid); });
  }
  // Every section made a solid of its catalogue area (sloped flanges drawn
  // at their mean thickness and the tables' rounding stay within tolerance).
  if (!NearlyEqual(work, expected) || !NearlyEqual(floor, expected)) {
    const std::string message = "volumes off the catalogue areas: " + std::to_string(work / expected) + ", " +
                                std::to_string(floor / expected);
    state.SkipWithError(message.c_str());
  }
  comparison.Report();
}

BENCHMARK_CAPTURE(BM_SectionSolids, ifc_builders, &IfcBuilderSolid)
    ->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SectionSolids, templates, &TemplateSolid)
    ->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
