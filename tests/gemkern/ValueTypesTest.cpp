// Points, vectors, matrices, placements, boxes, names and shared pointers.

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbCube.h>
#include <gemkern/MbDirection.h>
#include <gemkern/MbName.h>
#include <gemkern/MbPlacement.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbRect.h>
#include <gemkern/SPtr.h>

#include <gtest/gtest.h>

#include <map>

namespace {

// Checks the basic geometry types, names and shared pointers against results worked out by hand.
// In these types * between vectors is the scalar product and | the cross product, while a matrix
// product applies its left factor first. Placements hold an origin and three axes; the tests build
// them from directions, turn them into matrices and compare the two ways of mapping points. The
// local helpers compare by coordinate with a tolerance, while kEps serves where single numbers are
// compared.
constexpr double kEps = 1e-12;

void ExpectPoint(const MbCartPoint3D& p, double x, double y, double z, double eps = 1e-9) {
  EXPECT_NEAR(p.x, x, eps);
  EXPECT_NEAR(p.y, y, eps);
  EXPECT_NEAR(p.z, z, eps);
}

void ExpectVector(const MbVector3D& v, double x, double y, double z, double eps = 1e-9) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

// The cross product X x Y must give Z itself. A left-handed placement would give -Z, so this
// checks handedness as well as right angles and unit length.
void ExpectOrthonormalRight(const MbPlacement3D& p) {
  EXPECT_FALSE(p.IsDegenerate());
  EXPECT_TRUE(p.IsRight());
  ExpectVector(p.GetAxisX() | p.GetAxisY(), p.GetAxisZ().x, p.GetAxisZ().y, p.GetAxisZ().z);
}

TEST(Vector3D, ArithmeticLengthAndProducts) {
  const MbVector3D a(1, 2, 3), b(-2, 0, 5);
  EXPECT_DOUBLE_EQ(a * b, 13.0);
  // (2 * 5 - 3 * 0, 3 * -2 - 1 * 5, 1 * 0 - 2 * -2) = (10, -11, 4).
  ExpectVector(a | b, 10, -11, 4);
  ExpectVector(a + b, -1, 2, 8);
  ExpectVector(a - b, 3, 2, -2);
  ExpectVector(-a * 2.0, -2, -4, -6);
  EXPECT_DOUBLE_EQ(MbVector3D(3, 4, 12).Length(), 13.0);

  MbVector3D zero;
  // A zero vector has no direction: Normalize returns false and leaves it at zero, with no
  // division by zero.
  EXPECT_FALSE(zero.Normalize());
  ExpectVector(zero, 0, 0, 0);
  MbVector3D v(0, 3, 4);
  EXPECT_TRUE(v.Normalize());
  ExpectVector(v, 0, 0.6, 0.8);
}

TEST(Vector3D, AngleColinearOrthogonal) {
  // Colinear ignores the sense, so the opposite vectors of the second row count as colinear
  // although their angle is PI.
  struct Case { MbVector3D a, b; double angle; bool colinear, orthogonal; };
  const Case cases[] = {
      {{1, 0, 0}, {5, 0, 0}, 0.0, true, false},
      {{1, 0, 0}, {-2, 0, 0}, Math::PI, true, false},
      {{1, 0, 0}, {0, 7, 0}, Math::HALF_PI, false, true},
      {{1, 0, 0}, {1, 1, 0}, Math::PI / 4, false, false},
      {{1, 0, 0}, {1, 1e-9, 0}, 1e-9, true, false},  // within the angular tolerance
  };
  for (const Case& c : cases) {
    // This tolerance is strict for the last row: the cosine of 1e-9 rounds to 1 in a double, so an
    // angle taken from the cosine alone would be 0 and fail.
    EXPECT_NEAR(c.a.Angle(c.b), c.angle, 1e-15);
    EXPECT_EQ(c.a.Colinear(c.b), c.colinear);
    EXPECT_EQ(c.a.Orthogonal(c.b), c.orthogonal);
  }
}

TEST(Point3D, MoveRotateDistance) {
  MbCartPoint3D p(1, 0, 5);
  // The axis direction has length 2, which must not affect the turn. The height of 5 along the
  // axis stays.
  p.Rotate(MbAxis3D(MbCartPoint3D(0, 0, 0), MbVector3D(0, 0, 2)), Math::HALF_PI);
  ExpectPoint(p, 0, 1, 5);
  // About an axis through (1, 1, 0) along Z.
  MbCartPoint3D q(2, 1, 0);
  q.Rotate(MbAxis3D(MbCartPoint3D(1, 1, 0), MbVector3D(0, 0, 1)), Math::PI);
  ExpectPoint(q, 0, 1, 0);
  q.Move(MbVector3D(1, 1, 1));
  ExpectPoint(q, 1, 2, 1);
  EXPECT_DOUBLE_EQ(MbCartPoint3D(0, 0, 0).DistanceToPoint(MbCartPoint3D(2, 3, 6)), 7.0);
  // The default tolerance lies between these two differences, 1e-9 and 1e-5.
  EXPECT_TRUE(MbCartPoint3D(1, 1, 1).IsSame(MbCartPoint3D(1 + 1e-9, 1, 1)));
  EXPECT_FALSE(MbCartPoint3D(1, 1, 1).IsSame(MbCartPoint3D(1 + 1e-5, 1, 1)));
}

TEST(Matrix3D, IdentityByDefaultAndProductOrder) {
  MbMatrix3D m;
  EXPECT_TRUE(m.IsSingle());
  const MbMatrix3D turn = MbMatrix3D::Rotation(MbAxis3D(), Math::HALF_PI);  // about global Z
  const MbMatrix3D shift = MbMatrix3D::Translation(MbVector3D(10, 0, 0));
  // Init(first, second) applies first, then second.
  MbMatrix3D turnThenShift;
  turnThenShift.Init(turn, shift);
  // Turning takes (1, 0, 0) to (0, 1, 0), and the shift then gives (10, 1, 0). The product on the
  // next line shifts first, to (11, 0, 0), and then turns.
  ExpectPoint(turnThenShift.Apply(MbCartPoint3D(1, 0, 0)), 10, 1, 0);
  ExpectPoint((shift * turn).Apply(MbCartPoint3D(1, 0, 0)), 0, 11, 0);
  EXPECT_TRUE(shift.IsTranslation());
  EXPECT_TRUE(turn.IsRotation());
  EXPECT_TRUE(turn.IsOrthogonal());
  // Vectors ignore the translation.
  ExpectVector(turnThenShift.Apply(MbVector3D(1, 0, 0)), 0, 1, 0);
}

TEST(Matrix3D, InverseUndoesTransforms) {
  const MbMatrix3D cases[] = {
      MbMatrix3D::Translation(MbVector3D(1, -2, 3)),
      MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(1, 2, 3), MbVector3D(1, 1, 1)), 0.7),
      MbMatrix3D::Scaling(2.5) * MbMatrix3D::Translation(MbVector3D(4, 0, 0)),
      MbMatrix3D::Mirror(MbCartPoint3D(0, 0, 5), MbVector3D(0, 0, 1)),
  };
  const MbCartPoint3D p(3, -7, 11);
  for (const MbMatrix3D& m : cases) {
    MbMatrix3D inv;
    // Div writes the inverse into its argument and reports whether there is one.
    ASSERT_TRUE(m.Div(inv));
    EXPECT_TRUE((m * inv).IsSingle(1e-12));
    ExpectPoint(inv.Apply(m.Apply(p)), p.x, p.y, p.z);
  }
  MbMatrix3D singular = MbMatrix3D::Scaling(0.0);
  MbMatrix3D untouched = MbMatrix3D::Translation(MbVector3D(1, 1, 1));
  // A singular matrix has no inverse, so Div returns false and must leave the result argument as
  // it was.
  EXPECT_FALSE(singular.Div(untouched));
  ExpectPoint(untouched.GetOffset(), 1, 1, 1);
}

TEST(Matrix3D, MirrorAndSetOffset) {
  const MbMatrix3D mirror = MbMatrix3D::Mirror(MbCartPoint3D(0, 0, 5), MbVector3D(0, 0, 3));
  // The mirror plane is z = 5, so z = 7, two above it, goes to 3. The normal has length 3, which
  // must not matter.
  ExpectPoint(mirror.Apply(MbCartPoint3D(1, 2, 7)), 1, 2, 3);
  EXPECT_LT(mirror.Determinant3x3(), 0.0);
  MbMatrix3D m;
  m.SetOffset(MbCartPoint3D(4, 5, 6));
  ExpectPoint(m.Apply(MbCartPoint3D()), 4, 5, 6);
}

TEST(Placement3D, InitFormsKeepTheFirstDirection) {
  const MbCartPoint3D o(1, 2, 3);
  MbPlacement3D p;
  // Z along the first direction, X towards the second (made perpendicular).
  ASSERT_TRUE(p.Init(o, MbVector3D(0, 0, 2), MbVector3D(1, 0, 1)));
  ExpectVector(p.GetAxisZ(), 0, 0, 1);
  ExpectVector(p.GetAxisX(), 1, 0, 0);
  ExpectVector(p.GetAxisY(), 0, 1, 0);
  ExpectPoint(p.GetOrigin(), 1, 2, 3);
  ExpectOrthonormalRight(p);

  // The last argument asks for a left-handed placement, which turns Y round and leaves Z and X as
  // given.
  ASSERT_TRUE(p.Init(o, MbVector3D(0, 0, 1), MbVector3D(1, 0, 0), true));
  EXPECT_FALSE(p.IsRight());
  ExpectVector(p.GetAxisY(), 0, -1, 0);

  // InitXY keeps X by default: (-1, 1, 0) loses its part along (0, 1, 0) and becomes (-1, 0, 0).
  ASSERT_TRUE(p.InitXY(o, MbVector3D(0, 2, 0), MbVector3D(-1, 1, 0)));
  ExpectVector(p.GetAxisX(), 0, 1, 0);
  ExpectVector(p.GetAxisY(), -1, 0, 0);
  ExpectVector(p.GetAxisZ(), 0, 0, 1);
  // With false, Y is the direction that is kept, and X gives way from (1, 1, 0) to (1, 0, 0).
  ASSERT_TRUE(p.InitXY(o, MbVector3D(1, 1, 0), MbVector3D(0, 1, 0), false));
  ExpectVector(p.GetAxisY(), 0, 1, 0);
  ExpectVector(p.GetAxisX(), 1, 0, 0);

  ASSERT_TRUE(p.InitXZ(o, MbVector3D(0, 1, 0), MbVector3D(1, 0, 0)));
  ExpectVector(p.GetAxisZ(), 1, 0, 0);
  ExpectVector(p.GetAxisX(), 0, 1, 0);
  ExpectVector(p.GetAxisY(), 0, 0, 1);
  // X follows as Y x Z = (0, 0, 1) x (1, 0, 0) = (0, 1, 0).
  ASSERT_TRUE(p.InitYZ(o, MbVector3D(0, 0, 1), MbVector3D(1, 0, 0)));
  ExpectVector(p.GetAxisY(), 0, 0, 1);
  ExpectVector(p.GetAxisX(), 0, 1, 0);
  ExpectOrthonormalRight(p);
}

TEST(Placement3D, MissingOrParallelSecondDirectionGetsAFixedPerpendicular) {
  struct Case { MbVector3D z; MbVector3D expectedX; };
  // When z lies along global Z, X is (1, 0, 0). In the other rows it equals global Z x z, for
  // example (0, 0, 1) x (0, 1, 0) = (-1, 0, 0).
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},
      {{0, 0, -1}, {1, 0, 0}},
      {{1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    MbPlacement3D p;
    ASSERT_TRUE(p.Init(MbCartPoint3D(), c.z));
    ExpectVector(p.GetAxisX(), c.expectedX.x, c.expectedX.y, c.expectedX.z);
    ExpectOrthonormalRight(p);
    MbPlacement3D q;
    // Nothing is left of a parallel direction once its part along z is removed, so the result must
    // match the form without a second direction.
    ASSERT_TRUE(q.Init(MbCartPoint3D(), c.z, c.z * 3.0));  // parallel second direction
    EXPECT_TRUE(q.IsSame(p));
  }
  // A zero main direction keeps the axes and reports failure; the origin is taken.
  MbPlacement3D p(MbCartPoint3D(), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  const MbPlacement3D before = p;
  // Z is the main direction in this form, and the zero vector passed for it makes the call fail.
  EXPECT_FALSE(p.InitYZ(MbCartPoint3D(5, 5, 5), MbVector3D(0, 1, 0), MbVector3D()));
  ExpectPoint(p.GetOrigin(), 5, 5, 5);
  EXPECT_TRUE(p.GetAxisZ().IsSame(before.GetAxisZ()));
  // A zero Y direction (a stiffener without inclination) gives a fixed
  // perpendicular, not NaN axes.
  MbPlacement3D upright;
  ASSERT_TRUE(upright.InitYZ(MbCartPoint3D(), MbVector3D(), MbVector3D(0, 0, 2)));
  ExpectOrthonormalRight(upright);
  ExpectVector(upright.GetAxisZ(), 0, 0, 1);
}

TEST(Placement3D, MatricesAndLocalCoordinates) {
  const MbPlacement3D p(MbCartPoint3D(10, 20, 30), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  // X = (0,1,0), Y = Z x X = (0,0,1), Z = (1,0,0).
  const MbCartPoint3D local(1, 2, 3);
  const MbCartPoint3D global = p.PointFrom(local);
  // Each axis is scaled by its local coordinate and added to the origin: 10 + 3, 20 + 1, 30 + 2.
  ExpectPoint(global, 13, 21, 32);
  ExpectPoint(p.GetMatrixFrom().Apply(local), 13, 21, 32);
  ExpectPoint(p.GetMatrixInto().Apply(global), 1, 2, 3);
  ExpectPoint(p.PointInto(global), 1, 2, 3);
  EXPECT_TRUE((p.GetMatrixFrom() * p.GetMatrixInto()).IsSingle(1e-12));
  // The projection drops the local Z coordinate, so (1, 2, 3) becomes (1, 2).
  const MbCartPoint onPlane = p.PointProjection(global);
  EXPECT_NEAR(onPlane.x, 1, kEps);
  EXPECT_NEAR(onPlane.y, 2, kEps);
  const MbVector proj = p.VectorProjection(MbVector3D(5, 0, 1));
  EXPECT_NEAR(proj.x, 0, kEps);
  EXPECT_NEAR(proj.y, 1, kEps);
  // The placement made from its own matrix is itself.
  EXPECT_TRUE(MbPlacement3D(p.GetMatrixFrom()).IsSame(p));
}

TEST(Placement3D, ComposeThroughMatrixProduct) {
  // A child placement given in the coordinates of a parent placement.
  const MbPlacement3D parent(MbCartPoint3D(100, 0, 0), MbVector3D(0, 0, 1), MbVector3D(0, 1, 0));
  const MbPlacement3D child(MbCartPoint3D(0, 10, 0), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  MbMatrix3D sum;
  // The child's matrix must come first: it takes local points to the parent's coordinates, which
  // the second matrix takes to global ones. The parent's Y is (-1, 0, 0), so the child origin (0,
  // 10, 0) lands at 100 - 10 = 90.
  sum.Init(child.GetMatrixFrom(), parent.GetMatrixFrom());
  MbPlacement3D composed;
  ASSERT_TRUE(composed.Init(sum));
  ExpectPoint(composed.GetOrigin(), 90, 0, 0);
  ExpectVector(composed.GetAxisX(), 0, 1, 0);
  ExpectVector(composed.GetAxisY(), -1, 0, 0);
  // Same as transforming the child by the parent's matrix.
  MbPlacement3D moved = child;
  moved.Transform(parent.GetMatrixFrom());
  EXPECT_TRUE(moved.IsSame(composed, 1e-12));
}

TEST(Placement3D, RotateInvertResetDegenerate) {
  MbPlacement3D p(MbCartPoint3D(1, 0, 0), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  p.Rotate(MbAxis3D(MbCartPoint3D(), MbVector3D(0, 0, 1)), Math::HALF_PI);
  ExpectPoint(p.GetOrigin(), 0, 1, 0);
  ExpectVector(p.GetAxisX(), 0, 1, 0);
  ExpectVector(p.GetAxisY(), -1, 0, 0);
  // Invert turns X and Z round and keeps Y; flipping two axes keeps the placement right-handed.
  p.Invert();
  ExpectVector(p.GetAxisX(), 0, -1, 0);
  ExpectVector(p.GetAxisY(), -1, 0, 0);
  ExpectVector(p.GetAxisZ(), 0, 0, -1);
  ExpectOrthonormalRight(p);

  // A scaling transform moves the origin only; the axes stay unit.
  p.Transform(MbMatrix3D::Scaling(3.0));
  ExpectPoint(p.GetOrigin(), 0, 3, 0);
  EXPECT_FALSE(p.IsDegenerate());

  p.Reset();
  EXPECT_TRUE(p.IsSame(MbPlacement3D()));

  MbPlacement3D bad;
  bad.Transform(MbMatrix3D::Scaling(0.0));  // the axes collapse
  EXPECT_TRUE(bad.IsDegenerate());

  MbPlacement3D nearZero(MbCartPoint3D(1e-9, 2, -1e-9));
  // Coordinates within tolerance of zero become exactly zero, which is why the next line can
  // compare with equality. The 2 is left alone.
  nearZero.CheckOrigin();
  EXPECT_EQ(nearZero.GetOrigin(), MbCartPoint3D(0, 2, 0));
}

TEST(Placement3D, ResetFlagRepairsDriftedAxes) {
  MbPlacement3D p(MbCartPoint3D(), MbVector3D(0, 0, 1), MbVector3D(1, 0, 0));
  MbMatrix3D shear;
  // Row 1 holds the image of Y, so Y goes to (0.01, 1, 0) and is no longer square to X.
  shear.SetEl(1, 0, 0.01);  // Y leans a little towards X
  p.Transform(shear);
  EXPECT_TRUE(p.IsDegenerate());
  // Makes the axes perpendicular again while keeping X, so it is Y that gives up its lean.
  p.ResetFlag();
  ExpectOrthonormalRight(p);
  ExpectVector(p.GetAxisX(), 1, 0, 0);
}

TEST(Axis3D, TransformNormalisesDirection) {
  MbAxis3D axis(MbCartPoint3D(1, 0, 0), MbVector3D(0, 0, 5));
  ExpectVector(axis.GetAxisZ(), 0, 0, 1);
  const MbPlacement3D place(MbCartPoint3D(0, 0, 10), MbVector3D(1, 0, 0), MbVector3D(0, 1, 0));
  axis.Transform(MbMatrix3D(place));
  // The placement's X is (0, 1, 0), so the axis origin (1, 0, 0) becomes (0, 0, 10) + (0, 1, 0).
  // Local Z becomes global X.
  ExpectPoint(axis.GetOrigin(), 0, 1, 10);
  ExpectVector(axis.GetAxisZ(), 1, 0, 0);
  // Only the distance across the axis counts: the offset is (50, 0, 3), and the 50 lies along the
  // axis.
  EXPECT_NEAR(axis.DistanceToPoint(MbCartPoint3D(50, 1, 13)), 3.0, kEps);
}

TEST(Plane2D, VectorsPointsMatricesPlacements) {
  struct Case { MbVector v; double direction; };
  // Angles start at 0 and stay below a full turn. In the last row the true angle is a hair under 2
  // pi, which in a double would round to 2 pi itself, so 0 is expected.
  const Case cases[] = {{{1, 0}, 0.0}, {{0, 1}, Math::HALF_PI}, {{-1, 0}, Math::PI},
                        {{0, -1}, 1.5 * Math::PI}, {{0, 0}, 0.0}, {{1, -1e-300}, 0.0}};
  for (const Case& c : cases)
    EXPECT_NEAR(c.v.DirectionAngle(), c.direction, kEps);
  EXPECT_DOUBLE_EQ(MbVector(1, 2) | MbVector(3, 4), -2.0);

  MbCartPoint p(2, 0);
  p.Rotate(MbCartPoint(1, 0), Math::HALF_PI);
  EXPECT_NEAR(p.x, 1, kEps);
  EXPECT_NEAR(p.y, 1, kEps);

  const MbMatrix m = MbMatrix::Rotation(MbCartPoint(1, 1), Math::PI) * MbMatrix::Translation(MbVector(0, 5));
  // The half turn about (1, 1) takes (2, 1) to (0, 1), and the shift then gives (0, 6).
  const MbCartPoint q = m.Apply(MbCartPoint(2, 1));
  EXPECT_NEAR(q.x, 0, kEps);
  EXPECT_NEAR(q.y, 6, kEps);
  MbMatrix inv;
  ASSERT_TRUE(m.Div(inv));
  EXPECT_TRUE((m * inv).IsSingle(1e-12));

  const MbPlacement place(MbCartPoint(5, 5), Math::HALF_PI);
  MbMatrix from;
  place.GetMatrixFrom(from);
  const MbCartPoint g = from.Apply(MbCartPoint(1, 0));
  EXPECT_NEAR(g.x, 5, kEps);
  EXPECT_NEAR(g.y, 6, kEps);
  EXPECT_TRUE(place.PointInto(g).IsSame(MbCartPoint(1, 0)));
  MbPlacement left;
  EXPECT_TRUE(left.Init(MbCartPoint(), MbVector(2, 0), true));
  EXPECT_TRUE(left.IsLeft());
  EXPECT_FALSE(left.Init(MbCartPoint(), MbVector(0, 0)));

  // From a direction, and from two axes (the side of the second decides the handedness).
  MbPlacement fromDirection;
  EXPECT_TRUE(fromDirection.Init(MbCartPoint(1, 1), MbDirection(MbVector(0, 3))));
  EXPECT_TRUE(fromDirection.GetAxisY().IsSame(MbVector(-1, 0)));
  // Even on failure the new origin is taken, while the axes stay as the previous call set them.
  EXPECT_FALSE(fromDirection.Init(MbCartPoint(2, 2), MbDirection(MbVector(0, 0))));  // zero stays zero
  EXPECT_TRUE(fromDirection.GetOrigin().IsSame(MbCartPoint(2, 2)));
  EXPECT_TRUE(fromDirection.GetAxisX().IsSame(MbVector(0, 1)));
  MbPlacement twoAxes;
  // X is kept, and Y is the perpendicular on the side of the second vector. That vector points
  // below X, so Y is (0, -1) and the placement is left-handed.
  EXPECT_TRUE(twoAxes.Init(MbCartPoint(), MbVector(2, 0), MbVector(1, -1)));
  EXPECT_TRUE(twoAxes.IsLeft());
  EXPECT_TRUE(twoAxes.GetAxisY().IsSame(MbVector(0, -1)));
  // A second vector along X, in either sense, lies on neither side and cannot decide the
  // handedness.
  EXPECT_FALSE(twoAxes.Init(MbCartPoint(), MbVector(2, 0), MbVector(-1, 0)));
}

TEST(Boxes, EmptyIncludeTransform) {
  MbRect r;
  EXPECT_TRUE(r.IsEmpty());
  EXPECT_EQ(r.GetWidth(), 0.0);
  r.Include(MbCartPoint(1, 1));
  r.Include(MbCartPoint(3, 2));
  EXPECT_DOUBLE_EQ(r.GetWidth(), 2.0);
  r.Rotate(MbCartPoint(0, 0), Math::HALF_PI);
  // A quarter turn takes (x, y) to (-y, x), so x from 1 to 3 and y from 1 to 2 become y from 1 to
  // 3 and x from -2 to -1.
  EXPECT_TRUE(r.IsSame(MbRect(-2, 1, -1, 3), 1e-12));
  EXPECT_TRUE(r.Contains(MbCartPoint(-1.5, 2)));
  EXPECT_FALSE(r.Intersects(MbRect()));

  MbCube c;
  EXPECT_TRUE(c.IsEmpty());
  // The lower corner of an empty box starts at a huge value, so the first included point replaces
  // it.
  EXPECT_EQ(c.pmin.x, 1e300);
  c.Include(MbCartPoint3D(0, 0, 0));
  c.Include(MbCartPoint3D(1, 2, 3));
  c.Rotate(MbAxis3D(), Math::HALF_PI);
  EXPECT_TRUE(c.IsSame(MbCube(MbCartPoint3D(-2, 0, 0), MbCartPoint3D(0, 1, 3)), 1e-12));
  c.Move(MbVector3D(1, 1, 1));
  // The moved box reaches z = 4, so this point lies on its face: the border counts as inside.
  EXPECT_TRUE(c.Contains(MbCartPoint3D(0, 1.5, 4)));
  MbCube empty;
  // An empty box must stay empty, and its marker corners must not be moved as if they were real
  // points.
  empty.Transform(MbMatrix3D::Translation(MbVector3D(1, 0, 0)));
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(Name, MainNameAndOrder) {
  MbName empty;
  EXPECT_EQ(empty.GetMainName(), 0u);
  MbName a;
  a.SetMainName(7);
  a.Add(3);
  EXPECT_EQ(a.GetMainName(), 7u);
  // Replaces the first name and adds none, so the count stays 2.
  a.SetMainName(9);
  EXPECT_EQ(a.Count(), 2u);
  // Names are ordered item by item: the empty one comes first, and (1, 5) comes before (2)
  // although it is longer.
  std::map<MbName, int> byName{{MbName(2), 1}, {MbName(std::vector<SimpleName>{1, 5}), 2}, {MbName(), 3}};
  EXPECT_EQ(byName.begin()->second, 3);
  EXPECT_EQ(byName.rbegin()->second, 1);
  EXPECT_NE(MbName(1), MbName(std::vector<SimpleName>{1, 0}));
}

// The counter lives outside the object, so it can still be read after deletion. Deleting through a
// pointer to the base works because the destructor is virtual.
struct Counted : RefItem {
  explicit Counted(int* deaths) : deaths(deaths) {}
  ~Counted() override { ++*deaths; }
  int* deaths;
};
struct Derived : Counted {
  using Counted::Counted;
};

TEST(SharedPointer, CountsSharesAndDeletesOnce) {
  int deaths = 0;
  {
    SPtr<Derived> a(new Derived(&deaths));
    EXPECT_EQ(a.use_count(), 1u);
    SPtr<Counted> b = a;  // upcast shares the count
    EXPECT_EQ(a.use_count(), 2u);
    // The count sits in the item itself, so building a pointer from a raw one does not start a
    // second count, which would delete the item twice.
    SPtr<Counted> c(b.get());  // a raw pointer joins the same count
    EXPECT_EQ(a.use_count(), 3u);
    SPtr<Derived> d = dynamic_pointer_cast<Derived>(c);
    EXPECT_TRUE(d == a);
    // Moving hands the share over and leaves c empty. The four holders are a, b, d and moved.
    SPtr<Counted> moved = std::move(c);
    EXPECT_FALSE(c);
    EXPECT_EQ(a.use_count(), 4u);
    b = nullptr;
    d.reset();
    SPtr<Counted>& same = moved;
    // If the old item were released before the new one was taken, self-assignment could drop the
    // last share and delete it.
    moved = same;  // self-assignment keeps the item
    EXPECT_EQ(a.use_count(), 2u);
    RefItemSPtr item = a;
    EXPECT_EQ(deaths, 0);
  }
  // The remaining pointers, item among them, have gone out of scope, and the last one deleted the
  // object exactly once.
  EXPECT_EQ(deaths, 1);
  SPtr<Counted> empty;
  EXPECT_EQ(empty.use_count(), 0u);
  EXPECT_TRUE(empty == nullptr);
}

} // namespace
