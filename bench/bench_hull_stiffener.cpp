// A hull stiffener whose cross-section has N sides, read from a hull XML
// export and built with the import command in the host program's session:
// the file chosen and Enter. The section is a 10 x 200 mm flat bar whose top
// is a half round of N - 3 sides (a bulb drawn finely). A straight stiffener
// (1,000 and 10,000 sides) runs about 1 m on a plane panel; a curved one
// (1,000, 4,000 and 10,000 sides) follows the trace of a curved panel, two
// pieces of about 1 m with a 30 degree turn between them, mitred there.
// One item is one side of the section. Floor: the kernel extruding the same
// outline, without checking it, over the length of the path the section's
// centroid follows.
// Each iteration reads a stiffener of its own length, so that no solid made
// before answers for it. Times are CPU times of the thread.
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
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

// The stiffener group of a hull export: the section, then the stiffener
// with its own lines.
void WriteGroup(std::ofstream& out, const std::vector<MbCartPoint>& corners, const std::string& stiffener) {
  out << R"(<StiffenerGroup><Material><BarShape BarSectionId="BULB"><Crossection>
<StartPoint2d U="0" V="0"/>
)";
  for (std::size_t i = 1; i <= corners.size(); ++i) {
    const MbCartPoint& p = corners[i % corners.size()];
    out << "<Segment2d><Node2d U=\"" << p.x << "\" V=\"" << p.y << "\"/></Segment2d>\n";
  }
  out << "</Crossection></BarShape></Material>\n" << stiffener << "</StiffenerGroup>\n";
}

// A hull export of one straight stiffener of the section, `length` long.
void WriteStraightExport(const std::filesystem::path& path, const std::vector<MbCartPoint>& corners, double length) {
  std::ofstream out(path);
  out.precision(17);
  out << R"(<?xml version="1.0" encoding="UTF-8"?>
<Ship Name="S"><Block Name="B"><PlanePanel ObjId="P1">
<CoordSys><Origin X="0" Y="0" Z="0"/><Uaxis X="1" Y="0" Z="0"/><Waxis X="0" Y="0" Z="1"/></CoordSys>
)";
  std::ostringstream stiffener;
  stiffener.precision(17);
  stiffener << R"(<Stiffener CompId="10" Name="ST10">
<Trace><StartPoint2d U="500" V="0"/><Segment2d><Node2d U="500" V=")"
            << length << R"("/></Segment2d></Trace>
<Inclination><Vector3d U="0" V="0" W="1"/></Inclination><Offset>0</Offset><Web MaterialDirection="Negative"/>
</Stiffener>
)";
  WriteGroup(out, corners, stiffener.str());
  out << "</PlanePanel></Block></Ship>\n";
}

constexpr double kTurn = std::numbers::pi / 6;

// The corners of a curved stiffener's trace: `length` up Z, then as far
// again turned by kTurn towards +Y.
std::vector<MbCartPoint3D> CurvedTrace(double length) {
  return {{0, 500, 0}, {0, 500, length}, {0, 500 + length * std::sin(kTurn), length + length * std::cos(kTurn)}};
}

// The length of the path the curved stiffener's section's centroid follows:
// the bar stands with its height along the turn's axis and its centroid in
// the middle of its thickness, inside the turn, which shortens the path on
// both pieces by that distance times the tangent of half the turn.
double CurvedCentroidPath(double length) { return 2 * length - 2 * (kWeb / 2) * std::tan(kTurn / 2); }

// A hull export of one curved stiffener of the section along CurvedTrace.
void WriteCurvedExport(const std::filesystem::path& path, const std::vector<MbCartPoint>& corners, double length) {
  std::ofstream out(path);
  out.precision(17);
  out << R"(<?xml version="1.0" encoding="UTF-8"?>
<Ship Name="S"><Block Name="B"><CurvedPanel ObjId="C1">
)";
  const std::vector<MbCartPoint3D> trace = CurvedTrace(length);
  std::ostringstream stiffener;
  stiffener.precision(17);
  stiffener << "<Stiffener CompId=\"10\" Name=\"ST10\"><Trace>\n";
  for (std::size_t i = 0; i < trace.size(); ++i) {
    const MbCartPoint3D& p = trace[i];
    stiffener << (i == 0 ? "<StartPoint3d" : "<Segment3d><Node3d") << " X=\"" << p.x << "\" Y=\"" << p.y << "\" Z=\""
              << p.z << (i == 0 ? "\"/>\n" : "\"/></Segment3d>\n");
  }
  stiffener << "</Trace></Stiffener>\n";
  WriteGroup(out, corners, stiffener.str());
  out << "</CurvedPanel></Block></Ship>\n";
}

double Floor(const std::vector<MbCartPoint>& corners, double length) {
  const MbRegion region(std::vector<SPtr<MbContour>>{Outline(corners)}, true);
  const SPtr<MbSolid> prism =
      ExtrudeSolid(MbPlacement3D(), region, MbVector3D(0, 0, length), nullptr, MbeSolidCheck::Light);
  return prism ? prism->CalculateMassProperties().volume : 0.0;
}

// Imports a stiffener written by `write` of the section, a little longer in
// each iteration; its solid must be the section's area times the length of
// the path its centroid follows, `centroidPath` of the length written.
template <class Write, class CentroidPath>
void ImportStiffeners(benchmark::State& state, Write write, CentroidPath centroidPath) {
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
    write(file, corners, length);
    bench::RunLines(model.Session(), {"new part"}, failure);
    comparison.Iterate(
        [&] {
          bench::RunLines(model.Session(), {"command LOAD_METALSTRUCT_BY_XML", "set 30373 " + file.string(), "enter"},
                   failure);
        },
        [&] { floor = Floor(corners, centroidPath(length)); });
    bench::RunLines(model.Session(),
                    {"expect volume 1 " + std::to_string(Area(corners) * centroidPath(length)) + " 0.01"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (std::fabs(floor - Area(corners) * centroidPath(length)) > 1e-6 * floor)
    state.SkipWithError("the kernel's prism is off");
  comparison.Report();
}

void BM_HullStiffener(benchmark::State& state) {
  ImportStiffeners(state, WriteStraightExport, [](double length) { return length; });
}

void BM_CurvedHullStiffener(benchmark::State& state) {
  ImportStiffeners(state, WriteCurvedExport, CurvedCentroidPath);
}

BENCHMARK(BM_HullStiffener)->Arg(1000)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvedHullStiffener)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(10000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
