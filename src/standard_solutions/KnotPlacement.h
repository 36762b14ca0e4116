#pragma once
// The knot placement: the local coordinate system of a joint, computed from
// the axes of its base objects by solution type and orientation state
// (docs/geometry.md, "Knot placement"). The geometry is taken from the
// model by the editor (StdSolutionBaseEditor::CalcKnotPlace); this is the
// rule alone.
#include <optional>

#include "gemkern/MbCurve3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/SPtr.h"
#include "standard_solutions/StandartSolutionRecords.h"

// The geometry of the base objects a placement is made of; what a type does
// not need may stay empty.
struct KnotGeometry {
  SPtr<MbCurve3D> pillar;         // axis of (pillar, 0)
  SPtr<MbCurve3D> beam;           // axis of (beam, 0)
  SPtr<MbCurve3D> secondBeam;     // axis of (beam, 1)
  SPtr<MbCurve3D> mainBeam;       // axis of (main beam, 0)
  SPtr<MbCurve3D> secondaryBeam;  // axis of (secondary beam, 0)
  SPtr<MbCurve3D> link;           // axis of (link, 0)
  // The pillar's section placement at specific point 5 at its beginning and end.
  std::optional<MbPlacement3D> pillarBegin, pillarEnd;
  // The local placement of the links' base object.
  std::optional<MbPlacement3D> baseLocal;
};

// The tangent of a curve leaving a junction: the start tangent when the start
// is nearer to the point, else the reversed end tangent (ties too).
MbVector3D TangentLeaving(const MbCurve3D& curve, const MbCartPoint3D& junction);

// The placement of a knot; false, with the identity placement, when a needed
// curve or placement is missing, the junction cannot be found, or the result
// is degenerate.
bool CalcKnotPlacement(StandartSolutionType type, RotationState state, const KnotGeometry& geometry,
                       MbPlacement3D& place);
