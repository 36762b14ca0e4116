#include "zkapi/specification.h"

#include <cmath>

#include "zkapi/host_model.h"

namespace zkapi {

namespace {
SpecificationRefresher& Refresher() {
  static SpecificationRefresher refresher;
  return refresher;
}
}  // namespace

void SetSpecificationRefresher(SpecificationRefresher refresher) { Refresher() = std::move(refresher); }

const SpecificationRefresher& GetSpecificationRefresher() { return Refresher(); }

bool IsSpecificationObject(const IUserParameters& record) {
  return zkhost::SameGuid(record.GetGUID(), kSpecificationObjectKind);
}

std::uint32_t SpecificationSource(const IUserParameters& record) { return SpecificationSourceRef(record).object; }

ObjectRef SpecificationSourceRef(const IUserParameters& record) {
  const auto value = record.GetParam(kSpecificationSourceKey);
  const auto* refs = value ? std::get_if<std::vector<ObjectRef>>(&*value) : nullptr;
  return refs && !refs->empty() ? refs->front() : ObjectRef();
}

std::optional<SpecificationValueFault> FindSpecificationValueFault(const IUserParameters& record) {
  if (const auto quantity = record.GetParam(kSpecificationQuantityKey)) {
    const auto* count = std::get_if<std::int32_t>(&*quantity);
    if (!count || *count < 1 || *count > kSpecificationMaxQuantity)
      return SpecificationValueFault{kSpecificationQuantityKey,
                                     L"a whole number from 1 to " + std::to_wstring(kSpecificationMaxQuantity)};
  }
  const auto within = [&record](const wchar_t* key, double most) {
    const auto value = record.GetParam(key);
    const auto* number = value ? std::get_if<double>(&*value) : nullptr;
    return !value || (number && std::isfinite(*number) && *number >= 0.0 && *number <= most);
  };
  if (!within(kSpecificationLengthKey, kSpecificationMaxLength))
    return SpecificationValueFault{kSpecificationLengthKey, L"a length from 0 to " + std::to_wstring(static_cast<long long>(kSpecificationMaxLength)) + L" mm"};
  if (!within(kSpecificationMassKey, kSpecificationMaxMass))
    return SpecificationValueFault{kSpecificationMassKey, L"a mass from 0 to " + std::to_wstring(static_cast<long long>(kSpecificationMaxMass)) + L" kg"};
  return std::nullopt;
}

}  // namespace zkapi
