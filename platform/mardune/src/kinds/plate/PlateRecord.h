#pragma once
// The keys of a flat plate's parameter record. Shared by the plate's
// parameter view and its builder; the section, name, material and
// specification keys are the profile's (MetalStructRecord.h).
#include "MetalStructRecord.h"

namespace mardune::platerecord {

inline constexpr const wchar_t* kThickness = L"thickness";
inline constexpr const wchar_t* kWidth = L"width";
inline constexpr const wchar_t* kLength = L"length";
inline constexpr const wchar_t* kThickDir = L"thickDir";
inline constexpr const wchar_t* kAngle = L"angle";
inline constexpr const wchar_t* kMainDir = L"mainDir";
inline constexpr const wchar_t* kSecondDir = L"secondDir";
inline constexpr const wchar_t* kSingleBody = L"singleBody";
inline constexpr const wchar_t* kBorders = L"borders";
inline constexpr const wchar_t* kTightFits = L"bordersTight";        // 1 or 0 per border
inline constexpr const wchar_t* kInfinite = L"bordersInfinite";      // 1 or 0 per border
inline constexpr const wchar_t* kPointSet = L"pos.pointSet";
inline constexpr const wchar_t* kPoint = L"pos.point";
inline constexpr const wchar_t* kCursorPoint = L"pos.cursor";  // while no point is set
inline constexpr const wchar_t* kPointRef = L"pos.pointRef";
inline constexpr const wchar_t* kPlaneRef = L"pos.plane";
inline constexpr const wchar_t* kPlanePlace = L"pos.planePlace";     // origin, normal, X axis
// The side of the profile the face under kPlaneRef lies on, with what the
// face is (ProfileFaces: FaceKeyNumbers with the kind), while it is kept.
inline constexpr const wchar_t* kPlaneSide = L"pos.planeSide";
inline constexpr const wchar_t* kPlanar1 = L"pos.planar1";
inline constexpr const wchar_t* kPlanar2 = L"pos.planar2";
inline constexpr const wchar_t* kPlanar1Place = L"pos.planar1Place";  // origin, normal, X axis
inline constexpr const wchar_t* kPlanar2Place = L"pos.planar2Place";
inline constexpr const wchar_t* kOffset1 = L"pos.offset1";
inline constexpr const wchar_t* kOffset2 = L"pos.offset2";
inline constexpr const wchar_t* kSketchRef = L"sketch";
inline constexpr const wchar_t* kSketchPlace = L"sketchPlace";        // origin, normal, X axis
inline constexpr const wchar_t* kSketchLoops = L"sketchLoops";        // the loops as contours
inline constexpr const wchar_t* kSketchOffset1 = L"sketchOffset1";
inline constexpr const wchar_t* kSketchOffset2 = L"sketchOffset2";

// A placement kept as nine numbers (origin, Z axis, X axis); nullopt unless
// nine finite numbers make one.
std::optional<MbPlacement3D> GetPlace(const IUserParameters& record, const wchar_t* key);
void SetPlace(IUserParameters& record, const wchar_t* key, const MbPlacement3D& place);
// The plate's plane while it has no sketch, its origin at the point (when
// set; else at the cursor's point while the point is asked for): the plane
// it was put on, the point brought onto it along its normal; without one,
// the plane of the plate's two directions through the point.
MbPlacement3D PointOnSurfacePlane(const IUserParameters& record);
// The point's distances in the plate's plane from the lines where the two
// planar objects meet it, kept as the two offsets; nothing while either
// planar object is missing or parallel to the plate.
void MeasurePlanarOffsets(IUserParameters& record);
// A clicked point on a picked plane moved to the two offsets, each on the
// side of its planar object the point was on; false, the point unmoved, for
// a point object, without a plane, or while the planar objects' lines are
// parallel or either is missing.
bool PlaceByPlanarOffsets(IUserParameters& record);
// Flags kept as numbers 1 and 0.
std::vector<bool> GetFlags(const IUserParameters& record, const wchar_t* key);
void SetFlags(IUserParameters& record, const wchar_t* key, const std::vector<bool>& flags);

}  // namespace mardune::platerecord
