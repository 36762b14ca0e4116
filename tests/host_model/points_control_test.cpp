// The points control: which points it shows, which one a ray picks, the
// end it follows and the pin.
#include <cmath>
#include <numbers>

#include "host_model_support.h"
#include "mardune/PointsControl.h"

namespace hostmodel {
namespace {

// Two ends, at x = 0 and x = 100: nine points on a 20 x 20 grid in the XY
// plane around each, and a weight centre a little off the middle.
class EndPoints : public ISpecificPoints3DParam, public zkapi::RefCounted {
public:
  std::wstring GetApiTypeName() const override { return L"EndPoints"; }
  std::vector<SpecificPointType> GetPointTypes() const override {
    std::vector<SpecificPointType> types;
    for (int t = sp_Fisrt; t <= sp_WeightCentre; ++t) types.push_back(static_cast<SpecificPointType>(t));
    return types;
  }
  bool GetSpecificPoint(ConstructionRelativePos position, SpecificPointType type, MbCartPoint3D& point) const override {
    if (type == sp_Unknown) return false;
    const double x = position == crp_buttEnd ? 100.0 : 0.0;
    if (type == sp_WeightCentre) return point = MbCartPoint3D(x + 3, 3, 0), true;
    const int i = type - 1;  // 0..8: three rows of three
    point = MbCartPoint3D(x + 10.0 * (i / 3) - 10.0, 10.0 - 10.0 * (i % 3), 0);
    return true;
  }
  SpecificPointType GetPositioningPoint() const override { return positioning; }
  void SetPositioningPoint(SpecificPointType type) override { positioning = type; }
  SpecificPointType positioning = sp_Fifth;
};

ProcPickData RayAt(double x, double y) {
  ProcPickData pick;
  pick.m_point = MbCartPoint3D(x, y, 500);
  pick.m_dir = MbVector3D(0, 0, -1);
  return pick;
}

TEST(PointsControl, ShowsTheChosenPointsOfTheEndNearerTheCursor) {
  Host host;
  ISpecificPoints3DParamPtr points(zkapi::MakeObject<EndPoints>());
  PointsControl control(IZelkorDocument3DPtr(host.document), crp_buttBegin);
  ASSERT_TRUE(control.Create());
  EXPECT_FALSE(control.IsVisible());
  EXPECT_EQ(control.Pick(MbCartPoint3D(0, 0, 500), MbVector3D(0, 0, -1)), sp_Unknown);

  // Near the far end: the control turns to it; the ray hits the centre.
  EXPECT_TRUE(control.PickInOtherspecificStructSpecificPoint(points, RayAt(100, 0), {}, pv_eight_external_with_centre));
  EXPECT_EQ(control.GetRelativePosition(), crp_buttEnd);
  EXPECT_EQ(control.GetShownPoints().size(), 9u);
  EXPECT_EQ(control.Pick(MbCartPoint3D(100, 0, 500), MbVector3D(0, 0, -1)), sp_Fifth);
  EXPECT_EQ(control.Pick(MbCartPoint3D(100, 9, 500), MbVector3D(0, 0, -1)), sp_Fourth);
  // A ray that passes no point within the pick distance, or points away.
  EXPECT_EQ(control.Pick(MbCartPoint3D(105, 5, 500), MbVector3D(0, 0, -1)), sp_Unknown);
  EXPECT_EQ(control.Pick(MbCartPoint3D(100, 0, 500), MbVector3D(0, 0, 1)), sp_Unknown);

  // Pinned, it keeps its end however the cursor moves.
  control.SetConstant(true);
  EXPECT_FALSE(control.PickInOtherspecificStructSpecificPoint(points, RayAt(0, 5), {}, pv_eight_external_with_centre));
  EXPECT_EQ(control.GetRelativePosition(), crp_buttEnd);
  control.SetConstant(false);
  EXPECT_TRUE(control.PickInOtherspecificStructSpecificPoint(points, RayAt(0, 0), {}, pv_eight_external_with_centre));
  EXPECT_EQ(control.GetRelativePosition(), crp_buttBegin);
}

TEST(PointsControl, WhichPointsAreShown) {
  Host host;
  ISpecificPoints3DParamPtr points(zkapi::MakeObject<EndPoints>());
  struct Case {
    WhatPointIsVisible which;
    size_t count;
    bool centre;
    bool weightCentre;
  };
  const Case cases[] = {{pv_eight_external_with_centre, 9, true, false},
                        {pv_weight_centre_only, 1, false, true},
                        {pv_eight_external_with_weight_centre, 9, false, true}};
  for (const auto& c : cases) {
    PointsControl control(IZelkorDocument3DPtr(host.document), crp_buttBegin);
    control.Create();
    control.SetVisible(points, true, c.which);
    const auto& shown = control.GetShownPoints();
    EXPECT_EQ(shown.size(), c.count) << c.which;
    EXPECT_EQ(shown.count(sp_Fifth) == 1, c.centre) << c.which;
    EXPECT_EQ(shown.count(sp_WeightCentre) == 1, c.weightCentre) << c.which;
    control.SetVisible(points, false, c.which);
    EXPECT_TRUE(control.GetShownPoints().empty());
  }
  // An empty set hides the control.
  PointsControl control(IZelkorDocument3DPtr(host.document), crp_buttBegin);
  control.SetVisible(points, true, pv_eight_external_with_centre);
  EXPECT_FALSE(control.PickInOtherspecificStructSpecificPoint({}, RayAt(0, 0), {}, pv_eight_external_with_centre));
  EXPECT_FALSE(control.IsVisible());
}

TEST(PointsControl, MarksOfThePointsAnOperationActsOn) {
  Host host;
  ISpecificPoints3DParamPtr points(zkapi::MakeObject<EndPoints>());
  PointsControl control(IZelkorDocument3DPtr(host.document), crp_buttBegin);
  control.SetVisible(points, true, pv_eight_external_with_centre);
  control.SetVisibleCheckPoint(points, sp_Third, true);
  control.SetVisibleCheckPoint(points, sp_Ninth, true);
  control.SetVisibleCheckPoint(points, sp_Third, false);
  EXPECT_FALSE(control.IsCheckedPoint(sp_Third));
  EXPECT_TRUE(control.IsCheckedPoint(sp_Ninth));
  control.SetVisibleCheckPoints(false);
  EXPECT_FALSE(control.IsCheckedPoint(sp_Ninth));
  control.UpdateColors();
  control.RefreshWindow();
  EXPECT_EQ(control.GetColorUpdates(), 1);
  EXPECT_EQ(host.document->RefreshCount(), 1);
}

// The nine points of a member's end at x = 0, 100 wide and 200 high, its
// section upright, the member rising along +x by a slope: the end leans
// back, so that the points of one upright side lie on a line off the
// vertical by that slope. Types by column (y -50, 0, 50) and row (z -100,
// 0, 100): the first of a column at the bottom.
class SlopedEnd : public ISpecificPoints3DParam, public zkapi::RefCounted {
public:
  explicit SlopedEnd(double degrees) : m_lean(std::tan(degrees * std::numbers::pi / 180)) {}
  std::wstring GetApiTypeName() const override { return L"SlopedEnd"; }
  std::vector<SpecificPointType> GetPointTypes() const override {
    std::vector<SpecificPointType> types;
    for (int t = sp_Fisrt; t <= sp_Ninth; ++t) types.push_back(static_cast<SpecificPointType>(t));
    return types;
  }
  bool GetSpecificPoint(ConstructionRelativePos, SpecificPointType type, MbCartPoint3D& point) const override {
    if (type < sp_Fisrt || type > sp_Ninth) return false;
    const int i = type - 1;
    const double z = -100.0 + 100.0 * (i % 3);
    point = MbCartPoint3D(-z * m_lean, -50.0 + 50.0 * (i / 3), z);
    return true;
  }
  SpecificPointType GetPositioningPoint() const override { return sp_Fifth; }
  void SetPositioningPoint(SpecificPointType) override {}

private:
  double m_lean;
};

// Looking down, the points of one upright side of an end cover each other
// whether the member lies level or rises a little: a click takes the one
// nearest the point it landed on (the top corner, clicked on the top face),
// without one the last of them. Leaning further, they stand apart and the
// ray takes the one it passes nearest.
TEST(PointsControl, PointsOfAnEndsSideCoverEachOtherLookingDown) {
  Host host;
  struct Case {
    double slope;  // degrees
    SpecificPointType landedOnTop, withoutLanding;
  };
  const Case cases[] = {{0, sp_Third, sp_Third},
                        {0.01, sp_Third, sp_Third},
                        {0.05, sp_Third, sp_Third},
                        {-0.01, sp_Third, sp_Third},
                        // 8.7 mm apart in plan: the ray at the level corner's place passes the middle.
                        {5, sp_Second, sp_Second}};
  const MbVector3D down(0, 0, -1);
  for (const Case& c : cases) {
    ISpecificPoints3DParamPtr points(zkapi::MakeObject<SlopedEnd>(c.slope));
    PointsControl control(IZelkorDocument3DPtr(host.document), crp_buttBegin);
    control.SetVisible(points, true, pv_eight_external_with_centre);
    const MbCartPoint3D above(0, -50, 500), onTop(0, -50, 100);
    EXPECT_EQ(control.Pick(above, down, onTop), c.landedOnTop) << c.slope;
    EXPECT_EQ(control.Pick(above, down), c.withoutLanding) << c.slope;
    // Landed at the bottom (seen from below the end): the lowest point.
    if (c.slope != 5) EXPECT_EQ(control.Pick(above, down, MbCartPoint3D(0, -50, -100)), sp_Fisrt) << c.slope;
  }
}

// A shown control follows its body: Update takes the points again, places
// given by the caller stand in for the set's own until taken back, and the
// checked point is the set's positioning point.
TEST(PointsControl, FollowsTheBodyAndChecksItsPositioningPoint) {
  Host host;
  const auto ends = zkapi::MakeObject<EndPoints>();
  ISpecificPoints3DParamPtr points(ends);
  PointsControl control(IZelkorDocument3DPtr(host.document), crp_buttEnd);
  ASSERT_TRUE(control.Create());
  control.Update(points);  // hidden: nothing to take
  EXPECT_TRUE(control.GetShownPoints().empty());
  control.SetVisible(points, true, pv_weight_centre_only);
  ASSERT_EQ(control.GetShownPoints().size(), 1u);
  EXPECT_TRUE(control.GetShownPoints().at(sp_WeightCentre).IsSame(MbCartPoint3D(103, 3, 0)));

  const std::map<SpecificPointType, MbCartPoint3D> places{{sp_WeightCentre, MbCartPoint3D(7, 8, 9)},
                                                          {sp_Fisrt, MbCartPoint3D(1, 1, 1)}};
  control.SetPlaces(points, &places);
  ASSERT_EQ(control.GetShownPoints().size(), 1u);  // still the weight centre only
  EXPECT_TRUE(control.GetShownPoints().at(sp_WeightCentre).IsSame(MbCartPoint3D(7, 8, 9)));
  control.SetPlaces(points, nullptr);
  EXPECT_TRUE(control.GetShownPoints().at(sp_WeightCentre).IsSame(MbCartPoint3D(103, 3, 0)));

  control.SetVisibleCheckPoint(points, sp_Third, true);
  ends->positioning = sp_Ninth;
  control.SetCheckedHotPoint(points);
  EXPECT_TRUE(control.IsCheckedPoint(sp_Ninth));
  EXPECT_FALSE(control.IsCheckedPoint(sp_Third));
}

}  // namespace
}  // namespace hostmodel
