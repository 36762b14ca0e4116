#pragma once
// Tolerances and constants of the kernel. Lengths are millimetres, angles radians.

namespace Math {

inline constexpr double PI = 3.141592653589793238462643;
inline constexpr double PI2 = 2.0 * PI;
inline constexpr double HALF_PI = 0.5 * PI;

// Two lengths (or coordinates) closer than this are equal.
inline constexpr double lengthEpsilon = 1.0e-7;
inline constexpr double LengthEps = lengthEpsilon;
// Coincidence region of points in model space.
inline constexpr double region = 1.0e-6;
inline constexpr double metricRegion = region;
// Two directions closer than this angle are parallel.
inline constexpr double angleRegion = 1.0e-6;
// Relative accuracy of iterative and closing tests.
inline constexpr double accuracy = 1.0e-8;
// Two curve parameters closer than this are equal.
inline constexpr double paramAccuracy = 1.0e-9;
// Vectors shorter than this have no direction.
inline constexpr double NULL_LENGTH = 1.0e-30;

// Version of the kernel's algorithms and data formats; operations that may
// change between versions take it so that old documents rebuild the same way.
// Versions below FirstVersion32bit wrote counts and flags as 16-bit numbers.
inline constexpr unsigned int FirstVersion32bit = 0x01000000u;
inline constexpr unsigned int DefaultMathVersion = 0x02000001u;

} // namespace Math

inline constexpr double METRIC_EPSILON = Math::metricRegion;
inline constexpr double LENGTH_EPSILON = Math::lengthEpsilon;
inline constexpr double ANGLE_EPSILON = Math::angleRegion;
inline constexpr double PARAM_EPSILON = Math::paramAccuracy;
