// The parameter object of a metal profile: a view over its parameter record
// that answers the profile's parameter interfaces (mardune/MetalStructParam.h)
// and, delegating, the record's own interface.
#include <cmath>

#include "MetalStructRecord.h"
#include "mardune/RecordView.h"
#include "SectionViews.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ProfileSides.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/UserSection.h"

namespace mardune {

namespace {

using namespace msrecord;

// Presents a profile's parameter record as an object whose setters write keys and whose getters
// read them back. Geometric answers are worked out afresh from the record on each call, through
// PathOfRecord for the path alone or GeometryOfRecord where the section is needed too, so a change
// made by a setter shows in the next answer. A record that yields no path or geometry gives an
// empty, null, zero or default result, or false. Free functions at the end give the same section
// data to callers that hold just a record. Angles are kept in degrees, and this factor converts
// them for the trigonometry in GetPlacement and SetPlacement.
constexpr double kDegree = Math::PI / 180.0;

// Keys of a profile's section: what TakeSectionOf copies.
constexpr const wchar_t* kSectionKeys[] = {kAssortType, kSectionContours, kTarsa, kQuorrel, kUser, kImportRecord,
                                           kImportDesc};

// The view keeps no fields of its own: what it knows lies in the record that its base classes
// hold. Several views may therefore stand over one record, as the section sub-views do, and see
// each other's changes.
class MetalStructParamView : public IMetalStructObject3DParam,
                             public ISpecificPoints3DParam,
                             public IShapeBodyParam,
                             public ImportRecordParamView,
                             public RecordParamView {
public:
  // Bases are initialised in the order the class declares them, so the pointer is copied into
  // ImportRecordParamView before it is moved into RecordParamView. If the two bases were declared
  // the other way round, the copy would be taken from a pointer already moved away.
  explicit MetalStructParamView(IUserParametersPtr record)
      : ImportRecordParamView(record), RecordParamView(std::move(record)) {}

  std::wstring GetApiTypeName() const override { return L"MetalStructParam"; }

  // ---- IMetalStructObject3DParam: section
  AssortmentType GetAssortmentType() const override { return GetSource(); }
  void SetAssortmentType(AssortmentType type) override { SetSource(type); }
  // The region is copied into an object held by a smart pointer, which lives until the contours
  // have been fetched. A record without a usable section gives an empty list.
  MbContourPtrList GetSectionContours() const override {
    const std::optional<ProfileSection> section = SectionOfRecord(*m_record);
    return section ? SPtr<MbRegion>(new MbRegion(section->Region()))->GetContours() : MbContourPtrList();
  }
  void SetSectionContours(const MbContourPtrList& contours) override { SetContours(*m_record, contours); }
  bool LoadSectionSketch(const std::wstring& path, std::wstring* error) override {
    // The file is read in full before the record is touched, so a failed load leaves the user
    // section already stored, and the loader is handed the caller's error text to fill. The
    // assortment type is not written here.
    const std::optional<UserSection> section = LoadUserSectionFile(path, error);
    if (section)
      m_record->SetParam(kUser, PackUserSection(*section));
    return section.has_value();
  }

  MetalStructBuildingType GetBuildingType() const override {
    return static_cast<MetalStructBuildingType>(GetInt(*m_record, kBuildingType, msb_Unknown));
  }
  void SetBuildingType(MetalStructBuildingType type) override { m_record->SetParam(kBuildingType, std::int32_t(type)); }

  // ---- orientation
  double GetRotateAngle() const override { return GetDouble(*m_record, kRotateAngle, 0.0); }
  void SetRotateAngle(double degrees) override { SetFinite(kRotateAngle, degrees); }
  double GetOffsetX() const override { return GetDouble(*m_record, kOffsetX, 0.0); }
  void SetOffsetX(double offset) override { SetFinite(kOffsetX, offset); }
  double GetOffsetY() const override { return GetDouble(*m_record, kOffsetY, 0.0); }
  void SetOffsetY(double offset) override { SetFinite(kOffsetY, offset); }
  bool GetIsWeightCentre() const override { return GetBool(*m_record, kWeightCentre, false); }
  void SetIsWeightCentre(bool weightCentre) override { m_record->SetParam(kWeightCentre, weightCentre); }
  bool GetMirror() const override { return GetBool(*m_record, kMirror, false); }
  void SetMirror(bool mirror) override { m_record->SetParam(kMirror, mirror); }

  bool HasPositionReference() const override { return !GetRefs(*m_record, kPositionRef).empty(); }
  zkapi::ObjectRef GetPositionReference() const override {
    const auto refs = GetRefs(*m_record, kPositionRef);
    return refs.empty() ? zkapi::ObjectRef() : refs.front();
  }
  // The reference is stored as a list of one, which is why the getter answers the first entry. An
  // object that does not answer the model object interface removes the key, and
  // HasPositionReference then returns false.
  void SetPositionReference(const IAPIObjectPtr& body) override {
    const IModelObjectPtr object(body);
    if (object)
      m_record->SetParam(kPositionRef, std::vector<zkapi::ObjectRef>{object->GetRef()});
    else
      m_record->RemoveParam(kPositionRef);
  }

  // ---- points
  bool GetPointDefined(bool atStart) const override { return GetBool(*m_record, PointDefinedKey(atStart), false); }
  // The defined flag is not consulted: a point marked undefined still answers its last stored
  // coordinates, so ask GetPointDefined first. The namespace must be spelled out in the call,
  // because this method's own name hides the record function of the same name.
  MbCartPoint3D GetPoint(bool atStart) const override {
    return msrecord::GetPoint(*m_record, PointKey(atStart)).value_or(MbCartPoint3D());
  }
  void SetPoint(bool atStart, const MbCartPoint3D& point) override {
    msrecord::SetPoint(*m_record, PointKey(atStart), point);
    // Storing coordinates also marks the end as defined, so callers need no second call.
    m_record->SetParam(PointDefinedKey(atStart), true);
  }
  // Clears the flag alone; the coordinates stay in the record until SetPoint replaces them.
  void SetPointUndefined(bool atStart) override { m_record->SetParam(PointDefinedKey(atStart), false); }
  PointBuildingType GetPointBuildingType(bool atStart) const override {
    return static_cast<PointBuildingType>(GetInt(*m_record, PointTypeKey(atStart), pb_Unknown));
  }
  void SetPointBuildingType(bool atStart, PointBuildingType type) override {
    m_record->SetParam(PointTypeKey(atStart), std::int32_t(type));
  }
  zkapi::ObjectRef GetPointReference(bool atStart) const override { return FirstRef(PointRefKey(atStart)); }
  void SetPointReference(bool atStart, const zkapi::ObjectRef& ref) override { SetRef(PointRefKey(atStart), ref); }

  // ---- point and vector
  MbVector3D GetDirection() const override {
    return msrecord::GetPoint(*m_record, kDirection).value_or(MbCartPoint3D()).AsVector();
  }
  void SetDirection(const MbVector3D& direction) override {
    msrecord::SetPoint(*m_record, kDirection, MbCartPoint3D(direction));
  }
  double GetVectorLength() const override { return GetDouble(*m_record, kVectorLength, 0.0); }
  // A length that is not positive is refused: the profile keeps its own.
  void SetVectorLength(double length) override {
    // The comparison is also false for a value that is not a number, so 0, -5 and NaN all leave
    // the stored length as it was.
    if (length > 0.0)
      SetFinite(kVectorLength, length);
  }
  bool GetLenDir() const override { return GetBool(*m_record, kLenDir, false); }
  void SetLenDir(bool reversed) override { m_record->SetParam(kLenDir, reversed); }
  zkapi::ObjectRef GetDirectionObject() const override { return FirstRef(kDirectionRef); }
  void SetDirectionObject(const zkapi::ObjectRef& ref) override { SetRef(kDirectionRef, ref); }
  bool GetSymmetric() const override { return GetBool(*m_record, kSymmetric, false); }
  void SetSymmetric(bool symmetric) override { m_record->SetParam(kSymmetric, symmetric); }
  bool GetSecondDirection() const override { return GetBool(*m_record, kSecondDirection, false); }
  void SetSecondDirection(bool second) override { m_record->SetParam(kSecondDirection, second); }
  double GetSecondLength() const override { return GetDouble(*m_record, kSecondLength, 0.0); }
  void SetSecondLength(double length) override { SetFinite(kSecondLength, length); }
  MetalStructLengthType GetLengthType(bool second) const override {
    // A record without the key counts as measured by distance. The flag picks between the keys of
    // the first and the second direction, here and for the boundary objects.
    return static_cast<MetalStructLengthType>(
        GetInt(*m_record, second ? kSecondLengthType : kLengthType, mslt_ByDistance));
  }
  void SetLengthType(bool second, MetalStructLengthType type) override {
    m_record->SetParam(second ? kSecondLengthType : kLengthType, std::int32_t(type));
  }
  zkapi::ObjectRef GetBoundaryObject(bool second) const override {
    return FirstRef(second ? kSecondBoundaryRef : kBoundaryRef);
  }
  void SetBoundaryObject(bool second, const zkapi::ObjectRef& ref) override {
    SetRef(second ? kSecondBoundaryRef : kBoundaryRef, ref);
  }

  // ---- curves
  std::vector<MetalStructPathPiece> GetPathPieces() const override {
    return GetPieces(*m_record).value_or(std::vector<MetalStructPathPiece>());
  }
  void SetPathPieces(const std::vector<MetalStructPathPiece>& pieces) override { SetPieces(*m_record, pieces); }
  std::vector<zkapi::ObjectRef> GetPathObjects() const override { return GetRefs(*m_record, kPathObjects); }
  void SetPathObjects(const std::vector<zkapi::ObjectRef>& objects) override {
    m_record->SetParam(kPathObjects, objects);
  }

  // ---- geometry
  SPtr<MbCurve3D> GetPathCurve() const override {
    const std::optional<ProfilePath> path = PathOfRecord(*m_record);
    return path ? path->Curve() : nullptr;
  }
  // Measured on the path the record yields, whereas SetLength writes the vector length. The two
  // agree only where the path is made from that length.
  double GetLength() const override {
    const std::optional<ProfilePath> path = PathOfRecord(*m_record);
    return path ? path->Length() : 0.0;
  }
  void SetLength(double length) override { SetVectorLength(length); }
  // A default placement comes back when the geometry cannot be built, and it looks like any other
  // placement; IsGeometryDefined tells the two cases apart.
  MbPlacement3D GetSectionPlacement(bool begin) const override {
    const std::optional<ProfileGeometry> geometry = GeometryOfRecord(*m_record);
    return geometry ? geometry->SectionPlacement(begin ? crp_buttBegin : crp_buttEnd) : MbPlacement3D();
  }
  // The start frame moved by the offsets along its X and Y axes and turned
  // by the rotation angle about its Z axis there.
  MbPlacement3D GetPlacement() const override {
    MbPlacement3D place = StartFrame();
    // The shift comes before the turn because the offsets run along the unturned axes. With offset
    // X 10, offset Y 0 and an angle of 90, the origin moves 10 along the start frame's X; after
    // turning first, the same 10 would run along its Y.
    place.Move(place.GetAxisX() * GetOffsetX() + place.GetAxisY() * GetOffsetY());
    // The axis passes through the origin already shifted, so the turn leaves that origin in place
    // and SetPlacement can read the offsets back from it.
    place.Rotate(MbAxis3D(place.GetOrigin(), place.GetAxisZ()), GetRotateAngle() * kDegree);
    return place;
  }
  // The rotation angle from the placement's X axis; the offsets from where
  // its origin lies across the start frame (a shift along the path counts
  // for nothing).
  void SetPlacement(const MbPlacement3D& place) override {
    // The frame is taken once, before anything is written, so the angle and both offsets are
    // measured from the same axes.
    const MbPlacement3D frame = StartFrame();
    const MbVector3D x = place.GetAxisX();
    // The cross product taken along the frame's Z gives the sine and the dot product the cosine,
    // both scaled alike, so the result covers the full turn from -180 to 180 degrees. An X axis
    // lying on the frame's Y gives 1 and 0, hence 90. A tilt of the placement out of the section
    // plane is not kept.
    const double angle = std::atan2((frame.GetAxisX() | x) * frame.GetAxisZ(), frame.GetAxisX() * x);
    SetRotateAngle(angle / kDegree);
    const MbVector3D shift = place.GetOrigin() - frame.GetOrigin();
    // Each offset is the projection of the shift on one axis: a shift of 10, 5 and 3 along the
    // frame's X, Y and Z stores 10 and 5, and the 3 is dropped.
    SetOffsetX(shift * frame.GetAxisX());
    SetOffsetY(shift * frame.GetAxisY());
  }
  // Stricter than having a path, since the section must be usable too. It builds the whole
  // geometry to find out, so avoid calling it repeatedly in a loop.
  bool IsGeometryDefined() const override { return GeometryOfRecord(*m_record).has_value(); }

  zkapi::SmartPtr<ISpecificPoints3DParam> GetSpecificPointsParam() override { return this; }
  zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() override { return this; }
  // The sub-view is a new object on each call but works on this same record, so what is set
  // through it is seen here at once.
  zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() override { return zkapi::MakeObject<QuorrelView>(m_record); }
  zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() override { return zkapi::MakeObject<TarsaView>(m_record); }
  zkapi::SmartPtr<IUserSectionParam> GetUserSectionParam() override { return zkapi::MakeObject<UserView>(m_record); }
  zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() override { return this; }

  // ---- IShapeObjectParam
  bool IsValid() const override { return IsGeometryDefined(); }
  // A source that is not a profile returns false before anything is written, so the present
  // section survives a refusal.
  bool TakeSectionOf(const IAPIObjectPtr& other) override {
    const IUserParametersPtr source = SectionSource(other);
    if (!source)
      return false;
    // Keys the source lacks are removed here, not skipped. Otherwise a profile with its own
    // contours that takes a section stored without them would keep the old contours beside the new
    // data.
    for (const wchar_t* key : kSectionKeys) {
      const auto value = source->GetParam(key);
      if (value)
        m_record->SetParam(key, *value);
      else
        m_record->RemoveParam(key);
    }
    return true;
  }

  // ---- ISpecificPoints3DParam
  std::vector<SpecificPointType> GetPointTypes() const override {
    if (!IsGeometryDefined())
      return {};
    return {sp_Fisrt, sp_Second, sp_Third, sp_Fourth, sp_Fifth, sp_Sixth, sp_Seventh, sp_Eighth, sp_Ninth,
            sp_WeightCentre};
  }
  bool GetSpecificPoint(ConstructionRelativePos position, SpecificPointType type,
                        MbCartPoint3D& point) const override {
    // The types are treated as one unbroken range, from the first point to the weight centre. On
    // any false result the caller's point is left untouched.
    if (type < sp_Fisrt || type > sp_WeightCentre)
      return false;
    const std::optional<ProfileGeometry> geometry = GeometryOfRecord(*m_record);
    if (geometry)
      point = geometry->SpecificPoint(position, type);
    return geometry.has_value();
  }
  SpecificPointType GetPositioningPoint() const override {
    // The fifth point stands in while the record holds no choice, the same fallback the kind
    // registers for checking documents on opening.
    return static_cast<SpecificPointType>(GetInt(*m_record, kPositioningPoint, sp_Fifth));
  }
  void SetPositioningPoint(SpecificPointType type) override {
    m_record->SetParam(kPositioningPoint, std::int32_t(type));
  }

  // ---- IShapeBodyParam
  bool IsCanDoOperationOnTheButt(bool /*begin*/) const override {
    // Both ends get the same answer, as only the straightness of the whole path matters. A record
    // without a path answers false.
    const std::optional<ProfilePath> path = PathOfRecord(*m_record);
    return path && path->IsStraight();
  }
  // End operations act at the same points of the ends of a straight profile.
  zkapi::SmartPtr<ISpecificPoints3DParam> GetSpecificPoints(bool groove) override {
    // Null is returned only for a groove on a profile whose path is curved or missing. Otherwise
    // this same view serves, so the points follow later changes of the record.
    return groove && !IsCanDoOperationOnTheButt(true) ? nullptr : zkapi::SmartPtr<ISpecificPoints3DParam>(this);
  }
  bool IsWeightCentreShown() const override { return GetIsWeightCentre(); }
  // Faces the NC export reads (mardune/ProfileSides.h).
  bool GetSidePlacement(int side, const MbMatrix& outline, MbPlacement3D& place) const override {
    // The placement is written only when a face is found, so missing geometry and a side without a
    // face both return false with the caller's value kept. For a section outside the catalogues
    // the code passed on is empty.
    const std::optional<ProfileGeometry> geometry = GeometryOfRecord(*m_record);
    const std::optional<MbPlacement3D> found =
        geometry ? ProfileSidePlacement(*geometry, CatalogueCode(), side, outline) : std::nullopt;
    if (found)
      place = *found;
    return found.has_value();
  }
  SPtr<MbCurve3D> GetGuideCurve() const override { return GetPathCurve(); }
  bool GetDSTVCoordSystem(bool /*flag*/, MbPlacement3D& place) const override {
    const std::optional<ProfileGeometry> geometry = GeometryOfRecord(*m_record);
    if (geometry)
      place = ProfileCoordSystem(*geometry);
    return geometry.has_value();
  }
  bool GetReadingCoordSystem(const MbMatrix& outline, MbPlacement3D& place) const override {
    const std::optional<ProfileGeometry> geometry = GeometryOfRecord(*m_record);
    if (geometry)
      place = ProfileReadingSystem(*geometry, outline);
    return geometry.has_value();
  }
  // The section code of a catalogue section ("L", "I", ...), empty for others.
  std::wstring CatalogueCode() const {
    // The assortment type decides which packed section is read, since the two catalogues have
    // separate keys and data may lie under both. Data that cannot be unpacked also gives an empty
    // code.
    const AssortmentType source = GetAssortmentType();
    if (source != at_Tarsa && source != at_Quorrel)
      return {};
    const wchar_t* key = source == at_Tarsa ? kTarsa : kQuorrel;
    const std::optional<SectionRecord> section = UnpackSection(GetBytes(*m_record, key));
    return section ? section->standard.code : std::wstring();
  }

private:
  // Without a path the default placement serves as the frame, so GetPlacement still applies the
  // stored offsets and angle, and SetPlacement still stores them.
  MbPlacement3D StartFrame() const {
    const std::optional<ProfilePath> path = PathOfRecord(*m_record);
    return path ? path->StartFrame() : MbPlacement3D();
  }

  // The section record of another profile: its parameter object or the
  // committed record of the user object.
  static IUserParametersPtr SectionSource(const IAPIObjectPtr& other) {
    // Another view of this class hands over its record directly; any other object must answer the
    // record interface itself.
    if (const auto* view = dynamic_cast<MetalStructParamView*>(other.get()))
      return view->Record();
    const IUserParametersPtr record(other);
    // The kind is checked because records of other kinds, such as plates, answer the same
    // interface. Null here makes TakeSectionOf return false.
    return record && IsMetalStructKind(record->GetGUID()) ? record : nullptr;
  }
};

}  // namespace

// A null record gives no view at all, which is why the view's methods use the record without
// testing it. The profile kind registers this function as its view maker.
IAPIObjectPtr MakeMetalStructParamView(const IUserParametersPtr& record) {
  return record ? zkapi::MakeObject<MetalStructParamView>(record) : nullptr;
}

// Serves callers that hold a record and no parameter object. The record's kind is not checked, and
// plates keep their section under the same keys, so their records can be read this way too.
zkapi::SmartPtr<IShapeTarsaParam> TarsaParamOfRecord(const IUserParametersPtr& record) {
  return record ? zkapi::MakeObject<TarsaView>(record) : nullptr;
}

// A null record and a record without the key both answer at_Unknown, so the result does not tell
// them apart.
AssortmentType AssortmentTypeOfRecord(const IUserParametersPtr& record) {
  return record ? static_cast<AssortmentType>(GetInt(*record, kAssortType, at_Unknown)) : at_Unknown;
}

zkapi::SmartPtr<IShapeQuorrelParam> QuorrelParamOfRecord(const IUserParametersPtr& record) {
  return record ? zkapi::MakeObject<QuorrelView>(record) : nullptr;
}

}  // namespace mardune
