// The profile editor: new profiles from the configuration, what committing
// gives every profile (edit command, index name, mass settings, body
// properties, last-used values), taking a section, and the light phantom.
#include <fstream>
#include <functional>

#include "core/ObjectKinds.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/SpcSyncParamStruct.h"
#include "plugin_support.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"

using namespace profiles_test;

namespace {

using EditorTest = PluginFixture;

const mardune::SectionRecord& Beam() { return CatalogueSection(L"GOST 26020-83", L"20Б1"); }

// The beam as the section choice gives it: with a steel grade.
mardune::SectionRecord BeamIn(const std::wstring& grade) {
  mardune::SectionRecord beam = Beam();
  beam.material = *Catalogue().FindMaterial(grade);
  return beam;
}

TEST_F(EditorTest, NewProfileTakesTheSectionTheConfigurationNames) {
  const mardune::UserSection user = RectangleSection(40, 8);
  const struct {
    const char* what;
    AssortmentType configured;
    std::vector<std::uint8_t> tarsa, userBuffer;
    AssortmentType source;
    std::wstring name, material;
  } cases[] = {
      {"Quorrel: the default catalogue section", at_Quorrel, {}, {}, at_Tarsa, L"Уголок 50x50x5 ГОСТ 8509-93",
       L"Уголок 50x50x5 ГОСТ 8509-93"},
      {"Tarsa without a buffer: the default", at_Tarsa, {}, {}, at_Tarsa, L"Уголок 50x50x5 ГОСТ 8509-93",
       L"Уголок 50x50x5 ГОСТ 8509-93"},
      {"Tarsa with a buffer: that section's designation, whatever its steel", at_Tarsa,
       mardune::PackSection(BeamIn(L"09Г2С")), {}, at_Tarsa, L"Двутавр 20Б1 ГОСТ 26020-83",
       L"Двутавр 20Б1 ГОСТ 26020-83"},
      {"Tarsa with a buffer without a material", at_Tarsa, mardune::PackSection(Beam()), {}, at_Tarsa,
       L"Двутавр 20Б1 ГОСТ 26020-83", L"Двутавр 20Б1 ГОСТ 26020-83"},
      {"user section", at_User, {}, mardune::PackUserSection(user), at_User, L"bar", L"S235"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto manager = Manager();
    FerrolanConfigPtr config = Config(manager);
    config->m_metalStructParam.m_assortType = c.configured;
    config->m_metalStructParam.m_packedTarsaParams = c.tarsa;
    config->m_metalStructParam.m_packedUserParams = c.userBuffer;
    config->m_metalStructParam.m_offsetX = 12;
    config->m_metalStructParam.m_rotateAngle = 90;
    config->m_metalStructParam.m_positioningPoint = sp_Seventh;
    config->m_metalStructParam.m_mirrorProfile = true;
    config->m_spcParams.m_sectionNum = 20;
    MetalStructEditor editor(manager, false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
    EXPECT_EQ(params->GetAssortmentType(), c.source);
    EXPECT_FALSE(params->GetSectionContours().empty());
    EXPECT_EQ(editor.GetObjectByIndex(0)->GetName(), c.name);
    EXPECT_EQ(IShapeObjectParamPtr(params)->GetMaterialName(), c.material);
    EXPECT_EQ(params->GetOffsetX(), 12);
    EXPECT_EQ(params->GetRotateAngle(), 90);
    EXPECT_EQ(params->GetSpecificPointsParam()->GetPositioningPoint(), sp_Seventh);
    EXPECT_TRUE(params->GetMirror());
    EXPECT_EQ(params->GetSpcSynchronizeParam()->GetSectionNum(), 20u);
    editor.StopEditing();
  }
}

TEST_F(EditorTest, CommittedProfilesGetEditCommandIndexNameAndMassSettings) {
  const mardune::SectionRecord beam = BeamIn(L"С345");
  const IUserObject3DPtr first = MakeProfile({0, 0, 0}, {0, 3000, 0}, &beam);
  const IUserObject3DPtr second = MakeProfile({1000, 0, 0}, {1000, 3000, 0}, &beam);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(IUserParametersPtr(first)->GetTypeNumber(), EDIT_CMD_METALSTRUCT_BY_POINTS);
  EXPECT_EQ(first->GetName(), L"Двутавр 20Б1 ГОСТ 26020-83:1");
  EXPECT_EQ(second->GetName(), L"Двутавр 20Б1 ГОСТ 26020-83:2");
  EXPECT_TRUE(IFeaturePtr(first)->IsValid());
  const MbMassProperties mass = mardune::MetalStructMassProperties(first);
  EXPECT_NEAR(mass.mass, Beam().mass * 3.0, Beam().mass * 3.0 * 0.02);
  const IUserParametersPtr record(first);
  EXPECT_EQ(std::get<double>(*record->GetParam(ZelkorAppl::kMassDensityKey)), 7.85);
  // The mass calculation reads the steel grade chosen with the section.
  EXPECT_EQ(std::get<std::wstring>(*record->GetParam(ZelkorAppl::kMassMaterialKey)), L"С345");
  EXPECT_EQ(std::get<std::wstring>(*record->GetParam(ZelkorAppl::kTarsaLocationKey)), Beam().standard.location);
  const IBodyPtr body = ZelkorAppl::GetBodyObj(IModelObjectPtr(first));
  EXPECT_EQ(ZelkorAppl::GetSafeStringValueFromPropertyValue(
                ZelkorAppl::GetPropertyValue(body, true, 262716908739, L"PDM_data.vqz", nullptr, nullptr)),
            L"Ferrolan");
}

TEST_F(EditorTest, EditCommandFollowsTheBuildingType) {
  const struct {
    MetalStructBuildingType type;
    int command;
  } cases[] = {{msb_Points, 996}, {msb_PointAndVector, 997}, {msb_Curve, 998}};
  for (const auto& c : cases) {
    MetalStructEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    EXPECT_EQ(editor.GetEditCommand(), 998);  // until a profile is committed
    const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
    editor.SetBuildingType(c.type);
    params->SetPoint(true, {0, 0, 0});
    params->SetPoint(false, {0, 0, 1000});
    params->SetDirection({0, 0, 1});
    params->SetVectorLength(1000);
    params->SetPathPieces({{MetalStructPathPiece::Line, {0, 0, 0}, {0, 0, 1000}, {}}});
    EXPECT_TRUE(editor.CreateObject());
    EXPECT_EQ(editor.GetEditCommand(), c.command);
    EXPECT_EQ(IUserParametersPtr(editor.GetObjectByIndex(0))->GetTypeNumber(), c.command);
    editor.StopEditing();
  }
}

TEST_F(EditorTest, NewProfilesValuesBecomeTheLastUsedOnes) {
  const auto manager = Manager();
  FerrolanConfigPtr config = Config(manager);
  config->m_metalStructParam.m_mirrorProfile = false;
  MetalStructEditor editor(manager, false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  params->GetTarsaParam()->SetPackedParams(mardune::PackSection(Beam()));
  ASSERT_TRUE(editor.SetSketch(L"", at_Tarsa));
  editor.SetBuildingType(msb_PointAndVector);
  params->SetPoint(true, {0, 0, 0});
  params->SetDirection({1, 0, 0});
  params->SetVectorLength(2500);
  params->SetOffsetY(-7);
  params->SetMirror(true);
  params->GetSpecificPointsParam()->SetPositioningPoint(sp_Second);
  ASSERT_TRUE(editor.CreateObject());
  const MetalStructParam& last = config->m_metalStructParam;
  EXPECT_EQ(last.m_assortType, at_Tarsa);
  EXPECT_EQ(last.m_packedTarsaParams, mardune::PackSection(Beam()));
  EXPECT_EQ(last.m_offsetY, -7);
  EXPECT_EQ(last.m_positioningPoint, sp_Second);
  EXPECT_EQ(last.m_vectorLength, 2500);  // only a profile along a vector gives it
  EXPECT_FALSE(last.m_mirrorProfile);     // the commands keep the mirror themselves
  editor.StopEditing();
}

TEST_F(EditorTest, EditingAnExistingProfileWritesNoLastUsedValues) {
  const IUserObject3DPtr object = MakeProfile({0, 0, 0}, {0, 0, 1000}, &Beam());
  const auto manager = Manager();
  FerrolanConfigPtr config = Config(manager);
  const double before = config->m_metalStructParam.m_offsetX;
  MetalStructEditor editor(manager, true);
  const IMetalStructObject3DParamPtr params(editor.AddObject(IModelObjectPtr(object)));
  ASSERT_TRUE(params);
  params->SetOffsetX(before + 55);
  EXPECT_TRUE(editor.CreateObject());
  EXPECT_EQ(config->m_metalStructParam.m_offsetX, before);
  EXPECT_EQ(ParamsOf(object)->GetOffsetX(), before + 55);  // the profile took it
  editor.StopEditing();
}

TEST_F(EditorTest, FailedCatalogueSectionKeepsTheProfileAsItWas) {
  const mardune::SectionRecord sheet = *Catalogue().Find(L"GOST 19903-2015", L"12");
  MetalStructEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  params->SetAssortmentType(at_Quorrel);
  params->GetQuorrelParam()->SetPackedParams(mardune::PackSection(Beam()));
  const std::size_t contours = params->GetSectionContours().size();
  // A sheet gives no profile section: the source goes back, with a reason.
  params->GetTarsaParam()->SetPackedParams(mardune::PackSection(sheet));
  EXPECT_FALSE(editor.SetSketch(L"", at_Tarsa));
  EXPECT_EQ(params->GetAssortmentType(), at_Quorrel);
  EXPECT_EQ(params->GetSectionContours().size(), contours);
  EXPECT_FALSE(editor.GetSketchError().empty());
  // So does a damaged buffer.
  params->GetTarsaParam()->SetPackedParams({1, 2, 3});
  EXPECT_FALSE(editor.SetSketch(L"", at_Tarsa));
  EXPECT_EQ(params->GetAssortmentType(), at_Quorrel);
  // And a user section file that cannot be read.
  EXPECT_FALSE(editor.SetSketch(L"/no/such/file.xml", at_User));
  EXPECT_EQ(params->GetAssortmentType(), at_Quorrel);
  editor.StopEditing();
}

TEST_F(EditorTest, SectionGoesToProfileZeroAndTheOthersTakeIt) {
  MetalStructEditor editor(Manager(), false);
  for (int i = 0; i < 3; ++i)
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const IMetalStructObject3DParamPtr first(editor.GetObjectParam(std::uint64_t{0}));
  first->GetTarsaParam()->SetPackedParams(mardune::PackSection(Beam()));
  ASSERT_TRUE(editor.SetSketch(L"", at_Tarsa));
  for (std::uint64_t i = 1; i < 3; ++i) {
    const IMetalStructObject3DParamPtr other(editor.GetObjectParam(i));
    EXPECT_EQ(other->GetTarsaParam()->GetPackedParams(), mardune::PackSection(Beam()));
    EXPECT_EQ(other->GetAssortmentType(), at_Tarsa);
  }
  // A user section file as well.
  const std::string path = ::testing::TempDir() + "editor_bar.xml";
  std::ofstream(path) << "<UserSection name=\"Полоса\" material=\"Ст3\" density=\"7.85\">"
                         "<Contour><Point x=\"0\" y=\"0\"/><Point x=\"60\" y=\"0\"/><Point x=\"60\" y=\"6\"/>"
                         "<Point x=\"0\" y=\"6\"/></Contour></UserSection>";
  ASSERT_TRUE(editor.SetSketch(std::wstring(path.begin(), path.end()), at_User));
  EXPECT_EQ(IMetalStructObject3DParamPtr(editor.GetObjectParam(2))->GetUserSectionParam()->GetName(), L"Полоса");
  EXPECT_EQ(IMetalStructObject3DParamPtr(editor.GetObjectParam(2))->GetAssortmentType(), at_User);
  editor.StopEditing();
}

TEST_F(EditorTest, PackedSectionsAreWrittenToEveryProfileAndReadFromTheFirst) {
  MetalStructEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const auto beam = mardune::PackSection(Beam());
  const auto bar = mardune::PackUserSection(RectangleSection(10, 10));
  editor.SetPackedQuorrelParams(beam);
  editor.SetPackedUserParams(bar);
  editor.SetAssortmentType(at_User);
  for (std::uint64_t i = 0; i < 2; ++i) {
    const IMetalStructObject3DParamPtr params(editor.GetObjectParam(i));
    EXPECT_EQ(params->GetQuorrelParam()->GetPackedParams(), beam);
    EXPECT_EQ(params->GetUserSectionParam()->GetPackedParams(), bar);
    EXPECT_EQ(params->GetAssortmentType(), at_User);
  }
  EXPECT_EQ(editor.GetPackedQuorrelParams(), beam);
  EXPECT_EQ(editor.GetPackedUserParams(), bar);
  EXPECT_EQ(editor.GetAssortmentType(), at_User);
  editor.StopEditing();
  EXPECT_TRUE(editor.GetPackedTarsaParams().empty());  // nothing edited
  EXPECT_EQ(editor.GetAssortmentType(), at_Unknown);
}

TEST_F(EditorTest, SpecificationSectionSetsValueTypeAndTheDetailFormat) {
  const auto detail = SPCParam::GetSectionByType(spSecDetail);
  const auto materials = SPCParam::GetSectionByType(spSecMaterials);
  const struct {
    std::uint32_t section;
    std::uint32_t valueType;
    bool detailFormat;
  } cases[] = {{materials, 2, false}, {detail, 1, true}, {SPCParam::GetSectionByType(spSecOtherProducts), 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    MetalStructEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    editor.SetSpcSectionNumber(c.section);
    EXPECT_EQ(editor.GetSpcSectionNumber(), c.section);
    const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
    EXPECT_EQ(params->GetSpcSynchronizeParam()->GetValueType(), c.valueType);
    editor.SetBuildingType(msb_Points);
    params->SetPoint(true, {0, 0, 0});
    params->SetPoint(false, {500, 0, 0});
    ASSERT_TRUE(editor.CreateObject());
    const IBodyPtr body = ZelkorAppl::GetBodyObj(editor.GetObjectByIndex(0));
    const std::wstring format =
        ZelkorAppl::GetSafeStringValueFromPropertyValue(ZelkorAppl::GetPropertyValue(body, true, 1, L"", nullptr, nullptr));
    EXPECT_EQ(format.empty(), !c.detailFormat);
    EXPECT_TRUE(ZelkorAppl::GetBodyCreateSpcObject(body));
    editor.StopEditing();
  }
}

TEST_F(EditorTest, ImportedProfileTakesMaterialAndDensityFromItsRecord) {
  MetalStructEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  params->SetAssortmentType(at_Import);
  params->SetSectionContours(RectangleSection(100, 10).region->GetContours());
  params->GetImportParam()->SetImportRecord(
      L"<MetalStructIFCData ifc_id=\"12\" length=\"6000\">\n\t<materialParams name=\"S355\" density=\"7850\" "
      L"color=\"0\" />\n</MetalStructIFCData>\n");
  editor.SetBuildingType(msb_Points);
  params->SetPoint(true, {0, 0, 0});
  params->SetPoint(false, {0, 1000, 0});
  ASSERT_TRUE(editor.CreateObject());
  const IUserParametersPtr record(editor.GetObjectByIndex(0));
  EXPECT_DOUBLE_EQ(std::get<double>(*record->GetParam(ZelkorAppl::kMassDensityKey)), 7.85);
  EXPECT_EQ(std::get<std::wstring>(*record->GetParam(ZelkorAppl::kMassMaterialKey)), L"S355");
  // Without a record: the default density and no material.
  MetalStructEditor unknown(Manager(), false);
  ASSERT_TRUE(unknown.CreateNewObjectByConfig());
  const IMetalStructObject3DParamPtr bare(unknown.GetObjectParam(std::uint64_t{0}));
  bare->SetAssortmentType(at_Unknown);
  bare->SetSectionContours(RectangleSection(100, 10).region->GetContours());
  unknown.SetBuildingType(msb_Points);
  bare->SetPoint(true, {0, 0, 0});
  bare->SetPoint(false, {0, 1000, 0});
  ASSERT_TRUE(unknown.CreateObject());
  const IUserParametersPtr bareRecord(unknown.GetObjectByIndex(0));
  EXPECT_DOUBLE_EQ(std::get<double>(*bareRecord->GetParam(ZelkorAppl::kMassDensityKey)), 7.856);
  EXPECT_TRUE(std::get<std::wstring>(*bareRecord->GetParam(ZelkorAppl::kMassMaterialKey)).empty());
  editor.StopEditing();
  unknown.StopEditing();
}

TEST_F(EditorTest, LightPhantomIsTheSectionsAndTheBoxOfAStraightProfile) {
  MetalStructEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  editor.SetShowAllPhantoms(false);
  const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  params->SetAssortmentType(at_User);
  params->GetUserSectionParam()->SetPackedParams(mardune::PackUserSection(RectangleSection(100, 60)));
  EXPECT_FALSE(editor.ShowPhantom());  // no path yet
  editor.SetBuildingType(msb_Points);
  params->SetPoint(true, {0, 0, 0});
  params->SetPoint(false, {1000, 0, 0});
  ASSERT_TRUE(editor.ShowPhantom());
  std::vector<float> points;
  std::vector<std::int32_t> edges;
  ASSERT_TRUE(editor.GetLightTesselation(editor.GetObjectParam(std::uint64_t{0}), points, edges));
  // 8 box corners and two closed rectangles of 5 points each.
  EXPECT_EQ(points.size(), (8u + 10u) * 3u);
  std::vector<std::int32_t> counts;
  for (std::size_t i = 0; i < edges.size(); i += static_cast<std::size_t>(edges[i]) + 1)
    counts.push_back(edges[i]);
  EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 2, 2, 2, 5, 5, 5, 5}));
  // The first box corner is specific point 3 of the begin butt: the section's
  // left bottom corner, i.e. -50 along global Y and -30 along Z for a bar
  // along X centred on its path.
  EXPECT_FLOAT_EQ(points[1], -50.0f);
  EXPECT_FLOAT_EQ(points[2], -30.0f);
  const IExternalTessellationObjectPtr phantom = editor.GetWorkObjects().front().m_sectionPhantom;
  ASSERT_TRUE(phantom);
  EXPECT_TRUE(phantom->IsVisible());

  // Along an arc: only the two sections.
  editor.SetBuildingType(msb_Curve);
  params->SetPathPieces({{MetalStructPathPiece::Arc, {1000, 0, 0}, {707.10678, 707.10678, 0}, {0, 1000, 0}}});
  ASSERT_TRUE(editor.GetLightTesselation(editor.GetObjectParam(std::uint64_t{0}), points, edges));
  EXPECT_EQ(points.size(), 10u * 3u);
  EXPECT_EQ(edges.size(), 2u * 6u);
  editor.StopEditing();
}

// An edit shows the profile's preview when it starts and after each change;
// the preview must have the shape the profile is then built with.
TEST_F(EditorTest, EditPreviewsHaveTheBoxOfTheBuiltProfile) {
  const IUserObject3DPtr object = MakeProfile({0, 0, 0}, {0, 3000, 0}, &Beam());
  ASSERT_TRUE(object);
  MetalStructEditor editor(Manager(), true);
  editor.SetShowAllPhantoms(true);
  const IMetalStructObject3DParamPtr params(editor.AddObject(IModelObjectPtr(object)));
  ASSERT_TRUE(params);
  const auto shownBox = [&] {
    MbCube box;
    const zkapi::SmartPtr<zkhost::HostTessellationObject> phantom(editor.GetWorkObjects().front().m_sectionPhantom);
    const std::vector<float>& points = phantom->Points();
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
      box.Include(MbCartPoint3D(points[i], points[i + 1], points[i + 2]));
    return box;
  };
  const auto builtBox = [&] {
    const SPtr<MbSolid> solid = zkapi::GetBodySolid(ZelkorAppl::GetBodyObj(IModelObjectPtr(object)));
    return solid ? solid->GetBoundingBox() : MbCube();
  };
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"as it was", [] {}},
      {"turned by 90 degrees", [&] { params->SetRotateAngle(90); }},
      {"turned by 30 degrees", [&] { params->SetRotateAngle(30); }},
      {"another section",
       [&] {
         params->SetAssortmentType(at_User);
         params->GetUserSectionParam()->SetPackedParams(mardune::PackUserSection(RectangleSection(300, 40)));
       }},
      {"end moved off the axis", [&] { params->SetPoint(false, {500, 3000, 800}); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    change.apply();
    ASSERT_TRUE(editor.ShowPhantom());
    const MbCube shown = shownBox();
    ASSERT_TRUE(editor.CreateObject());
    const MbCube built = builtBox();
    ASSERT_FALSE(built.IsEmpty());
    EXPECT_TRUE(shown.pmin.IsSame(built.pmin, 0.01) && shown.pmax.IsSame(built.pmax, 0.01))
        << "shown " << shown.pmin.x << " " << shown.pmin.y << " " << shown.pmin.z << " .. " << shown.pmax.x << " "
        << shown.pmax.y << " " << shown.pmax.z << "; built " << built.pmin.x << " " << built.pmin.y << " "
        << built.pmin.z << " .. " << built.pmax.x << " " << built.pmax.y << " " << built.pmax.z;
  }
  editor.StopEditing();
}

TEST_F(EditorTest, ValidNamesAndIndexes) {
  MetalStructEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  EXPECT_FALSE(editor.Valid(-1));
  EXPECT_FALSE(editor.Valid(1));
  EXPECT_FALSE(editor.Valid(0));  // no path yet
  const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  editor.SetBuildingType(msb_Points);
  params->SetPoint(true, {0, 0, 0});
  params->SetPoint(false, {0, 0, 100});
  EXPECT_TRUE(editor.Valid(0));
  editor.StopEditing();
  EXPECT_EQ(MetalStructEditor::ExtractOperatonName(nullptr), L"");
  EXPECT_EQ(MetalStructEditor::EditCommandOf(msb_Unknown), 0);
}

}  // namespace
