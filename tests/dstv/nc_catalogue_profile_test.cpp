// Profiles with catalogue sections, read as the export reads them: kind,
// section sizes and weight from the parameter object, machine planes from
// its shape-body parameters, contours from the profile's own solid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ContourChecks.h"
#include "DSTV/NCPartGeometry.h"
#include "DSTV/NCPartReader.h"
#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/SectionCatalogue.h"
#include "TestSolids.h"
#include "face_comparison.h"
#include "gemkern/SolidMaker.h"
#include "zkapi/host_model.h"
#include "test_paths.h"

using namespace DSTV;
using namespace dstvtest;

namespace {

const mardune::SectionRecord& CatalogueSection(const std::wstring& standard, const std::wstring& designation) {
  static const auto catalogue = [] {
    const std::filesystem::path folder = test_paths::PluginDir();
    return mardune::SectionCatalogue::Open((folder / "Catalogue" / "sections.db").wstring());
  }();
  const mardune::SectionRecord* section = catalogue ? catalogue->Find(standard, designation) : nullptr;
  if (!section) throw std::runtime_error("section missing from the catalogue beside the plug-in");
  return *section;
}

// A straight profile of a catalogue section from the origin along +X.
struct CatalogueProfile {
  CatalogueProfile(const std::wstring& standard, const std::wstring& designation, double length)
      : section(CatalogueSection(standard, designation)) {
    const IMetalStructObject3DParamPtr profile(params);
    profile->SetAssortmentType(at_Tarsa);
    profile->GetTarsaParam()->SetPackedParams(mardune::PackSection(section));
    profile->SetBuildingType(msb_Points);
    profile->SetPoint(true, {0, 0, 0});
    profile->SetPoint(false, {length, 0, 0});
  }

  // What the reader gathers of the profile.
  PartGeometry Geometry() const {
    PartGeometry geometry;
    geometry.solid = mardune::GeometryOfRecord(*record)->MakeSolid();
    geometry.kind = Kind();
    for (int type = stdt_heigth; type <= stdt_radius; ++type) {
      geometry.dimensions[type] = GetSTDimensionValueOf(params, geometry.kind, static_cast<STDimensionType>(type));
    }
    geometry.planes = GetMachinePlanesOf(params, geometry.kind);
    geometry.dstvSystem = GetDSTVCoordSystemOf(params);
    return geometry;
  }
  ProfileType Kind() const { return GetProfileTypeOf(METALSTRUCT_GUID, params); }

  mardune::SectionRecord section;
  zkapi::SmartPtr<zkhost::HostParameterRecord> record =
      zkapi::MakeObject<zkhost::HostParameterRecord>(METALSTRUCT_GUID, 998);
  IAPIObjectPtr params = mardune::MakeMetalStructParamView(record);
};

double Size(const mardune::SectionRecord& section, const wchar_t* key) { return *section.Dimension(key); }

}  // namespace

TEST(CatalogueProfile, IBeamHeaderValuesAndFaces) {
  const CatalogueProfile beam(L"GOST 26020-83", L"20Б1", 3000);
  ASSERT_EQ(beam.Kind(), ncpt_I);
  EXPECT_EQ(GetTarsaProfileCodeOf(beam.params), L"I");
  EXPECT_DOUBLE_EQ(GetWeightByMeterOf(beam.params, IModelObjectPtr()), 22.36);  // kg/m as the catalogue lists it
  const PartGeometry geometry = beam.Geometry();
  const double h = 200, b = 100;
  EXPECT_EQ(geometry.dimensions, (std::array<double, 5>{h, b, 8.5, 5.6, 12}));

  AK_Data ak;
  PartGeometryReader(geometry).ReadAKData(ak);
  ExpectCycle(ak.contourParamsO, {{0, 0}, {3000, 0}, {3000, b}, {0, b}}, L"o");
  ExpectCycle(ak.contourParamsV, {{0, 0}, {3000, 0}, {3000, h}, {0, h}}, L"v");
  ExpectCycle(ak.contourParamsU, {{0, 0}, {3000, 0}, {3000, b}, {0, b}}, L"u");
  EXPECT_TRUE(ak.contourParamsH.empty());
}

TEST(CatalogueProfile, AngleIsReadOnItsTwoLegs) {
  const CatalogueProfile angle(L"GOST 8509-93", L"50x50x5", 1000);
  ASSERT_EQ(angle.Kind(), ncpt_L);
  const PartGeometry geometry = angle.Geometry();
  EXPECT_EQ(geometry.dimensions[stdt_heigth], 50);  // "b"
  EXPECT_EQ(geometry.dimensions[stdt_width], 50);   // "c"
  EXPECT_EQ(geometry.dimensions[stdt_webThick], 5);  // "tg"
  EXPECT_EQ(geometry.planes.size(), 2u);
  AK_Data ak;
  PartGeometryReader(geometry).ReadAKData(ak);
  // The outer faces of both legs run the whole width of the section.
  ExpectCycle(ak.contourParamsU, {{0, 0}, {1000, 0}, {1000, 50}, {0, 50}}, L"u");
  ExpectCycle(ak.contourParamsH, {{0, 0}, {1000, 0}, {1000, 50}, {0, 50}}, L"h");
}

TEST(CatalogueProfile, HollowSectionFacesStopAtTheRoundedCorners) {
  const CatalogueProfile tube(L"GOST 30245-2003 square", L"50x50x4", 800);
  ASSERT_EQ(tube.Kind(), ncpt_M);
  const PartGeometry geometry = tube.Geometry();
  EXPECT_EQ(geometry.dimensions[stdt_flangeThick], 4);  // "ts" for hollow sections
  ASSERT_EQ(geometry.planes.size(), 4u);
  const double radius = Size(tube.section, L"r");
  AK_Data ak;
  PartGeometryReader(geometry).ReadAKData(ak);
  const std::vector<Corner> flat = {{0, radius}, {800, radius}, {800, 50 - radius}, {0, 50 - radius}};
  ExpectCycle(ak.contourParamsU, flat, L"u");
  ExpectCycle(ak.contourParamsH, flat, L"h");
  ExpectCycle(ak.contourParamsO, flat, L"o");
  ExpectCycle(ak.contourParamsV, flat, L"v");
}

// Parallel and sloped flanges alike: the sloped ones change only the inner
// faces.
TEST(CatalogueProfile, ChannelIsReadOnBothFlangesAndTheWebBack) {
  const struct {
    std::wstring standard, designation;
    double height;
  } cases[] = {{L"GOST 8240-97 P", L"8П", 80}, {L"GOST 8240-97 U", L"20У", 200}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.designation.begin(), c.designation.end()));
    const CatalogueProfile channel(c.standard, c.designation, 600);
    ASSERT_EQ(channel.Kind(), ncpt_U);
    const PartGeometry geometry = channel.Geometry();
    ASSERT_EQ(geometry.planes.size(), 3u);
    AK_Data ak;
    PartGeometryReader(geometry).ReadAKData(ak);
    ExpectCycle(ak.contourParamsH, {{0, 0}, {600, 0}, {600, c.height}, {0, c.height}}, L"h");
    // The flanges' outer faces stop where the flange-end rounding begins.
    EXPECT_EQ(ak.contourParamsU.size(), 4u);
    EXPECT_EQ(ak.contourParamsO.size(), 4u);
  }
}

// Sloped flanges change only the inner faces: an I-beam's machine planes and
// their outer contours are those of the section's outline.
TEST(CatalogueProfile, SlopedFlangesKeepTheOuterFaces) {
  const CatalogueProfile beam(L"GOST 8239-89", L"20", 1200);
  ASSERT_EQ(beam.Kind(), ncpt_I);
  AK_Data ak;
  PartGeometryReader(beam.Geometry()).ReadAKData(ak);
  ExpectCycle(ak.contourParamsO, {{0, 0}, {1200, 0}, {1200, 100}, {0, 100}}, L"o");
  ExpectCycle(ak.contourParamsV, {{0, 0}, {1200, 0}, {1200, 200}, {0, 200}}, L"v");
  ExpectCycle(ak.contourParamsU, {{0, 0}, {1200, 0}, {1200, 100}, {0, 100}}, L"u");
}

// A rolled beam's web plane, the beam with round holes in its web and a
// flange and its end cut on the skew: the section is made directly, root
// fillets and sloped flange faces beside the plane notwithstanding, and it
// is the general intersection's.
TEST(CatalogueProfile, IBeamWebSectionIsMadeDirectly) {
  const struct {
    std::wstring standard, designation;
  } cases[] = {{L"GOST 26020-83", L"20Б1"}, {L"GOST 26020-83", L"30Ш1"}, {L"GOST 8239-89", L"20"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.designation.begin(), c.designation.end()));
    const CatalogueProfile beam(c.standard, c.designation, 1500);
    PartGeometry geometry = beam.Geometry();
    const double h = Size(beam.section, L"h"), b = Size(beam.section, L"b");
    const MbPlacement3D web = geometry.planes.at(ncmp_v), top = geometry.planes.at(ncmp_o);
    SPtr<MbSolid> solid = Drill(geometry.solid, web.PointOn(MbCartPoint(200, h / 2)), web.GetAxisZ(), 20);
    solid = Drill(solid, web.PointOn(MbCartPoint(1100, h / 2 - 20)), web.GetAxisZ(), 16);
    solid = Drill(solid, top.PointOn(MbCartPoint(300, b / 5)), top.GetAxisZ(), 8);
    solid = CutOff(solid, web.PointOn(MbCartPoint(1500, h / 2)), top.GetAxisX() + top.GetAxisZ());
    ASSERT_TRUE(solid);

    std::string error;
    const auto direct = PlaneCutFaces(*solid, web, true, &error, MbePlaneSection::Direct);
    const auto general = PlaneCutFaces(*solid, web, true, &error, MbePlaneSection::General);
    EXPECT_TRUE(error.empty()) << error;
    ASSERT_EQ(direct.size(), 1u);
    face_comparison::ExpectSameFaces(direct, general);

    geometry.solid = solid;
    BO_Data bo;
    PartGeometryReader(geometry).ReadBOData(bo);
    EXPECT_EQ(bo.holeParamsV.size(), 2u);
    EXPECT_EQ(bo.holeParamsO.size(), 1u);
  }
}
