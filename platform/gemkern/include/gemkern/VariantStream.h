#pragma once
// A storable value of one of 32 alternatives and its stream form.
//
// Stream form: one byte, the alternative's index (0..31), then the payload:
// numbers little-endian in their own width (long and unsigned long as 64-bit),
// bool in the stream's bool form, text as WriteTCHAR (UTF-8), a date as
// uint16 year, uint8 month, uint8 day; a vector as a COUNT and its elements
// in the element's form. Index 0 (no value) has no payload.
//
// Reading checks every length against the bytes left: an unknown index, a
// count that the bytes left cannot hold or a short payload fails the reader
// and leaves the value empty (index 0).

#include <gemkern/Stream.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sa {

// 32-bit integers kept apart from int and unsigned int (their own alternatives).
enum class LongInt32 : std::int32_t {};
enum class ULongInt32 : std::uint32_t {};

struct Date {
  std::uint16_t year = 0;
  std::uint8_t month = 0;
  std::uint8_t day = 0;
  bool operator==(const Date&) const = default;
};

using StorageValue = std::variant<
    std::monostate, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t, std::uint32_t,
    LongInt32, ULongInt32, std::int64_t, std::uint64_t, float, double, bool, std::wstring, Date,
    std::vector<std::int8_t>, std::vector<std::uint8_t>, std::vector<std::int16_t>, std::vector<std::uint16_t>,
    std::vector<std::int32_t>, std::vector<std::uint32_t>, std::vector<LongInt32>, std::vector<ULongInt32>,
    std::vector<std::int64_t>, std::vector<std::uint64_t>, std::vector<float>, std::vector<double>,
    std::vector<bool>, std::vector<std::wstring>, std::vector<std::vector<std::wstring>>, std::vector<Date>>;

inline constexpr std::size_t AlternativeCount = std::variant_size_v<StorageValue>;
static_assert(AlternativeCount == 32);

void WriteVariant(writer& out, const StorageValue& value);
// False (the value empty, the reader failed) when the stream holds no valid value.
bool ReadVariant(reader& in, StorageValue& value);

}  // namespace sa
