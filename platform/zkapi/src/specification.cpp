/*
 * Keeps two process-wide handlers that can be replaced at run time, and reads and checks the
 * parameters of specification objects. The readers are lenient: a missing or unfit value gives 0
 * or a default reference. FindSpecificationValueFault is the strict side and reports the first
 * unfit value with its key, its text and what was wanted. Both sides judge the length property
 * through LengthPropertyOf, so a number that passes the check is also the one that is read.
 */
#include "zkapi/specification.h"

#include <cmath>
#include <limits>

#include "gemkern/ModelExtent.h"
#include "zkapi/host_model.h"
#include "zkapi/specification_shape.h"
#include "zkapi/stored_number.h"

namespace zkapi {

namespace {
SpecificationRefresher& Refresher() {
  // A local static is made on first use, so a setter called during the static initialisation of
  // another file already finds it constructed.
  static SpecificationRefresher refresher;
  return refresher;
}
}  // namespace

void SetSpecificationRefresher(SpecificationRefresher refresher) { Refresher() = std::move(refresher); }

// The caller gets a reference to the shared handler, so a later Set call also changes what a kept
// reference sees.
const SpecificationRefresher& GetSpecificationRefresher() { return Refresher(); }

namespace {
SpecificationDropper& Dropper() {
  static SpecificationDropper dropper;
  return dropper;
}
}  // namespace

void SetSpecificationDropper(SpecificationDropper dropper) { Dropper() = std::move(dropper); }

const SpecificationDropper& GetSpecificationDropper() { return Dropper(); }

bool IsSpecificationObject(const IUserParameters& record) {
  return zkhost::SameGuid(record.GetGUID(), kSpecificationObjectKind);
}

std::uint32_t SpecificationSource(const IUserParameters& record) { return SpecificationSourceRef(record).object; }

ObjectRef SpecificationSourceRef(const IUserParameters& record) {
  const auto value = record.GetParam(kSpecificationSourceKey);
  const auto* refs = value ? std::get_if<std::vector<ObjectRef>>(&*value) : nullptr;
  // Only the first reference counts. A missing key, a value of another type and an empty list all
  // give a default reference.
  return refs && !refs->empty() ? refs->front() : ObjectRef();
}

namespace {
// An empty result means either no value or a value that is no number; a caller that must tell them
// apart asks GetParam as well.
std::optional<double> StoredNumber(const IUserParameters& record, const wchar_t* key) {
  const auto value = record.GetParam(key);
  return value ? NumberOf(*value) : std::nullopt;
}

std::optional<std::int64_t> LengthPropertyOf(double stored) {
  return WholeNumberIn(stored, 0, kSpecificationMaxPropertyNumber);
}

// Whether a stored shape is one a solid has: none, or a face count (a whole
// number from 1), a volume not below 0 and within the model's extent, three
// invariants of an inertia tensor (not below 0, as a solid's never are; 0
// for a solid of no volume) and, when kept, a hand of -1, 0 or 1.
bool IsSolidShape(const ParamValue& value) {
  const auto* numbers = std::get_if<std::vector<double>>(&value);
  if (!numbers) return false;
  const std::vector<double>& shape = *numbers;
  if (shape.empty()) return true;
  // Five numbers are a shape without a hand, six one with it.
  if (shape.size() != 5 && shape.size() != 6) return false;
  if (!WholeNumberIn(shape[0], 1, std::numeric_limits<std::int32_t>::max())) return false;
  // The volume of a cube reaching modelExtent to both sides of the origin on each axis: an extent
  // of 10 gives a side of 20 and 8 * 1000 = 8000.
  constexpr double kMostVolume = 8.0 * Math::modelExtent * Math::modelExtent * Math::modelExtent;
  // The negated range also refuses NaN, which fails every comparison.
  if (!(shape[1] >= 0.0 && shape[1] <= kMostVolume)) return false;
  for (std::size_t i = 2; i < 5; ++i)
    if (!(shape[i] >= 0.0 && std::isfinite(shape[i]))) return false;
  return shape.size() == 5 || shape[5] == -1.0 || shape[5] == 0.0 || shape[5] == 1.0;
}
}  // namespace

// The result 0 stands for a missing or unfit value as well as for a stored 0.
std::int64_t SpecificationLengthProperty(const IUserParameters& record) {
  const auto stored = StoredNumber(record, kSpecificationLengthPropertyKey);
  return stored ? LengthPropertyOf(*stored).value_or(0) : 0;
}

// A missing key is no fault. The checks run in a fixed order (quantity, length, mass, length
// property, shape) and stop at the first fault, so one call never reports two.
std::optional<SpecificationValueFault> FindSpecificationValueFault(const IUserParameters& record) {
  const auto fault = [&record](const wchar_t* key, std::wstring wanted) {
    const auto value = record.GetParam(key);
    return SpecificationValueFault{key, value ? zkhost::FormatParamValue(*value) : std::wstring(), std::move(wanted)};
  };
  if (const auto quantity = record.GetParam(kSpecificationQuantityKey)) {
    // The quantity must be stored as an integer: 2.0 held as a double is a fault here, whereas
    // length and mass accept both types.
    const auto* count = std::get_if<std::int32_t>(&*quantity);
    if (!count || *count < 1 || *count > kSpecificationMaxQuantity)
      return fault(kSpecificationQuantityKey, L"a whole number from 1 to " + std::to_wstring(kSpecificationMaxQuantity));
  }
  const auto within = [&record](const wchar_t* key, double most) {
    const auto number = StoredNumber(record, key);
    // An absent key passes. A value that is there but is no number leaves the optional empty and
    // fails.
    return !record.GetParam(key) || (number && std::isfinite(*number) && *number >= 0.0 && *number <= most);
  };
  if (!within(kSpecificationLengthKey, kSpecificationMaxLength))
    return fault(kSpecificationLengthKey, L"a length from 0 to " + std::to_wstring(static_cast<long long>(kSpecificationMaxLength)) + L" mm");
  if (!within(kSpecificationMassKey, kSpecificationMaxMass))
    return fault(kSpecificationMassKey, L"a mass from 0 to " + std::to_wstring(static_cast<long long>(kSpecificationMaxMass)) + L" kg");
  if (record.GetParam(kSpecificationLengthPropertyKey)) {
    const auto number = StoredNumber(record, kSpecificationLengthPropertyKey);
    if (!number || !LengthPropertyOf(*number))
      return fault(kSpecificationLengthPropertyKey,
                   L"a property's number, a whole number from 0 to " + std::to_wstring(kSpecificationMaxPropertyNumber));
  }
  if (const auto shape = record.GetParam(kSpecificationShapeKey); shape && !IsSolidShape(*shape))
    return fault(kSpecificationShapeKey, L"a solid's shape: none, or its face count (a whole number from 1), volume "
                                         L"and three invariants of its inertia (none below 0) and hand (-1, 0 or 1)");
  return std::nullopt;
}

}  // namespace zkapi
