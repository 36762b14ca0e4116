#pragma once
// The densities a material can have, for every value a file or a stored
// setting gives.

#include "mardune/ObjectProperties.h"

// kg/m3: more than any material (the framework's bound in g/cm3).
inline constexpr double kMaxDensity = ZelkorAppl::kMaxMassDensity * 1000.0;

// Whether a density (kg/m3) is one a material has: a number above zero and
// at most kMaxDensity.
inline bool MaterialDensity(double kgPerM3) { return kgPerM3 > 0.0 && kgPerM3 <= kMaxDensity; }
