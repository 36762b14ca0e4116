// The unstitch command's answers to the clicks the host sends it.
#include <gtest/gtest.h>

#include "../profile_commands/commands_support.h"
#include "operations/ed_PlateOperations.h"
#include "operations/vp_PlateOperations.h"

using namespace commands_test;

namespace {

// The click of the plate takes it and goes on to the borders, yet answers
// false; every click while borders are picked is taken, one over nothing
// too (it changes nothing); the plate clicked again (back to picking it)
// goes.
TEST(UnstitchCommand, ClicksOfThePlateAndOfTheBorders) {
  CommandsHost host;
  const IModelObjectPtr plate = host.AddBox(MbCartPoint3D(0, 0, 0), MbVector3D(300, 300, 10), L"Plate");
  const IModelObjectPtr cutter = host.AddBox(MbCartPoint3D(50, -200, -50), MbVector3D(10, 400, 100), L"Cutter");
  auto process = host.Start<CreateUnstitchProcess>(ptCreateUnstitch);
  // A click as the host sends it: the cursor over the object (none: over
  // empty space), then the button.
  const auto click = [&](const IModelObjectPtr& object) {
    bool accepted = false;
    EXPECT_TRUE((object ? host.user->HoverObject(object, accepted) : host.user->HoverPoint({900, 900, 0})).ok);
    return static_cast<BaseProcess&>(*process).MouseDown(1, 0, 0);
  };
  const auto params = [&] {
    return std::dynamic_pointer_cast<UnstitchEditor>(process->GetSharedUnstitchEditor())->GetUnstitchParam();
  };
  const auto borders = [&] { return params()->GetBorders().size(); };

  EXPECT_FALSE(click(IModelObjectPtr()));  // nothing to take as the plate
  EXPECT_EQ(process->GetState(), uss_plate);
  EXPECT_FALSE(click(plate));
  EXPECT_EQ(process->GetState(), uss_borders);
  EXPECT_TRUE(click(cutter));
  EXPECT_EQ(borders(), 1u);
  EXPECT_TRUE(click(IModelObjectPtr()));
  EXPECT_EQ(borders(), 1u);
  EXPECT_TRUE(click(cutter));
  EXPECT_EQ(borders(), 0u);
  process->SetProcessState(uss_plate);
  EXPECT_FALSE(click(plate));
  EXPECT_EQ(params()->GetPlate().object, 0u);
  EXPECT_EQ(process->GetState(), uss_plate);
}

}  // namespace
