// The command from a point along a vector: its states, the default axis and
// its change, the panel's rules for the length kinds and the two variants,
// the moves of the two manipulators (drags and typed values, the refused
// ones), their visibility, and the lengths up to an object.
#include "commands_support.h"

namespace commands_test {
namespace {

using Proc = MetalStructByPointAndVector;
using namespace vector_ids;

struct PointVector : CommandsHost {
  std::shared_ptr<Proc> Begin(IModelObjectPtr edited = {}) { return Start<Proc>(ptMetalStructByPointAndVector, edited); }
};

TEST(PointVector, ANewProfileStartsAlongTheConfiguredAxis) {
  PointVector host;
  auto command = host.Begin();
  auto params = Profile0(*command);
  EXPECT_EQ(command->GetProcessState(), mpvs_pt);
  EXPECT_EQ(host.Prompt(), Text(IDS_SET_PLACE));
  EXPECT_TRUE(params->GetDirection().IsSame({0, 0, 1}));
  EXPECT_EQ(host.ControlText(kDirectionEdit), L"Axis Z");
  EXPECT_DOUBLE_EQ(params->GetVectorLength(), 200);  // the configuration's length
  EXPECT_FALSE(host.EnterEnabled());
  // The cursor drags the start point; a click defines it.
  host.MoveCursor({10, 20, 0});
  EXPECT_TRUE(params->GetPoint(true).IsSame({10, 20, 0}));
  EXPECT_FALSE(params->GetPointDefined(true));
  ASSERT_TRUE(host.user->PickPoint({10, 20, 0}).ok);
  EXPECT_EQ(command->GetProcessState(), mpvs_undefCompl);
  EXPECT_TRUE(host.EnterEnabled());
  EXPECT_NEAR(params->GetLength(), 200, 1e-9);
}

TEST(PointVector, ChangeDirectionCyclesTheAxesAndTheNextProfileFollows) {
  PointVector host;
  auto command = host.Begin();
  auto params = Profile0(*command);
  const std::pair<MbVector3D, std::wstring> steps[] = {{{1, 0, 0}, L"Axis X"}, {{0, 1, 0}, L"Axis Y"},
                                                      {{0, 0, 1}, L"Axis Z"}, {{1, 0, 0}, L"Axis X"}};
  for (const auto& [direction, name] : steps) {
    command->ChangeDirection();
    EXPECT_TRUE(params->GetDirection().IsSame(direction)) << std::string(name.begin(), name.end());
    EXPECT_EQ(host.ControlText(kDirectionEdit), name);
  }
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  ASSERT_TRUE(host.user->Enter().ok);
  // The profile made next starts along X, the last axis chosen.
  EXPECT_TRUE(Profile0(*command)->GetDirection().IsSame({1, 0, 0}));
}

TEST(PointVector, LengthKindsShowTheirControls) {
  PointVector host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PressControl(kLengthType, mslt_ToObject).ok);
  EXPECT_EQ(command->GetProcessState(), mpvs_refBoundaryObj1);
  EXPECT_TRUE(host.Control(kBoundary1)->GetVisible());
  EXPECT_FALSE(host.Control(creation_ids::kLength)->GetEnabled());
  EXPECT_FALSE(host.Control(kSymmetric)->GetVisible());
  ASSERT_TRUE(host.user->PressControl(kLengthType, mslt_ByDistance).ok);
  EXPECT_EQ(command->GetProcessState(), mpvs_pt);
  EXPECT_FALSE(host.Control(kBoundary1)->GetVisible());
  EXPECT_TRUE(host.Control(creation_ids::kLength)->GetEnabled());
  // Symmetric: no second direction, no length-direction button.
  ASSERT_TRUE(host.user->SetControl(kSymmetric, L"1").ok);
  EXPECT_FALSE(host.Control(kSecondDirection)->GetVisible());
  EXPECT_FALSE(host.Control(creation_ids::kLength)->GetAdditionalButtonVisible(kLengthDirectionButton));
  ASSERT_TRUE(host.user->SetControl(kSymmetric, L"0").ok);
  // A second direction: its kind, length and caption appear.
  ASSERT_TRUE(host.user->SetControl(kSecondDirection, L"1").ok);
  EXPECT_TRUE(host.Control(kLengthType2)->GetVisible());
  EXPECT_TRUE(host.Control(kLength2)->GetVisible());
  EXPECT_FALSE(host.Control(kBoundary2)->GetVisible());
  EXPECT_EQ(host.Control(creation_ids::kLength)->GetCaption(), Text(IDS_DISTANCE));
  ASSERT_TRUE(host.user->PressControl(kLengthType2, mslt_ToObject).ok);
  EXPECT_EQ(command->GetProcessState(), mpvs_refBoundaryObj2);
  EXPECT_TRUE(host.Control(kBoundary2)->GetVisible());
}

// One move of a manipulator: the lengths and flags before, the drag along
// the profile (+: with the direction of the manipulator) or the typed value,
// and what must follow.
struct Move {
  const char* name;
  bool symmetric;
  bool second;
  int manipulator;
  double drag;   // mm along the manipulator's direction; 0 for a typed value
  double typed;  // the value typed into the Z edit
  double length, secondLength;
  bool lenDir;
  double wantLength, wantSecond;
  bool wantLenDir;
};

TEST(PointVector, ManipulatorMoves) {
  const Move cases[] = {
      {"plain drag", false, false, kEndManipulator, 300, 0, 1000, 0, false, 1300, 0, false},
      {"plain drag against the flag", false, false, kEndManipulator, 300, 0, 1000, 0, true, 700, 0, true},
      {"plain drag past the start", false, false, kEndManipulator, -1500, 0, 1000, 0, false, 500, 0, true},
      {"plain drag to zero keeps", false, false, kEndManipulator, -1000, 0, 1000, 0, false, 1000, 0, false},
      {"plain typed", false, false, kEndManipulator, 0, 250, 1000, 0, false, 250, 0, false},
      {"plain typed negative turns", false, false, kEndManipulator, 0, -250, 1000, 0, false, 250, 0, true},
      {"symmetric drag doubles", true, false, kBeginManipulator, 100, 0, 1000, 0, false, 1200, 0, false},
      {"symmetric drag below zero keeps", true, false, kEndManipulator, -600, 0, 1000, 0, false, 1000, 0, false},
      {"symmetric typed", true, false, kEndManipulator, 0, 400, 1000, 0, false, 400, 0, false},
      {"symmetric typed negative refused", true, false, kEndManipulator, 0, -400, 1000, 0, false, 1000, 0, false},
      {"second drag of the begin", false, true, kBeginManipulator, 200, 0, 1000, 300, false, 1000, 500, false},
      {"second drag of the end", false, true, kEndManipulator, -200, 0, 1000, 300, false, 800, 300, false},
      {"second drag below zero keeps", false, true, kBeginManipulator, -400, 0, 1000, 300, false, 1000, 300, false},
      {"second typed", false, true, kBeginManipulator, 0, 150, 1000, 300, false, 1000, 150, false},
      {"second typed negative refused", false, true, kBeginManipulator, 0, -150, 1000, 300, false, 1000, 300, false},
  };
  for (const Move& c : cases) {
    PointVector host;
    auto command = host.Begin();
    ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
    auto params = Profile0(*command);
    params->SetSymmetric(c.symmetric);
    params->SetSecondDirection(c.second);
    params->SetVectorLength(c.length);
    params->SetSecondLength(c.secondLength);
    params->SetLenDir(c.lenDir);
    // The direction is +Z; the begin manipulator looks the other way.
    const double sign = c.manipulator == kBeginManipulator ? -1.0 : 1.0;
    if (c.typed != 0) {
      command->CreateManipulatorEdit(c.manipulator, zkMPAxisZ);
      command->ChangeManipulatorValue(c.manipulator, c.typed);
    } else {
      command->MoveManipulator(c.manipulator, 0, 0, sign * c.drag, 0, false);
    }
    EXPECT_DOUBLE_EQ(params->GetVectorLength(), c.wantLength) << c.name;
    EXPECT_DOUBLE_EQ(params->GetSecondLength(), c.wantSecond) << c.name;
    EXPECT_EQ(params->GetLenDir(), c.wantLenDir) << c.name;
  }
}

TEST(PointVector, ManipulatorsShowAsTheLengthsAllow) {
  struct Case {
    bool symmetric, second;
    MetalStructLengthType kind, kind2;
    bool end, begin;
  };
  for (const Case& c : {Case{false, false, mslt_ByDistance, mslt_ByDistance, true, false},
                        Case{false, false, mslt_ThroughAll, mslt_ByDistance, false, false},
                        Case{true, false, mslt_ByDistance, mslt_ByDistance, true, true},
                        Case{false, true, mslt_ByDistance, mslt_ByDistance, true, true},
                        Case{false, true, mslt_ByDistance, mslt_ToObject, true, false}}) {
    PointVector host;
    auto command = host.Begin();
    ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
    auto params = Profile0(*command);
    params->SetSymmetric(c.symmetric);
    params->SetSecondDirection(c.second);
    params->SetLengthType(false, c.kind);
    params->SetLengthType(true, c.kind2);
    command->ShowPhantom(false);
    EXPECT_EQ(command->IsManipulatorVisible(kEndManipulator), c.end);
    EXPECT_EQ(command->IsManipulatorVisible(kBeginManipulator), c.begin);
    EXPECT_DOUBLE_EQ(command->GetManipulatorStep(kEndManipulator), c.symmetric ? 0.5 : 1.0);
  }
  // While the start point is picked no handle shows.
  PointVector host;
  auto command = host.Begin();
  command->ShowPhantom(false);
  EXPECT_FALSE(command->IsManipulatorVisible(kEndManipulator));
}

TEST(PointVector, AClickOnAHandleAsksForANewDirection) {
  PointVector host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  command->ClickManipulatorPrimitive(kEndManipulator, zkMPAxisZ);
  EXPECT_EQ(command->GetProcessState(), mpvs_tangent);
  EXPECT_EQ(command->GetHint(), Text(IDS_DIRECTION_OBJECT_HINT));
}

TEST(PointVector, LengthsUpToAFaceAPointAndThroughAll) {
  PointVector host;
  auto box = host.AddBox({-500, -500, 1000}, {1000, 1000, 400}, L"Slab");
  auto target = host.AddPoint({0, 0, 3000}, L"Target");
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  auto params = Profile0(*command);

  ASSERT_TRUE(host.user->PressControl(kLengthType, mslt_ToNearestSurface).ok);
  EXPECT_NEAR(params->GetVectorLength(), 1000, 1e-3);
  ASSERT_TRUE(host.user->PressControl(kLengthType, mslt_ThroughAll).ok);
  EXPECT_NEAR(params->GetVectorLength(), 1400, 1e-3);
  ASSERT_TRUE(host.user->PressControl(kLengthType, mslt_ToObject).ok);
  ASSERT_TRUE(host.user->PickObject(target).ok);
  EXPECT_NEAR(params->GetVectorLength(), 3000, 1e-6);
  EXPECT_EQ(host.ControlText(kBoundary1), L"Target");
  // A face that the line misses leaves the length.
  ASSERT_TRUE(host.user->PressControl(kBoundary1, 0).ok);
  (void)box;
  EXPECT_TRUE(host.EnterEnabled());
  ASSERT_TRUE(host.user->Enter().ok);
  EXPECT_TRUE(host.Objects().back()->IsValid());
}

TEST(PointVector, AReEditStartsCompleteAndKeepsTheVariant) {
  PointVector host;
  {
    auto command = host.Begin();
    ASSERT_TRUE(host.user->SetControl(creation_ids::kLength, L"800").ok);
    ASSERT_TRUE(host.user->SetControl(kSymmetric, L"1").ok);
    ASSERT_TRUE(host.user->PickPoint({100, 0, 0}).ok);
    ASSERT_TRUE(host.user->Enter().ok);
    ASSERT_TRUE(host.user->Esc().ok);
  }
  auto profile = host.Objects().back();
  auto command = host.Begin(IModelObjectPtr(profile));
  EXPECT_EQ(command->GetProcessState(), mpvs_undefCompl);
  EXPECT_TRUE(SmartPtr<zkapi::IPropertyCheckBox>(host.Control(kSymmetric))->GetChecked());
  EXPECT_EQ(host.ControlText(creation_ids::kLength), L"800");
  ASSERT_TRUE(host.user->Enter().ok);
  EXPECT_FALSE(host.user->Running());
  auto params = IMetalStructObject3DParamPtr(profile->GetParameterObject());
  EXPECT_NEAR(params->GetLength(), 800, 1e-9);
  // Symmetric about the start point.
  EXPECT_TRUE(params->GetPathCurve()->GetLimitPoint(1).IsSame({100, 0, -400}, 1e-6));
}

}  // namespace
}  // namespace commands_test
