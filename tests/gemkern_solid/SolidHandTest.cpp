// The hand of a solid: what a turn keeps and a mirror changes.

#include "SolidShapes.h"

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbMatrix3D.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SolidHand.h>
#include <gemkern/SolidMaker.h>

#include <gtest/gtest.h>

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

SPtr<MbSolid> Moved(const MbSolid& solid, const MbMatrix3D& matrix) {
  SPtr<MbSolid> moved = solid.Duplicate();
  return moved && moved->Transform(matrix) ? moved : SPtr<MbSolid>();
}

}  // namespace

TEST(SolidHand, ATurnKeepsTheHandAndAMirrorChangesIt) {
  const SPtr<MbSolid> angle = CutAngle();
  ASSERT_TRUE(angle);
  const int hand = SolidHand(*angle);
  ASSERT_NE(hand, 0);
  MbMatrix3D turn = MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(5, 7, 9), MbVector3D(1, 2, 3)), 2.0);
  turn = turn * MbMatrix3D::Translation(MbVector3D(3000, -200, 50));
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
