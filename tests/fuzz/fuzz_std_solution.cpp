// The stored forms of standard solutions that come from other users'
// libraries: the user-parameter block of an applied solution, the parameter
// table, a stream of storable values and the packed sizes of a stiffening
// plate in a row. A block that reads writes again into a block that reads
// to the same record; nothing read may crash or allocate beyond the input.
#include "FuzzSupport.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "gemkern/VariantStream.h"
#include "standard_solutions/StandartSolutionParamTable.h"
#include "standard_solutions/StandartSolutionRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  const std::vector<std::uint8_t> bytes(data, data + size);

  StandartSolParam param;
  ZelkorAppl::ReadUserParam(bytes, param);
  std::vector<std::uint8_t> again;
  ZelkorAppl::WriteUserParam(param, again);
  StandartSolParam reread;
  ZelkorAppl::ReadUserParam(again, reread);
  if (!(reread == param)) fuzz::Broken("a user-parameter block does not read back after writing");

  membuf buffer;
  buffer.Data() = bytes;
  auto in = reader::CreateMemReader(buffer, io::in);
  sa::StorageValue value;
  while (in->good() && in->BytesLeft() > 0)
    if (!sa::ReadVariant(*in, value) && value.index() != 0) fuzz::Broken("a failed value read left a value");

  // A table that reads writes again into a stream that reads to as many rows.
  auto tableIn = reader::CreateMemReader(buffer, io::in);
  KnotParamTable table;
  if (ReadParamTable(*tableIn, table)) {
    membuf written;
    auto out = writer::CreateMemWriter(written, io::out);
    WriteParamTable(*out, table);
    auto again = reader::CreateMemReader(written, io::in);
    KnotParamTable reread;
    if (!ReadParamTable(*again, reread) || reread.size() != table.size())
      fuzz::Broken("a parameter table does not read back after writing");
  } else if (!table.empty()) {
    fuzz::Broken("a damaged parameter table added rows");
  }

  // Packed sizes that read write again into bytes that read to the same sizes.
  if (const auto sizes = UnpackTyposizes(bytes)) {
    const std::vector<std::uint8_t> packed = PackTyposizes(*sizes);
    const auto reread = UnpackTyposizes(packed);
    if (!reread || PackTyposizes(*reread) != packed) fuzz::Broken("packed sizes do not read back after writing");
  }
  return 0;
}
