// The preview of a solution at its knot and the turning over of end-related
// values of objects made on members that run the other way.
#include "core/FrameworkHelpers.h"
#include "core/ObjectKinds.h"
#include "mardune/OperationParams.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ZelkorApplGeometry.h"
#include "profiles/ProfilePointRefs.h"
#include "standard_solutions/StdSolutionInserter.h"
#include "zkapi/builders.h"

namespace {

constexpr COLORREF kPreviewColour = 4152831;
constexpr double kPreviewTransparency = 0.5;

std::vector<double> MatrixValues(const MbMatrix3D& matrix) {
  std::vector<double> values;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) values.push_back(matrix.El(row, col));
  return values;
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

// The first point of a profile between two points that is a specific point
// of a reversed member is taken at that member's other end.
void ReverseProfilePoint(const IAPIObjectPtr& view, const std::map<std::uint32_t, bool>& reverse) {
  const IMetalStructObject3DParamPtr profile(view);
  if (!profile || profile->GetBuildingType() != msb_Points) return;
  for (const bool atStart : {true, false}) {
    if (profile->GetPointBuildingType(atStart) != pb_SpecificPoint) continue;
    bool begin = true;
    if (profile_points::GetSpecificPoint(profile, atStart, begin) != sp_Unknown &&
        IsReversed(reverse, profile->GetPointReference(atStart).object))
      profile_points::TurnSpecificPointButt(profile, atStart);
    return;
  }
}

}  // namespace

bool StdSolutionInserter::IsBodyExist(const IBodyPtr& body) const {
  const IModelObjectPtr object = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
  if (!object) return false;
  for (const SSolCreationParam& record : m_knotPars)
    if (zkapi::SameObject(record.copiedObj, object)) return true;
  return false;
}

void StdSolutionInserter::ShowKnotPhantom(IExternalTessellationObjectPtr& phantom) {
  const IExternalTessellationManagerPtr manager = GetTessMng();
  if (manager && !phantom) phantom = manager->CreateObject();
  if (!phantom) return;
  const IZelkorDocument3DPtr knot = m_solution.Document();
  const IPartPtr part = knot ? knot->GetTopPart() : IPartPtr();
  if (!IsComplete() || !part) {
    phantom->Show(false);
    RefreshWindowUtil::tryRefreshWindow(GetDocument());
    return;
  }
  std::vector<SPtr<MbSolid>> solids;
  for (const IModelObjectPtr& object : part->GetModelObjects())
    for (const IBodyPtr& body : ZelkorAppl::GetResultBodies(object, true)) {
      if (!IsBodyExist(body)) continue;  // a base-member copy, or a record taken out
      if (auto solid = zkapi::GetBodySolid(body)) solids.push_back(std::move(solid));
    }
  // The knot document's own system is the knot placement.
  phantom->SetTriangleSource(ZelkorAppl::MeshSource(std::move(solids)));
  phantom->SetPlacements(MatrixValues(m_defaultPlace.GetMatrixFrom()));
  phantom->SetColor(kPreviewColour, kPreviewTransparency);
  phantom->Show(true);
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
}

void StdSolutionInserter::ReverseParam(const IAPIObjectPtr& object, const std::map<std::uint32_t, bool>& reverse,
                                       const std::wstring& kindGuid) {
  const bool length = ZelkorAppl::CompareNoCase(kindGuid, SHAPEOPERATIONLENGTH_GUID) == 0;
  const bool profile = ZelkorAppl::CompareNoCase(kindGuid, METALSTRUCT_GUID) == 0;
  if (!length && !profile) return;
  ChangeObjectParameters(IModelObjectPtr(object), [&](const IAPIObjectPtr& view) {
    if (length)
      ReverseLengthChange(view, reverse);
    else
      ReverseProfilePoint(view, reverse);
  });
}
