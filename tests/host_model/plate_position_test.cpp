// A plate's point placed by its two planar objects: the offsets are the
// point's distances in the plate's plane from the lines where the planar
// objects meet it, whatever their slope; a typed offset moves a clicked
// point, keeping its side of each line.
#include <gtest/gtest.h>

#include "mardune/PlateParam.h"
#include "zkapi/host_model.h"

namespace {

MbPlacement3D Plane(const MbCartPoint3D& origin, const MbVector3D& normal) {
  MbPlacement3D plane;
  EXPECT_TRUE(plane.Init(origin, normal.Normalized()));
  return plane;
}

struct Wall {
  MbCartPoint3D origin;
  MbVector3D normal;
};

struct Case {
  const char* name;
  MbCartPoint3D point;
  Wall first, second;
  bool pointObject;
  double measured1, measured2;  // the offsets the picks give
  double typed1, typed2;
  MbCartPoint3D placed;  // the point after the offsets were typed
  double kept1;          // the first offset then
};

TEST(PlatePosition, PlanarObjectsMeasureAndPlaceThePoint) {
  const Wall wallX{{1000, 0, 0}, {1, 0, 0}}, wallY{{0, 800, 0}, {0, 1, 0}};
  const Case cases[] = {
      {"two upright walls", {0, 0, 0}, wallX, wallY, false, 1000, 800, 50, 50, {950, 750, 0}, 50},
      // Leaning at 45 degrees, the wall still meets the floor at x = 1000.
      {"a leaning wall", {0, 0, 0}, {{1000, 0, 0}, {1, 0, 1}}, wallY, false, 1000, 800, 100, 800, {900, 0, 0}, 100},
      {"beyond a wall the point stays beyond", {1500, 0, 0}, wallX, wallY, false, 500, 800, 100, 800,
       {1100, 0, 0}, 100},
      // Where the point cannot move, the offsets stay its distances.
      {"a point object is not moved", {0, 0, 0}, wallX, wallY, true, 1000, 800, 50, 50, {0, 0, 0}, 1000},
      {"parallel lines measure but do not place", {0, 0, 0}, wallX, {{2000, 0, 0}, {1, 0, 0}}, false, 1000, 2000,
       50, 50, {0, 0, 0}, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const IUserParametersPtr record(zkapi::MakeObject<zkhost::HostParameterRecord>(mardune::kPlateStructKind, 993));
    const IPointOnSurfaceParamPtr pos(mardune::MakePlateParamView(record));
    ASSERT_TRUE(pos);
    if (c.pointObject)
      pos->SetReferencePoint({7});
    pos->SetPoint(c.point);
    pos->SetPointIsSet(true);
    pos->SetPlane({1}, Plane({0, 0, 0}, {0, 0, 1}));
    pos->SetPlanarObject(0, {2}, Plane(c.first.origin, c.first.normal));
    pos->SetPlanarObject(1, {3}, Plane(c.second.origin, c.second.normal));
    EXPECT_NEAR(pos->GetOffset(0), c.measured1, 1e-6);
    EXPECT_NEAR(pos->GetOffset(1), c.measured2, 1e-6);
    pos->SetOffset(0, c.typed1);
    pos->SetOffset(1, c.typed2);
    EXPECT_TRUE(pos->GetPoint().IsSame(c.placed, 1e-6)) << pos->GetPoint().x << " " << pos->GetPoint().y;
    EXPECT_NEAR(pos->GetOffset(0), c.kept1, 1e-6);
  }
}

}  // namespace
