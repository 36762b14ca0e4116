#pragma once
// Planar regions as OpenCASCADE faces (internal to src/solid/).

#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbRegion.h>
#include <gemkern/SolidMaker.h>

#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <string>
#include <vector>

namespace gemkern::detail {

// The closed loops of a planar region as wires in space: the outer one first,
// counter-clockwise about the region's normal (X x Y of the placement), then
// the holes, clockwise.
struct ProfileLoops {
  MbPlacement3D place;
  std::vector<TopoDS_Wire> wires;
};

// The loops of a region on a placement; false (with a message) for a region
// without loops or with a loop that is open, of no area or not finite.
bool MakeLoops(const MbPlacement3D& place, const MbPolygonRegion& region, ProfileLoops& loops, std::string* error);
bool MakeLoops(const MbPlacement3D& place, const MbRegion& region, ProfileLoops& loops, std::string* error);

// The face bounded by the loops; false (with a message) when the loops do
// not bound a valid face (crossing or self-intersecting loops, holes outside).
bool ProfileFace(const ProfileLoops& loops, TopoDS_Face& face, std::string* error, bool check = true);

// Whether a planar face bounds a valid region. A face of straight edges only
// is checked by its corners, in time that grows with its edges about as
// n log n; any other by the exchange library's analysis of the face, which
// compares every edge with every other.
bool FaceBoundsRegion(const TopoDS_Face& face);

// Signed area of a closed polygon, positive when it runs counter-clockwise.
double SignedArea(const std::vector<MbCartPoint>& polygon);

} // namespace gemkern::detail
