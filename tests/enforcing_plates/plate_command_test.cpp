// The enforcing-plate commands in the host model: what a pick does in each
// state of the command, which panel controls show for which plate, and how
// a command ends.
#include <gtest/gtest.h>

#include "../profile_commands/commands_support.h"
#include "build_counter.h"
#include "enforcing_plates/EnforcePlateProcess.h"
#include "mardune/EnforcePlate.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SectionCatalogue.h"

using namespace commands_test;
using namespace enforce_ids;

namespace {

class PlateCommandTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Two slabs 140 apart (facing faces) and a wall standing on the lower one.
    lower = host.AddBox({0, 0, 0}, {400, 100, 10}, L"Lower");
    upper = host.AddBox({0, 0, 150}, {400, 100, 10}, L"Upper");
    wall = host.AddBox({400, 0, 10}, {10, 100, 140}, L"Wall");
  }
  // The face of a box with that outward normal.
  IModelObjectPtr FaceWithNormal(const IModelObjectPtr& box, const MbVector3D& normal) const {
    for (int i = 0; i < 6; ++i) {
      const IModelObjectPtr face = host.Face(box, i);
      const auto plane = zkapi::PlaneOfObject(face);
      if (plane && plane->GetAxisZ() * normal > 0.99) return face;
    }
    return {};
  }
  IModelObjectPtr LowerTop() const { return FaceWithNormal(lower, {0, 0, 1}); }
  IModelObjectPtr UpperUnder() const { return FaceWithNormal(upper, {0, 0, -1}); }
  IModelObjectPtr WallSide() const { return FaceWithNormal(wall, {-1, 0, 0}); }
  bool Visible(int id) const { return host.Control(id) && host.Control(id)->GetVisible(); }
  bool Enabled(int id) const { return host.Control(id) && host.Control(id)->GetEnabled(); }

  CommandsHost host;
  IModelObjectPtr lower, upper, wall;
};

}  // namespace

// Each pick of a face takes the next free base face; a second pick of a face
// releases it and the faces after it move up. The prompt and Enter follow.
TEST_F(PlateCommandTest, PicksTakeAndReleaseBaseFaces) {
  auto process = host.Start<StiffeningPlateProcess>(ptCreateStiffeningPlate);
  struct Step {
    IModelObjectPtr face;
    int faces;  // picked after the step
    int prompt;
    bool enter;
    const wchar_t* reason = nullptr;  // faces that make no plate: the prompt tells why
  };
  const Step steps[] = {
      {LowerTop(), 1, IDS_SPLATE_RECT_FACE2_PROMPT, false},
      {UpperUnder(), 2, IDS_SPLATE_CYL_CYL_LOC_KEYBOARD, true},
      {WallSide(), 3, IDS_SPLATE_CYL_CYL_LOC_KEYBOARD, true},
      // Released: the upper slab and the wall move up; a multi-angle rib needs
      // two facing faces, so there is no plate to create, and the prompt says so.
      {LowerTop(), 2, 18404, false, L": the form needs two facing base faces"},
      {UpperUnder(), 1, IDS_SPLATE_RECT_FACE2_PROMPT, false},
  };
  EXPECT_EQ(host.Prompt(), Text(IDS_SPLATE_RECT_FACE1_PROMPT));
  for (const Step& step : steps) {
    SCOPED_TRACE(step.faces);
    ASSERT_TRUE(host.user->PickObject(step.face).ok);
    const auto plate = process->Plate();
    int picked = 0;
    while (picked < 3 && plate->GetBaseFace(picked + 1)) ++picked;
    EXPECT_EQ(picked, step.faces);
    EXPECT_EQ(host.Prompt(), Text(step.prompt) + (step.reason ? step.reason : L""));
    EXPECT_EQ(host.EnterEnabled(), step.enter);
  }
  EXPECT_EQ(*process->Plate()->GetBaseFace(1), WallSide()->GetRef());
  // A point places the plate on flat faces: it is offered, and takes no base face.
  bool accepted = false;
  ASSERT_TRUE(host.user->HoverObject(host.AddPoint({0, 0, 0}, L"P"), accepted).ok);
  EXPECT_TRUE(accepted);
}

// The rectangle of the panel, of the menu and of the hot points: on two faces
// the rectangle on two faces, with a third face the one on three.
TEST_F(PlateCommandTest, TheRectangleFollowsTheThirdFace) {
  auto process = host.Start<StiffeningPlateProcess>(ptCreateStiffeningPlate);
  ASSERT_TRUE(host.user->PickObject(LowerTop()).ok);
  ASSERT_TRUE(host.user->PickObject(UpperUnder()).ok);
  ASSERT_TRUE(host.user->SetControl(kStiffeningForms, L"13203").ok);
  EXPECT_EQ(process->Plate()->GetForm(), spf_rect_spec_v1);
  ASSERT_TRUE(host.user->PickObject(WallSide()).ok);
  ASSERT_TRUE(host.user->Menu(CM_SPLATE_TRIANGLE).ok);
  EXPECT_EQ(process->Plate()->GetForm(), spf_triangle);
  ASSERT_TRUE(host.user->Menu(CM_SPLATE_RECTANGLE).ok);
  EXPECT_EQ(process->Plate()->GetForm(), spf_rect_spec_v2);
  EXPECT_EQ(host.ControlText(kStiffeningForms), L"13203");
  // Hot point 13 is "a" of the rectangle on three faces, 10 that of the one on two.
  ASSERT_TRUE(host.user->SetHotPoint(13, 44).ok);
  EXPECT_EQ(process->Plate()->GetVariables(spf_rect_spec_v2).at(L"a"), 44);
  EXPECT_NE(process->Plate()->GetVariables(spf_rect_spec_v1).at(L"a"), 44);
  EXPECT_FALSE(host.user->SetHotPoint(10, 55).ok);  // not the form in force: not shown
}

// Panel rules: no angle between facing flat faces; the thickness from a
// catalogue sheet is not typed; the knee plate's chamfers for the forms that
// have them; symmetry and the change-direction key.
TEST_F(PlateCommandTest, PanelRules) {
  {
    auto process = host.Start<StiffeningPlateProcess>(ptCreateStiffeningPlate);
    EXPECT_FALSE(Visible(kAngle));
    ASSERT_TRUE(host.user->PickObject(LowerTop()).ok);
    ASSERT_TRUE(host.user->PickObject(UpperUnder()).ok);
    EXPECT_TRUE(Visible(kOffset));
    EXPECT_FALSE(Visible(kAngle));
    EXPECT_TRUE(Enabled(kThickness));
    ASSERT_TRUE(host.user->SetControl(kSymmetry, L"on").ok);
    EXPECT_EQ(process->Plate()->GetThickDir(), spbd_both);
    // The change-direction key walks the faces' direction flags round and back.
    const std::pair<bool, bool> flags[] = {{true, false}, {true, true}, {false, true}, {false, false}};
    for (const auto& [first, second] : flags) {
      process->ChangeDirection();
      EXPECT_EQ(process->Plate()->GetDirectionFlag(1), first);
      EXPECT_EQ(process->Plate()->GetDirectionFlag(2), second);
    }
    EXPECT_EQ(process->Plate()->GetThickDir(), spbd_both);
    ASSERT_TRUE(process->Editor().ApplyTarsaParam(
        mardune::PackSection(*mardune::SectionCatalogue::OfModule(GetFerrolanResModule())
                                  ->Find(L"GOST 19903-2015", L"12"))));
    process->UpdateControls();
    // The sheet gives the thickness, which stays editable.
    EXPECT_TRUE(Enabled(kThickness));
    EXPECT_EQ(host.ControlText(kThickness), L"12");
    host.user->Esc();
  }
  auto knee = host.Start<KneePlateProcess>(ptCreateKneePlate);
  ASSERT_TRUE(host.user->PickObject(WallSide()).ok);
  ASSERT_TRUE(host.user->PickObject(LowerTop()).ok);
  const std::pair<int, bool> forms[] = {{30004, true},  {30006, true}, {30008, true},
                                        {30029, true}, {30010, false}, {30012, false}};
  for (const auto& [button, chamfers] : forms) {
    ASSERT_TRUE(host.user->SetControl(kKneeForms, std::to_wstring(button)).ok);
    EXPECT_EQ(Enabled(kChamfer1), chamfers) << button;
    EXPECT_EQ(Enabled(kChamfer2), chamfers) << button;
  }
  EXPECT_FALSE(Visible(kAngle));  // a knee at a corner stands as its faces say
  // The flange check box only on form 1; on another form it keeps its state
  // and the flange tab's controls hide.
  ASSERT_TRUE(host.user->SetControl(kKneeForms, L"30004").ok);
  {
    // The check box previews the plate with its flange once, not once more
    // after the kind's own refresh.
    test_support::BuildCounter counter({mardune::kKneePlateKind});
    ASSERT_TRUE(host.user->SetControl(kFlange, L"on").ok);
    int builds = 0;
    for (const auto& [object, count] : counter.Take()) builds += count;
    EXPECT_LE(builds, 1);
  }
  EXPECT_TRUE(Visible(kFlangeWidth));
  EXPECT_FALSE(Visible(kCutForm));  // no cut asked for
  ASSERT_TRUE(host.user->SetControl(kKneeForms, L"30006").ok);
  EXPECT_FALSE(Enabled(kFlange));
  EXPECT_TRUE(knee->Plate()->GetFlange().use);
  EXPECT_FALSE(Visible(kFlangeWidth));
}

// Enter creates the plate and a creating command goes on with a new one;
// Esc creates nothing; an edited plate ends the command.
TEST_F(PlateCommandTest, EndingTheCommand) {
  auto process = host.Start<KneePlateProcess>(ptCreateKneePlate);
  ASSERT_TRUE(host.user->PickObject(WallSide()).ok);
  ASSERT_TRUE(host.user->PickObject(LowerTop()).ok);
  ASSERT_TRUE(host.user->Enter().ok);
  EXPECT_EQ(host.Objects().size(), 4u);
  EXPECT_TRUE(host.user->Running());
  EXPECT_FALSE(process->Plate()->GetBaseFace(1));  // the next plate has its faces to pick
  EXPECT_FALSE(host.EnterEnabled());
  host.user->Esc();
  EXPECT_FALSE(host.user->Running());
  EXPECT_EQ(host.Objects().size(), 4u);

  // The brush from the knee plate made gives the next one its values, not its faces.
  auto next = host.Start<KneePlateProcess>(ptCreateKneePlate);
  ASSERT_TRUE(host.user->PickObject(UpperUnder()).ok);
  ASSERT_TRUE(host.user->PickObject(WallSide()).ok);
  {
    const IModelObjectPtr made(host.Objects().back());
    KneePlateEditor editor(host.Manager(), true);
    editor.AddObject(made);
    editor.SetForm(spf_knee_form5);
    ASSERT_TRUE(editor.CreateObject());
    editor.StopEditing();
    ASSERT_TRUE(next->BrushObject(made));
  }
  EXPECT_EQ(next->Plate()->GetForm(), spf_knee_form5);
  EXPECT_EQ(*next->Plate()->GetBaseFace(1), UpperUnder()->GetRef());
  host.user->Esc();

  auto edit = host.Start<KneePlateProcess>(ptCreateKneePlate, IModelObjectPtr(host.Objects().back()));
  ASSERT_TRUE(host.user->SetControl(kThickness, L"16").ok);
  ASSERT_TRUE(host.user->Enter().ok);
  EXPECT_FALSE(host.user->Running());
  EXPECT_EQ(host.Objects().size(), 4u);
  EXPECT_EQ(mardune::EnforcePlateRecord::Of(IAPIObjectPtr(host.Objects().back()))->GetThickness(), 16);
}

// The plate's mass, material and properties are written after its build and
// are none of what its build reads (its sizes are): a later command's end,
// which builds again the objects changed meanwhile, leaves the plate as it is
// built, while a changed size is built again.
TEST_F(PlateCommandTest, WhatIsWrittenAfterTheBuildMakesNoPlateDue) {
  host.Start<KneePlateProcess>(ptCreateKneePlate);
  ASSERT_TRUE(host.user->PickObject(WallSide()).ok);
  ASSERT_TRUE(host.user->PickObject(LowerTop()).ok);
  ASSERT_TRUE(host.user->Enter().ok);
  host.user->Esc();
  const SmartPtr<zkhost::HostUserObject> plate = host.Objects().back();
  test_support::BuildCounter counter({mardune::kKneePlateKind});
  { const TreeNeedRebuildUtil rebuild(IZelkorDocument3DPtr(host.document), true); }
  EXPECT_TRUE(counter.Take().empty());

  auto record = mardune::EnforcePlateRecord::Of(IAPIObjectPtr(plate));
  ASSERT_TRUE(record);
  const auto sizes = record->GetVariables(record->GetForm());
  ASSERT_FALSE(sizes.empty());
  {
    const TreeNeedRebuildUtil rebuild(IZelkorDocument3DPtr(host.document), true);
    record->SetVariableValue(record->GetForm(), sizes.begin()->first, sizes.begin()->second + 10.0);
  }
  EXPECT_EQ(counter.Take(), (std::map<std::uint32_t, int>{{plate->GetId(), 1}}));
}
