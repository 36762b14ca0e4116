#pragma once
// The geometry of a hole group: the record a hole group keeps, the grid of
// its hole centres and the drilling of the bodies it names. The builder of
// the hole-group kind (registered with the host when the plug-in loads)
// drills every listed body through along the group's axis; conventions in
// docs/geometry.md, "Hole groups".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbPlacement3D.h"
#include "mardune/FrameworkEnums.h"
#include "zkapi/zkapi.h"

namespace hole_keys {
inline constexpr wchar_t kDiameter[] = L"diameter";
inline constexpr wchar_t kChamferDepth[] = L"chamferDepth";
inline constexpr wchar_t kChamferAngle[] = L"chamferAngle";
inline constexpr wchar_t kBothChamfer[] = L"bothChamfer";
inline constexpr wchar_t kRotation[] = L"rotationAngle";
inline constexpr wchar_t kOffset1[] = L"offset1";
inline constexpr wchar_t kOffset2[] = L"offset2";
inline constexpr wchar_t kN1[] = L"N1";
inline constexpr wchar_t kN2[] = L"N2";
inline constexpr wchar_t kStep1[] = L"step1";
inline constexpr wchar_t kStep2[] = L"step2";
inline constexpr wchar_t kMode1[] = L"stepMode1";
inline constexpr wchar_t kMode2[] = L"stepMode2";
inline constexpr wchar_t kScheme[] = L"scheme";
inline constexpr wchar_t kIncline[] = L"incline";
inline constexpr wchar_t kOpenAngle[] = L"openAngle";
inline constexpr wchar_t kAxisDir1[] = L"axisDir1";
inline constexpr wchar_t kAxisDir2[] = L"axisDir2";
inline constexpr wchar_t kExcluded[] = L"excluded";
inline constexpr wchar_t kOrigin[] = L"origin";  // x, y, z of the picked point
inline constexpr wchar_t kNormal[] = L"normal";  // the hole axis, out of the picked face
inline constexpr wchar_t kAxisX[] = L"axisX";    // grid axis 1 before the rotation
inline constexpr wchar_t kDrilled[] = L"drilled";
}  // namespace hole_keys

// Bounds of a grid: counts per axis and holes of a group.
inline constexpr std::uint32_t kMaxGridCount = 65535;
inline constexpr std::size_t kMaxGroupHoles = 10000;

// The layout of a grid of holes.
struct HoleGrid {
  std::uint32_t n1 = 1;
  std::uint32_t n2 = 1;
  double step1 = 50.0;
  double step2 = 50.0;
  GridStepMode mode1 = gm_neighbor;  // step between neighbours, or between the outer holes
  GridStepMode mode2 = gm_neighbor;
  GridScheme scheme = gs_standart;
  double incline = 0.0;     // degrees, axis 1 from the placement's X
  double openAngle = 90.0;  // degrees, axis 2 from axis 1
  bool axisDir1 = false;    // axis 1 reversed
  bool axisDir2 = false;
  std::vector<std::uint32_t> excluded;  // point indices j << 16 | i
};

// One hole centre in the placement's XY plane; i along axis 1, j along axis 2.
struct GridPoint {
  std::uint32_t i = 0;
  std::uint32_t j = 0;
  double x = 0.0;
  double y = 0.0;
};

// A count as a grid keeps it: 1 to kMaxGridCount.
std::uint32_t ClampGridCount(long long count);
// The index of a grid point.
inline std::uint32_t GridPointIndex(std::uint32_t i, std::uint32_t j) { return (j << 16) | (i & 0xFFFF); }

// The centres of the grid's holes, by j then i; nullopt with a reason when
// the grid cannot be laid out (a step not above zero, more holes than a group
// takes).
std::optional<std::vector<GridPoint>> GridPoints(const HoleGrid& grid, std::wstring* error = nullptr);

// The grid and placement a record holds (defaults for what it lacks).
HoleGrid ReadGrid(const IUserParametersPtr& record);
void WriteGrid(const IUserParametersPtr& record, const HoleGrid& grid);
// The placement of the grid: at the picked point moved by the offsets, turned
// by the rotation about the hole axis; nullopt before a point is picked.
std::optional<MbPlacement3D> GroupPlacement(const IUserParametersPtr& record);

// The framework's picture ids (and texts) of the grid schemes and step modes:
// a scheme's id (0 for gs_Unknown), and the scheme of an id (gs_Unknown for
// any other id).
inline constexpr int kStepModeNeighbourId = 30445;
inline constexpr int kStepModeOuterId = 30446;
int SchemePictureId(GridScheme scheme);
GridScheme SchemeByPictureId(int id);

// Record values by key.
double RecordDouble(const IUserParametersPtr& record, const wchar_t* key, double fallback);
void RecordSet(const IUserParametersPtr& record, const wchar_t* key, const zkapi::ParamValue& value);

// The holes of a group in the model: centre and axis of each (the axis out of
// the picked face), for the fasteners set into them. Empty for a group that
// is not placed.
struct HoleAxis {
  MbCartPoint3D centre;
  MbVector3D axis;
};
std::vector<HoleAxis> GroupHoles(const IUserParametersPtr& record);
