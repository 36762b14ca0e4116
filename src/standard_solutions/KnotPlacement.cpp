/*
 * Builds the local coordinate system of a structural joint from the axes and placements of its
 * base objects. CalcKnotPlacement picks one rule by solution type; the rule writes into a scratch
 * placement, which reaches the caller only after a degeneracy check. The beam and link rules share
 * TangentLeaving, so that a member's direction points away from the joint whichever way its curve
 * was drawn. The orientation state adds quarter or half turns for column bases, main beam joints
 * and beam-to-beam joints; the other types ignore it.
 */
#include "standard_solutions/KnotPlacement.h"

#include <cmath>

#include "gemkern/MiddlePlace.h"

namespace {

constexpr double kAngleTolerance = M_PI * 1e-8;
constexpr double kEndHeightTolerance = 1e-10;

enum class Axis { X, Y, Z };

// Turns a placement about one of its own axes through its origin.
void TurnAbout(MbPlacement3D& place, Axis axis, double angle) {
  // The axis is read from the placement as it stands now, so successive turns compound.
  const MbVector3D& direction =
      axis == Axis::X ? place.GetAxisX() : axis == Axis::Y ? place.GetAxisY() : place.GetAxisZ();
  place.Rotate(MbAxis3D(place.GetOrigin(), MbVector3D(direction)), angle);
}

bool PillarBase(RotationState state, const KnotGeometry& g, MbPlacement3D& place) {
  if (!g.pillar || !g.pillarBegin || !g.pillarEnd)
    return false;
  const MbPlacement3D& begin = *g.pillarBegin;
  MbPlacement3D end = *g.pillarEnd;
  // The half turn about X reverses the end section's Z axis.
  TurnAbout(end, Axis::X, M_PI);
  // The negative tolerance makes ends of equal height count the beginning as the lower one.
  const bool beginIsLower = end.GetOrigin().z - begin.GetOrigin().z > -kEndHeightTolerance;
  const bool lowerEnd = state <= rs_state3;
  place = (beginIsLower == lowerEnd) ? begin : end;
  // States up to rs_state3 take the lower end, later ones the upper; the remainder then gives the
  // turn about Z, e.g. remainder 2 is 180 degrees.
  const int quarter = static_cast<int>(state) % 4;
  if (quarter != 0)
    TurnAbout(place, Axis::Z, quarter * M_PI / 2);
  return true;
}

bool PillarBeam(const KnotGeometry& g, MbPlacement3D& place) {
  if (!g.pillar || !g.beam)
    return false;
  // The column's direction is its limit tangent 0, the end tangent of this kernel.
  MbVector3D pillarVec = g.pillar->GetLimitTangent(0);
  // The tolerance keeps a horizontal axis, at 90 degrees to the vertical, from being flipped by
  // rounding.
  if (pillarVec.Angle(MbVector3D(0, 0, 1)) - M_PI / 2 > kAngleTolerance)
    pillarVec.Invert();  // the pillar direction points upwards
  MbPlacement3D middle;
  if (!mathFuncs::GetMiddlePlace(*g.pillar, *g.beam, middle, false))
    return false;
  const MbVector3D beamVec = TangentLeaving(*g.beam, middle.GetOrigin());
  return place.Init(middle.GetOrigin(), pillarVec, beamVec, false);
}

bool MainBeam(RotationState state, const KnotGeometry& g, MbPlacement3D& place) {
  if (!g.mainBeam || !g.secondaryBeam)
    return false;
  MbPlacement3D middle;
  if (!mathFuncs::GetMiddlePlace(*g.mainBeam, *g.secondaryBeam, middle, false))
    return false;
  const MbVector3D mainVec = g.mainBeam->GetLimitTangent(1);
  const MbVector3D scndVec = TangentLeaving(*g.secondaryBeam, middle.GetOrigin());
  if (!place.InitXY(middle.GetOrigin(), mainVec, scndVec, true))
    return false;
  if (state == rs_state1 || state == rs_state3)
    TurnAbout(place, Axis::X, M_PI);
  // State 3 gets both half turns, which together equal a half turn about Z.
  if (state == rs_state2 || state == rs_state3)
    TurnAbout(place, Axis::Y, M_PI);
  return true;
}

bool BeamBeam(RotationState state, const KnotGeometry& g, MbPlacement3D& place) {
  if (!g.beam || !g.secondBeam)
    return false;
  MbPlacement3D middle;
  if (!mathFuncs::GetMiddlePlace(*g.beam, *g.secondBeam, middle, true))
    return false;
  // Z is brought upwards first, so that the half turn of state 1 starts from the same side
  // whichever way the middle placement came out.
  if (middle.GetAxisZ().Angle(MbVector3D(0, 0, 1)) - M_PI / 2 > kAngleTolerance)
    TurnAbout(middle, Axis::Y, M_PI);
  if (state == rs_state1)
    TurnAbout(middle, Axis::Y, M_PI);
  place = middle;
  return true;
}

bool Links(const KnotGeometry& g, MbPlacement3D& place) {
  if (!g.baseLocal || !g.link)
    return false;
  const MbVector3D vecX = TangentLeaving(*g.link, g.baseLocal->GetOrigin());
  return place.InitXY(g.baseLocal->GetOrigin(), vecX, g.baseLocal->GetAxisZ(), true);
}

}  // namespace

MbVector3D TangentLeaving(const MbCurve3D& curve, const MbCartPoint3D& junction) {
  const double toStart = (curve.GetLimitPoint(1) - junction).Length();
  const double toEnd = (curve.GetLimitPoint(2) - junction).Length();
  if (toStart < toEnd)
    return curve.GetLimitTangent(1);
  // For a curve from (0,0,0) to (10,0,0) joined at its end, the tangent (1,0,0) becomes (-1,0,0).
  MbVector3D reversed = curve.GetLimitTangent(2);
  reversed.Invert();
  return reversed;
}

bool CalcKnotPlacement(StandartSolutionType type, RotationState state, const KnotGeometry& geometry,
                       MbPlacement3D& place) {
  place.Reset();
  // A rule may fail after partly filling its result, so it never works on the caller's placement.
  MbPlacement3D built;
  bool made = false;
  switch (type) {
    case sst_pillar_base: made = PillarBase(state, geometry, built); break;
    case sst_pillar_beam_join:
    case sst_pillar_beam_supp: made = PillarBeam(geometry, built); break;
    case sst_main_beam_join: made = MainBeam(state, geometry, built); break;
    case sst_beam_beam_join: made = BeamBeam(state, geometry, built); break;
    case sst_links: made = Links(geometry, built); break;
    default: return false;
  }
  if (!made || built.IsDegenerate(Math::metricRegion, Math::angleRegion))
    return false;
  place = built;
  return true;
}
