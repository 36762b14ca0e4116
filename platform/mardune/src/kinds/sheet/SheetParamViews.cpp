// The parameter objects of surface plates and belts: views over their
// parameter records (mardune/SheetParams.h), registered for their kinds.
#include <algorithm>
#include <cmath>
#include <cwchar>
#include <optional>

#include "KindSupport.h"
#include "SectionViews.h"
#include "SheetRecord.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SheetParams.h"
#include "zkapi/host_model.h"
#include "zkapi/opening.h"

namespace mardune {

namespace {

using namespace msrecord;
using namespace sheetrecord;

// What both kinds answer besides the base: their validity and what the
// brush takes.
class SheetRecordView : public RecordParamView {
public:
  using RecordParamView::RecordParamView;

  // A record counts as valid when it lists at least one base face or holds an imported facet list
  // or line. Sizes are not looked at, so a zero thickness does not make it invalid.
  bool IsValid() const override { return !GetRefs(*m_record, kBaseFaces).empty() || IsImported(*m_record); }
  // Takes every value of another object of the same kind but its faces
  // (what the brush hands from one object to the next).
  bool TakeSectionOf(const IAPIObjectPtr& other) override {
    const IUserParametersPtr source(other);
    // Refuses a null source, this object's own record and a record of another kind, all before
    // anything is written. Both kinds use some of the same keys, such as "thick", but differ in
    // the rest, so values may not cross between them.
    if (!source || source.get() == m_record.get() || source->GetGUID() != m_record->GetGUID())
      return false;
    // Only keys the source has are visited: they overwrite or add values, and a key found only in
    // this record keeps its value. IsPlaceKey holds back whatever ties the object to its place.
    for (const std::wstring& key : source->GetParamKeys())
      if (!IsPlaceKey(key))
        if (auto value = source->GetParam(key))
          m_record->SetParam(key, *value);
    return true;
  }
};

// Adds no fields of its own: getters read the record at each call and setters write to it, so
// views over one record see the same values.
class SurfacePlateParamView : public ISurfacePlateObjectParam, public ImportRecordParamView, public SheetRecordView {
public:
  // Bases are initialised in the order the class lists them, so ImportRecordParamView copies the
  // pointer before SheetRecordView takes it by move. Listing them the other way round would hand
  // on a moved-from pointer.
  explicit SurfacePlateParamView(IUserParametersPtr record)
      : ImportRecordParamView(record), SheetRecordView(std::move(record)) {}
  std::wstring GetApiTypeName() const override { return L"SurfacePlateParam"; }

  double GetThick() const override { return GetDouble(*m_record, kThick, 0.0); }
  void SetThick(double thick) override { SetFinite(kThick, thick); }
  // Stored as a 32-bit integer and cast back unchanged; a record without the key reads as
  // spbd_direct.
  PlateThickDirection GetThickDir() const override {
    return static_cast<PlateThickDirection>(GetInt(*m_record, kThickDir, spbd_direct));
  }
  void SetThickDir(PlateThickDirection direction) override { m_record->SetParam(kThickDir, std::int32_t(direction)); }
  std::vector<zkapi::ObjectRef> GetBaseFaces() const override { return GetRefs(*m_record, kBaseFaces); }
  // An empty list leaves the plate invalid unless the record holds imported geometry, since
  // IsValid reads this same key.
  void SetBaseFaces(const std::vector<zkapi::ObjectRef>& faces) override { m_record->SetParam(kBaseFaces, faces); }
  AssortmentType GetAssortmentType() const override { return GetSource(); }
  void SetAssortmentType(AssortmentType type) override { SetSource(type); }
  // This object implements the interface itself, as it does for the import parameters, while the
  // Quorrel and Tarsa parameters come as a new view over the same record at each call.
  zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() override { return this; }
  zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() override { return zkapi::MakeObject<QuorrelView>(m_record); }
  zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() override { return zkapi::MakeObject<TarsaView>(m_record); }
  zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() override { return this; }
  Facets GetImportFacets() const override { return GetFacets(*m_record); }
  void SetImportFacets(const Facets& facets) override { SetFacets(*m_record, facets); }
};

// The belt and its two endings are served by one object over one record. The two interfaces
// overlap in name: GetOffset() is the belt's own offset under "offset", while GetOffset(first) is
// an ending's, under "ending1.offset" or "ending2.offset".
class BeltParamView : public IBeltObjectParam,
                      public IBeltEndingParam,
                      public ImportRecordParamView,
                      public SheetRecordView {
public:
  explicit BeltParamView(IUserParametersPtr record) : ImportRecordParamView(record), SheetRecordView(std::move(record)) {}
  std::wstring GetApiTypeName() const override { return L"BeltParam"; }

  // ---- IBeltObjectParam
  double GetWidth() const override { return GetDouble(*m_record, kWidth, 0.0); }
  void SetWidth(double width) override { SetFinite(kWidth, width); }
  double GetThick() const override { return GetDouble(*m_record, kThick, 0.0); }
  void SetThick(double thick) override { SetFinite(kThick, thick); }
  double GetOffset() const override { return GetDouble(*m_record, kOffset, 0.0); }
  void SetOffset(double offset) override { SetFinite(kOffset, offset); }
  // The default of 3 has to agree with the last argument of the opening check registered below for
  // this key; the same goes for the location and its default of 1.
  std::int32_t GetWidthDirection() const override { return GetInt(*m_record, kWidthDir, 3); }
  void SetWidthDirection(std::int32_t direction) override { m_record->SetParam(kWidthDir, direction); }
  std::int32_t GetLocation() const override { return GetInt(*m_record, kLocation, 1); }
  void SetLocation(std::int32_t location) override { m_record->SetParam(kLocation, location); }
  // A flag under "thickInside", unlike the surface plate's thickness direction, which is an
  // enumerator under "thickDir".
  bool GetThickDirection() const override { return GetBool(*m_record, kBeltThickDir, false); }
  void SetThickDirection(bool inside) override { m_record->SetParam(kBeltThickDir, inside); }
  AssortmentType GetAssortmentType() const override { return GetSource(); }
  void SetAssortmentType(AssortmentType type) override { SetSource(type); }
  std::vector<zkapi::ObjectRef> GetBaseFaces() const override { return GetRefs(*m_record, kBaseFaces); }
  void SetBaseFaces(const std::vector<zkapi::ObjectRef>& faces) override { m_record->SetParam(kBaseFaces, faces); }
  zkapi::ObjectRef GetBorderFace(bool first) const override { return FirstRef(BorderKey(first)); }
  void SetBorderFace(bool first, const zkapi::ObjectRef& face) override { SetRef(BorderKey(first), face); }
  bool IsClosed() const override { return GetBool(*m_record, kClosed, false); }
  void SetClosed(bool closed) override { m_record->SetParam(kClosed, closed); }
  // A record without a gap reads as 1.0, not zero, so a stored 0.0 and a missing key mean
  // different things.
  double GetGap() const override { return GetDouble(*m_record, kGap, 1.0); }
  void SetGap(double gap) override { SetFinite(kGap, gap); }
  zkapi::ObjectRef GetGapVertex() const override { return FirstRef(kGapVertex); }
  void SetGapVertex(const zkapi::ObjectRef& vertex) override { SetRef(kGapVertex, vertex); }
  zkapi::SmartPtr<IBeltEndingParam> GetEndingParam() override { return this; }
  zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() override { return this; }
  std::vector<MbCartPoint3D> GetImportLine() const override { return GetPoints(*m_record, kImportLine); }
  // Without a stored normal this gives the vector of a default-constructed point, so callers can't
  // count on a unit length.
  MbVector3D GetImportNormal() const override {
    return msrecord::GetPoint(*m_record, kImportNormal).value_or(MbCartPoint3D()).AsVector();
  }
  void SetImportLine(const std::vector<MbCartPoint3D>& points, const MbVector3D& normal) override {
    SetPoints(*m_record, kImportLine, points);
    // The normal is kept as a point: adding it to a default-constructed point carries its
    // components over, and AsVector in GetImportNormal turns them back.
    msrecord::SetPoint(*m_record, kImportNormal, MbCartPoint3D() + normal);
  }
  zkapi::SmartPtr<ISpcSynchronizeParam> GetSpcSynchronizeParam() override { return this; }
  zkapi::SmartPtr<IShapeQuorrelParam> GetQuorrelParam() override { return zkapi::MakeObject<QuorrelView>(m_record); }
  zkapi::SmartPtr<IShapeTarsaParam> GetTarsaParam() override { return zkapi::MakeObject<TarsaView>(m_record); }

  // ---- IBeltEndingParam
  EndingType GetEndingType(bool first) const override {
    // EndingKey returns a temporary string, here "ending1.type" or "ending2.type". The pointer
    // from c_str() lasts only to the end of the full expression, so it must not be kept in a
    // variable.
    return static_cast<EndingType>(GetInt(*m_record, EndingKey(first, kEndingType).c_str(), bet_freeEnding));
  }
  void SetEndingType(bool first, EndingType type) override {
    m_record->SetParam(EndingKey(first, kEndingType).c_str(), std::int32_t(type));
  }
  // Only a stored flag: the getters by ending don't consult it, and setting it copies nothing from
  // one ending to the other.
  bool GetSymmetric() const override { return GetBool(*m_record, kEndingsSymmetric, false); }
  void SetSymmetric(bool symmetric) override { m_record->SetParam(kEndingsSymmetric, symmetric); }
  double GetOffset(bool first) const override { return GetDouble(*m_record, EndingKey(first, kEndingOffset).c_str(), 0.0); }
  void SetOffset(bool first, double offset) override { SetFinite(EndingKey(first, kEndingOffset).c_str(), offset); }
  std::wstring GetFile(bool first) const override { return GetText(*m_record, EndingKey(first, kEndingFile).c_str()); }
  // Stores the path alone; the file is not read here and the text kept under kEndingText stays as
  // it was.
  void SetFile(bool first, const std::wstring& path) override {
    m_record->SetParam(EndingKey(first, kEndingFile).c_str(), path);
  }
  bool GetAuto(bool first) const override { return GetBool(*m_record, EndingKey(first, kEndingAuto).c_str(), false); }
  void SetAuto(bool first, bool automatic) override { m_record->SetParam(EndingKey(first, kEndingAuto).c_str(), automatic); }
  VariableMap GetTyposizes(bool first) const override { return GetVariableMap(*m_record, first); }
  void SetTyposizes(bool first, const VariableMap& sizes) override { SetVariableMap(*m_record, first, sizes); }
  // Defaults to true, unlike the other flags of the belt, so a missing key is not the same as a
  // stored false.
  bool GetDirection() const override { return GetBool(*m_record, kEndingsDirection, true); }
  void SetDirection(bool direction) override { m_record->SetParam(kEndingsDirection, direction); }
};

constexpr int kRepeatedBaseFaceText = 31636;  // the key, the face repeated, how many repeats

// A surface plate of a hand-edited document that lists a base face again
// keeps each face once, and the warning on opening names the face.
std::optional<std::wstring> TakeBaseFacesOnce(IUserParameters& record) {
  // The check is registered without a kind, so it filters for itself: wcscasecmp gives 0 for GUIDs
  // equal but for letter case, and records of other kinds leave with no warning.
  if (wcscasecmp(record.GetGUID().c_str(), kSurfacePlateKind) != 0)
    return std::nullopt;
  return TakeListedOnce(record, kBaseFaces, kRepeatedBaseFaceText);
}

// The initialiser runs during static initialisation, so both kinds are registered without a call
// from elsewhere. The constant exists only to trigger it.
const bool kRegistered = [] {
  zkhost::RegisterParameterView(kSurfacePlateKind, MakeSurfacePlateParamView);
  zkhost::RegisterParameterView(kBeltKind, MakeBeltParamView);
  // The panel and the property list show these as a choice of three.
  ZelkorAppl::CheckWholeNumberOnOpening(kBeltKind, kWidthDir, 1, 3, 3);
  ZelkorAppl::CheckWholeNumberOnOpening(kBeltKind, kLocation, 1, 3, 1);
  zkapi::AddOpenedObjectCheck(TakeBaseFacesOnce);
  return true;
}();

}  // namespace

// A null record gives a null object, because the view's methods dereference the record without
// checking it.
IAPIObjectPtr MakeSurfacePlateParamView(const IUserParametersPtr& record) {
  return record ? zkapi::MakeObject<SurfacePlateParamView>(record) : nullptr;
}

// Null is passed on here for the same reason as for the surface plate.
IAPIObjectPtr MakeBeltParamView(const IUserParametersPtr& record) {
  return record ? zkapi::MakeObject<BeltParamView>(record) : nullptr;
}

}  // namespace mardune
