#pragma once
// The values of a knee plate's bent flange, as its record and the knee
// plate's configuration keep them.
#include "mardune/FrameworkEnums.h"

namespace mardune {

// The bent flange a knee plate of form 1 may carry along its free edge (from
// the corner (a,d) to the corner (e,b)). width: the flange's height over the
// plate's face on its outer side, bend and leg included; bendRadius: the
// inner radius of the bend; direction: the flange rises against the plate's
// normal (Z) when set, along it otherwise. A cut shortens the flange at its
// ends: cut 1 at the end (e,b) ("bottom"), cut 2 at the end (a,d) ("top");
// straight by a length, or round: a quarter circle of the radius taken off
// the flange's free corner.
struct KneeFlange {
  bool use = false;
  bool direction = false;
  double width = 40.0;
  double bendRadius = 5.0;
  bool useCut = false;
  FlangeCutType cutType = kfct_straight;
  FlangeCutPosition cutPosition = kfcp_both;
  double cutLength1 = 10.0;
  double cutLength2 = 10.0;
  double cutRadius1 = 5.0;
  double cutRadius2 = 5.0;

  // Whether cut 1 (at (e,b)) or cut 2 (at (a,d)) is made.
  bool CutsEnd(int which) const {
    return useCut && (cutPosition == kfcp_both || cutPosition == (which == 1 ? kfcp_bottom : kfcp_top));
  }
  bool operator==(const KneeFlange&) const = default;
};

}  // namespace mardune
