#include "holes_fastenings/HoleGroupGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "core/ObjectKinds.h"
#include "gemkern/SolidMaker.h"
#include "mardune/RecordMove.h"
#include "mardune/ShapeBuilders.h"

using namespace hole_keys;

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

template <class T>
std::optional<T> Get(const IUserParametersPtr& record, const wchar_t* key) {
  if (!record) return std::nullopt;
  const auto value = record->GetParam(key);
  if (!value || !std::holds_alternative<T>(*value)) return std::nullopt;
  return std::get<T>(*value);
}

std::int32_t RecordInt(const IUserParametersPtr& record, const wchar_t* key, std::int32_t fallback) {
  return Get<std::int32_t>(record, key).value_or(fallback);
}

bool RecordBool(const IUserParametersPtr& record, const wchar_t* key, bool fallback) {
  return Get<bool>(record, key).value_or(fallback);
}

std::optional<MbVector3D> RecordVector(const IUserParametersPtr& record, const wchar_t* key) {
  const auto values = Get<std::vector<double>>(record, key);
  if (!values || values->size() != 3) return std::nullopt;
  const MbVector3D v((*values)[0], (*values)[1], (*values)[2]);
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return std::nullopt;
  return v;
}

// The spacing of neighbouring holes along an axis.
double Spacing(double step, GridStepMode mode, std::uint32_t count) {
  return mode == gm_outer && count > 1 ? step / (count - 1) : step;
}

bool InScheme(GridScheme scheme, std::uint32_t i, std::uint32_t j, std::uint32_t n1, std::uint32_t n2) {
  switch (scheme) {
    case gs_without_inner: return i == 0 || j == 0 || i + 1 == n1 || j + 1 == n2;
    case gs_along_axes: return i == 0 || j == 0;
    case gs_chess1: return (i + j) % 2 == 0;
    case gs_chess2: return (i + j) % 2 == 1;
    default: return true;
  }
}

// Drills one body through at every hole; the body keeps its solid when a cut
// fails (the reason goes to error).
bool DrillBody(zkapi::IBuildContext& context, const IBodyPtr& body, const std::vector<HoleAxis>& holes,
               double radius, std::wstring& error) {
  SPtr<MbSolid> solid = context.GetBodySolid(body);
  if (!solid) return false;
  const double reach = solid->GetBoundingBox().GetDiagonal() + 1.0;
  for (const HoleAxis& hole : holes) {
    // A cylinder along the axis, reaching beyond the body on both sides.
    const double distance = (hole.centre - solid->GetBoundingBox().GetCentre()) * hole.axis;
    const double half = std::fabs(distance) + reach;
    MbPlacement3D place;
    place.Init(hole.centre - hole.axis * half, hole.axis);
    std::string why;
    SPtr<MbSolid> tool = CylinderSolid(place, radius, 2.0 * half, &why);
    SPtr<MbSolid> cut = tool ? BooleanSolid(*solid, *tool, MbeBooleanType::Cut, &why) : SPtr<MbSolid>();
    if (!cut) {
      error = L"A hole cannot be drilled: " + std::wstring(why.begin(), why.end());
      return false;
    }
    solid = cut;
  }
  return context.SetBodySolid(body, solid);
}

bool BuildHoleGroup(zkapi::IBuildContext& context) {
  IUserParametersPtr record = context.GetParameters();
  const double diameter = RecordDouble(record, kDiameter, 0.0);
  if (!(diameter > 0.0) || !std::isfinite(diameter)) {
    context.SetError(L"The hole diameter must be above zero.");
    return false;
  }
  std::wstring error;
  if (!GridPoints(ReadGrid(record), &error)) {
    context.SetError(error);
    return false;
  }
  const std::vector<HoleAxis> holes = GroupHoles(record);
  if (holes.empty()) return true;  // not placed yet: nothing to drill
  for (const auto& ref : Get<std::vector<zkapi::ObjectRef>>(record, kDrilled).value_or(std::vector<zkapi::ObjectRef>{})) {
    IBodyPtr body(context.Resolve(ref));
    if (!body) continue;
    if (!DrillBody(context, body, holes, diameter / 2.0, error)) {
      if (!error.empty()) context.SetError(error);
      return false;
    }
  }
  return true;
}

const ShapeBuilders::Registrar kHoleGroupBuilder(HOLEGROUP_GUID, BuildHoleGroup);

// The group's picked point is its position: a copy moves it (the axes stay).
const bool kHoleGroupPositions =
    (mardune::RegisterRecordPositions(HOLEGROUP_GUID, {{kOrigin, mardune::StoredPosition::Point}}), true);

}  // namespace

namespace {
constexpr std::pair<GridScheme, int> kSchemePictures[] = {
    {gs_standart, 30443}, {gs_without_inner, 30444}, {gs_along_axes, 30441}, {gs_chess1, 30442}, {gs_chess2, 30502}};
}  // namespace

int SchemePictureId(GridScheme scheme) {
  for (const auto& [s, id] : kSchemePictures)
    if (s == scheme) return id;
  return 0;
}

GridScheme SchemeByPictureId(int id) {
  for (const auto& [s, picture] : kSchemePictures)
    if (picture == id) return s;
  return gs_Unknown;
}

std::uint32_t ClampGridCount(long long count) {
  return static_cast<std::uint32_t>(std::clamp<long long>(count, 1, kMaxGridCount));
}

std::optional<std::vector<GridPoint>> GridPoints(const HoleGrid& grid, std::wstring* error) {
  auto fail = [&](const wchar_t* why) -> std::optional<std::vector<GridPoint>> {
    if (error) *error = why;
    return std::nullopt;
  };
  const std::uint32_t n1 = ClampGridCount(grid.n1);
  const std::uint32_t n2 = ClampGridCount(grid.n2);
  if ((n1 > 1 && !(grid.step1 > 0.0)) || (n2 > 1 && !(grid.step2 > 0.0)) || !std::isfinite(grid.step1) ||
      !std::isfinite(grid.step2))
    return fail(L"The steps of the grid must be above zero.");
  if (static_cast<std::uint64_t>(n1) * n2 > kMaxGroupHoles)
    return fail(L"A hole group takes at most 10000 holes.");
  const double a1 = grid.incline * kDegree;
  const double a2 = (grid.incline + grid.openAngle) * kDegree;
  const double d1 = Spacing(grid.step1, grid.mode1, n1) * (grid.axisDir1 ? -1.0 : 1.0);
  const double d2 = Spacing(grid.step2, grid.mode2, n2) * (grid.axisDir2 ? -1.0 : 1.0);
  std::vector<GridPoint> points;
  for (std::uint32_t j = 0; j < n2; ++j) {
    for (std::uint32_t i = 0; i < n1; ++i) {
      if (!InScheme(grid.scheme, i, j, n1, n2)) continue;
      if (std::find(grid.excluded.begin(), grid.excluded.end(), GridPointIndex(i, j)) != grid.excluded.end()) continue;
      points.push_back({i, j, i * d1 * std::cos(a1) + j * d2 * std::cos(a2), i * d1 * std::sin(a1) + j * d2 * std::sin(a2)});
    }
  }
  return points;
}

double RecordDouble(const IUserParametersPtr& record, const wchar_t* key, double fallback) {
  return Get<double>(record, key).value_or(fallback);
}

void RecordSet(const IUserParametersPtr& record, const wchar_t* key, const zkapi::ParamValue& value) {
  if (record) record->SetParam(key, value);
}

HoleGrid ReadGrid(const IUserParametersPtr& record) {
  HoleGrid grid;
  grid.n1 = ClampGridCount(RecordInt(record, kN1, 1));
  grid.n2 = ClampGridCount(RecordInt(record, kN2, 1));
  grid.step1 = RecordDouble(record, kStep1, grid.step1);
  grid.step2 = RecordDouble(record, kStep2, grid.step2);
  grid.mode1 = RecordInt(record, kMode1, gm_neighbor) == gm_outer ? gm_outer : gm_neighbor;
  grid.mode2 = RecordInt(record, kMode2, gm_neighbor) == gm_outer ? gm_outer : gm_neighbor;
  const std::int32_t scheme = RecordInt(record, kScheme, gs_standart);
  grid.scheme = scheme >= gs_standart && scheme <= gs_chess2 ? static_cast<GridScheme>(scheme) : gs_standart;
  grid.incline = RecordDouble(record, kIncline, 0.0);
  grid.openAngle = RecordDouble(record, kOpenAngle, 90.0);
  grid.axisDir1 = RecordBool(record, kAxisDir1, false);
  grid.axisDir2 = RecordBool(record, kAxisDir2, false);
  for (double index : Get<std::vector<double>>(record, kExcluded).value_or(std::vector<double>{}))
    if (index >= 0 && index <= 0xFFFFFFFF) grid.excluded.push_back(static_cast<std::uint32_t>(index));
  return grid;
}

void WriteGrid(const IUserParametersPtr& record, const HoleGrid& grid) {
  RecordSet(record, kN1, static_cast<std::int32_t>(ClampGridCount(grid.n1)));
  RecordSet(record, kN2, static_cast<std::int32_t>(ClampGridCount(grid.n2)));
  RecordSet(record, kStep1, grid.step1);
  RecordSet(record, kStep2, grid.step2);
  RecordSet(record, kMode1, static_cast<std::int32_t>(grid.mode1));
  RecordSet(record, kMode2, static_cast<std::int32_t>(grid.mode2));
  RecordSet(record, kScheme, static_cast<std::int32_t>(grid.scheme));
  RecordSet(record, kIncline, grid.incline);
  RecordSet(record, kOpenAngle, grid.openAngle);
  RecordSet(record, kAxisDir1, grid.axisDir1);
  RecordSet(record, kAxisDir2, grid.axisDir2);
  RecordSet(record, kExcluded, std::vector<double>(grid.excluded.begin(), grid.excluded.end()));
}

std::optional<MbPlacement3D> GroupPlacement(const IUserParametersPtr& record) {
  const auto origin = RecordVector(record, kOrigin);
  const auto normal = RecordVector(record, kNormal);
  if (!origin || !normal || normal->Length() < 1e-9) return std::nullopt;
  const MbVector3D z = normal->Normalized();
  MbPlacement3D base;
  const auto axisX = RecordVector(record, kAxisX);
  if (!axisX || !base.Init(MbCartPoint3D(origin->x, origin->y, origin->z), z, *axisX))
    base.Init(MbCartPoint3D(origin->x, origin->y, origin->z), z);
  const double angle = RecordDouble(record, kRotation, 0.0) * kDegree;
  const MbVector3D x = base.GetAxisX() * std::cos(angle) + base.GetAxisY() * std::sin(angle);
  const MbCartPoint3D at = base.GetOrigin() + base.GetAxisX() * RecordDouble(record, kOffset1, 0.0) +
                           base.GetAxisY() * RecordDouble(record, kOffset2, 0.0);
  return MbPlacement3D(at, z, x);
}

std::vector<HoleAxis> GroupHoles(const IUserParametersPtr& record) {
  std::vector<HoleAxis> holes;
  const auto place = GroupPlacement(record);
  const auto points = GridPoints(ReadGrid(record));
  if (!place || !points) return holes;
  for (const GridPoint& p : *points)
    holes.push_back({place->GetOrigin() + place->GetAxisX() * p.x + place->GetAxisY() * p.y, place->GetAxisZ()});
  return holes;
}
