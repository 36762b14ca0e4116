#include "zkapi/specification.h"

#include <cmath>

#include "zkapi/host_model.h"
#include "zkapi/stored_number.h"

namespace zkapi {

namespace {
SpecificationRefresher& Refresher() {
  static SpecificationRefresher refresher;
  return refresher;
}
}  // namespace

void SetSpecificationRefresher(SpecificationRefresher refresher) { Refresher() = std::move(refresher); }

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
  return refs && !refs->empty() ? refs->front() : ObjectRef();
}

namespace {
std::optional<double> StoredNumber(const IUserParameters& record, const wchar_t* key) {
  const auto value = record.GetParam(key);
  return value ? NumberOf(*value) : std::nullopt;
}

std::optional<std::int64_t> LengthPropertyOf(double stored) {
  return WholeNumberIn(stored, 0, kSpecificationMaxPropertyNumber);
}
}  // namespace

std::int64_t SpecificationLengthProperty(const IUserParameters& record) {
  const auto stored = StoredNumber(record, kSpecificationLengthPropertyKey);
  return stored ? LengthPropertyOf(*stored).value_or(0) : 0;
}

std::optional<SpecificationValueFault> FindSpecificationValueFault(const IUserParameters& record) {
  const auto fault = [&record](const wchar_t* key, std::wstring wanted) {
    const auto value = record.GetParam(key);
    return SpecificationValueFault{key, value ? zkhost::FormatParamValue(*value) : std::wstring(), std::move(wanted)};
  };
  if (const auto quantity = record.GetParam(kSpecificationQuantityKey)) {
    const auto* count = std::get_if<std::int32_t>(&*quantity);
    if (!count || *count < 1 || *count > kSpecificationMaxQuantity)
      return fault(kSpecificationQuantityKey, L"a whole number from 1 to " + std::to_wstring(kSpecificationMaxQuantity));
  }
  const auto within = [&record](const wchar_t* key, double most) {
    const auto number = StoredNumber(record, key);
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
  return std::nullopt;
}

}  // namespace zkapi
