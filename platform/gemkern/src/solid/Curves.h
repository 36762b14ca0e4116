#pragma once
// Kernel curves as OpenCASCADE edges (internal to src/solid/).

#include <gemkern/MbCurve.h>
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbRect.h>

#include <TopoDS_Edge.hxx>
#include <TopoDS_Wire.hxx>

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
// The edges joined end to end; false when they do not connect.
bool MakeWire(const std::vector<TopoDS_Edge>& edges, TopoDS_Wire& wire);

} // namespace gemkern::detail
