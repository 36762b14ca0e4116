// The geometry and the builder of a flat plate.
#include "mardune/PlateBuilder.h"

#include <cmath>

#include "KindSupport.h"
#include "PlateRecord.h"
#include "gemkern/MbAxis3D.h"
#include "gemkern/ModelExtent.h"
#include "mardune/Converters.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/construction.h"

namespace mardune {

namespace {

using namespace msrecord;
using namespace platerecord;

constexpr double kDegree = Math::PI / 180.0;

void SetError(std::wstring* error, const std::wstring& text) {
  if (error)
    *error = text;
}


// A planar object as the plate's plane sees it: the line where the two meet
// and the plane's normal, which grows by 'scale' per unit of distance along
// the plate's plane away from that line.
struct PlanarLine {
  MbPlacement3D plane;
  double scale = 0.0;

  // Signed distance in the plate's plane from the line to a point on it.
  double Distance(const MbCartPoint3D& point) const { return (point - plane.GetOrigin()) * plane.GetAxisZ() / scale; }
};

// Both planar objects, unless one is missing or parallel to the plate.
std::optional<std::pair<PlanarLine, PlanarLine>> PlanarLines(const IUserParameters& record,
                                                             const MbPlacement3D& frame) {
  PlanarLine lines[2];
  const wchar_t* keys[2] = {kPlanar1Place, kPlanar2Place};
  for (int i = 0; i < 2; ++i) {
    const std::optional<MbPlacement3D> plane = GetPlace(record, keys[i]);
    if (!plane)
      return std::nullopt;
    const MbVector3D normal = plane->GetAxisZ();
    lines[i] = {*plane, (normal - frame.GetAxisZ() * (normal * frame.GetAxisZ())).Length()};
    if (lines[i].scale < Math::angleRegion)
      return std::nullopt;
  }
  return std::pair{lines[0], lines[1]};
}

// The point moved in the plate's plane to the offsets from the two planar
// objects, each on the side of its object the point was on; nullopt when
// either is missing or the two objects' lines are parallel.
std::optional<MbCartPoint3D> PlacedByPlanarObjects(const IUserParameters& record, const MbPlacement3D& frame) {
  const MbCartPoint3D point = frame.GetOrigin();
  const auto lines = PlanarLines(record, frame);
  if (!lines)
    return std::nullopt;
  const auto& [first, second] = *lines;
  const auto wanted = [&](const PlanarLine& line, const wchar_t* key) {
    const double target = GetDouble(record, key, 0.0) * (line.Distance(point) < 0.0 ? -1.0 : 1.0);
    return (target - line.Distance(point)) * line.scale;  // the change of (p - origin) * normal
  };
  // The move m = a X + b Y in the plane with m * normal_i = wanted_i.
  const MbVector3D x = frame.GetAxisX(), y = frame.GetAxisY();
  const MbVector3D n1 = first.plane.GetAxisZ(), n2 = second.plane.GetAxisZ();
  const double a11 = x * n1, a12 = y * n1, a21 = x * n2, a22 = y * n2;
  const double det = a11 * a22 - a12 * a21;
  if (std::fabs(det) < Math::angleRegion)
    return std::nullopt;
  const double r1 = wanted(first, kOffset1), r2 = wanted(second, kOffset2);
  return point + x * ((r1 * a22 - r2 * a12) / det) + y * ((a11 * r2 - a21 * r1) / det);
}

// The directions of the plate kept while no plane is set: its normal (Z
// when none is stored) and its length direction (X when none is).
MbVector3D PlateNormal(const IUserParameters& record) {
  return GetPoint(record, kMainDir).value_or(MbCartPoint3D(0, 0, 1)).AsVector();
}
MbVector3D PlateLengthDirection(const IUserParameters& record) {
  return GetPoint(record, kSecondDir).value_or(MbCartPoint3D(1, 0, 0)).AsVector();
}

// Why the stored point or directions of a plate without a sketch place it
// nowhere (a damaged document's): a set point stored as no point would put
// it at the origin (one not stored at all is the origin), and a direction
// of no length, or a length direction along the normal, would give it the
// default axes. Nullopt when they place it.
std::optional<std::wstring> PlacingReason(const IUserParameters& record) {
  constexpr int kNoPointText = 18781;      // the key and its value
  constexpr int kNoDirectionText = 18832;  // the key and its value
  constexpr int kAlongNormalText = 18833;  // the key, its value, the other key and its value
  if (GetBool(record, kPointSet, false) && record.GetParam(kPoint) && !GetPoint(record, kPoint))
    return DamagedValueReason(kNoPointText, record, kPoint);
  if (GetPlace(record, kPlanePlace))
    return std::nullopt;  // the plane gives the directions
  for (const wchar_t* key : {kMainDir, kSecondDir}) {
    const std::optional<MbCartPoint3D> stored = GetPoint(record, key);
    const double length = stored ? stored->AsVector().Length() : 0.0;
    if (record.GetParam(key) && !(std::isfinite(length) && length >= Math::NULL_LENGTH))
      return DamagedValueReason(kNoDirectionText, record, key);
  }
  const MbVector3D normal = PlateNormal(record), along = PlateLengthDirection(record);
  if ((normal | along).Length() <= Math::angleRegion * normal.Length() * along.Length())
    return DamagedValueReason(kAlongNormalText, record, kMainDir,
                              {std::wstring(kSecondDir), StoredValueText(record, kSecondDir)});
  return std::nullopt;
}

// The plate's frame while it has no sketch: its plane through the point,
// turned by the angle about the normal.
MbPlacement3D PointOnSurfaceFrame(const IUserParameters& record) {
  MbPlacement3D frame = PointOnSurfacePlane(record);
  frame.Rotate(MbAxis3D(frame.GetOrigin(), frame.GetAxisZ()), GetDouble(record, kAngle, 0.0) * kDegree);
  return frame;
}

// The point of a rectangle's box at the frame's origin: its positioning
// point, or its weight centre.
SpecificPointType RectangleAnchor(const IUserParameters& record) {
  if (GetBool(record, kWeightCentre, false))
    return sp_WeightCentre;
  return static_cast<SpecificPointType>(GetInt(record, kPositioningPoint, sp_Fifth));
}

// The rectangle of a plate placed by a point: length along X, width along
// Y, its positioning point (or its centre) at the origin.
SPtr<MbRegion> RectangleRegion(const IUserParameters& record, std::wstring* error) {
  for (const wchar_t* key : {kLength, kWidth})
    if (auto reason = NotANumberReason(record, key)) {
      SetError(error, *reason);
      return nullptr;
    }
  const double length = GetDouble(record, kLength, 0.0);
  const double width = GetDouble(record, kWidth, 0.0);
  if (!(length > 0.0 && width > 0.0)) {
    SetError(error, BuildReason(31600));
    return nullptr;
  }
  if (!Math::InModelExtent(MbCartPoint3D(length, width, 0.0))) {
    SetError(error, BuildReason(31601, {std::to_wstring(std::llround(Math::modelExtent))}));
    return nullptr;
  }
  SPtr<MbContour> contour(new MbContour());
  contour->InitByPoints({{0, 0}, {length, 0}, {length, width}, {0, width}}, true);
  const std::optional<ProfileSection> section = ProfileSection::Make({contour}, error);
  if (!section)
    return nullptr;
  const MbCartPoint anchor = section->SpecificPoint(RectangleAnchor(record), false);
  SPtr<MbRegion> region(new MbRegion(section->Region()));
  region->Move(MbVector(-anchor.x, -anchor.y));
  return region;
}

// The loops of the plate's sketch moved by its offsets.
SPtr<MbRegion> SketchRegion(const IUserParameters& record, std::wstring* error) {
  const std::optional<MbContourPtrList> loops = ContoursOfBytes(GetBytes(record, kSketchLoops));
  if (!loops || loops->empty()) {
    SetError(error, BuildReason(31602));
    return nullptr;
  }
  std::wstring reason;
  const std::optional<ProfileSection> section = ProfileSection::Make(*loops, &reason);
  if (!section) {
    SetError(error, BuildReason(31603));
    return nullptr;
  }
  SPtr<MbRegion> region(new MbRegion(section->Region()));
  region->Move(MbVector(GetDouble(record, kSketchOffset1, 0.0), GetDouble(record, kSketchOffset2, 0.0)));
  return region;
}

bool HasSketch(const IUserParameters& record) { return !GetRefs(record, kSketchRef).empty(); }

bool IsImported(const IUserParameters& record) { return GetInt(record, kAssortType, at_Unknown) == at_Import; }

// The outline an import gave the plate, in the plate's frame.
SPtr<MbRegion> ImportRegion(const IUserParameters& record, std::wstring* error) {
  const std::optional<MbContourPtrList> loops = ContoursOfBytes(GetBytes(record, kSectionContours));
  if (!loops || loops->empty()) {
    SetError(error, BuildReason(31604));
    return nullptr;
  }
  const std::optional<ProfileSection> section = ProfileSection::Make(*loops, error);
  return section ? SPtr<MbRegion>(new MbRegion(section->Region())) : nullptr;
}

// The plane a border object stands for: a planar face's plane, or the plane
// through a straight curve that holds the plate's normal.
std::optional<MbPlacement3D> BorderPlane(const IModelObjectPtr& object, const MbVector3D& normal) {
  if (auto plane = zkapi::PlaneOfObject(object))
    return plane;
  const SPtr<MbCurve3D> curve = zkapi::CurveOfObject(object);
  if (!curve || !curve->IsStraight())
    return std::nullopt;
  const MbCartPoint3D a = curve->PointOn(curve->GetTMin());
  const MbVector3D along = curve->PointOn(curve->GetTMax()) - a;
  MbVector3D side = along | normal;
  if (side.Length() < Math::lengthEpsilon)
    return std::nullopt;
  MbPlacement3D plane;
  if (!plane.Init(a, side, along))
    return std::nullopt;
  return plane;
}

// The solid that a border object given as a body takes out of the plate:
// the body itself when it is fitted tightly, its box otherwise.
SPtr<MbSolid> BorderTool(zkapi::IBuildContext& context, const IModelObjectPtr& object, bool tight) {
  const IBodyPtr body = ZelkorAppl::GetBodyObj(object);
  const SPtr<MbSolid> solid = body ? context.GetBodySolid(body) : nullptr;
  if (!solid || tight)
    return solid;
  const MbCube box = solid->GetBoundingBox();
  if (box.IsEmpty())
    return nullptr;
  return BoxSolid(MbPlacement3D(box.pmin), box.GetLengthX(), box.GetLengthY(), box.GetLengthZ());
}

// The plate less what its borders cut off; the plate as it was for borders
// that are gone or cut nothing.
SPtr<MbSolid> TrimByBorders(zkapi::IBuildContext& context, const IUserParameters& record,
                            const PlateGeometry& plate, SPtr<MbSolid> solid) {
  const std::vector<zkapi::ObjectRef> borders = GetRefs(record, kBorders);
  const std::vector<bool> tight = GetFlags(record, kTightFits);
  const MbPlacement3D lower = plate.LowerFace();
  const MbCartPoint3D inside =
      lower.PointOn(plate.Region().GetCentroid()) + lower.GetAxisZ() * (plate.Thickness() * 0.5);
  for (std::size_t i = 0; i < borders.size() && solid; ++i) {
    const IModelObjectPtr object = context.Resolve(borders[i]);
    if (!object)
      continue;
    SPtr<MbSolid> trimmed;
    if (const std::optional<MbPlacement3D> plane = BorderPlane(object, plate.Frame().GetAxisZ())) {
      const double side = (inside - plane->GetOrigin()) * plane->GetAxisZ();
      if (std::fabs(side) > Math::lengthEpsilon)
        trimmed = CutSolidByPlane(*solid, *plane, side > 0.0);
    } else if (const SPtr<MbSolid> tool = BorderTool(context, object, i < tight.size() && tight[i])) {
      trimmed = BooleanSolid(*solid, *tool, MbeBooleanType::Cut);
    }
    if (trimmed)
      solid = trimmed;
  }
  return solid;
}

}  // namespace

namespace platerecord {

MbPlacement3D PointOnSurfacePlane(const IUserParameters& record) {
  const std::optional<MbCartPoint3D> point = msrecord::GetBool(record, kPointSet, false)
                                                 ? msrecord::GetPoint(record, kPoint)
                                                 : msrecord::GetPoint(record, kCursorPoint);
  if (const std::optional<MbPlacement3D> plane = GetPlace(record, kPlanePlace)) {
    if (!point)
      return *plane;
    const double height = (*point - plane->GetOrigin()) * plane->GetAxisZ();
    return MbPlacement3D(*point - plane->GetAxisZ() * height, plane->GetAxisZ(), plane->GetAxisX());
  }
  MbPlacement3D frame;
  if (!frame.Init(point.value_or(MbCartPoint3D()), PlateNormal(record), PlateLengthDirection(record)))
    frame = MbPlacement3D(point.value_or(MbCartPoint3D()));
  return frame;
}

void MeasurePlanarOffsets(IUserParameters& record) {
  const MbPlacement3D frame = PointOnSurfacePlane(record);
  if (const auto lines = PlanarLines(record, frame)) {
    msrecord::SetFinite(record, kOffset1, std::fabs(lines->first.Distance(frame.GetOrigin())));
    msrecord::SetFinite(record, kOffset2, std::fabs(lines->second.Distance(frame.GetOrigin())));
  }
}

bool PlaceByPlanarOffsets(IUserParameters& record) {
  if (!msrecord::GetBool(record, kPointSet, false) || !GetPlace(record, kPlanePlace) ||
      !msrecord::GetRefs(record, kPointRef).empty())
    return false;
  const std::optional<MbCartPoint3D> placed = PlacedByPlanarObjects(record, PointOnSurfacePlane(record));
  if (placed)
    msrecord::SetPoint(record, kPoint, *placed);
  return placed.has_value();
}

}  // namespace platerecord

PlateGeometry::PlateGeometry(MbPlacement3D frame, SPtr<MbRegion> region, double thickness,
                             PlateThickDirection direction, std::optional<SpecificPointType> anchor)
    : m_frame(frame), m_region(std::move(region)), m_thickness(thickness), m_direction(direction),
      m_anchor(anchor) {}

std::optional<PlateGeometry> PlateGeometry::Make(const IUserParameters& record, std::wstring* error) {
  if (auto reason = NotANumberReason(record, kThickness)) {
    SetError(error, *reason);
    return std::nullopt;
  }
  const double thickness = GetDouble(record, kThickness, 0.0);
  if (!(thickness > 0.0)) {
    SetError(error, BuildReason(31605));
    return std::nullopt;
  }
  if (const auto reason = TooThinPlateReason(record, kThickness, thickness)) {
    SetError(error, *reason);
    return std::nullopt;
  }
  if (!Math::InModelExtent(MbCartPoint3D(thickness, 0, 0))) {
    SetError(error, BuildReason(31606));
    return std::nullopt;
  }
  const bool sketch = HasSketch(record);
  if (!sketch)
    if (auto reason = PlacingReason(record)) {
      SetError(error, *reason);
      return std::nullopt;
    }
  std::optional<MbPlacement3D> frame = sketch ? GetPlace(record, kSketchPlace) : PointOnSurfaceFrame(record);
  if (!frame) {
    SetError(error, BuildReason(31607));
    return std::nullopt;
  }
  SPtr<MbRegion> region = sketch               ? SketchRegion(record, error)
                          : IsImported(record) ? ImportRegion(record, error)
                                               : RectangleRegion(record, error);
  if (!region)
    return std::nullopt;
  auto direction = static_cast<PlateThickDirection>(GetInt(record, kThickDir, spbd_direct));
  if (direction != spbd_back && direction != spbd_both)
    direction = spbd_direct;
  const std::optional<SpecificPointType> anchor =
      sketch || IsImported(record) ? std::nullopt : std::optional(RectangleAnchor(record));
  return PlateGeometry(*frame, region, thickness, direction, anchor);
}

MbPlacement3D PlateGeometry::LowerFace() const {
  const double shift = m_direction == spbd_back ? m_thickness : m_direction == spbd_both ? m_thickness * 0.5 : 0.0;
  MbPlacement3D lower = m_frame;
  lower.Move(m_frame.GetAxisZ() * -shift);
  return lower;
}

MbCartPoint3D PlateGeometry::SpecificPoint(SpecificPointType type) const {
  const std::optional<ProfileSection> section = ProfileSection::Make(m_region->GetContours());
  return m_frame.PointOn(section ? section->SpecificPoint(type, false) : MbCartPoint());
}

MbCartPoint3D PlateGeometry::FacePoint(SpecificPointType type, bool upper) const {
  const MbVector3D normal = m_frame.GetAxisZ();
  const double lower = (LowerFace().GetOrigin() - m_frame.GetOrigin()) * normal;
  return SpecificPoint(type) + normal * (upper ? lower + m_thickness : lower);
}

SPtr<MbSolid> PlateGeometry::MakeSolid(std::wstring* error, MbeSolidCheck check) const {
  std::string reason;
  SPtr<MbSolid> solid =
      ExtrudeSolid(LowerFace(), *m_region, LowerFace().GetAxisZ() * m_thickness, &reason, check);
  if (!solid)
    SetError(error, BuildReason(31608, {Converters::FromUtf8(reason)}));
  return solid;
}

bool BuildPlateStruct(zkapi::IBuildContext& context) {
  const IUserParametersPtr record = context.GetParameters();
  if (!record) {
    context.SetError(BuildReason(31609));
    return false;
  }
  // What places or bounds the plate follows it at every build: never the
  // plate itself (nor what stands on it), which would move it each time.
  for (const wchar_t* key : {kPlaneRef, kPlanar1, kPlanar2, kPointRef, kBorders})
    if (auto reason = SelfReferenceReason(context, *record, key))
      return Fail(context, *reason);
  FollowPlatePoint(*record, [&](const zkapi::ObjectRef& ref) { return context.Resolve(ref); });
  std::wstring error;
  const std::optional<PlateGeometry> plate = PlateGeometry::Make(*record, &error);
  SPtr<MbSolid> solid =
      plate ? plate->MakeSolid(&error, context.IsPreview() ? MbeSolidCheck::Light : MbeSolidCheck::Full) : nullptr;
  if (solid)
    solid = TrimByBorders(context, *record, *plate, solid);
  if (!solid) {
    context.SetError(error.empty() ? BuildReason(31610) : error);
    return false;
  }
  context.AddResultBody(1, solid);
  return true;
}

}  // namespace mardune
