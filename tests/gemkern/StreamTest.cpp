// Versioned binary streams: round trips, versions, and hostile buffers.

#include <gemkern/Stream.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Restores the process's default versions when a test changed them.
class DefaultVersionsGuard {
public:
  // Takes the copy before the test changes anything. The destructor puts it back even when a
  // failed ASSERT leaves the test early, so later tests in the same process see the usual
  // defaults.
  DefaultVersionsGuard() : m_saved(VersionContainer::defaultVersionContainer()) {}
  ~DefaultVersionsGuard() { VersionContainer::SetDefaultVersion(m_saved); }

private:
  VersionContainer m_saved;
};

// One field for each kind of value sent through the streams. The plain fields start at zero or
// empty, so one that was never read differs from the sample.
struct Record {
  bool flag = false;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int32_t i32 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::wstring text;
  std::wstring latin;
  std::wstring literal;
  std::vector<std::uint8_t> bytes;
  MbCartPoint p2;
  MbVector v2;
  MbCartPoint3D p3;
  MbVector3D v3;
  MbAxis3D axis;
  MbPlacement place2;
  MbPlacement3D place3;
  MbMatrix m2;
  MbMatrix3D m3;
  MbName name;
};

// Leaves literal empty, because Write sends a fixed string for it and the round trip compares it
// with that string.
Record SampleRecord() {
  Record r;
  r.flag = true;
  r.i16 = -12345;
  r.u16 = 54321;
  r.i32 = -2000000000;
  // Above the largest signed 32-bit value, 2147483647, so a read through a signed type would not
  // give it back.
  r.u32 = 4000000000u;
  r.i64 = std::numeric_limits<std::int64_t>::min();
  // Eight different bytes, so a swapped byte order changes the value.
  r.u64 = 0x0123456789ABCDEFull;
  r.f = 1.5f;
  // Has no exact binary form, so it only comes back equal if the full double is kept.
  r.d = -0.1;
  // Mixes Cyrillic, an accented letter and a character above U+FFFF, which takes two units where
  // wchar_t has 16 bits.
  r.text = L"Балка \u00e9 \U0001F600 end";
  r.latin = L"Stahl \u00fc";
  r.bytes = {0, 1, 2, 255};
  r.p2 = {1.25, -2.5};
  r.v2 = {0.0, -1.0};
  r.p3 = {1, 2, 3};
  r.v3 = {-4, 5, -6};
  r.axis = MbAxis3D(MbCartPoint3D(1, 1, 1), MbVector3D(0, 1, 1));
  r.place2 = MbPlacement(MbCartPoint(3, 4), 0.5);
  r.place3 = MbPlacement3D(MbCartPoint3D(7, 8, 9), MbVector3D(0, 1, 0), MbVector3D(1, 0, 1));
  r.m2 = MbMatrix::Rotation(MbCartPoint(1, 2), 0.3);
  r.m3 = MbMatrix3D::Rotation(MbAxis3D(MbCartPoint3D(1, 0, 0), MbVector3D(1, 2, 3)), 1.1);
  r.name = MbName(std::vector<SimpleName>{7, 0xFFFFFFFFu, 3});
  return r;
}

// The order here is the format. Plain values are stored without a name or type, so Read must take
// the fields in this same order, and a change in one needs the same change in the other.
void Write(writer& out, const Record& r) {
  out << r.flag << r.i16 << r.u16 << r.i32 << r.u32 << r.i64 << r.u64 << r.f << r.d;
  out << r.text;
  // The flag selects single-byte text, which the sample's u with umlaut (0xFC) still fits.
  out.WriteTCHAR(r.latin, true);
  out << L"literal";
  out << r.bytes << r.p2 << r.v2 << r.p3 << r.v3 << r.axis << r.place2 << r.place3 << r.m2 << r.m3 << r.name;
}

// Does not look at the stream state between fields. Callers must check good() afterwards, and the
// truncation test relies on this running to the end after a failed read.
void Read(reader& in, Record& r) {
  in >> r.flag >> r.i16 >> r.u16 >> r.i32 >> r.u32 >> r.i64 >> r.u64 >> r.f >> r.d >> r.text >> r.latin >> r.literal;
  in >> r.bytes >> r.p2 >> r.v2 >> r.p3 >> r.v3 >> r.axis >> r.place2 >> r.place3 >> r.m2 >> r.m3 >> r.name;
}

membuf WrittenBuffer(const Record& r) {
  membuf buf;
  auto out = writer::CreateMemWriter(buf, io::out);
  // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot be used in a
  // function that returns one.
  EXPECT_TRUE(out);
  Write(*out, r);
  EXPECT_TRUE(out->good());
  return buf;
}

TEST(Stream, RoundTripOfEveryType) {
  const Record written = SampleRecord();
  membuf source = WrittenBuffer(written);
  membuf loaded;
  // Goes through the memory image, so the header with versions and data length is tested along
  // with the fields.
  ASSERT_TRUE(loaded.fromMemory(source.toMemory()));
  auto in = reader::CreateMemReader(loaded, io::in);
  ASSERT_TRUE(in);
  Record r;
  Read(*in, r);
  ASSERT_TRUE(in->good());
  // Nothing may remain: leftover bytes would mean that Read takes less than Write puts out.
  EXPECT_EQ(in->BytesLeft(), 0u);
  EXPECT_EQ(r.flag, written.flag);
  EXPECT_EQ(r.i16, written.i16);
  EXPECT_EQ(r.u16, written.u16);
  EXPECT_EQ(r.i32, written.i32);
  EXPECT_EQ(r.u32, written.u32);
  EXPECT_EQ(r.i64, written.i64);
  EXPECT_EQ(r.u64, written.u64);
  EXPECT_EQ(r.f, written.f);
  EXPECT_EQ(r.d, written.d);
  EXPECT_EQ(r.text, written.text);
  EXPECT_EQ(r.latin, written.latin);
  EXPECT_EQ(r.literal, L"literal");
  EXPECT_EQ(r.bytes, written.bytes);
  EXPECT_EQ(r.p2, written.p2);
  EXPECT_EQ(r.v2, written.v2);
  EXPECT_EQ(r.p3, written.p3);
  EXPECT_EQ(r.v3, written.v3);
  EXPECT_TRUE(r.axis.IsSame(written.axis, 1e-15));
  EXPECT_TRUE(r.place2.IsSame(written.place2, 1e-15));
  EXPECT_TRUE(r.place3.IsSame(written.place3, 1e-15));
  // Matrices must come back with no difference, while the axis and the placements above are
  // allowed 1e-15.
  EXPECT_TRUE(r.m2.IsSame(written.m2, 0.0));
  EXPECT_TRUE(r.m3.IsSame(written.m3, 0.0));
  EXPECT_EQ(r.name, written.name);
}

TEST(Stream, SingleByteTextReplacesWideCharacters) {
  membuf buf;
  auto out = writer::CreateMemWriter(buf, io::out);
  // U+00FF is the last character that fits in one byte; U+0416 does not, and is replaced by a
  // question mark.
  out->WriteTCHAR(L"a\u00ffb\u0416c", true);
  auto in = reader::CreateMemReader(buf, io::in);
  std::wstring text;
  EXPECT_TRUE(in->ReadTCHAR(text));
  EXPECT_EQ(text, L"a\u00ffb?c");
}

TEST(Stream, EveryTruncationOfTheDataFailsCleanly) {
  const Record written = SampleRecord();
  const membuf full = WrittenBuffer(written);
  const std::size_t length = full.GetData().size();
  for (std::size_t cut = 0; cut < length; ++cut) {
    membuf shortBuf = full;
    // Cuts the data inside the buffer, behind the image header, so it is the reader that meets the
    // early end and not fromMemory.
    shortBuf.Data().resize(cut);
    auto in = reader::CreateMemReader(shortBuf, io::in);
    Record r;
    Read(*in, r);
    // A cut may fall between two fields or inside one; either way the read of the whole record
    // must end in a failed state.
    EXPECT_FALSE(in->good()) << "cut at " << cut;
    EXPECT_NE(in->state() & (io::eof | io::fail), 0) << "cut at " << cut;
  }
}

TEST(Stream, EveryTruncationOfTheImageIsRefused) {
  const std::vector<std::uint8_t> image = WrittenBuffer(SampleRecord()).toMemory();
  for (std::size_t cut = 0; cut < image.size(); ++cut) {
    membuf buf;
    // Unlike the cut above, this one is refused on loading: the buffer stays empty and is marked
    // as not good.
    EXPECT_FALSE(buf.fromMemory(image.data(), cut)) << "cut at " << cut;
    EXPECT_FALSE(buf.good());
    EXPECT_TRUE(buf.GetData().empty());
    auto in = reader::CreateMemReader(buf, io::in);
    // Starts at 7 to show that a failed read sets the number to zero. The bad state passes from
    // the buffer to the reader made on it.
    std::int32_t v = 7;
    *in >> v;
    EXPECT_EQ(v, 0);
    EXPECT_NE(in->state() & io::bad, 0);
  }
  membuf longer;
  std::vector<std::uint8_t> extra = image;
  // One byte too many is refused as well, so the stated length must match the image exactly.
  extra.push_back(0);
  EXPECT_FALSE(longer.fromMemory(extra));
}

TEST(Stream, CorruptImageHeadersAreRefused) {
  const std::vector<std::uint8_t> image = WrittenBuffer(SampleRecord()).toMemory();
  struct Case { const char* what; std::size_t offset; std::uint8_t value; };
  // Offsets follow the header: four bytes of magic, a four-byte version count, four bytes per
  // version and then the data length. With two versions the length starts at 8 + 4 * 2 = 16.
  // Numbers are stored low byte first, so offset 7 changes the top byte of the count and offset 16
  // + 7 that of the length.
  const Case cases[] = {
      {"magic", 0, 'X'},
      {"zero version count", 4, 0},
      {"huge version count", 7, 0x7F},
      {"data length too large", 8 + 4 * 2 + 7, 0x40},
      {"data length too small", 8 + 4 * 2, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bad = image;
    bad[c.offset] = c.value;
    membuf buf;
    EXPECT_FALSE(buf.fromMemory(bad)) << c.what;
  }
  membuf none;
  EXPECT_FALSE(none.fromMemory(nullptr, 10));
}

// Builds a buffer from raw data bytes, to feed readers with hostile content.
membuf RawBuffer(const std::vector<std::uint8_t>& data) {
  // Fills the data directly, without an image header. A new buffer takes the default versions, so
  // counts in these bytes are four bytes wide.
  membuf buf;
  buf.Data() = data;
  return buf;
}

TEST(Stream, HostileCountsAndTextFailWithoutAllocating) {
  struct Case { const char* what; std::vector<std::uint8_t> data; };
  // The second row is the boundary case: it promises four bytes and holds three. The first would
  // need about 4 GB if the count were believed before being compared with the bytes left.
  const Case cases[] = {
      {"byte vector count 4e9", {0x00, 0x28, 0x6B, 0xEE, 1, 2, 3}},
      {"byte vector count one past the end", {4, 0, 0, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    membuf buf = RawBuffer(c.data);
    auto in = reader::CreateMemReader(buf, io::in);
    // Starts with an element, so the test sees that a failed read empties the vector and does not
    // just leave it alone.
    std::vector<std::uint8_t> bytes{9};
    *in >> bytes;
    EXPECT_FALSE(in->good()) << c.what;
    EXPECT_TRUE(bytes.empty()) << c.what;
  }

  struct TextCase { const char* what; std::vector<std::uint8_t> data; };
  // A row is a tag byte, a four-byte length with the low byte first, and then the text bytes. The
  // last row ends right after the tag.
  const TextCase texts[] = {
      {"unknown tag", {9, 1, 0, 0, 0, 'a'}},
      {"length past the end", {2, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
      {"broken UTF-8 sequence", {2, 2, 0, 0, 0, 0xC3, 'a'}},
      {"overlong UTF-8", {2, 2, 0, 0, 0, 0xC0, 0x80}},
      {"UTF-8 surrogate", {2, 3, 0, 0, 0, 0xED, 0xA0, 0x80}},
      {"no length", {2}},
  };
  for (const TextCase& c : texts) {
    membuf buf = RawBuffer(c.data);
    auto in = reader::CreateMemReader(buf, io::in);
    std::wstring text = L"old";
    EXPECT_FALSE(in->ReadTCHAR(text)) << c.what;
    EXPECT_TRUE(text.empty()) << c.what;
    EXPECT_FALSE(in->good()) << c.what;
  }

  // A name whose count promises more names than there are bytes.
  membuf names = RawBuffer({0xFF, 0xFF, 0, 0, 1, 0, 0, 0});
  // The count is 65535 but only four bytes follow, enough for a single name.
  auto in = reader::CreateMemReader(names, io::in);
  MbName name(5);
  *in >> name;
  EXPECT_FALSE(in->good());
  EXPECT_TRUE(name.IsEmpty());
}

TEST(Stream, NonFiniteOrAxislessGeometryIsRefused) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  {
    membuf buf;
    auto out = writer::CreateMemWriter(buf, io::out);
    *out << 1.0 << nan << 3.0;
    auto in = reader::CreateMemReader(buf, io::in);
    // The first coordinate read is a valid 1.0, yet the point must keep (9, 9, 9): it is replaced
    // as a whole or not at all.
    MbCartPoint3D p(9, 9, 9);
    *in >> p;
    EXPECT_FALSE(in->good());
    EXPECT_EQ(p, MbCartPoint3D(9, 9, 9));
  }
  {
    membuf buf;
    auto out = writer::CreateMemWriter(buf, io::out);
    *out << MbCartPoint3D(1, 2, 3) << MbVector3D(0, 0, 0) << MbVector3D(0, 1, 0) << MbVector3D(inf, 0, 1);
    auto in = reader::CreateMemReader(buf, io::in);
    // Refused input leaves the placement at its default, although the origin that came first was
    // valid.
    MbPlacement3D place;
    *in >> place;
    EXPECT_FALSE(in->good());
    EXPECT_TRUE(place.IsSame(MbPlacement3D()));
  }
  {
    membuf buf;
    auto out = writer::CreateMemWriter(buf, io::out);
    *out << MbCartPoint3D(1, 2, 3) << MbVector3D(0, 0, 0) << MbVector3D(0, 1, 0) << MbVector3D(0, 0, 1);
    auto in = reader::CreateMemReader(buf, io::in);
    // Here the numbers are finite, so a check for NaN and infinity alone would let this through;
    // the length of the axis has to be checked too.
    MbPlacement3D place;
    *in >> place;  // zero X axis
    EXPECT_FALSE(in->good());
  }
}

TEST(Stream, ModesDecideWhatCanBeCreated) {
  membuf buf;
  // A writer needs the out mode and a reader the in mode; otherwise the factory returns null.
  EXPECT_FALSE(writer::CreateMemWriter(buf, io::in));
  EXPECT_FALSE(reader::CreateMemReader(buf, io::out));
  buf.Data() = {1, 2, 3};
  auto out = writer::CreateMemWriter(buf, io::out);  // starts the buffer afresh
  EXPECT_TRUE(buf.GetData().empty());
}

TEST(Versions, DefaultContainerCanBeChangedAndRestored) {
  // Needed because the default versions belong to the whole process and are changed below.
  DefaultVersionsGuard guard;
  const VersionContainer start = VersionContainer::defaultVersionContainer();
  EXPECT_EQ(start.MathVersion(), Math::DefaultMathVersion);
  EXPECT_EQ(start.AppVersion(), VersionContainer::CurrentAppVersion);

  VersionContainer changed = start;
  changed.SetVersion(VersionContainer::AppIndex, 25);
  VersionContainer::SetDefaultVersion(changed);
  // The default is taken when a buffer is made, so only buffers created after the change see 25.
  EXPECT_EQ(membuf().AppVersion(), 25u);  // new buffers take the default

  VersionContainer::SetDefaultVersion(start);
  EXPECT_EQ(membuf().AppVersion(), VersionContainer::CurrentAppVersion);

  VersionContainer grown;
  // Setting index 5 grows the container to six entries and the skipped ones read as 0. An index
  // past the end also reads as 0, but setting index MaxCount is refused.
  EXPECT_TRUE(grown.SetVersion(5, 77));
  EXPECT_EQ(grown.Count(), 6u);
  EXPECT_EQ(grown.GetVersion(4), 0u);
  EXPECT_EQ(grown.GetVersion(99), 0u);
  EXPECT_FALSE(grown.SetVersion(VersionContainer::MaxCount, 1));
}

TEST(Versions, ImageCarriesTheWritersVersionsAndReadersCanOverride) {
  membuf buf;
  auto out = writer::CreateMemWriter(buf, io::out);
  VersionContainer v(Math::DefaultMathVersion, 23);
  v.SetVersion(2, 1234);
  // Set before the first value is written, since the version also decides how counts and flags are
  // laid out.
  out->SetVersionsContainer(v);
  *out << std::int32_t(5);
  membuf loaded;
  ASSERT_TRUE(loaded.fromMemory(buf.toMemory()));
  EXPECT_EQ(loaded.GetVersionsContainer(), v);
  auto in = reader::CreateMemReader(loaded, io::in);
  EXPECT_EQ(in->AppVersion(), 23u);
  // Replaces the versions that came with the image, for this reader.
  in->SetVersionsContainer(VersionContainer(Math::DefaultMathVersion, 25));
  EXPECT_EQ(in->AppVersion(), 25u);
}

TEST(Versions, SixteenBitStreamsUseShortCountsAndFlags) {
  const VersionContainer old(0x00FF0000u, 20);
  ASSERT_TRUE(IsVersion16bit(old.MathVersion()));
  ASSERT_FALSE(IsVersion16bit(Math::DefaultMathVersion));
  membuf buf;
  auto out = writer::CreateMemWriter(buf, io::out);
  out->SetVersionsContainer(old);
  out->WriteCOUNT(1);
  *out << true;
  // Both the count and the flag take two bytes here, low byte first.
  EXPECT_EQ(buf.GetData(), (std::vector<std::uint8_t>{1, 0, 1, 0}));
  // The limit is 65535. Nothing is written on failure, so the buffer keeps its four bytes, which
  // can still be read below.
  out->WriteCOUNT(70000);  // does not fit 16 bits
  EXPECT_FALSE(out->good());
  EXPECT_EQ(buf.GetData().size(), 4u);

  membuf copy = buf;
  auto in = reader::CreateMemReader(copy, io::in);
  EXPECT_EQ(in->ReadCOUNT(), 1u);
  bool flag = false;
  *in >> flag;
  EXPECT_TRUE(flag);
  EXPECT_TRUE(in->good());

  // The version mark says a field was left out; the stream goes on.
  in->setState(io::outOfVersion);
  // The good() check does not count outOfVersion as an error, though state() keeps the mark.
  EXPECT_TRUE(in->good());
  EXPECT_EQ(in->state(), io::outOfVersion);
}

TEST(Versions, LayoutOfThirtyTwoBitValues) {
  membuf buf;
  auto out = writer::CreateMemWriter(buf, io::out);
  out->WriteCOUNT(2);
  *out << std::uint32_t(0x01020304) << false << 1.0;
  // Count and integer take four bytes each, low byte first; the flag takes one byte, against two
  // in a 16-bit stream; the double takes eight, ending in 0xF0, 0x3F for 1.0. That makes 17 bytes.
  EXPECT_EQ(buf.GetData(), (std::vector<std::uint8_t>{2, 0, 0, 0, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
}

} // namespace
