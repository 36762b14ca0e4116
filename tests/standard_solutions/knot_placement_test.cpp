// Knot placements against placements computed by hand, for every joint type
// and the orientation states that change them.
#include <gtest/gtest.h>

#include "gemkern/MbCurve3D.h"
#include "standard_solutions/KnotPlacement.h"

namespace {

using P = MbCartPoint3D;
using V = MbVector3D;

SPtr<MbCurve3D> Line(P a, P b) { return SPtr<MbCurve3D>(new MbLineSegment3D(a, b)); }

struct Expected {
  P origin;
  V x, y, z;
};

void ExpectPlace(const MbPlacement3D& place, const Expected& e) {
  constexpr double tol = 1e-9;
  EXPECT_NEAR(place.GetOrigin().x, e.origin.x, tol);
  EXPECT_NEAR(place.GetOrigin().y, e.origin.y, tol);
  EXPECT_NEAR(place.GetOrigin().z, e.origin.z, tol);
  for (auto [got, want] : {std::pair{place.GetAxisX(), e.x}, {place.GetAxisY(), e.y}, {place.GetAxisZ(), e.z}}) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
  }
}

struct Case {
  const char* what;
  StandartSolutionType type;
  RotationState state;
  KnotGeometry geometry;
  Expected expected;
};

// A vertical pillar from z = 0 up to 3000 with its section placements at both ends.
KnotGeometry Pillar(double beginZ, double endZ) {
  KnotGeometry g;
  g.pillar = Line(P(0, 0, beginZ), P(0, 0, endZ));
  g.pillarBegin = MbPlacement3D(P(0, 0, beginZ));
  g.pillarEnd = MbPlacement3D(P(0, 0, endZ));
  return g;
}

KnotGeometry PillarBeam(P pillarFrom, P pillarTo, P beamFrom, P beamTo) {
  KnotGeometry g;
  g.pillar = Line(pillarFrom, pillarTo);
  g.beam = Line(beamFrom, beamTo);
  return g;
}

KnotGeometry MainBeam() {
  KnotGeometry g;
  g.mainBeam = Line(P(0, 0, 0), P(6000, 0, 0));
  g.secondaryBeam = Line(P(3000, 100, 0), P(3000, 5000, 0));
  return g;
}

KnotGeometry BeamBeam(P a, P b, P c, P d) {
  KnotGeometry g;
  g.beam = Line(a, b);
  g.secondBeam = Line(c, d);
  return g;
}

KnotGeometry Links() {
  KnotGeometry g;
  g.baseLocal = MbPlacement3D(P(500, 0, 0));
  g.link = Line(P(500, 50, 0), P(500, 2000, 0));
  return g;
}

const V X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1), mX(-1, 0, 0), mY(0, -1, 0), mZ(0, 0, -1);

}  // namespace

TEST(KnotPlacement, HandComputedPlacements) {
  const Case cases[] = {
      // Pillar base: states 0-3 at the lower end turned by quarter turns about Z,
      // states 4-7 at the upper end turned half a turn about its X first.
      {"base state 0", sst_pillar_base, rs_state0, Pillar(0, 3000), {P(0, 0, 0), X, Y, Z}},
      {"base state 1", sst_pillar_base, rs_state1, Pillar(0, 3000), {P(0, 0, 0), Y, mX, Z}},
      {"base state 2", sst_pillar_base, rs_state2, Pillar(0, 3000), {P(0, 0, 0), mX, mY, Z}},
      {"base state 3", sst_pillar_base, rs_state3, Pillar(0, 3000), {P(0, 0, 0), mY, X, Z}},
      {"base state 4", sst_pillar_base, rs_state4, Pillar(0, 3000), {P(0, 0, 3000), X, mY, mZ}},
      {"base state 5", sst_pillar_base, rs_state5, Pillar(0, 3000), {P(0, 0, 3000), mY, mX, mZ}},
      {"base state 7", sst_pillar_base, rs_state7, Pillar(0, 3000), {P(0, 0, 3000), Y, X, mZ}},
      // Drawn downwards the end is the lower one; at the same height the beginning counts as lower.
      {"base drawn down", sst_pillar_base, rs_state0, Pillar(3000, 0), {P(0, 0, 0), X, mY, mZ}},
      {"base ends level", sst_pillar_base, rs_state0, Pillar(0, 0), {P(0, 0, 0), X, Y, Z}},
      // Pillar to beam: Z up the pillar, X along the beam away from the junction.
      {"pillar-beam", sst_pillar_beam_join, rs_state0, PillarBeam(P(0, 0, 0), P(0, 0, 3000), P(100, 0, 2500), P(6000, 0, 2500)), {P(0, 0, 2500), X, Y, Z}},
      {"pillar drawn down, beam reversed", sst_pillar_beam_join, rs_state3, PillarBeam(P(0, 0, 3000), P(0, 0, 0), P(6000, 0, 2500), P(100, 0, 2500)), {P(0, 0, 2500), X, Y, Z}},
      {"beam support on the other side", sst_pillar_beam_supp, rs_state0, PillarBeam(P(0, 0, 0), P(0, 0, 3000), P(-100, 0, 2500), P(-6000, 0, 2500)), {P(0, 0, 2500), mX, mY, Z}},
      {"beam support along Y", sst_pillar_beam_supp, rs_state0, PillarBeam(P(2000, 1000, 0), P(2000, 1000, 4000), P(2000, 1150, 3000), P(2000, 7000, 3000)), {P(2000, 1000, 3000), Y, mX, Z}},
      // Main beam: X along the main beam, Y along the secondary one; half turns by state.
      {"main state 0", sst_main_beam_join, rs_state0, MainBeam(), {P(3000, 0, 0), X, Y, Z}},
      {"main state 1", sst_main_beam_join, rs_state1, MainBeam(), {P(3000, 0, 0), X, mY, mZ}},
      {"main state 2", sst_main_beam_join, rs_state2, MainBeam(), {P(3000, 0, 0), mX, Y, mZ}},
      {"main state 3", sst_main_beam_join, rs_state3, MainBeam(), {P(3000, 0, 0), mX, mY, Z}},
      {"main state 4", sst_main_beam_join, rs_state4, MainBeam(), {P(3000, 0, 0), X, Y, Z}},
      {"main state 7", sst_main_beam_join, rs_state7, MainBeam(), {P(3000, 0, 0), X, Y, Z}},
      // Beam to beam: Z up; state 1 half a turn about Y.
      {"splice", sst_beam_beam_join, rs_state0, BeamBeam(P(0, 0, 3000), P(3000, 0, 3000), P(3000, 0, 3000), P(6000, 0, 3000)), {P(3000, 0, 3000), X, Y, Z}},
      {"splice state 1", sst_beam_beam_join, rs_state1, BeamBeam(P(0, 0, 3000), P(3000, 0, 3000), P(3000, 0, 3000), P(6000, 0, 3000)), {P(3000, 0, 3000), mX, Y, mZ}},
      {"crossing beams, Z turned up", sst_beam_beam_join, rs_state0, BeamBeam(P(0, 0, 3000), P(3000, 0, 3000), P(3000, 4000, 3000), P(3000, 100, 3000)), {P(3000, 0, 3000), X, Y, Z}},
      // Links: X along the link away from the base object's origin, Y the base object's Z.
      {"links", sst_links, rs_state0, Links(), {P(500, 0, 0), Y, Z, X}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MbPlacement3D place(P(1, 2, 3));
    EXPECT_TRUE(CalcKnotPlacement(c.type, c.state, c.geometry, place));
    ExpectPlace(place, c.expected);
  }
}

TEST(KnotPlacement, MissingPiecesGiveTheIdentity) {
  KnotGeometry noSecondBeam = BeamBeam(P(0, 0, 0), P(1000, 0, 0), P(0, 0, 0), P(1, 0, 0));
  noSecondBeam.secondBeam = nullptr;
  KnotGeometry noPillarEnds = Pillar(0, 3000);
  noPillarEnds.pillarEnd.reset();
  KnotGeometry noBeam = PillarBeam(P(0, 0, 0), P(0, 0, 3000), P(100, 0, 2500), P(6000, 0, 2500));
  noBeam.beam = nullptr;
  KnotGeometry noLink = Links();
  noLink.link = nullptr;
  const std::pair<StandartSolutionType, KnotGeometry> cases[] = {
      {sst_unknoun, Pillar(0, 3000)},           {sst_beam_beam_join, noSecondBeam},
      {sst_pillar_base, noPillarEnds},          {sst_pillar_beam_join, noBeam},
      {sst_links, noLink},                      {static_cast<StandartSolutionType>(6), Pillar(0, 3000)},
      {sst_main_beam_join, KnotGeometry()},
  };
  for (const auto& [type, geometry] : cases) {
    SCOPED_TRACE(type);
    MbPlacement3D place(P(1, 2, 3));
    EXPECT_FALSE(CalcKnotPlacement(type, rs_state0, geometry, place));
    ExpectPlace(place, {P(0, 0, 0), X, Y, Z});
  }
}

TEST(KnotPlacement, TangentLeavingTheJunction) {
  const auto line = Line(P(0, 0, 0), P(10, 0, 0));
  const V nearStart = TangentLeaving(*line, P(1, 0, 0));
  const V nearEnd = TangentLeaving(*line, P(9, 0, 0));
  const V tie = TangentLeaving(*line, P(5, 3, 0));
  EXPECT_NEAR(nearStart.x, 1.0, 1e-12);
  EXPECT_NEAR(nearEnd.x, -1.0, 1e-12);
  EXPECT_NEAR(tie.x, -1.0, 1e-12);  // equal distances: the reversed end tangent
}
