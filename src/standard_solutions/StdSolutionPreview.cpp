// The preview of a solution at its knot and the turning over of end-related
// values of objects made on members that run the other way.
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/MbSolid.h"
#include "mardune/OperationParams.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorApplGeometry.h"
#include "plates/PlatePointRefs.h"
#include "profiles/ProfilePointRefs.h"
#include "standard_solutions/StdSolutionInserter.h"
#include "zkapi/builders.h"
#include "zkapi/tessellation.h"

namespace {

constexpr COLORREF kPreviewColour = 4152831;
// How the preview's faces take the light (ambient, diffuse, specularity,
// shininess, transparency, emission).
constexpr zkapi::OpticalCoefficients kPreviewShading{0.5, 0.6, 0.8, 0.8, 0.2, 0.5};

std::vector<double> MatrixValues(const MbMatrix3D& matrix) {
  std::vector<double> values;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) values.push_back(matrix.El(row, col));
  return values;
}

// The edges of a solid as lines of a phantom: the points of each edge's
// polyline (as fine as the previews' meshes) and its segments.
void AppendEdges(const MbSolid& solid, std::vector<float>& points, std::vector<std::int32_t>& segments) {
  std::vector<SPtr<MbCurve3D>> edges;
  solid.GetEdges(edges);
  std::vector<MbCartPoint3D> polyline;
  for (const SPtr<MbCurve3D>& edge : edges) {
    if (!edge) continue;
    polyline.clear();
    edge->CalculatePolygon(MbStepData(ist_SpaceStep, ZelkorAppl::kPreviewSag), polyline);
    for (std::size_t i = 0; i < polyline.size(); ++i) {
      const auto index = static_cast<std::int32_t>(points.size() / 3);
      if (i > 0) segments.insert(segments.end(), {index - 1, index});
      for (const double value : {polyline[i].x, polyline[i].y, polyline[i].z}) points.push_back(static_cast<float>(value));
    }
  }
}

bool IsReversed(const std::map<std::uint32_t, bool>& reverse, std::uint32_t id) {
  const auto found = reverse.find(id);
  return found != reverse.end() && found->second;
}

void ReverseLengthChange(const IAPIObjectPtr& view, const std::map<std::uint32_t, bool>& reverse) {
  const IShapeOperationLengthParamPtr length(view);
  const ISingleThreadOperationParamPtr operated(view);
  if (!length || !operated || !IsReversed(reverse, operated->GetOperatedObject().object)) return;
  const double begin = length->GetExt1();
  length->SetExt1(length->GetExt2());
  length->SetExt2(begin);
}

// The first point of a profile between two points, or the base point of a
// profile along a vector, that is a specific point of a reversed member is
// taken at that member's other end. The vector is left as the knot's matrix
// carried it: the knot placement follows the members' geometry, not the way
// they were drawn, so the profile keeps running the way it ran from the
// member's end (outward along it, or across it).
void ReverseProfilePoint(const IAPIObjectPtr& view, const std::map<std::uint32_t, bool>& reverse) {
  const IMetalStructObject3DParamPtr profile(view);
  const MetalStructBuildingType building = profile ? profile->GetBuildingType() : msb_Unknown;
  if (building != msb_Points && building != msb_PointAndVector) return;
  for (const bool atStart : {true, false}) {
    if (!atStart && building == msb_PointAndVector) return;  // its one point is the base point
    if (profile->GetPointBuildingType(atStart) != pb_SpecificPoint) continue;
    bool begin = true;
    if (profile_points::GetSpecificPoint(profile, atStart, begin) != sp_Unknown &&
        IsReversed(reverse, profile->GetPointReference(atStart).object))
      profile_points::TurnSpecificPointButt(profile, atStart);
    return;
  }
}

// A plate placed at a specific point of a reversed member takes the same
// point at that member's other end.
void ReversePlatePoint(const ShapeEditor& editor, const IAPIObjectPtr& view,
                       const std::map<std::uint32_t, bool>& reverse) {
  const IPlateObject3DParamPtr plate(view);
  const IPointOnSurfaceParamPtr pos = plate ? plate->GetPointOnSurfaceParam() : IPointOnSurfaceParamPtr();
  bool begin = true;
  const SpecificPointType type = pos ? plate_points::GetSpecificPoint(pos, begin) : sp_Unknown;
  if (type == sp_Unknown) return;
  const zkapi::ObjectRef ref = pos->GetReferencePoint();
  const IBodyPtr body(ZelkorAppl::FindObject(editor.GetDocument(), ref));
  if (body && IsReversed(reverse, ref.object)) plate_points::SetSpecificPoint(pos, editor, body, !begin, type);
}

}  // namespace

bool StdSolutionInserter::IsBodyExist(const IBodyPtr& body) const {
  const IModelObjectPtr object = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
  if (!object) return false;
  for (const SSolCreationParam& record : m_knotPars)
    if (zkapi::SameObject(record.copiedObj, object)) return true;
  return false;
}

void StdSolutionInserter::ShowKnotPhantom(IExternalTessellationObjectPtr& faces, IExternalTessellationObjectPtr& edges) {
  if (const IExternalTessellationManagerPtr manager = GetTessMng()) {
    if (!faces) faces = manager->CreateObject();
    if (!edges) edges = manager->CreateObject();
    if (faces && edges) FillKnotPhantom(*faces, *edges);
  }
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
}

void StdSolutionInserter::FillKnotPhantom(zkapi::IExternalTessellationObject& faces,
                                          zkapi::IExternalTessellationObject& edges) {
  if (!IsComplete()) {
    edges.Show(false);
    faces.Show(false);
    return;
  }
  std::vector<SPtr<MbSolid>> solids;
  const std::map<std::uint32_t, MbVector3D> shifts = FollowedShifts();
  if (const IZelkorDocument3DPtr knot = m_solution.Document())
    if (const IPartPtr part = knot->GetTopPart())
      for (const IModelObjectPtr& object : part->GetModelObjects()) {
        const auto shift = shifts.find(object->GetRef().object);
        for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object, true))
          if (IsBodyExist(body))  // neither a base-member copy nor a record taken out
            if (auto solid = zkapi::GetBodySolid(body)) {
              if (shift != shifts.end()) {
                solid = solid->Duplicate();  // the knot document's own stays as it is
                solid->Transform(MbMatrix3D::Translation(shift->second));
              }
              solids.push_back(std::move(solid));
            }
      }
  std::vector<float> linePoints;
  std::vector<std::int32_t> segments;
  for (const SPtr<MbSolid>& solid : solids) AppendEdges(*solid, linePoints, segments);
  faces.SetTriangleSource(ZelkorAppl::MeshSource(std::move(solids)));
  if (const IExternalTessellationLookPtr lines{&edges}) lines->SetPolylines(linePoints, segments);
  if (const IExternalTessellationLookPtr look{&faces}) look->SetAppearance(kPreviewColour, kPreviewShading);
  // The knot document's own system is the knot placement.
  const std::vector<double> placement = MatrixValues(m_defaultPlace.GetMatrixFrom());
  faces.SetPlacements(placement);
  edges.SetPlacements(placement);
  edges.Show(true);
  faces.Show(true);
}

IBodyPtr StdSolutionInserter::PickedForSaved(std::uint32_t savedMainId) const {
  for (std::size_t i = 0; i < m_baseObjects.size() && i < m_savedMembers.size(); ++i)
    if (savedMainId != 0 && m_savedMembers[i].mainId == savedMainId) return m_baseObjects[i].body;
  return {};
}

std::optional<MbVector3D> StdSolutionInserter::PointShift(const SSolCreationParam& knot,
                                                          const std::map<std::uint32_t, bool>& reverse) const {
  const IUserObject3DPtr source(knot.copiedObj);
  const IPlateObject3DParamPtr plate(source ? source->GetParameterObject() : IAPIObjectPtr());
  const IPointOnSurfaceParamPtr pos = plate ? plate->GetPointOnSurfaceParam() : IPointOnSurfaceParamPtr();
  bool begin = true;
  const SpecificPointType type = pos && pos->GetPointIsSet() ? plate_points::GetSpecificPoint(pos, begin) : sp_Unknown;
  const IBodyPtr picked = type != sp_Unknown ? PickedForSaved(pos->GetReferencePoint().object) : IBodyPtr();
  const IModelObjectPtr member = picked ? ZelkorAppl::GetObjByBody(picked) : IModelObjectPtr();
  if (!member) return std::nullopt;
  // A member running the other way gives the point at its other end.
  const bool atBegin = IsReversed(reverse, member->GetRef().object) ? !begin : begin;
  std::optional<MbCartPoint3D> there = profile_points::SpecificPointOf(*this, picked, atBegin, type);
  if (!there) return std::nullopt;
  there->Transform(m_defaultPlace.GetMatrixInto());
  return *there - pos->GetPoint();
}

std::map<std::uint32_t, MbVector3D> StdSolutionInserter::FollowedShifts() const {
  const std::map<std::uint32_t, bool> reverse = ReverseData();
  std::map<std::uint32_t, MbVector3D> shifts;
  // Records come in tree order: what an object stands on comes before it.
  for (const SSolCreationParam& knot : m_knotPars) {
    std::optional<MbVector3D> shift = PointShift(knot, reverse);
    const IUserObject3DPtr source(knot.copiedObj);
    if (const IUserParametersPtr record = !shift && source ? source->CloneParameters() : IUserParametersPtr())
      zkapi::RemapRecordReferences(*record, [&](std::uint32_t object) {
        if (const auto on = shifts.find(object); !shift && on != shifts.end()) shift = on->second;
        return object;
      });
    if (shift && !shift->IsZero()) shifts.emplace(knot.mainID, *shift);
  }
  return shifts;
}

void StdSolutionInserter::ReverseParam(const IAPIObjectPtr& object, const std::map<std::uint32_t, bool>& reverse,
                                       const std::wstring& kindGuid) {
  const bool length = ZelkorAppl::CompareNoCase(kindGuid, SHAPEOPERATIONLENGTH_GUID) == 0;
  const bool profile = ZelkorAppl::CompareNoCase(kindGuid, METALSTRUCT_GUID) == 0;
  const bool plate = ZelkorAppl::CompareNoCase(kindGuid, PLATESTRUCT_GUID) == 0;
  if (!length && !profile && !plate) return;
  ChangeObjectParameters(IModelObjectPtr(object), [&](const IAPIObjectPtr& view) {
    if (length)
      ReverseLengthChange(view, reverse);
    else if (profile)
      ReverseProfilePoint(view, reverse);
    else
      ReversePlatePoint(*this, view, reverse);
  });
}
