// Specific points as base-point values and references, and the framework's
// text, transform and stream-version helpers.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "gemkern/MbMatrix3D.h"
#include "enforcing_plates/EnforcePlateEditor.h"
#include "mardune/Converters.h"
#include "mardune/FileNameCreator.h"
#include "mardune/SharedBeltEditor.h"
#include "mardune/ZCSObjects.h"
#include "plates/BeltEditor.h"
#include "zkapi/host.h"

namespace dispatch_test {
namespace {

// ---- specific points and the base-point control

struct PointCase {
  SpecificPointType point;
  zkTablePointEnum table;
};

// The section grid as the table shows it: both directions agree.
const std::vector<PointCase> kGrid = {
    {sp_Fisrt, zkTPRightBottom},  {sp_Second, zkTPBottomCenter}, {sp_Third, zkTPLeftBottom},
    {sp_Fourth, zkTPRightCenter}, {sp_Fifth, zkTPCenter},        {sp_Sixth, zkTPLeftCenter},
    {sp_Seventh, zkTPRightUp},    {sp_Eighth, zkTPUpCenter},     {sp_Ninth, zkTPLeftUp},
};

TEST(BasePointConversion, TheNineGridPointsGoBothWays) {
  for (const auto& c : kGrid) {
    EXPECT_EQ(ConvertSpecificPointToBasePointControlValue(c.point), c.table) << c.point;
    EXPECT_EQ(ConvertBasePointControlValueToSpecificPoint(c.table), c.point) << c.table;
  }
}

TEST(BasePointConversion, WeightCentreShowsAsTheCentreWhichReadsBackAsTheFifthPoint) {
  EXPECT_EQ(ConvertSpecificPointToBasePointControlValue(sp_WeightCentre), zkTPCenter);
  EXPECT_EQ(ConvertBasePointControlValueToSpecificPoint(zkTPCenter), sp_Fifth);
}

TEST(BasePointConversion, ValuesWithoutCounterpartBecomeUnknownOrUndefined) {
  for (int value : {0, 11, -1, 42})
    EXPECT_EQ(ConvertSpecificPointToBasePointControlValue(static_cast<SpecificPointType>(value)), zkTPUndefined)
        << value;
  for (int value : {0, 10, -1, 42})
    EXPECT_EQ(ConvertBasePointControlValueToSpecificPoint(static_cast<zkTablePointEnum>(value)), sp_Unknown) << value;
}

TEST(ShapeReferences, RecordsTheObjectAndThePoint) {
  auto object = zkapi::MakeObject<zkhost::HostLayer>(3, L"L", 0);
  IAPIObjectPtr refObj(object);

  ShapeBaseReferencePtr base = CreateShapeBaseReference(refObj);
  EXPECT_EQ(base->m_refType, rt_base);
  EXPECT_TRUE(zkapi::SameObject(base->m_refObj, refObj));
  EXPECT_TRUE(base->m_name.IsEmpty());
  EXPECT_FALSE(dynamic_cast<ShapeSpecificPointReference*>(base.get()));
  EXPECT_FALSE(CreateShapeBaseReference(nullptr)->m_refObj);

  ShapeBaseReferencePtr point = CreateShapeSpecificPointReference(refObj, sp_Seventh, true);
  auto* specific = dynamic_cast<ShapeSpecificPointReference*>(point.get());
  ASSERT_NE(specific, nullptr);
  EXPECT_EQ(specific->m_refType, rt_specificPoint);
  EXPECT_EQ(specific->m_pointType, sp_Seventh);
  EXPECT_TRUE(specific->m_buttType);
  EXPECT_TRUE(zkapi::SameObject(specific->m_refObj, refObj));
  EXPECT_TRUE(specific->m_name.IsEmpty());
}

// ---- texts

struct TextCase {
  std::wstring in;
  std::wstring out;
};

TEST(FrameworkTexts, RemoveSpecSymbols) {
  const std::vector<TextCase> cases = {
      {L"A;B$dC$bD$E@/F", L"A/BCDE F"},
      {L"x@;y", L"x y"},  // ";" has become "/" before "@/" is replaced
      {L"$$d", L""},
      {L"$$$", L""},
      {L"plain", L"plain"},
      {L"", L""},
      {std::wstring(L"a;b\0c;d", 7), L"a/b"},  // the text ends at its first null
  };
  for (const auto& c : cases) {
    std::wstring text = c.in;
    ZelkorAppl::RemoveSpecSymbols(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// File names of exported parts by the rule: a part the name holds already is
// left out, and the name holds no blanks.
TEST(FrameworkTexts, FileNamesTakeEachPartOnceWithoutBlanks) {
  const struct {
    FileNameTypeEnum type;
    std::wstring designation, name, out;
  } cases[] = {
      {fnt_name_designation, L"Двутавр 20 ГОСТ 8239-89:1", L"Двутавр 20 ГОСТ 8239-89:1", L"Двутавр_20_ГОСТ_8239-89_1"},
      {fnt_name_designation, L"Beam:1 body 1", L"Beam:1", L"Beam_1_body_1"},
      {fnt_designation_name, L"Beam:1 body 1", L"Beam:1", L"Beam_1_body_1"},
      {fnt_designation_name, L"P12", L"P12", L"P12"},
      {fnt_name_designation, L"P12", L"P1", L"P1_P12"},  // a name that only begins the designation
      {fnt_name_designation, L"Beam 10 body 1", L"Beam 1", L"Beam_1_Beam_10_body_1"},
      {fnt_name_designation, L"P12", L"Beam 1", L"Beam_1_P12"},
      {fnt_designation_name, L"P12", L"Beam 1", L"P12_Beam_1"},
      {fnt_designation_name, L"", L"Beam", L"Beam"},
      {fnt_designation, L"a\tb\u00a0c", L"", L"a_b_c"},
      {fnt_name, L"", L"x/y:z", L"x_y_z"},
  };
  for (const auto& c : cases) {
    ZelkorFileNameCreator creator;
    creator.m_fileNameType = c.type;
    creator.m_visualDesignation = c.designation;
    creator.m_name = c.name;
    creator.CalcFileName();
    EXPECT_EQ(creator.m_fileName, c.out) << c.designation << " | " << c.name;
  }
}

TEST(FrameworkFileNames, ThicknessMaterialAndNameAreJoined) {
  static_assert(std::has_virtual_destructor_v<ZelkorFileNameCreator>);
  ZelkorFileNameCreator creator;
  creator.m_fileNameType = fnt_thick_material_name;
  creator.m_thick = L"10";
  creator.m_materialName = L"S355";
  creator.m_name = L"Plate 1";
  creator.m_designation = L"ignored";
  creator.CalcFileName();
  EXPECT_EQ(creator.m_fileName, L"10_S355_Plate_1");
}

// The editors' ZCS questions answer the default name whatever id they are
// asked about, and no editor works in a ship's hull.
TEST(FrameworkZcs, EditorsAnswerTheDefaultName) {
  static_assert(std::is_base_of_v<SharedBaseEnforcePlateEditor, BaseEnforcePlateEditor>);
  static_assert(std::is_base_of_v<SharedButtKneePlateEditor, ButtKneePlateEditor>);
  static_assert(std::is_base_of_v<SharedBeltEditor, BeltEditor>);
  struct Belt : SharedBeltEditor {
    IBeltObjectParamPtr GetWorkBeltObjectParam() override { return {}; }
    IBeltObjectParamPtr GetWorkBeltObjectParamByIndex(int) override { return {}; }
    std::size_t GetParamCount() const override { return 0; }
    std::wstring GetEndingsPath() override { return {}; }
    IZelkorDocument3DPtr GetBeltDocument() override { return {}; }
  } belt;
  SharedBaseEnforcePlateEditor plate;
  SharedButtKneePlateEditor buttKnee;
  for (const std::wstring id : {L"", L"Fr12", L"ZCS Object"}) {
    EXPECT_EQ(plate.GetZCSPLaneNameByID(id), L"ZCS Object");
    EXPECT_EQ(belt.GetZCSPLaneNameByID(id), L"ZCS Object");
    EXPECT_EQ(buttKnee.GetZCSObjNameByID(id), L"ZCS Object");
  }
  EXPECT_FALSE(belt.isShipEditor());
}

// A copy of a ZCS point copies the plane ids and offsets and shares the
// planes' geometry.
TEST(FrameworkZcs, ACoordinateCopySharesThePlanesGeometry) {
  RefPointUtils::ZCSCoordData point;
  point.planeX = {zcsEquipment::kot_frame, L"Fr12", RefItemSPtr(new RefItem()), zcsEquipment::Practical};
  point.planeY.objectID = L"WL3";
  point.offsetX = 150.0;
  point.offsetY = -20.0;
  const RefPointUtils::ZCSCoordData copy = point;
  EXPECT_EQ(copy.planeX.math.get(), point.planeX.math.get());
  EXPECT_EQ(point.planeX.math.use_count(), 2u);
  EXPECT_EQ(copy.planeX.objectType, zcsEquipment::kot_frame);
  EXPECT_EQ(copy.planeX.planesType, zcsEquipment::Practical);
  EXPECT_EQ(copy.planeX.objectID, L"Fr12");
  EXPECT_EQ(copy.planeY.objectID, L"WL3");
  EXPECT_EQ(copy.planeY.objectType, zcsEquipment::kot_unknown);
  EXPECT_EQ(copy.offsetX, 150.0);
  EXPECT_EQ(copy.offsetY, -20.0);
}

TEST(FrameworkTexts, ReplaceAll) {
  struct Case {
    std::wstring text, find, replacement, out;
  };
  const std::vector<Case> cases = {
      {L"aaa", L"a", L"aa", L"aaaaaa"},                                 // the replacement is not searched again
      {L"abc", L"", L"x", L"abc"},      {L"aaaa", L"aa", L"b", L"bb"},  // occurrences do not overlap
      {L"x-y-z", L"-", L"", L"xyz"},    {L"abab", L"ab", L"ba", L"baba"}, {L"", L"a", L"b", L""},
  };
  for (const auto& c : cases) {
    std::wstring text = c.text;
    ZelkorAppl::ReplaceAll(text, c.find, c.replacement);
    EXPECT_EQ(text, c.out) << c.text << " " << c.find;
  }
}

TEST(FrameworkTexts, CompareNoCase) {
  struct Case {
    std::wstring a, b;
    int sign;
  };
  // Cyrillic folds in the C locale too (the tests run in C.UTF-8; the program
  // may run in any).
  const std::vector<Case> cases = {
      {L"Abc", L"aBC", 0},
      {L"abc", L"ABD", -1},
      {L"abd", L"ABC", 1},
      {L"ab", L"abc", -1},
      {std::wstring(L"ab\0x", 4), L"AB", 0},
      {L"{fefe7046-9716-4e19-9ecc-6f9b95839984}", L"{FEFE7046-9716-4E19-9ECC-6F9B95839984}", 0},
      {L"\u041F\u0430\u0440\u0430\u043C\u0435\u0442\u0440\u044B", L"\u043F\u0410\u0420\u0410\u041C\u0415\u0422\u0420\u042B", 0},
      {L"\u0422\u0438\u043F\u043E\u0432\u043E\u0435", L"\u0422\u0418\u041F\u041E\u0412\u041E\u0415", 0},
      {L"\u0401\u0436", L"\u0451\u0416", 0},          // Ё outside the main block
      {L"\u00C9t\u00E9", L"\u00E9T\u00C9", 0},        // Latin-1
      {L"\u0430", L"\u0411", -1},                       // а before Б
      {L"\u00D7", L"\u00F7", -1},                       // × and ÷ are no letters
      {L"\u0411\u0435\u0442\u043E\u043D", L"\u0411\u0415\u0422\u041E\u041D\u0430", -1},
  };
  for (const auto& c : cases) {
    const int result = ZelkorAppl::CompareNoCase(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a.size() << " " << c.b.size();
    const int reverse = ZelkorAppl::CompareNoCase(c.b, c.a);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
  }
}

TEST(FrameworkTexts, TrimDouble) {
  const std::vector<TextCase> cases = {
      {L"100", L"100"}, {L"1.50", L"1.5"},    {L"3.", L"3"},    {L"-0.000", L"-0"}, {L".0", L""},
      {L"", L""},       {L"12.500", L"12.5"}, {L"2.000", L"2"}, {L"0.0", L"0"},     {L"1,50", L"1,50"},
  };
  for (const auto& c : cases) {
    std::wstring text = c.in;
    ZelkorAppl::TrimDouble(text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

// The point row of the panels: two decimals at most, no trailing zeros.
TEST(FrameworkTexts, CoordinatesText) {
  EXPECT_EQ(ZelkorAppl::CoordinatesText(MbCartPoint3D(200, 0, 10)), L"X = 200 Y = 0 Z = 10");
  EXPECT_EQ(ZelkorAppl::CoordinatesText(MbCartPoint3D(1.234, -2.5, 1e-4)), L"X = 1.23 Y = -2.5 Z = 0");
}

// The text beside the cursor: lines parted (and, when closed, ended) by a
// line break, 3 decimals, the access-key marks gone from names and all.
TEST(FrameworkTexts, CursorText) {
  EXPECT_EQ(ZelkorAppl::CursorText({{L"Offset &1", 70.0}, {L"Offset 2", 0.12345}}, false),
            L"Offset 1 = 70\nOffset 2 = 0.123");
  EXPECT_EQ(ZelkorAppl::CursorText({{L"Length", 1000.5}}, true), L"Length = 1000.5\n");
  EXPECT_EQ(ZelkorAppl::CursorText({}, true), L"");
}

// ---- transforms and stream versions

TEST(FrameworkTransforms, NothingMovesWithoutADocumentOrAPart) {
  auto document = zkapi::MakeObject<zkhost::HostDocument3D>();
  IZelkorDocument3DPtr doc(document);
  MbCartPoint3D point(1.0, 2.0, 3.0);
  ZelkorAppl::TransformToWorkPart(nullptr, doc->GetTopPart(), point);
  ZelkorAppl::TransformToWorkPart(doc, nullptr, point);
  EXPECT_EQ(point, MbCartPoint3D(1.0, 2.0, 3.0));
  ZelkorAppl::TransformToWorkPart(doc, doc->GetTopPart(), point);  // parts of this host share one system
  EXPECT_EQ(point, MbCartPoint3D(1.0, 2.0, 3.0));
}

TEST(VersionChanger, StreamsCarryTheGivenVersionWhileTheGuardLives) {
  const VersionContainer before = VersionContainer::defaultVersionContainer();
  {
    VersionChangerHelper outer(25);
    EXPECT_EQ(VersionContainer::defaultVersionContainer().AppVersion(), 25u);
    EXPECT_EQ(VersionContainer::defaultVersionContainer().MathVersion(), before.MathVersion());
    {
      VersionChangerHelper inner(12);
      EXPECT_EQ(VersionContainer::defaultVersionContainer().AppVersion(), 12u);
    }
    EXPECT_EQ(VersionContainer::defaultVersionContainer().AppVersion(), 25u);
  }
  EXPECT_EQ(VersionContainer::defaultVersionContainer(), before);
}

}  // namespace
}  // namespace dispatch_test

// A file name made from a long part name is cut after the last whole
// character within 200 bytes of UTF-8, so that a number and the longest
// ending still fit a file system's 255: 150 Cyrillic letters (300 bytes)
// keep 100.
TEST(FrameworkTexts, LongNamesAreCutToAFileNameTheFileSystemTakes) {
  const std::wstring cyrillic(150, L'Ж'), latin(300, L'a');
  const struct {
    std::wstring in, out;
  } cases[] = {
      {cyrillic, std::wstring(100, L'Ж')},
      {latin, std::wstring(200, L'a')},
      {L"a" + cyrillic, L"a" + std::wstring(99, L'Ж')},  // 199 bytes: the next letter would make 201
      {std::wstring(200, L'b'), std::wstring(200, L'b')},
  };
  for (const auto& c : cases) {
    const std::wstring name = FileNameOf(c.in);
    EXPECT_EQ(name, c.out);
    EXPECT_LE(Converters::ToUtf8(name).size(), kMaxFileStemBytes);
  }
}
