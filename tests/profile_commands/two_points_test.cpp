// The command between two points: its states as points are picked, cleared
// and preselected, the texts of its point edits and hints, the Enter rule,
// the Ctrl-rotation, the re-edit of a profile, and the creation base's rules
// that show through it (locks of a positioning profile, the weight centre,
// the change handlers, the cursor text).
#include <cmath>
#include <cwctype>
#include <numbers>

#include "commands_support.h"
#include "mardune/ZelkorApplGeometry.h"

namespace commands_test {
namespace {

using Proc = MetalStructByTwoPointsProc;

struct TwoPoints : CommandsHost {
  std::shared_ptr<Proc> Begin() { return Start<Proc>(ptMetalStructByTwoPoints); }
};

TEST(TwoPoints, ClicksDefineBeginThenEndAndEnterFollows) {
  TwoPoints host;
  auto command = host.Begin();
  EXPECT_EQ(command->GetProcessState(), m2ps_firstPoint);
  EXPECT_EQ(host.Prompt(), Text(IDS_SET_REF_POINT));
  EXPECT_TRUE(host.IsPickField(two_points_ids::kBeginPoint));
  EXPECT_FALSE(host.EnterEnabled());

  ASSERT_TRUE(host.user->PickPoint({100, 200, 0}).ok);
  auto params = Profile0(*command);
  EXPECT_EQ(command->GetProcessState(), m2ps_secondPoint);
  EXPECT_TRUE(params->GetPointDefined(true));
  // The end point waits at the click, not defined yet.
  EXPECT_FALSE(params->GetPointDefined(false));
  EXPECT_TRUE(params->GetPoint(false).IsSame({100, 200, 0}));
  EXPECT_TRUE(host.IsPickField(two_points_ids::kEndPoint));
  EXPECT_FALSE(host.EnterEnabled());

  ASSERT_TRUE(host.user->PickPoint({100, 200, 3000}).ok);
  EXPECT_EQ(command->GetProcessState(), m2ps_undefineCompl);
  EXPECT_TRUE(host.EnterEnabled());
  EXPECT_EQ(host.ControlText(two_points_ids::kBeginPoint), L"X = 100 Y = 200 Z = 0");

  ASSERT_TRUE(host.user->Enter().ok);
  ASSERT_EQ(host.Objects().size(), 1u);
  EXPECT_EQ(host.Objects()[0]->GetTypeNumber(), 996);
  EXPECT_TRUE(host.Objects()[0]->IsValid());
  // The command goes on with a fresh profile: both points undefined again.
  EXPECT_EQ(command->GetProcessState(), m2ps_firstPoint);
  EXPECT_FALSE(Profile0(*command)->GetPointDefined(true));
  EXPECT_FALSE(host.EnterEnabled());
}

TEST(TwoPoints, MovingTheCursorMovesTheUndefinedPointOnly) {
  TwoPoints host;
  auto command = host.Begin();
  auto params = Profile0(*command);
  host.MoveCursor({5, 5, 0});
  EXPECT_FALSE(params->GetPointDefined(true));
  EXPECT_TRUE(params->GetPoint(true).IsSame({5, 5, 0}));
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  host.MoveCursor({7, 8, 9});
  EXPECT_FALSE(params->GetPointDefined(false));
  EXPECT_TRUE(params->GetPoint(false).IsSame({7, 8, 9}));
  EXPECT_TRUE(params->GetPoint(true).IsSame({0, 0, 0}));
  EXPECT_FALSE(host.EnterEnabled());
}

TEST(TwoPoints, PreselectedPointsGiveTheFirstTwo) {
  struct Case {
    int points;
    MetalStructByTwoPointsState state;
  };
  for (const Case& c : {Case{0, m2ps_firstPoint}, Case{1, m2ps_secondPoint}, Case{3, m2ps_undefineCompl}}) {
    TwoPoints host;
    std::vector<IModelObjectPtr> points;
    for (int i = 0; i < c.points; ++i) {
      points.push_back(host.AddPoint({0, 0, 1000.0 * i}, L"P" + std::to_wstring(i)));
      host.document->Selection()->Select(SmartPtr<zkapi::IZelkorAPIObject>(points.back()));
    }
    auto command = host.Begin();
    EXPECT_EQ(command->GetProcessState(), c.state) << c.points << " points";
    auto params = Profile0(*command);
    if (c.points >= 2) {
      EXPECT_TRUE(params->GetPoint(true).IsSame({0, 0, 0}));
      EXPECT_TRUE(params->GetPoint(false).IsSame({0, 0, 1000}));
      EXPECT_EQ(params->GetPointBuildingType(false), pb_ModelPoint);
    }
  }
}

TEST(TwoPoints, PointEditButtonsUndefineThePointAndKeepHowItWasGiven) {
  struct Case {
    int id;
    int button;
    MetalStructByTwoPointsState state;
    bool atStart;
  };
  for (const Case& c : {Case{two_points_ids::kBeginPoint, 0, m2ps_firstPoint, true},
                        Case{two_points_ids::kBeginPoint, 2, m2ps_firstPoint, true},
                        Case{two_points_ids::kEndPoint, 0, m2ps_secondPoint, false},
                        Case{two_points_ids::kEndPoint, 2, m2ps_secondPoint, false}}) {
    TwoPoints host;
    auto a = host.AddPoint({0, 0, 0}, L"A");
    auto b = host.AddPoint({0, 0, 500}, L"B");
    auto command = host.Begin();
    ASSERT_TRUE(host.user->PickObject(a).ok);
    ASSERT_TRUE(host.user->PickObject(b).ok);
    ASSERT_EQ(command->GetProcessState(), m2ps_undefineCompl);
    ASSERT_TRUE(host.user->PressControl(c.id, c.button).ok);
    auto params = Profile0(*command);
    EXPECT_EQ(command->GetProcessState(), c.state);
    EXPECT_FALSE(params->GetPointDefined(c.atStart));
    EXPECT_EQ(params->GetPointReference(c.atStart).object, 0u);
    EXPECT_EQ(params->GetPointBuildingType(c.atStart), pb_ModelPoint);
    EXPECT_TRUE(params->GetPoint(c.atStart).IsSame(c.atStart ? MbCartPoint3D(0, 0, 0) : MbCartPoint3D(0, 0, 500)));
    EXPECT_TRUE(params->GetPointDefined(!c.atStart));
    EXPECT_FALSE(host.EnterEnabled());
    EXPECT_EQ(host.ControlText(c.id), Text(IDS_OBJECT_AUTO_DETECT));
  }
}

TEST(TwoPoints, TheAdditionalButtonWaitsForAPointAndTakesIt) {
  TwoPoints host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  ASSERT_TRUE(host.user->PressControl(two_points_ids::kBeginPoint, two_points_ids::kTakePointButton).ok);
  EXPECT_EQ(command->GetProcessState(), m2ps_firstPoint);
  // The point the host's sub-process made comes back as the begin point.
  auto made = host.AddPoint({10, 20, 30}, L"Made");
  EXPECT_TRUE(command->CreateTakeObject(made));
  auto params = Profile0(*command);
  EXPECT_EQ(params->GetPointBuildingType(true), pb_ModelPoint);
  EXPECT_TRUE(params->GetPoint(true).IsSame({10, 20, 30}));
  EXPECT_EQ(command->GetProcessState(), m2ps_secondPoint);
}

TEST(TwoPoints, PointEditsNameHowThePointWasGiven) {
  TwoPoints host;
  auto point = host.AddPoint({0, 0, 0}, L"Corner");
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickObject(point).ok);
  EXPECT_EQ(host.ControlText(two_points_ids::kBeginPoint), L"Corner");
  ASSERT_TRUE(host.user->PickPoint({1.254, -0.001, 7}).ok);
  EXPECT_EQ(host.ControlText(two_points_ids::kEndPoint), L"X = 1.25 Y = 0 Z = 7");
  ASSERT_TRUE(host.user->Enter().ok);

  // A specific point of the profile just made, at its end butt.
  auto beam = host.Objects().back();
  IBodyPtr body(beam->Bodies().begin()->second);
  command->SetProcessState(m2ps_firstPoint);
  command->SetOtherMetalStructPositionPoint(body, false, sp_Third);
  bool missing = true;
  EXPECT_EQ(command->GetReferencePointName(true, missing), body->GetName() + L" (point 3)");
  EXPECT_FALSE(missing);
  EXPECT_EQ(Profile0(*command)->GetPointBuildingType(true), pb_SpecificPoint);
  EXPECT_TRUE(Profile0(*command)->GetPointDefined(true));
  // The point lies on the corner of the section at that butt (within the
  // section's size of the path's end).
  EXPECT_LT(Profile0(*command)->GetPoint(true).DistanceToPoint({1.254, -0.001, 7}), 60.0);

  // The object gone: the mark shows it missing.
  host.Part()->RemoveObject(IModelObjectPtr(beam));
  command->GetReferencePointName(true, missing);
  EXPECT_EQ(command->GetReferencePointName(true, missing), Text(IDS_OBJECT_AUTO_DETECT));
}

// The point's number goes into the loaded text only where the text has the
// one whole-number placeholder; any other text (a user's damaged or hostile
// texts file) shows as it stands.
TEST(TwoPoints, ASpecificPointsNumberGoesIntoTheTextOnlyWhenItFits) {
  TwoPoints host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  ASSERT_TRUE(host.user->PickPoint({1000, 0, 0}).ok);
  ASSERT_TRUE(host.user->Enter().ok);
  IBodyPtr body(host.Objects().back()->Bodies().begin()->second);
  command->SetProcessState(m2ps_firstPoint);
  command->SetOtherMetalStructPositionPoint(body, false, sp_Third);

  const std::pair<std::wstring, std::wstring> cases[] = {
      {L" (точка %i)", L" (точка 3)"},   {L" [%d]", L" [3]"},
      {L" (point %s)", L" (point %s)"},  {L" (point %ls)", L" (point %ls)"},
      {L" (point %n)", L" (point %n)"},  {L" (%i of %i)", L" (%i of %i)"},
      {L" (point %08x)", L" (point %08x)"}, {L" (point)", L" (point)"},
  };
  auto dictionary = host.app->FindLibrary(L"Ferrolan")->GetHostDictionary();
  for (const auto& [text, shown] : cases) {
    dictionary->SetString(IDS_OTHER_METAL_POINT_INDEX, text);
    bool missing = true;
    EXPECT_EQ(command->GetReferencePointName(true, missing), body->GetName() + shown);
  }
}

TEST(TwoPoints, HintsFollowTheState) {
  TwoPoints host;
  auto command = host.Begin();
  const std::pair<MetalStructByTwoPointsState, std::wstring> cases[] = {
      {m2ps_firstPoint, Text(IDS_SET_REF_POINT)},  {m2ps_secondPoint, Text(IDS_SET_REF_POINT)},
      {m2ps_positionStruct, L""},                  {m2ps_dirAxisX, Text(IDS_MANIPULATOR_AXIS_PROFILE_PROMPT)},
      {m2ps_dirAxisY, Text(IDS_MANIPULATOR_AXIS_PROFILE_PROMPT)}, {m2ps_undefineCompl, Text(30602)},
      {m2ps_undefineIncompl, L""}};
  for (const auto& [state, hint] : cases) {
    command->SetProcessState(state);
    EXPECT_EQ(command->GetHint(), hint) << state;
  }
}

TEST(TwoPoints, CtrlRotationTurnsHalfOrQuarter) {
  struct Case {
    double angle;
    bool ctrl;
    bool fromEdit;
    double turn;  // about the profile's own axis, radians
  };
  for (const Case& c : {Case{180, true, false, std::numbers::pi}, Case{-180, true, false, std::numbers::pi},
                        Case{90, true, false, std::numbers::pi / 2}, Case{30, true, false, std::numbers::pi / 2},
                        Case{180, true, true, 0}, Case{180, false, true, 0}}) {
    TwoPoints host;
    auto command = host.Begin();
    ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
    ASSERT_TRUE(host.user->PickPoint({1000, 0, 0}).ok);
    auto params = Profile0(*command);
    const MbPlacement3D before = params->GetPlacement();
    zkhost::SetKeyDown(zelkor::Control, c.ctrl);
    command->RotateManipulator(creation_ids::kProfileManipulator, 0, 0, 0, 0, 0, 1, c.angle, c.fromEdit);
    zkhost::ReleaseAllKeys();
    const MbPlacement3D after = params->GetPlacement();
    const double turned = before.GetAxisX().Angle(after.GetAxisX());
    EXPECT_NEAR(turned, c.turn, 1e-9) << c.angle << (c.ctrl ? " ctrl" : "") << (c.fromEdit ? " typed" : "");
  }
}

TEST(TwoPoints, AProfileIsReEditedAndTheCommandEnds) {
  TwoPoints host;
  {
    auto command = host.Begin();
    ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
    ASSERT_TRUE(host.user->PickPoint({0, 2000, 0}).ok);
    ASSERT_TRUE(host.user->SetControl(creation_ids::kMirror, L"1").ok);
    ASSERT_TRUE(host.user->Enter().ok);
    ASSERT_TRUE(host.user->Esc().ok);
  }
  auto profile = host.Objects().back();
  ASSERT_TRUE(IMetalStructObject3DParamPtr(profile->GetParameterObject())->GetMirror());
  auto command = host.Start<Proc>(ptMetalStructByTwoPoints, IModelObjectPtr(profile));
  EXPECT_EQ(command->GetProcessState(), m2ps_undefineCompl);
  EXPECT_TRUE(host.EnterEnabled());
  EXPECT_TRUE(SmartPtr<zkapi::IPropertyCheckBox>(host.Control(creation_ids::kMirror))->GetChecked());
  ASSERT_TRUE(host.user->SetControl(creation_ids::kOffsetX, L"25").ok);
  ASSERT_TRUE(host.user->Enter().ok);
  EXPECT_FALSE(host.user->Running());
  ASSERT_EQ(host.Objects().size(), 1u);
  auto params = IMetalStructObject3DParamPtr(profile->GetParameterObject());
  EXPECT_DOUBLE_EQ(params->GetOffsetX(), 25);
  EXPECT_TRUE(params->GetPoint(false).IsSame({0, 2000, 0}));
}

TEST(CreationBase, APositioningProfileLocksTheOrientation) {
  TwoPoints host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  ASSERT_TRUE(host.user->PickPoint({1000, 0, 0}).ok);
  ASSERT_TRUE(host.user->Enter().ok);
  auto other = host.Objects().back();
  ASSERT_TRUE(host.user->PressControl(creation_ids::kPositioning, 0).ok);
  EXPECT_EQ(command->GetProcessState(), m2ps_positionStruct);
  EXPECT_TRUE(host.IsPickField(creation_ids::kPositioning));
  ASSERT_TRUE(host.user->PickObject(IModelObjectPtr(other)).ok);
  EXPECT_TRUE(Profile0(*command)->HasPositionReference());
  EXPECT_EQ(host.ControlText(creation_ids::kPositioning), other->Bodies().begin()->second->GetName());
  EXPECT_FALSE(host.Control(creation_ids::kMirror)->GetEnabled());
  EXPECT_FALSE(host.Control(creation_ids::kBasePoint)->GetEnabled());
  for (int id : {creation_ids::kRotation, creation_ids::kOffsetX, creation_ids::kOffsetY})
    EXPECT_TRUE(host.Control(id)->GetReadOnly()) << id;
  // Button 2 clears it again.
  ASSERT_TRUE(host.user->PressControl(creation_ids::kPositioning, 2).ok);
  EXPECT_FALSE(Profile0(*command)->HasPositionReference());
  EXPECT_TRUE(host.Control(creation_ids::kMirror)->GetEnabled());
  EXPECT_FALSE(host.Control(creation_ids::kRotation)->GetReadOnly());
}

TEST(CreationBase, TheWeightCentreIsAppliedOnTheNextRefresh) {
  struct Case {
    bool weightCentre;
    SpecificPointType stored;
    SpecificPointType expected;
  };
  for (const Case& c : {Case{true, sp_Third, sp_WeightCentre}, Case{false, sp_WeightCentre, sp_Fifth},
                        Case{false, sp_Seventh, sp_Seventh}}) {
    TwoPoints host;
    auto command = host.Begin();
    auto params = Profile0(*command);
    params->GetSpecificPointsParam()->SetPositioningPoint(c.stored);
    ASSERT_TRUE(host.user->SetControl(creation_ids::kWeightCentre, c.weightCentre ? L"1" : L"0").ok);
    EXPECT_EQ(params->GetSpecificPointsParam()->GetPositioningPoint(), c.expected);
    EXPECT_EQ(params->GetIsWeightCentre(), c.weightCentre);
  }
}

TEST(CreationBase, ControlChangesReachTheProfileAndTheEditor) {
  TwoPoints host;
  auto command = host.Begin();
  auto params = Profile0(*command);
  ASSERT_TRUE(host.user->SetControl(creation_ids::kOffsetX, L"12.5").ok);
  ASSERT_TRUE(host.user->SetControl(creation_ids::kOffsetY, L"-7").ok);
  ASSERT_TRUE(host.user->SetControl(creation_ids::kRotation, L"30").ok);
  ASSERT_TRUE(host.user->SetControl(creation_ids::kBasePoint, L"3").ok);
  ASSERT_TRUE(host.user->SetControl(creation_ids::kDisplayName, L"Beam").ok);
  ASSERT_TRUE(host.user->SetControl(creation_ids::kMaterial, L"S355").ok);
  ASSERT_TRUE(host.user->SetControl(creation_ids::kCreateSpc, L"0").ok);
  EXPECT_DOUBLE_EQ(params->GetOffsetX(), 12.5);
  EXPECT_DOUBLE_EQ(params->GetOffsetY(), -7);
  EXPECT_DOUBLE_EQ(params->GetRotateAngle(), 30);
  EXPECT_EQ(params->GetSpecificPointsParam()->GetPositioningPoint(), sp_Ninth);
  std::wstring text;
  command->GetEditor()->GetDisplayBodyName(text);
  EXPECT_EQ(text, L"Beam");
  command->GetEditor()->GetMaterialName(text);
  EXPECT_EQ(text, L"S355");
  EXPECT_FALSE(command->GetEditor()->GetCreateSpcObj());
  // The rotation edit takes -360 to 360 degrees.
  EXPECT_FALSE(host.user->SetControl(creation_ids::kRotation, L"361").ok);
  // A control of no one's answers false.
  auto stray = zkapi::MakeObject<zkhost::HostEditControl>(zkControlEditReal);
  stray->SetId(4242);
  EXPECT_FALSE(command->OnChangeControlValue(IPropertyControlPtr(stray)));
}

// A name of blanks only is no name: the profile is named as with none, so
// that it can be found by name and its files carry its section's name.
TEST(CreationBase, ANameOfBlanksIsNoName) {
  TwoPoints host;
  std::vector<std::wstring> names;
  for (const wchar_t* typed : {L"", L" \t  "}) {
    auto command = host.Begin();
    ASSERT_TRUE(host.user->SetControl(creation_ids::kDisplayName, typed).ok);
    std::wstring shown = L"?";
    command->GetEditor()->GetDisplayBodyName(shown);
    EXPECT_EQ(shown, L"");
    ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
    ASSERT_TRUE(host.user->PickPoint({1000, 0, 0}).ok);
    ASSERT_TRUE(host.user->Enter().ok);
    ASSERT_TRUE(host.user->Esc().ok);
    names.push_back(host.Objects().back()->GetName());
  }
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1].substr(0, names[0].size()), names[0]);
  EXPECT_FALSE(names[0].empty() || std::iswspace(names[0].front()));
}

// The base-point table names the place of the section that lies on the
// picked line: "top centre" hangs the beam below its line. A beam along +X
// has its section's x along +Y and its y along +Z.
TEST(CreationBase, TheBasePointTablePutsTheNamedPlaceOfTheSectionOnTheLine) {
  struct Case {
    const wchar_t* control;
    const char* place;
    SpecificPointType stored;
    int y, z;  // the section lies on the line's + side, - side, or 0: about it
  };
  const Case cases[] = {
      {L"1", "left bottom", sp_Third, +1, +1},   {L"2", "left middle", sp_Sixth, +1, 0},
      {L"3", "left top", sp_Ninth, +1, -1},      {L"4", "top centre", sp_Eighth, 0, -1},
      {L"5", "right top", sp_Seventh, -1, -1},   {L"6", "right middle", sp_Fourth, -1, 0},
      {L"7", "right bottom", sp_Fisrt, -1, +1},  {L"8", "bottom centre", sp_Second, 0, +1},
      {L"9", "centre", sp_Fifth, 0, 0},
  };
  TwoPoints host;
  auto command = host.Begin();
  // A new command starts at the centre, shown as the table's centre.
  EXPECT_EQ(host.ControlText(creation_ids::kBasePoint), L"9");
  EXPECT_EQ(Profile0(*command)->GetSpecificPointsParam()->GetPositioningPoint(), sp_Fifth);
  const auto side = [](double low, double high) {
    constexpr double kTolerance = 0.5;
    if (std::fabs(low + high) < kTolerance) return 0;
    if (low > -kTolerance) return +1;
    return high < kTolerance ? -1 : 2;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    ASSERT_TRUE(host.user->SetControl(creation_ids::kBasePoint, c.control).ok);
    ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
    ASSERT_TRUE(host.user->PickPoint({1000, 0, 0}).ok);
    ASSERT_TRUE(host.user->Enter().ok);
    const auto beam = host.Objects().back();
    EXPECT_EQ(beam->GetParam(L"positioningPoint"), zkapi::ParamValue(static_cast<int>(c.stored)));
    ASSERT_EQ(beam->Bodies().size(), 1u);
    const MbCube box = beam->Bodies().begin()->second->GetSolid()->GetBoundingBox();
    EXPECT_EQ(side(box.pmin.y, box.pmax.y), c.y) << box.pmin.y << ".." << box.pmax.y;
    EXPECT_EQ(side(box.pmin.z, box.pmax.z), c.z) << box.pmin.z << ".." << box.pmax.z;
  }
  EXPECT_EQ(host.Objects().size(), std::size(cases));
}

TEST(CreationBase, CursorTextListsTheControlsThePanelHas) {
  TwoPoints host;
  auto command = host.Begin();
  ASSERT_TRUE(host.user->PickPoint({0, 0, 0}).ok);
  ASSERT_TRUE(host.user->PickPoint({1000, 0, 0}).ok);
  EXPECT_EQ(command->CalcCursorText(), L"");  // no drag
  command->BeginDragManipulator(creation_ids::kProfileManipulator, zkMPConturXY);
  Profile0(*command)->SetOffsetX(1.5);
  // The panel of this command has no length edit: offsets and rotation only,
  // the last line without a line break.
  EXPECT_EQ(command->CalcCursorText(), Text(creation_ids::kOffsetX) + L" = 1.5\n" + Text(creation_ids::kOffsetY) +
                                           L" = 0\n" + Text(creation_ids::kRotation) + L" = 0");
}

}  // namespace
}  // namespace commands_test
