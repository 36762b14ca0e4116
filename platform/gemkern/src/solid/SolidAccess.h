#pragma once
// The OpenCASCADE side of solids and faces, shared by the sources of
// src/solid/ only.

#include <gemkern/MbFace.h>
#include <gemkern/MbMesh.h>
#include <gemkern/MbSolid.h>

#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gemkern::detail {

// The volume properties of each solid of a shape, in the order the shape
// holds them.
using MeasuredSolids = std::vector<GProp_GProps>;

// The volume properties of a shape, measured now.
GProp_GProps MeasureVolume(const TopoDS_Shape& shape);
// The volume properties of a shape measured before, for the shape turned
// inside out (each face reversed): the volume and the inertia of opposite
// sign, the centre the same; to the last bit what measuring the turned shape
// gives, as each face's share only changes sign.
GProp_GProps TurnedProperties(const GProp_GProps& properties);
// The volume properties of a shape measured before, for the shape moved by
// the rigid placing: the same volume, the centre moved, the inertia turned.
GProp_GProps MovedProperties(const GProp_GProps& properties, const gp_Trsf& placing);

// A shape several solids place, each by a location of its own (a kept
// prism), with its volume properties measured once, on the first use by any
// of them; each solid takes them moved into its place.
class SharedShape {
public:
  explicit SharedShape(const TopoDS_Shape& shape) : m_shape(shape) {}
  const TopoDS_Shape& Shape() const { return m_shape; }
  const GProp_GProps& VolumeProperties() const;

private:
  const TopoDS_Shape m_shape;
  mutable std::once_flag m_measured;
  mutable GProp_GProps m_properties;
};

// An axis-aligned box that holds the shape. Tight (optimal) takes the
// surfaces themselves; otherwise the control points of the curves and
// surfaces are enough: larger than the smallest box at times, and far
// cheaper to find. Empty for an empty shape.
MbCube BoxOfShape(const TopoDS_Shape& shape, bool tight);

// A solid's shape with its faces numbered and, for each edge, the faces
// that meet there. Immutable once built; faces and edges share it.
struct SolidTopology {
  explicit SolidTopology(const TopoDS_Shape& s);
  // Empty, for faces that belong to no solid of their own: the maps are
  // filled by the maker.
  SolidTopology() = default;

  TopoDS_Face Face(std::size_t index) const { return TopoDS::Face(faces(static_cast<int>(index) + 1)); }
  // Index of a face of this shape (any orientation); false when foreign.
  bool FaceIndex(const TopoDS_Shape& face, std::size_t& index) const;

  TopoDS_Shape shape;
  TopTools_IndexedMapOfShape faces;
  TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
};

// A solid made by a cut whose through openings were made directly
// (ThroughHoles.h): the solid before them and their tools, so that a later
// cut of it is made as one cut of that solid by both (the boolean then
// meets the solid without its thousands of holes).
struct Openings {
  TopoDS_Shape before;
  TopTools_ListOfShape tools;
};

struct SolidAccess {
  // A solid of the shape; empty when the shape holds no solid.
  static SPtr<MbSolid> Make(const TopoDS_Shape& shape);
  // A solid of the shared shape placed by the location.
  static SPtr<MbSolid> MakePlaced(const std::shared_ptr<const SharedShape>& shared, const TopLoc_Location& location);
  // The solid of a prism with the face and the vector it was made of.
  static SPtr<MbSolid> MakePrism(const TopoDS_Shape& shape, const TopoDS_Face& base, const gp_Vec& vector);
  static const TopoDS_Shape& Shape(const MbSolid& solid);
  // The face a preview's prism was made of (MakePrism); null for any other solid.
  static const TopoDS_Face& PrismBase(const MbSolid& solid);
  // Marks a solid whose construction makes it valid (its full check has
  // nothing to look at); kept until its shape changes.
  static void KeepValidAsMade(const MbSolid& solid);
  static bool ValidAsMade(const MbSolid& solid);
  // The openings the solid was cut by (none for any other solid); kept until
  // its shape changes.
  static void KeepOpenings(const MbSolid& solid, std::shared_ptr<const Openings> openings);
  static const std::shared_ptr<const Openings>& OpeningsOf(const MbSolid& solid);
  // A solid's volume properties are measured once: by its maker, which hands
  // them over, or on first use. A maker that measured each solid of a shape
  // of several (to turn them outward) hands those over too, for its parts.
  //
  // Hands the solid the volume properties of its shape, measured already.
  static void KeepVolumeProperties(const MbSolid& solid, const GProp_GProps& properties);
  // The volume properties the solid measured or was handed; none before.
  static const std::optional<GProp_GProps>& KeptVolumeProperties(const MbSolid& solid);
  // The volume properties of the solid's shape: kept, or measured now and kept.
  static const GProp_GProps& VolumeProperties(const MbSolid& solid);
  // Hands the solid the volume properties of each solid its shape holds,
  // measured already; a shape that is one solid takes its one as its own.
  static void KeepPartProperties(const MbSolid& solid, MeasuredSolids parts);
  // The volume properties of each solid the shape holds, as handed; empty
  // when none were.
  static const MeasuredSolids& KeptPartProperties(const MbSolid& solid);
  // The volume properties of `parts`, every solid the solid's shape holds in
  // the shape's order: those handed over, or the solid's own for a shape
  // that is one solid, else measured now.
  static MeasuredSolids PartProperties(const MbSolid& solid, const std::vector<TopoDS_Shape>& parts);
  static std::shared_ptr<const SolidTopology> Topology(const MbSolid& solid);
  static SPtr<MbFace> MakeFace(const std::shared_ptr<const SolidTopology>& topology, std::size_t index);
  static TopoDS_Face Face(const MbFace& face) { return face.m_topology->Face(face.m_index); }
  static void FillLoops(const MbFace& face);  // fills the face's (mutable) loops
};

// The box a plane cut keeps of the shape (CutSolidByPlane): on the kept
// side of the plane, larger than the shape, with one face on the plane. Null,
// with a message, for an unusable plane or when nothing of the shape lies on
// that side.
TopoDS_Shape KeptSideBox(const TopoDS_Shape& shape, const MbPlacement3D& plane, bool keepPositive,
                         std::string* error);

// Appends the triangles of one face (the face must have been meshed).
void AppendFaceMesh(const TopoDS_Face& face, MbMesh& mesh);
// Meshes the shape with the step's sag (linear) and a fixed angle; false
// when OpenCASCADE fails.
bool MeshShape(const TopoDS_Shape& shape, const MbStepData& step);
// The mesh of the prism of a planar face moved along a vector, made from the
// face alone: the face's triangles at both ends and a strip of two triangles
// for each piece of its edges. The same sag as MeshShape; false when the
// face cannot be meshed.
bool MeshPrism(const TopoDS_Face& base, const gp_Vec& vector, const MbStepData& step, MbMesh& mesh);

// The edge as a kernel curve running in the edge's own direction
// (orientation included).
SPtr<MbCurve3D> CurveOfEdge(const TopoDS_Edge& edge);

// The shape with a geometry of its own: a shape placed by a location (equal
// members share one prism, see ExtrudeSolid) has its geometry moved into
// place; any other shape is given back as it is. The exchange library works
// on a placed shape's geometry through its location at every step, so
// boolean operations and exports take the moved copy.
TopoDS_Shape OwnShape(const TopoDS_Shape& shape);

// A copy of the shape that an operation may change as it works: a placed
// shape's geometry moved into place (OwnShape), any other shape's topology
// copied with its geometry shared. Either way the copy holds the curves of
// its edges on its planar faces, which OpenCASCADE otherwise projects again
// each time it reads one; an operation on its own copies stores the curves
// of the edges it makes too, and so do its results. The shape copied stays
// as it was: it may be shared by other solids (equal prisms, a solid kept by
// several objects).
TopoDS_Shape OperandCopy(const TopoDS_Shape& shape);

// Stores in the shape's edges their curves on its planar faces where they
// hold none, each as OpenCASCADE would project it when read; for a shape of
// the caller's own only (an operation's result made of its own copies).
void KeepCurvesOnPlanes(const TopoDS_Shape& shape);

// Where an operation combines its operands. OpenCASCADE's intersections lose
// precision as the coordinates grow (a hole drilled along a beam's web plane
// 1e6 mm from the origin met the root fillets wrong, while the same beam at
// the origin was cut right), so operands whose work lies far from the origin
// are combined near it: moved there by whole millimetres, which leaves the
// coordinates near the work exact, and the result moved back. Work near the
// origin is done where it lies, as it always was.
class NearOrigin {
public:
  // Around the middle of the box (where the operation works: its tools).
  explicit NearOrigin(const Bnd_Box& work);
  // OperandCopy of the shape, moved near the origin.
  TopoDS_Shape Operand(const TopoDS_Shape& shape) const;
  // The result made of such operands (the operation's own), moved back
  // where they lay, its curves on planar faces stored (KeepCurvesOnPlanes).
  TopoDS_Shape Result(const TopoDS_Shape& made) const;

private:
  std::optional<gp_Trsf> m_toNear;  // none for work near the origin
};

} // namespace gemkern::detail

struct MbSolid::Impl {
  TopoDS_Shape shape;
  // A prism made for a preview: the face it was made of and the vector it was
  // moved along, for a quicker mesh (see MeshPrism); dropped when the shape
  // changes.
  TopoDS_Face prismBase;
  gp_Vec prismVector;
  // Valid as its maker built it (see SolidAccess::KeepValidAsMade).
  bool validAsMade = false;
  // The openings it was cut by (see SolidAccess::KeepOpenings).
  std::shared_ptr<const gemkern::detail::Openings> openings;
  // Built on first use; dropped when the shape changes.
  mutable std::shared_ptr<const gemkern::detail::SolidTopology> topology;
  // The volume properties, measured on first use, and those of each solid of
  // a shape of several, when its maker measured them; dropped when the shape
  // changes.
  mutable std::optional<GProp_GProps> volumeProperties;
  // The bounding box, measured on first use; dropped when the shape changes.
  mutable std::optional<MbCube> box;
  gemkern::detail::MeasuredSolids partProperties;
  // The shape this one places (SolidAccess::MakePlaced), measured in its
  // stead; dropped when the shape changes.
  std::shared_ptr<const gemkern::detail::SharedShape> placedFrom;
};
