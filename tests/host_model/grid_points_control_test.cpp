// The grid points control: the point a ray picks, the markers it draws in the
// colour of each point's state, and the host finding it while it is shown.
#include "host_model_support.h"
#include "mardune/GridPatternPointsControl.h"

namespace hostmodel {
namespace {

const MbVector3D kDown(0, 0, -1);

// Four points 20 apart along X at Z = 0; the second is left out.
void SetFour(GridPatternPointsControl& control, double pickDistance = 5.0) {
  control.SetPoints({MbCartPoint3D(0, 0, 0), MbCartPoint3D(20, 0, 0), MbCartPoint3D(40, 0, 0), MbCartPoint3D(60, 0, 0)},
                    {false, true, false, false}, pickDistance);
}

std::vector<COLORREF> ShownMarkerColours(const Host& host) {
  std::vector<COLORREF> colours;
  for (const auto& object : host.document->Tessellation()->Objects())
    if (object->IsVisible()) colours.push_back(object->Color());
  return colours;
}

TEST(GridPatternPointsControl, PicksTheNearestShownPointInFrontOfTheRay) {
  Host host;
  GridPatternPointsControl control(IZelkorDocument3DPtr(host.document), host.document->Tessellation());
  SetFour(control);
  // Hidden, nothing is picked.
  EXPECT_FALSE(control.Pick(MbCartPoint3D(40, 0, 100), kDown));
  control.Show(true);
  EXPECT_EQ(control.Pick(MbCartPoint3D(40, 0, 100), kDown), 2u);
  EXPECT_EQ(control.Pick(MbCartPoint3D(27, 0, 100), kDown), std::optional<std::size_t>());
  EXPECT_EQ(control.Pick(MbCartPoint3D(24, 3, 100), kDown), 1u);  // a point left out is picked as well
  // Points behind the ray's origin, or a ray without direction.
  EXPECT_FALSE(control.Pick(MbCartPoint3D(40, 0, 100), MbVector3D(0, 0, 1)));
  EXPECT_FALSE(control.Pick(MbCartPoint3D(40, 0, 100), MbVector3D(0, 0, 0)));
  // A wider pick distance reaches further.
  SetFour(control, 8.0);
  EXPECT_EQ(control.Pick(MbCartPoint3D(27, 0, 100), kDown), 1u);
}

TEST(GridPatternPointsControl, DrawsEachMarkerInTheColourOfItsState) {
  Host host;
  {
    GridPatternPointsControl control(IZelkorDocument3DPtr(host.document), host.document->Tessellation());
    SetFour(control);
    EXPECT_EQ(GridPatternPointsControl::ShownIn(host.document.get()), nullptr);
    EXPECT_TRUE(ShownMarkerColours(host).empty());
    control.Show(true);
    EXPECT_EQ(GridPatternPointsControl::ShownIn(host.document.get()), &control);
    const GridPatternPointsControl::Colors c;
    EXPECT_EQ(ShownMarkerColours(host), (std::vector<COLORREF>{c.normal, c.excluded, c.normal, c.normal}));

    control.SetActivePoint(2);
    control.UpdateColors();
    EXPECT_EQ(ShownMarkerColours(host), (std::vector<COLORREF>{c.normal, c.excluded, c.active, c.normal}));
    // A point left out shows as left out, active or not.
    control.SetActivePoint(1);
    EXPECT_EQ(control.GetState(1), GridPatternPointsControl::gp_excluded);

    // New points keep the active one while it is still a point, and drop it
    // when the grid no longer has it.
    control.SetActivePoint(3);
    SetFour(control);
    EXPECT_EQ(control.GetActivePoint(), 3u);
    control.SetPoints({MbCartPoint3D(0, 0, 0)}, {}, 5.0);
    EXPECT_FALSE(control.GetActivePoint());
    EXPECT_EQ(ShownMarkerColours(host), (std::vector<COLORREF>{c.normal}));

    control.Show(false);
    EXPECT_TRUE(ShownMarkerColours(host).empty());
    EXPECT_EQ(GridPatternPointsControl::ShownIn(host.document.get()), nullptr);
    control.Show(true);
  }
  // Gone with the control: its markers, and the host no longer finds it.
  EXPECT_TRUE(host.document->Tessellation()->Objects().empty());
  EXPECT_EQ(GridPatternPointsControl::ShownIn(host.document.get()), nullptr);
}

}  // namespace
}  // namespace hostmodel
