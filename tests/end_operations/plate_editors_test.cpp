// The editors of punctures, patches and unstitching where they guard against
// what they are handed: objects of another kind, empty objects, and the
// specification settings of a new patch.
#include <gtest/gtest.h>

#include "core/ObjectKinds.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ZelkorApplModel.h"
#include "operations/ed_PlateOperations.h"
#include "plugin_host.h"
#include "zkapi/construction.h"

namespace {

// Hands the puncture, patch and unstitch editors unsuitable objects directly, with no command
// running, and reads their parameters back to see what was stored. The tests call
// CreateNewObjectByConfig before they hand an editor anything, so there is a work object whose
// parameters can be read. Box supplies the plain solid that serves as the wrong kind in one test
// and as a valid body in another.
class PlateEditorsTest : public test_support::PluginHostFixture {
protected:
  IModelObjectPtr Box() {
    auto box = zkapi::CreateBoxObject(*document->GetTopPart(), MbCartPoint3D(0, 0, 0), MbVector3D(10, 100, 100));
    document->GetTopPart()->AddObject(box);
    return IModelObjectPtr(box);
  }
};

TEST_F(PlateEditorsTest, ThePatchTakesOnlyAPunctureThatCanBeClosed) {
  const IModelObjectPtr box = Box();
  PatchEditor editor(Manager(), false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  EXPECT_FALSE(PatchEditor::IsPatchablePuncture(nullptr));
  EXPECT_FALSE(PatchEditor::IsPatchablePuncture(box));
  // The setter must refuse the box itself, not rely on its caller having asked IsPatchablePuncture
  // first.
  EXPECT_FALSE(editor.SetPuncture(box));
  // A puncture that cuts nothing yet cannot be closed.
  PunctureEditor punctures(Manager(), false);
  ASSERT_TRUE(punctures.CreateNewObjectByConfig());
  EXPECT_FALSE(PatchEditor::IsPatchablePuncture(punctures.GetObjectByIndex(0)));
  // A reference whose object is 0 names nothing, so the refused box left no trace in the patch.
  EXPECT_EQ(editor.GetPatchParam()->GetPuncture().object, 0u);
}

TEST_F(PlateEditorsTest, ANewPatchTakesTheSpecificationSettingsItself) {
  const auto manager = Manager();
  auto config = std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig());
  PatchEditor editor(manager, false);
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  const std::uint32_t first = ISpcSynchronizeParamPtr(editor.GetObjectParam(std::uint64_t{0}))->GetSectionNum();
  // Changes the manager's own configuration between two creations: were first 1, the next patch
  // would have to read 6 while the earlier one stays at 1.
  config->GetSPCParam().m_sectionNum = first + 5;
  // The same editor keeps its earlier patch at index 0 and puts the new one at index 1.
  ASSERT_TRUE(editor.CreateNewObjectByConfig());
  EXPECT_EQ(ISpcSynchronizeParamPtr(editor.GetObjectParam(std::uint64_t{0}))->GetSectionNum(), first);
  EXPECT_EQ(ISpcSynchronizeParamPtr(editor.GetObjectParam(std::uint64_t{1}))->GetSectionNum(), first + 5);
}

TEST_F(PlateEditorsTest, EmptyObjectsAreIgnored) {
  const IModelObjectPtr box = Box();
  PunctureEditor punctures(Manager(), false);
  ASSERT_TRUE(punctures.CreateNewObjectByConfig());
  EXPECT_FALSE(punctures.AddOrRemoveCuttingObject(nullptr));
  EXPECT_FALSE(punctures.AddOrRemoveFormingObject(nullptr));
  // A box is cut, but forms no opening.
  EXPECT_TRUE(punctures.AddOrRemoveCuttingObject(ZelkorAppl::GetBodyObj(box)));
  EXPECT_FALSE(punctures.AddOrRemoveFormingObject(ZelkorAppl::GetBodyObj(box)));
  // Still one: the refused forming call neither added the box nor dropped it from the cut objects.
  EXPECT_EQ(punctures.GetPunctureParam()->GetCuttingObjects().size(), 1u);
  // The same body again is a removal, so true means the list changed, not that the body is now in
  // it.
  EXPECT_TRUE(punctures.AddOrRemoveCuttingObject(ZelkorAppl::GetBodyObj(box)));
  EXPECT_TRUE(punctures.GetPunctureParam()->GetCuttingObjects().empty());

  UnstitchEditor unstitch(Manager(), false);
  ASSERT_TRUE(unstitch.CreateNewObjectByConfig());
  EXPECT_FALSE(unstitch.AddOrRemoveUnstitchObject(nullptr));
  EXPECT_FALSE(unstitch.AddOrRemoveBorderObject(nullptr));
  EXPECT_TRUE(unstitch.AddOrRemoveUnstitchObject(ZelkorAppl::GetBodyObj(box)));
  // A second pick of the plate takes it off again.
  EXPECT_TRUE(unstitch.AddOrRemoveUnstitchObject(ZelkorAppl::GetBodyObj(box)));
  // Both picks returned true, so only the cleared reference shows that the second one released the
  // plate.
  EXPECT_EQ(unstitch.GetUnstitchParam()->GetPlate().object, 0u);
}

}  // namespace
