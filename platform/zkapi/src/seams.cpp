/*
 * Creates weld seams and seam groups as user objects of a part and builds the solid bead of a
 * seam. CreateSeamObject stores the edge's curve, references to two bodies and a leg in the new
 * object's parameters; BuildSeam, registered for that kind, reads the same keys back when the
 * object is built. A group stores only references to its seams, so SeamsOfGroup and GroupOfSeam
 * search the part's objects on each call.
 */
#include "zkapi/seams.h"

#include <algorithm>
#include <cmath>

#include "gemkern/MbArc.h"
#include "gemkern/MbContour.h"
#include "gemkern/MbRegion.h"
#include "gemkern/SolidMaker.h"
#include "zkapi/builders.h"
#include "zkapi/construction.h"
#include "zkapi/host_model.h"

namespace zkapi {
namespace {

constexpr const wchar_t* kJoinedKey = L"joined";  // the two bodies the seam welds
constexpr const wchar_t* kLegKey = L"leg";
constexpr const wchar_t* kSeamsKey = L"seams";  // a group's seams

template <class T>
T Stored(const IUserParameters& record, const wchar_t* key, T fallback) {
  // A missing key and a value of another type both give the fallback. A leg stored as an integer
  // thus reads as 0.0, which BuildSeam refuses.
  const auto value = record.GetParam(key);
  if (const T* held = value ? std::get_if<T>(&*value) : nullptr) return *held;
  return fallback;
}

// The result is false in every case, so a caller can return it directly or put it before a comma,
// setting the text and returning an empty pointer in one statement.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

bool IsKind(const SmartPtr<IModelObject>& object, const wchar_t* kind) {
  const SmartPtr<IUserParameters> record(object);
  return record && zkhost::SameGuid(record->GetGUID(), kind);
}

// The body an object stands for: a body, the body of a face or an edge, the
// first body of a node.
SmartPtr<IBody> BodyOf(const SmartPtr<IModelObject>& object) {
  if (const SmartPtr<IBody> body{object}) return body;
  if (const SmartPtr<IFace> face{object}) return face->GetBody();
  if (const SmartPtr<IEdge> edge{object}) return edge->GetBody();
  if (const SmartPtr<IFeature> feature{object})
    for (const SmartPtr<IBody>& body : feature->GetResultBodies())
      if (body) return body;
  // Reached for an object of another sort and for a node without bodies; callers take the empty
  // pointer as a missing body.
  return {};
}

// The bead: a circle of the leg's diameter across the start of the line,
// carried along it.
SPtr<MbSolid> BeadAlong(const MbCurve3D& line, double leg, std::string& error) {
  // The circle is placed at the start of the line's parameter range, with the tangent there as its
  // direction. A zero tangent gives no plane to draw in, hence the check on Init.
  const double t0 = line.GetTMin();
  MbPlacement3D place;
  if (!place.Init(line.PointOn(t0), line.FirstDer(t0))) {
    error = "the seam's line has no direction at its start";
    return nullptr;
  }
  // The leg is the diameter, so the radius is half of it: a leg of 6 gives a circle of radius 3
  // centred on the line.
  const MbRegion section(MbContour(MbArc(MbCartPoint(0.0, 0.0), 0.5 * leg), true));
  // A straight line needs no sweep: pushing the section along the placement's normal by the line's
  // length gives the same bead.
  if (line.IsStraight()) return ExtrudeSolid(place, section, place.GetAxisZ() * line.GetLength(), &error);
  return SweepSolid(place, section, line, &error);
}

// What the bead welds, as the record names them: two bodies apart, each
// present and met by the bead; why not, else.
std::wstring JoinedFault(IBuildContext& context, const IUserParameters& record, const MbSolid& bead) {
  // A record without the key gives an empty list, which the size check below turns into a fault.
  const std::vector<ObjectRef> joined = Stored(record, kJoinedKey, std::vector<ObjectRef>());
  if (joined.size() != 2) return L"the seam does not name the two bodies it welds";
  SmartPtr<IBody> bodies[2];
  for (int k = 0; k < 2; ++k) {
    bodies[k] = BodyOf(context.Resolve(joined[k]));
    if (!bodies[k]) return L"a body the seam welds is gone";
  }
  // Two different references can lead to one body, for instance through two of its faces, so the
  // resolved bodies are compared and not the references.
  if (SameObject(bodies[0], bodies[1])) return L"the seam welds a body to itself";
  for (const SmartPtr<IBody>& body : bodies) {
    const SPtr<MbSolid> solid = context.GetBodySolid(body);
    // The box test comes first because it is cheap; the boolean operation in the lambda runs only
    // when the solid exists and the boxes overlap.
    const bool meets = solid && solid->GetBoundingBox().Intersects(bead.GetBoundingBox()) && [&] {
      const SPtr<MbSolid> common = BooleanSolid(bead, *solid, MbeBooleanType::Common);
      // A bead that only touches the body shares no volume with it and does not count as meeting
      // it.
      return common && common->CalculateMassProperties().volume > 0.0;
    }();
    if (!meets) return L"the seam meets a body it welds nowhere";
  }
  return {};
}

bool BuildSeam(IBuildContext& context) {
  const SmartPtr<IUserParameters> record = context.GetParameters();
  const SPtr<MbCurve3D> line = record ? CurveOfRecord(*record) : nullptr;
  if (!line) {
    context.SetError(L"the seam has no line to run along");
    return false;
  }
  const double leg = Stored(*record, kLegKey, 0.0);
  // Written as a negated range so that NaN is refused too: it fails both comparisons, while a test
  // for leg <= 0 or leg > kMaxSeamLeg would let it through.
  if (!(leg > 0.0 && leg <= kMaxSeamLeg)) {
    context.SetError(L"the leg of the seam is not above 0 and up to 100 mm");
    return false;
  }
  std::string error;
  const SPtr<MbSolid> bead = BeadAlong(*line, leg, error);
  if (!bead) {
    context.SetError(L"the seam's bead cannot be made: " + std::wstring(error.begin(), error.end()));
    return false;
  }
  // An empty text means that both bodies were found and met. The check needs the finished bead, so
  // it cannot come earlier.
  if (const std::wstring fault = JoinedFault(context, *record, *bead); !fault.empty()) {
    context.SetError(fault);
    return false;
  }
  // The bead becomes a result body of the seam itself. The common solids made for the check are
  // dropped, and the welded bodies are not merged with the bead.
  return static_cast<bool>(context.AddResultBody(1, bead));
}

// The parameter object of a group: the seams it groups.
class SeamGroupView : public IObjectGroup, public RefCounted {
public:
  // The record must not be null, as GetObjects dereferences it unchecked; the registration below
  // makes a view only for a record that exists.
  explicit SeamGroupView(SmartPtr<IUserParameters> record) : m_record(std::move(record)) {}
  std::wstring GetApiTypeName() const override { return L"SeamGroup"; }
  std::vector<ObjectRef> GetObjects() const override { return Stored(*m_record, kSeamsKey, std::vector<ObjectRef>()); }

private:
  SmartPtr<IUserParameters> m_record;
};

// The constant exists for its initialiser, which registers the builder, the transformer and the
// group's view during static initialisation. Its value is not read.
const bool registered = [] {
  RegisterObjectBuilder(kWeldSeamKind, BuildSeam);
  RegisterRecordTransformer(kWeldSeamKind, TransformConstructionRecord);
  zkhost::RegisterParameterView(kSeamGroupKind, [](const SmartPtr<IUserParameters>& record) {
    return record ? SmartPtr<IAPIObject>(MakeObject<SeamGroupView>(record)) : SmartPtr<IAPIObject>();
  });
  return true;
}();

}  // namespace

// The edge, both bodies and the curve are checked before CreateUserObject, so unfit input adds no
// object to the part. Whether the bead really meets both bodies is found out only in BuildSeam.
SmartPtr<IUserObject3D> CreateSeamObject(IPart& part, const SmartPtr<IModelObject>& edge,
                                         const SmartPtr<IModelObject>& other, std::string* error) {
  const SmartPtr<IEdge> along(edge);
  const SmartPtr<IBody> first = along ? along->GetBody() : SmartPtr<IBody>();
  if (!first) return Fail(error, "a seam runs along an edge of a body"), SmartPtr<IUserObject3D>();
  const SmartPtr<IBody> second = BodyOf(other);
  if (!second) return Fail(error, "a seam welds the edge's body to another body"), SmartPtr<IUserObject3D>();
  if (SameObject(first, second)) return Fail(error, "a seam welds two bodies, not a body to itself"), SmartPtr<IUserObject3D>();
  const SPtr<MbCurve3D> line = CurveOfObject(edge);
  if (!line) return Fail(error, "the edge has no curve to run along"), SmartPtr<IUserObject3D>();

  SmartPtr<IUserObject3D> seam = part.CreateUserObject(kWeldSeamKind, 0);
  const SmartPtr<IUserParameters> record(seam);
  if (!record) return Fail(error, "the part cannot take new objects"), SmartPtr<IUserObject3D>();
  if (!WriteCurveRecord(*record, *line, error)) return {};
  // JoinedFault expects exactly two references here. The edge's own body goes first, the other one
  // second.
  record->SetParam(kJoinedKey, std::vector<ObjectRef>{first->GetRef(), second->GetRef()});
  // Each new seam starts with this leg, which must stay within the range that BuildSeam accepts.
  record->SetParam(kLegKey, kSeamLeg);
  return seam;
}

SmartPtr<IUserObject3D> CreateSeamGroup(IPart& part, const std::vector<SmartPtr<IModelObject>>& seams,
                                        std::string* error) {
  if (seams.empty()) return Fail(error, "a seam group holds seams"), SmartPtr<IUserObject3D>();
  std::vector<ObjectRef> refs;
  for (const SmartPtr<IModelObject>& seam : seams) {
    const SmartPtr<IUserObject3D> user(seam);
    // The kind test has to come first: it is false for a null pointer, which stops the calls
    // through the pointers after it.
    if (!IsSeamObject(seam) || !user->IsInModel() || seam->GetPart().get() != &part)
      return Fail(error, "a seam group holds seams of its part"), SmartPtr<IUserObject3D>();
    // Only the object number is kept, the other fields staying at their defaults; both lookups
    // below compare nothing but this number.
    refs.push_back(ObjectRef{seam->GetRef().object});
  }
  SmartPtr<IUserObject3D> group = part.CreateUserObject(kSeamGroupKind, 0);
  const SmartPtr<IUserParameters> record(group);
  if (!record) return Fail(error, "the part cannot take new objects"), SmartPtr<IUserObject3D>();
  record->SetParam(kSeamsKey, refs);
  group->SetName(L"Seam group");
  return group;
}

bool IsSeamObject(const SmartPtr<IModelObject>& object) { return IsKind(object, kWeldSeamKind); }
bool IsSeamGroup(const SmartPtr<IModelObject>& object) { return IsKind(object, kSeamGroupKind); }

// Seams come back in the order in which the group stores them. A reference whose object is gone is
// skipped: 5, 9, 7 with 9 deleted gives 5 and 7.
std::vector<SmartPtr<IModelObject>> SeamsOfGroup(const SmartPtr<IModelObject>& group) {
  std::vector<SmartPtr<IModelObject>> seams;
  const SmartPtr<IPart> part = IsSeamGroup(group) ? group->GetPart() : SmartPtr<IPart>();
  if (!part) return seams;
  const std::vector<ObjectRef> refs = Stored(*SmartPtr<IUserParameters>(group), kSeamsKey, std::vector<ObjectRef>());
  const std::vector<SmartPtr<IModelObject>> objects = part->GetModelObjects();
  for (const ObjectRef& ref : refs) {
    const auto found = std::find_if(objects.begin(), objects.end(), [&](const SmartPtr<IModelObject>& object) {
      return object->GetRef().object == ref.object;
    });
    // The kind is tested again because a stored number alone does not prove that the object found
    // is a seam.
    if (found != objects.end() && IsSeamObject(*found)) seams.push_back(*found);
  }
  return seams;
}

// If several groups hold the seam, the first in the order of the part's objects wins. The result
// is empty for an object that is no seam and for a seam in no group.
SmartPtr<IModelObject> GroupOfSeam(const SmartPtr<IModelObject>& seam) {
  const SmartPtr<IPart> part = IsSeamObject(seam) ? seam->GetPart() : SmartPtr<IPart>();
  if (!part) return {};
  const std::uint32_t id = seam->GetRef().object;
  for (const SmartPtr<IModelObject>& object : part->GetModelObjects()) {
    if (!IsSeamGroup(object)) continue;
    const auto refs = Stored(*SmartPtr<IUserParameters>(object), kSeamsKey, std::vector<ObjectRef>());
    if (std::any_of(refs.begin(), refs.end(), [id](const ObjectRef& ref) { return ref.object == id; })) return object;
  }
  return {};
}

}  // namespace zkapi
