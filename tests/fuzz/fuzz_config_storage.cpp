// The configuration record read from a document's storage: every stored key
// may carry another type, another value or be missing, as a damaged or
// hand-edited document gives it. Reading never fails and the record it gives
// stores and reads back.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "core/Configuration.h"

namespace {

using zkapi::StorageValue;

// The keys of a default record, as the plug-in writes them.
const std::vector<std::pair<std::wstring, StorageValue>>& DefaultEntries() {
  static const auto entries = [] {
    auto storage = zkapi::MakeObject<zkhost::UserDataStorage>(L"FerrolanCfg");
    FerrolanConfig config;
    config.readWriteConfig(L"", storage, true);
    std::vector<std::pair<std::wstring, StorageValue>> out;
    for (const auto& key : storage->GetKeys()) out.emplace_back(key, *storage->GetValue(key));
    return out;
  }();
  return entries;
}

StorageValue Mutated(FuzzedDataProvider& in, const StorageValue& value) {
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0: return value;
    case 1: return in.ConsumeIntegral<std::int32_t>();
    case 2: return in.ConsumeIntegral<std::uint32_t>();
    case 3: return in.ConsumeFloatingPoint<double>();
    case 4: return in.ConsumeBool();
    case 5: return zkhost::FromUtf8(in.ConsumeRandomLengthString(64));
    case 6: return in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 256));
    default: return std::wstring();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  FuzzedDataProvider in(data, size);
  auto storage = zkapi::MakeObject<zkhost::UserDataStorage>(L"FerrolanCfg");
  for (const auto& [key, value] : DefaultEntries()) {
    if (in.remaining_bytes() == 0) break;
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) continue;  // a missing key
    storage->SetValue(key, Mutated(in, value));
  }
  FerrolanConfig config;
  config.readWriteConfig(L"", storage, false);

  auto written = zkapi::MakeObject<zkhost::UserDataStorage>(L"FerrolanCfg");
  config.readWriteConfig(L"", written, true);
  FerrolanConfig reread;
  reread.readWriteConfig(L"", written, false);
  return 0;
}
