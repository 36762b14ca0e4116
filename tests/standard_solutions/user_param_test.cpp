// The user-parameter block of an applied solution: its byte layout for each
// version, its 16-bit form, and blocks that are cut short or damaged.
#include <gtest/gtest.h>

#include "standard_solutions/StandartSolutionRecords.h"
#include "stream_bytes.h"
#include "test_paths.h"

using stream_bytes::Builder;
using stream_bytes::Bytes;

namespace {

constexpr VERSION kMath = Math::DefaultMathVersion;
constexpr VERSION kMath16 = Math::FirstVersion32bit - 1;

// Sets the process default versions for one test.
class DefaultVersions {
public:
  DefaultVersions(VERSION math, VERSION app) : m_previous(VersionContainer::defaultVersionContainer()) {
    VersionContainer::SetDefaultVersion(VersionContainer(math, app));
  }
  ~DefaultVersions() { VersionContainer::SetDefaultVersion(m_previous); }

private:
  VersionContainer m_previous;
};

// The full name is an existing file, so reading keeps it as it is.
std::string FullName() { return test_paths::Zelkor().string(); }

StandartSolParam Filled() {
  StandartSolParam p;
  p.m_SolutionLibName.SetFileName(L"Lib.zla");
  p.m_SolutionLibName.SetFullFileName(test_paths::Zelkor().wstring());
  p.m_FragmentName = L"Узел 1";
  p.m_rotationState = rs_state3;
  p.m_sectionSpcNum = 20;
  p.m_sectionSpcName = L"Детали";
  p.m_createSpcObj = true;
  p.m_rowName = L"Row A";
  return p;
}

StandartSolParam Other() {
  StandartSolParam p;
  p.m_rotationState = rs_state6;
  p.m_sectionSpcNum = 7;
  p.m_sectionSpcName = L"kept";
  p.m_createSpcObj = false;
  p.m_rowName = L"kept row";
  return p;
}

// The stream data of Filled() at a version, field by field.
Bytes Data(VERSION app, bool wide) {
  Builder b(wide);
  b.Text("Lib.zla").Text(FullName()).Text("Узел 1");
  if (app >= 23 && wide) b.U32(3);
  if (app >= 24) {
    if (wide) b.U32(20);
    b.Bool(true).Text("Детали");
  }
  if (app >= 25) b.Text("Row A");
  return b.bytes;
}

Bytes Written(const StandartSolParam& p) {
  Bytes bytes;
  ZelkorAppl::WriteUserParam(p, bytes);
  return bytes;
}

}  // namespace

TEST(UserParamBlock, EachVersionWritesItsFieldsAndReadsThemBack) {
  struct Case {
    VERSION app;
    bool rotation, section, row;
  } cases[] = {{22, false, false, false}, {23, true, false, false}, {24, true, true, false}, {25, true, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.app);
    DefaultVersions versions(kMath, c.app);
    const Bytes bytes = Written(Filled());
    EXPECT_EQ(bytes, stream_bytes::Block(c.app, kMath, stream_bytes::Image(kMath, c.app, Data(c.app, true))));

    StandartSolParam read = Other();
    ZelkorAppl::ReadUserParam(bytes, read);
    const StandartSolParam filled = Filled(), other = Other();
    EXPECT_EQ(read.m_SolutionLibName.GetFileName(), L"Lib.zla");
    EXPECT_EQ(read.m_SolutionLibName.GetFullFileName(), filled.m_SolutionLibName.GetFullFileName());
    EXPECT_EQ(read.m_FragmentName, filled.m_FragmentName);
    // A field the version does not carry keeps the reader's value.
    EXPECT_EQ(read.m_rotationState, (c.rotation ? filled : other).m_rotationState);
    EXPECT_EQ(read.m_sectionSpcNum, (c.section ? filled : other).m_sectionSpcNum);
    EXPECT_EQ(read.m_sectionSpcName, (c.section ? filled : other).m_sectionSpcName);
    EXPECT_EQ(read.m_createSpcObj, (c.section ? filled : other).m_createSpcObj);
    EXPECT_EQ(read.m_rowName, (c.row ? filled : other).m_rowName);
  }
}

TEST(UserParamBlock, SixteenBitStreamLeavesOutTheWideNumbers) {
  DefaultVersions versions(kMath16, 25);
  const Bytes bytes = Written(Filled());
  EXPECT_EQ(bytes, stream_bytes::Block(25, kMath16, stream_bytes::Image(kMath16, 25, Data(25, false))));

  StandartSolParam read = Other();
  ZelkorAppl::ReadUserParam(bytes, read);
  EXPECT_EQ(read.m_rotationState, rs_state6);  // not in the stream
  EXPECT_EQ(read.m_sectionSpcNum, 7u);
  EXPECT_TRUE(read.m_createSpcObj);
  EXPECT_EQ(read.m_sectionSpcName, L"Детали");
  EXPECT_EQ(read.m_rowName, L"Row A");
}

TEST(UserParamBlock, HeaderAppendsAndTheMathVersionFieldIsNotUsed) {
  DefaultVersions versions(kMath, 25);
  Bytes bytes{0xAA};
  ZelkorAppl::WriteUserParam(Filled(), bytes);
  ASSERT_GT(bytes.size(), 17u);
  EXPECT_EQ(bytes[0], 0xAA);  // appended, not replaced
  bytes.erase(bytes.begin());
  for (std::size_t i = 4; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;

  bytes[12] = bytes[13] = bytes[14] = bytes[15] = 0;  // a math version of 0 in the header
  StandartSolParam read;
  ZelkorAppl::ReadUserParam(bytes, read);
  EXPECT_EQ(read, Filled());
}

// Whatever is wrong with a block, reading it changes nothing.
TEST(UserParamBlock, DamagedBlocksChangeNothing) {
  DefaultVersions versions(kMath, 25);
  const Bytes good = Written(Filled());
  std::vector<std::pair<std::string, Bytes>> damaged;
  // Every prefix of the block (the header's length no longer matches; the
  // shortest ones do not even hold a header).
  for (std::size_t n = 0; n < good.size(); ++n) damaged.emplace_back("prefix " + std::to_string(n), Bytes(good.begin(), good.begin() + n));
  // Every prefix of the stream data in a block whose header and image are
  // consistent: the stream itself ends early.
  const Bytes data = Data(25, true);
  for (std::size_t n = 0; n < data.size(); ++n)
    damaged.emplace_back("data prefix " + std::to_string(n),
                         stream_bytes::Block(25, kMath, stream_bytes::Image(kMath, 25, Bytes(data.begin(), data.begin() + n))));
  // A length one byte more than the image holds; a length that wraps to the size in 32 bits.
  Bytes longer = good;
  longer[8] += 1;
  damaged.emplace_back("length one more", longer);
  Bytes wrapping = good;
  const std::uint32_t wrap = static_cast<std::uint32_t>(good.size() - 16) + 0xFFFFFFF0u;  // wraps past 2^32
  for (int i = 0; i < 4; ++i) wrapping[8 + i] = static_cast<std::uint8_t>(wrap >> (8 * i));
  damaged.emplace_back("wrapping length", wrapping);
  // A text count of 2^31 in the stream; a text tag that is no text.
  Builder huge;
  huge.U8(2).U32(0x80000000u);
  damaged.emplace_back("count 2^31", stream_bytes::Block(25, kMath, stream_bytes::Image(kMath, 25, huge.bytes)));
  Builder badTag;
  badTag.U8(9).U32(1).U8('x');
  damaged.emplace_back("bad text tag", stream_bytes::Block(25, kMath, stream_bytes::Image(kMath, 25, badTag.bytes)));
  Bytes badImage = good;
  badImage[16] = 'X';  // not a kernel image
  damaged.emplace_back("bad image", badImage);

  for (const auto& [what, bytes] : damaged) {
    SCOPED_TRACE(what);
    StandartSolParam read = Other();
    ZelkorAppl::ReadUserParam(bytes, read);
    EXPECT_EQ(read, Other());
  }
}

TEST(BaseObjectRecord, EqualityComparesBodiesRolesIndicesAndHintsExactly) {
  StandartSolutionBaseObject a{IBodyPtr(), ssbt_beam, L"Beam", 1};
  StandartSolutionBaseObject b = a;
  EXPECT_TRUE(a == b);
  b.userHint = L"beam";
  EXPECT_FALSE(a == b);
  b = a;
  b.sameIndex = 0;
  EXPECT_FALSE(a == b);
  b = a;
  b.objTyp = ssbt_pillar;
  EXPECT_FALSE(a == b);
}
