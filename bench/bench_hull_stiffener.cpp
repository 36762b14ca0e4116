// A hull stiffener whose cross-section has N sides (1,000 and 10,000), read
// from a hull XML export and built with the import command in the host
// program's session: the file chosen and Enter. The section is a 10 x 200 mm
// flat bar whose top is a half round of N - 3 sides (a bulb drawn finely);
// the stiffener runs straight, about 1 m.
// One item is one side of the section. Floor: the kernel extruding the same
// outline over the same length without checking it.
// Each iteration reads a stiffener of its own length, so that no prism made
// before answers for it. Times are CPU times of the thread.
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "BenchModel.h"
#include "BenchSupport.h"
#include "gemkern/MbContour.h"
#include "gemkern/MbRegion.h"
#include "gemkern/SolidMaker.h"

namespace {

constexpr double kWeb = 10.0, kHeight = 200.0;

std::vector<MbCartPoint> Section(int sides) {
  std::vector<MbCartPoint> corners{{0, 0}, {kWeb, 0}, {kWeb, kHeight}};
  const int round = sides - 3;
  for (int k = 1; k < round; ++k) {
    const double angle = std::numbers::pi * k / round;
    corners.emplace_back(kWeb / 2 + kWeb / 2 * std::cos(angle), kHeight + kWeb / 2 * std::sin(angle));
  }
  corners.emplace_back(0, kHeight);
  return corners;
}

SPtr<MbContour> Outline(const std::vector<MbCartPoint>& corners) {
  SPtr<MbContour> contour(new MbContour);
  contour->InitByPoints(corners, true);
  return contour;
}

double Area(const std::vector<MbCartPoint>& corners) { return std::fabs(Outline(corners)->GetArea()); }

// A hull export of one stiffener of the section, `length` long.
void WriteExport(const std::filesystem::path& path, const std::vector<MbCartPoint>& corners, double length) {
  std::ofstream out(path);
  out.precision(17);
  out << R"(<?xml version="1.0" encoding="UTF-8"?>
<Ship Name="S"><Block Name="B"><PlanePanel ObjId="P1">
<CoordSys><Origin X="0" Y="0" Z="0"/><Uaxis X="1" Y="0" Z="0"/><Waxis X="0" Y="0" Z="1"/></CoordSys>
<StiffenerGroup><Material><BarShape BarSectionId="BULB"><Crossection>
<StartPoint2d U="0" V="0"/>
)";
  for (std::size_t i = 1; i <= corners.size(); ++i) {
    const MbCartPoint& p = corners[i % corners.size()];
    out << "<Segment2d><Node2d U=\"" << p.x << "\" V=\"" << p.y << "\"/></Segment2d>\n";
  }
  out << R"(</Crossection></BarShape></Material>
<Stiffener CompId="10" Name="ST10">
<Trace><StartPoint2d U="500" V="0"/><Segment2d><Node2d U="500" V=")"
      << length << R"("/></Segment2d></Trace>
<Inclination><Vector3d U="0" V="0" W="1"/></Inclination><Offset>0</Offset><Web MaterialDirection="Negative"/>
</Stiffener></StiffenerGroup></PlanePanel></Block></Ship>
)";
}

double Floor(const std::vector<MbCartPoint>& corners, double length) {
  const MbRegion region(std::vector<SPtr<MbContour>>{Outline(corners)}, true);
  const SPtr<MbSolid> prism =
      ExtrudeSolid(MbPlacement3D(), region, MbVector3D(0, 0, length), nullptr, MbeSolidCheck::Light);
  return prism ? prism->CalculateMassProperties().volume : 0.0;
}

void BM_HullStiffener(benchmark::State& state) {
  const int sides = static_cast<int>(state.range(0));
  const std::vector<MbCartPoint> corners = Section(sides);
  const bench::TempFolder folder("hull_stiffener");
  bench::ProfileModel model;
  bench::FloorComparison comparison(state, sides, bench::Clock::ThreadCpu);
  std::string failure;
  double floor = 0.0, length = 1000.0;
  for (auto _ : state) {
    length += 1.0;
    const std::filesystem::path file = folder.Path() / ("stiffener" + std::to_string(length) + ".xml");
    WriteExport(file, corners, length);
    bench::RunLines(model.Session(), {"new part"}, failure);
    comparison.Iterate(
        [&] {
          bench::RunLines(model.Session(), {"command LOAD_METALSTRUCT_BY_XML", "set 30373 " + file.string(), "enter"},
                   failure);
        },
        [&] { floor = Floor(corners, length); });
    bench::RunLines(model.Session(), {"expect volume 1 " + std::to_string(Area(corners) * length) + " 0.01"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (std::fabs(floor - Area(corners) * length) > 1e-6 * floor) state.SkipWithError("the kernel's prism is off");
  comparison.Report();
}

BENCHMARK(BM_HullStiffener)->Arg(1000)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
