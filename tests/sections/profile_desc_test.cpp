// Section descriptors: defaults by section kind, standard dimensions and the
// XML text they are stored as.
#include <gtest/gtest.h>

#include <cmath>

#include "IFC/ProfileDesc.h"

using namespace aecmath;

namespace {

// The text is filled beforehand to show that save overwrites it and does not append.
std::wstring SaveText(const IProfileDesc& desc) {
  std::wstring text = L"previous content";
  desc.save(text);
  return text;
}

struct DefaultCase {
  ImportProfileType type;
  const wchar_t* text;
};

}  // namespace

TEST(ProfileDesc, CreateDescGivesTheDefaultDescriptorOfEachKind) {
  // The exact text pins names, order and values of the attributes together. Circle and ellipse
  // share one class, so a circle is stored as an ellipse of equal width and depth, and its kind
  // cannot be told from the text.
  const DefaultCase cases[] = {
      {ImportProfileType::ushape,
       L"<ProfileUShapeDesc depth=\"400\" flangeWidth=\"300\" webThickness=\"100\" flangeThickness=\"100\" "
       L"filletRadius=\"0\" edgeRadius=\"0\" flangeSlope=\"0\" />\n"},
      {ImportProfileType::ishape,
       L"<ProfileIShapeDesc depth=\"400\" width=\"300\" webThickness=\"100\" flangeThickness=\"100\" "
       L"filletRadius=\"0\" flangeEdgeRadius=\"0\" flangeSlope=\"0\" />\n"},
      {ImportProfileType::lshape,
       L"<ProfileLShapeDesc depth=\"300\" width=\"300\" thickness=\"100\" filletRadius=\"0\" edgeRadius=\"0\" "
       L"legSlope=\"0\" />\n"},
      {ImportProfileType::tshape,
       L"<ProfileTShapeDesc depth=\"400\" flangeWidth=\"300\" webThickness=\"100\" flangeThickness=\"100\" "
       L"filletRadius=\"0\" flangeEdgeRadius=\"0\" webEdgeRadius=\"0\" webSlope=\"0\" flangeSlope=\"0\" />\n"},
      {ImportProfileType::cshape,
       L"<ProfileCShapeDesc depth=\"400\" width=\"300\" wallThickness=\"20\" girth=\"50\" "
       L"internalFilletRadius=\"0\" />\n"},
      {ImportProfileType::circle, L"<ProfileEllipseDesc width=\"300\" depth=\"300\" />\n"},
      {ImportProfileType::ellipse, L"<ProfileEllipseDesc width=\"300\" depth=\"300\" />\n"},
      {ImportProfileType::rectangle, L"<ProfileRectangleDesc width=\"300\" height=\"300\" />\n"},
      {ImportProfileType::rectangleHollow,
       L"<ProfileHollowRectangleDesc depth=\"300\" width=\"300\" wallThickness=\"50\" innerFilletRadius=\"0\" "
       L"outerFilletRadius=\"0\" />\n"},
      {ImportProfileType::circleHollow, L"<ProfileHollowCircleDesc radius=\"150\" wallThickness=\"50\" />\n"},
  };
  for (const auto& c : cases) {
    // Adds the kind's number to any failure message, as the loop would otherwise hide which case
    // failed.
    SCOPED_TRACE(static_cast<int>(c.type));
    const IProfileDescPtr desc = createDesc(c.type);
    ASSERT_TRUE(desc);
    EXPECT_EQ(SaveText(*desc), c.text);
  }
}

TEST(ProfileDesc, KindsWithoutDescriptorGiveNone) {
  // The result is an empty pointer and not a fallback descriptor, so callers must test it before
  // use. The numbers include values beyond the known kinds and a negative one.
  for (int kind : {0, 11, 12, 13, 14, 200, -1})
    EXPECT_FALSE(createDesc(static_cast<ImportProfileType>(kind))) << kind;
}

TEST(ProfileDesc, StandardDimensionsByClass) {
  struct Case {
    const char* name;
    IProfileDescPtr desc;
    double expected[5];  // height, width, flange, web, radius
  };
  // Not every class answers every dimension, and those it lacks are 0: the rectangle gives none at
  // all. A single wall or leg thickness answers for flange and web alike. Where there are several
  // radii, the fillet is given, and the outer one for the hollow rectangle.
  const Case cases[] = {
      {"rectangle", std::make_shared<ProfileRectangleDesc>(10, 20), {0, 0, 0, 0, 0}},
      {"ellipse", std::make_shared<ProfileEllipseDesc>(10, 20), {20, 10, 0, 0, 0}},
      {"hollow circle", std::make_shared<ProfileHollowCircleDesc>(10, 2), {20, 0, 0, 2, 0}},  // height: the diameter
      {"C shape", std::make_shared<ProfileCShapeDesc>(200, 80, 3, 20, 4), {200, 80, 3, 3, 4}},
      {"hollow rectangle", std::make_shared<ProfileHollowRectangleDesc>(100, 200, 6, 9, 12), {200, 100, 6, 6, 12}},
      {"I shape", std::make_shared<ProfileIShapeDesc>(100, 200, 5.2, 8.4, 9.5), {200, 100, 8.4, 5.2, 9.5}},
      {"T shape", std::make_shared<ProfileTShapeDesc>(200, 100, 5, 8, 9, 3, 2, 0.1, 0.2), {200, 100, 8, 5, 9}},
      {"U shape", std::make_shared<ProfileUShapeDesc>(200, 76, 5.2, 9, 9.5, 4, 0.1), {200, 76, 9, 5.2, 9.5}},
      {"L shape", std::make_shared<ProfileLShapeDesc>(63, 40, 5, 7, 2.3, 0), {63, 40, 5, 5, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dimension's number is the column in expected, so the two must keep the same order.
    for (int type = 0; type < 5; ++type)
      EXPECT_EQ(c.desc->GetSTDimensionValue(static_cast<STDimensionType>(type)), c.expected[type]) << type;
    // Numbers on either side of the valid range 0 to 4 give 0 instead of failing.
    EXPECT_EQ(c.desc->GetSTDimensionValue(static_cast<STDimensionType>(5)), 0.0);
    EXPECT_EQ(c.desc->GetSTDimensionValue(static_cast<STDimensionType>(-1)), 0.0);
  }
}

TEST(ProfileDesc, EveryClassReadsBackWhatItWrote) {
  // Values such as 1.0 / 3 have no short decimal form, so they come back unchanged only if enough
  // digits are written.
  const IProfileDescPtr written[] = {
      std::make_shared<ProfileRectangleDesc>(0.1, 1.0 / 3),
      std::make_shared<ProfileHollowRectangleDesc>(120.5, 80.25, 4, 1.0 / 3, 8),
      std::make_shared<ProfileEllipseDesc>(60.3, 30.15),
      std::make_shared<ProfileHollowCircleDesc>(57, 3.5),
      std::make_shared<ProfileIShapeDesc>(100, 200, 5.2, 8.4, 9.5),
      std::make_shared<ProfileTShapeDesc>(200, 100, 5, 8, 9, 3, 2.5, 0.0175, 0.1),
      std::make_shared<ProfileUShapeDesc>(200, 76, 5.2, 9, 9.5, 4, 0.1),
      std::make_shared<ProfileLShapeDesc>(63, 40, 5, 7, 2.3, 1e-3),
      std::make_shared<ProfileCShapeDesc>(200, 80, 3, 20, 4.5),
  };
  // Paired with written by index, so both lists must keep the same order and length.
  const ImportProfileType kinds[] = {
      ImportProfileType::rectangle, ImportProfileType::rectangleHollow, ImportProfileType::ellipse,
      ImportProfileType::circleHollow, ImportProfileType::ishape, ImportProfileType::tshape,
      ImportProfileType::ushape, ImportProfileType::lshape, ImportProfileType::cshape};
  for (std::size_t k = 0; k < std::size(kinds); ++k) {
    const std::wstring text = SaveText(*written[k]);
    // Each wide character is cut to one byte for the message, which loses nothing because these
    // texts are plain ASCII.
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    // The reader starts with the defaults of its kind, which differ from the values written, so a
    // skipped attribute would show up in the second text.
    const IProfileDescPtr read = createDesc(kinds[k]);
    ASSERT_TRUE(read->load(text));
    // Comparing texts cannot reveal a member that save leaves out. For the T shape the next test
    // looks at the members themselves.
    EXPECT_EQ(SaveText(*read), text);
  }
}

TEST(ProfileDesc, TShapeKeepsEveryMemberThroughItsText) {
  // The nine values all differ, so two attributes swapped in both save and load would still be
  // caught by the checks on the members.
  const ProfileTShapeDesc written(200, 100, 5, 8, 9, 3, 2.5, 0.0175, 0.1);
  // Starting from zeros, each expected value can only have come from the text.
  ProfileTShapeDesc read(0, 0, 0, 0, 0, 0, 0, 0, 0);
  ASSERT_TRUE(read.load(SaveText(written)));
  EXPECT_EQ(read.depth, 200);
  EXPECT_EQ(read.flangeWidth, 100);
  EXPECT_EQ(read.webThickness, 5);
  EXPECT_EQ(read.flangeThickness, 8);
  EXPECT_EQ(read.filletRadius, 9);
  EXPECT_EQ(read.flangeEdgeRadius, 3);
  EXPECT_EQ(read.webEdgeRadius, 2.5);
  EXPECT_EQ(read.webSlope, 0.0175);
  EXPECT_EQ(read.flangeSlope, 0.1);
}

TEST(ProfileDesc, MissingOrUnreadableAttributesReadAsZero) {
  // The members start non-zero, so the zeros below come from load: an attribute that is absent
  // resets its member and does not keep the old value.
  ProfileIShapeDesc desc(1, 2, 3, 4, 5);
  ASSERT_TRUE(desc.load(L"<ProfileIShapeDesc depth=\"400\" width=\"300\" />"));
  EXPECT_EQ(desc.depth, 400);
  EXPECT_EQ(desc.width, 300);
  EXPECT_EQ(desc.webThickness, 0);
  EXPECT_EQ(desc.flangeThickness, 0);
  EXPECT_EQ(desc.filletRadius, 0);

  // "1e999" overflows a double, and "nan" and "-inf" are not finite; all of them read as 0, like
  // the plain word. One bad attribute spoils neither the load nor its neighbour, as the 7.5 shows.
  ASSERT_TRUE(desc.load(L"<ProfileIShapeDesc depth=\"abc\" width=\"nan\" webThickness=\"1e999\" "
                        L"flangeThickness=\"7.5\" filletRadius=\"-inf\" />"));
  EXPECT_EQ(desc.depth, 0);
  EXPECT_EQ(desc.width, 0);
  EXPECT_EQ(desc.webThickness, 0);
  EXPECT_EQ(desc.flangeThickness, 7.5);
  EXPECT_EQ(desc.filletRadius, 0);
}

TEST(ProfileDesc, TextOfAnotherClassIsReadByAttributeName) {
  ProfileEllipseDesc ellipse(1, 2);
  // The element's name is not checked. Only "width" exists in both classes; "height" is ignored,
  // and the missing "depth" turns the 2 into 0.
  ASSERT_TRUE(ellipse.load(L"<ProfileRectangleDesc width=\"40\" height=\"60\" />\n"));
  EXPECT_EQ(ellipse.width, 40);
  EXPECT_EQ(ellipse.depth, 0);
}

TEST(ProfileDesc, TextWithoutElementOrMalformedLeavesTheDescriptorAlone) {
  // None of these holds a complete element. In the last two, depth="5" stands before the error, so
  // values may be taken over only after the whole text has parsed.
  const wchar_t* texts[] = {
      L"",
      L"   \n",
      L"just words",
      L"<!-- only a comment -->",
      L"<ProfileUShapeDesc depth=\"5\" flangeWidth=\"6\"",
      L"<ProfileUShapeDesc depth=\"5\"><inner></ProfileUShapeDesc>",
  };
  for (const wchar_t* text : texts) {
    SCOPED_TRACE(std::string(text, text + std::wcslen(text)));
    const IProfileDescPtr desc = createDesc(ImportProfileType::ushape);
    EXPECT_FALSE(desc->load(text));
    // 400 and 300 are the defaults of createDesc, so neither the 5 from the text nor a reset to 0
    // has reached the descriptor.
    EXPECT_EQ(desc->GetSTDimensionValue(stdt_heigth), 400);
    EXPECT_EQ(desc->GetSTDimensionValue(stdt_width), 300);
  }
}
