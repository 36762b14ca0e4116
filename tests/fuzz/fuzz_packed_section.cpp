// The packed section records that travel between the configuration, the
// editors and the objects: a catalogue section and a user section. Bytes that
// unpack pack again into bytes that unpack; a section file refused says why,
// one taken has a density a material has.
#include "FuzzSupport.h"
#include "mardune/ObjectProperties.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/UserSection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  const std::vector<std::uint8_t> bytes(data, data + size);
  std::wstring error;
  if (auto section = mardune::UnpackSection(bytes, &error)) {
    if (!mardune::UnpackSection(mardune::PackSection(*section))) fuzz::Broken("a catalogue section does not unpack after packing");
  } else if (error.empty()) {
    fuzz::Broken("a refused catalogue section gives no reason");
  }
  error.clear();
  if (auto section = mardune::UnpackUserSection(bytes, &error)) {
    if (!mardune::UnpackUserSection(mardune::PackUserSection(*section))) fuzz::Broken("a user section does not unpack after packing");
  } else if (error.empty()) {
    fuzz::Broken("a refused user section gives no reason");
  }
  error.clear();
  if (const auto section = mardune::ParseUserSection(fuzz::Bytes(data, size), &error)) {
    if (!ZelkorAppl::IsMassDensity(section->density)) fuzz::Broken("a section file gives a density no material has");
  } else if (error.empty()) {
    fuzz::Broken("a refused section file gives no reason");
  }
  return 0;
}
