// The insulation editors where the commands and sheets rely on them: the
// vocabulary of the insulation types file, the lists kept in step, the
// removal of several entries, the solid numbers of a preview and the
// automatic search of bodies to subtract.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "core/Configuration.h"
#include "core/ObjectKinds.h"
#include "gemkern/SolidMaker.h"
#include "insulation/ed_Insulation.h"
#include "mardune/Converters.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/ZelkorApplModel.h"
#include "plugin_host.h"
#include "profiles/MetalStructEditor.h"
#include "scratch_folder.h"
#include "test_paths.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"

namespace {

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

class InsulationEditorsTest : public test_support::PluginHostFixture {
protected:
  IModelObjectPtr Box(double x, double y, double z, double dx, double dy, double dz) {
    auto box = zkapi::CreateBoxObject(*document->GetTopPart(), MbCartPoint3D(x, y, z), MbVector3D(dx, dy, dz));
    document->GetTopPart()->AddObject(box);
    return IModelObjectPtr(box);
  }
  static IBodyPtr BodyOf(const IModelObjectPtr& object) { return ZelkorAppl::GetBodyObj(object); }
};

TEST(InsulationSolidResultTest, NumbersNeverReplaceAKeptSolid) {
  const SPtr<MbSolid> solid = BoxSolid(MbPlacement3D(), 1, 1, 1);
  struct Case {
    std::vector<std::uint32_t> kept;
    std::uint32_t next;
  };
  for (const Case& c : std::vector<Case>{{{}, 0},
                                         {{0, 5}, 6},
                                         {{0, 1, kMax}, 2},
                                         {{1, kMax}, 0},
                                         {{kMax - 1}, kMax}}) {
    InsulationSolidResult result;
    for (std::uint32_t number : c.kept) result.AddSolid(number, solid);
    EXPECT_EQ(result.GenerateSolidNum(), c.next) << c.kept.size() << " kept";
  }
  InsulationSolidResult result;
  result.AddSolid(3, solid);
  const SPtr<MbSolid> other = BoxSolid(MbPlacement3D(), 2, 2, 2);
  result.AddSolid(3, other);
  EXPECT_EQ(result.solidsByUint.size(), 1u);
  EXPECT_EQ(result.GetShapeSolid(3), other);
  EXPECT_EQ(result.GetShapeSolid(4), nullptr);
}

TEST(InsulationListsTest, SeveralEntriesGoFromTheHighestDown) {
  struct Case {
    std::vector<std::size_t> ticked;
    std::vector<char> left;
  };
  for (const Case& c : std::vector<Case>{{{0, 2}, {'b', 'd', 'e'}},
                                         {{3, 0, 3}, {'b', 'c', 'e'}},
                                         {{4, 3, 2, 1, 0}, {}},
                                         {{7}, {'a', 'b', 'c', 'd', 'e'}}}) {
    std::vector<char> list{'a', 'b', 'c', 'd', 'e'};
    InsulationEditor::RemoveByIndexes(c.ticked, [&](std::size_t index) {
      if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    });
    EXPECT_EQ(list, c.left);
  }
}

TEST(InsulationListsTest, TheCurrentEntryFollowsARemoval) {
  constexpr std::size_t none = InsulationEditor::kNone;
  struct Case {
    std::size_t current, removed, count, after;
  };
  for (const Case& c : std::vector<Case>{{none, 0, 3, none},  // none stays none
                                         {2, 0, 3, 1},        // a lower entry went: shifted down
                                         {1, 1, 3, none},     // the current one went
                                         {0, 2, 3, 0},        // a higher one went: unchanged
                                         {5, 0, 3, none}})    // past the end: none
    EXPECT_EQ(InsulationEditor::IndexAfterRemoval(c.current, c.removed, c.count), c.after)
        << c.current << " " << c.removed;
}

TEST_F(InsulationEditorsTest, TheVocabularyComesFromTheInsulationTypesFile) {
  SurfaceInsulationEditor editor(Manager(), false);
  std::vector<std::wstring> types, materials, knots;
  editor.GetInsulationTypes(types);
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), L"Минеральная вата (каменная)");
  editor.GetInsulationMaterials(types.front(), materials);
  editor.GetInsulationKnots(types.front(), knots);
  EXPECT_EQ(materials.size(), 7u);
  EXPECT_EQ(knots.size(), 3u);
  EXPECT_DOUBLE_EQ(editor.GetDensity(types.front(), L"Маты прошивные М-125"), 125.0);
  // Names match exactly; an unknown type has nothing.
  EXPECT_DOUBLE_EQ(editor.GetDensity(L"минеральная вата (каменная)", L"Маты прошивные М-125"), 0.0);
  materials.clear();
  editor.GetInsulationMaterials(L"", materials);
  EXPECT_TRUE(materials.empty());

  // Without an object: defaults, outputs untouched.
  EXPECT_DOUBLE_EQ(editor.GetThick(), 0.0);
  EXPECT_EQ(editor.GetThickDir(), itd_unknown);
  EXPECT_FALSE(editor.GetSimplify());
  EXPECT_EQ(editor.GetSectionNum(), 0xFFFFFFFFu);
  std::wstring type = L"kept";
  editor.GetInsulationType(type);
  EXPECT_EQ(type, L"kept");

  // A material keeps the density of the object's type; 0 for an unknown one.
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  editor.SetInsulationMaterial(L"Маты прошивные М-125");
  std::wstring material;
  double density = -1;
  editor.GetSurfaceParam()->GetMaterial(material, density);
  EXPECT_DOUBLE_EQ(density, 125.0);
  editor.SetInsulationType(L"unknown");
  editor.SetInsulationMaterial(L"Маты прошивные М-125");
  editor.GetSurfaceParam()->GetMaterial(material, density);
  EXPECT_DOUBLE_EQ(density, 0.0);
}

TEST_F(InsulationEditorsTest, BorderListsOutOfStepAreLeftAlone) {
  const IModelObjectPtr wall = Box(0, 0, 0, 10, 10, 10);
  const IModelObjectPtr other = Box(20, 0, 0, 10, 10, 10);
  BodyInsulationEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const IBodyInsulationObjectParamPtr params = editor.GetBodyParam();
  // A stored record with one offset for two borders.
  params->SetBorderItems({wall->GetRef(), other->GetRef()}, {7.0}, {false, true});
  editor.RemoveBorderItemByIndex(1);
  editor.SetBorderOffsetByIndex(1, 5.0);
  editor.SetBorderOrientByIndex(0, true);
  EXPECT_DOUBLE_EQ(editor.GetBorderOffsetByIndex(1), 0.0);
  EXPECT_FALSE(editor.GetBorderOrientByIndex(1));
  EXPECT_FALSE(editor.AddOrRemoveBorderItem(wall));
  InsulationRefList items;
  std::vector<double> offsets;
  std::vector<bool> orients;
  params->GetBorderItems(items, offsets, orients);
  EXPECT_EQ(items.size(), 2u);
  EXPECT_EQ(offsets, std::vector<double>{7.0});
  EXPECT_EQ(orients, (std::vector<bool>{false, true}));

  // In step, removal by index takes the item, its offset and orientation.
  params->SetBorderItems({wall->GetRef(), other->GetRef()}, {7.0, 8.0}, {false, true});
  editor.RemoveBorderItemByIndex(0);
  params->GetBorderItems(items, offsets, orients);
  EXPECT_EQ(items, InsulationRefList{other->GetRef()});
  EXPECT_EQ(offsets, std::vector<double>{8.0});
  EXPECT_EQ(orients, std::vector<bool>{true});
  editor.RemoveBorderItemByIndex(3);
  EXPECT_EQ(editor.GetBorderItemsCount(), 1u);
}

TEST_F(InsulationEditorsTest, TheSearchFindsNeitherTheInsulationNorWhatItCovers) {
  const IModelObjectPtr block = Box(0, 0, 0, 100, 100, 100);
  const IModelObjectPtr inside = Box(120, 0, 0, 20, 50, 50);  // in the 50 mm layer
  const IModelObjectPtr touching = Box(150, 0, 0, 50, 50, 50);  // on the layer's outer face
  Box(400, 0, 0, 10, 10, 10);                                    // far away
  IModelObjectPtr insulation;
  {
    BodyInsulationEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    ASSERT_TRUE(editor.AddOrRemoveBody(BodyOf(block)));
    ASSERT_TRUE(editor.CreateObject());
    insulation = editor.GetObjectByIndex(0);
  }
  BodyInsulationEditor editor(Manager(), true);
  editor.AddObject(insulation);
  ASSERT_TRUE(editor.SearchInterferenceBodies());
  std::vector<IBodyPtr> found;
  editor.GetSubstractedBodies(found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_TRUE(zkapi::SameObject(found[0], BodyOf(inside)));
  EXPECT_TRUE(zkapi::SameObject(found[1], BodyOf(touching)));
  // The list is appended to.
  editor.GetSubstractedBodies(found);
  EXPECT_EQ(found.size(), 4u);
}

TEST_F(InsulationEditorsTest, AnInsulationOfSeveralSolidsGetsNoSubtractions) {
  const IModelObjectPtr first = Box(0, 0, 0, 100, 100, 100);
  const IModelObjectPtr second = Box(1000, 0, 0, 100, 100, 100);
  Box(120, 0, 0, 20, 50, 50);  // in the first layer
  BodyInsulationEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  editor.AddOrRemoveBody(BodyOf(first));
  editor.AddOrRemoveBody(BodyOf(second));
  editor.GetBodyParam()->SetSubstractedBodies({second->GetRef()});
  ASSERT_TRUE(editor.SearchInterferenceBodies());
  EXPECT_TRUE(editor.GetBodyParam()->GetSubstractedBodies().empty());
}

TEST_F(InsulationEditorsTest, FaceGroupsGoInOrOutTogetherInTheFacesOrder) {
  const IModelObjectPtr block = Box(0, 0, 0, 100, 100, 100);
  const std::vector<IFacePtr> faces = BodyOf(block)->GetFaces();
  ASSERT_EQ(faces.size(), 6u);
  const auto ref = [&](int i) { return IModelObjectPtr(faces[static_cast<std::size_t>(i)])->GetRef(); };
  SurfaceInsulationEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const ISurfaceInsulationObjectParamPtr params = editor.GetSurfaceParam();
  InsulationRefList listed;
  std::vector<MbCartPoint> points;

  // The top face picked straight down keeps where the ray met it.
  const SPtr<MbFace> top = zkapi::MathFaceOf(IModelObjectPtr(faces[5]));
  ASSERT_TRUE(top);
  EXPECT_TRUE(editor.AddOrRemoveBaseFace(faces[5], MbAxis3D(MbCartPoint3D(30, 40, 500), MbVector3D(0, 0, -1))));
  params->GetBaseFaces(listed, points);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_TRUE(top->PointOn(points[0].x, points[0].y).IsSame(MbCartPoint3D(30, 40, 100), 1e-6));
  // A ray that misses, and no ray: (0, 0).
  EXPECT_TRUE(editor.AddOrRemoveBaseFace(faces[4], MbAxis3D(MbCartPoint3D(30, 40, 500), MbVector3D(1, 0, 0))));
  EXPECT_TRUE(editor.AddOrRemoveBaseFace(faces[1]));
  params->GetBaseFaces(listed, points);
  EXPECT_EQ(points[1].x, 0.0);
  EXPECT_EQ(points[2].y, 0.0);

  // Added as a group (faces listed keep their points, repeats go), the
  // list comes back in the faces' order.
  const MbCartPoint topPoint = points[0];
  editor.AddOrRemoveBaseFaces(true, {faces[5], faces[0], faces[0], faces[2]});
  params->GetBaseFaces(listed, points);
  EXPECT_EQ(listed, (InsulationRefList{ref(0), ref(1), ref(2), ref(4), ref(5)}));
  EXPECT_EQ(points[4].x, topPoint.x);
  EXPECT_EQ(points[0].x, 0.0);
  // Removed as a group; faces not listed are no matter.
  editor.AddOrRemoveBaseFaces(false, {faces[1], faces[3], faces[5]});
  params->GetBaseFaces(listed, points);
  EXPECT_EQ(listed, (InsulationRefList{ref(0), ref(2), ref(4)}));
  // A stored list with a repeat and out of order is written back in order
  // even when nothing of the group was listed.
  params->SetBaseFaces({ref(4), ref(0), ref(4)}, {MbCartPoint(1, 1), MbCartPoint(2, 2), MbCartPoint(3, 3)});
  editor.AddOrRemoveBaseFaces(false, {faces[3]});
  params->GetBaseFaces(listed, points);
  EXPECT_EQ(listed, (InsulationRefList{ref(0), ref(4)}));
  EXPECT_EQ(points[1].x, 3.0);  // the last one of a repeated face
  // Faces and points out of step: left alone.
  params->SetBaseFaces({ref(0), ref(4)}, {MbCartPoint(1, 1)});
  editor.AddOrRemoveBaseFaces(true, {faces[3]});
  params->GetBaseFaces(listed, points);
  EXPECT_EQ(listed.size(), 2u);

  // The faces a body insulation leaves bare, the same way.
  BodyInsulationEditor body(Manager(), false);
  ASSERT_TRUE(body.CreateNewObjectByConfig());
  body.GetBodyParam()->SetExFaces({ref(3), ref(1), ref(3)});
  body.AddOrRemoveExFaces(true, {faces[2], faces[1]});
  EXPECT_EQ(body.GetBodyParam()->GetExFaces(), (InsulationRefList{ref(1), ref(2), ref(3)}));
  body.AddOrRemoveExFaces(false, {faces[1], faces[5]});
  EXPECT_EQ(body.GetBodyParam()->GetExFaces(), (InsulationRefList{ref(2), ref(3)}));
  // A body that belongs to no profile has no section source.
  EXPECT_EQ(BodyInsulationEditor::GetAssortmentType(BodyOf(block)), at_Unknown);
  EXPECT_EQ(BodyInsulationEditor::GetAssortmentType(IBodyPtr()), at_Unknown);
}

TEST_F(InsulationEditorsTest, CreatingKeepsTheValuesUsedForTheNextInsulation) {
  const IModelObjectPtr block = Box(0, 0, 0, 100, 100, 100);
  const auto manager = Manager();
  auto config = std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig());
  BodyInsulationEditor editor(manager, false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  EXPECT_DOUBLE_EQ(editor.GetThick(), config->GetBodyInsulationParam().m_thick);
  editor.AddOrRemoveBody(BodyOf(block));
  editor.SetThick(80);
  editor.SetThickDir(itd_reverse);
  editor.SetInsulationType(L"Стеклянная вата");
  editor.SetInsulationMaterial(L"Плиты из стеклянного волокна");
  ASSERT_TRUE(editor.CreateObject());
  const BodyInsulationCfg& kept = config->GetBodyInsulationParam();
  EXPECT_DOUBLE_EQ(kept.m_thick, 80.0);
  EXPECT_EQ(kept.m_thickDir, itd_reverse);
  EXPECT_EQ(kept.m_material, L"Плиты из стеклянного волокна");
  EXPECT_DOUBLE_EQ(kept.m_density, 35.0);
  // They stay in this command's copy: the next command reads what the
  // document stores.
  auto next = std::dynamic_pointer_cast<FerrolanConfig>(Manager()->GetWorkConfig());
  EXPECT_DOUBLE_EQ(next->GetBodyInsulationParam().m_thick, BodyInsulationCfg().m_thick);

  // A build that fails leaves the configuration as the last one built.
  editor.SetCreateSpcObj(false);
  editor.SetThick(0.0);
  EXPECT_FALSE(editor.CreateObject());
  EXPECT_DOUBLE_EQ(kept.m_thick, 80.0);
  EXPECT_TRUE(config->m_metalStructParam.m_createSPCObject);
  editor.SetThick(60.0);
  ASSERT_TRUE(editor.CreateObject());
  EXPECT_DOUBLE_EQ(kept.m_thick, 60.0);
  EXPECT_FALSE(config->m_metalStructParam.m_createSPCObject);
}

// A contour schema whose table lists typesizes, none of them the profile's
// (a section added to the catalogue by hand): fitted to the profile it
// would give the schema's own default sizes, a layer made for another
// section, and the insulation is not made. The same schema given a row for
// the profile's typesize makes it.
TEST_F(InsulationEditorsTest, AProfileTheSchemasTableLacksGetsNoLayer) {
  MetalStructEditor profiles(Manager(), false);
  ASSERT_TRUE(profiles.CreateNewObjectByConfig());
  profiles.SetBuildingType(msb_Points);
  const IMetalStructObject3DParamPtr points(profiles.GetObjectParam(std::uint64_t{0}));
  points->SetPoint(true, MbCartPoint3D(0, 0, 0));
  points->SetPoint(false, MbCartPoint3D(2000, 0, 0));
  ASSERT_TRUE(profiles.CreateObject());
  const IModelObjectPtr angle(profiles.GetObjectByIndex(0));
  profiles.StopEditing();
  const IShapeTarsaParamPtr tarsa = points->GetTarsaParam();
  const auto section = tarsa ? mardune::UnpackSection(tarsa->GetPackedParams()) : std::nullopt;
  ASSERT_TRUE(section);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("schema_rows_" + std::to_string(::getpid()));
  const std::filesystem::path shipped = test_paths::PluginDir() / "Insulations" / "Contour";
  const struct {
    std::string typesize;
    bool made;
  } cases[] = {{"99Б9", false}, {Converters::ToUtf8(section->designation), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typesize);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(shipped / "IBeam.xml", folder / "IBeam.xml",
                               std::filesystem::copy_options::overwrite_existing);
    // The shipped I-beam schema with its rows replaced by one.
    std::string text = test_files::FileBytes(shipped / "IBeam.zfr");
    const std::size_t rows = text.find("<Row"), end = text.find("</Table>");
    ASSERT_TRUE(rows != std::string::npos && end != std::string::npos && rows < end);
    text.replace(rows, end - rows, "<Row typesize=\"" + c.typesize + "\">200 100 5.6 8.5</Row>\n  ");
    std::ofstream(folder / "IBeam.zfr") << text;
    const std::size_t before = document->GetTopPart()->GetModelObjects().size();
    ProfileInsulationEditor editor(Manager(), false);
    ASSERT_TRUE(editor.CreateNewObjectByConfig());
    editor.SetCurrentFileName((folder / "IBeam.zfr").wstring());
    editor.SetThick(20);
    ASSERT_TRUE(editor.AddOrRemoveProfile(BodyOf(angle)));
    EXPECT_EQ(editor.CreateObject(), c.made);
    EXPECT_EQ(document->GetTopPart()->GetModelObjects().size(), before + (c.made ? 1 : 0));
    editor.StopEditing();
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
