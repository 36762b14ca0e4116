// A part read from its solid and its section data, written and parsed back
// by an independent strict reader.
#include <gtest/gtest.h>

#include <cwchar>

#include "DSTV/NCFileWriter.h"
#include "DSTV/NCPartGeometry.h"
#include "DSTV/NCPartReader.h"
#include "core/ObjectKinds.h"
#include "DstvFileReader.h"
#include "TempFolder.h"
#include "TestSolids.h"

using namespace DSTV;
using namespace dstvtest;

namespace {

DstvFile ExportAndParse(const PartGeometry& geometry, const PartHeaderSource& header) {
  DSTV_Data data;
  PartGeometryReader(geometry).ReadNCData(data);
  FillSTData(header, false, data.st);
  TempFolder folder;
  EXPECT_TRUE(NCWriter(folder.WPath(), L"part.nc").Write(data));
  return ParseDstvFile((folder.Path() / "part.nc").string());
}

}  // namespace

TEST(NCExportChain, IBeamWithWebHoleAndEndCut) {
  SPtr<MbSolid> beam = Drill(IBeam(), MbCartPoint3D(100, 0, 20), MbVector3D(0, 1, 0), 22);
  beam = CutOff(beam, MbCartPoint3D(L, 0, 0), MbVector3D(1, 0, 1));
  ASSERT_TRUE(beam);
  PartHeaderSource header;
  header.designation = L"B-1";
  header.objectName = L"HE200A";
  header.quantity = 1;
  header.kind = ncpt_I;
  header.dimensions = {H, B, TF, TW, 18};
  header.length = L;
  header.weightByMeter = 42.3;

  const DstvFile file = ExportAndParse(IBeamGeometry(beam), header);
  const DstvHeader& st = file.header;
  EXPECT_EQ(st.texts[3], "B-1");
  EXPECT_EQ(st.texts[7], "I");
  EXPECT_DOUBLE_EQ(st.length, L);
  const double expected[] = {H, B, TF, TW, 18, 42.3};  // height, width, flange, web, radius, weight
  for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(st.numbers[i], expected[i]) << i;

  ASSERT_EQ(file.Blocks("BO").size(), 1u);
  const DstvEntry& hole = file.Blocks("BO")[0]->entries.at(0);
  EXPECT_EQ(hole.plane, 'v');
  EXPECT_DOUBLE_EQ(hole.values[0], 100);
  EXPECT_DOUBLE_EQ(hole.values[1], 20 + H / 2);
  EXPECT_DOUBLE_EQ(hole.values[2], 22);
  // Outlines in the order v, u, o; the top flange outline carries the bevel.
  const auto outlines = file.Blocks("AK");
  ASSERT_EQ(outlines.size(), 3u);
  EXPECT_EQ(outlines[0]->entries[0].plane, 'v');
  EXPECT_EQ(outlines[1]->entries[0].plane, 'u');
  EXPECT_EQ(outlines[2]->entries[0].plane, 'o');
  EXPECT_EQ(outlines[0]->entries.size(), 6u);  // five corners and the closing point
  bool bevel = false;
  for (const DstvEntry& point : outlines[2]->entries) {
    bevel = bevel || (point.values.size() == 5 && point.values[3] == 45);
  }
  EXPECT_TRUE(bevel);
  ASSERT_EQ(file.Blocks("SC").size(), 1u);
  EXPECT_TRUE(file.Blocks("IK").empty());
}

TEST(NCExportChain, PlateWithHolesAndACutOut) {
  SPtr<MbSolid> plate = Drill(Plate(), MbCartPoint3D(50, 50, 0), MbVector3D(0, 0, 1), 20);
  ASSERT_TRUE(plate);
  PartHeaderSource header;
  header.kind = ncpt_B;
  header.plateLength = PL;
  header.plateWidth = PW;
  header.plateThickness = PT;

  const DstvFile file = ExportAndParse(PlateGeometry(plate), header);
  EXPECT_EQ(file.header.texts[7], "B");
  EXPECT_DOUBLE_EQ(file.header.length, PL);
  EXPECT_DOUBLE_EQ(file.header.numbers[0], PW);
  EXPECT_DOUBLE_EQ(file.header.numbers[3], PT);
  ASSERT_EQ(file.blocks.size(), 3u);
  EXPECT_EQ(file.blocks[0].name, "BO");
  EXPECT_EQ(file.blocks[1].name, "AK");
  EXPECT_EQ(file.blocks[2].name, "IK");
  EXPECT_EQ(file.blocks[2].entries.size(), 5u);
}

// Stiffening plates are plates to the export: one is written as a plate
// (code B) and read back as one. Knee and butt-knee plates are no plate parts.
TEST(NCExportChain, EnforcingPlatesAreWrittenAsPlates) {
  EXPECT_FALSE(IsPlateKind(KNEE_PLATE_GUID));
  EXPECT_FALSE(IsPlateKind(BUTT_KNEE_PLATE_GUID));
  for (const wchar_t* kind : {STIFFENINGPLATE_GUID}) {
    SCOPED_TRACE(std::string(kind, kind + std::wcslen(kind)));
    EXPECT_TRUE(IsPlateKind(kind));
    PartHeaderSource header;
    header.kind = GetProfileTypeOf(kind, IAPIObjectPtr());
    ASSERT_EQ(header.kind, ncpt_B);
    header.plateLength = PL;
    header.plateWidth = PW;
    header.plateThickness = PT;
    const DstvFile file = ExportAndParse(PlateGeometry(Plate(false)), header);
    EXPECT_EQ(file.header.texts[7], "B");
    EXPECT_DOUBLE_EQ(file.header.numbers[3], PT);
    EXPECT_EQ(file.Blocks("AK").size(), 1u);
  }
}
