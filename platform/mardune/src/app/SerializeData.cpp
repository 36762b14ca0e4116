/*
 * Packs a SerializeStruct into bytes and unpacks it again, and switches the default application
 * version for the life of a helper object. A record is four 32-bit numbers, lowest byte first,
 * followed by the data; the third number is the data's length. WriteData and ReadData must keep
 * the same order and offsets.
 */
#include "mardune/SerializeData.h"

namespace ZelkorAppl {
namespace {

constexpr std::size_t kHeaderSize = 16;

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Goes from the highest byte down: 10 01 00 00 (hex) gives 0x110, which is 272. The caller must
// make sure that four bytes exist from the offset on.
std::uint32_t GetU32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = (value << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}

}  // namespace

// Only the application entry changes; the destructor puts the previous default back, so nested
// helpers must end in reverse order.
VersionChangerHelper::VersionChangerHelper(VERSION appVersion)
    : m_previous(VersionContainer::defaultVersionContainer()) {
  VersionContainer changed = m_previous;
  changed.SetVersion(VersionContainer::AppIndex, appVersion);
  VersionContainer::SetDefaultVersion(changed);
}

VersionChangerHelper::~VersionChangerHelper() { VersionContainer::SetDefaultVersion(m_previous); }

// Appends to what is already in bytes, whereas ReadData expects a record to start at byte 0 and
// fill the vector exactly.
void WriteData(const SerializeStruct& record, std::vector<std::uint8_t>& bytes) {
  bytes.reserve(bytes.size() + kHeaderSize + record.data.size());
  PutU32(bytes, static_cast<std::uint32_t>(record.appVersion));
  PutU32(bytes, static_cast<std::uint32_t>(record.updateStamp));
  PutU32(bytes, static_cast<std::uint32_t>(record.data.size()));
  PutU32(bytes, record.mathVersion);
  bytes.insert(bytes.end(), record.data.begin(), record.data.end());
}

bool ReadData(const std::vector<std::uint8_t>& bytes, SerializeStruct& record) {
  // The header must be there before its length is read, and the length is
  // compared in 64 bits so that no length wraps round to a matching size.
  if (bytes.size() < kHeaderSize)
    return false;
  const std::uint64_t length = GetU32(bytes, 8);
  if (static_cast<std::uint64_t>(bytes.size()) - kHeaderSize != length)
    return false;
  // The record is written only after both checks, so refused input leaves it as it was.
  record.appVersion = static_cast<std::int32_t>(GetU32(bytes, 0));
  record.updateStamp = static_cast<std::int32_t>(GetU32(bytes, 4));
  record.mathVersion = GetU32(bytes, 12);
  record.data.assign(bytes.begin() + kHeaderSize, bytes.end());
  return true;
}

}  // namespace ZelkorAppl
