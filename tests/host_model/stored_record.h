// A record of an object holding stored values as a document written by hand
// or by another program may hold them, for the tests of reading them.
#pragma once

#include <utility>
#include <vector>

#include "zkapi/host_model.h"

namespace stored_record {

using Stored = std::vector<std::pair<const wchar_t*, zkapi::ParamValue>>;

// The record of an object of the kind, numbered `object`, holding the values.
inline IUserParametersPtr Make(const wchar_t* kind, const Stored& values, int object) {
  const IUserParametersPtr record(zkapi::MakeObject<zkhost::HostParameterRecord>(kind, object));
  for (const auto& [key, value] : values)
    record->SetParam(key, value);
  return record;
}

}  // namespace stored_record
