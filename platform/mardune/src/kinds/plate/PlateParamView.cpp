// The parameter object of a flat plate: a view over its parameter record
// that answers the plate's parameter interfaces (mardune/PlateParam.h) and,
// delegating, the record's own interface. The plate kind's view and builder
// are registered when the framework is loaded.
#include <algorithm>
#include <cmath>
#include <cwctype>

#include "PlateRecord.h"
#include "SectionViews.h"
#include "mardune/EndOperations.h"
#include "mardune/PlateBuilder.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/RecordView.h"
#include "mardune/ShapeBuilders.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"
#include "zkapi/host_model.h"

namespace mardune {

namespace platerecord {

std::optional<MbPlacement3D> GetPlace(const IUserParameters& record, const wchar_t* key) {
  const std::vector<double> v = GetDoubles(record, key);
  if (v.size() != 9 || !std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); }))
    return std::nullopt;
  MbPlacement3D place;
  if (!place.Init(MbCartPoint3D(v[0], v[1], v[2]), MbVector3D(v[3], v[4], v[5]), MbVector3D(v[6], v[7], v[8])))
    return std::nullopt;
  return place;
}

void SetPlace(IUserParameters& record, const wchar_t* key, const MbPlacement3D& place) {
  const MbCartPoint3D o = place.GetOrigin();
  const MbVector3D z = place.GetAxisZ();
  const MbVector3D x = place.GetAxisX();
  record.SetParam(key, std::vector<double>{o.x, o.y, o.z, z.x, z.y, z.z, x.x, x.y, x.z});
}

std::vector<bool> GetFlags(const IUserParameters& record, const wchar_t* key) {
  std::vector<bool> flags;
  for (double value : GetDoubles(record, key))
    flags.push_back(value != 0.0);
  return flags;
}

void SetFlags(IUserParameters& record, const wchar_t* key, const std::vector<bool>& flags) {
  std::vector<double> values;
  for (bool flag : flags)
    values.push_back(flag ? 1.0 : 0.0);
  record.SetParam(key, values);
}

}  // namespace platerecord

namespace {

using namespace platerecord;

// Keys of a plate's section and sheet: what TakeSectionOf copies.
constexpr const wchar_t* kSheetKeys[] = {kAssortType, kTarsa, kQuorrel, kImportRecord, kSectionContours, kImportDesc,
                                         kThickness};

class PlateParamView : public IPlateObject3DParam,
                       public IShapeObjectParam,
                       public ISpecificPoints3DParam,
                       public IShapeBodyParam,
                       public ImportRecordParamView,
                       public IPointOnSurfaceParam,
                       public IUserSketchParam,
                       public SpcRecordView,
                       public RecordView,
                       public zkapi::RefCounted {
public:
  explicit PlateParamView(IUserParametersPtr record)
      : ImportRecordParamView(record), SpcRecordView(record), RecordView(std::move(record)) {}

  std::wstring GetApiTypeName() const override { return L"PlateParam"; }

  // ---- IPlateObject3DParam
  double GetThickness() const override { return GetDouble(*m_record, kThickness, 0.0); }
  void SetThickness(double thickness) override { SetFinite(kThickness, thickness); }
  // Likewise the width: for a plate bounded by a sketch or an imported
  // outline the outline's extent along Y.
  double GetWidth() const override {
    if (!OutlineGivesSize())
      return GetDouble(*m_record, kWidth, 0.0);
    const std::optional<PlateGeometry> plate = PlateGeometry::Make(*m_record);
    return plate ? plate->Region().GetGabarit().GetHeight() : 0.0;
  }
  void SetWidth(double width) override { SetFinite(kWidth, width); }
  // The length typed for the plate; for a plate bounded by a sketch or an
  // imported outline (also what the shape-body interface answers) the
  // outline's extent along X.
  double GetLength() const override {
    if (!OutlineGivesSize())
      return GetDouble(*m_record, kLength, 0.0);
    const std::optional<PlateGeometry> plate = PlateGeometry::Make(*m_record);
    return plate ? plate->Region().GetGabarit().GetWidth() : 0.0;
  }
  void SetLength(double length) override { SetFinite(kLength, length); }
  PlateThickDirection GetThickDir() const override {
    return static_cast<PlateThickDirection>(GetInt(*m_record, kThickDir, spbd_unknown));
  }
  void SetThickDir(PlateThickDirection direction) override { m_record->SetParam(kThickDir, std::int32_t(direction)); }
  double GetAngle() const override { return GetDouble(*m_record, kAngle, 0.0); }
  void SetAngle(double degrees) override { SetFinite(kAngle, degrees); }
  AssortmentType GetAssortmentType() const override {
    return static_cast<AssortmentType>(GetInt(*m_record, kAssortType, at_Unknown));
  }
  void SetAssortmentType(AssortmentType type) override { m_record->SetParam(kAssortType, std::int32_t(type)); }
  MbVector3D GetMainDirection() const override {
    return msrecord::GetPoint(*m_record, kMainDir).value_or(MbCartPoint3D(0, 0, 1)).AsVector();
  }
  MbVector3D GetSecondaryDirection() const override {
    return msrecord::GetPoint(*m_record, kSecondDir).value_or(MbCartPoint3D(1, 0, 0)).AsVector();
  }
  void SetDirections(const MbVector3D& main, const MbVector3D& secondary) override {
    msrecord::SetPoint(*m_record, kMainDir, MbCartPoint3D(main));
    msrecord::SetPoint(*m_record, kSecondDir, MbCartPoint3D(secondary));
  }
  bool GetIsWeightCentre() const override { return GetBool(*m_record, kWeightCentre, false); }
  void SetIsWeightCentre(bool weightCentre) override { m_record->SetParam(kWeightCentre, weightCentre); }
  bool GetBuildAsASingleBody() const override { return GetBool(*m_record, kSingleBody, false); }
  void SetBuildAsASingleBody(bool single) override { m_record->SetParam(kSingleBody, single); }

  std::vector<zkapi::ObjectRef> GetBorderObjects() const override { return GetRefs(*m_record, kBorders); }
  void SetBorderObjects(const std::vector<zkapi::ObjectRef>& objects) override {
    m_record->SetParam(kBorders, objects);
  }
  std::vector<bool> GetTightFits() const override { return GetFlags(*m_record, kTightFits); }
  void SetTightFits(const std::vector<bool>& flags) override { SetFlags(*m_record, kTightFits, flags); }
  std::vector<bool> GetInfiniteBorders() const override { return GetFlags(*m_record, kInfinite); }
  void SetInfiniteBorders(const std::vector<bool>& flags) override { SetFlags(*m_record, kInfinite, flags); }

  MbPlacement3D GetPlacement() const override {
    const std::optional<PlateGeometry> plate = PlateGeometry::Make(*m_record);
    return plate ? plate->Frame() : MbPlacement3D();
  }
  bool IsGeometryDefined() const override { return PlateGeometry::Make(*m_record).has_value(); }

  zkapi::SmartPtr<ISpecificPoints3DParam> GetSpecificPointsParam() override { return this; }
  zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() override { return this; }
  zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() override { return zkapi::MakeObject<QuorrelView>(m_record); }
  zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() override { return zkapi::MakeObject<TarsaView>(m_record); }
  zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() override { return this; }
  zkapi::SmartPtr<IPointOnSurfaceParam> GetPointOnSurfaceParam() override { return this; }
  zkapi::SmartPtr<IUserSketchParam> GetSketchParam() override { return this; }

  // ---- IShapeObjectParam
  bool IsValid() const override { return IsGeometryDefined(); }
  std::wstring GetDisplayName() const override { return GetText(*m_record, kDisplayName); }
  void SetDisplayName(const std::wstring& name) override { m_record->SetParam(kDisplayName, name); }
  bool GetUseMaterial() const override { return GetBool(*m_record, kUseMaterial, true); }
  void SetUseMaterial(bool use) override { m_record->SetParam(kUseMaterial, use); }
  std::wstring GetMaterialName() const override { return GetText(*m_record, kMaterialName); }
  void SetMaterialName(const std::wstring& name) override { m_record->SetParam(kMaterialName, name); }
  void SetImportMaterial(const std::wstring& name) override { m_record->SetParam(kImportMaterial, name); }
  // Takes the section and the sheet (source, packed parameters, thickness)
  // of another plate, given as its parameter object or its user object.
  bool TakeSectionOf(const IAPIObjectPtr& other) override {
    const IUserParametersPtr source = SheetSource(other);
    if (!source)
      return false;
    for (const wchar_t* key : kSheetKeys) {
      if (const auto value = source->GetParam(key))
        m_record->SetParam(key, *value);
      else
        m_record->RemoveParam(key);
    }
    return true;
  }

  // ---- ISpecificPoints3DParam: the nine points of the contour's box and
  // its weight centre, on the plate's frame (both ends alike).
  std::vector<SpecificPointType> GetPointTypes() const override {
    if (!IsGeometryDefined())
      return {};
    return {sp_Fisrt, sp_Second, sp_Third, sp_Fourth, sp_Fifth, sp_Sixth, sp_Seventh, sp_Eighth, sp_Ninth,
            sp_WeightCentre};
  }
  bool GetSpecificPoint(ConstructionRelativePos, SpecificPointType type, MbCartPoint3D& point) const override {
    if (type < sp_Fisrt || type > sp_WeightCentre)
      return false;
    const std::optional<PlateGeometry> plate = PlateGeometry::Make(*m_record);
    if (plate)
      point = plate->SpecificPoint(type);
    return plate.has_value();
  }
  SpecificPointType GetPositioningPoint() const override {
    return static_cast<SpecificPointType>(GetInt(*m_record, kPositioningPoint, sp_Fifth));
  }
  void SetPositioningPoint(SpecificPointType type) override {
    m_record->SetParam(kPositioningPoint, std::int32_t(type));
  }

  // ---- IShapeBodyParam (GetLength above)
  bool IsCanDoOperationOnTheButt(bool) const override { return false; }
  zkapi::SmartPtr<ISpecificPoints3DParam> GetSpecificPoints(bool groove) override {
    if (!groove)
      return this;
    const std::optional<PlateGeometry> plate = PlateGeometry::Make(*m_record);
    return plate ? SheetCornerPoints(plate->LowerFace(), plate->Region().GetGabarit(), plate->Thickness()) : nullptr;
  }
  bool IsWeightCentreShown() const override { return GetIsWeightCentre(); }
  // The NC export reads a plate on its upper face: X along the length, Z
  // the face's outward normal, the origin at the corner of the contour's
  // box where X and Y start (docs/geometry.md, "Plates").
  bool GetPlatePlacement(MbPlacement3D& place) const override { return GetLocalPlacement(place, true); }
  bool GetDSTVCoordSystem(bool, MbPlacement3D& place) const override { return GetPlatePlacement(place); }
  bool GetLocalPlacement(MbPlacement3D& place, bool flag) const override {
    const std::optional<PlateGeometry> plate = PlateGeometry::Make(*m_record);
    if (!plate)
      return false;
    place = SheetLocalPlacement(plate->LowerFace(), plate->Region().GetGabarit(), plate->Thickness(), flag);
    return true;
  }

  // ---- IPointOnSurfaceParam
  bool GetPointIsSet() const override { return GetBool(*m_record, kPointSet, false); }
  void SetPointIsSet(bool set) override {
    m_record->SetParam(kPointSet, set);
    if (set)
      m_record->RemoveParam(kCursorPoint);
  }
  void SetCursorPoint(const std::optional<MbCartPoint3D>& point) override {
    if (point)
      msrecord::SetPoint(*m_record, kCursorPoint, *point);
    else
      m_record->RemoveParam(kCursorPoint);
  }
  MbCartPoint3D GetPoint() const override { return msrecord::GetPoint(*m_record, kPoint).value_or(MbCartPoint3D()); }
  void SetPoint(const MbCartPoint3D& point) override {
    msrecord::SetPoint(*m_record, kPoint, point);
    MeasurePlanarOffsets(*m_record);
  }
  zkapi::ObjectRef GetReferencePoint() const override { return FirstRef(kPointRef); }
  void SetReferencePoint(const zkapi::ObjectRef& ref) override { SetRef(kPointRef, ref); }
  zkapi::ObjectRef GetPlane() const override { return FirstRef(kPlaneRef); }
  std::optional<MbPlacement3D> GetPlanePlacement() const override { return GetPlace(*m_record, kPlanePlace); }
  void SetPlane(const zkapi::ObjectRef& ref, const std::optional<MbPlacement3D>& plane) override {
    SetRef(kPlaneRef, ref);
    m_record->RemoveParam(kPlaneSide);  // kept for the face chosen before
    // The next build keeps the placing of the profile (if it is one) the plate now stands on.
    m_record->RemoveParam(kFollowedPlacing);
    if (plane)
      SetPlace(*m_record, kPlanePlace, *plane);
    else
      m_record->RemoveParam(kPlanePlace);
    MeasurePlanarOffsets(*m_record);
  }
  zkapi::ObjectRef GetPlanarObject(int index) const override { return FirstRef(index == 0 ? kPlanar1 : kPlanar2); }
  void SetPlanarObject(int index, const zkapi::ObjectRef& ref, const std::optional<MbPlacement3D>& plane) override {
    SetRef(index == 0 ? kPlanar1 : kPlanar2, ref);
    const wchar_t* placeKey = index == 0 ? kPlanar1Place : kPlanar2Place;
    if (plane && ref.object != 0)
      SetPlace(*m_record, placeKey, *plane);
    else
      m_record->RemoveParam(placeKey);
    MeasurePlanarOffsets(*m_record);
  }
  double GetOffset(int index) const override { return GetDouble(*m_record, index == 0 ? kOffset1 : kOffset2, 0.0); }
  // An offset that cannot move the point gives way to the distance the
  // point has.
  void SetOffset(int index, double offset) override {
    SetFinite(index == 0 ? kOffset1 : kOffset2, offset);
    if (!PlaceByPlanarOffsets(*m_record))
      MeasurePlanarOffsets(*m_record);
  }
  void Clear() override {
    for (const wchar_t* key :
         {kPoint, kCursorPoint, kPointRef, kPlaneRef, kPlanePlace, kPlanar1, kPlanar2, kPlanar1Place, kPlanar2Place,
          kFollowedPlacing})
      m_record->RemoveParam(key);
    m_record->SetParam(kPointSet, false);
  }

  // ---- IUserSketchParam
  bool IsSketchSpecified() const override { return !GetRefs(*m_record, kSketchRef).empty(); }
  // A sketch or an imported outline, not the typed length and width, gives
  // the plate its size.
  bool OutlineGivesSize() const { return IsSketchSpecified() || GetAssortmentType() == at_Import; }
  zkapi::ObjectRef GetSketch() const override { return FirstRef(kSketchRef); }
  void SetSketch(const IModelObjectPtr& sketch) override {
    const std::optional<zkapi::SketchGeometry> geometry = zkapi::SketchOfObject(sketch);
    if (!geometry) {
      for (const wchar_t* key : {kSketchRef, kSketchPlace, kSketchLoops})
        m_record->RemoveParam(key);
      return;
    }
    SetRef(kSketchRef, sketch->GetRef());
    SetPlace(*m_record, kSketchPlace, geometry->plane);
    m_record->SetParam(kSketchLoops, BytesOfContours(geometry->loops));
  }
  double GetSketchOffset(int index) const override {
    return GetDouble(*m_record, index == 0 ? kSketchOffset1 : kSketchOffset2, 0.0);
  }
  void SetSketchOffset(int index, double offset) override {
    SetFinite(index == 0 ? kSketchOffset1 : kSketchOffset2, offset);
  }

private:
  void SetFinite(const wchar_t* key, double value) { msrecord::SetFinite(*m_record, key, value); }
  zkapi::ObjectRef FirstRef(const wchar_t* key) const { return msrecord::FirstRef(*m_record, key); }
  void SetRef(const wchar_t* key, const zkapi::ObjectRef& ref) { msrecord::SetRef(*m_record, key, ref); }

  static IUserParametersPtr SheetSource(const IAPIObjectPtr& other) {
    if (const auto* view = dynamic_cast<PlateParamView*>(other.get()))
      return view->ViewedRecord();
    const IUserParametersPtr record(other);
    return record && IsPlateStructKind(record->GetGUID()) ? record : nullptr;
  }
};

// A plate moved in space: its point, its planes and its two directions are
// carried (the sketch's loops lie in the sketch plane's own coordinates).
// The profile placing it kept is that of the member the original stood on
// (a knot's member turned otherwise about its moved path): the moved plate
// keeps the one it finds.
void TransformPlateStruct(IUserParameters& record, const MbMatrix3D& matrix) {
  record.RemoveParam(kFollowedPlacing);
  if (auto point = msrecord::GetPoint(record, kPoint)) {
    point->Transform(matrix);
    msrecord::SetPoint(record, kPoint, *point);
  }
  for (const wchar_t* key : {kMainDir, kSecondDir})
    if (const auto stored = msrecord::GetPoint(record, key)) {
      MbVector3D v = stored->AsVector();
      v.Transform(matrix);
      msrecord::SetPoint(record, key, MbCartPoint3D(v.x, v.y, v.z));
    }
  for (const wchar_t* key : {kPlanePlace, kPlanar1Place, kPlanar2Place, kSketchPlace})
    if (auto place = GetPlace(record, key)) {
      place->Transform(matrix);
      SetPlace(record, key, *place);
    }
}

const bool kRegistered = [] {
  zkhost::RegisterParameterView(kPlateStructKind, MakePlateParamView);
  ShapeBuilders::Register(kPlateStructKind, BuildPlateStruct);
  zkapi::RegisterRecordTransformer(kPlateStructKind, TransformPlateStruct);
  // The values the plate's property rows and panel take (a document holding
  // another was damaged by hand): the turn, the positioning point, the
  // thickness direction and the flags.
  ZelkorAppl::CheckNumberOnOpening(kPlateStructKind, kAngle, -msrecord::kMaxTurn, msrecord::kMaxTurn,
                                   msrecord::TurnWithinRow);
  ZelkorAppl::CheckWholeNumberOnOpening(kPlateStructKind, msrecord::kPositioningPoint, sp_Fisrt, sp_WeightCentre, sp_Fifth);
  ZelkorAppl::CheckWholeNumberOnOpening(kPlateStructKind, kThickDir, spbd_direct, spbd_both, spbd_direct);
  ZelkorAppl::CheckFlagOnOpening(kPlateStructKind, msrecord::kWeightCentre, false);
  ZelkorAppl::CheckFlagOnOpening(kPlateStructKind, kPointSet, true);
  return true;
}();

}  // namespace

IAPIObjectPtr MakePlateParamView(const IUserParametersPtr& record) {
  return record ? zkapi::MakeObject<PlateParamView>(record) : nullptr;
}

bool IsPlateStructKind(const std::wstring& guid) {
  const std::wstring kind = kPlateStructKind;
  return guid.size() == kind.size() && std::equal(guid.begin(), guid.end(), kind.begin(), [](wchar_t a, wchar_t b) {
           return std::towupper(a) == std::towupper(b);
         });
}

}  // namespace mardune
