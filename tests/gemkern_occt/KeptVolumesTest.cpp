// The volume properties a solid keeps from its maker (measured once, to turn
// it outward or to choose a side) are those of its own shape: compared, to
// the last bit, with a measure made afresh through the kernel's access to
// the solid's shape.

#include "SolidAccess.h"

#include <gemkern/LightBooleans.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbMesh.h>
#include <gemkern/MbRegion.h>
#include <gemkern/PlaneCut.h>
#include <gemkern/SolidMaker.h>

#include <gp_Mat.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using gemkern::detail::MeasureVolume;
using gemkern::detail::SolidAccess;

namespace {

// A prism of the polygon (x, y) along Z.
SPtr<MbSolid> Prism(const std::vector<MbCartPoint>& points, double height, const MbPlacement3D& place = {}) {
  SPtr<MbContour> contour(new MbContour);
  contour->InitByPoints(points, true);
  return ExtrudeSolid(place, MbRegion({contour}, true), MbVector3D(0, 0, height));
}

// A U standing on its base: legs 20 and 30 wide, 200 high, on a base 20 high.
std::vector<MbCartPoint> UShape() {
  return {{0, 0}, {100, 0}, {100, 200}, {70, 200}, {70, 20}, {20, 20}, {20, 200}, {0, 200}};
}

void ExpectSameProperties(const GProp_GProps& kept, const GProp_GProps& fresh, double tolerance) {
  const gp_Pnt a = kept.CentreOfMass(), b = fresh.CentreOfMass();
  const gp_Mat ia = kept.MatrixOfInertia(), ib = fresh.MatrixOfInertia();
  if (tolerance == 0.0) {  // the same to the last bit
    EXPECT_EQ(kept.Mass(), fresh.Mass());
    EXPECT_TRUE(a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z());
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(ia(r, c), ib(r, c));
    return;
  }
  EXPECT_NEAR(kept.Mass(), fresh.Mass(), tolerance * fresh.Mass());
  EXPECT_LE(a.Distance(b), 1e-6);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c)
      EXPECT_NEAR(ia(r, c), ib(r, c), tolerance * std::fabs(ib(1, 1)));
}

}  // namespace

// Results of several solids keep each solid's measure for its parts: a bar
// cut through, the larger side of a plane cut across both legs of a U (the
// legs), each made at once or taken from a preview's result, and a copy's
// cut taken moved from its source's (its measures moved, near a fresh one).
// Each part, largest first, keeps the measure of its own shape, and so do a
// solid turned outward by its maker (a closed mesh given inward) and a prism
// placed by a location (its shared prism's moved, near a fresh one).
TEST(KeptVolumes, EachSolidAndPartKeepsTheMeasureOfItsOwnShape) {
  // A bar and a slab across it, and their copies: the same prisms placed 4 m
  // away.
  const std::vector<MbCartPoint> barSection = {{0, 0}, {100, 0}, {100, 10}, {0, 10}};
  const std::vector<MbCartPoint> slabSection = {{30, -1}, {50, -1}, {50, 11}, {30, 11}};
  const SPtr<MbSolid> bar = Prism(barSection, 10), slab = Prism(slabSection, 12, MbPlacement3D(MbCartPoint3D(0, 0, -1)));
  const SPtr<MbSolid> barCopy = Prism(barSection, 10, MbPlacement3D(MbCartPoint3D(0, 4000, 0)));
  const SPtr<MbSolid> slabCopy = Prism(slabSection, 12, MbPlacement3D(MbCartPoint3D(0, 4000, -1)));
  const SPtr<MbSolid> u = Prism(UShape(), 10);
  const MbPlacement3D across(MbCartPoint3D(0, 50, 0), MbVector3D(0, 1, 0), MbVector3D(1, 0, 0));
  ASSERT_TRUE(bar && slab && barCopy && slabCopy && u);
  MbMesh inward;
  for (int i = 0; i < 8; ++i)
    inward.points.emplace_back(i & 1 ? 2 : 0, i & 2 ? 3 : 0, i & 4 ? 5 : 0);
  inward.triangles = {0, 3, 2, 0, 1, 3, 4, 7, 5, 4, 6, 7, 0, 5, 1, 0, 4, 5,
                      2, 7, 6, 2, 3, 7, 0, 6, 4, 0, 2, 6, 1, 7, 3, 1, 5, 7};

  const auto cutBar = [&] { return BooleanSolid(*bar, *slab, MbeBooleanType::Cut); };
  const auto legs = [&](MbeSolidCheck check) {
    bool positive = false;
    return CutSolidByPlaneLarger(*u, across, positive, nullptr, check);
  };
  const auto previewed = [](const std::function<SPtr<MbSolid>(MbeSolidCheck)>& make) {
    {
      const MbLightBooleans light;
      EXPECT_TRUE(make(MbeSolidCheck::Light));
    }
    return make(MbeSolidCheck::Full);
  };
  const struct {
    const char* name;
    std::function<SPtr<MbSolid>()> make;
    std::vector<double> volumes;  // of the parts, largest first
    double tolerance;             // 0: the same to the last bit
  } cases[] = {
      {"a bar cut through", cutBar, {5000, 3000}, 0.0},
      {"a bar cut through after its preview",
       [&] { return previewed([&](MbeSolidCheck) { return cutBar(); }); }, {5000, 3000}, 0.0},
      {"the legs of a U", [&] { return legs(MbeSolidCheck::Full); }, {30 * 150 * 10, 20 * 150 * 10}, 0.0},
      {"the legs of a U after its preview", [&] { return previewed(legs); }, {30 * 150 * 10, 20 * 150 * 10}, 0.0},
      {"the copy of a bar cut through",
       [&] {
         EXPECT_TRUE(cutBar());
         return BooleanSolid(*barCopy, *slabCopy, MbeBooleanType::Cut);
       },
       {5000, 3000}, 1e-12},
      {"a mesh turned outward", [&] { return MeshSolid(inward); }, {30}, 0.0},
      {"a prism placed by a location", [&] { return barCopy; }, {10000}, 1e-12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SPtr<MbSolid> solid = c.make();
    ASSERT_TRUE(solid);
    const std::vector<SPtr<MbSolid>> parts = SolidParts(*solid);
    ASSERT_EQ(parts.size(), c.volumes.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::optional<GProp_GProps>& kept = SolidAccess::KeptVolumeProperties(*parts[i]);
      ASSERT_TRUE(kept);
      ExpectSameProperties(*kept, MeasureVolume(SolidAccess::Shape(*parts[i])), c.tolerance);
      EXPECT_NEAR(kept->Mass(), c.volumes[i], 1e-6 * c.volumes[i]);
    }
    ExpectSameProperties(SolidAccess::VolumeProperties(*solid), MeasureVolume(SolidAccess::Shape(*solid)),
                         c.tolerance);
  }
}
