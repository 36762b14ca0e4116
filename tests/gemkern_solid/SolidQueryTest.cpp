// Queries on solids: mass, faces and loops, picking, meshing, edges, moves.

#include "SolidShapes.h"

#include <gemkern/MbFace.h>
#include <gemkern/MbMesh.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SolidFaces.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace solid_test;

namespace {

// A 200 x 100 x 10 plate with a through hole of radius 11 at (50, 50).
constexpr double holeRadius = 11;

SPtr<MbSolid> HoledPlate() {
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), 200, 100, 10);
  const SPtr<MbSolid> drill = CylinderSolid(MbPlacement3D(MbCartPoint3D(50, 50, -5)), holeRadius, 20);
  return BooleanSolid(*plate, *drill, MbeBooleanType::Cut);
}

// Outward normal at the middle of the face's parameter range.
MbVector3D OutwardNormal(const MbFace& face) {
  double u0, u1, v0, v1;
  face.GetSurfaceRange(u0, u1, v0, v1);
  MbVector3D n = face.Normal((u0 + u1) / 2, (v0 + v1) / 2);
  return face.IsSameSense() ? n : -n;
}

// The planar face whose outward normal is the given one.
SPtr<MbFace> FaceFacing(const MbSolid& solid, const MbVector3D& normal) {
  std::vector<SPtr<MbFace>> faces;
  solid.GetFaces(faces);
  for (const auto& face : faces)
    if (face->IsPlanar() && OutwardNormal(*face).IsSame(normal, 1e-9))
      return face;
  return {};
}

// Signed area of a loop's polygon seen along the Z axis.
double LoopAreaAboutZ(const MbLoop& loop) {
  std::vector<MbCartPoint> polygon;
  for (const MbOrientedEdge& edge : loop.GetEdges()) {
    std::vector<MbCartPoint3D> points;
    edge.GetCurve()->CalculatePolygon(MbStepData(ist_SpaceStep, 0.01), points);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
      polygon.emplace_back(points[i].x, points[i].y);
  }
  double twice = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const MbCartPoint& a = polygon[i];
    const MbCartPoint& b = polygon[(i + 1) % polygon.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

} // namespace

TEST(MassProperties, BoxInertiaAboutItsCentre) {
  const double a = 100, b = 60, c = 40, density = 7.85e-6;
  const MbAxis3D zAxis(MbCartPoint3D(10, 20, 30), MbVector3D(0, 0, 1));
  for (double angle : {0.0, Math::PI / 4}) {
    MbPlacement3D place(MbCartPoint3D(10, 20, 30));
    place.Rotate(zAxis, angle);
    const SPtr<MbSolid> box = BoxSolid(place, a, b, c);
    ASSERT_TRUE(box);
    const MbMassProperties p = box->CalculateMassProperties(density);
    const double m = a * b * c * density;
    EXPECT_NEAR(p.volume, a * b * c, 1e-6);
    EXPECT_NEAR(p.mass, m, 1e-12);
    EXPECT_TRUE(p.centre.IsSame(place.PointFrom(MbCartPoint3D(a / 2, b / 2, c / 2)), 1e-9));

    // The principal moments turned by the angle about Z.
    const double ix = m * (b * b + c * c) / 12, iy = m * (a * a + c * c) / 12, iz = m * (a * a + b * b) / 12;
    const double cs = std::cos(angle), sn = std::sin(angle);
    EXPECT_NEAR(p.inertia[0][0], ix * cs * cs + iy * sn * sn, 1e-9);
    EXPECT_NEAR(p.inertia[1][1], ix * sn * sn + iy * cs * cs, 1e-9);
    EXPECT_NEAR(p.inertia[2][2], iz, 1e-9);
    // Off the diagonal: minus the product of inertia, integral of x*y dm.
    const double productXY = sn * cs * m * (a * a - b * b) / 12;
    EXPECT_NEAR(p.inertia[0][1], -productXY, 1e-9);
    EXPECT_NEAR(p.inertia[1][0], -productXY, 1e-9);
    EXPECT_NEAR(p.inertia[0][2], 0, 1e-9);
    EXPECT_NEAR(p.inertia[1][2], 0, 1e-9);
  }
}

TEST(Faces, PlateWithAHoleHasOuterAndInnerLoops) {
  const SPtr<MbSolid> plate = HoledPlate();
  ASSERT_TRUE(plate);
  EXPECT_EQ(plate->GetFacesCount(), 7u);

  for (const MbVector3D& up : {MbVector3D(0, 0, 1), MbVector3D(0, 0, -1)}) {
    const SPtr<MbFace> face = FaceFacing(*plate, up);
    ASSERT_TRUE(face);
    ASSERT_EQ(face->GetLoopsCount(), 2u);
    const MbLoop& outer = face->GetLoop(0);
    const MbLoop& inner = face->GetLoop(1);
    EXPECT_EQ(outer.GetEdgesCount(), 4u);
    ASSERT_EQ(inner.GetEdgesCount(), 1u);

    // Counter-clockwise about the outward normal outside, clockwise for the hole.
    EXPECT_NEAR(LoopAreaAboutZ(outer) * up.z, 20000, 1e-6);
    EXPECT_NEAR(LoopAreaAboutZ(inner) * up.z, -Math::PI * holeRadius * holeRadius, 0.5);

    // Edges follow one another; each starts where its curve starts.
    for (std::size_t i = 0; i < outer.GetEdgesCount(); ++i) {
      const MbOrientedEdge& edge = outer.GetOrientedEdge(i);
      EXPECT_TRUE(edge.GetEndPoint().IsSame(outer.GetOrientedEdge((i + 1) % 4).GetBegPoint(), 1e-9));
      EXPECT_TRUE(edge.GetBegPoint().IsSame(edge.GetCurve()->GetLimitPoint(1), 1e-9));
      EXPECT_FALSE(edge.IsClosed());
      const SPtr<MbFace> side = edge.GetNeighbourFace();
      ASSERT_TRUE(side);
      EXPECT_FALSE(side->IsSame(*face));
      EXPECT_TRUE(OutwardNormal(*side).Orthogonal(up));
    }

    // The hole: one closed edge next to a cylinder whose axis meets the face once.
    const MbOrientedEdge& rim = inner.GetOrientedEdge(0);
    EXPECT_TRUE(rim.IsClosed());
    const SPtr<MbFace> wall = rim.GetNeighbourFace();
    ASSERT_TRUE(wall);
    MbAxis3D axis;
    double radius = 0;
    ASSERT_TRUE(wall->GetCylinderAxis(axis, radius));
    EXPECT_NEAR(radius, holeRadius, 1e-9);
    std::vector<MbCartPoint3D> points;
    face->IntersectLine(axis, points);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(points[0].IsSame(MbCartPoint3D(50, 50, up.z > 0 ? 10 : 0), 1e-9));
  }
}

TEST(Faces, SurfaceQueries) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 200, 100, 10);
  ASSERT_TRUE(box);
  const SPtr<MbFace> top = FaceFacing(*box, {0, 0, 1});
  ASSERT_TRUE(top);

  // The parameter range is the face's own extent, not the unbounded plane.
  double u0, u1, v0, v1;
  top->GetSurfaceRange(u0, u1, v0, v1);
  EXPECT_NEAR((u1 - u0) * (v1 - v0), 20000, 1e-6);
  EXPECT_TRUE(top->PointOn((u0 + u1) / 2, (v0 + v1) / 2).IsSame(MbCartPoint3D(100, 50, 10), 1e-9));

  double u = 0, v = 0;
  ASSERT_TRUE(top->NearPointProjection(MbCartPoint3D(30, 400, 99), u, v));
  EXPECT_TRUE(top->PointOn(u, v).IsSame(MbCartPoint3D(30, 400, 10), 1e-9));

  MbPlacement3D plane;
  ASSERT_TRUE(top->GetPlacement(plane));
  EXPECT_NEAR(plane.GetOrigin().z, 10, 1e-12);
  EXPECT_TRUE(plane.GetAxisZ().Colinear(MbVector3D(0, 0, 1)));

  // A line parallel to the plane meets it nowhere.
  std::vector<MbCartPoint3D> points;
  top->IntersectLine(MbAxis3D(MbCartPoint3D(0, 0, 20), MbVector3D(1, 0, 0)), points);
  EXPECT_TRUE(points.empty());

  // The sense flag turns every surface normal outward.
  const MbCartPoint3D centre = box->CalculateMassProperties().centre;
  std::vector<SPtr<MbFace>> faces;
  box->GetFaces(faces);
  ASSERT_EQ(faces.size(), 6u);
  for (const auto& face : faces) {
    face->GetSurfaceRange(u0, u1, v0, v1);
    EXPECT_GT(OutwardNormal(*face) * (face->PointOn((u0 + u1) / 2, (v0 + v1) / 2) - centre), 0);
  }
  EXPECT_FALSE(box->GetFace(6));
  MbAxis3D axis;
  double radius;
  EXPECT_FALSE(top->GetCylinderAxis(axis, radius));
}

TEST(Pick, FirstFaceAlongTheRay) {
  const SPtr<MbSolid> plate = HoledPlate();
  ASSERT_TRUE(plate);
  struct Case {
    MbCartPoint3D origin;
    MbVector3D direction;
    bool hits;
    double distance;
    MbVector3D faceNormal;
  };
  const Case cases[] = {
      {{150, 50, 100}, {0, 0, -1}, true, 90, {0, 0, 1}},       // from above onto the top
      {{150, 50, 100}, {0, 0, 1}, false, 0, {}},               // pointing away
      {{50, 50, 100}, {0, 0, -1}, false, 0, {}},               // straight through the hole
      {{50, 50 + holeRadius + 1, 100}, {0, 0, -1}, true, 90, {0, 0, 1}},  // beside the hole
      {{150, 50, 5}, {1, 0, 0}, true, 50, {1, 0, 0}},          // from inside to the far side
      {{-100, 50, 5}, {2, 0, 0}, true, 100, {-1, 0, 0}},       // direction need not be unit
  };
  for (const Case& c : cases) {
    MbSolidHit hit;
    ASSERT_EQ(plate->Pick(MbAxis3D(c.origin, c.direction), hit), c.hits);
    if (!c.hits)
      continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-7);
    EXPECT_TRUE(hit.point.IsSame(c.origin + c.direction.Normalized() * c.distance, 1e-7));
    const SPtr<MbFace> face = plate->GetFace(hit.faceIndex);
    ASSERT_TRUE(face);
    EXPECT_TRUE(OutwardNormal(*face).IsSame(c.faceNormal, 1e-9));
  }
}

// Many lines against one solid: every crossing of the whole line, behind
// the origin too, in order; the same probe asked again and again.
TEST(LineProbe, EveryCrossingOfTheWholeLine) {
  const SPtr<MbSolid> plate = HoledPlate();
  ASSERT_TRUE(plate);
  const MbSolidLineProbe probe(*plate);
  struct Case {
    MbCartPoint3D origin;
    MbVector3D direction;
    std::vector<double> crossings;
  };
  const Case cases[] = {
      {{150, 50, 100}, {0, 0, -1}, {90, 100}},                         // down through the plate
      {{150, 50, 100}, {0, 0, 1}, {-100, -90}},                        // the same line, behind
      {{50, 50, 100}, {0, 0, -1}, {}},                                 // through the hole
      {{50, 50 + holeRadius + 1, 5}, {0, 0, -1}, {-5, 5}},             // beside it, from inside
      {{-100, 50, 5}, {1, 0, 0}, {100, 50 + 100 - holeRadius, 50 + 100 + holeRadius, 300}},  // across the hole
      {{150, 50, 100}, {0, 0, 0}, {}},                                 // no direction
  };
  for (int round = 0; round < 2; ++round)
    for (const Case& c : cases) {
      const std::vector<double> crossings = probe.Crossings(MbAxis3D(c.origin, c.direction));
      ASSERT_EQ(crossings.size(), c.crossings.size());
      for (std::size_t i = 0; i < crossings.size(); ++i) EXPECT_NEAR(crossings[i], c.crossings[i], 1e-7);
    }
}

// The first crossing at or ahead of the line's origin, as a pick finds it.
std::optional<double> FirstAhead(const std::vector<double>& crossings) {
  const auto ahead = std::find_if(crossings.begin(), crossings.end(), [](double at) { return at >= 0.0; });
  return ahead == crossings.end() ? std::nullopt : std::optional<double>(*ahead);
}

// Faces of many loops, whose loops the probe keeps between lines and tests
// only where a line comes near them: every line through, beside and on the
// rim of each hole crosses where a single pick (every loop tested afresh)
// finds the solid; on a flat plate of 25 holes and on a tube's curved wall
// with holes drilled through it.
TEST(LineProbe, FacesOfManyHolesAgreeWithAPick) {
  constexpr double radius = 9, step = 60;
  const SPtr<MbSolid> plate = BoxSolid(MbPlacement3D(), 300, 300, 10);
  std::vector<SPtr<MbSolid>> drills;
  std::vector<MbCartPoint3D> centres;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      centres.emplace_back(30 + step * i, 30 + step * j, 0);
      drills.push_back(CylinderSolid(MbPlacement3D(MbCartPoint3D(30 + step * i, 30 + step * j, -5)), radius, 20));
    }
  const SPtr<MbSolid> holed = BooleanSolid(*plate, drills, MbeBooleanType::Cut);
  ASSERT_TRUE(holed);

  const SPtr<MbSolid> outside = CylinderSolid(MbPlacement3D(), 50, 300);
  const SPtr<MbSolid> bore = CylinderSolid(MbPlacement3D(MbCartPoint3D(0, 0, -5)), 40, 310);
  std::vector<SPtr<MbSolid>> cuts{bore};
  for (int k = 0; k < 5; ++k)  // across the wall, along x
    cuts.push_back(CylinderSolid(MbPlacement3D(MbCartPoint3D(-60, 0, 30 + step * k), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0)),
                                 radius, 120));
  const SPtr<MbSolid> tube = BooleanSolid(*outside, cuts, MbeBooleanType::Cut);
  ASSERT_TRUE(tube);

  struct Body {
    const MbSolid& solid;
    std::vector<MbAxis3D> lines;
  };
  // Off the centre of each hole: inside it, on its rim, just past the rim,
  // beside it, half-way to the next; straight and slanted.
  const double offsets[] = {0, radius - 0.5, radius, radius + 1e-6, radius + 0.5, step / 2};
  Body bodies[] = {{*holed, {}}, {*tube, {}}};
  for (const MbCartPoint3D& c : centres)
    for (const double off : offsets) {
      bodies[0].lines.emplace_back(c + MbVector3D(off, 0, 100), MbVector3D(0, 0, -1));
      bodies[0].lines.emplace_back(c + MbVector3D(0, off, 100), MbVector3D(0.2, 0.1, -1));
    }
  for (int k = 0; k < 5; ++k)
    for (const double off : offsets) {
      bodies[1].lines.emplace_back(MbCartPoint3D(100, off, 30 + step * k), MbVector3D(-1, 0, 0));
      bodies[1].lines.emplace_back(MbCartPoint3D(100, 0, 30 + step * k + off), MbVector3D(-1, 0.1, 0));
    }
  for (const Body& body : bodies) {
    const MbSolidLineProbe probe(body.solid);
    int crossed = 0;
    for (const MbAxis3D& line : body.lines) {
      SCOPED_TRACE(testing::Message() << "line from " << line.GetOrigin().x << ", " << line.GetOrigin().y << ", "
                                      << line.GetOrigin().z);
      MbSolidHit hit;
      const bool picked = body.solid.Pick(line, hit);
      const std::optional<double> first = FirstAhead(probe.Crossings(line));
      ASSERT_EQ(first.has_value(), picked);
      if (!picked) continue;
      EXPECT_NEAR(*first, hit.distance, 1e-7);
      ++crossed;
    }
    EXPECT_GT(crossed, static_cast<int>(body.lines.size()) / 2) << "most lines meet the steel";
  }
}

TEST(Mesh, TrianglesCoverTheFacesAndFaceOutward) {
  const SPtr<MbSolid> cylinder = CylinderSolid(MbPlacement3D(), 20, 50);
  ASSERT_TRUE(cylinder);
  const double exactArea = 2 * Math::PI * 20 * 50 + 2 * Math::PI * 400;
  std::size_t previous = 0;
  for (double sag : {1.0, 0.01}) {
    MbMesh mesh;
    ASSERT_TRUE(cylinder->CalculateMesh(MbStepData(ist_SpaceStep, sag), mesh));
    ASSERT_EQ(mesh.points.size(), mesh.normals.size());
    double area = 0;
    for (std::size_t t = 0; t < mesh.TrianglesCount(); ++t) {
      const MbCartPoint3D& a = mesh.points[mesh.triangles[3 * t]];
      const MbCartPoint3D& b = mesh.points[mesh.triangles[3 * t + 1]];
      const MbCartPoint3D& c = mesh.points[mesh.triangles[3 * t + 2]];
      const MbVector3D cross = (b - a) | (c - a);
      area += cross.Length() / 2;
      // Counter-clockwise seen from outside, normals along the winding.
      const MbCartPoint3D middle((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3);
      const MbVector3D outward = std::fabs(middle.z - 25) > 24.999 ? MbVector3D(0, 0, middle.z - 25)
                                                                  : MbVector3D(middle.x, middle.y, 0);
      EXPECT_GT(cross * outward, 0);
      EXPECT_GT(mesh.normals[mesh.triangles[3 * t]] * outward, 0);
    }
    // Chords cut inside the circle; the area falls short by less than the sag allows.
    EXPECT_LT(area, exactArea);
    EXPECT_GT(area, exactArea * (1 - 2 * sag / 20));
    EXPECT_GT(mesh.TrianglesCount(), previous);
    previous = mesh.TrianglesCount();
  }
}

TEST(Mesh, OfOneFaceAndCombined) {
  const SPtr<MbSolid> plate = HoledPlate();
  ASSERT_TRUE(plate);
  const SPtr<MbFace> top = FaceFacing(*plate, {0, 0, 1});
  ASSERT_TRUE(top);
  MbMesh mesh;
  ASSERT_TRUE(top->CalculateMesh(MbStepData(ist_SpaceStep, 0.05), mesh));
  double area = 0;
  for (std::size_t t = 0; t < mesh.TrianglesCount(); ++t) {
    const MbCartPoint3D& a = mesh.points[mesh.triangles[3 * t]];
    area += (((mesh.points[mesh.triangles[3 * t + 1]] - a) | (mesh.points[mesh.triangles[3 * t + 2]] - a)).z) / 2;
  }
  EXPECT_NEAR(area, 20000 - Math::PI * holeRadius * holeRadius, 2);

  MbMesh both = mesh;
  both.AddMesh(mesh);
  EXPECT_EQ(both.TrianglesCount(), 2 * mesh.TrianglesCount());
  EXPECT_EQ(both.triangles.back(), mesh.triangles.back() + mesh.points.size());
}

TEST(Edges, LinesAndCircles) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 10, 20, 30);
  std::vector<SPtr<MbCurve3D>> edges;
  box->GetEdges(edges);
  ASSERT_EQ(edges.size(), 12u);
  double length = 0;
  for (const auto& e : edges) {
    EXPECT_EQ(e->IsA(), MbeSpaceType::LineSegment3D);
    length += e->GetLength();
  }
  EXPECT_NEAR(length, 4 * 60, 1e-9);

  const SPtr<MbSolid> cylinder = CylinderSolid(MbPlacement3D(), 5, 10);
  cylinder->GetEdges(edges);
  int circles = 0;
  for (const auto& e : edges)
    if (e->IsA() == MbeSpaceType::Arc3D) {
      ++circles;
      EXPECT_TRUE(e->IsClosed());
      EXPECT_NEAR(e->GetLength(), 10 * Math::PI, 1e-9);
    }
  EXPECT_EQ(circles, 2);
}

TEST(Transform, MovesMirrorsScalesAndCopies) {
  const SPtr<MbSolid> box = BoxSolid(MbPlacement3D(), 10, 20, 30);
  ASSERT_TRUE(box);
  const SPtr<MbFace> before = box->GetFace(0);
  const SPtr<MbSolid> copy = box->Duplicate();
  ASSERT_TRUE(copy);

  MbMatrix3D move = MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(), MbVector3D(0, 0, 1)), Math::HALF_PI);
  move.Move(MbVector3D(100, 0, 0));
  ASSERT_TRUE(copy->Transform(move));
  EXPECT_TRUE(copy->GetBoundingBox().IsSame(MbCube({80, 0, 0}, {100, 10, 30}), 1e-7));
  EXPECT_TRUE(box->GetBoundingBox().IsSame(MbCube({0, 0, 0}, {10, 20, 30}), 1e-7));

  // A mirror keeps the volume positive; a scale changes it.
  ASSERT_TRUE(copy->Transform(MbMatrix3D::Mirror(MbCartPoint3D(), MbVector3D(1, 0, 0))));
  EXPECT_NEAR(copy->CalculateMassProperties().volume, 6000, 1e-6);
  EXPECT_TRUE(copy->GetBoundingBox().IsSame(MbCube({-100, 0, 0}, {-80, 10, 30}), 1e-7));
  ASSERT_TRUE(copy->Transform(MbMatrix3D::Scaling(2)));
  EXPECT_NEAR(copy->CalculateMassProperties().volume, 48000, 1e-5);
  MbMatrix3D stretch;
  stretch.SetEl(0, 0, 3);
  ASSERT_TRUE(copy->Transform(stretch));
  EXPECT_NEAR(copy->CalculateMassProperties().volume, 144000, 1e-3);

  MbMatrix3D flat;
  flat.SetEl(2, 2, 0);
  EXPECT_FALSE(box->Transform(flat));
  MbMatrix3D broken;
  broken.SetEl(3, 1, std::numeric_limits<double>::quiet_NaN());
  EXPECT_FALSE(box->Transform(broken));
  EXPECT_NEAR(box->CalculateMassProperties().volume, 6000, 1e-6);

  // A face taken before a move still describes the old position.
  ASSERT_TRUE(box->Transform(move));
  double u0, u1, v0, v1;
  before->GetSurfaceRange(u0, u1, v0, v1);
  EXPECT_TRUE(MbCube({0, 0, 0}, {10, 20, 30}).Contains(before->PointOn(u0, v0), 1e-7));
}

// A layer lying on a drilled plate and cut by it keeps its shape, but the
// face it lies with may come in pieces where the hole is; counted merged, it
// has the faces of the layer cut by the plate without the hole (and a solid
// fused of two halves those of one box).
TEST(SolidQuery, FacesOnOneSurfaceCountAsOne) {
  const SPtr<MbSolid> layer = BoxSolid(MbPlacement3D(MbCartPoint3D(-20, -20, 10)), 240, 140, 25);
  const SPtr<MbSolid> plain = BoxSolid(MbPlacement3D(), 200, 100, 10);
  const SPtr<MbSolid> onDrilled = BooleanSolid(*layer, *HoledPlate(), MbeBooleanType::Cut);
  const SPtr<MbSolid> onPlain = BooleanSolid(*layer, *plain, MbeBooleanType::Cut);
  ASSERT_TRUE(onDrilled && onPlain);
  EXPECT_EQ(mathFuncs::MergedFacesCount(*onDrilled), mathFuncs::MergedFacesCount(*onPlain));
  EXPECT_EQ(mathFuncs::MergedFacesCount(*onPlain), 6u);

  const SPtr<MbSolid> left = BoxSolid(MbPlacement3D(), 100, 100, 10);
  const SPtr<MbSolid> right = BoxSolid(MbPlacement3D(MbCartPoint3D(100, 0, 0)), 100, 100, 10);
  const SPtr<MbSolid> fused = BooleanSolid(*left, *right, MbeBooleanType::Union);
  ASSERT_TRUE(fused);
  EXPECT_GT(fused->GetFacesCount(), 6u);
  EXPECT_EQ(mathFuncs::MergedFacesCount(*fused), 6u);
  EXPECT_EQ(mathFuncs::MergedFacesCount(*HoledPlate()), HoledPlate()->GetFacesCount());
}

