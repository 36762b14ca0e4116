#pragma once
// Kernel curves as OpenCASCADE edges (internal to src/solid/).

#include <gemkern/MbCurve.h>
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbRect.h>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Dir.hxx>

#include <vector>

namespace gemkern::detail {

// Appends the edges of a curve: lines and circular arcs exactly, other
// curves as fine polylines. False when an edge cannot be made.
bool AppendEdges(const MbCurve3D& curve, std::vector<TopoDS_Edge>& edges);
// Appends the edges of a plane curve laid on the placement: line segments and
// circular or elliptic arcs exactly, other curves as fine polylines.
bool AppendPlaneEdges(const MbPlacement3D& place, const MbCurve& curve, std::vector<TopoDS_Edge>& edges);
// Whether every point of the curve lies within the model extent
// (gemkern/ModelExtent.h); arcs count with their whole circle's box.
bool CurveInModelExtent(const MbCurve3D& curve);
// Whether the rectangle laid on the placement lies within the model extent.
bool RectInModelExtent(const MbPlacement3D& place, const MbRect& rect);
// The edges of a curve (as AppendEdges makes them) in runs joined tangent:
// a run ends where the curve turns at a corner between two of its pieces (a
// polyline's legs, a contour's segments); a curve made a fine polyline is
// one run. False when an edge cannot be made.
bool AppendSmoothRuns(const MbCurve3D& curve, std::vector<std::vector<TopoDS_Edge>>& runs);
// The direction a path runs the edge in at its start or at its end.
gp_Dir EdgeDirection(const TopoDS_Edge& edge, bool atEnd);
// The edges joined end to end; false when they do not connect.
bool MakeWire(const std::vector<TopoDS_Edge>& edges, TopoDS_Wire& wire);

} // namespace gemkern::detail
