#pragma once
// Plane curves and regions on the kernel's streams.
//
// A curve is a kind byte (1 line segment, 2 arc, 3 polyline, 4 contour) and
// its data: a line segment its two points; an arc its placement, half axes
// and parameter range; a polyline its closed flag and counted points; a
// contour its closed flag and counted segments (curves again, nested at most
// MaxCurveNesting deep). A region is its counted contours.
//
// Reading gives null (and a failed reader) for an unknown kind, a value out
// of range (negative or non-finite half axes and parameters), nesting that is
// too deep, or truncated data.

#include <gemkern/MbContour.h>
#include <gemkern/MbRegion.h>
#include <gemkern/Stream.h>

inline constexpr int MaxCurveNesting = 8;

writer& operator<<(writer& out, const MbCurve& curve);
writer& operator<<(writer& out, const MbRegion& region);

reader& operator>>(reader& in, SPtr<MbCurve>& curve);
// Fails unless the stream holds a contour.
reader& operator>>(reader& in, SPtr<MbContour>& contour);
reader& operator>>(reader& in, SPtr<MbRegion>& region);
