// The insulation types file "InsulationData.xml".
#include "FuzzSupport.h"
#include "core/InsulationTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  // The table is given the folder below, not this path, so the input must carry the file name
  // itself.
  fuzz::WriteInput("InsulationData.xml", data, size);
  InsulationTypesParam table;
  table.InitByPath(zkhost::FromUtf8(fuzz::WorkFolder().string()));
  std::wstring type, material, knot;
  double density = 0;
  // No result is checked; an input fails only by crashing or hanging.
  table.GetParamForCfg(type, material, density, knot);
  return 0;
}
