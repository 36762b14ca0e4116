// The special blading kind in the host: its parameter view over the record
// and its builder, registered when the framework is loaded. The geometry is
// told in docs/geometry.md, "Special bladings".
#include <cmath>
#include <optional>
#include <string>

#include "KindSupport.h"
#include "MetalStructRecord.h"
#include "gemkern/ModelExtent.h"
#include "gemkern/SheetFrame.h"
#include "gemkern/SolidMaker.h"
#include "mardune/EndOperations.h"
#include "mardune/EnforcePlate.h"
#include "mardune/PlateBuilder.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/RecordView.h"
#include "mardune/ShapeBuilders.h"
#include "mardune/ShapeContourBuilder.h"
#include "mardune/SpecBladingParam.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "zkapi/host_model.h"

namespace mardune {

namespace {

using namespace msrecord;

constexpr const wchar_t* kTable = L"table";
constexpr const wchar_t* kTyposize = L"typosize";
constexpr const wchar_t* kDimensionPrefix = L"dim:";
constexpr const wchar_t* kBladingType = L"bladingType";
constexpr const wchar_t* kIndent = L"indent";
constexpr const wchar_t* kPoints = L"points";  // pairs (point type, 1 at the beginning / 0 at the end)
constexpr const wchar_t* kAngle2Pos = L"angle2Pos";
constexpr const wchar_t* kPlatePos = L"platePos";
constexpr const wchar_t* kBodies = L"bodies";


bool IsDimensionKey(const std::wstring& key) { return key.rfind(kDimensionPrefix, 0) == 0; }

VariableMap DimensionsOf(const IUserParameters& record) {
  VariableMap dimensions;
  const size_t prefix = std::wstring(kDimensionPrefix).size();
  for (const std::wstring& key : record.GetParamKeys())
    if (IsDimensionKey(key))
      dimensions[key.substr(prefix)] = GetDouble(record, key.c_str(), 0.0);
  return dimensions;
}

GroovePoints PointsOf(const IUserParameters& record) {
  const std::vector<double> values = GetDoubles(record, kPoints);
  GroovePoints points;
  for (size_t i = 0; i + 1 < values.size(); i += 2)
    if (const auto type = zkapi::WholeNumberIn(values[i], sp_Fisrt, sp_WeightCentre))
      points.emplace(static_cast<SpecificPointType>(*type), values[i + 1] != 0.0);
  return points;
}

IZelkorDocument3DPtr ActiveDocument() { return IZelkorDocument3DPtr(ZelkorAppl::GetActiveZelkorDocument()); }

class SpecBladingParamView : public ISpecBladingOperationParam,
                             public IMultiThreadOperationParam,
                             public RecordView,
                             public zkapi::RefCounted {
public:
  explicit SpecBladingParamView(IUserParametersPtr record) : RecordView(std::move(record)) {}
  std::wstring GetApiTypeName() const override { return L"SpecBladingOperationParam"; }

  // ---- ISpecBladingOperationParam
  SpcBladingProfile GetProfileType() const override {
    return static_cast<SpcBladingProfile>(GetInt(*m_record, kTable, bp_unknown));
  }
  void SetProfileType(SpcBladingProfile table) override { m_record->SetParam(kTable, std::int32_t(table)); }
  std::wstring GetTyposize() const override { return GetText(*m_record, kTyposize); }
  void SetTyposize(const std::wstring& name) override { m_record->SetParam(kTyposize, name); }
  VariableMap GetVariables() const override { return DimensionsOf(*m_record); }
  void SetVariables(const VariableMap& dimensions) override {
    for (const std::wstring& key : m_record->GetParamKeys())
      if (IsDimensionKey(key))
        m_record->RemoveParam(key);
    for (const auto& [name, value] : dimensions)
      m_record->SetParam(kDimensionPrefix + name, value);
  }
  SpcBladingType GetBladingType() const override {
    return static_cast<SpcBladingType>(GetInt(*m_record, kBladingType, bt_unknown));
  }
  void SetBladingType(SpcBladingType type) override { m_record->SetParam(kBladingType, std::int32_t(type)); }
  double GetIndent() const override { return GetDouble(*m_record, kIndent, 0.0); }
  void SetIndent(double indent) override { m_record->SetParam(kIndent, indent); }
  GroovePoints GetPoints() const override { return PointsOf(*m_record); }
  void SetPoints(const GroovePoints& points) override {
    std::vector<double> values;
    for (const auto& [type, begin] : points) {
      values.push_back(static_cast<double>(type));
      values.push_back(begin ? 1.0 : 0.0);
    }
    m_record->SetParam(kPoints, values);
  }
  bool GetAngle2Pos() const override { return GetBool(*m_record, kAngle2Pos, true); }
  void SetAngle2Pos(bool longLegOnBody) override { m_record->SetParam(kAngle2Pos, longLegOnBody); }
  bool GetPlatePos() const override { return GetBool(*m_record, kPlatePos, false); }
  void SetPlatePos(bool otherSide) override { m_record->SetParam(kPlatePos, otherSide); }
  IMultiThreadOperationParamPtr GetMultiThreadParam() override { return IMultiThreadOperationParamPtr(this); }

  // ---- IMultiThreadOperationParam: references resolved in the active document
  std::vector<IAPIObjectPtr> GetOperatedObjects() const override {
    std::vector<IAPIObjectPtr> objects;
    const IZelkorDocument3DPtr document = ActiveDocument();
    for (const zkapi::ObjectRef& ref : GetRefs(*m_record, kBodies))
      if (IModelObjectPtr object = document ? ZelkorAppl::FindObject(document, ref) : nullptr)
        objects.emplace_back(object);
    return objects;
  }
  void SetOperatedObjects(const std::vector<IAPIObjectPtr>& objects) override {
    std::vector<zkapi::ObjectRef> refs;
    for (const IAPIObjectPtr& object : objects)
      if (const IModelObjectPtr model{object})
        refs.push_back(model->GetRef());
    m_record->SetParam(kBodies, refs);
  }
};

// ---- the piece

// Where the piece sits on a profile: the chosen point moved inward by the
// indent, the direction into the body along its axis and the direction away
// from the body's surface at that point.
struct Seat {
  MbCartPoint3D point;
  MbVector3D inward;
  MbVector3D outward;
};

// The side of the section a point lies on, in the section's own axes.
MbVector3D OutwardOf(SpecificPointType type, const MbPlacement3D& section) {
  switch (type) {
    case sp_Fisrt:
    case sp_Second:
    case sp_Third:
      return section.GetAxisY() * -1.0;
    case sp_Fourth:
      return section.GetAxisX();
    case sp_Sixth:
      return section.GetAxisX() * -1.0;
    default:
      return section.GetAxisY();
  }
}

// How far the end of a straight profile's body lies inside its path's butt
// along the axis (negative: beyond it): where the cuts and length changes
// made on it leave it, its material nearest that end. 0 for a bent path or
// a body without a solid.
double EndAsCut(const ProfileGeometry& geometry, const SPtr<MbSolid>& solid, ConstructionRelativePos butt,
                const MbVector3D& inward) {
  if (!solid || !geometry.Path().IsStraight())
    return 0.0;
  MbPlacement3D into;
  into.Init(geometry.Frame(butt).GetOrigin(), inward);
  const MbCube box = mathFuncs::SolidBoxIn(*solid, into);
  return box.IsEmpty() ? 0.0 : box.pmin.z;
}

// The piece stands on the body only while its indent and thickness lie
// within the room the body's end leaves up to its other end (a member
// shortened under it after it was made leaves it in the air).
bool StandsOnBody(const ProfileGeometry& geometry, const SPtr<MbSolid>& solid, ConstructionRelativePos butt,
                  const MbVector3D& inward, double indent, double thickness, std::wstring& error) {
  if (!solid || !geometry.Path().IsStraight())
    return true;
  MbPlacement3D into;
  into.Init(geometry.Frame(butt).GetOrigin(), inward);
  const MbCube box = mathFuncs::SolidBoxIn(*solid, into);
  if (box.IsEmpty() || indent + thickness <= box.pmax.z - box.pmin.z + Math::lengthEpsilon)
    return true;
  constexpr int kOffTheBodyText = 19150;
  error = BuildReason(kOffTheBodyText, {ZelkorAppl::FormatValue(indent, 1), ZelkorAppl::FormatValue(thickness, 1),
                                        ZelkorAppl::FormatValue(box.pmax.z - box.pmin.z, 1)});
  return false;
}

std::optional<Seat> SeatOnProfile(const IUserParameters& profile, const SPtr<MbSolid>& solid, SpecificPointType type,
                                  bool begin, double indent, double thickness, std::wstring& error) {
  const std::optional<ProfileGeometry> geometry = GeometryOfRecord(profile, &error);
  if (!geometry) {
    error = BuildReason(31820, {error});
    return std::nullopt;
  }
  const ConstructionRelativePos butt = begin ? crp_buttBegin : crp_buttEnd;
  const MbVector3D along = geometry->Frame(butt).GetAxisZ();
  Seat seat;
  seat.inward = begin ? along : along * -1.0;
  seat.outward = OutwardOf(type, geometry->SectionPlacement(butt)).Normalized();
  if (!StandsOnBody(*geometry, solid, butt, seat.inward, indent, thickness, error))
    return std::nullopt;
  // The piece stands on the end the body has, as cut or changed.
  const double end = EndAsCut(*geometry, solid, butt, seat.inward);
  seat.point = geometry->SpecificPoint(butt, type) + seat.inward * (end + indent);
  return seat;
}

// Along a sheet's length (X of its frame), the indent runs from the right
// column of its box's points to the left, and from the others to the right.
MbVector3D InwardOnSheet(const MbVector3D& axisX, SpecificPointType type) {
  const bool rightColumn = type == sp_Fisrt || type == sp_Fourth || type == sp_Seventh;
  return rightColumn ? axisX * -1.0 : axisX;
}

// On a plate the point is one of its contour's box on the face of the chosen
// side (its normal's side, or the other one), and the indent runs along the
// plate's length from the side of the box the point lies on.
std::optional<Seat> SeatOnPlate(const IUserParameters& plate, SpecificPointType type, bool otherSide, double indent,
                                std::wstring& error) {
  const std::optional<PlateGeometry> geometry = PlateGeometry::Make(plate, &error);
  if (!geometry) {
    error = BuildReason(31821, {error});
    return std::nullopt;
  }
  const MbPlacement3D& frame = geometry->Frame();
  const MbVector3D normal = frame.GetAxisZ();
  Seat seat;
  seat.outward = otherSide ? normal * -1.0 : normal;
  seat.inward = InwardOnSheet(frame.GetAxisX(), type);
  seat.point = geometry->FacePoint(type, !otherSide) + seat.inward * indent;
  return seat;
}

// On a stiffening plate the point is a corner or side middle of its
// outline's box, on the face its thickness starts from (the beginning) or on
// the other face; the piece stands out of that face.
std::optional<Seat> SeatOnStiffeningPlate(const IUserParametersPtr& plate, SpecificPointType type, bool begin,
                                          const FaceResolver& resolve, std::wstring& error) {
  const std::optional<FlatOutline> outline = EnforcePlateOutline(plate, resolve);
  const ISpecificPoints3DParamPtr corners =
      outline ? SheetCornerPoints(outline->lower, outline->box, outline->thickness) : nullptr;
  Seat seat;
  if (!corners || !corners->GetSpecificPoint(begin ? crp_buttBegin : crp_buttEnd, type, seat.point)) {
    error = BuildReason(31822);
    return std::nullopt;
  }
  const MbVector3D normal = outline->lower.GetAxisZ();
  seat.outward = begin ? normal * -1.0 : normal;
  seat.inward = InwardOnSheet(outline->lower.GetAxisX(), type);
  return seat;
}

double Dimension(const VariableMap& dimensions, const wchar_t* name) {
  const auto it = dimensions.find(name);
  return it == dimensions.end() ? 0.0 : it->second;
}

// The section template and its sizes from a table row.
std::pair<std::wstring, MapSizes> TemplateOf(SpcBladingProfile table, const VariableMap& d) {
  const auto dim = [&](const wchar_t* name) { return Dimension(d, name); };
  switch (table) {
    case bp_an8509:
      return {L"L", {{L"Ширина полки", dim(L"b")}, {L"Толщина полки", dim(L"d")},
                     {L"Радиус внутреннего закругления", dim(L"r")}, {L"Радиус закругления полки", dim(L"edge_radius")}}};
    case bp_an8510:
      return {L"LU", {{L"Ширина большей полки", dim(L"B")}, {L"Ширина меньшей полки", dim(L"b")},
                      {L"Толщина полки", dim(L"d")}, {L"Радиус внутреннего закругления", dim(L"r")},
                      {L"Радиус закругления полки", dim(L"edge_radius")}}};
    case bp_dt8239:
    case bp_ch8240:
      return {table == bp_dt8239 ? L"I" : L"U",
              {{L"Высота", dim(L"height")}, {L"Ширина полки", dim(L"width")}, {L"Толщина стенки", dim(L"e")},
               {L"Толщина полки", dim(L"flange_thickness")}, {L"Радиус внутреннего закругления", dim(L"r")},
               {L"Радиус закругления полки", dim(L"edge_radius")},
               {L"Уклон внутренних граней полок", dim(L"slope")}}};
    default:
      return {};
  }
}

struct PieceSpec {
  SpcBladingProfile table = bp_unknown;
  VariableMap dimensions;
  SpcBladingType type = bt_type1;
  bool longLegOnBody = true;
};

bool IsAngle(SpcBladingProfile table) { return table == bp_an8509 || table == bp_an8510; }

double PieceLength(const PieceSpec& spec) {
  if (IsAngle(spec.table))
    return Dimension(spec.dimensions, L"h");
  return Dimension(spec.dimensions, spec.type == bt_type2 ? L"L2" : L"L1");
}

SPtr<MbSolid> Cut(const SPtr<MbSolid>& solid, const MbCartPoint3D& origin, const MbVector3D& keepSide,
                  std::wstring& error) {
  std::string reason;
  SPtr<MbSolid> result = CutSolidByPlane(*solid, [&] { MbPlacement3D plane; plane.Init(origin, keepSide); return plane; }(), true, &reason);
  if (!result)
    error = BuildReason(31823);
  return result;
}

// How far a corner cut reaches beyond the faces of the piece it leaves, so
// that no face of the cut lies on one of them.
constexpr double kCutMargin = 1.0;

// A 45° corner cut of legs c: the triangle at a corner whose legs run along a
// and b into the piece, reaching mA beyond the corner against a and mB
// against b, carried along `through` from `from` to `to` (lengths from the
// corner). The triangle's two legs lie on the faces it cuts back.
SPtr<MbSolid> CornerCut(const SPtr<MbSolid>& solid, const MbCartPoint3D& corner, const MbVector3D& a,
                        const MbVector3D& b, double c, double mA, double mB, const MbVector3D& through, double from,
                        double to, std::wstring& error) {
  MbPlacement3D place;
  if (!place.InitXY(corner + through * from, a, b, true)) {
    error = BuildReason(31824);
    return nullptr;
  }
  const MbPolygonRegion triangle{{{-mA, -mB}, {c + mB, -mB}, {-mA, c + mA}}};
  std::string reason;
  const SPtr<MbSolid> tool = ExtrudeSolid(place, triangle, through * (to - from), &reason);
  SPtr<MbSolid> result = tool ? BooleanSolid(*solid, *tool, MbeBooleanType::Cut, &reason) : nullptr;
  if (!result)
    error = BuildReason(31824);
  return result;
}

// An angle's chamfers c: the two outer corners of its free leg (the one
// standing out from the body, `width` wide from the heel at the seat and
// `thickness` thick along the body's axis), at both ends of the piece.
SPtr<MbSolid> ChamferFreeLeg(SPtr<MbSolid> solid, const Seat& seat, const MbVector3D& along, double length,
                             double width, double thickness, double c, std::wstring& error) {
  for (const double end : {-1.0, 1.0}) {
    if (!solid)
      break;
    const MbCartPoint3D corner = seat.point + seat.outward * width + along * (end * length / 2);
    solid = CornerCut(solid, corner, along * -end, seat.outward * -1.0, c, kCutMargin, kCutMargin, seat.inward,
                      -kCutMargin, thickness + kCutMargin, error);
  }
  return solid;
}

// The snipes c of an I-beam or channel: the web's corners at its two
// flanges at the attached end, through the web and its fillets. The
// section's x runs along the body's axis from its left side at the seat, y
// across with the section's centre at the seat, and the piece runs along
// `along` away from the body.
SPtr<MbSolid> SnipeWeb(SPtr<MbSolid> solid, const Seat& seat, const MbVector3D& x, const MbVector3D& y,
                       const MbVector3D& along, bool channel, const VariableMap& d, std::wstring& error) {
  const double c = Dimension(d, L"c"), web = Dimension(d, L"e"), r = Dimension(d, L"r");
  const double width = Dimension(d, L"width"), height = Dimension(d, L"height");
  // The flanges are thickest at the web, by half the slope over their
  // overhang beyond their mean thickness.
  const double overhang = channel ? width - web : (width - web) / 2;
  const double root = Dimension(d, L"flange_thickness") + Dimension(d, L"slope") / 100.0 * overhang / 2;
  if (!(c > 0.0) || !(height / 2 - root > c))
    return solid;
  // Along x: a channel's web at its left side with its fillets on the
  // inside, an I-beam's in the middle with fillets on both sides.
  const double x0 = channel ? -kCutMargin : (width - web) / 2 - r - kCutMargin;
  const double x1 = channel ? web + r + kCutMargin : (width + web) / 2 + r + kCutMargin;
  for (const double side : {-1.0, 1.0}) {
    if (!solid)
      break;
    const MbCartPoint3D corner = seat.point + y * (side * (height / 2 - root));
    solid = CornerCut(solid, corner, along, y * -side, c, kCutMargin, 0.0, x, x0, x1, error);
  }
  return solid;
}

// An angle lies with its heel at the seat: one leg across the body's axis,
// flush with the body's end at indent 0, the other along the body's surface;
// its length runs across both, centred on the point. An I-beam or channel
// stands out from the body's surface for its length, its web across the
// body's axis at the seat.
SPtr<MbSolid> MakePiece(const PieceSpec& spec, const Seat& seat, std::wstring& error) {
  const auto [templateName, sizes] = TemplateOf(spec.table, spec.dimensions);
  MbContourPtrList contours;
  NamedFaces faces;
  if (templateName.empty() ||
      !ShapeContourBuilder::CalcShapeContour(cba_Other, templateName, sizes, contours, faces, &error)) {
    error = BuildReason(31825, {error.empty() ? BuildReason(31826) : error});
    return nullptr;
  }
  const std::optional<ProfileSection> section = ProfileSection::Make(contours, &error);
  const double length = PieceLength(spec);
  if (!section)
    return nullptr;
  if (!(length > 0.0) || !Math::InModelExtent(length)) {
    error = BuildReason(31827);
    return nullptr;
  }
  const MbRect& box = section->Box();
  const bool angle = IsAngle(spec.table);
  // Section x and y in the model, and the direction of the piece's length.
  MbVector3D x = seat.inward, y = seat.outward;
  const bool swapped = spec.table == bp_an8510 && spec.longLegOnBody;
  if (swapped)
    std::swap(x, y);
  if (!angle)
    y = seat.outward | seat.inward;
  const MbVector3D along = x | y;
  const double yStart = angle ? box.bottom : box.GetCentre().y;
  MbCartPoint3D origin = seat.point - x * box.left - y * yStart;
  if (angle)
    origin -= along * (length / 2.0);
  std::string reason;
  SPtr<MbSolid> solid =
      ExtrudeSolid(MbPlacement3D(origin, along, x), section->Region(), along * length, &reason);
  if (!solid) {
    error = BuildReason(31828);
    return nullptr;
  }
  if (angle) {
    // The free leg runs outward: the section's left leg, or its bottom one
    // when the section is turned.
    const double width = swapped ? box.GetWidth() : box.GetHeight();
    const double c = Dimension(spec.dimensions, L"c"), d = Dimension(spec.dimensions, L"d");
    if (!(c > 0.0) || !(c < width - d))
      return solid;
    return ChamferFreeLeg(solid, seat, along, length, width, d, c, error);
  }
  solid = SnipeWeb(solid, seat, x, y, along, spec.table == bp_ch8240, spec.dimensions, error);
  if (!solid)
    return nullptr;
  const double height = box.GetHeight();
  if (spec.type == bt_type2)  // cut lengthwise: one flange and part of the web remain
    return Cut(solid, seat.point + y * (Dimension(spec.dimensions, L"h2") - height / 2), y * -1.0, error);
  // Type 1: full height for l1 from the body, then the lower flange cut on a
  // slope to h1 at the free end.
  const double l1 = Dimension(spec.dimensions, L"l1"), h1 = Dimension(spec.dimensions, L"h1");
  if (!(l1 > 0.0 && l1 < length && h1 > 0.0 && h1 < height))
    return solid;
  const MbCartPoint3D start = seat.point + along * l1 - y * (height / 2);
  const MbVector3D slope = along * (length - l1) + y * (height - h1);
  MbVector3D keep = slope | x;
  if (keep * y < 0.0)
    keep = keep * -1.0;
  return Cut(solid, start, keep, error);
}

const bool kRegistered = [] {
  zkhost::RegisterParameterView(kSpecBladingKind, MakeSpecBladingParamView);
  ShapeBuilders::Register(kSpecBladingKind, BuildSpecBlading);
  return true;
}();

}  // namespace

IAPIObjectPtr MakeSpecBladingParamView(const IUserParametersPtr& record) {
  return record ? IAPIObjectPtr(zkapi::MakeObject<SpecBladingParamView>(record)) : IAPIObjectPtr();
}

namespace {

// Where the blading's piece sits on the body it is attached to (the body
// and the faces it needs found by resolve); nullopt with the reason.
std::optional<Seat> SeatOf(const IUserParameters& record, const FaceResolver& resolve, std::wstring& error) {
  const std::vector<zkapi::ObjectRef> bodies = GetRefs(record, kBodies);
  const GroovePoints points = PointsOf(record);
  const double indent = GetDouble(record, kIndent, 0.0);
  const IBodyPtr body(bodies.size() == 1 ? resolve(bodies.front()) : IModelObjectPtr());
  const IUserParametersPtr profile(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  if (bodies.size() != 1)
    error = BuildReason(31829);
  else if (points.size() != 1)
    error = BuildReason(31830);
  else if (!(indent >= 0.0) || !Math::InModelExtent(indent))
    error = BuildReason(31831);
  else if (!profile)
    error = BuildReason(31832);
  if (!error.empty())
    return std::nullopt;
  const auto [point, begin] = *points.begin();
  if (IsPlateStructKind(profile->GetGUID()))
    return SeatOnPlate(*profile, point, GetBool(record, kPlatePos, false), indent, error);
  if (zkhost::SameGuid(profile->GetGUID(), kStiffeningPlateKind))
    return SeatOnStiffeningPlate(profile, point, begin, resolve, error);
  if (IsMetalStructKind(profile->GetGUID())) {
    // The end it sits on is where the length changes and cuts by planes on
    // the body leave it: they are read, so that the piece is built after
    // them and follows them.
    ReadEndChanges(body, resolve);
    return SeatOnProfile(*profile, zkapi::GetBodySolid(body), point, begin, indent,
                         SpecBladingThickness(DimensionsOf(record)), error);
  }
  error = BuildReason(31833);
  return std::nullopt;
}

}  // namespace

std::optional<SpecBladingSeat> SpecBladingSeatOf(const IUserParametersPtr& record, const FaceResolver& resolve) {
  std::wstring error;
  const std::optional<Seat> seat = record ? SeatOf(*record, resolve, error) : std::nullopt;
  if (!seat)
    return std::nullopt;
  return SpecBladingSeat{seat->point, seat->inward};
}

std::wstring SpecBladingDesignation(const IUserParameters& record) {
  if (!zkhost::SameGuid(record.GetGUID(), kSpecBladingKind))
    return {};
  const std::wstring typesize = GetText(record, kTyposize);
  if (typesize.empty())
    return {};
  // The rolled section the piece is cut from, named as the catalogue names
  // its sections: product, typesize, standard of the blading's table.
  switch (static_cast<SpcBladingProfile>(GetInt(record, kTable, bp_unknown))) {
    case bp_an8509: return L"Уголок " + typesize + L" ГОСТ 8509-93";
    case bp_an8510: return L"Уголок " + typesize + L" ГОСТ 8510-86";
    case bp_dt8239: return L"Двутавр " + typesize + L" ГОСТ 8239-89";
    case bp_ch8240: return L"Швеллер " + typesize + L" ГОСТ 8240-89";
    default: return {};
  }
}

double SpecBladingThickness(const VariableMap& dimensions) {
  for (const wchar_t* name : {L"d", L"e"})
    if (const auto it = dimensions.find(name); it != dimensions.end())
      return it->second;
  return 0.0;
}

bool BuildSpecBlading(zkapi::IBuildContext& context) {
  const IUserParametersPtr record = context.GetParameters();
  if (!record)
    return Fail(context, BuildReason(31834));
  std::wstring error;
  const FaceResolver resolve = [&context](const zkapi::ObjectRef& ref) { return context.Resolve(ref); };
  if (const std::vector<zkapi::ObjectRef> bodies = GetRefs(*record, kBodies); bodies.size() == 1)
    FollowSectionMirror(*record, kPoints, IBodyPtr(resolve(bodies.front())));
  const std::optional<Seat> seat = SeatOf(*record, resolve, error);
  if (!seat)
    return Fail(context, error);
  PieceSpec spec;
  spec.table = static_cast<SpcBladingProfile>(GetInt(*record, kTable, bp_unknown));
  spec.dimensions = DimensionsOf(*record);
  spec.type = static_cast<SpcBladingType>(GetInt(*record, kBladingType, bt_type1));
  spec.longLegOnBody = GetBool(*record, kAngle2Pos, true);
  SPtr<MbSolid> solid = MakePiece(spec, *seat, error);
  if (!solid)
    return Fail(context, error);
  // The face the piece lies on the body with: what the blading made on it.
  zkapi::OperationSurface contact;
  contact.plane.Init(seat->point, seat->outward * -1.0);
  context.NoteOperationSurfaces(context.AddResultBody(1, solid), {contact});
  return true;
}

}  // namespace mardune
