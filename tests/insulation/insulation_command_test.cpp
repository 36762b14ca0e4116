// The insulation commands where no session script reaches: an insulation
// stored with a layer on both sides (a configuration record may hold it)
// stays one when it is edited: its direction button is disabled and does
// nothing, and Enter rebuilds the layer on both sides.
#include <gtest/gtest.h>

#include "../profile_commands/commands_support.h"
#include "insulation/vp_Insulation.h"

namespace {

InsulationThickDirection StoredThickDir(const IModelObjectPtr& insulation) {
  return IBodyInsulationObjectParamPtr(IUserObject3DPtr(insulation)->GetParameterObject())->GetThickDir();
}

TEST(InsulationCommandTest, EditingALayerOnBothSidesKeepsItOnBothSides) {
  constexpr int kThickEdit = 13836, kDirectionButton = 13839;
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
  ASSERT_EQ(StoredThickDir(made), itd_both);

  auto edit = host.Start<BodyInsulationProcess>(ptCreateBodyInsulation, made);
  auto* editor = dynamic_cast<BodyInsulationEditor*>(edit->GetEditor().get());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetThickDir(), itd_both);
  const auto thick = host.Control(kThickEdit);
  ASSERT_TRUE(thick);
  EXPECT_FALSE(thick->GetAdditionalButtonEnabled(kDirectionButton));
  host.user->PressControl(kThickEdit, kDirectionButton);
  EXPECT_EQ(editor->GetThickDir(), itd_both);
  const auto entered = host.user->Enter();
  ASSERT_TRUE(entered.ok) << entered.error;
  host.user->Esc();
  EXPECT_EQ(StoredThickDir(made), itd_both);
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
