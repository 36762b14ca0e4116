// Regions of straight sides swept along paths of straight pieces, mitred at
// every corner: whatever the turns, the section's place on the path or the
// placement's hand, the solid holds the volume the section's centroid sweeps,
// is closed and turned outward, and takes part in a cut; a path the section
// cannot follow and a section that crosses itself are refused.

#include "SolidShapes.h"

#include <gemkern/MbContour.h>
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbMatrix3D.h>
#include <gemkern/MbRegion.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace solid_test;

namespace {

using Loops = std::vector<std::vector<MbCartPoint>>;

// The placement the section lies on at the path's start, across it, leaning
// off square by `lean` radians about its X axis.
MbPlacement3D StartOf(const MbPolyline3D& path, bool leftHanded = false, double lean = 0.0) {
  MbVector3D along = path.GetLimitTangent(1);
  const MbVector3D across = along.Colinear(MbVector3D(0, 0, 1)) ? MbVector3D(1, 0, 0) : MbVector3D(0, 0, 1);
  along = along * std::cos(lean) + (along | across) * std::sin(lean);
  return MbPlacement3D(path.GetLimitPoint(1), along, across, leftHanded);
}

// What the library's whole check says of the solid (its copy, moved, is
// no longer taken as valid as made).
bool ValidWhole(const MbSolid& solid, std::string& error) {
  const SPtr<MbSolid> moved = solid.Duplicate();
  return moved->Transform(MbMatrix3D::Translation(MbVector3D(1, 0, 0))) && CheckSolid(*moved, &error);
}

// The placement square to the path's second piece at its middle.
MbPlacement3D MiddleOfSecondPiece(const std::vector<MbCartPoint3D>& points) {
  const MbCartPoint3D middle((points[1].x + points[2].x) / 2, (points[1].y + points[2].y) / 2,
                             (points[1].z + points[2].z) / 2);
  const MbVector3D along = points[2] - points[1];
  const MbVector3D across = along.Colinear(MbVector3D(0, 0, 1)) ? MbVector3D(1, 0, 0) : MbVector3D(0, 0, 1);
  return MbPlacement3D(middle, along, across);
}

double Area(const Loops& loops) { return RegionOf(loops).GetArea(); }

std::size_t Sides(const Loops& loops) {
  std::size_t sides = 0;
  for (const auto& loop : loops)
    sides += loop.size();
  return sides;
}

} // namespace

// The volume is the section's area times the length of the path its
// centroid follows: the path's own length when the centroid lies on the path
// or beside it along the axis of every turn; a centroid outside a turn
// travels farther on both pieces (by its distance from the path times the
// tangent of half the turn, on each).
TEST(MitredSweep, HoldsTheSectionsAreaTimesItsCentroidsPath) {
  struct Case {
    const char* name;
    std::vector<MbCartPoint3D> path;
    Loops loops;
    double farther = 0.0;  // what the centroid travels beyond the path's length
    bool leftHanded = false;
    double lean = 0.0;  // of the section off square to the first piece
  };
  const double far = 4.0e6;  // coordinates near the model's extent
  // A stiffener's bar standing on its trace (section X runs along each
  // turn's axis), a centroid 15 outside a right-angle turn, sections that
  // are not convex or have a hole.
  const Case cases[] = {
      {"bar_standing_on_a_trace_turning_in_a_plane", {{0, 0, 0}, {0, 0, 500}, {0, 300, 900}}, {Rectangle(80, 8, 40, 0)}},
      {"centroid_outside_a_right_angle_turn", {{0, 0, 0}, {200, 0, 0}, {200, 200, 0}}, {Rectangle(20, 10, 0, 15)}, 30},
      {"i_section_turning_twice_out_of_its_plane",
       {{100, 0, 0}, {100, 0, 400}, {400, 0, 800}, {400, 240, 1120}},
       {ISection(60, 30, 4, 5)}},
      {"straight_on_at_a_corner", {{0, 0, 0}, {100, 0, 0}, {250, 0, 0}, {250, 100, 0}}, {Rectangle(20, 10)}},
      {"left_handed_placement", {{5, 6, 7}, {205, 6, 7}, {205, 206, 57}}, {Rectangle(30, 12), Rectangle(6, 4)}, 0, true},
      {"section_with_a_hole", {{0, 0, 0}, {300, 0, 0}, {500, 150, 0}, {500, 150, 400}},
       {Rectangle(40, 30), Rectangle(10, 8)}},
      // Loops the other way round (the outer one clockwise, its hole
      // counter-clockwise) make the same solid.
      {"outer_loop_clockwise", {{0, 0, 0}, {300, 0, 0}, {500, 150, 0}, {500, 150, 400}},
       {Reversed(Rectangle(40, 30)), Rectangle(10, 8)}},
      // A section 2 m wide leaning off square by less than the angle taken
      // as square: its corners lie up to 0.9 um off the plane square to the
      // piece, and the end face lies in the section's own plane.
      {"wide_section_leaning_within_tolerance", {{0, 0, 0}, {0, 0, 1000}, {0, 1000, 1000}}, {Rectangle(2000, 100)},
       0, false, 9e-7},
      {"far_from_the_origin", {{far, far, far}, {far + 1000, far, far}, {far + 1000, far + 1000, far + 300}},
       {Rectangle(200, 100)}},
      {"thin_section", {{0, 0, 0}, {3000, 0, 0}, {3000, 3000, 0}}, {Rectangle(1000, 0.01)}},
      {"tiny_section", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {Rectangle(0.01, 0.001)}},
      {"turning_nearly_straight_back", {{0, 0, 0}, {100, 0, 0}, {0, 1, 0}}, {Rectangle(0.1, 0.1)}},
      // Crossing over an earlier piece clear of it is not coming back through it.
      {"path_passing_over_itself", {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {500, 1000, 0}, {500, -500, 100}},
       {Rectangle(20, 20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MbPolyline3D path(c.path, false);
    const MbPlacement3D start = StartOf(path, c.leftHanded, c.lean);
    const MbRegion region = RegionOf(c.loops);
    const double volume = Area(c.loops) * (path.GetLength() + c.farther);
    std::string error;
    const SPtr<MbSolid> solid = SweepSolid(start, region, path, &error);
    ASSERT_TRUE(solid) << error;
    EXPECT_NEAR(solid->CalculateMassProperties().volume, volume, volume * 1e-9);
    // A wall for each side on each piece, and the section at either end.
    EXPECT_EQ(solid->GetFacesCount(), Sides(c.loops) * (c.path.size() - 1) + 2);
    EXPECT_TRUE(ValidWhole(*solid, error)) << error;

    MbMesh mesh;
    ASSERT_TRUE(solid->CalculateMesh(MbStepData(ist_SpaceStep, 1.0), mesh));
    const MeshShape shape = ShapeOf(mesh);
    EXPECT_EQ(shape.unmatchedEdges, 0);
    EXPECT_NEAR(shape.volume, volume, volume * 1e-6);

    // A preview's solid is kept as it is.
    const SPtr<MbSolid> preview = SweepSolid(start, region, path, &error, MbeSolidCheck::Light);
    ASSERT_TRUE(preview) << error;
    const SPtr<MbSolid> kept = CheckSolid(*preview, &error);
    ASSERT_TRUE(kept) << error;
    EXPECT_NEAR(kept->CalculateMassProperties().volume, volume, volume * 1e-9);

    // Cut across its second piece, its two sides make it whole.
    const MbPlacement3D across = MiddleOfSecondPiece(c.path);
    const SPtr<MbSolid> before = CutSolidByPlane(*solid, across, false, &error);
    ASSERT_TRUE(before) << error;
    const SPtr<MbSolid> after = CutSolidByPlane(*solid, across, true, &error);
    ASSERT_TRUE(after) << error;
    EXPECT_NEAR(before->CalculateMassProperties().volume + after->CalculateMassProperties().volume, volume,
                volume * 1e-6);
  }
}

TEST(MitredSweep, RefusesWhatCannotBeSwept) {
  struct Case {
    const char* name;
    std::vector<MbCartPoint3D> path;
    Loops loops;
    const char* error;
  };
  const char* const cannotFollow = "sweep: the region cannot follow the path";
  const char* const comesBack = "sweep: the path comes back through the solid";
  const Case cases[] = {
      // Narrower than the section: the inner walls would fold back.
      {"u_turn_narrower_than_the_section", {{0, 0, 0}, {300, 0, 0}, {300, 20, 0}, {0, 20, 0}},
       {Rectangle(100, 100)}, cannotFollow},
      {"first_piece_shorter_than_its_turn_needs", {{0, 0, 0}, {5, 0, 0}, {5, 100, 0}}, {Rectangle(20, 20)},
       cannotFollow},
      {"straight_back", {{0, 0, 0}, {100, 0, 0}, {50, 0, 0}}, {Rectangle(20, 20)}, cannotFollow},
      {"section_crossing_itself", {{0, 0, 0}, {0, 0, 500}, {0, 300, 900}}, {{{0, 0}, {20, 0}, {0, 10}, {5, 30}}},
       "region: the loops cross, touch or lie outside one another"},
      {"hole_outside_the_section", {{0, 0, 0}, {0, 0, 500}, {0, 300, 900}},
       {Rectangle(20, 20), Rectangle(4, 4, 30, 0)}, "region: the loops cross, touch or lie outside one another"},
      // The solid along a later piece would overlap that along an earlier
      // one: in the plane of the path, and out of it.
      {"path_crossing_itself", {{0, 0, 0}, {1000, 0, 0}, {500, 500, 0}, {500, -500, 0}}, {Rectangle(20, 20)},
       comesBack},
      {"path_coming_back_through_the_solid",
       {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {500, 1000, 0}, {500, -500, 10}},
       {Rectangle(20, 20)},
       comesBack},
  };
  for (const Case& c : cases)
    for (const MbeSolidCheck check : {MbeSolidCheck::Full, MbeSolidCheck::Light}) {
      SCOPED_TRACE(std::string(c.name) + (check == MbeSolidCheck::Full ? " full" : " light"));
      const MbPolyline3D path(c.path, false);
      std::string error;
      EXPECT_FALSE(SweepSolid(StartOf(path), RegionOf(c.loops), path, &error, check));
      EXPECT_EQ(error, c.error);
    }
}
