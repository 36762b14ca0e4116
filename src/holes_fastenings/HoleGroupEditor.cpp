#include "holes_fastenings/HoleGroupEditor.h"

#include <algorithm>
#include <cmath>

#include "mardune/ZelkorApplGeometry.h"

#include "core/FrameworkHelpers.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/builders.h"
#include "res/Ferrolan_res.h"

using namespace hole_keys;

namespace {

// The plug-in's warning that the holes split a body, asked for by number.
constexpr int kSplitBodyText = 13364;

std::vector<double> Coordinates(double x, double y, double z) { return {x, y, z}; }

}  // namespace

// The drilled bodies stay in view until the user asks for the phantoms
// alone (a new editor, also one re-opening a group).
HoleGroupEditor::HoleGroupEditor(std::shared_ptr<ShapeMng> mng, bool edit) : FerrolanShapeEditor(std::move(mng), edit) {
  SetShowAllPhantoms(false);
}

IUserParametersPtr HoleGroupEditor::Record() {
  return GetObjectsCount() ? GetParameterRecord(GetObjectParam(std::uint64_t{0})) : IUserParametersPtr();
}

bool HoleGroupEditor::CreateNewObjectByConfig() {
  if (!CreateNewObject()) return false;
  if (IModelObjectPtr object = GetObjectByIndex(GetObjectsCount() - 1)) object->SetName(LoadStr(IDS_HOLE_GROUP_PREFIX));
  IUserParametersPtr record = GetParameterRecord(GetObjectParam(GetObjectsCount() - 1));
  FerrolanConfigPtr config = GetWorkConfig();
  if (!record || !config) return true;
  WriteHoleValues(record, config->GetHoleGroupParam());
  RecordSet(record, kDrilled, std::vector<zkapi::ObjectRef>{});
  return true;
}

bool HoleGroupEditor::CreateObject() {
  FerrolanConfigPtr config = GetWorkConfig();
  IUserParametersPtr record = Record();
  if (!IsEditProcess() && config && record) ReadHoleValues(record, config->GetHoleGroupParam());
  const bool made = ShapeEditor::CreateObject();
  WarnOfSplitBodies();
  return made;
}

bool HoleGroupEditor::TakeValuesOf(const IModelObjectPtr& source) {
  const IUserParametersPtr from{IUserObject3DPtr(source)};
  const IUserParametersPtr to = Record();
  if (!from || !to || ZelkorAppl::CompareNoCase(from->GetGUID(), HOLEGROUP_GUID) != 0) return false;
  HoleGroupCfg values;
  ReadHoleValues(from, values);
  WriteHoleValues(to, values);
  return true;
}

void HoleGroupEditor::WriteHoleValues(const IUserParametersPtr& record, const HoleGroupCfg& cfg) {
  RecordSet(record, kDiameter, cfg.m_diameter > 0 ? cfg.m_diameter : 12.0);
  RecordSet(record, kChamferDepth, cfg.m_champerDepth);
  RecordSet(record, kChamferAngle, cfg.m_champerAngle);
  RecordSet(record, kBothChamfer, cfg.m_bothChamfer);
  const GridCfg& g = cfg.GetGridParam();
  HoleGrid grid;
  grid.axisDir1 = g.m_axisDir1;
  grid.axisDir2 = g.m_axisDir2;
  grid.incline = g.m_incline;
  grid.openAngle = g.m_openAngle;
  grid.n1 = ClampGridCount(g.m_N1);
  grid.n2 = ClampGridCount(g.m_N2);
  grid.step1 = g.m_stepValue1 > 0 ? g.m_stepValue1 : 50.0;
  grid.step2 = g.m_stepValue2 > 0 ? g.m_stepValue2 : 50.0;
  grid.mode1 = g.m_stepMode1;
  grid.mode2 = g.m_stepMode2;
  grid.scheme = g.m_scheme;
  grid.excluded = g.m_excludedPoints;
  WriteGrid(record, grid);
}

void HoleGroupEditor::ReadHoleValues(const IUserParametersPtr& record, HoleGroupCfg& cfg) {
  cfg.m_diameter = RecordDouble(record, kDiameter, cfg.m_diameter);
  cfg.m_champerDepth = RecordDouble(record, kChamferDepth, cfg.m_champerDepth);
  cfg.m_champerAngle = RecordDouble(record, kChamferAngle, cfg.m_champerAngle);
  if (auto both = record->GetParam(kBothChamfer); both && std::holds_alternative<bool>(*both))
    cfg.m_bothChamfer = std::get<bool>(*both);
  const HoleGrid grid = ReadGrid(record);
  GridCfg& g = cfg.GetGridParam();
  g.m_axisDir1 = grid.axisDir1;
  g.m_axisDir2 = grid.axisDir2;
  g.m_incline = grid.incline;
  g.m_openAngle = grid.openAngle;
  g.m_N1 = grid.n1;
  g.m_N2 = grid.n2;
  g.m_stepValue1 = grid.step1;
  g.m_stepValue2 = grid.step2;
  g.m_stepMode1 = grid.mode1;
  g.m_stepMode2 = grid.mode2;
  g.m_scheme = grid.scheme;
  g.m_excludedPoints = grid.excluded;
}

void HoleGroupEditor::WarnOfSplitBodies() {
  for (const UserObjectParam& entry : GetWorkObjects())
    for (const zkapi::ObjectRef& ref : DrilledBodies(GetParameterRecord(entry.m_params))) {
      const IBodyPtr body(ZelkorAppl::FindObject(GetDocument(), ref));
      const SPtr<MbSolid> solid = body ? zkapi::GetBodySolid(body) : nullptr;
      if (!solid || solid->GetPiecesCount() <= 1) continue;
      const IModelObjectPtr owner = ZelkorAppl::GetObjByBody(body);
      ZelkorAppl::ShowBalloon(ZelkorAppl::FormatText(LoadStr(kSplitBodyText),
                                                     {owner ? owner->GetName() : body->GetName(),
                                                      static_cast<long long>(solid->GetPiecesCount())}),
                              zkMessageWarning);
    }
}

// ---- drilled bodies

std::vector<zkapi::ObjectRef> HoleGroupEditor::GetDrilled() { return DrilledBodies(Record()); }

std::size_t HoleGroupEditor::GetAssociationObjectIndex(const IBodyPtr& body) {
  if (!body) return static_cast<std::size_t>(-1);
  const auto drilled = GetDrilled();
  const auto it = std::find(drilled.begin(), drilled.end(), body->GetRef());
  return it == drilled.end() ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(it - drilled.begin());
}

void HoleGroupEditor::AddRemoveObject(const IBodyPtr& body) {
  IUserParametersPtr record = Record();
  if (!body || !record) return;
  auto drilled = GetDrilled();
  const std::size_t index = GetAssociationObjectIndex(body);
  if (index == static_cast<std::size_t>(-1))
    drilled.push_back(body->GetRef());
  else
    drilled.erase(drilled.begin() + static_cast<std::ptrdiff_t>(index));
  record->SetParam(kDrilled, drilled);
}

bool HoleGroupEditor::RemoveBaseObjectByIndex(int index) {
  IUserParametersPtr record = Record();
  auto drilled = GetDrilled();
  if (!record || index < 0 || static_cast<std::size_t>(index) >= drilled.size()) return false;
  drilled.erase(drilled.begin() + index);
  record->SetParam(kDrilled, drilled);
  return true;
}

// ---- placement

void HoleGroupEditor::Place(const MbCartPoint3D& point, const MbVector3D& normal, const MbVector3D& axisX) {
  IUserParametersPtr record = Record();
  if (!record) return;
  RecordSet(record, kOrigin, Coordinates(point.x, point.y, point.z));
  RecordSet(record, kNormal, Coordinates(normal.x, normal.y, normal.z));
  RecordSet(record, kAxisX, Coordinates(axisX.x, axisX.y, axisX.z));
}

bool HoleGroupEditor::IsPlaced() { return GroupPlacement(Record()).has_value(); }

bool HoleGroupEditor::SetReferencePoint(const IModelObjectPtr& point) {
  IUserParametersPtr record = Record();
  const auto at = point && ZelkorAppl::IsPoint(point) ? ZelkorAppl::GetPointOfObj(point) : std::nullopt;
  if (!record || !at) return false;
  const MbVector3D normal = RecordVector(record, kNormal).value_or(MbVector3D(0, 0, 1));
  const MbVector3D axisX = RecordVector(record, kAxisX).value_or(MbVector3D(1, 0, 0));
  Place(*at, normal, axisX);
  RecordSet(record, kReferencePoint, std::vector<zkapi::ObjectRef>{point->GetRef()});
  return true;
}

void HoleGroupEditor::ClearReferencePoint() {
  if (IUserParametersPtr record = Record())
    for (const wchar_t* key : {kReferencePoint, kOrigin}) record->RemoveParam(key);
}

zkapi::ObjectRef HoleGroupEditor::GetReferencePoint() { return RecordRef(Record(), kReferencePoint); }

bool HoleGroupEditor::SetPlane(const IModelObjectPtr& plane) {
  IUserParametersPtr record = Record();
  const auto surface = plane ? ZelkorAppl::GetSurfaceFromPlane(plane) : std::nullopt;
  if (!record || !surface) return false;
  // The point the holes stand at goes onto the plane along its normal.
  const MbVector3D normal = surface->GetAxisZ().Normalized();
  const MbCartPoint3D origin = surface->GetOrigin();
  const MbCartPoint3D point = GetPickedPoint().value_or(origin);
  const MbCartPoint3D onPlane = point - normal * ((point - origin) * normal);
  const MbVector3D axisX = RecordVector(record, kAxisX).value_or(surface->GetAxisX());
  const MbVector3D flat = axisX - normal * (axisX * normal);
  Place(onPlane, normal, flat.Length() > 1e-9 ? flat : surface->GetAxisX());
  RecordSet(record, kPlane, std::vector<zkapi::ObjectRef>{plane->GetRef()});
  // The next build keeps the frame of the plate, or the placing of the profile, the holes now stand on.
  for (const wchar_t* key : {kPlateFrame, kPlateFrameOf, kPlateAnchor, mardune::kFollowedPlacing}) record->RemoveParam(key);
  return true;
}

void HoleGroupEditor::ClearPlane() {
  if (IUserParametersPtr record = Record())
    for (const wchar_t* key : {kPlane, kPlateFrame, kPlateFrameOf, kPlateAnchor, mardune::kFollowedPlacing}) record->RemoveParam(key);
}

zkapi::ObjectRef HoleGroupEditor::GetPlane() { return RecordRef(Record(), kPlane); }

bool HoleGroupEditor::SetDirectionObject(int index, const IModelObjectPtr& object) {
  constexpr int kFixesNoPointText = 19166;
  IUserParametersPtr record = Record();
  const auto plane = object ? ZelkorAppl::GetSurfaceFromPlane(object) : std::nullopt;
  if ((index != 1 && index != 2) || !record || !plane) return false;
  // The two offsets fix a point only on planes across the holes' plane and
  // across each other.
  const MbVector3D normal = plane->GetAxisZ();
  const auto parallel = [&](const std::optional<MbPlacement3D>& other) {
    return other && std::fabs(other->GetAxisZ() * normal) > 1.0 - 1e-9;
  };
  const auto picked = PickedPlacement(record);
  if (parallel(picked) || parallel(ReferencePlane(record, kDirectionKeys[2 - index]))) {
    ZelkorAppl::Error(LoadStr(kFixesNoPointText));
    return false;
  }
  if (!WriteReferencePlane(record, kDirectionKeys[index - 1], object)) return false;
  // The offset is measured from the plane on the side the picked point lies
  // on, so that an offset from a plate's own edge face lies in the plate.
  if (picked && (picked->GetOrigin() - plane->GetOrigin()) * normal < 0.0)
    RecordSet(record, kDirectionKeys[index - 1].normal, Coordinates(-normal.x, -normal.y, -normal.z));
  return true;
}

void HoleGroupEditor::ClearDirectionObject(int index) {
  if (index == 1 || index == 2) ClearReferencePlane(Record(), kDirectionKeys[index - 1]);
}

zkapi::ObjectRef HoleGroupEditor::GetDirectionObject(int index) {
  return index == 1 || index == 2 ? RecordRef(Record(), kDirectionKeys[index - 1].object) : zkapi::ObjectRef();
}

std::optional<MbCartPoint3D> HoleGroupEditor::GetPickedPoint() {
  const auto picked = PickedPlacement(Record());
  return picked ? std::optional(picked->GetOrigin()) : std::nullopt;
}

HoleOperationType HoleGroupEditor::GetOperationType() {
  const auto kind = static_cast<HoleOperationType>(RecordInt(Record(), kOperationType, 0));
  return kind == HoleOperationType::byImportContours ? kind : HoleOperationType::byBuildingParams;
}

void HoleGroupEditor::SetOperationType(HoleOperationType type) {
  RecordSet(Record(), kOperationType, static_cast<std::int32_t>(type));
}
void HoleGroupEditor::ConvertImportedHoles() { ::ConvertImportedHoles(Record()); }
std::optional<MbPlacement3D> HoleGroupEditor::GetPlacement() { return GroupPlacement(Record()); }

void HoleGroupEditor::MovePlacement(const MbVector3D& move) {
  IUserParametersPtr record = Record();
  if (!record) return;
  if (::HasSketch(record)) {
    // The sketch moves in its own plane, by its offsets along the plane's X and Y.
    if (const auto plane = SketchPlane(record)) {
      SetSketchOffSet(0, GetSketchOffSet(0) + move * plane->GetAxisX());
      SetSketchOffSet(1, GetSketchOffSet(1) + move * plane->GetAxisY());
    }
    return;
  }
  if (MoveByOffsets(record, move)) return;
  const auto picked = PickedPlacement(record);
  if (!picked) return;
  const MbCartPoint3D point = picked->GetOrigin() + move;
  if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) {
    RecordSet(record, kOrigin, Coordinates(point.x, point.y, point.z));
    // The holes no longer stand at the point object they were put on.
    if (move.Length() > 0.0) record->RemoveParam(kReferencePoint);
  }
}

// ---- sketch, limit surface and grid axes

bool HoleGroupEditor::SetSketch(const IModelObjectPtr& sketch) {
  IUserParametersPtr record = Record();
  if (!WriteSketch(record, sketch)) return false;
  for (const wchar_t* key :
       {kOrigin, kNormal, kAxisX, kReferencePoint, kPlane, kPlateFrame, kPlateFrameOf, kPlateAnchor, mardune::kFollowedPlacing})
    record->RemoveParam(key);
  for (const ReferencePlaneKeys& keys : kDirectionKeys) ClearReferencePlane(record, keys);
  return true;
}

void HoleGroupEditor::ClearSketch() { ::ClearSketch(Record()); }
bool HoleGroupEditor::HasSketch() { return ::HasSketch(Record()); }
zkapi::ObjectRef HoleGroupEditor::GetSketch() { return RecordRef(Record(), kSketch); }
double HoleGroupEditor::GetSketchOffSet(int index) { return GetDouble(index == 0 ? kSketchOffset1 : kSketchOffset2); }
void HoleGroupEditor::SetSketchOffSet(int index, double offset) {
  SetDouble(index == 0 ? kSketchOffset1 : kSketchOffset2, offset);
}

bool HoleGroupEditor::SetLimitSurface(const IModelObjectPtr& surface) {
  return WriteReferencePlane(Record(), kLimitKeys, surface);
}

void HoleGroupEditor::ClearLimitSurface() { ClearReferencePlane(Record(), kLimitKeys); }

zkapi::ObjectRef HoleGroupEditor::GetLimitSurface() { return RecordRef(Record(), kLimit); }

namespace {
const wchar_t* AxisObjectKey(int axis) { return axis == 1 ? kAxisObject1 : kAxisObject2; }
const wchar_t* AxisDirectionKey(int axis) { return axis == 1 ? kAxisDirection1 : kAxisDirection2; }
}  // namespace

bool HoleGroupEditor::SetAxisObject(int axis, const IModelObjectPtr& object) {
  IUserParametersPtr record = Record();
  const SPtr<MbCurve3D> curve = object ? ZelkorAppl::GetCurve3DFromObj(object, true) : SPtr<MbCurve3D>();
  if (!record || !curve) return false;
  const MbVector3D direction = curve->GetLimitPoint(2) - curve->GetLimitPoint(1);
  if (direction.Length() < 1e-9) return false;
  RecordSet(record, AxisObjectKey(axis), std::vector<zkapi::ObjectRef>{object->GetRef()});
  RecordSet(record, AxisDirectionKey(axis), Coordinates(direction.x, direction.y, direction.z));
  return true;
}

void HoleGroupEditor::ClearAxisObject(int axis) {
  if (IUserParametersPtr record = Record())
    for (const wchar_t* key : {AxisObjectKey(axis), AxisDirectionKey(axis)}) record->RemoveParam(key);
}

zkapi::ObjectRef HoleGroupEditor::GetAxisObject(int axis) { return RecordRef(Record(), AxisObjectKey(axis)); }

bool HoleGroupEditor::GetAxisDir1() { return Record() && Grid().axisDir1; }
bool HoleGroupEditor::GetAxisDir2() { return Record() && Grid().axisDir2; }
void HoleGroupEditor::SetAxisDir1(bool reversed) { RecordSet(Record(), kAxisDir1, reversed); }
void HoleGroupEditor::SetAxisDir2(bool reversed) { RecordSet(Record(), kAxisDir2, reversed); }
double HoleGroupEditor::GetIncline() { return GetDouble(kIncline); }
void HoleGroupEditor::SetIncline(double degrees) { SetDouble(kIncline, degrees); }
double HoleGroupEditor::GetOpenAngle() { return Record() ? Grid().openAngle : 0.0; }
void HoleGroupEditor::SetOpenAngle(double degrees) { SetDouble(kOpenAngle, degrees); }

void HoleGroupEditor::ToggleExcluded(std::uint32_t index) {
  if (!Record()) return;
  HoleGrid grid = Grid();
  ::ToggleExcluded(grid, index);
  SetGrid(grid);
}

std::vector<std::uint32_t> HoleGroupEditor::GetExcluded() { return Record() ? Grid().excluded : std::vector<std::uint32_t>{}; }

void HoleGroupEditor::IncludeExcluded(const std::vector<int>& places) {
  if (!Record()) return;
  HoleGrid grid = Grid();
  std::vector<std::uint32_t> kept;
  for (std::size_t k = 0; k < grid.excluded.size(); ++k)
    if (std::find(places.begin(), places.end(), static_cast<int>(k)) == places.end()) kept.push_back(grid.excluded[k]);
  grid.excluded = kept;
  SetGrid(grid);
}

// ---- values

double HoleGroupEditor::GetDouble(const wchar_t* key) { return RecordDouble(Record(), key, 0.0); }
void HoleGroupEditor::SetDouble(const wchar_t* key, double value) {
  if (std::isfinite(value)) RecordSet(Record(), key, value);
}

HoleGrid HoleGroupEditor::Grid() { return ReadGrid(Record()); }
void HoleGroupEditor::SetGrid(const HoleGrid& grid) { WriteGrid(Record(), grid); }

double HoleGroupEditor::GetDiameter() { return GetDouble(kDiameter); }
bool HoleGroupEditor::SetDiameter(double diameter) {
  if (!IsHoleDiameter(diameter) || !Record()) return false;
  SetDouble(kDiameter, diameter);
  return true;
}

std::uint32_t HoleGroupEditor::GetN1() { return Record() ? Grid().n1 : 0; }
std::uint32_t HoleGroupEditor::GetN2() { return Record() ? Grid().n2 : 0; }
void HoleGroupEditor::SetN1(long long count) {
  if (!Record()) return;
  HoleGrid grid = Grid();
  grid.n1 = ClampGridCount(count);
  SetGrid(grid);
}
void HoleGroupEditor::SetN2(long long count) {
  if (!Record()) return;
  HoleGrid grid = Grid();
  grid.n2 = ClampGridCount(count);
  SetGrid(grid);
}

double HoleGroupEditor::GetStepVal1() { return Record() ? Grid().step1 : 0.0; }
double HoleGroupEditor::GetStepVal2() { return Record() ? Grid().step2 : 0.0; }
bool HoleGroupEditor::SetStepVal1(double step) {
  if (!(step > 0.0) || !std::isfinite(step) || !Record()) return false;
  SetDouble(kStep1, step);
  return true;
}
bool HoleGroupEditor::SetStepVal2(double step) {
  if (!(step > 0.0) || !std::isfinite(step) || !Record()) return false;
  SetDouble(kStep2, step);
  return true;
}

GridStepMode HoleGroupEditor::GetStepMode1() { return Record() ? Grid().mode1 : gm_Unknown; }
GridStepMode HoleGroupEditor::GetStepMode2() { return Record() ? Grid().mode2 : gm_Unknown; }
void HoleGroupEditor::SetStepMode1(GridStepMode mode) { RecordSet(Record(), kMode1, static_cast<std::int32_t>(mode)); }
void HoleGroupEditor::SetStepMode2(GridStepMode mode) { RecordSet(Record(), kMode2, static_cast<std::int32_t>(mode)); }
GridScheme HoleGroupEditor::GetGridScheme() { return Record() ? Grid().scheme : gs_Unknown; }
void HoleGroupEditor::SetGridScheme(GridScheme scheme) {
  if (scheme >= gs_standart && scheme <= gs_chess2) RecordSet(Record(), kScheme, static_cast<std::int32_t>(scheme));
}

double HoleGroupEditor::GetOffSet1() { return GetDouble(kOffset1); }
double HoleGroupEditor::GetOffSet2() { return GetDouble(kOffset2); }
void HoleGroupEditor::SetOffSet1(double offset) { SetDouble(kOffset1, offset); }
void HoleGroupEditor::SetOffSet2(double offset) { SetDouble(kOffset2, offset); }
double HoleGroupEditor::GetRotationAngle() { return GetDouble(kRotation); }
void HoleGroupEditor::SetRotationAngle(double degrees) { SetDouble(kRotation, degrees); }
