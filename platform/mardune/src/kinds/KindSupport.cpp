/*
 * Gathers the checks and texts with which builders explain a failed build, the removal of repeated
 * references from a stored list, and the search for a border's plane. The checks return nullopt
 * when there is nothing to report and otherwise a text that ends up in BuildReason, which fills
 * the loaded template. Of these functions only TakeListedOnce changes a record; the others read
 * the record, the model or the build context, apart from Fail, which leaves its text in the
 * context.
 */
#include "KindSupport.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "MetalStructRecord.h"
#include "gemkern/MbFace.h"
#include "mardune/ObjectLookup.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/ZelkorApplModel.h"

namespace mardune {

bool Fail(zkapi::IBuildContext& context, const std::wstring& reason) {
  context.SetError(reason);
  return false;
}

std::wstring NameOfBody(const IBodyPtr& body) {
  const IModelObjectPtr owner = body ? ZelkorAppl::GetObjByBody(body) : IModelObjectPtr();
  return owner ? owner->GetName() : std::wstring();
}

bool IsDeletedObject(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref) {
  // Only the object number is carried over, so a reference whose body or face cannot be found
  // still counts as present while its object resolves. A reference with object 0 names nothing and
  // is not reported as deleted.
  zkapi::ObjectRef whole;
  whole.object = ref.object;
  return ref.object != 0 && !context.Resolve(whole);
}

std::wstring BuildReason(int id, const std::vector<ZelkorAppl::TextValue>& values) {
  return ZelkorAppl::FormatText(ZelkorAppl::LoadMarduneStr(id), values);
}

std::vector<zkapi::ObjectRef> EachOnce(const std::vector<zkapi::ObjectRef>& refs) {
  // The order compares all five fields, so two faces of one body stay separate entries; with a
  // field left out, the second would be dropped as a repeat.
  const auto order = [](const zkapi::ObjectRef& a, const zkapi::ObjectRef& b) {
    return std::tie(a.object, a.body, a.face, a.edge, a.vertex) < std::tie(b.object, b.body, b.face, b.edge, b.vertex);
  };
  std::set<zkapi::ObjectRef, decltype(order)> seen(order);
  std::vector<zkapi::ObjectRef> once;
  for (const zkapi::ObjectRef& ref : refs)
    if (seen.insert(ref).second) once.push_back(ref);
  return once;
}

std::optional<std::wstring> TakeListedOnce(IUserParameters& record, const wchar_t* key, int text,
                                           const wchar_t* beside, std::size_t perEntry) {
  const std::vector<zkapi::ObjectRef> refs = msrecord::GetRefs(record, key);
  const std::vector<zkapi::ObjectRef> once = EachOnce(refs);
  // Dropping repeats can only shorten the list, so equal sizes mean there is none and the record
  // stays untouched.
  if (once.size() == refs.size()) return std::nullopt;
  // The list taken once runs as the stored one up to the first repeat.
  const zkapi::ObjectRef repeated = *std::mismatch(once.begin(), once.end(), refs.begin()).second;
  if (beside && perEntry > 0) {
    const std::vector<double> numbers = msrecord::GetDoubles(record, beside);
    // Numbers that do not match the references in count cannot be assigned to entries, so such a
    // list is left as it is.
    if (numbers.size() == refs.size() * perEntry) {
      // Both lists are walked together, and an entry that is not the next one expected is a repeat
      // whose numbers are skipped. With references A, B, A, C and two numbers each, 1 to 8, the
      // kept numbers are 1, 2, 3, 4, 7, 8.
      std::vector<double> kept;
      std::size_t next = 0;  // the entry of the list taken once looked for
      for (std::size_t i = 0; i < refs.size() && next < once.size(); ++i)
        if (refs[i] == once[next]) {
          kept.insert(kept.end(), numbers.begin() + i * perEntry, numbers.begin() + (i + 1) * perEntry);
          ++next;
        }
      record.SetParam(beside, kept);
    }
  }
  record.SetParam(key, once);
  return BuildReason(text, {std::wstring(key), zkhost::FormatParamValue(std::vector<zkapi::ObjectRef>{repeated}),
                            std::to_wstring(refs.size() - once.size())});
}

namespace {

// A value as stored, a list in brackets.
std::wstring ValueText(const zkapi::ParamValue& value) {
  const bool list = std::holds_alternative<std::vector<double>>(value) ||
                    std::holds_alternative<std::vector<zkapi::ObjectRef>>(value);
  return list ? L"[" + zkhost::FormatParamValue(value) + L"]" : zkhost::FormatParamValue(value);
}

}  // namespace

std::wstring StoredValueText(const IUserParameters& record, const wchar_t* key) {
  const std::optional<zkapi::ParamValue> value = record.GetParam(key);
  return value ? ValueText(*value) : L"[]";
}

std::wstring TypedValueText(const zkapi::ParamValue& value) {
  if (const std::wstring* text = std::get_if<std::wstring>(&value))
    return L"\"" + *text + L"\"";
  if (const bool* flag = std::get_if<bool>(&value))
    return *flag ? L"true" : L"false";
  return ValueText(value);
}

std::optional<std::wstring> NotANumberReason(const IUserParameters& record, const wchar_t* key) {
  constexpr int kNotANumberText = 18830;  // the key and its value
  const std::optional<zkapi::ParamValue> value = record.GetParam(key);
  if (!value)
    return std::nullopt;
  // Infinity and NaN have the type of a number but fail isfinite, so they are reported like a text
  // or a list.
  if (const std::optional<double> number = msrecord::NumberOf(*value); number && std::isfinite(*number))
    return std::nullopt;
  return BuildReason(kNotANumberText, {std::wstring(key), TypedValueText(*value)});
}

std::wstring DamagedValueReason(int id, const IUserParameters& record, const wchar_t* key,
                                std::vector<ZelkorAppl::TextValue> more) {
  // The key and the stored value go in front, so a text used here has them as its first two
  // placeholders and the caller's values after them.
  more.insert(more.begin(), {std::wstring(key), StoredValueText(record, key)});
  return BuildReason(id, more);
}

std::optional<std::wstring> TooThinPlateReason(const IUserParameters& record, const wchar_t* key, double thickness) {
  constexpr double kLeastThickness = 0.1;
  constexpr int kThinText = 18783;  // the key and its value
  // Exactly 0.1 passes. NaN fails this comparison too and so gets the reason.
  if (thickness >= kLeastThickness)
    return std::nullopt;
  return DamagedValueReason(kThinText, record, key);
}

std::optional<std::wstring> SelfReferenceReason(zkapi::IBuildContext& context, const IUserParameters& record,
                                                const wchar_t* key) {
  constexpr int kStandsOnItselfText = 18780;  // the key and its value
  const IModelObjectPtr self(context.GetObject());
  if (!self)
    return std::nullopt;
  const IZelkorDocument3DPtr document = context.GetDocument();
  // Each reference is cut down to its object, so naming a face or body of a dependent object
  // counts as well. The reason shows the whole stored list, not just the entry at fault.
  for (const zkapi::ObjectRef& ref : msrecord::GetRefs(record, key))
    if (ref.object == self->GetRef().object ||
        ZelkorAppl::StandsOn(document, ZelkorAppl::FindObject(document, zkapi::ObjectRef{ref.object}), self))
      return DamagedValueReason(kStandsOnItselfText, record, key);
  return std::nullopt;
}

namespace {

SPtr<MbFace> MathFaceOf(const IFacePtr& face) {
  const zkapi::SmartPtr<zkhost::HostFace> host(face);
  return host ? host->GetMathFace() : nullptr;
}

}  // namespace

std::optional<MbPlacement3D> BorderPlane(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref, bool outward) {
  const IModelObjectPtr object = ref.object ? context.Resolve(ref) : IModelObjectPtr();
  IFacePtr face(object);
  // The search through the body runs only when the reference gives no face; a named face that is
  // curved ends in nullopt below instead of being replaced by another.
  if (!face) {
    const IBodyPtr body = object ? ZelkorAppl::GetBodyObj(object) : IBodyPtr();
    for (const IFacePtr& candidate : body ? body->GetFaces() : std::vector<IFacePtr>()) {
      const SPtr<MbFace> math = MathFaceOf(candidate);
      if (math && math->IsPlanar()) {
        face = candidate;
        break;
      }
    }
  }
  // The solid returned is not used: the call is made so that the context knows which body the
  // plane is read from.
  if (face && face->GetBody()) context.GetBodySolid(face->GetBody());
  const SPtr<MbFace> math = MathFaceOf(face);
  MbPlacement3D plane;
  if (!math || !math->IsPlanar() || !math->GetPlacement(plane)) return std::nullopt;
  // A face whose sense is opposite to its surface has its outward side against the surface normal,
  // so Z is reversed while the origin and X stay.
  if (outward && !math->IsSameSense())
    plane = MbPlacement3D(plane.GetOrigin(), -plane.GetAxisZ(), plane.GetAxisX(), false);
  return plane;
}

}  // namespace mardune
