// The puncture, patch and unstitch kinds in the host: their parameter views
// over the record and their builders, registered when the framework loads.
#include <algorithm>

#include "MetalStructRecord.h"
#include "KindSupport.h"
#include "PlateRecord.h"
#include "mardune/RecordView.h"
#include "SectionViews.h"
#include "gemkern/MbFace.h"
#include "gemkern/SolidMaker.h"
#include "mardune/Converters.h"
#include "mardune/Fragments.h"
#include "mardune/MetalStructParam.h"
#include "mardune/ObjectLookup.h"
#include "mardune/PlateOperations.h"
#include "mardune/SchemaFit.h"
#include "mardune/ShapeBuilders.h"
#include "mardune/UserSection.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"

namespace mardune {

namespace {

using namespace msrecord;

constexpr const wchar_t* kFragmentFile = L"fragmentFile";
constexpr const wchar_t* kCutting = L"cutting";
constexpr const wchar_t* kForming = L"forming";
constexpr const wchar_t* kSectionPrefix = L"section:";  // followed by the forming profile's body reference
constexpr const wchar_t* kPuncture = L"puncture";
constexpr const wchar_t* kMargin = L"margin";
constexpr const wchar_t* kPlate = L"plate";
constexpr const wchar_t* kBorders = L"borders";
constexpr const wchar_t* kPunctureType = L"punctureType";
constexpr const wchar_t* kImportPlane = L"importPlane";  // a position of the kind (RecordMove.cpp)
constexpr const wchar_t* kImportOwners = L"importOwners";

std::wstring SectionKey(const zkapi::ObjectRef& forming) { return zkapi::RefKey(kSectionPrefix, forming); }

// What the opening of a forming profile was fitted to (its section's sizes).
std::wstring SectionFitKey(const zkapi::ObjectRef& forming) { return zkapi::RefKey(L"sectionFit:", forming); }

// The parameters of the profile a body belongs to; empty for another body.
IMetalStructObject3DParamPtr ProfileOfBody(const IBodyPtr& body) {
  const IUserObject3DPtr owner(body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr());
  return IMetalStructObject3DParamPtr(owner ? owner->GetParameterObject() : IAPIObjectPtr());
}

// The centre of a section's bounding rectangle: where an opening's fragment
// has its origin. A catalogue section is drawn round it; a hull export draws
// a section from the corner its trace runs along.
MbVector SectionCentre(const MbContourPtrList& section) {
  MbRect box;
  for (const auto& contour : section)
    if (contour) contour->AddYourGabaritTo(box);
  return box.IsEmpty() ? MbVector(0.0, 0.0) : MbVector(box.GetCentre().x, box.GetCentre().y);
}

zkapi::ObjectRef RefOf(const IAPIObjectPtr& object) {
  const IModelObjectPtr model(object);
  return model ? model->GetRef() : zkapi::ObjectRef();
}

// ---- views

class PunctureView final : public RecordView,
                           public IPunctureOperationParam,
                           public ImportRecordParamView,
                           public zkapi::RefCounted {
public:
  explicit PunctureView(IUserParametersPtr record) : RecordView(record), ImportRecordParamView(record) {}
  std::wstring GetApiTypeName() const override { return L"PunctureParam"; }
  std::wstring GetFragmentFileName() const override { return GetText(*m_record, kFragmentFile); }
  void SetFragmentFileName(const std::wstring& file) override { m_record->SetParam(kFragmentFile, file); }
  ObjectRefList GetCuttingObjects() const override { return EachOnce(GetRefs(*m_record, kCutting)); }
  void SetCuttingObjects(const ObjectRefList& objects) override { m_record->SetParam(kCutting, objects); }
  ObjectRefList GetFormingObjects() const override { return EachOnce(GetRefs(*m_record, kForming)); }
  void SetFormingObjects(const ObjectRefList& objects) override {
    // Openings of objects no longer forming go.
    for (const zkapi::ObjectRef& old : GetFormingObjects())
      if (std::find(objects.begin(), objects.end(), old) == objects.end()) {
        m_record->RemoveParam(SectionKey(old));
        m_record->RemoveParam(SectionFitKey(old));
      }
    m_record->SetParam(kForming, objects);
  }
  bool SetSection(const zkapi::ObjectRef& forming, const std::wstring& fragmentFile, std::wstring* error) override {
    const ObjectRefList objects = GetFormingObjects();
    if (forming.object == 0 || std::find(objects.begin(), objects.end(), forming) == objects.end()) return false;
    const std::optional<Fragment> fragment = ReadFragmentFile(fragmentFile, error);
    const SPtr<MbRegion> region = fragment ? FragmentRegion(*fragment, FragmentValues(*fragment, {}), error) : nullptr;
    if (!region) return false;
    const IZelkorDocument3DPtr document(ZelkorAppl::GetActiveZelkorDocument());
    const IMetalStructObject3DParamPtr profile = ProfileOfBody(IBodyPtr(ZelkorAppl::FindObject(document, forming)));
    // An opening the profile would run through solid plate beside is none.
    const MbContourPtrList profileSection = profile ? profile->GetSectionContours() : MbContourPtrList();
    MbRegion placed(*region);
    placed.Move(SectionCentre(profileSection));
    if (!profileSection.empty() && !OpeningClearsSection(placed, profileSection)) {
      if (error) *error = L"the opening does not clear the profile's section";
      return false;
    }
    UserSection section;
    section.name = fragment->designation;
    section.region = region;
    m_record->SetParam(SectionKey(forming), PackUserSection(section));
    m_record->RemoveParam(SectionFitKey(forming));
    if (profile) m_record->SetParam(SectionFitKey(forming), SectionFingerprint(*profile));
    return true;
  }
  // The opening was fitted to another section than the profile's now.
  bool SectionOutOfStep(const zkapi::ObjectRef& forming, const IBodyPtr& body) const {
    const std::wstring fitted = GetText(*m_record, SectionFitKey(forming).c_str());
    const IMetalStructObject3DParamPtr profile = ProfileOfBody(body);
    return !fitted.empty() && profile && fitted != SectionFingerprint(*profile);
  }
  SPtr<MbRegion> GetSection(const zkapi::ObjectRef& forming) const override {
    const auto section = UnpackUserSection(GetBytes(*m_record, SectionKey(forming).c_str()));
    return section ? section->region : nullptr;
  }
  bool GetCanBePatched() const override {
    const ObjectRefList forming = GetFormingObjects();
    return !GetCuttingObjects().empty() && !forming.empty() && GetSection(forming.front());
  }
  PunctureType GetPunctureType() const override {
    return GetInt(*m_record, kPunctureType, 0) == std::int32_t(PunctureType::byImportContours)
               ? PunctureType::byImportContours
               : PunctureType::byFragments;
  }
  void SetPunctureType(PunctureType type) override { m_record->SetParam(kPunctureType, std::int32_t(type)); }
  std::optional<MbPlacement3D> GetImportPlane() const override { return platerecord::GetPlace(*m_record, kImportPlane); }
  void SetImportPlane(const MbPlacement3D& plane) override { platerecord::SetPlace(*m_record, kImportPlane, plane); }
  void AddImportContour(const zkapi::ObjectRef& owner, const MbContourPtrList& contours) override {
    MbContourPtrList all = GetImportContours();
    all.insert(all.end(), contours.begin(), contours.end());
    SetImportSection(all, GetImportDescription());
    ObjectRefList owners = GetImportOwners();
    if (owner.object != 0 && std::find(owners.begin(), owners.end(), owner) == owners.end()) {
      owners.push_back(owner);
      m_record->SetParam(kImportOwners, owners);
    }
  }
  void ClearImportContours() override {
    SetImportSection({}, GetImportDescription());
    m_record->RemoveParam(kImportOwners);
  }
  ObjectRefList GetImportOwners() const override { return GetRefs(*m_record, kImportOwners); }
  zkapi::SmartPtr<IImportAssortmentParam> GetImportParam() override { return this; }
};

// The import parameters alone, over any record.
class ImportOnlyView final : public ImportRecordParamView, public zkapi::RefCounted {
public:
  using ImportRecordParamView::ImportRecordParamView;
  std::wstring GetApiTypeName() const override { return L"ImportParam"; }
};

class PatchView final : public RecordView, public IPatchParam, public SpcRecordView, public zkapi::RefCounted {
public:
  explicit PatchView(IUserParametersPtr record) : RecordView(record), SpcRecordView(record) {}
  std::wstring GetApiTypeName() const override { return L"PatchParam"; }
  zkapi::ObjectRef GetPuncture() const override {
    const ObjectRefList refs = GetRefs(*m_record, kPuncture);
    return refs.size() == 1 ? refs.front() : zkapi::ObjectRef();
  }
  void SetPuncture(const IAPIObjectPtr& puncture) override {
    m_record->SetParam(kPuncture, puncture ? ObjectRefList{RefOf(puncture)} : ObjectRefList{});
  }
  double GetMargin() const override { return GetDouble(*m_record, kMargin, 0.0); }
  void SetMargin(double margin) override { m_record->SetParam(kMargin, margin); }
};

class UnstitchView final : public RecordView, public IUnstitchOperationParam, public zkapi::RefCounted {
public:
  using RecordView::RecordView;
  std::wstring GetApiTypeName() const override { return L"UnstitchParam"; }
  zkapi::ObjectRef GetPlate() const override {
    const ObjectRefList refs = GetRefs(*m_record, kPlate);
    return refs.size() == 1 ? refs.front() : zkapi::ObjectRef();
  }
  void SetPlate(const IAPIObjectPtr& plate) override { m_record->SetParam(kPlate, ObjectRefList{RefOf(plate)}); }
  ObjectRefList GetBorders() const override { return GetRefs(*m_record, kBorders); }
  void SetBorders(const ObjectRefList& borders) override { m_record->SetParam(kBorders, borders); }
};

// A body the record refers to, with its solid.
IBodyPtr SolidBody(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref, SPtr<MbSolid>& solid) {
  const IBodyPtr body(ref.object ? context.Resolve(ref) : IModelObjectPtr());
  solid = body ? context.GetBodySolid(body) : nullptr;
  return solid ? body : IBodyPtr();
}

// The section plane at the beginning of the profile a body belongs to, its
// origin at the centre of the section's bounding rectangle (where an
// opening's fragment has its origin), and the direction of its axis there.
bool ProfileAxis(const IBodyPtr& body, MbPlacement3D& place, MbVector3D& axis) {
  const IUserObject3DPtr owner(ZelkorAppl::GetObjByBody(body));
  const IMetalStructObject3DParamPtr profile(owner ? owner->GetParameterObject() : IAPIObjectPtr());
  const SPtr<MbCurve3D> path = profile ? profile->GetPathCurve() : nullptr;
  if (!path) return false;
  place = profile->GetSectionPlacement(true);
  const MbVector centre = SectionCentre(profile->GetSectionContours());
  place.Move(place.GetAxisX() * centre.x + place.GetAxisY() * centre.y);
  axis = path->GetLimitTangent(1);
  return axis.Normalize();
}

// ---- builders

// Cuts the openings an import gave out of every plate.
bool BuildImportPuncture(zkapi::IBuildContext& context, IPunctureOperationParam& params) {
  const std::optional<MbPlacement3D> plane = params.GetImportPlane();
  if (!plane) return Fail(context, BuildReason(31874));
  const MbContourPtrList contours = params.GetImportParam()->GetImportContours();
  if (contours.empty()) return Fail(context, BuildReason(31875));
  for (const zkapi::ObjectRef& cutting : params.GetCuttingObjects()) {
    SPtr<MbSolid> plate;
    const IBodyPtr body = SolidBody(context, cutting, plate);
    if (!body) return Fail(context, BuildReason(31876));
    std::wstring error;
    const SPtr<MbSolid> cut = CutContourOpenings(plate, *plane, contours, error);
    if (!cut) return Fail(context, error);
    context.SetBodySolid(body, cut);
  }
  return true;
}

// The opening of a forming profile: fitted to its section anew when the
// section changed since the puncture was made.
SPtr<MbRegion> OpeningOf(const IPunctureOperationParam& params, const zkapi::ObjectRef& forming, const IBodyPtr& profile) {
  const auto* view = dynamic_cast<const PunctureView*>(&params);
  if (view && profile && view->SectionOutOfStep(forming, profile))
    return FitSchema(params.GetFragmentFileName(), profile, {});
  return params.GetSection(forming);
}

// A puncture of a damaged document that lists no plate to cut, or (shaped
// by fragments) no profile to shape its openings, would cut nothing: the key
// and its value named. Its command's preview, still waiting for them, is no
// such puncture.
std::optional<std::wstring> ListFault(zkapi::IBuildContext& context, const IPunctureOperationParam& params) {
  const IUserParametersPtr record = context.GetParameters();
  if (context.IsPreview() || !record) return std::nullopt;
  if (params.GetCuttingObjects().empty()) return DamagedValueReason(31889, *record, kCutting);
  if (params.GetPunctureType() == PunctureType::byFragments && params.GetFormingObjects().empty())
    return DamagedValueReason(31890, *record, kForming);
  return std::nullopt;
}

// Less than this taken of a plate by an opening is nothing: the profile
// passes by the plate, not through it.
constexpr double kNothingTaken = 1.0e-3;  // mm3

// Whether an opening's prism takes steel of a plate of the volume given.
bool TakesSteel(const MbSolid& plate, double volume, const MbSolid& prism) {
  const SPtr<MbSolid> cut = BooleanSolid(plate, prism, MbeBooleanType::Cut);
  return cut && cut->CalculateMassProperties().volume < volume - kNothingTaken;
}

bool BuildPuncture(zkapi::IBuildContext& context) {
  const IPunctureOperationParamPtr params = ParamsOf<IPunctureOperationParam>(context);
  if (!params) return Fail(context, BuildReason(31877));
  if (const auto fault = ListFault(context, *params)) return Fail(context, *fault);
  if (params->GetPunctureType() == PunctureType::byImportContours) return BuildImportPuncture(context, *params);
  std::wstring error;
  const ObjectRefList formingObjects = params->GetFormingObjects();
  // Every profile passes through a plate and every plate is passed through:
  // a puncture with a part that cuts nothing is refused, not left standing
  // for an opening that is not there. The plates change only when all do.
  std::vector<IBodyPtr> profiles(formingObjects.size());
  std::vector<bool> passes(formingObjects.size(), false);
  // A profile whose opening would take steel of the whole plate but finds it
  // taken already by another profile's opening (two members in one place).
  std::vector<bool> withinOther(formingObjects.size(), false);
  std::vector<std::pair<IBodyPtr, SPtr<MbSolid>>> cutPlates;
  IBodyPtr missed;  // the first plate no profile passes through
  for (const zkapi::ObjectRef& cutting : params->GetCuttingObjects()) {
    SPtr<MbSolid> plate;
    const IBodyPtr body = SolidBody(context, cutting, plate);
    if (!body) return Fail(context, BuildReason(31876));
    const SPtr<MbSolid> whole = plate;
    double volume = plate->CalculateMassProperties().volume;
    const double wholeVolume = volume;
    bool passed = false;
    for (std::size_t i = 0; i < formingObjects.size(); ++i) {
      const zkapi::ObjectRef& forming = formingObjects[i];
      SPtr<MbSolid> profileSolid;
      const IBodyPtr profile = SolidBody(context, forming, profileSolid);
      profiles[i] = profile;
      const SPtr<MbRegion> opening = OpeningOf(*params, forming, profile);
      MbPlacement3D place;
      MbVector3D axis;
      if (!opening && profile && params->GetSection(forming))
        return Fail(context, BuildReason(31878));
      if (!opening || !profile || !ProfileAxis(profile, place, axis))
        return Fail(context, BuildReason(31879));
      const SPtr<MbSolid> prism = OpeningPrism(place, axis, *opening, *plate, error);
      if (prism && !prism->GetBoundingBox().Intersects(plate->GetBoundingBox())) continue;
      const SPtr<MbSolid> cut = prism ? BooleanSolid(*plate, *prism, MbeBooleanType::Cut) : nullptr;
      if (!cut) return Fail(context, error.empty() ? BuildReason(31880) : error);
      const double left = cut->CalculateMassProperties().volume;
      if (left > volume - kNothingTaken) {
        if (!withinOther[i] && volume < wholeVolume) withinOther[i] = TakesSteel(*whole, wholeVolume, *prism);
        continue;
      }
      passes[i] = passed = true;
      plate = cut;
      volume = left;
    }
    if (!passed && !missed) missed = body;
    cutPlates.emplace_back(body, plate);
  }
  // A command's preview shows the plates as far as they are cut, while
  // plates or profiles are still to be picked.
  for (std::size_t i = 0; i < passes.size() && !context.IsPreview(); ++i)
    if (!passes[i]) return Fail(context, BuildReason(withinOther[i] ? 31570 : 31892, {NameOfBody(profiles[i])}));
  if (missed && !context.IsPreview()) return Fail(context, BuildReason(31893, {NameOfBody(missed)}));
  for (const auto& [body, plate] : cutPlates) context.SetBodySolid(body, plate);
  return true;
}

// The solids of the members placed before the patch in the tree, other than
// its own, whose boxes meet the box: the members passing through the plate
// within the opening. Only those are read through the build (the others'
// boxes are looked at without it), so that the patch is built again when one
// of them changes and not when a member elsewhere does.
std::vector<SPtr<MbSolid>> MembersMeeting(zkapi::IBuildContext& context, const MbCube& box, const IBodyPtr& own) {
  std::vector<SPtr<MbSolid>> solids;
  const IPartPtr part = context.GetPart();
  const IModelObjectPtr self(context.GetObject());
  for (const IModelObjectPtr& object : part ? part->GetModelObjects() : std::vector<IModelObjectPtr>()) {
    if (self && zkapi::SameObject(object, self)) break;
    const IUserParametersPtr record(object);
    const IFeaturePtr feature(object);
    if (!record || !feature || !zkhost::SameGuid(record->GetGUID(), kMetalStructKind)) continue;
    for (const IBodyPtr& body : feature->GetResultBodies()) {
      const SPtr<MbSolid> solid = body && !zkapi::SameObject(body, own) ? zkapi::GetBodySolid(body) : nullptr;
      if (solid && solid->GetBoundingBox().Intersects(box)) solids.push_back(context.GetBodySolid(body));
    }
  }
  return solids;
}

bool BuildPatch(zkapi::IBuildContext& context) {
  const IPatchParamPtr params = ParamsOf<IPatchParam>(context);
  const zkapi::ObjectRef ref = params ? params->GetPuncture() : zkapi::ObjectRef();
  const IUserObject3DPtr puncture(ref.object ? context.Resolve(ref) : IModelObjectPtr());
  const IPunctureOperationParamPtr punctureParams(puncture ? puncture->GetParameterObject() : IAPIObjectPtr());
  if (!punctureParams) return Fail(context, BuildReason(31881));
  if (!punctureParams->GetCanBePatched()) return Fail(context, BuildReason(31882));
  // One patch closes the opening; the patch after it would lie in it.
  const IModelObjectPtr self(context.GetObject());
  if (const IModelObjectPtr closing = ClosingPatch(context.GetPart(), ref, self)) {
    context.Resolve(closing->GetRef());
    return Fail(context, ClosedAlreadyReason(context.GetPart(), closing));
  }
  // The first opening of the first plate.
  SPtr<MbSolid> plate, profileSolid;
  const zkapi::ObjectRef forming = punctureParams->GetFormingObjects().front();
  const IBodyPtr plateBody = SolidBody(context, punctureParams->GetCuttingObjects().front(), plate);
  const IBodyPtr profile = SolidBody(context, forming, profileSolid);
  const SPtr<MbRegion> opening = OpeningOf(*punctureParams, forming, profile);
  MbPlacement3D place;
  MbVector3D axis;
  if (!plateBody || !profile || !opening || !ProfileAxis(profile, place, axis))
    return Fail(context, BuildReason(31882));
  // A puncture that is not built makes no opening to close.
  if (const std::wstring failure = ZelkorAppl::BuildFailureOf(IModelObjectPtr(puncture)); !failure.empty())
    return Fail(context, BuildReason(31894, {failure}));
  // The plate as the puncture found it: the patch keeps to its outline.
  const SPtr<MbSolid> uncut = zkapi::GetBodySolidBefore(plateBody, ref.object);
  std::wstring error;
  const SPtr<MbSolid> patch = PatchSolid(place, axis, *opening, params->GetMargin(), uncut ? *uncut : *plate, error);
  if (!patch) return Fail(context, error);
  // The profile passes through the opening, and so may other members
  // (another's opening overlapping this one): the patch is cut round each.
  std::vector<SPtr<MbSolid>> members = MembersMeeting(context, patch->GetBoundingBox(), profile);
  members.push_back(profileSolid);
  std::string reason;
  const SPtr<MbSolid> closed = BooleanSolid(*patch, members, MbeBooleanType::Cut, &reason);
  if (!closed) return Fail(context, BuildReason(31887, {Converters::FromUtf8(reason)}));
  context.AddResultBody(1, OpenPieces(closed, *patch, axis));
  return true;
}

bool BuildUnstitch(zkapi::IBuildContext& context) {
  const IUnstitchOperationParamPtr params = ParamsOf<IUnstitchOperationParam>(context);
  if (!params) return Fail(context, BuildReason(31883));
  SPtr<MbSolid> plate;
  const IBodyPtr body = SolidBody(context, params->GetPlate(), plate);
  if (!body) return Fail(context, BuildReason(31884));
  std::vector<MbPlacement3D> planes;
  for (const zkapi::ObjectRef& border : params->GetBorders()) {
    const std::optional<MbPlacement3D> plane = BorderPlane(context, border);
    if (!plane) return Fail(context, BuildReason(31885));
    planes.push_back(*plane);
  }
  // The plate keeps the first piece; the others are the unstitch's bodies.
  const std::vector<SPtr<MbSolid>> pieces = SplitByPlanes(plate, planes);
  // One that splits nothing is a slip (borders picked beside the plate), and
  // so is one that splits off no more than a sliver (a border a hair inside
  // the plate's end or beside another).
  if (pieces.size() < 2) return Fail(context, BuildReason(31897));
  if (ThinnestPiece(pieces, planes) < kThinnestSplitPiece) return Fail(context, BuildReason(31895));
  context.SetBodySolid(body, pieces.front());
  for (std::size_t i = 1; i < pieces.size(); ++i) context.AddResultBody(static_cast<std::uint32_t>(i), pieces[i]);
  return true;
}

const bool kRegistered = [] {
  zkhost::RegisterParameterView(kPunctureKind, MakeView<PunctureView>);
  zkhost::RegisterParameterView(kPatchKind, MakeView<PatchView>);
  zkhost::RegisterParameterView(kUnstitchKind, MakeView<UnstitchView>);
  ShapeBuilders::Register(kPunctureKind, BuildPuncture);
  ShapeBuilders::Register(kPatchKind, BuildPatch);
  ShapeBuilders::Register(kUnstitchKind, BuildUnstitch);
  return true;
}();

}  // namespace

IModelObjectPtr SheetPartOf(const IModelObjectPtr& object) {
  const IUserObject3DPtr user(object);
  const IUnstitchOperationParamPtr unstitch(user ? user->GetParameterObject() : IAPIObjectPtr());
  if (!unstitch) return object;
  const IBodyPtr plate(ZelkorAppl::FindObjectBeside(object, unstitch->GetPlate()));
  return plate ? ZelkorAppl::GetObjByBody(plate) : IModelObjectPtr();
}

IModelObjectPtr ClosingPatch(const IPartPtr& part, const zkapi::ObjectRef& puncture, const IModelObjectPtr& patch) {
  for (const IModelObjectPtr& object : part ? part->GetModelObjects() : std::vector<IModelObjectPtr>()) {
    if (patch && zkapi::SameObject(object, patch)) return nullptr;
    const IUserObject3DPtr user(object);
    const IPatchParamPtr params(user ? user->GetParameterObject() : IAPIObjectPtr());
    if (params && puncture.object != 0 && params->GetPuncture().object == puncture.object) return object;
  }
  return nullptr;
}

std::wstring ClosedAlreadyReason(const IPartPtr& part, const IModelObjectPtr& closing) {
  const std::vector<IModelObjectPtr> objects = part ? part->GetModelObjects() : std::vector<IModelObjectPtr>();
  const auto found = std::find_if(objects.begin(), objects.end(),
                                  [&](const IModelObjectPtr& object) { return zkapi::SameObject(object, closing); });
  const std::wstring number = std::to_wstring(found - objects.begin() + 1);
  return BuildReason(31891, {number, closing ? closing->GetName() : std::wstring()});
}

zkapi::SmartPtr<IImportAssortmentParam> ImportParamOf(const IUserParametersPtr& record) {
  return record ? zkapi::MakeObject<ImportOnlyView>(record) : nullptr;
}

}  // namespace mardune
