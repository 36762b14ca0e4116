#pragma once
// The hand of a solid: what tells a part from its mirror image where no turn
// makes them alike (a left and a right chord angle cut at one end).
#include <gemkern/MbSolid.h>

namespace mathFuncs {

// +1 or -1 by the sign of the solid's third moment about its principal axes
// of inertia (x1 x2 x3 integrated over the solid, the axes in order of their
// moments, right-handed): a move or a turn keeps it, a mirror changes it.
// Where that moment is nought (a bolt hole in a plane of two of the axes),
// by whether the axes, each turned the way the solid leans along it (its
// skew), make a right-handed frame: an angle drilled off the middle of its
// length and the one drilled as far from its other end have two hands.
// Where two principal moments agree (a bar of square or round section) the
// axes across the bar are taken from the higher moments instead, so that a
// square tube with a compound end cut has its hand too.
// 0 where it does not tell the hands apart: a solid that is its own mirror
// image (the odd moments are nought), one whose three principal moments are
// (nearly) equal (no axis is fixed), or one that cannot be meshed.
int SolidHand(const MbSolid& solid);

}  // namespace mathFuncs
