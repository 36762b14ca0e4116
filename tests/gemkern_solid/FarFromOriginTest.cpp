// The same part cut the same way wherever it lies: at the origin, a thousand
// metres away along an axis, and on a skewed frame far from it.

#include "SolidShapes.h"

#include <gemkern/MbContour.h>
#include <gemkern/MbFace.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace solid_test;

namespace {

struct Placing {
  const char* name;
  MbPlacement3D frame;  // the part's own frame
};

const Placing placings[] = {
    {"origin", MbPlacement3D()},
    {"1e6 along X", MbPlacement3D(MbCartPoint3D(1e6, 0, 0))},
    {"1e6 along Y", MbPlacement3D(MbCartPoint3D(0, 1e6, 0))},
    {"skewed", MbPlacement3D(MbCartPoint3D(1e6, -7e5, 3e5), MbVector3D(0.3, 0.5, 0.81), MbVector3D(1, 0, 0))},
};

// What a solid is made of, for comparing one part's solids.
struct Shape {
  double volume = 0;
  std::size_t faces = 0, curved = 0;
};

Shape ShapeOf(const MbSolid& solid) {
  Shape shape{solid.CalculateMassProperties().volume, solid.GetFacesCount(), 0};
  for (std::size_t i = 0; i < shape.faces; ++i)
    shape.curved += !solid.GetFace(i)->IsPlanar();
  return shape;
}

// An I-section 200 x 100, web 5.6, flanges 8.5, root fillets of 12, centred
// on the origin, in the XY plane.
MbRegion FilletedISection() {
  SPtr<MbContour> outline(new MbContour);
  outline->InitByPoints(ISection(200, 100, 5.6, 8.5), true);
  // The inner corners of the web (segments 2-3, 3-4, 8-9, 9-10), the later
  // first so that the earlier keep their numbers.
  for (std::ptrdiff_t corner : {9, 8, 3, 2})
    EXPECT_TRUE(outline->FilletTwoSegments(corner, 12));
  return MbRegion({outline}, true);
}

// A 6000 mm beam along the frame's X, its web in the frame's XZ plane, less a
// 22 mm hole drilled down the frame's Z through its middle: along the web's
// plane, through both flanges, the web and the four root fillets.
SPtr<MbSolid> BeamDrilledAlongItsWeb(const MbPlacement3D& frame, std::string& error) {
  // The section's X along the frame's Y, its Y (the web) along the frame's Z.
  const MbPlacement3D section(frame.GetOrigin(), frame.GetAxisX(), frame.GetAxisY());
  const SPtr<MbSolid> beam = ExtrudeSolid(section, FilletedISection(), frame.GetAxisX() * 6000.0, &error);
  const SPtr<MbSolid> drill =
      CylinderSolid(MbPlacement3D(frame.PointFrom({3000, 0, 120}), -frame.GetAxisZ(), frame.GetAxisX()), 11, 240, &error);
  if (!beam || !drill)
    return {};
  return BooleanSolid(*beam, *drill, MbeBooleanType::Cut, &error);
}

// A plate 300 x 200 x 10 in the frame's XY plane, less a 2 x 2 group of 22 mm
// holes at steps of 150 and 100 round its middle: one whole, one over each
// edge (half of it cut), one over the corner (a quarter).
SPtr<MbSolid> PlateDrilledOverItsEdges(const MbPlacement3D& frame, std::string& error) {
  const SPtr<MbSolid> plate = BoxSolid(frame, 300, 200, 10, &error);
  std::vector<SPtr<MbSolid>> drills;
  for (const double x : {150.0, 300.0})
    for (const double y : {100.0, 200.0})
      drills.push_back(CylinderSolid(MbPlacement3D(frame.PointFrom({x, y, -5}), frame.GetAxisZ(), frame.GetAxisX()),
                                     11, 20, &error));
  if (!plate)
    return {};
  return BooleanSolid(*plate, drills, MbeBooleanType::Cut, &error);
}

struct Part {
  const char* name;
  std::function<SPtr<MbSolid>(const MbPlacement3D&, std::string&)> make;
  std::optional<double> volume;  // by hand, where it is exact
};

} // namespace

TEST(FarFromOrigin, APartIsCutTheSameWhereverItLies) {
  const double hole = Math::PI * 11 * 11 * 10;
  const Part parts[] = {
      {"beam drilled along its web", BeamDrilledAlongItsWeb, std::nullopt},
      {"plate drilled over its edges", PlateDrilledOverItsEdges, 300 * 200 * 10 - 2.25 * hole},
  };
  for (const Part& part : parts) {
    std::string error;
    const SPtr<MbSolid> atOrigin = part.make(placings[0].frame, error);
    ASSERT_TRUE(atOrigin) << part.name << ": " << error;
    const Shape expected = ShapeOf(*atOrigin);
    if (part.volume)
      EXPECT_NEAR(expected.volume, *part.volume, *part.volume * 1e-9) << part.name;
    for (const Placing& placing : placings) {
      SCOPED_TRACE(std::string(part.name) + " at " + placing.name);
      const SPtr<MbSolid> solid = part.make(placing.frame, error);
      ASSERT_TRUE(solid) << error;
      const Shape shape = ShapeOf(*solid);
      EXPECT_NEAR(shape.volume, expected.volume, expected.volume * 1e-9);
      EXPECT_EQ(shape.faces, expected.faces);
      EXPECT_EQ(shape.curved, expected.curved);
    }
  }
}
