// Hole groups and fastening elements in the host model: the grid of hole
// centres, the hole-group editor's values and drilled list, and the kits of
// the fastening-element editor.
#include <cmath>
#include <memory>

#include "dispatch_support.h"
#include "holes_fastenings/FasteningElementEditor.h"
#include "holes_fastenings/HoleGroupEditor.h"
#include "mardune/ShapeMng.h"
#include "zkapi/construction.h"

namespace dispatch_test {
namespace {

TEST(HoleGrid, CountsStepsAndSchemes) {
  struct Case {
    std::uint32_t n1, n2;
    GridScheme scheme;
    GridStepMode mode1;
    std::size_t count;
    double lastX, lastY;  // the last centre
  };
  const Case cases[] = {
      {1, 1, gs_standart, gm_neighbor, 1, 0, 0},
      {3, 2, gs_standart, gm_neighbor, 6, 100, 40},
      {3, 2, gs_standart, gm_outer, 6, 50, 40},  // 50 between the outer holes of three
      {4, 4, gs_without_inner, gm_neighbor, 12, 150, 120},
      {4, 4, gs_along_axes, gm_neighbor, 7, 0, 120},
      {3, 3, gs_chess1, gm_neighbor, 5, 100, 80},
      {3, 3, gs_chess2, gm_neighbor, 4, 50, 80},
      {0, 2, gs_standart, gm_neighbor, 2, 0, 40},  // a count of 0 counts 1
  };
  for (const Case& c : cases) {
    HoleGrid grid;
    grid.n1 = c.n1;
    grid.n2 = c.n2;
    grid.step1 = 50;
    grid.step2 = 40;
    grid.mode1 = c.mode1;
    grid.scheme = c.scheme;
    const auto points = GridPoints(grid);
    SCOPED_TRACE(testing::Message() << c.n1 << "x" << c.n2 << " scheme " << c.scheme);
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), c.count);
    EXPECT_NEAR(points->back().x, c.lastX, 1e-9);
    EXPECT_NEAR(points->back().y, c.lastY, 1e-9);
  }
}

TEST(HoleGrid, ExcludedPointsTurnsAndBounds) {
  HoleGrid grid;
  grid.n1 = grid.n2 = 2;
  grid.excluded = {GridPointIndex(1, 1)};
  grid.incline = 90;
  grid.axisDir2 = true;
  auto points = GridPoints(grid);
  ASSERT_TRUE(points && points->size() == 3u);
  EXPECT_NEAR((*points)[1].x, 0, 1e-9);   // axis 1 turned to Y
  EXPECT_NEAR((*points)[1].y, 50, 1e-9);
  EXPECT_NEAR((*points)[2].x, 50, 1e-9);  // axis 2, at 180 degrees and reversed, runs along +X
  EXPECT_EQ(ClampGridCount(-1), 1u);
  EXPECT_EQ(ClampGridCount(70000), 65535u);
  grid.step1 = 0;
  std::wstring error;
  EXPECT_FALSE(GridPoints(grid, &error));
  EXPECT_FALSE(error.empty());
  grid.step1 = 50;
  grid.n1 = grid.n2 = 65535;  // 4e9 holes are refused, not laid out
  EXPECT_FALSE(GridPoints(grid, &error));
}

class HoleEditorTest : public PluginTest {
protected:
  ShapeMngPtr Manager() { return CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part)); }
  IBodyPtr Box(double z) {
    auto box = zkapi::CreateBoxObject(*part->GetWorkPart(), MbCartPoint3D(0, 0, z), MbVector3D(100, 100, 10));
    part->GetWorkPart()->AddObject(box);
    for (const auto& body : IFeaturePtr(box)->GetResultBodies())
      if (body) return body;
    return {};
  }
};

TEST_F(HoleEditorTest, NewGroupValuesAndTheDrilledList) {
  HoleGroupEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  EXPECT_EQ(editor.GetDiameter(), 12);
  EXPECT_EQ(RecordDouble(editor.Record(), hole_keys::kChamferAngle, 0), 45);
  EXPECT_FALSE(editor.SetDiameter(0));
  EXPECT_FALSE(editor.SetDiameter(-3));
  EXPECT_FALSE(editor.SetStepVal1(0));
  EXPECT_EQ(editor.GetDiameter(), 12);
  editor.SetN1(-5);
  editor.SetN2(1LL << 33);
  EXPECT_EQ(editor.GetN1(), 1u);
  EXPECT_EQ(editor.GetN2(), 65535u);

  const IBodyPtr a = Box(0), b = Box(20), c = Box(40);
  editor.AddRemoveObject(a);
  editor.AddRemoveObject(b);
  editor.AddRemoveObject(c);
  editor.AddRemoveObject(b);  // off again; the others keep their order
  EXPECT_EQ(editor.GetDrilled(), (std::vector<zkapi::ObjectRef>{a->GetRef(), c->GetRef()}));
  EXPECT_EQ(editor.GetAssociationObjectIndex(c), 1u);
  EXPECT_EQ(editor.GetAssociationObjectIndex(b), static_cast<std::size_t>(-1));
  EXPECT_FALSE(editor.RemoveBaseObjectByIndex(-1));
  EXPECT_FALSE(editor.RemoveBaseObjectByIndex(2));
  EXPECT_TRUE(editor.RemoveBaseObjectByIndex(0));
  EXPECT_EQ(editor.GetDrilled(), (std::vector<zkapi::ObjectRef>{c->GetRef()}));
  editor.StopEditing();
}

TEST_F(HoleEditorTest, WithoutAGroupTheValuesAreZero) {
  HoleGroupEditor editor(Manager(), true);
  EXPECT_EQ(editor.GetDiameter(), 0);
  EXPECT_EQ(editor.GetN1(), 0u);
  EXPECT_EQ(editor.GetGridScheme(), gs_Unknown);
  EXPECT_FALSE(editor.SetDiameter(20));
  editor.AddRemoveObject(Box(0));
  EXPECT_TRUE(editor.GetDrilled().empty());
}

TEST_F(HoleEditorTest, KitsOfTheFasteningEditor) {
  FasteningElementEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  ASSERT_EQ(editor.GetKits().size(), 4u);
  // Deleting: the last kit and a current index outside the list are refused.
  FerrolanConfigPtr config = editor.GetWorkConfig();
  config->GetFasteningParam().m_currentKit = 7;
  EXPECT_FALSE(editor.DeleteCurrentKit());
  EXPECT_EQ(editor.GetKits().size(), 4u);
  ASSERT_TRUE(editor.SetCurrentKit(3));
  EXPECT_TRUE(editor.DeleteCurrentKit());  // the last of four: the one before becomes current
  EXPECT_EQ(editor.GetCurrentKit(), 2u);
  while (editor.GetKits().size() > 1) EXPECT_TRUE(editor.DeleteCurrentKit());
  EXPECT_FALSE(editor.DeleteCurrentKit());
  EXPECT_EQ(editor.GetKits().size(), 1u);

  // Default names: the first free counter, letter case ignored.
  FasteningSet kit = editor.GetKits().front();
  const std::wstring format = LoadStr(IDS_FASTENING_DEFAULT_NAME);
  kit.setName = ZelkorAppl::FormatText(format, {1LL});
  editor.AddKit(kit);
  kit.setName = ZelkorAppl::FormatText(format, {3LL});
  for (auto& ch : kit.setName) ch = static_cast<wchar_t>(std::towupper(ch));
  editor.AddKit(kit);
  EXPECT_EQ(editor.CalcDefaultKitName(), ZelkorAppl::FormatText(format, {2LL}));
  // Without a hole group no parts are chosen.
  EXPECT_FALSE(editor.UpdateFasteningSetByHoles());
  editor.StopEditing();
}

TEST(FasteningThread, ThreadDiameterOfAHole) {
  // The rule as stated: 2 mm less below 20 mm, else 3 mm less.
  const std::pair<double, double> cases[] = {{18, 16}, {14, 12}, {20, 17}, {22, 19}, {23, 20}, {27, 24}};
  for (const auto& [hole, thread] : cases) EXPECT_EQ(FasteningElementEditor::ThreadDiameterOfHole(hole), thread) << hole;
}

}  // namespace
}  // namespace dispatch_test
