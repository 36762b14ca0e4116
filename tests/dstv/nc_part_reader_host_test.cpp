// The part reader on a profile of the host's model: header from the body's
// properties, the object and its catalogue section; faces from the built
// body; the marking text from the marking properties.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ContourChecks.h"
#include "DSTV/NCPartReader.h"
#include "DSTV/ed_NCConverter.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"
#include "test_paths.h"

using namespace DSTV;
using namespace dstvtest;
using zkapi::SmartPtr;

namespace {

constexpr const wchar_t* kLibrary = L"DSTVProperties.vqz";

const mardune::SectionRecord& Beam20B1() {
  static const auto catalogue = [] {
    const std::filesystem::path folder = test_paths::PluginDir();
    return mardune::SectionCatalogue::Open((folder / "Catalogue" / "sections.db").wstring());
  }();
  const mardune::SectionRecord* section = catalogue ? catalogue->Find(L"GOST 26020-83", L"20Б1") : nullptr;
  if (!section) throw std::runtime_error("section missing from the catalogue beside the plug-in");
  return *section;
}

// A document with one 20Б1 beam 3000 long along +X, named "Балка 1".
struct Host {
  SmartPtr<zkhost::HostApplication> app = zkapi::MakeObject<zkhost::HostApplication>();
  SmartPtr<zkhost::HostDocument3D> document;
  IUserObject3DPtr beam;
  IBodyPtr body;

  Host() {
    ZelkorAppl::SetZelkor(*app);
    document = SmartPtr<zkhost::HostDocument3D>(app->NewDocument(zkDocumentPart));
    const IPartPtr part = document->GetWorkPart();
    beam = part->CreateUserObject(mardune::kMetalStructKind, 996);
    const IUserParametersPtr record = beam->CloneParameters();
    const IMetalStructObject3DParamPtr params(mardune::MakeMetalStructParamView(record));
    params->SetAssortmentType(at_Tarsa);
    params->GetTarsaParam()->SetPackedParams(mardune::PackSection(Beam20B1()));
    params->SetBuildingType(msb_Points);
    params->SetPoint(true, {0, 0, 0});
    params->SetPoint(false, {3000, 0, 0});
    beam->SetParameters(record);
    beam->SetName(L"Балка 1");
    part->AddObject(beam);
    body = ZelkorAppl::GetBodyObj(IModelObjectPtr(beam));
  }
  ~Host() {
    while (!app->Documents().empty()) app->CloseDocument(app->Documents().back());
    ZelkorAppl::ResetZelkor();
  }

  void SetProperty(NumericId id, const zkapi::PropertyValue& value) {
    ASSERT_TRUE(ZelkorAppl::SetPropertyValue(body, value, true, id, kLibrary, nullptr, nullptr));
  }
  PartReader Reader() const { return PartReader(body, kLibrary, nullptr); }
};

}  // namespace

TEST(PartReaderInHost, HeaderOfACatalogueBeam) {
  Host host;
  ASSERT_TRUE(host.body);
  host.SetProperty(285963837654, std::wstring(L"Заказ 7"));
  host.SetProperty(282589107847, std::wstring(L"2"));
  host.SetProperty(282679384441, std::int32_t(4));
  host.SetProperty(265543383947, std::wstring(L"first"));
  host.SetProperty(265035523365, 12.5);  // not a text: the field stays empty
  ZelkorAppl::SetMassInertiaParams(IModelObjectPtr(host.beam), false, 7.85, 0, L"С255", false);

  const PartReader reader = host.Reader();
  EXPECT_EQ(reader.GetProfileType(), ncpt_I);
  EXPECT_EQ(reader.GetAssortmentType(), at_Tarsa);
  EXPECT_FALSE(reader.IsPlateObject());
  ST_Data st;
  reader.ReadSTData(st, false);
  EXPECT_EQ(st.OrderIdentification, L"Заказ 7");
  EXPECT_EQ(st.DrawingIdentification, host.body->GetName());
  EXPECT_EQ(st.PieceIdentification, host.body->GetName());
  EXPECT_EQ(st.PhaseIdentification, L"2");
  EXPECT_EQ(st.SteelQuality, L"Балка 1");
  EXPECT_EQ(st.Profile, Beam20B1().DesignationText());  // no instance suffix of the object
  EXPECT_EQ(st.QuantityOfPieces, 4);
  EXPECT_EQ(st.CodeProfile, L"I");
  EXPECT_NEAR(st.Length, 3000, 1e-9);
  EXPECT_EQ(st.ProfileHeight, 200);
  EXPECT_EQ(st.FlangeWidth, 100);
  EXPECT_EQ(st.FlangeThickness, 8.5);
  EXPECT_EQ(st.WebThickness, 5.6);
  EXPECT_EQ(st.Radius, 12);
  EXPECT_EQ(st.WeightByMeter, Beam20B1().mass);
  EXPECT_GT(st.PaintingSurfaceByMeter, 0.7);  // about 0.77 m2/m for this section
  EXPECT_LT(st.PaintingSurfaceByMeter, 0.8);
  EXPECT_EQ(st.TextInfoOnPiece_01, L"first");
  EXPECT_EQ(st.TextInfoOnPiece_04, L"");

  reader.ReadSTData(st, true);
  EXPECT_EQ(st.SteelQuality, L"С255");

  // Weighed in another material, the part's metre weighs what the bill says.
  ZelkorAppl::SetMassInertiaParams(IModelObjectPtr(host.beam), false, 2.7, 0, L"АД31", false);
  host.Reader().ReadSTData(st, false);
  EXPECT_NEAR(st.WeightByMeter, Beam20B1().mass * 2.7 / 7.85, 1e-9);
}

TEST(PartReaderInHost, FacesOfTheBuiltBody) {
  Host host;
  DSTV_Data data;
  host.Reader().ReadNCData(data);
  ExpectCycle(data.ak.contourParamsO, {{0, 0}, {3000, 0}, {3000, 100}, {0, 100}}, L"o");
  ExpectCycle(data.ak.contourParamsV, {{0, 0}, {3000, 0}, {3000, 200}, {0, 200}}, L"v");
  ExpectCycle(data.ak.contourParamsU, {{0, 0}, {3000, 0}, {3000, 100}, {0, 100}}, L"u");
  EXPECT_TRUE(data.sc.cutParams.empty());
}

TEST(PartReaderInHost, MarkingTextOfTheUsedProperties) {
  Host host;
  host.SetProperty(101, std::wstring(L"A"));
  host.SetProperty(102, std::int32_t(1));
  host.SetProperty(103, std::wstring(L"B"));
  host.SetProperty(104, std::wstring(L"never"));
  MarkingSettings settings;
  settings.x = 10;
  settings.q = 20;
  settings.textParam = L"r";
  settings.props = {{L"a", 101, true, zkPropertyTypeString},
                    {L"n", 102, true, zkPropertyTypeInt},
                    {L"unused", 104, false, zkPropertyTypeString},
                    {L"b", 103, true, zkPropertyTypeString},
                    {L"missing", 105, true, zkPropertyTypeString}};
  SI_Data si;
  host.Reader().ReadMarkingData(settings, si);
  ASSERT_EQ(si.numParamsU.size(), 1u);  // an I beam is marked on u
  const NumerationParam& text = si.numParamsU[0];
  EXPECT_EQ(text.a, L"A1B");
  EXPECT_EQ(text.referencePlane, L"u");
  EXPECT_EQ(text.x, 10);
  EXPECT_EQ(text.q, 20);
  EXPECT_EQ(text.h, 10);
  EXPECT_EQ(text.textParam, L"r");

  // Longer texts are cut to 40 characters; marking off adds nothing.
  host.SetProperty(101, std::wstring(50, L'x'));
  SI_Data longer;
  host.Reader().ReadMarkingData(settings, longer);
  EXPECT_EQ(longer.numParamsU.at(0).a, std::wstring(40, L'x'));
  settings.useMarking = false;
  SI_Data off;
  host.Reader().ReadMarkingData(settings, off);
  EXPECT_TRUE(off.numParamsU.empty());
}

TEST(PartReaderInHost, WithoutABodyNothingIsRead) {
  const PartReader reader(IBodyPtr(), kLibrary, nullptr);
  ST_Data st;
  st.OrderIdentification = L"kept";
  reader.ReadSTData(st, true);
  EXPECT_EQ(st.OrderIdentification, L"kept");
  EXPECT_EQ(reader.GetProfileType(), ncpt_unknown);
  EXPECT_EQ(reader.GetProfileCode(), L"");
  EXPECT_EQ(reader.GetAssortmentType(), at_Unknown);
  DSTV_Data data;
  reader.ReadNCData(data);
  EXPECT_TRUE(data.ak.contourParamsO.empty());
}
