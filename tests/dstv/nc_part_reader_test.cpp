// Kind, profile code, section variables and header of a part.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <optional>

#include "DSTV/NCPartReader.h"

using namespace DSTV;

TEST(PartReaderKind, CatalogueCodesMapWithoutRegardToCase) {
  const std::pair<const wchar_t*, ProfileType> cases[] = {
      {L"I", ncpt_I},   {L"is", ncpt_I},  {L"L", ncpt_L},    {L"ls", ncpt_L},      {L"LU", ncpt_L},
      {L"lsu", ncpt_L}, {L"U", ncpt_U},   {L"Us", ncpt_U},   {L"T", ncpt_T},       {L"TS", ncpt_T},
      {L"c", ncpt_C},   {L"RP", ncpt_RU}, {L"rph", ncpt_RO}, {L"RecPH", ncpt_M},   {L"RECP", ncpt_unknown},
      {L"", ncpt_unknown}, {L"II", ncpt_unknown},
  };
  for (const auto& [code, kind] : cases) {
    EXPECT_EQ(ProfileTypeFromTarsaCode(code), kind) << std::string(code, code + std::wcslen(code));
  }
}

TEST(PartReaderKind, ImportedSectionsMapToKindsAndCodes) {
  struct Case {
    ImportProfileType type;
    ProfileType kind;
    const wchar_t* code;
  };
  const Case cases[] = {
      {ImportProfileType::ushape, ncpt_U, L"U"},        {ImportProfileType::ishape, ncpt_I, L"I"},
      {ImportProfileType::lshape, ncpt_L, L"L"},        {ImportProfileType::tshape, ncpt_T, L"T"},
      {ImportProfileType::cshape, ncpt_C, L"C"},        {ImportProfileType::circle, ncpt_RU, L"RU"},
      {ImportProfileType::ellipse, ncpt_unknown, L""},  {ImportProfileType::rectangle, ncpt_B, L"B"},
      {ImportProfileType::rectangleHollow, ncpt_M, L"M"}, {ImportProfileType::circleHollow, ncpt_RO, L"RO"},
      {ImportProfileType::arbitraryClosed, ncpt_unknown, L""}, {ImportProfileType::unknown, ncpt_unknown, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProfileTypeFromImportType(c.type), c.kind) << static_cast<int>(c.type);
    EXPECT_EQ(GetProfileCode(ProfileTypeFromImportType(c.type)), c.code);
  }
  EXPECT_EQ(GetProfileCode(ncpt_B), L"B");
  EXPECT_EQ(GetProfileCode(ncpt_SO), L"SO");  // a special section (a hull bulb flat)
}

TEST(PartReaderKind, SectionVariablesDependOnTheKind) {
  struct Case {
    ProfileType kind;
    const wchar_t* names[5];  // height, width, flange, web, radius
  };
  const Case cases[] = {
      {ncpt_I, {L"h", L"b", L"tg", L"ts", L"r"}},
      {ncpt_L, {L"b", L"c", L"tg", L"tg", L"r"}},
      {ncpt_M, {L"h", L"b", L"ts", L"ts", L"r"}},
  };
  for (const Case& c : cases) {
    for (int type = stdt_heigth; type <= stdt_radius; ++type) {
      EXPECT_EQ(GetTarsaVariableName(static_cast<STDimensionType>(type), c.kind), c.names[type]) << c.kind << type;
    }
  }
}

namespace {

PartHeaderSource IBeamSource() {
  PartHeaderSource source;
  source.order = L"A-17";
  source.designation = L"P12";
  source.phase = L"2";
  source.objectName = L"20Б1";
  source.materialName = L"С255";
  source.quantity = 3;
  source.sectionDesignation = L"Двутавр 20Б1 ГОСТ 26020-83";
  source.texts = {L"t1", L"", L"", L"t4"};
  source.kind = ncpt_I;
  source.dimensions = {200, 100, 8.5, 5.6, 12};
  source.length = 6000;
  source.plateLength = 1;  // ignored for profiles
  source.sectionPerimeter = 775.6;
  source.weightByMeter = 22.4;
  return source;
}

}  // namespace

TEST(PartReaderHeader, ProfileHeaderFromItsSection) {
  ST_Data st;
  FillSTData(IBeamSource(), false, st);
  EXPECT_EQ(st.OrderIdentification, L"A-17");
  EXPECT_EQ(st.DrawingIdentification, L"P12");
  EXPECT_EQ(st.PieceIdentification, L"P12");
  EXPECT_EQ(st.PhaseIdentification, L"2");
  EXPECT_EQ(st.SteelQuality, L"20Б1");
  EXPECT_EQ(st.Profile, L"Двутавр 20Б1 ГОСТ 26020-83");
  EXPECT_EQ(st.QuantityOfPieces, 3);
  EXPECT_EQ(st.CodeProfile, L"I");
  EXPECT_EQ(st.Length, 6000);
  EXPECT_EQ(st.SawLength, 0);
  EXPECT_EQ(st.ProfileHeight, 200);
  EXPECT_EQ(st.FlangeWidth, 100);
  EXPECT_EQ(st.FlangeThickness, 8.5);
  EXPECT_EQ(st.WebThickness, 5.6);
  EXPECT_EQ(st.Radius, 12);
  EXPECT_EQ(st.WeightByMeter, 22.4);
  EXPECT_NEAR(st.PaintingSurfaceByMeter, 0.7756, 1e-12);
  EXPECT_EQ(st.TextInfoOnPiece_01, L"t1");
  EXPECT_EQ(st.TextInfoOnPiece_04, L"t4");

  FillSTData(IBeamSource(), true, st);
  EXPECT_EQ(st.SteelQuality, L"С255");
  EXPECT_EQ(st.Profile, L"Двутавр 20Б1 ГОСТ 26020-83");  // the section, whatever the steel grade
  PartHeaderSource noMaterial = IBeamSource();
  noMaterial.materialName.reset();
  FillSTData(noMaterial, true, st);
  EXPECT_EQ(st.SteelQuality, L"20Б1");
}

// A stored quantity is a whole number up to the bill's most, an integer or a
// double; anything else orders no number of pieces (it was cut to an
// integer, or taken as none and written as one piece).
TEST(PartReaderHeader, QuantityOfAStoredValue) {
  const struct {
    zkapi::PropertyValue stored;
    std::optional<std::int32_t> quantity;
  } cases[] = {
      {std::monostate{}, 0},
      {std::int32_t(4), 4},
      {std::int32_t(-5), -5},
      {std::int32_t(kMaxQuantity), kMaxQuantity},
      {std::int32_t(kMaxQuantity + 1), std::nullopt},
      {std::int32_t(2147483647), std::nullopt},
      {3.0, 3},
      {2.5, std::nullopt},
      {1e300, std::nullopt},
      {std::nan(""), std::nullopt},
      {std::wstring(L"12"), std::nullopt},
      {true, std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(QuantityOfValue(cases[i].stored), cases[i].quantity) << i;
}

// A quantity the document does not give (0) or that orders no piece becomes
// one piece; a given number stays.
TEST(PartReaderHeader, QuantityIsAtLeastOnePiece) {
  const struct {
    std::int32_t given, written;
  } cases[] = {{0, 1}, {-2, 1}, {1, 1}, {12, 12}};
  for (const auto& c : cases) {
    PartHeaderSource source = IBeamSource();
    source.quantity = c.given;
    ST_Data st;
    FillSTData(source, false, st);
    EXPECT_EQ(st.QuantityOfPieces, c.written) << c.given;
  }
}

TEST(PartReaderHeader, TSectionSwapsHeightAndWidth) {
  PartHeaderSource source = IBeamSource();
  source.kind = ncpt_T;
  source.dimensions = {100, 200, 10, 8, 6};
  ST_Data st;
  FillSTData(source, false, st);
  EXPECT_EQ(st.CodeProfile, L"T");
  EXPECT_EQ(st.ProfileHeight, 200);
  EXPECT_EQ(st.FlangeWidth, 100);
}

TEST(PartReaderHeader, PlateHeaderTakesThePlateSizes) {
  PartHeaderSource source = IBeamSource();
  source.kind = ncpt_B;
  source.plateLength = 400;
  source.plateWidth = 300;
  source.plateThickness = 12;
  ST_Data st;
  FillSTData(source, false, st);
  EXPECT_EQ(st.CodeProfile, L"B");
  EXPECT_EQ(st.Length, 400);
  EXPECT_EQ(st.ProfileHeight, 300);
  EXPECT_EQ(st.WebThickness, 12);
  for (double zero : {st.FlangeWidth, st.FlangeThickness, st.Radius, st.WeightByMeter, st.PaintingSurfaceByMeter}) {
    EXPECT_EQ(zero, 0);
  }
}

TEST(PartReaderMarking, ValuesAddTextByTheirDeclaredType) {
  struct Case {
    int type;  // 4 and 0: no value type of the library
    zkapi::PropertyValue value;
    const wchar_t* text;
  };
  const Case cases[] = {
      {3, std::wstring(L"A"), L"A"},     {1, std::int32_t(1), L"1"},      {1, std::int32_t(-17), L"-17"},
      {2, 2.5, L"2.50"},                 {2, -0.126, L"-0.13"},           {2, 1e6, L"1000000.00"},
      {1, 2.5, L""},                     {2, std::int32_t(3), L""},      {3, std::monostate(), L""},
      {3, true, L""},                    {4, std::wstring(L"x"), L""},   {0, std::int32_t(1), L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MarkingTextOfValue(static_cast<zkPropertyTypeEnum>(c.type), c.value), c.text) << c.type;
  }
}
