/*
 * Wraps an OpenCASCADE shape as a solid that can be copied, transformed, measured, boxed, picked
 * and meshed. SolidAccess builds the solid around the shape, and may note how it was made (a
 * prism, a placing of a shared shape) so that later meshing or measuring takes a shorter way. Face
 * map, volume properties and bounding box are worked out on first use and kept in the Impl;
 * Transform replaces the shape and drops them all. The helpers at the end prepare operands for
 * modelling operations: they give a shape its own moved geometry, shift far work towards the
 * origin and restore edge curves on planes.
 */
#include "Occt.h"
#include "SolidAccess.h"

#include <gemkern/MbCurve3D.h>
#include <gemkern/SheetFrame.h>

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepGProp.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <BRepIntCurveSurface_Inter.hxx>
#include <BRepLib.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <gp_Lin.hxx>
#include <algorithm>
#include <cmath>
#include <gp_Mat.hxx>

using gemkern::detail::SolidAccess;
using gemkern::detail::SolidTopology;
namespace occt = gemkern::occt;

// ---------------------------------------------------------------- SolidTopology

SolidTopology::SolidTopology(const TopoDS_Shape& s) : shape(s) {
  // The map holds a face once per shape and location, whatever its orientation, and numbers from
  // 1. This order is the face numbering that GetFace, Pick and CalculateMesh share.
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
}

bool SolidTopology::FaceIndex(const TopoDS_Shape& face, std::size_t& index) const {
  const int i = faces.FindIndex(face);
  // FindIndex gives 0 for a face that is not in the map; `index` is then left as it was.
  if (i == 0)
    return false;
  // Map numbers start at 1, the numbers handed out at 0: the map's face 1 is index 0.
  index = static_cast<std::size_t>(i - 1);
  return true;
}

// ---------------------------------------------------------------- SolidAccess

SPtr<MbSolid> SolidAccess::Make(const TopoDS_Shape& shape) {
  // One solid anywhere in the shape is enough, and the shape is then kept whole, so a compound may
  // hold several solids. Callers must check for the empty pointer.
  if (shape.IsNull() || !TopExp_Explorer(shape, TopAbs_SOLID).More())
    return {};
  auto impl = std::make_unique<MbSolid::Impl>();
  impl->shape = shape;
  return SPtr<MbSolid>(new MbSolid(std::move(impl)));
}

SPtr<MbSolid> SolidAccess::MakePlaced(const std::shared_ptr<const gemkern::detail::SharedShape>& shared,
                                      const TopLoc_Location& location) {
  // Moved only adds a location, so placings share one geometry. VolumeProperties later moves the
  // shared measurement by the whole location of this shape, which is right as long as the shared
  // shape carries no location of its own.
  SPtr<MbSolid> solid = Make(shared->Shape().Moved(location));
  if (solid)
    solid->m_impl->placedFrom = shared;
  return solid;
}

// CalculateMesh tries the base and vector before it meshes the shape itself. Nothing here compares
// them with the shape, so the caller must pass the very prism the shape was made from.
SPtr<MbSolid> SolidAccess::MakePrism(const TopoDS_Shape& shape, const TopoDS_Face& base, const gp_Vec& vector) {
  SPtr<MbSolid> solid = Make(shape);
  if (solid) {
    solid->m_impl->prismBase = base;
    solid->m_impl->prismVector = vector;
  }
  return solid;
}

const TopoDS_Shape& SolidAccess::Shape(const MbSolid& solid) { return solid.m_impl->shape; }

const TopoDS_Face& SolidAccess::PrismBase(const MbSolid& solid) { return solid.m_impl->prismBase; }

// Writes through the Impl pointer, so a const solid can be marked; the mark lasts until Transform.
void SolidAccess::KeepValidAsMade(const MbSolid& solid) { solid.m_impl->validAsMade = true; }

bool SolidAccess::ValidAsMade(const MbSolid& solid) { return solid.m_impl->validAsMade; }

void SolidAccess::KeepOpenings(const MbSolid& solid, std::shared_ptr<const gemkern::detail::Openings> openings) {
  solid.m_impl->openings = std::move(openings);
}

const std::shared_ptr<const gemkern::detail::Openings>& SolidAccess::OpeningsOf(const MbSolid& solid) {
  return solid.m_impl->openings;
}

void SolidAccess::KeepVolumeProperties(const MbSolid& solid, const GProp_GProps& properties) {
  solid.m_impl->volumeProperties = properties;
}

// Empty when nothing has been kept yet; unlike VolumeProperties this never starts a measurement.
const std::optional<GProp_GProps>& SolidAccess::KeptVolumeProperties(const MbSolid& solid) {
  return solid.m_impl->volumeProperties;
}

// Measures at the first call and keeps the result. A placed solid moves the measurement of its
// shared shape instead, so many placings cost one measurement. The reference refers to the kept
// value, so it must not be held across a Transform.
const GProp_GProps& SolidAccess::VolumeProperties(const MbSolid& solid) {
  const MbSolid::Impl& impl = *solid.m_impl;
  if (!impl.volumeProperties)
    impl.volumeProperties = impl.placedFrom ? gemkern::detail::MovedProperties(impl.placedFrom->VolumeProperties(),
                                                                               impl.shape.Location().Transformation())
                                            : gemkern::detail::MeasureVolume(impl.shape);
  return *impl.volumeProperties;
}

void SolidAccess::KeepPartProperties(const MbSolid& solid, MeasuredSolids parts) {
  // With one part and a bare solid, part and whole are the same, so the measurement serves
  // VolumeProperties too. A compound around a single solid does not take this way.
  if (parts.size() == 1 && solid.m_impl->shape.ShapeType() == TopAbs_SOLID)
    solid.m_impl->volumeProperties = parts.front();
  solid.m_impl->partProperties = std::move(parts);
}

const gemkern::detail::MeasuredSolids& SolidAccess::KeptPartProperties(const MbSolid& solid) {
  return solid.m_impl->partProperties;
}

// Kept values are matched by count alone, so `parts` must come in the order they were kept in.
// With three values kept and two parts asked for, both parts are measured anew.
gemkern::detail::MeasuredSolids SolidAccess::PartProperties(const MbSolid& solid,
                                                            const std::vector<TopoDS_Shape>& parts) {
  const MeasuredSolids& kept = solid.m_impl->partProperties;
  if (!kept.empty() && kept.size() == parts.size())
    return kept;
  // IsEqual also compares location and orientation; a reversed part would have a volume of the
  // other sign and must not take the whole's.
  if (parts.size() == 1 && parts.front().IsEqual(solid.m_impl->shape))
    return {VolumeProperties(solid)};
  MeasuredSolids measured;
  for (const TopoDS_Shape& part : parts)
    measured.push_back(gemkern::detail::MeasureVolume(part));
  return measured;
}

// Shared ownership lets a holder go on using its map after Transform has dropped the solid's own.
std::shared_ptr<const SolidTopology> SolidAccess::Topology(const MbSolid& solid) {
  if (!solid.m_impl->topology)
    solid.m_impl->topology = std::make_shared<const SolidTopology>(solid.m_impl->shape);
  return solid.m_impl->topology;
}

// ---------------------------------------------------------------- MbSolid

MbSolid::MbSolid(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// Defined here, where Impl is a complete type, as unique_ptr needs to delete it.
MbSolid::~MbSolid() = default;

// Copies geometry and mesh along with the topology. Only the shape goes into the new solid: the
// prism base, openings, marks and kept measurements stay behind.
SPtr<MbSolid> MbSolid::Duplicate() const {
  return occt::Guarded(nullptr, "copy", SPtr<MbSolid>(), [&] {
    BRepBuilderAPI_Copy copy(m_impl->shape, true, true);
    return SolidAccess::Make(copy.Shape());
  });
}

// Builds the moved shape aside and swaps it in only once it exists, so a refused or failed
// transform leaves the solid as it was.
bool MbSolid::Transform(const MbMatrix3D& matrix) {
  for (int row = 0; row < 4; ++row)
    if (!occt::IsFinite(matrix.GetRow(row)))
      return false;
  // A matrix that flattens space has no inverse and would leave no volume. The determinant falls
  // with the cube of a uniform scale: 0.01 gives 0.000001.
  if (std::fabs(matrix.Determinant3x3()) < Math::accuracy)
    return false;
  return occt::Guarded(nullptr, "transform", false, [&] {
    // gp_Trsf holds motions, mirrors and one scale for all axes; a matrix it cannot hold, such as
    // one with unequal scales, needs the general transform.
    gp_Trsf trsf;
    TopoDS_Shape moved;
    if (occt::ToTrsf(matrix, trsf))
      moved = BRepBuilderAPI_Transform(m_impl->shape, trsf, true).Shape();
    else
      moved = BRepBuilderAPI_GTransform(m_impl->shape, occt::ToGTrsf(matrix), true).Shape();
    if (moved.IsNull())
      return false;
    // All that was derived from the old shape goes with it. A prism base left behind would be
    // meshed at the old place, and `placedFrom` would yield the volume properties of the shared
    // shape instead of the new one. A new cached field in Impl must be reset here as well.
    m_impl->shape = moved;
    m_impl->prismBase.Nullify();
    m_impl->validAsMade = false;
    m_impl->openings.reset();
    m_impl->topology.reset();
    m_impl->volumeProperties.reset();
    m_impl->box.reset();
    m_impl->partProperties.clear();
    m_impl->placedFrom.reset();
    return true;
  });
}

MbMassProperties MbSolid::CalculateMassProperties(double density) const {
  return occt::Guarded(nullptr, "mass properties", MbMassProperties(), [&] {
    const GProp_GProps& props = SolidAccess::VolumeProperties(*this);
    MbMassProperties result;
    // The properties are measured with density 1, so their mass is the volume; mass and inertia
    // are scaled by the density here.
    result.volume = props.Mass();
    result.mass = result.volume * density;
    result.centre = occt::FromGp(props.CentreOfMass());
    const gp_Mat inertia = props.MatrixOfInertia();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        result.inertia[r][c] = inertia(r + 1, c + 1) * density;
    return result;
  });
}

GProp_GProps gemkern::detail::MeasureVolume(const TopoDS_Shape& shape) {
  GProp_GProps properties;
  BRepGProp::VolumeProperties(shape, properties);
  return properties;
}

// Holds for rigid placings only: the volume is copied unchanged. The local struct derives from
// GProp_GProps to reach its protected fields, and returning it by value keeps just the base part.
GProp_GProps gemkern::detail::MovedProperties(const GProp_GProps& properties, const gp_Trsf& placing) {
  // The reference point, centre and inertia set anew.
  struct Placed : GProp_GProps {
    Placed(const GProp_GProps& measured, const gp_Trsf& placing) : GProp_GProps(measured) {
      const gp_Mat rotation = placing.VectorialPart();
      loc.Transform(placing);
      // The centre is an offset from `loc`, so it is turned but not shifted. With `loc` at 0,0,0
      // and an offset of 1,0,0, a quarter turn about Z followed by a move of 5 along X gives `loc`
      // 5,0,0 and offset 0,1,0, so the centre lies at 5,1,0.
      gp_XYZ centre = g.XYZ();  // from the reference point
      centre.Multiply(rotation);
      g.SetXYZ(centre);
      inertia = rotation * inertia * rotation.Transposed();
    }
  };
  return Placed(properties, placing);
}

// Placed solids may ask from several threads at once; call_once lets one measure while the others
// wait. If measuring throws, the next call tries again.
const GProp_GProps& gemkern::detail::SharedShape::VolumeProperties() const {
  std::call_once(m_measured, [this] { m_properties = MeasureVolume(m_shape); });
  return m_properties;
}

// Properties of the same shape turned inside out: a volume of 12 becomes -12 and the inertia
// changes sign with it, while the centre stays.
GProp_GProps gemkern::detail::TurnedProperties(const GProp_GProps& properties) {
  struct Turned : GProp_GProps {
    explicit Turned(const GProp_GProps& measured) : GProp_GProps(measured) {
      dim = -dim;
      inertia.Multiply(-1.0);
    }
  };
  return Turned(properties);
}

// The tight box costs more to compute; the other may be larger than the shape. Neither reads the
// shape's triangulation, so the result does not depend on earlier meshing.
MbCube gemkern::detail::BoxOfShape(const TopoDS_Shape& shape, bool tight) {
  Bnd_Box box;
  if (tight)
    BRepBndLib::AddOptimal(shape, box, false, false);
  else
    BRepBndLib::Add(shape, box, false);
  MbCube cube;
  // Bnd_Box::Get throws on a void box, so an empty shape returns the cube as constructed.
  if (box.IsVoid())
    return cube;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  cube.Include(MbCartPoint3D(x0, y0, z0));
  cube.Include(MbCartPoint3D(x1, y1, z1));
  return cube;
}

MbCube MbSolid::GetBoundingBox() const {
  if (!m_impl->box)
    m_impl->box = occt::Guarded(nullptr, "bounding box", MbCube(),
                                [&] { return gemkern::detail::BoxOfShape(m_impl->shape, true); });
  return *m_impl->box;
}

namespace {

// The placing as a motion without scale or mirror, of finite numbers; false
// for any other.
bool RigidPlacing(const MbMatrix3D& matrix, gp_Trsf& trsf) {
  for (int row = 0; row < 4; ++row)
    if (!occt::IsFinite(matrix.GetRow(row)))
      return false;
  // `trsf` is only to be used on true: it may already be filled when a mirror or scale is refused.
  return occt::ToTrsf(matrix, trsf) && !trsf.IsNegative() && std::fabs(trsf.ScaleFactor() - 1.0) < Math::accuracy;
}

}  // namespace

// A rigid placement looks at the shape from there (a location on the same
// shape: nothing is copied, where a copy moved there cost a copy of every
// face for each box, and a flat part's frame takes a box for each of its
// planar faces); a placement that scales or mirrors moves a copy.
MbCube mathFuncs::SolidBoxIn(const MbSolid& solid, const MbPlacement3D& place) {
  const MbMatrix3D into = place.GetMatrixInto();
  gp_Trsf trsf;
  if (!RigidPlacing(into, trsf)) {
    // Transform changes the solid it is called on, so the work goes to a copy.
    const SPtr<MbSolid> local = solid.Duplicate();
    if (!local || !local->Transform(into))
      return MbCube();
    return local->GetBoundingBox();
  }
  return occt::Guarded(nullptr, "bounding box", MbCube(), [&] {
    return gemkern::detail::BoxOfShape(SolidAccess::Shape(solid).Moved(TopLoc_Location(trsf)), true);
  });
}

std::size_t MbSolid::GetPiecesCount() const {
  TopTools_IndexedMapOfShape solids;
  TopExp::MapShapes(m_impl->shape, TopAbs_SOLID, solids);
  return static_cast<std::size_t>(solids.Extent());
}

std::size_t MbSolid::GetFacesCount() const {
  return static_cast<std::size_t>(SolidAccess::Topology(*this)->faces.Extent());
}

SPtr<MbFace> MbSolid::GetFace(std::size_t index) const {
  const auto topology = SolidAccess::Topology(*this);
  if (index >= static_cast<std::size_t>(topology->faces.Extent()))
    return {};
  return SolidAccess::MakeFace(topology, index);
}

void MbSolid::GetFaces(std::vector<SPtr<MbFace>>& faces) const {
  faces.clear();
  const auto topology = SolidAccess::Topology(*this);
  for (std::size_t i = 0; i < static_cast<std::size_t>(topology->faces.Extent()); ++i)
    if (SPtr<MbFace> face = SolidAccess::MakeFace(topology, i))
      faces.push_back(face);
}

// The map lists an edge shared by two faces once: a box gives 12 edges, where an explorer would
// visit 24. Edges without a curve are skipped, so positions in `edges` may differ from map
// numbers.
void MbSolid::GetEdges(std::vector<SPtr<MbCurve3D>>& edges) const {
  edges.clear();
  occt::Guarded(nullptr, "edges", false, [&] {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(m_impl->shape, TopAbs_EDGE, map);
    for (int i = 1; i <= map.Extent(); ++i)
      if (SPtr<MbCurve3D> curve = gemkern::detail::CurveOfEdge(TopoDS::Edge(map(i))))
        edges.push_back(curve);
    return true;
  });
}

// Finds the nearest crossing at or ahead of the ray's origin. `hit` has meaning only when this
// returns true.
bool MbSolid::Pick(const MbAxis3D& ray, MbSolidHit& hit) const {
  if (ray.GetAxisZ().IsZero() || !occt::IsFinite(ray.GetAxisZ()) || !occt::IsFinite(ray.GetOrigin()))
    return false;
  return occt::Guarded(nullptr, "pick", false, [&] {
    const gp_Lin line(occt::ToGp(ray.GetOrigin()), gp_Dir(occt::ToGp(ray.GetAxisZ())));
    const auto topology = SolidAccess::Topology(*this);
    bool found = false;
    BRepIntCurveSurface_Inter crossing;
    for (crossing.Init(m_impl->shape, line, Precision::Confusion()); crossing.More(); crossing.Next()) {
      // The line's direction has unit length, so its parameter is the distance from the origin,
      // negative behind it.
      const double distance = crossing.W();
      std::size_t face = 0;
      // Crossings need not come in order of distance: from 7, -2 and 3, first 7 is taken, -2 is
      // skipped and 3 replaces 7. `found` is tested first because `hit.distance` holds the
      // caller's value until then.
      if (distance < 0.0 || (found && distance >= hit.distance) || !topology->FaceIndex(crossing.Face(), face))
        continue;
      hit.faceIndex = face;
      hit.distance = distance;
      hit.point = occt::FromGp(crossing.Pnt());
      found = true;
    }
    return found;
  });
}

bool MbSolid::CalculateMesh(const MbStepData& step, MbMesh& mesh) const {
  mesh.Clear();
  const bool done = occt::Guarded(nullptr, "mesh", false, [&] {
    if (!m_impl->prismBase.IsNull() && gemkern::detail::MeshPrism(m_impl->prismBase, m_impl->prismVector, step, mesh))
      return true;
    // Removes what an unsuccessful prism attempt may have added before the faces are appended.
    mesh.Clear();
    if (!gemkern::detail::MeshShape(m_impl->shape, step))
      return false;
    const auto topology = SolidAccess::Topology(*this);
    for (int i = 1; i <= topology->faces.Extent(); ++i)
      gemkern::detail::AppendFaceMesh(TopoDS::Face(topology->faces(i)), mesh);
    return !mesh.IsEmpty();
  });
  // An exception part way through the faces would otherwise leave a partial mesh.
  if (!done)
    mesh.Clear();
  return done;
}

TopoDS_Shape gemkern::detail::OwnShape(const TopoDS_Shape& shape) {
  if (shape.IsNull() || shape.Location().IsIdentity())
    return shape;
  // The location is taken off before its transformation is applied to the geometry; left on, a
  // shift of 5 would act twice and end at 10. The copy flag matters too, since without it a rigid
  // motion would just become a location again.
  return BRepBuilderAPI_Transform(shape.Located(TopLoc_Location()), shape.Location().Transformation(), true).Shape();
}

// The result has its own topology, so an operation that alters its operands does not reach the
// solid they came from. In the branch without a location the surfaces and curves themselves stay
// shared.
TopoDS_Shape gemkern::detail::OperandCopy(const TopoDS_Shape& shape) {
  if (shape.IsNull())
    return shape;
  if (shape.Location().IsIdentity())  // the copy takes the curves on planes as it reads them
    return BRepBuilderAPI_Copy(shape, false, false).Shape();
  // Moving a shape drops the curves of its edges on its planar faces.
  const TopoDS_Shape moved = OwnShape(shape);
  KeepCurvesOnPlanes(moved);
  return moved;
}

namespace {

// Work within this distance of the origin (mm, on every axis) is done where
// it lies; OpenCASCADE's intersections hold their tolerances there.
constexpr double kNearOrigin = 1.0e4;

} // namespace

// Decides once, from the middle of the work's box, whether to shift; `m_toNear` stays empty when
// no shift is needed.
gemkern::detail::NearOrigin::NearOrigin(const Bnd_Box& work) {
  if (work.IsVoid())
    return;
  const gp_XYZ middle = 0.5 * (work.CornerMin().XYZ() + work.CornerMax().XYZ());
  if (std::fabs(middle.X()) <= kNearOrigin && std::fabs(middle.Y()) <= kNearOrigin &&
      std::fabs(middle.Z()) <= kNearOrigin)
    return;
  m_toNear.emplace();
  // Whole numbers are exact in a double, so the shift and its inverse match. A middle of 25000.4,
  // 10, -3.6 gives a shift of -25000, -10, 4: one far axis is enough to shift all three.
  m_toNear->SetTranslation(-gp_Vec(std::round(middle.X()), std::round(middle.Y()), std::round(middle.Z())));
}

// Operands of one operation must pass through the same NearOrigin, or they would no longer lie
// right to each other.
TopoDS_Shape gemkern::detail::NearOrigin::Operand(const TopoDS_Shape& shape) const {
  if (!m_toNear || shape.IsNull())
    return OperandCopy(shape);
  return OperandCopy(shape.Moved(TopLoc_Location(*m_toNear)));
}

// Undoes the shift of Operand and works it into the geometry, so the result carries no leftover
// location.
TopoDS_Shape gemkern::detail::NearOrigin::Result(const TopoDS_Shape& made) const {
  const TopoDS_Shape back =
      m_toNear && !made.IsNull() ? OwnShape(made.Moved(TopLoc_Location(m_toNear->Inverted()))) : made;
  KeepCurvesOnPlanes(back);
  return back;
}

// Stores the curves in the edges themselves, which are shared by handle: the shape is altered
// despite the const reference. Faces that are not planar gain nothing.
void gemkern::detail::KeepCurvesOnPlanes(const TopoDS_Shape& shape) {
  for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
    // An explorer combines a face's orientation with that of its edges; taking the face forward
    // yields the edges as the face stores them.
    const TopoDS_Face face = TopoDS::Face(faces.Current().Oriented(TopAbs_FORWARD));
    for (TopExp_Explorer edges(face, TopAbs_EDGE); edges.More(); edges.Next())
      BRepLib::BuildPCurveForEdgeOnPlane(TopoDS::Edge(edges.Current()), face);
  }
}
