// The IFC reading step: any file is refused with a reason or read into
// records, each with a GlobalId, a finite length and a section contour.
#include <cmath>

#include "FuzzSupport.h"
#include "IFC/IFCLoader.h"
#include "core/ed_Ferrolan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  const auto path = fuzz::WriteInput("input.ifc", data, size);
  IFCLoader loader(nullptr, false);
  loader.getDataFromIFC(zkhost::FromUtf8(path.string()));
  const IFCReadSummary& summary = loader.GetReadSummary();
  if (!summary.error.empty() && !loader.GetRecords().empty()) fuzz::Broken("a refused file gives records");
  for (const MetalStructIFCData& record : loader.GetRecords()) {
    if (record.m_ifc_guid.empty()) fuzz::Broken("a record without GlobalId");
    if (!std::isfinite(record.m_length)) fuzz::Broken("a record of no finite length");
    if (record.m_sectionContours.empty() || !record.m_sectionContours.front()) fuzz::Broken("a record without section");
  }
  return 0;
}
