// The import record of imported objects and the section descriptors, both
// kept on objects as XML text: a text that loads saves into a text that
// loads again.
#include "FuzzSupport.h"
#include "IFC/MetalStructIFCData.h"
#include "IFC/ProfileDesc.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  if (size == 0) return 0;
  // The first byte picks the descriptor kind, the rest is the text.
  const auto kind = static_cast<ImportProfileType>(data[0] % 14);
  const std::wstring text = zkhost::FromUtf8(fuzz::Bytes(data + 1, size - 1));

  MetalStructIFCData record;
  if (record.load(text)) {
    std::wstring saved;
    record.save(saved);
    MetalStructIFCData again;
    if (!again.load(saved)) fuzz::Broken("a saved import record does not load again");
  }
  if (auto desc = createDesc(kind); desc && desc->load(text)) {
    std::wstring saved;
    desc->save(saved);
    if (!createDesc(kind)->load(saved)) fuzz::Broken("a saved section descriptor does not load again");
  }
  return 0;
}
