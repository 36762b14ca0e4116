#pragma once
// Versioned binary streams over memory.
//
// A membuf holds the written bytes and the versions they were written with;
// its memory image (toMemory / fromMemory) is
//   "GKMB", uint32 n (1..64), n x uint32 versions, uint64 L, L data bytes,
// all little-endian. A writer appends to a buffer, a reader consumes one.
//
// Reading never trusts the data: a read past the end, a count larger than the
// bytes left, malformed text or a non-finite coordinate puts the reader into
// a failed state; from then on every read yields zero or empty values and
// nothing is allocated on behalf of the data.
//
// Encodings: integers and doubles little-endian in their own width; bool one
// byte (16-bit streams: int16); COUNT uint32 (16-bit streams: uint16); text
// (WriteTCHAR) a tag byte (1 single-byte Latin-1, 2 UTF-8), a COUNT of bytes
// and the bytes; byte vectors a COUNT and the bytes.

#include <gemkern/MbAxis3D.h>
#include <gemkern/MbName.h>
#include <gemkern/MbPlacement.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/VersionContainer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace io {
// Stream states; several may be set at once.
enum state : int {
  good = 0,
  eof = 1,           // a read went past the end
  fail = 2,          // malformed or out-of-range data
  bad = 4,           // no usable buffer, or a write that could not be done
  outOfVersion = 8,  // a field was left out because the version does not carry it
};
// Open modes.
enum mode : int { in = 1, out = 2 };
} // namespace io

// The version part common to buffers and streams.
class iobuf_Seq {
public:
  iobuf_Seq() : m_versions(VersionContainer::defaultVersionContainer()) {}
  virtual ~iobuf_Seq() = default;

  VERSION MathVersion() const { return m_versions.MathVersion(); }
  VERSION AppVersion() const { return m_versions.AppVersion(); }
  const VersionContainer& GetVersionsContainer() const { return m_versions; }
  virtual void SetVersionsContainer(const VersionContainer& versions) { m_versions = versions; }

protected:
  iobuf_Seq(const iobuf_Seq&) = default;
  iobuf_Seq& operator=(const iobuf_Seq&) = default;

  VersionContainer m_versions;
};

class membuf : public iobuf_Seq {
public:
  // An empty buffer with the process's default versions.
  membuf() = default;

  const std::vector<std::uint8_t>& GetData() const { return m_data; }
  std::vector<std::uint8_t>& Data() { return m_data; }
  // False after a failed fromMemory.
  bool good() const { return m_good; }

  // Length of the memory image.
  std::size_t getMemLen() const;
  std::vector<std::uint8_t> toMemory() const;
  // Copies the image; false (nothing copied) when it does not fit.
  bool toMemory(std::uint8_t* dest, std::size_t capacity) const;
  // Loads an image. A malformed image empties the buffer, keeps its versions
  // and gives false (the buffer is then not good).
  bool fromMemory(const std::uint8_t* src, std::size_t length);
  bool fromMemory(const std::vector<std::uint8_t>& image) { return fromMemory(image.data(), image.size()); }

private:
  std::vector<std::uint8_t> m_data;
  bool m_good = true;
};

// State and versions of a stream.
class tape : public iobuf_Seq {
public:
  int state() const { return m_state; }
  // Good while no read or write failed; the outOfVersion mark does not count.
  bool good() const { return (m_state & (io::eof | io::fail | io::bad)) == 0; }
  void setState(int s) { m_state |= s; }
  void clearState() { m_state = io::good; }
  bool IsVersion16bit() const { return ::IsVersion16bit(MathVersion()); }

protected:
  int m_state = io::good;
};

class writer : public tape {
public:
  // A writer that fills the buffer from its start (the buffer is emptied);
  // null unless the mode has io::out. It writes with the buffer's versions.
  static std::unique_ptr<writer> CreateMemWriter(membuf& buffer, int mode);

  // The versions the data is written with; the buffer's image records them.
  void SetVersionsContainer(const VersionContainer& versions) override;

  void WriteBytes(const void* data, std::size_t length);
  // A number of elements that follow.
  void WriteCOUNT(std::size_t count);
  // Text; with singleByte, characters above U+00FF are written as '?'.
  void WriteTCHAR(const std::wstring& text, bool singleByte = false);

private:
  explicit writer(membuf& buffer);
  membuf& m_buffer;
};

class reader : public tape {
public:
  // A reader from the buffer's start; null unless the mode has io::in. A
  // reader of a buffer whose image failed to load is created in the bad state.
  static std::unique_ptr<reader> CreateMemReader(membuf& buffer, int mode);

  // Copies 'length' bytes; on a short buffer fills zeros and fails.
  bool ReadBytes(void* data, std::size_t length);
  // A count written by WriteCOUNT; 0 and failure when it exceeds the bytes
  // left (every counted element takes at least one byte).
  std::size_t ReadCOUNT();
  // Empty text and false when the stream holds none or it is malformed.
  bool ReadTCHAR(std::wstring& text);
  std::size_t BytesLeft() const { return m_buffer.GetData().size() - m_pos; }

private:
  explicit reader(const membuf& buffer);
  const membuf& m_buffer;
  std::size_t m_pos = 0;
};

writer& operator<<(writer& out, bool value);
writer& operator<<(writer& out, std::int8_t value);
writer& operator<<(writer& out, std::uint8_t value);
writer& operator<<(writer& out, std::int16_t value);
writer& operator<<(writer& out, std::uint16_t value);
writer& operator<<(writer& out, std::int32_t value);
writer& operator<<(writer& out, std::uint32_t value);
writer& operator<<(writer& out, std::int64_t value);
writer& operator<<(writer& out, std::uint64_t value);
writer& operator<<(writer& out, float value);
writer& operator<<(writer& out, double value);
writer& operator<<(writer& out, const std::wstring& value);
inline writer& operator<<(writer& out, const wchar_t* value) { return out << std::wstring(value ? value : L""); }
// No other pointer is written (it would silently turn into a bool).
template <class T>
writer& operator<<(writer& out, const T* value) = delete;
writer& operator<<(writer& out, const std::vector<std::uint8_t>& value);
writer& operator<<(writer& out, const MbCartPoint& value);
writer& operator<<(writer& out, const MbVector& value);
writer& operator<<(writer& out, const MbCartPoint3D& value);
writer& operator<<(writer& out, const MbVector3D& value);
writer& operator<<(writer& out, const MbAxis3D& value);
writer& operator<<(writer& out, const MbPlacement& value);
writer& operator<<(writer& out, const MbPlacement3D& value);
writer& operator<<(writer& out, const MbMatrix& value);
writer& operator<<(writer& out, const MbMatrix3D& value);
writer& operator<<(writer& out, const MbName& value);

// On failure the value is set to zero (or empty) and the reader fails.
// Geometric values must be finite, and the axes of placements must not be
// zero; otherwise the value is left as it was and the reader fails.
reader& operator>>(reader& in, bool& value);
reader& operator>>(reader& in, std::int8_t& value);
reader& operator>>(reader& in, std::uint8_t& value);
reader& operator>>(reader& in, std::int16_t& value);
reader& operator>>(reader& in, std::uint16_t& value);
reader& operator>>(reader& in, std::int32_t& value);
reader& operator>>(reader& in, std::uint32_t& value);
reader& operator>>(reader& in, std::int64_t& value);
reader& operator>>(reader& in, std::uint64_t& value);
reader& operator>>(reader& in, float& value);
reader& operator>>(reader& in, double& value);
reader& operator>>(reader& in, std::wstring& value);
reader& operator>>(reader& in, std::vector<std::uint8_t>& value);
reader& operator>>(reader& in, MbCartPoint& value);
reader& operator>>(reader& in, MbVector& value);
reader& operator>>(reader& in, MbCartPoint3D& value);
reader& operator>>(reader& in, MbVector3D& value);
reader& operator>>(reader& in, MbAxis3D& value);
reader& operator>>(reader& in, MbPlacement& value);
reader& operator>>(reader& in, MbPlacement3D& value);
reader& operator>>(reader& in, MbMatrix& value);
reader& operator>>(reader& in, MbMatrix3D& value);
reader& operator>>(reader& in, MbName& value);
