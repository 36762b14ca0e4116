// The GOST section tables of the special blading, read from SQLite files.
#include "FuzzSupport.h"
#include "plates/SpecBladingDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  // The file's stem names the table the loader reads.
  const auto path = fuzz::WriteInput("GOST-8509-93.db", data, size);
  SpecBladingProfileParams rows{{L"kept", {}}};
  const bool read = ReadSpecBladingTable(rows, path, {L"b", L"t", L"R", L"r"});
  if (!read && rows.size() != 1) fuzz::Broken("a table that was not read changed the rows");
  return 0;
}
