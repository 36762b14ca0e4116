#pragma once
// Byte images built by hand, field by field, in the kernel's stream encoding:
// the expected side of the golden-image tests.
#include <cstdint>
#include <string>
#include <vector>

#include "gemkern/VersionContainer.h"

namespace stream_bytes {

using Bytes = std::vector<std::uint8_t>;

struct Builder {
  explicit Builder(bool wideCounts = true) : wide(wideCounts) {}
  bool wide;  // 32-bit counts (false: a 16-bit stream)
  Bytes bytes;

  Builder& U8(std::uint8_t v) { return bytes.push_back(v), *this; }
  Builder& U16(std::uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  Builder& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Builder& U64(std::uint64_t v) { return U32(static_cast<std::uint32_t>(v)).U32(static_cast<std::uint32_t>(v >> 32)); }
  Builder& Count(std::uint32_t n) { return wide ? U32(n) : U16(static_cast<std::uint16_t>(n)); }
  Builder& Bool(bool v) { return wide ? U8(v ? 1 : 0) : U16(v ? 1 : 0); }
  // Text: tag 2 (UTF-8), a count of bytes, the bytes.
  Builder& Text(const std::string& utf8) {
    U8(2).Count(static_cast<std::uint32_t>(utf8.size()));
    bytes.insert(bytes.end(), utf8.begin(), utf8.end());
    return *this;
  }
  Builder& Append(const Bytes& more) { return bytes.insert(bytes.end(), more.begin(), more.end()), *this; }
};

// The kernel's memory image of stream data written with two versions.
inline Bytes Image(VERSION math, VERSION app, const Bytes& data) {
  Builder b;
  b.U8('G').U8('K').U8('M').U8('B').U32(2).U32(math).U32(app).U64(data.size()).Append(data);
  return b.bytes;
}

// A versioned block: the 16-byte header and the image.
inline Bytes Block(VERSION app, VERSION math, const Bytes& image) {
  Builder b;
  b.U32(app).U32(0).U32(static_cast<std::uint32_t>(image.size())).U32(math).Append(image);
  return b.bytes;
}

}  // namespace stream_bytes
