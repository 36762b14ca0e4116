// The insulation commands where no session script reaches: an insulation
// stored with a layer on both sides (a configuration record may hold it)
// is opened for editing as a layer on the normal side, whose direction
// button the user can then use.
#include <gtest/gtest.h>

#include "../profile_commands/commands_support.h"
#include "insulation/vp_Insulation.h"

namespace {

TEST(InsulationCommandTest, EditingALayerOnBothSidesMakesItANormalOne) {
  commands_test::CommandsHost host;
  const IModelObjectPtr block = host.AddBox({0, 0, 0}, {1000, 500, 200}, L"Block");
  {
    auto process = host.Start<BodyInsulationProcess>(ptCreateBodyInsulation);
    auto* editor = dynamic_cast<BodyInsulationEditor*>(process->GetEditor().get());
    ASSERT_NE(editor, nullptr);
    editor->SetThickDir(itd_both);
    ASSERT_TRUE(host.user->PickObject(block).ok);
    const auto entered = host.user->Enter();
    ASSERT_TRUE(entered.ok) << entered.error;
    host.user->Esc();
  }
  const IModelObjectPtr made(host.Objects().back());
  ASSERT_EQ(IBodyInsulationObjectParamPtr(IUserObject3DPtr(made)->GetParameterObject())->GetThickDir(), itd_both);

  auto edit = host.Start<BodyInsulationProcess>(ptCreateBodyInsulation, made);
  auto* editor = dynamic_cast<BodyInsulationEditor*>(edit->GetEditor().get());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetThickDir(), itd_normal);
  ASSERT_TRUE(host.user->PressControl(13836, 13839).ok);
  EXPECT_EQ(editor->GetThickDir(), itd_reverse);
  host.user->Esc();
}

// A pick the brush cannot copy from is refused with its reason and the pick
// goes on; an insulation of another kind is then taken.
TEST(InsulationCommandTest, TheBrushRefusesWhatIsNoInsulationAndGoesOn) {
  commands_test::CommandsHost host;
  const IModelObjectPtr block = host.AddBox({0, 0, 0}, {1000, 500, 200}, L"Block");
  host.Start<SurfaceInsulationProcess>(ptCreateSurfaceInsulation);
  ASSERT_TRUE(host.user->PickObject(host.Face(block, 5)).ok);
  ASSERT_TRUE(host.user->Enter().ok);
  host.user->Esc();
  const IModelObjectPtr source(host.Objects().back());

  auto process = host.Start<BodyInsulationProcess>(ptCreateBodyInsulation);
  ASSERT_TRUE(host.user->PickObject(block).ok);
  ASSERT_TRUE(host.user->PressButton(pbCopyProps).ok);
  const auto refused = host.user->PickObject(block);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.error, "the command copies no parameters from Block");
  EXPECT_TRUE(process->IsBrushRequested());
  ASSERT_TRUE(host.user->PickObject(source).ok);
  EXPECT_FALSE(process->IsBrushRequested());
  auto* editor = dynamic_cast<BodyInsulationEditor*>(process->GetEditor().get());
  ASSERT_NE(editor, nullptr);
  std::vector<std::wstring> bodies;
  editor->GetBodiesNames(bodies);
  EXPECT_EQ(bodies.size(), 1u);
  host.user->Esc();
}

}  // namespace
