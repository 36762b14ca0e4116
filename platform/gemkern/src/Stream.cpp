// Versioned binary streams over memory.

#include <gemkern/Stream.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <mutex>
#include <tuple>

// --- default versions ---------------------------------------------------------

namespace {

// A function-local static is built on first use, so the defaults can be reached while other static
// objects are still being initialised.
std::mutex& DefaultVersionsMutex() {
  static std::mutex mutex;
  return mutex;
}

VersionContainer& DefaultVersions() {
  static VersionContainer versions;
  return versions;
}

} // namespace

VersionContainer VersionContainer::defaultVersionContainer() {
  // The lock covers the copy into the return value, so a caller gets a whole container even while
  // another thread sets a new default.
  std::lock_guard lock(DefaultVersionsMutex());
  return DefaultVersions();
}

void VersionContainer::SetDefaultVersion(const VersionContainer& versions) {
  std::lock_guard lock(DefaultVersionsMutex());
  DefaultVersions() = versions;
}

bool VersionContainer::SetVersion(std::size_t index, VERSION value) {
  if (index >= MaxCount)
    return false;
  // Gaps are filled with zero: setting index 4 in a container of two leaves 2 and 3 at 0. An index
  // of MaxCount or more is refused.
  if (index >= m_versions.size())
    m_versions.resize(index + 1, 0);
  m_versions[index] = value;
  return true;
}

// --- little-endian primitives --------------------------------------------------

namespace {

// The helpers below work by shifting values, not by copying memory, so the stored order is the
// same on either kind of host.
static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);

// Appends the low byte first: the 16-bit value 0x0102 is stored as 02 01. The unsigned type keeps
// the shifts free of sign extension.
template <class T>
void PutLE(std::vector<std::uint8_t>& out, T value) {
  using U = std::make_unsigned_t<T>;
  U u = static_cast<U>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFFu));
    if constexpr (sizeof(T) > 1)
      u = static_cast<U>(u >> 8);
  }
}

// Reads from the highest byte down and needs sizeof(T) readable bytes at p. Narrowing to the
// unsigned type before the signed one restores negatives: FF FF as int16 is 0xFFFF, then -1.
template <class T>
T GetLE(const std::uint8_t* p) {
  std::uint64_t u = 0;
  for (std::size_t i = sizeof(T); i-- > 0;)
    u = (u << 8) | p[i];
  return static_cast<T>(static_cast<std::make_unsigned_t<T>>(u));
}

constexpr std::array<std::uint8_t, 4> kMagic = {'G', 'K', 'M', 'B'};
constexpr std::size_t kFixedHeader = 4 + 4 + 8;  // magic, version count, data length

// The tag precedes the byte count of each text, so the reader can tell which encoding follows.
constexpr std::uint8_t kTextSingleByte = 1;
constexpr std::uint8_t kTextUtf8 = 2;

void AppendUtf8(std::string& out, char32_t c) {
  // Surrogates and values past U+10FFFF have no UTF-8 form, so the replacement character U+FFFD is
  // written for them.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // The three-byte form splits the value into 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Strict UTF-8 decoding (no overlong forms, surrogates or values above U+10FFFF).
bool DecodeUtf8(const std::uint8_t* p, std::size_t n, std::wstring& out) {
  out.clear();
  std::size_t i = 0;
  while (i < n) {
    const std::uint8_t b = p[i];
    // The lead byte gives both its own payload bits and the number of continuation bytes. A stray
    // continuation byte or a lead of F8 and above is refused.
    std::size_t extra = 0;
    char32_t c = 0;
    if (b < 0x80) { c = b; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
    else return false;
    // i < n holds here, so the subtraction cannot wrap; this stops a sequence cut off at the end
    // before its missing bytes are read.
    if (n - i - 1 < extra)
      return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((p[i + k] & 0xC0) != 0x80)
        return false;
      c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Indexed by the number of extra bytes, this is the smallest value that needs that length. C0
    // 80 decodes to 0 with one extra byte, below 0x80, and is refused as overlong.
    static constexpr char32_t kMinOf[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kMinOf[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
      return false;
    if constexpr (sizeof(wchar_t) == 2) {
      if (c >= 0x10000) {
        // Where wchar_t has 16 bits, a value above U+FFFF becomes a surrogate pair: U+1F600 gives
        // D83D DE00.
        out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        out += static_cast<wchar_t>(c);
      }
    } else {
      out += static_cast<wchar_t>(c);
    }
    i += extra + 1;
  }
  return true;
}

// Code points of a wide string (UTF-16 surrogate pairs joined where wchar_t is 16-bit).
std::string EncodeUtf8(const std::wstring& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = static_cast<char32_t>(text[i]);
    if constexpr (sizeof(wchar_t) == 2) {
      // A high surrogate is joined only with a low one directly after it. An unpaired one goes on
      // as it is, and AppendUtf8 replaces it.
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
        const char32_t low = static_cast<char32_t>(text[i + 1]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
          ++i;
        }
      }
    }
    AppendUtf8(out, c);
  }
  return out;
}

} // namespace

// --- membuf -------------------------------------------------------------------

std::size_t membuf::getMemLen() const { return kFixedHeader + 4 * m_versions.Count() + m_data.size(); }

// The image holds the magic, the version count, one 32-bit word per version, the 64-bit data
// length and the data. Two versions and 10 data bytes take 16 + 8 + 10 = 34 bytes. fromMemory
// reads the same order, so the two must change together.
std::vector<std::uint8_t> membuf::toMemory() const {
  std::vector<std::uint8_t> image;
  image.reserve(getMemLen());
  image.insert(image.end(), kMagic.begin(), kMagic.end());
  PutLE<std::uint32_t>(image, static_cast<std::uint32_t>(m_versions.Count()));
  for (VERSION v : m_versions.GetVersions())
    PutLE<std::uint32_t>(image, v);
  PutLE<std::uint64_t>(image, m_data.size());
  image.insert(image.end(), m_data.begin(), m_data.end());
  return image;
}

bool membuf::toMemory(std::uint8_t* dest, std::size_t capacity) const {
  // Nothing is written to dest unless the whole image fits.
  if (dest == nullptr || capacity < getMemLen())
    return false;
  const std::vector<std::uint8_t> image = toMemory();
  std::memcpy(dest, image.data(), image.size());
  return true;
}

// Loads an image made by toMemory. The data is emptied and the state set to not good first, so
// after a failed load a reader on this buffer starts out bad; the versions change only on success.
bool membuf::fromMemory(const std::uint8_t* src, std::size_t length) {
  m_data.clear();
  m_good = false;
  // The length test has to come before the comparison, which reads the first four bytes of src.
  if (src == nullptr || length < kFixedHeader || !std::equal(kMagic.begin(), kMagic.end(), src))
    return false;
  const std::uint32_t count = GetLE<std::uint32_t>(src + 4);
  // At least one version is required. The fixed header is already known to fit, so the subtraction
  // cannot wrap.
  if (count == 0 || count > VersionContainer::MaxCount || length - kFixedHeader < 4u * count)
    return false;
  const std::uint8_t* p = src + 8;
  VersionContainer versions;
  for (std::uint32_t i = 0; i < count; ++i, p += 4)
    versions.SetVersion(i, GetLE<std::uint32_t>(p));
  const std::uint64_t dataLength = GetLE<std::uint64_t>(p);
  p += 8;
  // The length must match exactly, so both a truncated image and one with trailing bytes are
  // refused. A 34-byte image with two versions must state 10.
  if (dataLength != length - kFixedHeader - 4u * count)
    return false;
  m_data.assign(p, p + dataLength);
  // A container shorter than the default keeps only what the image holds.
  VersionContainer loaded(versions.MathVersion(), versions.AppVersion());
  // The first two versions were passed to the constructor, so copying starts at index 2.
  for (std::uint32_t i = 2; i < count; ++i)
    loaded.SetVersion(i, versions.GetVersion(i));
  m_versions = loaded;
  m_good = true;
  return true;
}

// --- writer -------------------------------------------------------------------

writer::writer(membuf& buffer) : m_buffer(buffer) { m_versions = buffer.GetVersionsContainer(); }

// Without the out flag there is no writer and the result is null. Otherwise the buffer's earlier
// data is discarded, so writing starts from empty.
std::unique_ptr<writer> writer::CreateMemWriter(membuf& buffer, int mode) {
  if ((mode & io::out) == 0)
    return nullptr;
  buffer.Data().clear();
  return std::unique_ptr<writer>(new writer(buffer));
}

void writer::SetVersionsContainer(const VersionContainer& versions) {
  // Both copies must agree: the writer's version decides how values are encoded, and the buffer's
  // is what a reader later takes to decode them. Bytes already written are not encoded again.
  tape::SetVersionsContainer(versions);
  m_buffer.SetVersionsContainer(versions);
}

void writer::WriteBytes(const void* data, std::size_t length) {
  // After a failure further bytes are dropped, so callers can write a whole sequence and test the
  // state once at the end. With a zero length the pointer is not used.
  if (!good() || length == 0)
    return;
  const auto* p = static_cast<const std::uint8_t*>(data);
  m_buffer.Data().insert(m_buffer.Data().end(), p, p + length);
}

void writer::WriteCOUNT(std::size_t count) {
  // The count is 2 bytes wide in the 16-bit format and 4 otherwise. One that does not fit, such as
  // 65536 in the 16-bit format, sets the bad state instead of being cut short. ReadCOUNT must
  // choose the width by the same test.
  if (IsVersion16bit()) {
    if (count > std::numeric_limits<std::uint16_t>::max())
      return setState(io::bad);
    *this << static_cast<std::uint16_t>(count);
  } else {
    if (count > std::numeric_limits<std::uint32_t>::max())
      return setState(io::bad);
    *this << static_cast<std::uint32_t>(count);
  }
}

// Writes a tag, a byte count and the bytes. The count is in bytes, not characters: U+00E9 takes
// one byte in the single-byte form and two, C3 A9, in UTF-8.
void writer::WriteTCHAR(const std::wstring& text, bool singleByte) {
  std::string bytes;
  if (singleByte) {
    // The unsigned cast makes a negative wchar_t large, so it becomes '?' like any other character
    // above 0xFF.
    for (wchar_t c : text)
      bytes += static_cast<char>(static_cast<std::uint32_t>(c) <= 0xFF ? c : L'?');
  } else {
    bytes = EncodeUtf8(text);
  }
  *this << (singleByte ? kTextSingleByte : kTextUtf8);
  WriteCOUNT(bytes.size());
  WriteBytes(bytes.data(), bytes.size());
}

namespace {

// Encodes the value in full and passes it on in one WriteBytes call, which makes the state check
// for every type. Floating values are stored by bit pattern, so they come back exactly.
template <class T>
writer& PutValue(writer& out, T value) {
  std::vector<std::uint8_t> bytes;
  if constexpr (std::is_floating_point_v<T>) {
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    PutLE<U>(bytes, std::bit_cast<U>(value));
  } else {
    PutLE<T>(bytes, value);
  }
  out.WriteBytes(bytes.data(), bytes.size());
  return out;
}

} // namespace

writer& operator<<(writer& out, bool value) {
  // A bool takes two bytes in the 16-bit format and one otherwise; the reading operator has to
  // branch in the same way.
  if (out.IsVersion16bit())
    return PutValue<std::int16_t>(out, value ? 1 : 0);
  return PutValue<std::uint8_t>(out, value ? 1 : 0);
}
writer& operator<<(writer& out, std::int8_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, std::uint8_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, std::int16_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, std::uint16_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, std::int32_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, std::uint32_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, std::int64_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, std::uint64_t value) { return PutValue(out, value); }
writer& operator<<(writer& out, float value) { return PutValue(out, value); }
writer& operator<<(writer& out, double value) { return PutValue(out, value); }

writer& operator<<(writer& out, const std::wstring& value) {
  out.WriteTCHAR(value, false);
  return out;
}

// The count goes first because the reader needs it to size its vector; the bytes follow unchanged.
writer& operator<<(writer& out, const std::vector<std::uint8_t>& value) {
  out.WriteCOUNT(value.size());
  out.WriteBytes(value.data(), value.size());
  return out;
}

writer& operator<<(writer& out, const MbCartPoint& value) { return out << value.x << value.y; }
writer& operator<<(writer& out, const MbVector& value) { return out << value.x << value.y; }
writer& operator<<(writer& out, const MbCartPoint3D& value) { return out << value.x << value.y << value.z; }
writer& operator<<(writer& out, const MbVector3D& value) { return out << value.x << value.y << value.z; }
writer& operator<<(writer& out, const MbAxis3D& value) { return out << value.GetOrigin() << value.GetAxisZ(); }

// Y can be derived from X except for its side. The reader uses it for just that, to tell a
// mirrored placement.
writer& operator<<(writer& out, const MbPlacement& value) {
  return out << value.GetOrigin() << value.GetAxisX() << value.GetAxisY();
}

// Twelve doubles in the order origin, X, Y, Z; the reader maps them to matrix rows by position.
writer& operator<<(writer& out, const MbPlacement3D& value) {
  return out << value.GetOrigin() << value.GetAxisX() << value.GetAxisY() << value.GetAxisZ();
}

writer& operator<<(writer& out, const MbMatrix& value) {
  // Row by row with no size prefix, so the reader must use the same loop order.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out << value.El(i, j);
  return out;
}

writer& operator<<(writer& out, const MbMatrix3D& value) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out << value.El(i, j);
  return out;
}

writer& operator<<(writer& out, const MbName& value) {
  // This count is in names, not bytes, which is why the reader checks it again against the size of
  // a name.
  out.WriteCOUNT(value.Count());
  for (SimpleName n : value.GetNames())
    out << n;
  return out;
}

// --- reader -------------------------------------------------------------------

reader::reader(const membuf& buffer) : m_buffer(buffer) {
  // The buffer's versions decide the widths used for counts and bools while reading.
  m_versions = buffer.GetVersionsContainer();
  // A buffer whose load failed makes the reader bad from the start, so its reads fail without
  // touching the data.
  if (!buffer.good())
    setState(io::bad);
}

std::unique_ptr<reader> reader::CreateMemReader(membuf& buffer, int mode) {
  if ((mode & io::in) == 0)
    return nullptr;
  return std::unique_ptr<reader>(new reader(buffer));
}

// Reads the full length or nothing. Asking for 8 bytes with 3 left gives 8 zeros, sets eof and
// fail, and leaves the position where it was.
bool reader::ReadBytes(void* data, std::size_t length) {
  if (length == 0)
    return good();
  if (!good() || BytesLeft() < length) {
    setState(good() ? (io::eof | io::fail) : io::fail);
    std::memset(data, 0, length);
    return false;
  }
  std::memcpy(data, m_buffer.GetData().data() + m_pos, length);
  m_pos += length;
  return true;
}

// Returns 0 on any failure, so a loop or allocation driven by the result does nothing.
std::size_t reader::ReadCOUNT() {
  std::size_t count = 0;
  if (IsVersion16bit()) {
    std::uint16_t c = 0;
    *this >> c;
    count = c;
  } else {
    std::uint32_t c = 0;
    *this >> c;
    count = c;
  }
  if (!good())
    return 0;
  // Every counted element takes at least one byte, so a count above the bytes left cannot be
  // right. Refusing it here keeps a damaged count from causing a huge allocation.
  if (count > BytesLeft()) {
    setState(io::fail);
    return 0;
  }
  return count;
}

bool reader::ReadTCHAR(std::wstring& text) {
  text.clear();
  std::uint8_t tag = 0;
  *this >> tag;
  // If the tag could not be read, ReadCOUNT returns 0 with the reader still failed, so one check
  // covers both reads.
  const std::size_t length = ReadCOUNT();
  if (!good())
    return false;
  if (tag != kTextSingleByte && tag != kTextUtf8) {
    setState(io::fail);
    return false;
  }
  const std::uint8_t* p = m_buffer.GetData().data() + m_pos;
  m_pos += length;  // ReadCOUNT checked the length against the bytes left
  if (tag == kTextSingleByte) {
    // The bytes are unsigned, so 0xE9 becomes the character U+00E9 and not a negative value.
    text.assign(p, p + length);
    return true;
  }
  if (!DecodeUtf8(p, length, text)) {
    // DecodeUtf8 may have stored the characters before the bad one; clearing them means a failed
    // read gives an empty text.
    text.clear();
    setState(io::fail);
    return false;
  }
  return true;
}

namespace {

// Mirrors PutValue. A failed read overwrites value with zero, unlike the coordinate and placement
// readers, which keep the old value.
template <class T>
reader& GetValue(reader& in, T& value) {
  std::uint8_t bytes[sizeof(T)];
  in.ReadBytes(bytes, sizeof(T));  // zeros on failure
  if constexpr (std::is_floating_point_v<T>) {
    using U = std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t>;
    value = std::bit_cast<T>(GetLE<U>(bytes));
  } else {
    value = GetLE<T>(bytes);
  }
  return in;
}

// Reads n doubles; false (and a failed reader) when one is missing or not finite.
template <std::size_t N>
bool GetFinite(reader& in, std::array<double, N>& values) {
  // The loop need not stop at a failure: once the reader has failed, further reads give zeros, and
  // the state is tested once after it.
  for (double& v : values)
    GetValue(in, v);
  if (!in.good())
    return false;
  // NaN and infinities are valid bit patterns but would spread through later geometry, so one of
  // them fails the whole group.
  if (std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); }))
    return true;
  in.setState(io::fail);
  return false;
}

} // namespace

reader& operator>>(reader& in, bool& value) {
  if (in.IsVersion16bit()) {
    std::int16_t v = 0;
    GetValue(in, v);
    // Any nonzero value reads as true, not just the 1 that the writer stores.
    value = v != 0;
  } else {
    std::uint8_t v = 0;
    GetValue(in, v);
    value = v != 0;
  }
  return in;
}
reader& operator>>(reader& in, std::int8_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, std::uint8_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, std::int16_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, std::uint16_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, std::int32_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, std::uint32_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, std::int64_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, std::uint64_t& value) { return GetValue(in, value); }
reader& operator>>(reader& in, float& value) { return GetValue(in, value); }
reader& operator>>(reader& in, double& value) { return GetValue(in, value); }

reader& operator>>(reader& in, std::wstring& value) {
  // The returned flag can be dropped because a failure stays in the reader's state.
  in.ReadTCHAR(value);
  return in;
}

reader& operator>>(reader& in, std::vector<std::uint8_t>& value) {
  value.clear();
  const std::size_t count = in.ReadCOUNT();
  // After a failure the vector stays empty if the count was bad, since it was cleared first.
  if (in.good() && count > 0) {
    value.resize(count);  // bounded by the bytes left
    in.ReadBytes(value.data(), count);
  }
  return in;
}

namespace {

// Reads N finite coordinates into a value's Init; the value stays on failure.
template <std::size_t N, class T>
reader& ReadCoordinates(reader& in, T& value) {
  // N must equal the number of arguments of the value's Init, because apply passes each array
  // element as one argument.
  std::array<double, N> v{};
  if (GetFinite(in, v))
    std::apply([&value](auto... c) { value.Init(c...); }, v);
  return in;
}

} // namespace

reader& operator>>(reader& in, MbCartPoint& value) { return ReadCoordinates<2>(in, value); }
reader& operator>>(reader& in, MbVector& value) { return ReadCoordinates<2>(in, value); }
reader& operator>>(reader& in, MbCartPoint3D& value) { return ReadCoordinates<3>(in, value); }
reader& operator>>(reader& in, MbVector3D& value) { return ReadCoordinates<3>(in, value); }

reader& operator>>(reader& in, MbAxis3D& value) {
  std::array<double, 6> v{};
  if (!GetFinite(in, v))
    return in;
  const MbVector3D direction(v[3], v[4], v[5]);
  // An axis needs a direction, so one of almost zero length fails the reader and leaves value as
  // it was.
  if (direction.Length() < Math::NULL_LENGTH) {
    in.setState(io::fail);
    return in;
  }
  value = MbAxis3D(MbCartPoint3D(v[0], v[1], v[2]), direction);
  return in;
}

reader& operator>>(reader& in, MbPlacement& value) {
  std::array<double, 6> v{};
  if (!GetFinite(in, v))
    return in;
  const MbVector axisX(v[2], v[3]), axisY(v[4], v[5]);
  MbPlacement place;
  // The sign of X | Y gives the handedness: X = (1,0) with Y = (0,-1) gives -1, a mirrored
  // placement. The stored Y has no other effect.
  if (!place.Init(MbCartPoint(v[0], v[1]), axisX, (axisX | axisY) < 0.0)) {
    in.setState(io::fail);
    return in;
  }
  value = place;
  return in;
}

reader& operator>>(reader& in, MbPlacement3D& value) {
  std::array<double, 12> v{};
  if (!GetFinite(in, v))
    return in;
  // Written as origin, X, Y, Z: the rows 3, 0, 1, 2 of the placement's matrix.
  MbMatrix3D m;
  m.SetOffset(MbCartPoint3D(v[0], v[1], v[2]));
  for (int row = 0; row < 3; ++row)
    m.SetRow(row, MbVector3D(v[3 + row * 3], v[4 + row * 3], v[5 + row * 3]));
  // Init may change its object before it fails, so it works on a local placement and value is
  // assigned only on success.
  MbPlacement3D place;
  if (!place.Init(m)) {
    in.setState(io::fail);
    return in;
  }
  value = place;
  return in;
}

reader& operator>>(reader& in, MbMatrix& value) {
  std::array<double, 9> v{};
  if (!GetFinite(in, v))
    return in;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      value.SetEl(i, j, v[i * 3 + j]);
  return in;
}

reader& operator>>(reader& in, MbMatrix3D& value) {
  std::array<double, 16> v{};
  if (!GetFinite(in, v))
    return in;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      value.SetEl(i, j, v[i * 4 + j]);
  return in;
}

reader& operator>>(reader& in, MbName& value) {
  const std::size_t count = in.ReadCOUNT();
  std::vector<SimpleName> names;
  // ReadCOUNT allows for one byte per element, but a name takes sizeof(SimpleName), so the limit
  // is tightened here before the loop.
  if (count > in.BytesLeft() / sizeof(SimpleName))
    in.setState(io::fail);  // more names than the bytes left can hold
  for (std::size_t i = 0; i < count && in.good(); ++i) {
    SimpleName n = 0;
    in >> n;
    names.push_back(n);
  }
  // A name cut short is not kept in part: on failure value becomes an empty-constructed MbName
  // instead of keeping its old content.
  value = in.good() ? MbName(std::move(names)) : MbName();
  return in;
}
