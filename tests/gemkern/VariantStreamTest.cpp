// The stream form of storable values: every alternative comes back with its
// own index and value, in 32-bit and 16-bit streams, and damaged streams fail
// without a value.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "gemkern/VariantStream.h"

namespace {

using sa::StorageValue;

// The order is part of the check: each value sits at the position of its own variant index, from 0
// for monostate to 31 for the vector of dates, and the round trip compares index() with that
// position. An alternative added or moved in StorageValue needs the same change here. Most numbers
// would change if read with the wrong sign or width: the byte 250, taken as signed, is -6.
std::vector<StorageValue> OneOfEach() {
  return {std::monostate{},
          std::int8_t{-5},
          std::uint8_t{250},
          std::int16_t{-30000},
          std::uint16_t{65000},
          std::int32_t{-2000000000},
          std::uint32_t{4000000000u},
          sa::LongInt32{-7},
          sa::ULongInt32{7},
          std::int64_t{-(std::int64_t{1} << 40)},
          std::uint64_t{std::uint64_t{1} << 63},
          1.5f,
          -2.25,
          true,
          std::wstring(L"Ребро 𝄞"),  // a character outside the basic plane
          sa::Date{2026, 12, 14},
          std::vector<std::int8_t>{-1, 2},
          std::vector<std::uint8_t>{0, 255, 7},
          std::vector<std::int16_t>{-3},
          std::vector<std::uint16_t>{3, 4},
          std::vector<std::int32_t>{-1, 0, 1},
          std::vector<std::uint32_t>{9},
          std::vector<sa::LongInt32>{sa::LongInt32{-1}},
          std::vector<sa::ULongInt32>{sa::ULongInt32{1}, sa::ULongInt32{2}},
          std::vector<std::int64_t>{-9},
          std::vector<std::uint64_t>{9},
          std::vector<float>{0.5f},
          std::vector<double>{1.0, -0.0},
          std::vector<bool>{true, false, true},
          std::vector<std::wstring>{L"a", L"", L"б"},
          std::vector<std::vector<std::wstring>>{{L"x"}, {}, {L"y", L"z"}},
          std::vector<sa::Date>{sa::Date{2000, 1, 2}}};
}

// Writes the values back to back with no separator, so a reader finds the next value only by
// consuming exactly the bytes of the one before.
std::vector<std::uint8_t> Image(const std::vector<StorageValue>& values, VERSION math) {
  membuf buffer;
  auto out = writer::CreateMemWriter(buffer, io::out);
  // Set before the first value, so that all counts in the image follow the one version.
  out->SetVersionsContainer(VersionContainer(math, 30));
  for (const auto& v : values) sa::WriteVariant(*out, v);
  // EXPECT rather than ASSERT: a fatal assertion returns without a value, which this function
  // cannot do.
  EXPECT_TRUE(out->good());
  return buffer.toMemory();
}

}  // namespace

TEST(VariantStream, EveryAlternativeRoundTripsInBothCountWidths) {
  const auto values = OneOfEach();
  ASSERT_EQ(values.size(), sa::AlternativeCount);
  // One version on each side of the change in count width; FirstVersion32bit - 1 is the last with
  // 16-bit counts.
  for (VERSION math : {Math::DefaultMathVersion, Math::FirstVersion32bit - 1}) {
    SCOPED_TRACE(math);
    membuf buffer;
    ASSERT_TRUE(buffer.fromMemory(Image(values, math)));
    auto in = reader::CreateMemReader(buffer, io::in);
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Starts as a value found nowhere in the list, so a read that reports success but stores
      // nothing fails, even at index 5, the int32 itself.
      StorageValue read = std::int32_t{99};
      EXPECT_TRUE(sa::ReadVariant(*in, read)) << i;
      EXPECT_EQ(read.index(), i);
      EXPECT_TRUE(read == values[i]) << i;
    }
    EXPECT_EQ(in->BytesLeft(), 0u);
  }
}

TEST(VariantStream, TagAndPayloadLayout) {
  // Index 12 (double) then 8 little-endian bytes; index 17 (bytes) then a COUNT.
  membuf buffer;
  auto out = writer::CreateMemWriter(buffer, io::out);
  sa::WriteVariant(*out, 1.0);
  sa::WriteVariant(*out, std::vector<std::uint8_t>{7});
  const std::vector<std::uint8_t> expected{12, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 17, 1, 0, 0, 0, 7};
  EXPECT_EQ(buffer.GetData(), expected);
}

TEST(VariantStream, DamagedStreamsFailWithoutAValue) {
  // Values with counts, one of them nested, so a cut can fall in an index, a count or an element.
  const std::vector<StorageValue> values = {std::wstring(L"text"), std::vector<std::wstring>{L"a", L"b"},
                                            std::vector<double>{1, 2, 3}, std::vector<std::vector<std::wstring>>{{L"q"}}};
  struct Case {
    std::string what;
    std::vector<std::uint8_t> data;
  };
  // Indexes end at 31, so 32 is the first unknown one. The longer double vector claims 2 elements,
  // 16 bytes, where 8 follow.
  std::vector<Case> cases = {
      {"unknown index", {32}},
      {"index 255", {255, 0, 0, 0, 0}},
      {"vector count 2^31", {27, 0, 0, 0, 0x80}},
      {"double vector longer than the bytes left", {27, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"text count 2^31", {14, 2, 0, 0, 0, 0x80}},
  };
  // Every prefix of valid values.
  for (const auto& v : values) {
    membuf buffer;
    auto out = writer::CreateMemWriter(buffer, io::out);
    sa::WriteVariant(*out, v);
    const auto& full = buffer.GetData();
    // Stops short of the whole value, and n = 0 is an empty stream. The three doubles take 1 + 4 +
    // 24 = 29 bytes, giving prefixes of 0 to 28.
    for (std::size_t n = 0; n < full.size(); ++n)
      cases.push_back({"prefix of index " + std::to_string(v.index()), {full.begin(), full.begin() + n}});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    membuf buffer;
    buffer.Data() = c.data;
    auto in = reader::CreateMemReader(buffer, io::in);
    // Begins as a double, index 12, so that index 0 afterwards shows the failed read cleared it.
    StorageValue read = 1.0;
    EXPECT_FALSE(sa::ReadVariant(*in, read));
    EXPECT_FALSE(in->good());
    EXPECT_EQ(read.index(), 0u);
  }
}
