#pragma once
// Parts the DSTV tests build with the kernel: an I beam and a plate, with
// the machine planes the host gives them.
#include "DSTV/NCPartGeometry.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SPtr.h"

namespace dstvtest {

// The I section: 190 high, 200 wide, web 6.5, flanges 10; the beam 1200 long.
constexpr double L = 1200, H = 190, B = 200, TW = 6.5, TF = 10;

// The beam along global X from 0, the height along Z and the width along Y,
// both centred on the axis.
SPtr<MbSolid> IBeam();
// Its machine planes: top flange (o), web middle (v), bottom flange (u), each
// with X along the length from the start; the DSTV system is the global one.
DSTV::PartGeometry IBeamGeometry(SPtr<MbSolid> solid);

// The plate: 400 x 300 x 12 on the global XY plane.
constexpr double PL = 400, PW = 300, PT = 12;
// With a rectangular cut-out from (150, 100) to (250, 150) unless plain.
SPtr<MbSolid> Plate(bool withCutOut = true);
// Its one machine plane (v) on the top face.
DSTV::PartGeometry PlateGeometry(SPtr<MbSolid> solid);

// A round through hole of diameter d, its axis through the centre.
SPtr<MbSolid> Drill(const SPtr<MbSolid>& solid, const MbCartPoint3D& centre, const MbVector3D& axis, double d);
// Keeps what lies behind the plane through the point with the normal.
SPtr<MbSolid> CutOff(const SPtr<MbSolid>& solid, const MbCartPoint3D& point, const MbVector3D& normal);

}  // namespace dstvtest
