#pragma once
// Making solids: extrusion and sweep of a planar region, boxes and
// cylinders, booleans and the cut by a plane.
//
// Every operation returns a new solid and leaves its arguments unchanged.
// On failure (bad input, a failing operation, an empty result) the result is
// empty and, when 'error' is given, it receives a message.

#include <gemkern/MbCartPoint.h>
#include <gemkern/MbCurve3D.h>
#include <gemkern/MbFace.h>
#include <gemkern/MbMesh.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbRegion.h>
#include <gemkern/MbSolid.h>
#include <gemkern/SPtr.h>

#include <cstdint>
#include <string>
#include <vector>

// A planar region lies in the XY plane of a placement. It is given either as
// an MbRegion (closed contours; lines and circular or elliptic arcs stay
// exact) or as closed polygons (the closing point may be left out). Either
// way the first loop is the outer boundary and the others are holes, and
// either direction of travel is accepted.
using MbPolygonRegion = std::vector<std::vector<MbCartPoint>>;

// Whether one closed polygon (its corners in order, the first not repeated)
// bounds a region: at least three corners, none within `tolerance` of the
// next, no two sides crossing or coming within `tolerance` of each other
// but neighbours at the corner they share. Either direction of travel.
bool PolygonBoundsRegion(const std::vector<MbCartPoint>& polygon, double tolerance);
// The polygon's area, positive when it runs counter-clockwise.
double PolygonSignedArea(const std::vector<MbCartPoint>& polygon);

enum class MbeBooleanType {
  Union,   // all that is in either solid
  Common,  // what is in both
  Cut,     // the first solid less the second
};

// How fully extrusions, sweeps and plane cuts check what they make. Full:
// the whole solid is checked and, where OpenCASCADE can, mended (what a
// solid that is kept needs). Light: an extrusion's or sweep's region face is
// checked, the solid is taken as made (a preview shown for a moment, made
// again when it is kept; a cut only read and dropped).
enum class MbeSolidCheck { Full, Light };

// A solid made with the light check, checked fully now: the same solid when
// it is valid as made (what the same operation with the full check makes
// then), without making it again; empty, with a message, when it is not
// (the full operation may still mend it). Meshes made of it before are
// dropped.
SPtr<MbSolid> CheckSolid(const MbSolid& solid, std::string* error = nullptr);

// The region on the placement, moved along the vector (which must not lie
// in the region's plane).
SPtr<MbSolid> ExtrudeSolid(const MbPlacement3D& place, const MbRegion& region, const MbVector3D& direction,
                           std::string* error = nullptr, MbeSolidCheck check = MbeSolidCheck::Full);
SPtr<MbSolid> ExtrudeSolid(const MbPlacement3D& place, const MbPolygonRegion& region, const MbVector3D& direction,
                           std::string* error = nullptr);

// The region on the placement swept along the path. The region is carried
// as placed, turning with the path; the usual placement has its origin at
// the start of the path and Z along the path's start tangent. Corners of the
// path are mitred.
SPtr<MbSolid> SweepSolid(const MbPlacement3D& place, const MbRegion& region, const MbCurve3D& path,
                         std::string* error = nullptr, MbeSolidCheck check = MbeSolidCheck::Full);
SPtr<MbSolid> SweepSolid(const MbPlacement3D& place, const MbPolygonRegion& region, const MbCurve3D& path,
                         std::string* error = nullptr);

// Whether the region bounds the face that an extrusion or a sweep of it
// starts from, checked as they check it when they make a solid that is kept
// (every loop encloses an area, the holes lie inside the outer boundary and
// apart from one another), without making a solid: for a region taken now
// and built later. False, with their message, when it does not.
bool RegionBoundsFace(const MbRegion& region, std::string* error = nullptr);

// The box from the origin of the placement along +X, +Y and +Z.
SPtr<MbSolid> BoxSolid(const MbPlacement3D& place, double lengthX, double lengthY, double lengthZ,
                       std::string* error = nullptr);
// The cylinder on the XY plane of the placement, centred at its origin,
// rising along +Z.
SPtr<MbSolid> CylinderSolid(const MbPlacement3D& place, double radius, double height, std::string* error = nullptr);

// The cone (a frustum when both radii are above zero) on the XY plane of the
// placement: the bottom radius at its origin, the top radius at the height
// along +Z.
SPtr<MbSolid> ConeSolid(const MbPlacement3D& place, double bottomRadius, double topRadius, double height,
                        std::string* error = nullptr);

// The solid, as made on the world's axes, carried onto the placement (its
// origin and axes) by a location: the placed solid shares the solid's
// geometry, nothing is copied, so a solid made once for a set of sizes can
// stand in many places. Empty, with a message, for a placement that is not
// usable, is left-handed or lies outside the model's extent.
SPtr<MbSolid> PlacedSolid(const MbSolid& solid, const MbPlacement3D& place, std::string* error = nullptr);

SPtr<MbSolid> BooleanSolid(const MbSolid& first, const MbSolid& second, MbeBooleanType operation,
                           std::string* error = nullptr);
// One operation of the first solid with all the others at once: the union
// of all, the first less all the others, or what of the first is in any of
// the others. Far cheaper than one operation per solid when there are many
// (every operation works through the whole of the solid it is given). No
// others give a copy of the first.
SPtr<MbSolid> BooleanSolid(const MbSolid& first, const std::vector<SPtr<MbSolid>>& others, MbeBooleanType operation,
                           std::string* error = nullptr);

// The solid bounded by a closed mesh of plane triangles (its normals are not
// read): every side of a triangle is the side of exactly one other, run the
// other way, and the triangles turn counter-clockwise seen from outside (all
// of them the other way gives the same solid). Triangles that share a side
// share the solid's edge, so a mesh of many triangles makes a solid in one
// pass, without operations between pieces. Refused with the reason when the
// mesh is not closed, a triangle has no area or a point is not finite.
SPtr<MbSolid> MeshSolid(const MbMesh& mesh, std::string* error = nullptr);
// The same of plane polygons: each face a polygon of at least three of the
// points, by their numbers, all of them on one plane (within
// Math::lengthEpsilon), turning counter-clockwise seen from outside. Each
// polygon is one face of the solid. Refused with the reason as above, and for
// a polygon whose points do not lie on one plane.
SPtr<MbSolid> PolygonMeshSolid(const std::vector<MbCartPoint3D>& points,
                               const std::vector<std::vector<std::uint32_t>>& faces, std::string* error = nullptr);
// Whether the points lie on one plane within Math::lengthEpsilon (and make a
// polygon of some area).
bool IsPlanePolygon(const std::vector<MbCartPoint3D>& polygon);

// How many boolean operations the kernel has run since the program started
// (every boolean, plane cut and union of the functions here): for tests that
// guard how much work a command does.
std::uint64_t BooleanOperationCount();

// A layer on a face of a solid: the face thickened by the thickness along
// its outward normal (positive) or against it (negative). A planar face is
// extruded (the layer's volume is the face's area times the thickness); a
// curved face is offset, so that a layer on a cylinder is a tube.
SPtr<MbSolid> ThickenFaceSolid(const MbFace& face, double thickness, std::string* error = nullptr);

// The part of the solid on one side of the XY plane of the placement: the
// side Z points to when keepPositive, the other side otherwise. The cut
// surface becomes a face of the result. With the light check the result is
// taken as the boolean makes it, neither checked nor mended: for a solid that
// is only read (its faces on the plane) and then dropped.
SPtr<MbSolid> CutSolidByPlane(const MbSolid& solid, const MbPlacement3D& plane, bool keepPositive,
                              std::string* error = nullptr, MbeSolidCheck check = MbeSolidCheck::Full);

// The separate volumes of the solid, each a solid of its own, the largest
// first (one entry, a copy, for a solid of one volume).
std::vector<SPtr<MbSolid>> SolidParts(const MbSolid& solid);

// The solid grown by the distance on every side (shrunk by a negative one):
// its faces move outward (inward) along their normals and meet again at
// sharp edges, so that a box stays a box, every size changed by twice the
// distance.
SPtr<MbSolid> OffsetSolid(const MbSolid& solid, double distance, std::string* error = nullptr);

// The union of two solids that touch or overlap, with the faces of one
// surface that the union leaves side by side merged into one face (a piece
// added to the end of a bar gives a longer bar of the same faces).
SPtr<MbSolid> MergeSolids(const MbSolid& first, const MbSolid& second, std::string* error = nullptr);

// Whether two solids meet: they share volume, touch (on a face, an edge or
// a point, within the kernel's tolerance) or one lies inside the other.
bool IsSolidsIntersection(const MbSolid& first, const MbSolid& second);

// The faces the cut of the solid by the plane (CutSolidByPlane) has on the
// plane, as that cut solid has them (its faces in the same order, each with
// the same loops, edges and starting points), without making the cut solid:
// each edge's neighbour face is the face of the solid itself that the cut
// solid has beside the edge, on the kept side. For reading the cut only.
// Where the plane runs along a face of the solid or leaves more than one
// face on it, the cut solid is made and its faces on the plane are given.
// Empty when the cut fails.
//
// The section: Any makes it directly where the solid allows that (no vertex
// on the plane, every edge the plane crosses straight, every face it crosses
// planar or a cylinder square to the plane) and by the general intersection
// otherwise, as the cut's boolean; Direct and General make it one way only,
// and Direct gives nothing (no error) where the solid does not allow it. All
// three give the same faces.
enum class MbePlaneSection { Any, Direct, General };
std::vector<SPtr<MbFace>> PlaneCutFaces(const MbSolid& solid, const MbPlacement3D& plane, bool keepPositive,
                                        std::string* error = nullptr,
                                        MbePlaneSection section = MbePlaneSection::Any);
