// A hull plate of N round holes (30 mm, on a grid 100 mm apart) in a
// 3000 x 3000 x 10 mm plate (longer where the rows need it), read from a
// hull XML export: each hole a hole group of its own on the plate, as the
// import makes them.
// BM_HullPlateHoles/N: the import command in the host program's session, the
// file chosen and Enter. BM_HullPlateOpen/N: the document saved after the
// import opened again, which builds the plate and every hole group.
// Floor: the kernel cutting N cylinders of the holes' size out of the plate
// in one boolean. Times are CPU times of the thread; the file and the
// document are written before the timing.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "BenchModel.h"
#include "BenchSupport.h"
#include "gemkern/SolidMaker.h"

namespace {

constexpr double kPlate = 3000.0, kThickness = 10.0, kRadius = 15.0, kStep = 100.0;

// The centre of hole k: rows of 25 from (100, 100).
MbCartPoint HoleCentre(int k) { return {kStep + kStep * (k % 25), kStep + kStep * (k / 25)}; }

// The plate's length along V: 3000 mm, or a step beyond the last row.
double PlateLength(int holes) { return std::max(kPlate, kStep * ((holes + 24) / 25 + 1)); }

// A hull export of one flat plate that refers to its n holes, each a circle
// given as two half arcs.
void WriteExport(const std::filesystem::path& path, int holes) {
  std::ofstream out(path);
  out << R"(<?xml version="1.0" encoding="UTF-8"?>
<Ship Name="S"><Block Name="B"><PlanePanel ObjId="P1">
<CoordSys><Origin X="0" Y="0" Z="0"/><Uaxis X="1" Y="0" Z="0"/><Waxis X="0" Y="0" Z="1"/></CoordSys>
<PlateGroup><Material><Thickness>)"
      << kThickness << R"(</Thickness></Material><MaterialSide>Bottom</MaterialSide>
<Plate CompId="1" Name="PL1"><SimpleContour><StartPoint2d U="0" V="0"/>
)";
  const double length = PlateLength(holes);
  for (const auto& [u, v] : {std::pair{kPlate, 0.0}, {kPlate, length}, {0.0, length}, {0.0, 0.0}})
    out << "<Segment2d><Node2d U=\"" << u << "\" V=\"" << v << "\"/></Segment2d>\n";
  out << "</SimpleContour>\n";
  for (int k = 0; k < holes; ++k) out << "<HoleRef ObjId=\"P1\" CompId=\"" << 100 + k << "\"/>\n";
  out << "</Plate></PlateGroup><HoleGroup><HoleShape HoleDefId=\"D30\"/>\n";
  for (int k = 0; k < holes; ++k) {
    const MbCartPoint c = HoleCentre(k);
    out << "<Hole CompId=\"" << 100 + k << "\"><Contour><StartPoint2d U=\"" << c.x - kRadius << "\" V=\"" << c.y
        << "\"/><Segment2d><Node2d U=\"" << c.x + kRadius << "\" V=\"" << c.y << "\"/><Amplitude2d>" << kRadius
        << "</Amplitude2d></Segment2d><Segment2d><Node2d U=\"" << c.x - kRadius << "\" V=\"" << c.y
        << "\"/><Amplitude2d>" << kRadius << "</Amplitude2d></Segment2d></Contour></Hole>\n";
  }
  out << "</HoleGroup></PlanePanel></Block></Ship>\n";
}

// The kernel's part: the plate less the holes' cylinders, one boolean.
double Floor(int holes) {
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(MbCartPoint3D(0, 0, -kThickness)), kPlate,
                                       PlateLength(holes), kThickness);
  std::vector<SPtr<MbSolid>> cylinders;
  for (int k = 0; k < holes; ++k) {
    const MbCartPoint c = HoleCentre(k);
    MbPlacement3D place;
    place.Init(MbCartPoint3D(c.x, c.y, -kThickness - 1.0), MbVector3D(0, 0, 1));
    cylinders.push_back(CylinderSolid(place, kRadius, kThickness + 2.0));
  }
  const SPtr<MbSolid> drilled = plate ? BooleanSolid(*plate, cylinders, MbeBooleanType::Cut) : nullptr;
  return drilled ? drilled->CalculateMassProperties().volume : 0.0;
}

double Drilled(int holes) {
  return kPlate * PlateLength(holes) * kThickness - holes * std::numbers::pi * kRadius * kRadius * kThickness;
}

std::string ExpectPlate(int holes) { return "expect volume 1 " + std::to_string(Drilled(holes)) + " 0.01"; }

void BM_HullPlateHoles(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const bench::TempFolder folder("hull_holes");
  const std::filesystem::path file = folder.Path() / "plate.xml";
  WriteExport(file, holes);
  bench::ProfileModel model;
  bench::FloorComparison comparison(state, holes, bench::Clock::ThreadCpu);
  std::string failure;
  double floor = 0.0;
  for (auto _ : state) {
    bench::RunLines(model.Session(), {"new part"}, failure);
    comparison.Iterate(
        [&] {
          bench::RunLines(model.Session(), {"command LOAD_METALSTRUCT_BY_XML", "set 30373 " + file.string(), "enter"},
                          failure);
        },
        [&] { floor = Floor(holes); });
    bench::RunLines(model.Session(), {"expect objects " + std::to_string(holes + 1), ExpectPlate(holes)}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (std::fabs(floor - Drilled(holes)) > Drilled(holes) * 1e-4) state.SkipWithError("the kernel's plate is off");
  comparison.Report();
}

void BM_HullPlateOpen(benchmark::State& state) {
  const int holes = static_cast<int>(state.range(0));
  const bench::TempFolder folder("hull_holes_open");
  const std::filesystem::path file = folder.Path() / "plate.xml";
  const std::filesystem::path document = folder.Path() / "plate.zk3";
  WriteExport(file, holes);
  bench::ProfileModel model;
  std::string failure;
  bench::RunLines(model.Session(),
                  {"new part", "command LOAD_METALSTRUCT_BY_XML", "set 30373 " + file.string(), "enter",
                   "save " + document.string()},
                  failure);
  bench::FloorComparison comparison(state, holes, bench::Clock::ThreadCpu);
  double floor = 0.0;
  for (auto _ : state) {
    comparison.Iterate([&] { bench::RunLines(model.Session(), {"open " + document.string()}, failure); },
                       [&] { floor = Floor(holes); });
    bench::RunLines(model.Session(), {"expect objects " + std::to_string(holes + 1), ExpectPlate(holes)}, failure);
  }
  if (!failure.empty()) state.SkipWithError(failure.c_str());
  if (std::fabs(floor - Drilled(holes)) > Drilled(holes) * 1e-4) state.SkipWithError("the kernel's plate is off");
  comparison.Report();
}

BENCHMARK(BM_HullPlateHoles)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HullPlateOpen)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
