// The three insulation kinds in the host: their parameter views over the
// record and their builders, registered when the framework loads. Geometry
// in docs/geometry.md ("Insulation").
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>
#include <optional>

#include "KindSupport.h"
#include "MetalStructRecord.h"
#include "ProfileFaces.h"
#include "mardune/EndOperations.h"
#include "mardune/RecordView.h"
#include "SectionViews.h"
#include "gemkern/MbFace.h"
#include "gemkern/SolidMaker.h"
#include "mardune/Converters.h"
#include "mardune/Fragments.h"
#include "mardune/InsulationParam.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SchemaFit.h"
#include "mardune/ShapeBuilders.h"
#include "mardune/UserSection.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/construction.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"
#include "zkapi/opening.h"

namespace mardune {

bool IsInsulationKind(const std::wstring& guid) {
  for (const wchar_t* kind : {kSurfaceInsulationKind, kBodyInsulationKind, kProfileInsulationKind})
    if (wcscasecmp(guid.c_str(), kind) == 0) return true;
  return false;
}

namespace {

using namespace msrecord;

constexpr const wchar_t* kType = L"insulationType";
constexpr const wchar_t* kMaterial = L"insulationMaterial";
constexpr const wchar_t* kDensity = L"insulationDensity";
constexpr const wchar_t* kKnot = L"insulationKnot";
constexpr const wchar_t* kThick = L"thick";
constexpr const wchar_t* kThickDir = L"thickDir";
constexpr const wchar_t* kSimplify = L"simplify";
constexpr const wchar_t* kBorders = L"borders";
constexpr const wchar_t* kBorderOffsets = L"borderOffsets";
constexpr const wchar_t* kBorderOrients = L"borderOrients";
constexpr const wchar_t* kSubtracted = L"subtracted";
constexpr const wchar_t* kBaseFaces = L"baseFaces";
constexpr const wchar_t* kBasePoints = L"basePoints";  // u, v a face
constexpr const wchar_t* kBodies = L"bodies";
constexpr const wchar_t* kExFaces = L"exFaces";
// For each face of the list above lying on a profile: its number, then the
// side and kind kept for it (ProfileFaces: FaceKeyNumbers with the kind).
constexpr const wchar_t* kBaseFaceKeys = L"baseFaceKeys";
constexpr const wchar_t* kExFaceKeys = L"exFaceKeys";
// The same kept by older builds, without the kind: read while the list above
// is not there yet.
constexpr const wchar_t* kBaseFaceSides = L"baseFaceSides";
constexpr const wchar_t* kExFaceSides = L"exFaceSides";
constexpr const wchar_t* kProfiles = L"profiles";
constexpr const wchar_t* kSchemaFile = L"schemaFile";
// The schema's variable that holds the insulation's thickness.
constexpr const wchar_t* kThicknessVariable = L"t";
constexpr const wchar_t* kSchemaPrefix = L"schema:";  // followed by the profile's body reference
// What the schema of a profile was fitted to (its section's sizes), followed
// by the profile's body reference.
constexpr const wchar_t* kSchemaFitPrefix = L"schemaFit:";

zkapi::ObjectRef RefOf(const IAPIObjectPtr& object) {
  const IModelObjectPtr model(object);
  return model ? model->GetRef() : zkapi::ObjectRef();
}

std::wstring SchemaKey(const zkapi::ObjectRef& profile) { return zkapi::RefKey(kSchemaPrefix, profile); }

std::wstring SchemaFitKey(const zkapi::ObjectRef& profile) { return zkapi::RefKey(kSchemaFitPrefix, profile); }

// The parameters of the profile a body belongs to; empty for another body.
IMetalStructObject3DParamPtr ProfileOfBody(const IBodyPtr& body) {
  const IUserObject3DPtr owner(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  return IMetalStructObject3DParamPtr(owner ? owner->GetParameterObject() : IAPIObjectPtr());
}

// Toggles a reference in a list: true when it was added. A null object is
// neither.
bool ToggleRef(IUserParameters& record, const wchar_t* key, const IAPIObjectPtr& object) {
  const zkapi::ObjectRef ref = RefOf(object);
  if (ref.object == 0) return false;
  InsulationRefList list = GetRefs(record, key);
  const auto found = std::find(list.begin(), list.end(), ref);
  const bool added = found == list.end();
  if (added)
    list.push_back(ref);
  else
    list.erase(found);
  record.SetParam(key, list);
  return added;
}

std::vector<double> DoublesOf(const std::vector<bool>& flags) {
  std::vector<double> values;
  for (bool flag : flags) values.push_back(flag ? 1.0 : 0.0);
  return values;
}

// ---- views

// An insulation's view: its record, name, use of material and
// specification settings (RecordParamView) and what the three kinds share.
class InsulationView : public RecordParamView, public virtual IInsulationObjectParam {
public:
  InsulationView(IUserParametersPtr record, bool orientations)
      : RecordParamView(std::move(record)), m_orientations(orientations) {}

  // ---- IShapeObjectParam: an insulation takes no section of another object.
  bool IsValid() const override { return true; }
  bool TakeSectionOf(const IAPIObjectPtr&) override { return false; }

  void SetType(const std::wstring& type) override { m_record->SetParam(kType, type); }
  std::wstring GetType() const override { return GetText(*m_record, kType); }
  void SetMaterial(const std::wstring& material, double density) override {
    m_record->SetParam(kMaterial, material);
    m_record->SetParam(kDensity, density);
  }
  void GetMaterial(std::wstring& material, double& density) const override {
    if (!m_record->GetParam(kMaterial)) return;
    material = GetText(*m_record, kMaterial);
    density = GetDouble(*m_record, kDensity, density);
  }
  void SetKnot(const std::wstring& knot) override { m_record->SetParam(kKnot, knot); }
  std::wstring GetKnot() const override { return GetText(*m_record, kKnot); }
  double GetThick() const override { return GetDouble(*m_record, kThick, 0.0); }
  void SetThick(double thick) override { m_record->SetParam(kThick, thick); }
  ISpcSynchronizeParamPtr GetSpcSynchronizeParam() override { return ISpcSynchronizeParamPtr(this); }

  bool AddOrRemoveBorderItem(const IAPIObjectPtr& item) override {
    const zkapi::ObjectRef ref = RefOf(item);
    if (ref.object == 0) return false;
    InsulationRefList items;
    std::vector<double> offsets;
    std::vector<bool> orients;
    GetBorderItems(items, offsets, orients);
    if (offsets.size() != items.size() || (m_orientations && orients.size() != items.size())) return false;
    const auto found = std::find(items.begin(), items.end(), ref);
    const bool added = found == items.end();
    if (added) {
      items.push_back(ref);
      offsets.push_back(0.0);
      if (m_orientations) orients.push_back(false);
    } else {
      const auto index = found - items.begin();
      items.erase(found);
      offsets.erase(offsets.begin() + index);
      if (m_orientations) orients.erase(orients.begin() + index);
    }
    SetBorderItems(items, offsets, orients);
    return added;
  }
  void GetBorderItems(InsulationRefList& items, std::vector<double>& offsets,
                      std::vector<bool>& orientations) const override {
    items = GetRefs(*m_record, kBorders);
    offsets = GetDoubles(*m_record, kBorderOffsets);
    orientations.clear();
    if (m_orientations)
      for (double value : GetDoubles(*m_record, kBorderOrients)) orientations.push_back(value != 0.0);
  }
  void SetBorderItems(const InsulationRefList& items, const std::vector<double>& offsets,
                      const std::vector<bool>& orientations) override {
    m_record->SetParam(kBorders, items);
    m_record->SetParam(kBorderOffsets, offsets);
    if (m_orientations) m_record->SetParam(kBorderOrients, DoublesOf(orientations));
  }

  bool AddOrRemoveSubstractedBody(const IAPIObjectPtr& body) override {
    return ToggleRef(*m_record, kSubtracted, body);
  }
  InsulationRefList GetSubstractedBodies() const override { return GetRefs(*m_record, kSubtracted); }
  void SetSubstractedBodies(const InsulationRefList& bodies) override { m_record->SetParam(kSubtracted, bodies); }

protected:
  InsulationThickDirection Direction() const {
    const std::int32_t value = GetInt(*m_record, kThickDir, itd_normal);
    return value >= itd_normal && value <= itd_both ? static_cast<InsulationThickDirection>(value) : itd_unknown;
  }

private:
  bool m_orientations;
};

class SurfaceInsulationView final : public InsulationView, public ISurfaceInsulationObjectParam {
public:
  explicit SurfaceInsulationView(IUserParametersPtr record) : InsulationView(std::move(record), false) {}
  std::wstring GetApiTypeName() const override { return L"SurfaceInsulationParam"; }
  InsulationThickDirection GetThickDir() const override { return Direction(); }
  void SetThickDir(InsulationThickDirection direction) override { m_record->SetParam(kThickDir, direction); }
  bool GetSimplify() const override { return GetBool(*m_record, kSimplify, false); }
  void SetSimplify(bool simplify) override { m_record->SetParam(kSimplify, simplify); }
  bool AddOrRemoveBaseFace(const IAPIObjectPtr& face, const MbCartPoint& point) override {
    const zkapi::ObjectRef ref = RefOf(face);
    if (ref.object == 0) return false;
    InsulationRefList faces;
    std::vector<MbCartPoint> points;
    GetBaseFaces(faces, points);
    if (faces.size() != points.size()) return false;
    const auto found = std::find(faces.begin(), faces.end(), ref);
    const bool added = found == faces.end();
    if (added) {
      faces.push_back(ref);
      points.push_back(point);
    } else {
      points.erase(points.begin() + (found - faces.begin()));
      faces.erase(found);
    }
    SetBaseFaces(faces, points);
    return added;
  }
  void GetBaseFaces(InsulationRefList& faces, std::vector<MbCartPoint>& points) const override {
    faces = GetRefs(*m_record, kBaseFaces);
    points.clear();
    const std::vector<double> values = GetDoubles(*m_record, kBasePoints);
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) points.emplace_back(values[i], values[i + 1]);
  }
  void SetBaseFaces(const InsulationRefList& faces, const std::vector<MbCartPoint>& points) override {
    std::vector<double> values;
    for (const MbCartPoint& point : points) values.insert(values.end(), {point.x, point.y});
    m_record->SetParam(kBaseFaces, faces);
    m_record->SetParam(kBasePoints, values);
  }
};

class BodyInsulationView final : public InsulationView, public IBodyInsulationObjectParam {
public:
  explicit BodyInsulationView(IUserParametersPtr record) : InsulationView(std::move(record), true) {}
  std::wstring GetApiTypeName() const override { return L"BodyInsulationParam"; }
  InsulationThickDirection GetThickDir() const override { return Direction(); }
  void SetThickDir(InsulationThickDirection direction) override { m_record->SetParam(kThickDir, direction); }
  bool AddOrRemoveBody(const IAPIObjectPtr& body) override { return ToggleRef(*m_record, kBodies, body); }
  InsulationRefList GetBodies() const override { return GetRefs(*m_record, kBodies); }
  void SetBodies(const InsulationRefList& bodies) override { m_record->SetParam(kBodies, bodies); }
  bool AddOrRemoveExFace(const IAPIObjectPtr& face) override { return ToggleRef(*m_record, kExFaces, face); }
  InsulationRefList GetExFaces() const override { return GetRefs(*m_record, kExFaces); }
  void SetExFaces(const InsulationRefList& faces) override { m_record->SetParam(kExFaces, faces); }
};

class ProfileInsulationView final : public InsulationView, public IProfileInsulationObjectParam {
public:
  explicit ProfileInsulationView(IUserParametersPtr record) : InsulationView(std::move(record), true) {}
  std::wstring GetApiTypeName() const override { return L"ProfileInsulationParam"; }
  bool AddOrRemoveProfile(const IAPIObjectPtr& profile) override {
    const bool added = ToggleRef(*m_record, kProfiles, profile);
    if (!added) {
      m_record->RemoveParam(SchemaKey(RefOf(profile)));
      m_record->RemoveParam(SchemaFitKey(RefOf(profile)));
    }
    return added;
  }
  InsulationRefList GetProfiles() const override { return GetRefs(*m_record, kProfiles); }
  void SetProfiles(const InsulationRefList& profiles) override {
    // Schemas of profiles no longer listed go.
    for (const zkapi::ObjectRef& old : GetProfiles())
      if (std::find(profiles.begin(), profiles.end(), old) == profiles.end()) {
        m_record->RemoveParam(SchemaKey(old));
        m_record->RemoveParam(SchemaFitKey(old));
      }
    m_record->SetParam(kProfiles, profiles);
  }
  std::wstring GetSchemaFile() const override { return GetText(*m_record, kSchemaFile); }
  void SetSchemaFile(const std::wstring& file) override { m_record->SetParam(kSchemaFile, file); }
  bool SetProfileSchemaFile(const IAPIObjectPtr& profile, const std::wstring& file) override {
    const zkapi::ObjectRef ref = RefOf(profile);
    const InsulationRefList profiles = GetProfiles();
    if (ref.object == 0 || std::find(profiles.begin(), profiles.end(), ref) == profiles.end()) return false;
    m_record->RemoveParam(SchemaFitKey(ref));
    if (file.empty()) {
      m_record->RemoveParam(SchemaKey(ref));
      return true;
    }
    const std::optional<Fragment> fragment = ReadFragmentFile(file);
    const SPtr<MbRegion> region = fragment ? FragmentRegion(*fragment, FragmentValues(*fragment, {})) : nullptr;
    if (!region) {
      // A schema made for other values is no schema of this insulation: the
      // build says so rather than making the old layer again.
      m_record->RemoveParam(SchemaKey(ref));
      return false;
    }
    UserSection section;
    section.name = fragment->designation;
    section.region = region;
    m_record->SetParam(SchemaKey(ref), PackUserSection(section));
    if (const IMetalStructObject3DParamPtr owner = ProfileOfBody(IBodyPtr(profile)))
      m_record->SetParam(SchemaFitKey(ref), SectionFingerprint(*owner));
    return true;
  }
  // The schema was fitted to another section than the profile's now.
  bool SchemaOutOfStep(const zkapi::ObjectRef& ref, const IMetalStructObject3DParam& profile) const {
    const std::wstring fitted = GetText(*m_record, SchemaFitKey(ref).c_str());
    return !fitted.empty() && fitted != SectionFingerprint(profile);
  }
  SPtr<MbRegion> GetProfileSchema(const zkapi::ObjectRef& profile) const override {
    const auto section = UnpackUserSection(GetBytes(*m_record, SchemaKey(profile).c_str()));
    return section ? section->region : nullptr;
  }
};

std::wstring Reason(const std::string& text) { return Converters::FromUtf8(text); }

// The kernel face of a face the record refers to, read through the context
// so that the insulation follows its body.
SPtr<MbFace> MathFace(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref) {
  const IFacePtr face(ref.object ? context.Resolve(ref) : IModelObjectPtr());
  if (!face || !face->GetBody() || !context.GetBodySolid(face->GetBody())) return nullptr;
  const zkapi::SmartPtr<zkhost::HostFace> host(face);
  return host ? host->GetMathFace() : nullptr;
}

// The solid of a body in the coordinates of the part the insulation is built
// in: a body of a part placed in an assembly is carried by the placement.
SPtr<MbSolid> BodySolid(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref) {
  const IBodyPtr body(ref.object ? context.Resolve(ref) : IModelObjectPtr());
  SPtr<MbSolid> solid = body ? context.GetBodySolid(body) : nullptr;
  const zkapi::SmartPtr<zkapi::IPart> from = body ? body->GetPart() : nullptr, to = context.GetPart();
  if (!solid || !from || !to || zkapi::SameObject(from, to)) return solid;
  solid = solid->Duplicate();
  return solid->Transform(zkapi::MatrixFromPartToPart(*from, *to)) ? solid : nullptr;
}

// Where the layers lie: the middle of their boxes, and for a surface
// insulation the direction across its layer (its first face's normal),
// along which a border line is carried into a plane.
struct LayerFrame {
  MbCartPoint3D middle;
  std::optional<MbVector3D> across;
};

// The plane through a straight border line along the layer's thickness,
// facing the middle of the layers (the side kept).
std::optional<MbPlacement3D> LinePlane(const MbCurve3D& line, const LayerFrame& frame, std::wstring& why) {
  if (!frame.across) {
    why = BuildReason(31930);
    return std::nullopt;
  }
  if (!line.IsStraight()) {
    why = BuildReason(31931);
    return std::nullopt;
  }
  const MbCartPoint3D start = line.GetLimitPoint(1);
  const MbVector3D along = (line.GetLimitPoint(2) - start).Normalized();
  MbVector3D normal = along | *frame.across;
  if (!normal.Normalize()) {
    why = BuildReason(31932);
    return std::nullopt;
  }
  if ((frame.middle - start) * normal < 0.0) normal = -normal;
  return MbPlacement3D(start, normal, along);
}

// A curved border line of a surface insulation: an edge or a construction
// curve that is not straight; null for any other border.
SPtr<MbCurve3D> CurvedBorder(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref) {
  const IModelObjectPtr object = ref.object ? context.Resolve(ref) : IModelObjectPtr();
  if (!object) return nullptr;
  if (const IEdgePtr edge{object}) {
    if (!edge->GetBody() || !context.GetBodySolid(edge->GetBody())) return nullptr;
  } else if (IFacePtr(object) || ZelkorAppl::GetBodyObj(object) ||
             ZelkorAppl::GetObjectType(object) == o3d_planeOffset) {
    return nullptr;
  }
  SPtr<MbCurve3D> curve = zkapi::CurveOfObject(object);
  return curve && !curve->IsStraight() ? curve : nullptr;
}

// Whether the point lies inside the closed polygon (even-odd rule).
bool InsidePolygon(const std::vector<MbCartPoint>& polygon, const MbCartPoint& point) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const MbCartPoint& a = polygon[i];
    const MbCartPoint& b = polygon[j];
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
      inside = !inside;
  }
  return inside;
}

// A square about a centre in which an open line is carried on along its
// ends to the rim and closed by the rim on one side.
class RimSquare {
public:
  RimSquare(const MbCartPoint& centre, double half) : m_centre(centre), m_half(half) {}

  // Where the ray from a point inside leaves the square.
  MbCartPoint Exit(const MbCartPoint& from, const MbVector& direction) const {
    double reach = std::numeric_limits<double>::max();
    const auto along = [&](double d, double p, double c) {
      if (std::fabs(d) > Math::paramAccuracy) reach = std::min(reach, ((d > 0 ? c + m_half : c - m_half) - p) / d);
    };
    along(direction.x, from.x, m_centre.x);
    along(direction.y, from.y, m_centre.y);
    return from + direction * reach;
  }

  // The line from its first to its last point, on along its last piece to
  // the rim, round the rim counter-clockwise (left) or clockwise to where
  // the line's first piece carried back meets it, and back to the start.
  std::vector<MbCartPoint> Closed(const std::vector<MbCartPoint>& line, bool left) const {
    const std::size_t n = line.size();
    const MbCartPoint end = Exit(line[n - 1], (line[n - 1] - line[n - 2]).Normalized());
    const MbCartPoint start = Exit(line[0], (line[0] - line[1]).Normalized());
    std::vector<MbCartPoint> polygon = line;
    polygon.push_back(end);
    const double from = RimPlace(end), to = RimPlace(start);
    if (left)
      for (double k = std::floor(from) + 1; k < (to > from ? to : to + 4); ++k) polygon.push_back(Corner(k));
    else
      for (double k = std::ceil(from) - 1; k > (to < from ? to : to - 4); --k) polygon.push_back(Corner(k));
    polygon.push_back(start);
    return polygon;
  }

  std::vector<MbCartPoint> Outline() const { return {Corner(0), Corner(1), Corner(2), Corner(3)}; }

private:
  // Corner k (taken modulo 4), counter-clockwise from the lower right one.
  MbCartPoint Corner(double k) const {
    static constexpr double kX[] = {1, 1, -1, -1}, kY[] = {-1, 1, 1, -1};
    const int i = ((static_cast<int>(k) % 4) + 4) % 4;
    return {m_centre.x + kX[i] * m_half, m_centre.y + kY[i] * m_half};
  }
  // A point of the rim as the corners count: 0 to 4 counter-clockwise,
  // corner k at k.
  double RimPlace(const MbCartPoint& p) const {
    const double x = (p.x - m_centre.x) / m_half, y = (p.y - m_centre.y) / m_half;
    if (x >= 1 - 1e-9 && y < 1) return (y + 1) / 2;
    if (y >= 1 - 1e-9) return 1 + (1 - x) / 2;
    if (x <= -1 + 1e-9) return 2 + (1 - y) / 2;
    return 3 + (x + 1) / 2;
  }

  MbCartPoint m_centre;
  double m_half;
};

// What a curved border line takes off the layers of a surface insulation:
// the surface the curve sweeps across the layer (through the curve's
// polygon, within 0.1 mm of it), carried on along the curve's end pieces
// past the layers (a closed curve needs none), parts the space in two; the
// side without the middle of the layers goes, the other with the
// orientation set. The offset moves the curve that far towards the middle.
SPtr<MbSolid> CurveCut(const MbCurve3D& curve, const LayerFrame& frame, const MbCube& box, double offset,
                       bool keepOther, std::wstring& why) {
  if (!frame.across) {
    why = BuildReason(31930);
    return nullptr;
  }
  why = BuildReason(31933);
  MbPlacement3D place;
  if (!place.Init(curve.GetLimitPoint(1), *frame.across)) return nullptr;
  std::vector<MbCartPoint3D> points;
  curve.CalculatePolygon(MbStepData(), points);
  std::vector<MbCartPoint> line;
  for (const MbCartPoint3D& point : points) {
    const MbCartPoint flat = place.PointProjection(point);
    if (line.empty() || !line.back().IsSame(flat, Math::region)) line.push_back(flat);
  }
  const bool closed = line.size() > 2 && line.front().IsSame(line.back(), Math::region);
  if (closed) line.pop_back();
  if (line.size() < 2) return nullptr;
  const MbCartPoint middle = place.PointProjection(frame.middle);
  MbVector toward = middle - place.PointProjection(curve.PointOn((curve.GetTMin() + curve.GetTMax()) / 2));
  if (toward.Length() > Math::lengthEpsilon)
    for (MbCartPoint& point : line) point = point + toward.Normalized() * offset;
  // The square holds the layers and the curve with room to spare; the prism
  // reaches past the layers both ways across them.
  double reach = box.GetDiagonal() + std::fabs(offset);
  for (const MbCartPoint& point : line) reach = std::max(reach, point.DistanceToPoint(middle));
  const RimSquare square(middle, 2 * reach + 1);
  MbPolygonRegion away;
  if (closed) {
    const bool inside = InsidePolygon(line, middle) != keepOther;
    away = inside ? MbPolygonRegion{square.Outline(), line} : MbPolygonRegion{line};
  } else {
    const std::vector<MbCartPoint> left = square.Closed(line, true);
    away = {InsidePolygon(left, middle) != keepOther ? square.Closed(line, false) : left};
  }
  const double depth = std::fabs((frame.middle - place.GetOrigin()) * place.GetAxisZ()) + box.GetDiagonal() + 1;
  place.Move(place.GetAxisZ() * -depth);
  std::string error;
  SPtr<MbSolid> prism = ExtrudeSolid(place, away, place.GetAxisZ() * (2 * depth), &error);
  if (!prism) why += L" (" + Reason(error) + L")";
  return prism;
}

// The plane a border item stands for: a planar face (facing out of its
// body); a construction plane (facing along its normal); for a surface
// insulation an edge or a straight construction line (LinePlane). Any other
// object with a body is bounded by its body's first planar face.
std::optional<MbPlacement3D> InsulationBorderPlane(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref,
                                                   const LayerFrame& frame, std::wstring& why) {
  why = BuildReason(31934);
  const IModelObjectPtr object = ref.object ? context.Resolve(ref) : IModelObjectPtr();
  if (!object) return std::nullopt;
  if (const IEdgePtr edge{object}) {
    if (!edge->GetBody() || !context.GetBodySolid(edge->GetBody())) return std::nullopt;
    const SPtr<MbCurve3D> line = zkapi::CurveOfObject(object);
    return line ? LinePlane(*line, frame, why) : std::nullopt;
  }
  if (IFacePtr(object) || ZelkorAppl::GetBodyObj(object)) return BorderPlane(context, ref, true);
  if (ZelkorAppl::GetObjectType(object) == o3d_planeOffset) return zkapi::PlaneOfObject(object);
  if (const SPtr<MbCurve3D> line = zkapi::CurveOfObject(object)) return LinePlane(*line, frame, why);
  return std::nullopt;
}

// The layers less what the borders cut off and the subtracted bodies take;
// each remaining layer becomes a result body (1, 2, ...).
bool FinishLayers(zkapi::IBuildContext& context, const IInsulationObjectParam& params,
                  std::vector<SPtr<MbSolid>> layers, const std::optional<MbVector3D>& across = std::nullopt) {
  InsulationRefList borders;
  std::vector<double> offsets;
  std::vector<bool> orients;
  params.GetBorderItems(borders, offsets, orients);
  MbCube box;
  for (const SPtr<MbSolid>& layer : layers) box.Include(layer->GetBoundingBox());
  const LayerFrame frame{box.GetCentre(), across};
  for (std::size_t i = 0; i < borders.size(); ++i) {
    std::wstring why;
    const double offset = i < offsets.size() ? offsets[i] : 0.0;
    const bool keepOther = i < orients.size() && orients[i];
    std::vector<SPtr<MbSolid>> kept;
    if (const SPtr<MbCurve3D> curve = CurvedBorder(context, borders[i])) {
      const SPtr<MbSolid> away = CurveCut(*curve, frame, box, offset, keepOther, why);
      if (!away) return Fail(context, why);
      for (const SPtr<MbSolid>& layer : layers)
        if (SPtr<MbSolid> cut = BooleanSolid(*layer, *away, MbeBooleanType::Cut)) kept.push_back(cut);
      layers = std::move(kept);
      continue;
    }
    std::optional<MbPlacement3D> plane = InsulationBorderPlane(context, borders[i], frame, why);
    if (!plane) return Fail(context, why);
    plane->Move(plane->GetAxisZ() * offset);
    for (const SPtr<MbSolid>& layer : layers) {
      std::string error;
      // A layer wholly on the side cut off is left out.
      if (SPtr<MbSolid> cut = CutSolidByPlane(*layer, *plane, !keepOther, &error)) kept.push_back(cut);
    }
    layers = std::move(kept);
  }
  for (const zkapi::ObjectRef& ref : params.GetSubstractedBodies()) {
    const SPtr<MbSolid> subtracted = BodySolid(context, ref);
    if (!subtracted) return Fail(context, BuildReason(31935));
    std::vector<SPtr<MbSolid>> kept;
    for (const SPtr<MbSolid>& layer : layers)
      if (SPtr<MbSolid> cut = BooleanSolid(*layer, *subtracted, MbeBooleanType::Cut)) kept.push_back(cut);
    layers = std::move(kept);
  }
  if (layers.empty()) return Fail(context, BuildReason(31936));
  for (std::size_t i = 0; i < layers.size(); ++i) context.AddResultBody(static_cast<std::uint32_t>(i + 1), layers[i]);
  return true;
}

constexpr int kRepeatedFaceText = 31636;     // the key, the face repeated, how many repeats
constexpr int kRepeatedBodyText = 18790;     // the key, the body repeated, how many repeats
constexpr int kOwnDensityText = 18791;       // the key, its value, the bounds and the density used
constexpr int kNoDensityText = 18792;        // the key and its value

// Whether a stored mass density is one a material has (a whole number is a
// number).
bool IsMassDensityValue(const zkapi::ParamValue& value) {
  const std::optional<double> density = NumberOf(value);
  return density && ZelkorAppl::IsMassDensity(*density);
}

// A mass density no material has (a hand-edited document's -1 or 1e300) is
// that of the insulation's own material, kept beside it in kg/m3: never
// steel's, which would weigh wool a hundred times over. Without a material of
// its own the insulation is not built (CheckDensity).
std::optional<std::wstring> MendInsulationDensity(IUserParameters& record) {
  if (!IsInsulationKind(record.GetGUID())) return std::nullopt;
  const std::optional<zkapi::ParamValue> value = record.GetParam(ZelkorAppl::kMassDensityKey);
  if (!value || IsMassDensityValue(*value)) return std::nullopt;
  const double own = GetDouble(record, kDensity, 0.0) / 1000.0;  // kg/m3 to g/cm3
  if (GetText(record, kMaterial).empty() || !ZelkorAppl::IsMassDensity(own)) return std::nullopt;
  record.SetParam(ZelkorAppl::kMassDensityKey, own);
  return BuildReason(kOwnDensityText, {std::wstring(ZelkorAppl::kMassDensityKey), TypedValueText(*value),
                                       zkhost::FormatParamValue(ZelkorAppl::kMinMassDensity),
                                       zkhost::FormatParamValue(ZelkorAppl::kMaxMassDensity),
                                       zkhost::FormatParamValue(own)});
}

// A stored mass density no material has, left so when opened: the layer is
// not built (its mass would be a guess).
bool CheckDensity(zkapi::IBuildContext& context) {
  const IUserParameters& record = *context.GetParameters();
  const std::optional<zkapi::ParamValue> value = record.GetParam(ZelkorAppl::kMassDensityKey);
  if (!value || IsMassDensityValue(*value)) return true;
  return Fail(context, DamagedValueReason(kNoDensityText, record, ZelkorAppl::kMassDensityKey));
}

// On opening, each entry of a list of a kind's records taken once: a layer
// per repeat would count the mass again.
void TakeListedOnceOnOpening(const wchar_t* kind, const wchar_t* key, int text, const wchar_t* beside = nullptr,
                             std::size_t perEntry = 0) {
  zkapi::AddOpenedObjectCheck([=](IUserParameters& record) -> std::optional<std::wstring> {
    if (wcscasecmp(record.GetGUID().c_str(), kind) != 0) return std::nullopt;
    return TakeListedOnce(record, key, text, beside, perEntry);
  });
}

bool CheckThick(zkapi::IBuildContext& context, double thick) {
  if (std::isfinite(thick) && thick >= kMinInsulationThick && thick <= kMaxInsulationThick) return true;
  return Fail(context, BuildReason(31937));
}

constexpr FaceKeyLists kBaseFaceKeyLists{kBaseFaces, kBaseFaceKeys, kBaseFaceSides};
constexpr FaceKeyLists kExFaceKeyLists{kExFaces, kExFaceKeys, kExFaceSides};

// ---- builders

bool BuildSurfaceInsulation(zkapi::IBuildContext& context) {
  const ISurfaceInsulationObjectParamPtr params = ParamsOf<ISurfaceInsulationObjectParam>(context);
  if (!params) return Fail(context, BuildReason(31938));
  if (!CheckDensity(context)) return false;
  InsulationRefList faces;
  std::vector<MbCartPoint> points;
  params->GetBaseFaces(faces, points);
  std::vector<MbCartPoint> followedPoints = points;
  const bool followed = FollowMemberFaces(*context.GetParameters(), kBaseFaceKeyLists, context, &followedPoints);
  params->GetBaseFaces(faces, points);  // as followed
  if (followedPoints != points && followedPoints.size() == faces.size())
    params->SetBaseFaces(faces, points = followedPoints);
  if (!followed) return Fail(context, BuildReason(31940));
  const double thick = params->GetThick();
  if (!CheckThick(context, thick)) return false;
  if (faces.empty()) return Fail(context, BuildReason(31939));
  const InsulationThickDirection direction = params->GetThickDir();
  std::vector<SPtr<MbSolid>> layers;
  std::optional<MbVector3D> across;
  // A face, body or profile listed again adds no layer: each is taken once,
  // the build stays linear in the list however often a damaged document
  // repeats one (the opening then names the repeats and drops them).
  for (const zkapi::ObjectRef& ref : EachOnce(faces)) {
    const SPtr<MbFace> face = MathFace(context, ref);
    if (!face) return Fail(context, BuildReason(31940));
    if (!across) across = InsulationLayerAcross(*face);
    std::string error;
    for (double side : {1.0, -1.0}) {
      const bool wanted = direction == itd_both || (side > 0 ? direction != itd_reverse : direction == itd_reverse);
      if (!wanted) continue;
      const SPtr<MbSolid> layer = ThickenFaceSolid(*face, side * thick, &error);
      if (!layer) return Fail(context, BuildReason(31941, {Reason(error)}));
      layers.push_back(layer);
    }
  }
  return FinishLayers(context, *params, std::move(layers), across);
}

// The layer around a body: outside it (normal), inside it (reverse) or
// both, open on its excluded faces.
SPtr<MbSolid> BodyLayer(const MbSolid& body, double thick, InsulationThickDirection direction, std::string& error) {
  const SPtr<MbSolid> outer = direction == itd_reverse ? body.Duplicate() : OffsetSolid(body, thick, &error);
  const SPtr<MbSolid> inner = direction == itd_normal ? body.Duplicate() : OffsetSolid(body, -thick, &error);
  if (!outer || !inner) return nullptr;
  return BooleanSolid(*outer, *inner, MbeBooleanType::Cut, &error);
}

bool BuildBodyInsulation(zkapi::IBuildContext& context) {
  const IBodyInsulationObjectParamPtr params = ParamsOf<IBodyInsulationObjectParam>(context);
  if (!params) return Fail(context, BuildReason(31938));
  if (!CheckDensity(context)) return false;
  if (!FollowMemberFaces(*context.GetParameters(), kExFaceKeyLists, context)) return Fail(context, BuildReason(31945));
  const double thick = params->GetThick();
  if (!CheckThick(context, thick)) return false;
  const InsulationRefList bodies = params->GetBodies();
  if (bodies.empty()) return Fail(context, BuildReason(31942));
  if (auto reason = SelfReferenceReason(context, *context.GetParameters(), kBodies)) return Fail(context, *reason);
  const InsulationThickDirection direction = params->GetThickDir();
  std::vector<SPtr<MbSolid>> layers;
  for (const zkapi::ObjectRef& ref : EachOnce(bodies)) {
    const SPtr<MbSolid> body = BodySolid(context, ref);
    if (!body) return Fail(context, BuildReason(31943));
    std::string error;
    SPtr<MbSolid> layer = BodyLayer(*body, thick, direction, error);
    if (!layer) return Fail(context, BuildReason(31944, {Reason(error)}));
    layers.push_back(layer);
  }
  // An excluded face is left bare: what lies over it, as far as the layer
  // reaches, goes.
  for (const zkapi::ObjectRef& ref : EachOnce(params->GetExFaces())) {
    const SPtr<MbFace> face = MathFace(context, ref);
    if (!face) return Fail(context, BuildReason(31945));
    std::string error;
    const double reach = direction == itd_normal ? thick : -thick;
    SPtr<MbSolid> bare = ThickenFaceSolid(*face, reach, &error);
    if (direction == itd_both && bare) {
      const SPtr<MbSolid> other = ThickenFaceSolid(*face, thick, &error);
      bare = other ? BooleanSolid(*bare, *other, MbeBooleanType::Union, &error) : nullptr;
    }
    if (!bare) return Fail(context, BuildReason(31946, {Reason(error)}));
    for (SPtr<MbSolid>& layer : layers)
      if (SPtr<MbSolid> cut = BooleanSolid(*layer, *bare, MbeBooleanType::Cut)) layer = cut;
  }
  return FinishLayers(context, *params, std::move(layers));
}

// The layer along a profile: the schema's section on the profile's section
// plane, carried along the profile's path; a straight one from end to end
// as its length changes put them.
SPtr<MbSolid> ProfileLayer(const IMetalStructObject3DParam& profile, const LengthChanges& changes,
                           const MbRegion& schema, std::string& error) {
  const SPtr<MbCurve3D> path = profile.GetPathCurve();
  if (!path) return nullptr;
  MbPlacement3D place = profile.GetSectionPlacement(true);
  if (!path->IsStraight()) return SweepSolid(place, schema, *path, &error);
  place.Move(place.GetAxisZ() * -changes.atBegin);
  const double length = path->GetLength() + changes.atBegin + changes.atEnd;
  if (!(length > Math::lengthEpsilon)) return nullptr;
  return ExtrudeSolid(place, schema, place.GetAxisZ() * length, &error);
}

bool BuildProfileInsulation(zkapi::IBuildContext& context) {
  const IProfileInsulationObjectParamPtr params = ParamsOf<IProfileInsulationObjectParam>(context);
  if (!params) return Fail(context, BuildReason(31938));
  if (!CheckDensity(context)) return false;
  if (!CheckThick(context, params->GetThick())) return false;
  const InsulationRefList profiles = params->GetProfiles();
  if (profiles.empty()) return Fail(context, BuildReason(31947));
  std::vector<SPtr<MbSolid>> layers;
  for (const zkapi::ObjectRef& ref : EachOnce(profiles)) {
    const IBodyPtr body(ref.object ? context.Resolve(ref) : IModelObjectPtr());
    const SPtr<MbSolid> steel = body ? context.GetBodySolid(body) : nullptr;
    const IUserObject3DPtr owner(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
    const IMetalStructObject3DParamPtr profile(owner ? owner->GetParameterObject() : IAPIObjectPtr());
    if (!profile) return Fail(context, BuildReason(31948));
    if (!SchemaHasRowFor(params->GetSchemaFile(), body)) return Fail(context, BuildReason(19050, {owner->GetName()}));
    SPtr<MbRegion> schema = params->GetProfileSchema(ref);
    if (!schema)
      return Fail(context, BuildReason(31949));
    // The profile's section changed since: the schema is fitted to it anew.
    if (const auto* view = dynamic_cast<const ProfileInsulationView*>(params.get());
        view && view->SchemaOutOfStep(ref, *profile)) {
      schema = FitSchema(params->GetSchemaFile(), body, {{kThicknessVariable, params->GetThick()}});
      if (!schema) return Fail(context, BuildReason(31950));
    }
    // The length changes of the profile are read with it: the layer is
    // built after them and again when they change.
    const LengthChanges changes = LengthChangesOf(body);
    for (const zkapi::ObjectRef& change : changes.by) context.Resolve(change);
    std::string error;
    SPtr<MbSolid> layer = ProfileLayer(*profile, changes, *schema, error);
    // A schema follows the section's sharp outline: the member's own solid
    // (its root fillets, what its operations left) is taken out, so the
    // layer lies on the steel and never counts steel as insulation.
    if (layer && steel) layer = BooleanSolid(*layer, *steel, MbeBooleanType::Cut, &error);
    if (!layer) return Fail(context, BuildReason(31951, {Reason(error)}));
    layers.push_back(layer);
  }
  return FinishLayers(context, *params, std::move(layers));
}

const bool kRegistered = [] {
  zkhost::RegisterParameterView(kSurfaceInsulationKind, MakeView<SurfaceInsulationView>);
  zkhost::RegisterParameterView(kBodyInsulationKind, MakeView<BodyInsulationView>);
  zkhost::RegisterParameterView(kProfileInsulationKind, MakeView<ProfileInsulationView>);
  ShapeBuilders::Register(kSurfaceInsulationKind, BuildSurfaceInsulation);
  ShapeBuilders::Register(kBodyInsulationKind, BuildBodyInsulation);
  ShapeBuilders::Register(kProfileInsulationKind, BuildProfileInsulation);
  // A direction that is none of the three would build on both sides.
  for (const wchar_t* kind : {kSurfaceInsulationKind, kBodyInsulationKind})
    ZelkorAppl::CheckWholeNumberOnOpening(kind, kThickDir, itd_normal, itd_both, itd_normal);
  zkapi::AddOpenedObjectCheck(MendInsulationDensity);
  TakeListedOnceOnOpening(kSurfaceInsulationKind, kBaseFaces, kRepeatedFaceText, kBasePoints, 2);
  TakeListedOnceOnOpening(kBodyInsulationKind, kBodies, kRepeatedBodyText);
  TakeListedOnceOnOpening(kBodyInsulationKind, kExFaces, kRepeatedFaceText);
  TakeListedOnceOnOpening(kProfileInsulationKind, kProfiles, kRepeatedBodyText);
  return true;
}();

}  // namespace

}  // namespace mardune
