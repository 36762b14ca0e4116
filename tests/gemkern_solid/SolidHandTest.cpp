// The hand of a solid: what a turn keeps and a mirror changes.

#include "SolidShapes.h"

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbMatrix3D.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SolidHand.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace solid_test;
using mathFuncs::SolidHand;

namespace {

// An angle 100 x 60 x 8 along X, 1000 long, its start cut by a plane that
// leans in the long leg's plane: a part no turn makes its mirror image.
SPtr<MbSolid> CutAngle() {
  const MbPlacement3D section(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));  // x = Y, y = Z
  const MbPolygonRegion outline = {{{0, 0}, {60, 0}, {60, 8}, {8, 8}, {8, 100}, {0, 100}}};
  const SPtr<MbSolid> bar = ExtrudeSolid(section, outline, MbVector3D(1000, 0, 0));
  MbPlacement3D plane;
  plane.Init(MbCartPoint3D(100, 0, 0), MbVector3D(-0.97, 0, 0.24));
  return bar ? CutSolidByPlane(*bar, plane, false) : SPtr<MbSolid>();
}

// A square tube 100 x 100 x 5 along X, 2000 long, its end cut by a plane
// through (1900, 0, 0) with the normal given.
SPtr<MbSolid> CutTube(const MbVector3D& normal) {
  const MbPlacement3D section(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));  // x = Y, y = Z
  const SPtr<MbSolid> tube = ExtrudeSolid(section, {Rectangle(100, 100), Rectangle(90, 90)}, MbVector3D(2000, 0, 0));
  MbPlacement3D plane;
  plane.Init(MbCartPoint3D(1900, 0, 0), normal);
  return tube ? CutSolidByPlane(*tube, plane, false) : SPtr<MbSolid>();
}

SPtr<MbSolid> Moved(const MbSolid& solid, const MbMatrix3D& matrix) {
  SPtr<MbSolid> moved = solid.Duplicate();
  return moved && moved->Transform(matrix) ? moved : SPtr<MbSolid>();
}

// A turn about an oblique axis and a move: no mirror.
MbMatrix3D SomeTurn() {
  return MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(5, 7, 9), MbVector3D(1, 2, 3)), 2.0) *
         MbMatrix3D::Translation(MbVector3D(3000, -200, 50));
}

}  // namespace

TEST(SolidHand, ATurnKeepsTheHandAndAMirrorChangesIt) {
  const SPtr<MbSolid> angle = CutAngle();
  ASSERT_TRUE(angle);
  const int hand = SolidHand(*angle);
  ASSERT_NE(hand, 0);
  const MbMatrix3D turn = SomeTurn();
  const SPtr<MbSolid> turned = Moved(*angle, turn);
  const SPtr<MbSolid> mirrored = Moved(*angle, MbMatrix3D::Mirror(MbCartPoint3D(0, -5, 0), MbVector3D(0, 1, 0)));
  const SPtr<MbSolid> mirroredTurned = mirrored ? Moved(*mirrored, turn) : SPtr<MbSolid>();
  ASSERT_TRUE(turned && mirrored && mirroredTurned);
  EXPECT_EQ(SolidHand(*turned), hand);
  EXPECT_EQ(SolidHand(*mirrored), -hand);
  EXPECT_EQ(SolidHand(*mirroredTurned), -hand);
}

// Parts that are their own mirror images, or whose axes of inertia are not
// fixed, have no hand: a box, the angle before its cut (a prism), a cube.
TEST(SolidHand, APartWithAPlaneOfSymmetryHasNone) {
  const MbPlacement3D section(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  const MbPolygonRegion outline = {{{0, 0}, {60, 0}, {60, 8}, {8, 8}, {8, 100}, {0, 100}}};
  const SPtr<MbSolid> solids[] = {BoxSolid(MbPlacement3D(), 300, 120, 20),
                                  ExtrudeSolid(section, outline, MbVector3D(1000, 0, 0)),
                                  BoxSolid(MbPlacement3D(), 50, 50, 50)};
  for (const SPtr<MbSolid>& solid : solids) {
    ASSERT_TRUE(solid);
    EXPECT_EQ(SolidHand(*solid), 0);
  }
}

// A square tube's two moments across it agree however its end is cut; the
// hand must still be found. A compound cut (no turn of the square maps the
// cut onto its mirror) makes a left and a right tube; a cut that leans one
// way only leaves the tube its own mirror image.
TEST(SolidHand, ASquareTubeWithACompoundCutHasAHand) {
  const SPtr<MbSolid> tube = CutTube(MbVector3D(0.953463, 0.286039, 0.095346));
  ASSERT_TRUE(tube);
  const int hand = SolidHand(*tube);
  ASSERT_NE(hand, 0);
  const MbMatrix3D turn = SomeTurn();
  const SPtr<MbSolid> turned = Moved(*tube, turn);
  // A quarter turn about the tube's own axis, and a half turn end for end.
  const SPtr<MbSolid> quarter =
      Moved(*tube, MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0)), M_PI / 2));
  const SPtr<MbSolid> endForEnd =
      Moved(*tube, MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(1000, 0, 0), MbVector3D(0, 0, 1)), M_PI));
  const SPtr<MbSolid> mirrored = Moved(*tube, MbMatrix3D::Mirror(MbCartPoint3D(0, 250, 0), MbVector3D(0, 1, 0)));
  const SPtr<MbSolid> mirroredTurned = mirrored ? Moved(*mirrored, turn) : SPtr<MbSolid>();
  ASSERT_TRUE(turned && quarter && endForEnd && mirrored && mirroredTurned);
  EXPECT_EQ(SolidHand(*turned), hand);
  EXPECT_EQ(SolidHand(*quarter), hand);
  EXPECT_EQ(SolidHand(*endForEnd), hand);
  EXPECT_EQ(SolidHand(*mirrored), -hand);
  EXPECT_EQ(SolidHand(*mirroredTurned), -hand);

  for (const MbVector3D& normal : {MbVector3D(0.953463, 0.286039, 0), MbVector3D(0.95, 0.22, 0.22)}) {
    const SPtr<MbSolid> plain = CutTube(normal);
    ASSERT_TRUE(plain);
    EXPECT_EQ(SolidHand(*plain), 0) << normal.y << " " << normal.z;
  }
}

namespace {

// An unequal angle 100 x 63 x 6 along X, `length` long, with a round hole
// of the diameter through its long leg 60 above the heel, `at` from its
// start.
SPtr<MbSolid> DrilledAngle(double length, double diameter, std::initializer_list<double> at) {
  const MbPlacement3D section(MbCartPoint3D(0, 0, 0), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));  // x = Y, y = Z
  const MbPolygonRegion outline = {{{0, 0}, {63, 0}, {63, 6}, {6, 6}, {6, 100}, {0, 100}}};
  SPtr<MbSolid> bar = ExtrudeSolid(section, outline, MbVector3D(length, 0, 0));
  for (double x : at) {
    const MbPlacement3D axis(MbCartPoint3D(x, -1, 60), MbVector3D(0, 1, 0), MbVector3D(0, 0, 1));
    const SPtr<MbSolid> drill = CylinderSolid(axis, diameter / 2, 8);
    bar = bar && drill ? BooleanSolid(*bar, *drill, MbeBooleanType::Cut) : SPtr<MbSolid>();
  }
  return bar;
}

}  // namespace

// A bar whose section has no symmetry is its own mirror image only through
// the plane across its middle; one hole off the middle breaks that, however
// small the hole and however long the bar: the bar drilled at `at` and the
// bar drilled as far from its other end are a left and a right part. Drilled
// in the middle, or drilled alike at both ends, it is its own mirror image
// still.
TEST(SolidHand, ABoltHoleOffTheMiddleGivesABarOfUnsymmetricSectionItsHand) {
  const struct {
    double length, diameter, at;
  } cases[] = {{1000, 22, 300}, {1000, 18, 300}, {1000, 13, 300}, {1000, 6, 300},
               {6000, 26, 100}, {6000, 22, 100}, {6000, 13, 2900}, {12000, 18, 50},
               {6000, 10, 30},  {1000, 10, 30},  {12000, 10, 30}, {6000, 6, 30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " long, " << c.diameter << " mm hole at " << c.at);
    const SPtr<MbSolid> left = DrilledAngle(c.length, c.diameter, {c.at});
    const SPtr<MbSolid> right = DrilledAngle(c.length, c.diameter, {c.length - c.at});
    ASSERT_TRUE(left && right);
    const int hand = SolidHand(*left);
    EXPECT_NE(hand, 0);
    EXPECT_EQ(SolidHand(*right), -hand);
    const SPtr<MbSolid> turned = Moved(*left, SomeTurn());
    const SPtr<MbSolid> endForEnd =
        Moved(*right, MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(0, 0, 0), MbVector3D(0, 0, 1)), M_PI));
    ASSERT_TRUE(turned && endForEnd);
    EXPECT_EQ(SolidHand(*turned), hand);
    EXPECT_EQ(SolidHand(*endForEnd), -hand);
    const SPtr<MbSolid> middle = DrilledAngle(c.length, c.diameter, {c.length / 2});
    const SPtr<MbSolid> both = DrilledAngle(c.length, c.diameter, {c.at, c.length - c.at});
    ASSERT_TRUE(middle && both);
    EXPECT_EQ(SolidHand(*middle), 0);
    EXPECT_EQ(SolidHand(*both), 0);
  }
}
