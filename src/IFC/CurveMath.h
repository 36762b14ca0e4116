#pragma once
// Curve parameters, segments and trimming of plane kernel curves, shared by
// the IFC curve importers.
#include <gemkern/MbArc.h>
#include <gemkern/MbContour.h>
#include <gemkern/MbLineSegment.h>

namespace aecmath {

// The parameter of the point's projection onto the curve, searched from the
// start parameter (ext: lines and arcs count as extended); 0 when there is
// no projection.
double getCurveT(const MbCurve& curve, const MbCartPoint& point, double tStart, bool ext);
double getCurveT(const MbCurve& curve, const MbCartPoint& point, bool ext);

SPtr<MbLineSegment> createLineSegment(const MbCartPoint& a, const MbCartPoint& b);
// The arc through three points; empty when they make none.
SPtr<MbArc> createArcSegment(const MbCartPoint& a, const MbCartPoint& b, const MbCartPoint& c);
void addSegment(const SPtr<MbCurve>& segment, MbContour& contour);

// The piece of the curve between two parameters, along the curve when
// sameSense is set and against it otherwise. A degenerate curve gives a copy
// of itself; a closed curve is trimmed as asked; an open one whose ends touch
// gives a copy for equal parameters; otherwise the parameters are clamped to
// the curve and equal ones give empty.
SPtr<MbCurve> trimCurve(const MbCurve& basis, double t1, double t2, bool sameSense);

}  // namespace aecmath
