#include "zkapi/specification.h"

#include "zkapi/host_model.h"

namespace zkapi {

bool IsSpecificationObject(const IUserParameters& record) {
  return zkhost::SameGuid(record.GetGUID(), kSpecificationObjectKind);
}

std::uint32_t SpecificationSource(const IUserParameters& record) {
  const auto value = record.GetParam(kSpecificationSourceKey);
  const auto* refs = value ? std::get_if<std::vector<ObjectRef>>(&*value) : nullptr;
  return refs && !refs->empty() ? refs->front().object : 0;
}

}  // namespace zkapi
