// The plate editor: sizes and their limits, borders with their flags, the
// sheet sections it takes, building a plate with its mass and properties,
// and the plate refused (the model unchanged) when it would be degenerate.
#include "core/ObjectKinds.h"
#include "mardune/ObjectProperties.h"
#include "mardune/PlateBuilder.h"
#include "plates/PlateStructEditor.h"
#include "plates/SheetObjectFinishing.h"
#include "plugin_support.h"
#include "zkapi/construction.h"
#include "zkapi/host_model.h"

using namespace profiles_test;

namespace {

using PlateEditorTest = PluginFixture;

// Adds up the result bodies; a body without a solid counts for nothing, so an object with no
// bodies gives 0. The density of 1.0 has no effect on the volume, the one value read.
double Volume(const IUserObject3DPtr& object) {
  double volume = 0.0;
  for (const IBodyPtr& body : zkapi::SmartPtr<zkapi::IFeature>(object)->GetResultBodies())
    if (const SPtr<MbSolid> solid = zkapi::GetBodySolid(body))
      volume += solid->CalculateMassProperties(1.0).volume;
  return volume;
}

// The rows close in on the limit from both sides: 1e-10 is refused and 1e-9 is taken. A refused
// size is not raised to the limit; the plate keeps the 5 and 200 it was created with.
TEST_F(PlateEditorTest, SizesBelowTheSmallestChangeNothing) {
  const struct {
    double thickness;
    double width;
    double wantThickness;
    double wantWidth;
  } cases[] = {{0.0, -5.0, 5.0, 200.0}, {1e-10, 0.0, 5.0, 200.0}, {1e-9, 12.0, 1e-9, 12.0}};
  for (const auto& c : cases) {
    PlateStructEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    // A second plate in the same editor separates the setters that reach both plates from
    // SetThickDir, which changes the first alone.
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    editor.SetThickness(c.thickness);
    editor.SetWidth(c.width);
    for (std::int32_t i = 0; i < 2; ++i) {
      EXPECT_DOUBLE_EQ(editor.GetWorkObjectParamByIndex(i)->GetThickness(), c.wantThickness);
      EXPECT_DOUBLE_EQ(editor.GetWorkObjectParamByIndex(i)->GetWidth(), c.wantWidth);
    }
    editor.SetThickDir(spbd_both);  // the first plate only
    EXPECT_EQ(editor.GetWorkObjectParamByIndex(0)->GetThickDir(), spbd_both);
    EXPECT_EQ(editor.GetWorkObjectParamByIndex(1)->GetThickDir(), spbd_direct);
    editor.StopEditing();
  }
}

TEST_F(PlateEditorTest, ThicknessTypedDropsTheSectionUnlessImported) {
  for (const AssortmentType source : {at_Tarsa, at_Import}) {
    PlateStructEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    editor.SetAssortmentType(source);
    editor.SetMaterialName(L"kept");
    // The thickness comes last because this call does the resetting: at_Tarsa falls to at_Unknown
    // and "kept" gives way to string 30595, while at_Import keeps both.
    editor.SetThickness(8.0);
    EXPECT_EQ(editor.GetAssortmentType(), source == at_Import ? at_Import : at_Unknown);
    std::wstring material;
    editor.GetMaterialName(material);
    EXPECT_EQ(material, source == at_Import ? L"kept" : LoadStr(30595));
    editor.StopEditing();
  }
}

TEST_F(PlateEditorTest, BordersKeepTheirFlagsAndGoFromTheHighestIndexDown) {
  auto part = document->GetWorkPart();
  std::vector<IModelObjectPtr> boxes;
  for (int i = 0; i < 4; ++i) {
    auto box = zkapi::CreateBoxObject(*part, MbCartPoint3D(i * 100.0, 0, 0), MbVector3D(10, 10, 10));
    ASSERT_TRUE(part->AddObject(box));
    boxes.emplace_back(box);
  }
  PlateStructEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  for (const auto& box : boxes)
    EXPECT_TRUE(editor.AddOrRemoveBorderObject(box));
  // A border just added starts with tight fit off and the infinite border on.
  EXPECT_FALSE(editor.GetTightFitByIndex(0));
  EXPECT_TRUE(editor.GetInfiniteBorderByIndex(0));
  // Toggling a border twice leaves the lists as they were.
  EXPECT_FALSE(editor.AddOrRemoveBorderObject(boxes[1]));
  // The result tells adding (true) from removing (false). A border added again goes to the end, so
  // the order is now box 0, box 2, box 3, box 1, and box 1 has index 3.
  EXPECT_TRUE(editor.AddOrRemoveBorderObject(boxes[1]));
  EXPECT_EQ(editor.GetBorderObjectIndex(boxes[1]), 3u);
  // Each border gets its own flags: tight fit marks it by its index.
  for (std::size_t i = 0; i < 4; ++i) {
    // Indexes 1 and 3 become tight, and index 2 alone loses its infinite border. Box 2 stands at
    // index 1, so it is tight and infinite.
    editor.SetTightFitByIndex(i, i % 2 == 1);
    editor.SetInfiniteBorderByIndex(i, i != 2);
  }
  editor.SetTightFitByIndex(9, true);  // outside the list: nothing
  EXPECT_FALSE(editor.GetTightFitByIndex(9));
  // Borders at 0, 2 and 3 (box 0, box 3 and box 1) go, given in any order:
  // box 2 stays, with its own flags.
  editor.RemoveBordersByIndexes({0, 3, 2, 0});
  // The repeated 0 must take away one border, not two. Going from the highest index down matters
  // too: with 0 removed first, the border at 3 would already have moved to 2.
  ASSERT_EQ(editor.GetBordersCount(), 1u);
  EXPECT_EQ(editor.GetBorderObjectIndex(boxes[2]), 0u);
  // Box 0 and box 3 were not tight, so a true here shows that the flags moved down together with
  // their own border.
  EXPECT_TRUE(editor.GetTightFitByIndex(0));
  EXPECT_TRUE(editor.GetInfiniteBorderByIndex(0));
  std::vector<std::wstring> names;
  editor.GetBordersNames(names);
  EXPECT_EQ(names.size(), 1u);
  editor.StopEditing();
}

TEST_F(PlateEditorTest, OnlyCatalogueSheetsAreGoodSortaments) {
  EXPECT_FALSE(PlateStructEditor::IsGoodSortament(nullptr));
  PlateStructEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const IShapeTarsaParamPtr tarsa = editor.GetWorkObjectParam()->GetTarsaParam();
  // Just the standard's code changes from row to row; the rest of the record stays the same, so
  // the code alone decides the answer. The match is exact and minds the case.
  mardune::SectionRecord sheet = CatalogueSection(L"GOST 26020-83", L"20Б1");
  const struct {
    const wchar_t* code;
    bool good;
  } cases[] = {{L"RECP", true}, {L"RECPS", true}, {L"RECPS1", false}, {L"REC", false}, {L"recp", false}};
  for (const auto& c : cases) {
    sheet.standard.code = c.code;
    tarsa->SetPackedParams(mardune::PackSection(sheet));
    EXPECT_EQ(PlateStructEditor::IsGoodSortament(tarsa), c.good) << std::string(c.code, c.code + 4);
  }
  editor.StopEditing();
}

TEST_F(PlateEditorTest, BuiltPlateHasItsVolumeMassAndProperties) {
  // Held for the whole test, so that the configuration read at the end belongs to the manager that
  // built the plate.
  const auto manager = Manager();
  bool built = false;
  const IUserObject3DPtr plate = MakePlate(manager, 300, 300, 20, &built);
  ASSERT_TRUE(built);
  EXPECT_NEAR(Volume(plate), 1.8e6, 1.0);
  const IUserParametersPtr record(plate);
  const auto density = record->GetParam(ZelkorAppl::kMassDensityKey);
  ASSERT_TRUE(density);
  // 300 x 300 x 20 mm of sheet steel: 14.14 kg at 7.856 g/cm3.
  EXPECT_NEAR(1.8e6 * std::get<double>(*density) * 1e-6, 14.14, 0.01);
  const IBodyPtr body = ZelkorAppl::GetBodyObj(IModelObjectPtr(plate));
  // The property is in metres: a thickness of 20 mm reads as 0.02.
  EXPECT_DOUBLE_EQ(ZelkorAppl::GetSafeDoubleValueFromPropertyValue(ZelkorAppl::GetPropertyValue(
                       body, true, kPlateThicknessProperty, kFerrolanPropertyLibrary, nullptr, nullptr)),
                   0.02);
  // The new plate's values become the configuration's.
  EXPECT_DOUBLE_EQ(Config(manager)->m_plateParam.m_thick, 20.0);
  EXPECT_EQ(Config(manager)->m_plateParam.m_defaultAxis, a_AxisZ);
}

TEST_F(PlateEditorTest, DegeneratePlateIsRefusedAndTheModelKeepsWhatItHad) {
  const auto manager = Manager();
  const struct {
    double length, width, thickness;
  } cases[] = {{300, 300, 0.0}, {300, 300, -3.0}, {0, 300, 20}};
  for (const auto& c : cases) {
    // Starts as true, so the check below also proves that MakePlate wrote the result.
    bool built = true;
    // MakePlate hands back the object even when the build is refused; it is then simply not in the
    // model.
    EXPECT_FALSE(MakePlate(manager, c.length, c.width, c.thickness, &built)->IsInModel());
    EXPECT_FALSE(built);
    EXPECT_TRUE(document->GetWorkPart()->GetModelObjects().empty());
  }
  // The editor says why.
  PlateStructEditor editor(manager, false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  // Set on the parameters directly, because the editor's own SetThickness ignores such a value and
  // the build would never see it.
  editor.GetWorkObjectParam()->SetThickness(-3.0);
  EXPECT_FALSE(editor.CreateObject());
  ASSERT_EQ(editor.GetBuildErrors().size(), 1u);
  EXPECT_NE(editor.GetBuildErrors()[0].find(L"thickness"), std::wstring::npos);
  editor.StopEditing();
}

TEST_F(PlateEditorTest, DefaultAxisGivesTheDirectionsAndComesBack) {
  const struct {
    Axis3d configured;
    MbVector3D main;
    Axis3d written;
  } cases[] = {{a_AxisUnknown, {0, 0, 1}, a_AxisZ},
               {a_AxisZ, {0, 0, 1}, a_AxisZ},
               {a_AxisX, {1, 0, 0}, a_AxisX},
               {a_AxisY, {0, 1, 0}, a_AxisY}};
  for (const auto& c : cases) {
    const auto manager = Manager();
    // Must be set before the plate is created, as creation takes the main direction from it.
    Config(manager)->m_plateParam.m_defaultAxis = c.configured;
    PlateStructEditor editor(manager, false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    EXPECT_TRUE((editor.GetWorkObjectParam()->GetMainDirection() - c.main).Length() < 1e-12);
    editor.GetWorkObjectParam()->GetPointOnSurfaceParam()->SetPointIsSet(true);
    EXPECT_TRUE(editor.CreateObject());
    // Building writes the axis back. An unknown axis gave a plate along Z, so it comes back as
    // a_AxisZ.
    EXPECT_EQ(Config(manager)->m_plateParam.m_defaultAxis, c.written);
    editor.StopEditing();
  }
  // A main direction against an axis is no axis.
  const auto manager = Manager();
  PlateStructEditor editor(manager, false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  // The sense counts as well as the line: -X is not taken for a_AxisX, and the configuration gets
  // a_AxisUnknown.
  editor.GetWorkObjectParam()->SetDirections(MbVector3D(-1, 0, 0), MbVector3D(0, 1, 0));
  editor.GetWorkObjectParam()->GetPointOnSurfaceParam()->SetPointIsSet(true);
  EXPECT_TRUE(editor.CreateObject());
  EXPECT_EQ(Config(manager)->m_plateParam.m_defaultAxis, a_AxisUnknown);
  editor.StopEditing();
}

}  // namespace
