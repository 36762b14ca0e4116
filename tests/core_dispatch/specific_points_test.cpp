// Picking the specific points of another profile's end: which objects
// qualify, following the cursor, the pin, the click and the marks.
#include <map>
#include <string>
#include <vector>

#include "dispatch_support.h"
#include "gemkern/SolidMaker.h"
#include "test_objects.h"
#include "zkapi/builders.h"

namespace dispatch_test {
namespace {

constexpr const wchar_t kProfileGuid[] = L"{A3C5E7F9-1B2D-4F60-8A9C-0D1E2F3A4B5C}";

// The section points of a made-up profile: the nine grid points 10 apart
// around (x, 0, 0) at its beginning, and around (x + 100, 0, 0) at its end.
class GridPoints : public ISpecificPoints3DParam, public zkapi::RefCounted {
public:
  explicit GridPoints(double x) : m_x(x) {}
  std::wstring GetApiTypeName() const override { return L"SpecificPoints"; }
  std::vector<SpecificPointType> GetPointTypes() const override {
    return {sp_Fisrt, sp_Second, sp_Third, sp_Fourth, sp_Fifth, sp_Sixth, sp_Seventh, sp_Eighth, sp_Ninth};
  }
  bool GetSpecificPoint(ConstructionRelativePos position, SpecificPointType type, MbCartPoint3D& point) const override {
    // Types outside the nine are refused and the caller's point is left untouched, because At
    // would compute a position for them all the same.
    if (type < sp_Fisrt || type > sp_Ninth) return false;
    point = At(position, type);
    return true;
  }
  SpecificPointType GetPositioningPoint() const override { return sp_Fifth; }
  void SetPositioningPoint(SpecificPointType) override {}

  // 1 right bottom ... 9 left top.
  MbCartPoint3D At(ConstructionRelativePos position, SpecificPointType type) const {
    // Numbers run right to left in rows of three, and the rows run upwards. Number 3 has index 2,
    // so right is 10 - 20 = -10 and up is -10; number 5 is the centre at (0, 0); number 7 has
    // index 6 and gives (10, 10). The far end adds 100 to x.
    const int index = static_cast<int>(type) - 1;
    const double right = 10.0 - 10.0 * (index % 3);
    const double up = -10.0 + 10.0 * (index / 3);
    return MbCartPoint3D(m_x + right + (position == crp_buttEnd ? 100.0 : 0.0), up, 0.0);
  }

private:
  double m_x;
};

// The framework's view of a profile body: section points, no groove points;
// the record's "weight" value says whether the weight centre is shown.
class ProfileBodyParam : public IShapeBodyParam, public zkapi::RefCounted {
public:
  ProfileBodyParam(double x, bool weight) : m_points(zkapi::MakeObject<GridPoints>(x)), m_weight(weight) {}
  std::wstring GetApiTypeName() const override { return L"ShapeBodyParam"; }
  double GetLength() const override { return 100.0; }
  bool IsCanDoOperationOnTheButt(bool) const override { return true; }
  // The null result for groove points is what makes the filter turn this profile down when it is
  // asked for them.
  ISpecificPoints3DParamPtr GetSpecificPoints(bool groove) override {
    return groove ? ISpecificPoints3DParamPtr() : ISpecificPoints3DParamPtr(m_points);
  }
  bool IsWeightCentreShown() const override { return m_weight; }
  SmartPtr<GridPoints> Points() const { return m_points; }

private:
  SmartPtr<GridPoints> m_points;
  bool m_weight;
};

// A key that is missing, or that holds something other than a double, reads as 0. A record with
// nothing set thus describes a profile at x = 0 without a weight centre.
double ParamDouble(const IUserParametersPtr& record, const wchar_t* key) {
  auto value = record->GetParam(key);
  const double* d = value ? std::get_if<double>(&*value) : nullptr;
  return d ? *d : 0.0;
}

// The two registrations differ in lifetime. The view is registered once per run, guarded by the
// static, and stays. The builder is registered on every call, because TearDown removes it after
// each test.
void RegisterProfileKind() {
  static const bool registered = [] {
    zkhost::RegisterParameterView(kProfileGuid, [](const SmartPtr<zkapi::IUserParameters>& record) {
      return SmartPtr<zkapi::IAPIObject>(
          zkapi::MakeObject<ProfileBodyParam>(ParamDouble(record, L"x"), ParamDouble(record, L"weight") != 0.0));
    });
    return true;
  }();
  (void)registered;
  zkapi::RegisterObjectBuilder(kProfileGuid, [](zkapi::IBuildContext& context) {
    // The box is sized to lie under both grids: from x - 10 to x + 110 and from -10 to 10 across.
    // It starts at -1 and is 1 high, so its top is in the plane z = 0 of the points.
    MbPlacement3D place(MbCartPoint3D(ParamDouble(context.GetParameters(), L"x") - 10.0, -10.0, -1.0),
                        MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
    auto solid = BoxSolid(place, 120.0, 20.0, 1.0);
    if (!solid) return false;
    context.AddResultBody(0, solid);  // a preview keeps the solid and gives no body
    return true;
  });
}

class SpecificPointsTest : public PluginTest {
protected:
  void SetUp() override {
    PluginTest::SetUp();
    RegisterProfileKind();
    command = std::make_shared<TestCommand>(
        std::make_shared<TestEditor>(CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part)),
                                     false),
        ptCreatePlate, nullptr, false);
    // The command must be running before its points control is created, and the tests count on
    // both being there.
    command->RunProcess();
    command->CreateOtherSpecificStructSpecificPointsControl();
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the command goes first, while the builder and the base
    // fixture are still in place.
    command.reset();
    zkapi::UnregisterObjectBuilder(kProfileGuid);
    PluginTest::TearDown();
  }
  // A profile body placed at x.
  IBodyPtr Profile(double x, bool weight = false) {
    IPartPtr workPart = part->GetWorkPart();
    IUserObject3DPtr object = workPart->CreateUserObject(kProfileGuid, 998);
    // Both values are set before AddObject, because the builder reads x from the record when the
    // object is built.
    IUserParametersPtr(object)->SetParam(L"x", x);
    IUserParametersPtr(object)->SetParam(L"weight", weight ? 1.0 : 0.0);
    workPart->AddObject(object);
    return ZelkorAppl::GetBodyObj(IModelObjectPtr(object));
  }
  // The cursor above a point, looking down; it moves there.
  void MoveOver(const MbCartPoint3D& target) {
    // The ray starts 500 above the target and points straight down, so it passes exactly through
    // the target and meets the top of a profile there.
    part->SetCursorRay(MbCartPoint3D(target.x, target.y, target.z + 500.0), MbVector3D(0, 0, -1));
    command->MouseMove(0, 0, 0);
  }
  void ClickAt(const MbCartPoint3D& target) {
    // The ray is set again because a click sends no mouse move of its own; without this the click
    // would use the ray of the last move.
    part->SetCursorRay(MbCartPoint3D(target.x, target.y, target.z + 500.0), MbVector3D(0, 0, -1));
    command->MouseDown(0, 0, 0);
  }
  PointsControl& Control() { return *command->m_currentButtSpecificPoints; }

  std::shared_ptr<TestCommand> command;
  // The same grid as that of a profile at x = 0, used to work out where its points must be.
  GridPoints grid0{0.0};
  // Keeps the box builder registered for the whole test, which AddBox relies on.
  BoxKind boxes;
};

TEST_F(SpecificPointsTest, OnlyPluginBodiesWithTheRequestedPointsQualify) {
  const IBodyPtr profile = Profile(0.0);
  EXPECT_TRUE(command->FilterOtherSpecificStructSpecificPoint(IAPIObjectPtr(profile), false));
  EXPECT_FALSE(command->FilterOtherSpecificStructSpecificPoint(IAPIObjectPtr(profile), true)) << "no groove points";
  // The box is a user object with a body as well, but its kind gives no section points, so having
  // a body is not enough to qualify.
  const IBodyPtr box = ZelkorAppl::GetBodyObj(AddBox(part));
  EXPECT_FALSE(command->FilterOtherSpecificStructSpecificPoint(IAPIObjectPtr(box), false));
  EXPECT_FALSE(command->FilterOtherSpecificStructSpecificPoint(
      IAPIObjectPtr(zkapi::MakeObject<zkhost::HostLayer>(1, L"L", 0)), false));
  EXPECT_FALSE(command->FilterOtherSpecificStructSpecificPoint(nullptr, false));
}

TEST_F(SpecificPointsTest, TheCursorOnAPointMovesThePhantomThere) {
  const IBodyPtr profile = Profile(0.0);
  MoveOver(grid0.At(crp_buttBegin, sp_Third));
  EXPECT_TRUE(command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(profile), false));
  EXPECT_TRUE(zkapi::SameObject(command->m_curSpecPntObj, profile));
  EXPECT_EQ(command->phantomPoints, 1);
  EXPECT_EQ(command->phantomPoint, grid0.At(crp_buttBegin, sp_Third));

  // The nearest points along the axis are at x = 10 and x = 90, each 40 away. The pick fails and
  // the phantom count stays at 1, yet the control remains visible because the cursor is still on
  // the body.
  MoveOver(MbCartPoint3D(50.0, 0.0, 0.0));  // over the profile, on no point
  EXPECT_FALSE(command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(profile), false));
  EXPECT_EQ(command->phantomPoints, 1);
  EXPECT_TRUE(Control().IsVisible());
}

TEST_F(SpecificPointsTest, APinnedControlKeepsItsBodyButTheShownPointsFollowTheCursor) {
  const IBodyPtr first = Profile(0.0, false);
  // The two profiles differ in their weight centre, so the visible set tells which of them the
  // control is showing.
  const IBodyPtr second = Profile(300.0, true);
  MoveOver(grid0.At(crp_buttBegin, sp_Fifth));
  command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(first), false);
  // From here on the control is pinned. The next pick must leave the current body alone and still
  // take the visible points from the second profile.
  Control().SetConstant(true);

  MoveOver(MbCartPoint3D(300.0, 0.0, 0.0));
  command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(second), false);
  EXPECT_TRUE(zkapi::SameObject(command->m_curSpecPntObj, first));
  EXPECT_EQ(command->m_pointIsVisible, pv_eight_external_with_weight_centre);

  Control().SetConstant(false);
  // With the pin gone, the same pick at the same cursor position now changes the body, so it was
  // the pin alone that held it.
  command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(second), false);
  EXPECT_TRUE(zkapi::SameObject(command->m_curSpecPntObj, second));
}

TEST_F(SpecificPointsTest, AClickOnAPointHandsItOverAndReleasesThePin) {
  const IBodyPtr profile = Profile(0.0);
  // This point is (110, 10, 0), by the far end. The end has to be settled by this move, since the
  // click below reports the end the control is showing.
  MoveOver(grid0.At(crp_buttEnd, sp_Seventh));  // the end of the profile is nearer
  ASSERT_TRUE(command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(profile), false));
  ASSERT_EQ(Control().GetRelativePosition(), crp_buttEnd);
  // Pinned just before the click, so that the check for a released pin has something to release.
  Control().SetConstant(true);

  ClickAt(grid0.At(crp_buttEnd, sp_Seventh));
  EXPECT_TRUE(command->ClickInOtherSpecificStructSpecificPoint(false, true));
  EXPECT_EQ(command->positionPoints, 1);
  EXPECT_TRUE(zkapi::SameObject(command->positionBody, profile));
  EXPECT_FALSE(command->positionBegin);
  EXPECT_EQ(command->position, sp_Seventh);
  EXPECT_FALSE(Control().isConst());
  EXPECT_FALSE(Control().IsVisible()) << "hidden after the click";
}

TEST_F(SpecificPointsTest, AClickBesideThePointsHidesThemWhenAskedAndKeepsThePin) {
  const IBodyPtr profile = Profile(0.0);
  // Both passes miss the points in the same way; only the hide flag differs, and it alone decides
  // whether the control stays visible.
  for (bool hide : {false, true}) {
    MoveOver(grid0.At(crp_buttBegin, sp_Fisrt));
    command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(profile), false);
    Control().SetConstant(true);
    ClickAt(MbCartPoint3D(50.0, 0.0, 0.0));
    EXPECT_FALSE(command->ClickInOtherSpecificStructSpecificPoint(false, hide));
    EXPECT_TRUE(Control().isConst());
    EXPECT_EQ(Control().IsVisible(), !hide);
    // Released by hand, since a missed click does not do it and the pick of the next pass should
    // start unpinned.
    Control().SetConstant(false);
  }
  EXPECT_EQ(command->positionPoints, 0);
}

TEST_F(SpecificPointsTest, ClicksNeedAVisibleControlAndABody) {
  EXPECT_FALSE(command->ClickInOtherSpecificStructSpecificPoint(false, true)) << "no body yet";
  // This command has no editor and never creates its points control, so the three calls must
  // answer before they touch either: false twice, and the unknown type for the ray.
  TestCommand withoutControl(nullptr, ptCreatePlate, nullptr, false);
  EXPECT_FALSE(withoutControl.ClickInOtherSpecificStructSpecificPoint(false, true));
  EXPECT_FALSE(withoutControl.PickInOtherSpecificStructSpecificPoint(nullptr, false));
  EXPECT_EQ(withoutControl.GetPositionPointTypeByRay(nullptr, MbCartPoint3D(), MbVector3D(0, 0, -1), 1.0), sp_Unknown);
}

TEST_F(SpecificPointsTest, TheMarksFollowTheEndShown) {
  const IBodyPtr profile = Profile(0.0);
  MoveOver(grid0.At(crp_buttBegin, sp_Fifth));
  command->PickInOtherSpecificStructSpecificPoint(IModelObjectPtr(profile), false);
  // Each flag names the end its mark belongs to. A mark shows when the flag equals the second
  // argument, so true checks points 1 and 9, and false checks point 3.
  GroovePoints points = {{sp_Fisrt, true}, {sp_Third, false}, {sp_Ninth, true}};

  command->UpdateVisibleCheckPoints(points, true);
  EXPECT_TRUE(Control().IsCheckedPoint(sp_Fisrt));
  EXPECT_FALSE(Control().IsCheckedPoint(sp_Third));
  EXPECT_TRUE(Control().IsCheckedPoint(sp_Ninth));

  command->UpdateVisibleCheckPoints(points, false);
  EXPECT_TRUE(Control().IsCheckedPoint(sp_Third));

  // An empty set has to clear the marks left by the call before, not just add none.
  command->UpdateVisibleCheckPoints({}, false);
  for (auto type : {sp_Fisrt, sp_Third, sp_Ninth}) EXPECT_FALSE(Control().IsCheckedPoint(type));
}

}  // namespace
}  // namespace dispatch_test
