// The property library of the NC export ("DSTVProperties.vqz").
#include "FuzzSupport.h"
#include "mardune/PropertyLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  // The library is read by path, so the input goes to disk first; an entry with a zero id or an
  // empty name must be dropped while reading.
  const auto path = fuzz::WriteInput("DSTVProperties.vqz", data, size);
  for (const auto& property : ZelkorAppl::GetPropertiesListFromLib(zkhost::FromUtf8(path.string()))) {
    if (property.id == 0 || property.name.empty()) fuzz::Broken("a property without id or name was taken");
  }
  return 0;
}
