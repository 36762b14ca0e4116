// The blocks read from a part's solid, written as the NC file prints them,
// compared byte for byte with files kept in tests/fixtures/dstv/golden/.
// What the reader finds on each machine plane (the order of the points of an
// outline, where it starts, the order of the holes and cut-outs, the weld
// preparations) must not move when the reader is reworked.
//
// The header block is left out: only what comes from the geometry is
// compared. To write the files anew after a deliberate change, run the test
// with FERROLAN_GOLDEN_WRITE set to the folder to write them to, and compare
// the new files with the kept ones before taking them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "DSTV/NCFileWriter.h"
#include "DSTV/NCPartGeometry.h"
#include "TempFolder.h"
#include "TestSolids.h"
#include "gemkern/SolidMaker.h"

using namespace DSTV;
using namespace dstvtest;

namespace {

struct GoldenPart {
  const char* name;
  std::function<PartGeometry()> make;
};

// Everything after the header block: the lines from the first block name
// that follows "ST".
std::string BlocksAfterHeader(const std::string& text) {
  std::size_t at = text.find('\n');
  while (at != std::string::npos && at + 1 < text.size()) {
    const std::size_t end = text.find('\n', at + 1);
    const std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    if (line.size() == 2 && line[0] != ' ') return text.substr(at + 1);
    at = end;
  }
  return {};
}

std::string GeometryBlocks(const PartGeometry& geometry) {
  DSTV_Data data;
  PartGeometryReader(geometry).ReadNCData(data);
  TempFolder folder;
  if (!NCWriter(folder.WPath(), L"part.nc").Write(data)) return {};
  return BlocksAfterHeader(ReadText(folder.Path() / "part.nc"));
}

SPtr<MbSolid> BoxCut(const SPtr<MbSolid>& solid, const MbCartPoint3D& corner, double x, double y, double z) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(corner), x, y, z);
  return solid && box ? BooleanSolid(*solid, *box, MbeBooleanType::Cut) : SPtr<MbSolid>();
}

// An angle 100 x 80 x 8 along X: leg u on the XY plane, leg h on the XZ
// plane, each machine plane on the outer face of its leg.
PartGeometry Angle(bool drilled) {
  const MbPlacement3D section(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  const MbPolygonRegion outline = {{{0, 0}, {100, 0}, {100, 8}, {8, 8}, {8, 80}, {0, 80}}};
  SPtr<MbSolid> solid = ExtrudeSolid(section, outline, MbVector3D(900, 0, 0));
  if (drilled) {
    solid = Drill(solid, MbCartPoint3D(150, 60, 0), MbVector3D(0, 0, 1), 14);
    solid = Drill(solid, MbCartPoint3D(450, 0, 50), MbVector3D(0, 1, 0), 14);
    solid = CutOff(solid, MbCartPoint3D(900, 0, 0), MbVector3D(1, 0.5, 0));
  }
  PartGeometry geometry;
  geometry.solid = solid;
  geometry.kind = ncpt_L;
  geometry.dimensions = {100, 80, 8, 8, 0};
  geometry.planes[ncmp_u].InitXY(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  geometry.planes[ncmp_h].InitXY(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 0, 1));
  return geometry;
}

const GoldenPart kParts[] = {
    {"ibeam_plain", [] { return IBeamGeometry(IBeam()); }},
    {"ibeam_holes_and_end_cut",
     [] {
       SPtr<MbSolid> beam = Drill(IBeam(), MbCartPoint3D(100, 0, 20), MbVector3D(0, 1, 0), 22);
       beam = Drill(beam, MbCartPoint3D(900, 0, -30), MbVector3D(0, 1, 0), 17.5);
       beam = Drill(beam, MbCartPoint3D(300, 50, 0), MbVector3D(0, 0, 1), 18);
       beam = Drill(beam, MbCartPoint3D(700, -60, -H / 2), MbVector3D(0, 0, 1), 13);
       beam = CutOff(beam, MbCartPoint3D(L, 0, 0), MbVector3D(1, 0, 1));
       return IBeamGeometry(beam);
     }},
    {"ibeam_web_opening_and_notch",
     [] {
       SPtr<MbSolid> beam = BoxCut(IBeam(), MbCartPoint3D(400, -50, -40), 250, 100, 90);  // web opening
       beam = BoxCut(beam, MbCartPoint3D(-1, -B, H / 2 - 40), 120, 2 * B, 50);           // top notch at the start
       beam = CutOff(beam, MbCartPoint3D(0, 0, 0), MbVector3D(-1, 0.3, 0));              // skewed start
       return IBeamGeometry(beam);
     }},
    {"plate_holes_and_cut_out",
     [] { return PlateGeometry(Drill(Drill(Plate(), {50, 50, 0}, {0, 0, 1}, 20), {350, 250, 0}, {0, 0, 1}, 26)); }},
    {"plate_bevelled_edges",
     [] {
       SPtr<MbSolid> plate = CutOff(Plate(false), MbCartPoint3D(PL - 20, 0, PT), MbVector3D(1, 0, 1));
       plate = CutOff(plate, MbCartPoint3D(0, PW - 10, 0), MbVector3D(0, 1, -0.5));
       return PlateGeometry(Drill(plate, {100, 100, 0}, {0, 0, 1}, 22));
     }},
    {"angle_plain", [] { return Angle(false); }},
    {"angle_holes_and_skew_end", [] { return Angle(true); }},
};

class NCGolden : public ::testing::TestWithParam<GoldenPart> {};

}  // namespace

TEST_P(NCGolden, GeometryBlocksMatchTheKeptFile) {
  const GoldenPart& part = GetParam();
  const PartGeometry geometry = part.make();
  ASSERT_TRUE(geometry.solid) << "the part's solid cannot be made";
  const std::string blocks = GeometryBlocks(geometry);
  ASSERT_FALSE(blocks.empty());
  const std::string file = std::string(part.name) + ".nc";

  if (const char* target = std::getenv("FERROLAN_GOLDEN_WRITE")) {
    std::ofstream(std::filesystem::path(target) / file, std::ios::binary) << blocks;
    GTEST_SKIP() << "written to " << target;
  }
  const char* data = std::getenv("FERROLAN_TEST_DATA");
  ASSERT_TRUE(data) << "run through ctest";
  const std::filesystem::path kept = std::filesystem::path(data) / "dstv" / "golden" / file;
  ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
  EXPECT_EQ(blocks, ReadText(kept));
}

INSTANTIATE_TEST_SUITE_P(Parts, NCGolden, ::testing::ValuesIn(kParts),
                         [](const ::testing::TestParamInfo<GoldenPart>& info) { return std::string(info.param.name); });
