#pragma once
// The densities a material can have, for every value a file or a stored
// setting gives.

#include "mardune/ObjectProperties.h"

// kg/m3: less and more than any material (the framework's bounds in g/cm3).
inline constexpr double kMinDensity = ZelkorAppl::kMinMassDensity * 1000.0;
inline constexpr double kMaxDensity = ZelkorAppl::kMaxMassDensity * 1000.0;

// Whether a density (kg/m3) is one a material has (ZelkorAppl::IsMassDensity).
inline bool MaterialDensity(double kgPerM3) { return ZelkorAppl::IsMassDensity(kgPerM3 / 1000.0); }
