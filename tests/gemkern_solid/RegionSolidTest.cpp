// Solids of regions with exact lines and arcs.

#include "SolidShapes.h"

#include <gemkern/MbArc.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbFace.h>
#include <gemkern/MbLineSegment.h>
#include <gemkern/MbMesh.h>
#include <gemkern/MbPlaneCurve.h>
#include <gemkern/MbRegion.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

using namespace solid_test;

namespace {

SPtr<MbContour> Closed(const MbCurve& curve) { return SPtr<MbContour>(new MbContour(curve, true)); }

SPtr<MbContour> Polygon(const std::vector<MbCartPoint>& points) {
  SPtr<MbContour> contour(new MbContour);
  contour->InitByPoints(points, true);
  return contour;
}

// A 100 x 60 rectangle with every corner rounded by radius 10.
SPtr<MbContour> RoundedRectangle() {
  SPtr<MbContour> contour = Polygon(Rectangle(100, 60));
  for (std::ptrdiff_t i = 0; i < 7; i += 2) {
    std::ptrdiff_t index = i;
    EXPECT_TRUE(contour->FilletTwoSegments(index, 10));
  }
  return contour;
}

MbRegion Region(std::vector<SPtr<MbContour>> contours) { return MbRegion(contours, true); }

} // namespace

TEST(RegionExtrusion, ArcsStayExact) {
  struct Case {
    const char* name;
    MbRegion region;
    double area;
    std::size_t faces;
  };
  const MbPlacement place(MbCartPoint(5, -3), 0.3);
  const Case cases[] = {
      {"circle", Region({Closed(MbArc(MbCartPoint(10, 20), 10))}), Math::PI * 100, 3},
      {"tube",
       Region({Closed(MbArc(MbCartPoint(), 20)), Closed(MbArc(MbCartPoint(), 15))}),
       Math::PI * (400 - 225),
       4},
      {"ellipse", Region({Closed(MbArc(place, 30, 10))}), Math::PI * 300, 3},
      {"tall_ellipse", Region({Closed(MbArc(place, 10, 30))}), Math::PI * 300, 3},
      {"rounded_rectangle_with_hole",
       Region({RoundedRectangle(), Closed(MbArc(MbCartPoint(20, 0), 8))}),
       RoundedRectangle()->GetArea() - Math::PI * 64,
       11},
  };
  const MbPlacement3D tilted(MbCartPoint3D(1, 2, 3), MbVector3D(0, 1, 1), MbVector3D(1, 0, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const SPtr<MbSolid> solid = ExtrudeSolid(tilted, c.region, tilted.GetAxisZ() * 250, &error);
    ASSERT_TRUE(solid) << error;
    EXPECT_NEAR(solid->CalculateMassProperties().volume, c.area * 250, c.area * 250 * 1e-9);
    // Each arc is one curved face, not a row of flat ones.
    EXPECT_EQ(solid->GetFacesCount(), c.faces);
  }
}

// Equal prisms of one region stand each where its own placement puts it,
// whether its axes are moved, turned or left-handed, and whether it is the
// first of its kind or one made before moved there; a prism along another
// vector is a prism of its own.
TEST(RegionExtrusion, EqualPrismsStandWhereTheirPlacementsAre) {
  const MbRegion region = Region({RoundedRectangle(), Closed(MbArc(MbCartPoint(20, 10), 8))});
  const MbCartPoint centroid = region.GetCentroid();
  ASSERT_GT(std::hypot(centroid.x, centroid.y), 0.1);  // off the axes, so that a wrong hand shows
  struct Case {
    const char* name;
    MbPlacement3D place;
    MbVector3D along;  // in the placement's axes
  };
  const double turn = Math::PI / 6;
  const Case cases[] = {
      {"first", MbPlacement3D(), {0, 0, 50}},
      {"again", MbPlacement3D(), {0, 0, 50}},
      {"moved", MbPlacement3D(MbCartPoint3D(1000, -200, 30), {0, 0, 1}, {1, 0, 0}), {0, 0, 50}},
      {"turned", MbPlacement3D(MbCartPoint3D(5, 6, 7), {1, 0, 0}, {0, 1, 0}), {0, 0, 50}},
      {"turned_about_z", MbPlacement3D(MbCartPoint3D(), {0, 0, 1}, {std::cos(turn), std::sin(turn), 0}), {0, 0, 50}},
      {"left_handed", MbPlacement3D(MbCartPoint3D(0, 500, 0), {0, 0, 1}, {1, 0, 0}, true), {0, 0, 50}},
      {"left_handed_again", MbPlacement3D(MbCartPoint3D(70, 0, 0), {0, 1, 0}, {1, 0, 0}, true), {0, 0, 50}},
      {"longer", MbPlacement3D(MbCartPoint3D(0, 0, 100)), {0, 0, 80}},
      {"slanted", MbPlacement3D(MbCartPoint3D(0, 0, 200)), {10, -5, 50}},
  };
  const double area = region.GetArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MbPlacement3D& p = c.place;
    const MbVector3D along = p.GetAxisX() * c.along.x + p.GetAxisY() * c.along.y + p.GetAxisZ() * c.along.z;
    std::string error;
    const SPtr<MbSolid> solid = ExtrudeSolid(p, region, along, &error);
    ASSERT_TRUE(solid) << error;
    const MbMassProperties mass = solid->CalculateMassProperties();
    EXPECT_NEAR(mass.volume, area * c.along.z, area * c.along.z * 1e-9);
    const MbCartPoint3D centre = p.PointOn(centroid) + along * 0.5;
    EXPECT_NEAR(mass.centre.x, centre.x, 1e-6);
    EXPECT_NEAR(mass.centre.y, centre.y, 1e-6);
    EXPECT_NEAR(mass.centre.z, centre.z, 1e-6);
    EXPECT_EQ(solid->GetFacesCount(), 11u);
  }
}

// A preview's solid (checked lightly) is meshed from its region alone; its
// mesh must close, face outward and enclose what the kept solid's mesh does,
// whichever way the extrusion runs from the region's plane.
TEST(RegionExtrusion, PreviewMeshIsTheSolidsMesh) {
  struct Case {
    const char* name;
    MbRegion region;
    MbVector3D direction;
  };
  const MbPlacement3D tilted(MbCartPoint3D(1, 2, 3), MbVector3D(0, 1, 1), MbVector3D(1, 0, 0));
  const Case cases[] = {
      {"i_section", Region({Polygon(ISection(200, 100, 5.6, 8.5))}), tilted.GetAxisZ() * 6000},
      {"tube_against_the_normal",
       Region({Closed(MbArc(MbCartPoint(), 20)), Closed(MbArc(MbCartPoint(), 15))}),
       tilted.GetAxisZ() * -250},
      {"rounded_rectangle_with_hole_oblique",
       Region({RoundedRectangle(), Closed(MbArc(MbCartPoint(20, 0), 8))}),
       tilted.GetAxisZ() * 100 + tilted.GetAxisX() * 40},
  };
  const MbStepData step(ist_SpaceStep, 0.5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    const SPtr<MbSolid> kept = ExtrudeSolid(tilted, c.region, c.direction, &error);
    const SPtr<MbSolid> preview = ExtrudeSolid(tilted, c.region, c.direction, &error, MbeSolidCheck::Light);
    ASSERT_TRUE(kept && preview) << error;
    MbMesh keptMesh, previewMesh;
    ASSERT_TRUE(kept->CalculateMesh(step, keptMesh));
    ASSERT_TRUE(preview->CalculateMesh(step, previewMesh));
    ASSERT_EQ(previewMesh.points.size(), previewMesh.normals.size());
    const MeshShape expected = ShapeOf(keptMesh), shown = ShapeOf(previewMesh);
    EXPECT_EQ(shown.unmatchedEdges, 0);
    const double volume = kept->CalculateMassProperties().volume;
    EXPECT_NEAR(shown.volume, volume, volume * 0.02);
    EXPECT_NEAR(shown.volume, expected.volume, volume * 1e-3);
    EXPECT_TRUE(shown.low.IsSame(expected.low, 0.5)) << shown.low.x << " " << shown.low.y << " " << shown.low.z;
    EXPECT_TRUE(shown.high.IsSame(expected.high, 0.5));
  }
}

TEST(RegionExtrusion, HoleIsACylinderNextToTheCap) {
  const SPtr<MbSolid> plate = ExtrudeSolid(
      MbPlacement3D(), Region({Polygon(Rectangle(100, 100)), Closed(MbArc(MbCartPoint(10, 10), 9))}), {0, 0, 12});
  ASSERT_TRUE(plate);
  std::vector<SPtr<MbFace>> faces;
  plate->GetFaces(faces);
  int holes = 0;
  for (const auto& face : faces) {
    if (face->GetLoopsCount() != 2)
      continue;
    const MbLoop& inner = face->GetLoop(1);
    ASSERT_EQ(inner.GetEdgesCount(), 1u);
    MbAxis3D axis;
    double radius = 0;
    ASSERT_TRUE(inner.GetOrientedEdge(0).GetNeighbourFace()->GetCylinderAxis(axis, radius));
    EXPECT_NEAR(radius, 9, 1e-9);
    EXPECT_NEAR(axis.DistanceToPoint(MbCartPoint3D(10, 10, 0)), 0, 1e-9);
    ++holes;
  }
  EXPECT_EQ(holes, 2);
}

TEST(RegionExtrusion, RejectsOpenAndCrossingContours) {
  SPtr<MbContour> open(new MbContour);
  open->InitByPoints({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
  SPtr<MbContour> gap(new MbContour);
  gap->AddSegment(SPtr<MbCurve>(new MbLineSegment({0, 0}, {10, 0})));
  gap->AddSegment(SPtr<MbCurve>(new MbLineSegment({10, 0}, {10, 10})));
  gap->AddSegment(SPtr<MbCurve>(new MbLineSegment({10, 10}, {0.5, 0.5})));
  gap->SetClosed(true);
  const MbRegion cases[] = {
      MbRegion(),
      Region({open}),
      Region({gap}),
      Region({Polygon(Rectangle(10, 10)), Closed(MbArc(MbCartPoint(5, 0), 3))}),
  };
  for (const MbRegion& region : cases) {
    std::string error;
    EXPECT_FALSE(ExtrudeSolid(MbPlacement3D(), region, {0, 0, 1}, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(RegionSweep, CircleAlongAnArcIsATorusPiece) {
  const MbArc3D path(MbPlacement3D(MbCartPoint3D(0, 100, 0), MbVector3D(0, 0, 1), MbVector3D(0, -1, 0)), 100, 0,
                     Math::PI);
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  std::string error;
  const SPtr<MbSolid> solid =
      SweepSolid(section, Region({Closed(MbArc(MbCartPoint(), 10)), Closed(MbArc(MbCartPoint(), 6))}), path, &error);
  ASSERT_TRUE(solid) << error;
  EXPECT_NEAR(solid->CalculateMassProperties().volume, Math::PI * 64 * 100 * Math::PI, 1e-3);
}

// A polyline's straight pieces stay planes and cylinders: a pipe turning in
// all three directions keeps its cylinders up to the mitres, whose edges are
// ellipses, and sweeps its ring's area times the path's length.
TEST(RegionSweep, PolylinePiecesStayPlanesAndCylinders) {
  const MbPolyline3D path({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {100, 100, 100}, {200, 200, 200}}, false);
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  std::string error;
  const SPtr<MbSolid> solid =
      SweepSolid(section, Region({Closed(MbArc(MbCartPoint(), 10)), Closed(MbArc(MbCartPoint(), 6))}), path, &error);
  ASSERT_TRUE(solid) << error;
  EXPECT_NEAR(solid->CalculateMassProperties().volume, Math::PI * 64 * path.GetLength(), 1e-3);
  std::size_t cylinders = 0;
  for (std::size_t i = 0; i < solid->GetFacesCount(); ++i) {
    const SPtr<MbFace> face = solid->GetFace(i);
    MbAxis3D axis;
    double radius = 0.0;
    if (face->GetCylinderAxis(axis, radius))
      ++cylinders;
    else
      EXPECT_TRUE(face->IsPlanar()) << "face " << i;
  }
  EXPECT_EQ(cylinders, 8u);  // inner and outer wall of each piece, a seam apart
}

TEST(RegionSweep, AlongAPlaneCurvePath) {
  // A path drawn in the vertical XZ plane: 200 along X, then a half turn upwards.
  SPtr<MbContour> drawn(new MbContour);
  drawn->AddSegment(SPtr<MbCurve>(new MbLineSegment({0, 0}, {200, 0})));
  drawn->AddSegment(SPtr<MbCurve>(new MbArc(MbCartPoint(200, 50), 50, MbCartPoint(200, 0), MbCartPoint(200, 100), 1)));
  const MbPlacement3D vertical(MbCartPoint3D(), MbVector3D(0, -1, 0), MbVector3D(1, 0, 0));
  const MbPlaneCurve path(vertical, *drawn, true);
  ASSERT_NEAR(path.GetLength(), 200 + 50 * Math::PI, 1e-9);

  const MbPlacement3D section(path.GetLimitPoint(1), path.GetLimitTangent(1), MbVector3D(0, 0, 1));
  std::string error;
  const SPtr<MbSolid> solid = SweepSolid(section, Region({Polygon(Rectangle(10, 8))}), path, &error);
  ASSERT_TRUE(solid) << error;
  EXPECT_NEAR(solid->CalculateMassProperties().volume, 80 * path.GetLength(), 1e-3);
}

namespace {

SPtr<MbCurve3D> LinePiece(const MbCartPoint3D& from, const MbCartPoint3D& to) {
  return SPtr<MbCurve3D>(new MbLineSegment3D(from, to));
}

// An arc of `radius` about `centre` in the plane of `x` and `y` (unit and
// square to each other), from angle t1 to t2 measured from x towards y.
SPtr<MbCurve3D> ArcPiece(const MbCartPoint3D& centre, const MbVector3D& x, const MbVector3D& y, double radius,
                      double t1, double t2) {
  return SPtr<MbCurve3D>(new MbArc3D(MbPlacement3D(centre, x | y, x), radius, t1, t2));
}

SPtr<MbCurve3D> Chain(const std::vector<SPtr<MbCurve3D>>& pieces) {
  SPtr<MbContour3D> chain(new MbContour3D);
  for (const SPtr<MbCurve3D>& piece : pieces)
    EXPECT_TRUE(chain->AddSegment(piece));
  return chain;
}

// The volume a section sweeps along a path in a plane of a line, an arc
// turning left (radius, angle) and a line, meeting the arc at corners that
// turn left by `turn`, mitred: the sum over the section's strips of each
// strip's width (at u from the path, towards the arc's centre) times the
// length it travels. On the lines a mitre shortens a strip by u tan(turn/2);
// on the arc's side a strip outside the turn (u < 0) runs the arc at radius
// R - u and on straight past it, one inside meets the mitre on the arc,
// an angle asin(R sin(turn/2) / (R - u)) - turn/2 from the corner.
double MitredVolume(double lines, double radius, double angle, double turn, double half,
                    const std::function<double(double)>& width) {
  const double h = turn / 2;
  const auto travelled = [&](double u) {
    const double onArc = u <= 0 ? (radius - u) * angle - 2 * u * std::tan(h)
                                : (radius - u) * (angle - 2 * (std::asin(radius * std::sin(h) / (radius - u)) - h));
    return width(u) * (lines - 2 * u * std::tan(h) + onArc);
  };
  // Simpson's rule on either side of the kink at the path.
  double sum = 0.0;
  const int n = 20000;
  for (const double from : {-half, 0.0}) {
    const double step = half / n;
    for (int i = 0; i <= n; ++i)
      sum += travelled(from + i * step) * step / 3 * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
  }
  return sum;
}

double TubeWidth(double outer, double inner, double u) {
  const auto chord = [u](double r) { return std::fabs(u) < r ? 2 * std::sqrt(r * r - u * u) : 0.0; };
  return chord(outer) - chord(inner);
}

} // namespace

// A section swept along paths of lines and arcs in any plane, joined tangent
// or at corners: a section symmetric about the path sweeps its area times the
// path's length where the path is smooth or its corners are between lines;
// at a corner with an arc its strips travel the lengths the mitre leaves them.
TEST(RegionSweep, FollowsPathsOfLinesAndArcsJoinedTangentOrAtCorners) {
  const double s = std::sqrt(0.5), c30 = std::cos(Math::PI / 6), s30 = std::sin(Math::PI / 6);
  const MbVector3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  // A line along X to (1000, 0), an arc of radius 1000 leaving it 45 degrees
  // to the left and turning a quarter, a line back along -X.
  const SPtr<MbCurve3D> slantingCorners =
      Chain({LinePiece({0, 0, 0}, {1000, 0, 0}),
             ArcPiece({1000 - 1000 * s, 1000 * s, 0}, x, y, 1000, -Math::PI / 4, Math::PI / 4),
             LinePiece({1000, 2000 * s, 0}, {0, 2000 * s, 0})});
  const MbRegion tube = Region({Closed(MbArc(MbCartPoint(), 28.5)), Closed(MbArc(MbCartPoint(), 25.5))});
  const MbRegion bar = Region({Polygon(Rectangle(40, 20))});
  struct Case {
    const char* name;
    SPtr<MbCurve3D> path;
    MbRegion region;
    double volume;  // 0: the region's area times the path's length
  };
  const Case cases[] = {
      {"line_arc_line_tangent_in_a_plane",
       Chain({LinePiece({0, 0, 0}, {500, 0, 0}), ArcPiece({500, 300, 0}, x, y, 300, -Math::HALF_PI, Math::HALF_PI),
              LinePiece({500, 600, 0}, {0, 600, 0})}),
       tube, 0},
      {"arc_in_a_vertical_plane",
       Chain({LinePiece({0, 0, 0}, {500, 0, 0}), ArcPiece({500, 0, 300}, x, z, 300, -Math::HALF_PI, 0),
              LinePiece({800, 0, 300}, {800, 0, 800})}),
       tube, 0},
      {"arc_in_a_slanting_plane",
       Chain({LinePiece({0, 0, 0}, {500, 0, 0}),
              ArcPiece({500, 300 * c30, 300 * s30}, x, MbVector3D(0, c30, s30), 300, -Math::HALF_PI, 0)}),
       tube, 0},
      {"square_corner_between_lines_before_an_arc",
       Chain({LinePiece({0, 0, 0}, {400, 0, 0}), LinePiece({400, 0, 0}, {400, 400, 0}),
              ArcPiece({200, 400, 0}, x, y, 200, 0, Math::HALF_PI)}),
       tube, 0},
      {"slanting_corners_line_arc_line_bar", slantingCorners, bar,
       MitredVolume(2000, 1000, Math::HALF_PI, Math::PI / 4, 20, [](double) { return 20.0; })},
      {"slanting_corners_line_arc_line_tube", slantingCorners, tube,
       MitredVolume(2000, 1000, Math::HALF_PI, Math::PI / 4, 28.5,
                    [](double u) { return TubeWidth(28.5, 25.5, u); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Across the path at its start, X to the left of a path starting along X.
    const MbVector3D along = c.path->GetLimitTangent(1);
    const MbPlacement3D section(c.path->GetLimitPoint(1), along, along.Colinear(x) ? y : x);
    std::string error;
    const SPtr<MbSolid> solid = SweepSolid(section, c.region, *c.path, &error);
    ASSERT_TRUE(solid) << error;
    const double expected = c.volume > 0 ? c.volume : c.region.GetArea() * c.path->GetLength();
    EXPECT_NEAR(solid->CalculateMassProperties().volume, expected, expected * 1e-6);
  }
}

// A path whose arc leaves a line straight back along it has no mitre.
TEST(RegionSweep, RefusesAnArcTurningStraightBack) {
  const SPtr<MbCurve3D> path = Chain({LinePiece({0, 0, 0}, {500, 0, 0}),
                                      ArcPiece({500, 300, 0}, MbVector3D(0, -1, 0), MbVector3D(-1, 0, 0), 300, 0, 1)});
  const MbPlacement3D section(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  std::string error;
  EXPECT_FALSE(SweepSolid(section, Region({Polygon(Rectangle(40, 20))}), *path, &error));
  EXPECT_EQ(error, "sweep: the region cannot follow the path");
}
