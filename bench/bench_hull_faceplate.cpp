// A hull faceplate whose trace is a half circle of N straight pieces, read
// from a hull XML export and built with the import command in the host
// program's session: the file chosen and Enter. The faceplate is a flat bar
// 100 x 12 on a plane panel, its trace a half circle of radius 3,000 mm
// drawn as N chords (100, 1,000 and 10,000); the belt is the bar bent along
// the trace, mitred at each joint. One item is one piece of the trace.
// Floor: the kernel extruding the same outline, without checking it, across
// the bar's width.
// Each iteration reads a faceplate of its own radius, so that no solid made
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

constexpr double kWidth = 100.0, kThick = 12.0;

// The trace's corners: a half circle about the origin from (-radius, 0)
// over +V to (radius, 0).
std::vector<MbCartPoint> Trace(int pieces, double radius) {
  std::vector<MbCartPoint> corners;
  for (int k = 0; k <= pieces; ++k) {
    const double angle = std::numbers::pi * (1.0 - static_cast<double>(k) / pieces);
    corners.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
  }
  return corners;
}

// The bar's outline: the trace, then the trace moved out by the thickness
// (its corners mitred) back to the start.
std::vector<MbCartPoint> Outline(const std::vector<MbCartPoint>& trace) {
  std::vector<MbCartPoint> outline(trace);
  const double half = std::numbers::pi / (2.0 * (trace.size() - 1));  // half the turn at a joint
  for (std::size_t k = trace.size(); k-- > 0;) {
    const double out = k == 0 || k + 1 == trace.size() ? kThick : kThick / std::cos(half);
    const MbVector radial = trace[k] - MbCartPoint(0, 0);
    outline.push_back(trace[k] + radial * (out / radial.Length()));
  }
  return outline;
}

double Area(const std::vector<MbCartPoint>& corners) {
  SPtr<MbContour> contour(new MbContour);
  contour->InitByPoints(corners, true);
  return std::fabs(contour->GetArea());
}

void WriteExport(const std::filesystem::path& path, const std::vector<MbCartPoint>& trace) {
  std::ofstream out(path);
  out.precision(17);
  out << R"(<?xml version="1.0" encoding="UTF-8"?>
<Ship Name="S"><Block Name="B"><PlanePanel ObjId="P1">
<CoordSys><Origin X="0" Y="0" Z="0"/><Uaxis X="1" Y="0" Z="0"/><Waxis X="0" Y="0" Z="1"/></CoordSys>
<FaceplateGroup><Material><BarShape BarSectionId="FlatBar 100x12"><Parameters>100 12</Parameters></BarShape></Material>
<Faceplate CompId="50"><Trace>
)";
  for (std::size_t k = 0; k < trace.size(); ++k)
    out << (k == 0 ? "<StartPoint2d" : "<Segment2d><Node2d") << " U=\"" << trace[k].x << "\" V=\"" << trace[k].y
        << (k == 0 ? "\"/>\n" : "\"/></Segment2d>\n");
  out << "</Trace><Offset>0</Offset><Web MaterialDirection=\"Positive\"/></Faceplate></FaceplateGroup>\n"
         "</PlanePanel></Block></Ship>\n";
}

double Floor(const std::vector<MbCartPoint>& outline) {
  SPtr<MbContour> contour(new MbContour);
  contour->InitByPoints(outline, true);
  const MbRegion region(std::vector<SPtr<MbContour>>{contour}, true);
  const SPtr<MbSolid> prism =
      ExtrudeSolid(MbPlacement3D(), region, MbVector3D(0, 0, kWidth), nullptr, MbeSolidCheck::Light);
  return prism ? prism->CalculateMassProperties().volume : 0.0;
}

void BM_HullFaceplateArc(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  const bench::TempFolder folder("hull_faceplate");
  bench::ProfileModel model;
  bench::FloorComparison comparison(state, pieces, bench::Clock::ThreadCpu);
  std::string failure;
  double floor = 0.0, radius = 3000.0, volume = 0.0;
  for (auto _ : state) {
    radius += 1.0;
    const std::vector<MbCartPoint> trace = Trace(pieces, radius);
    const std::vector<MbCartPoint> outline = Outline(trace);
    volume = Area(outline) * kWidth;
    const std::filesystem::path file = folder.Path() / ("faceplate" + std::to_string(radius) + ".xml");
    WriteExport(file, trace);
    bench::RunLines(model.Session(), {"new part"}, failure);
    comparison.Iterate(
        [&] {
          bench::RunLines(model.Session(), {"command LOAD_METALSTRUCT_BY_XML", "set 30373 " + file.string(), "enter"},
                          failure);
        },
        [&] { floor = Floor(outline); });
    bench::RunLines(model.Session(), {"expect volume 1 " + std::to_string(volume) + " 0.01"}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (std::fabs(floor - volume) > 1e-6 * volume) state.SkipWithError("the kernel's prism is off");
  comparison.Report();
}

BENCHMARK(BM_HullFaceplateArc)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
