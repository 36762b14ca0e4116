// What a repeated structure import does to what the user added: moves and copies.
#include "import/ReimportMoves.h"

#include <algorithm>

#include "core/ObjectKinds.h"
#include "holes_fastenings/HoleGroupGeometry.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PlateParam.h"
#include "zkapi/builders.h"

namespace {
constexpr const wchar_t* kImportCopy = L"importCopy";
}  // namespace

void MarkImportCopy(const IUserParametersPtr& record) {
  const IImportAssortmentParamPtr import = mardune::ImportParamOf(record);
  if (import && !import->GetImportRecord().empty())
    record->SetParam(kImportCopy, true);
}

bool IsImportCopy(const IUserParametersPtr& record) {
  const std::optional<zkapi::ParamValue> value = record ? record->GetParam(kImportCopy) : std::nullopt;
  return value && std::holds_alternative<bool>(*value) && std::get<bool>(*value);
}

std::wstring ShortFileName(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::optional<MbPlacement3D> ReimportMoves::FrameOf(const IAPIObjectPtr& params) {
  if (const IMetalStructObject3DParamPtr profile{params})
    return profile->GetSectionPlacement(true);
  if (const IPlateObject3DParamPtr plate{params})
    return plate->GetPlacement();
  return std::nullopt;
}

void ReimportMoves::Note(const IModelObjectPtr& object, const IAPIObjectPtr& params,
                         const std::optional<MbPlacement3D>& before) {
  const std::optional<MbPlacement3D> after = FrameOf(params);
  if (!object || !before || !after)
    return;
  const MbMatrix3D move = before->GetMatrixInto() * after->GetMatrixFrom();
  if (!move.IsSingle())
    m_moved.emplace_back(object, move);
}

void ReimportMoves::MoveHoleGroups(const IPartPtr& part, const std::set<std::uint32_t>& placed) {
  if (!part || m_moved.empty())
    return Clear();
  for (const IModelObjectPtr& object : part->GetModelObjects()) {
    const IUserObject3DPtr group(object);
    const IUserParametersPtr record = group ? group->CloneParameters() : nullptr;
    if (!record || record->GetGUID() != HOLEGROUP_GUID || placed.count(object->GetRef().object))
      continue;
    const std::vector<zkapi::ObjectRef> drilled = DrilledBodies(record);
    for (const auto& [moved, matrix] : m_moved) {
      const std::uint32_t id = moved->GetRef().object;
      if (std::any_of(drilled.begin(), drilled.end(), [&](const zkapi::ObjectRef& ref) { return ref.object == id; })) {
        zkapi::TransformRecord(*record, matrix);
        group->SetParameters(record);
        break;
      }
    }
  }
  Clear();
}
