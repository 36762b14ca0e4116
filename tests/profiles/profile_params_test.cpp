// The profile's parameter interfaces over its record: what each source of
// the section gives, the paths of the building types, taking another
// profile's section, and user section files and their packed form.
#include <cmath>
#include <fstream>
#include <numbers>

#include "mardune/Converters.h"
#include "mardune/ProfileBuilder.h"
#include "profiles_support.h"

using namespace profiles_test;

namespace {

// One record seen through both interfaces of the same view object. Members are initialised in the
// order they are declared, so record must stay before object, and object before profile and shape.
struct Params {
  zkapi::SmartPtr<TestRecord> record = zkapi::MakeObject<TestRecord>();
  IAPIObjectPtr object = mardune::MakeMetalStructParamView(record);
  IMetalStructObject3DParamPtr profile{object};
  IShapeObjectParamPtr shape{object};
};

// A channel 100 high, 50 wide and 4 thick, drawn as one outline of eight corners. The two outer
// bends have radius 6 and the two inner ones 2, which keeps the thickness at 6 - 2 = 4 around the
// bend.
const char* kChannelFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<UserSection name="Швеллер гнутый 100x50x4" material="Ст3" location="Мои сечения" density="7.8">
  <Contour>
    <Point x="0" y="0" r="6"/><Point x="50" y="0"/><Point x="50" y="4"/><Point x="4" y="4" r="2"/>
    <Point x="4" y="96" r="2"/><Point x="50" y="96"/><Point x="50" y="100"/><Point x="0" y="100" r="6"/>
  </Contour>
</UserSection>)";

TEST(ProfileParams, ViewAnswersEveryInterfaceOfTheProfile) {
  Params p;
  ASSERT_TRUE(p.profile && p.shape);
  EXPECT_TRUE(p.profile->GetSpecificPointsParam());
  EXPECT_TRUE(p.profile->GetSpcSynchronizeParam());
  EXPECT_TRUE(p.profile->GetTarsaParam());
  EXPECT_TRUE(p.profile->GetQuorrelParam());
  EXPECT_TRUE(p.profile->GetUserSectionParam());
  EXPECT_TRUE(p.profile->GetImportParam());
  // The object is its record, too: editors find the record behind it.
  const IUserParametersPtr record(p.object);
  ASSERT_TRUE(record);
  p.profile->SetOffsetX(12.5);
  // This reads the test's own record, not the view, which proves that the setter wrote through
  // under the key offsetX. std::get also requires that the value is stored as a double.
  EXPECT_EQ(std::get<double>(*p.record->GetParam(L"offsetX")), 12.5);
  EXPECT_EQ(record->GetGUID(), mardune::kMetalStructKind);
}

TEST(ProfileParams, ValuesReadBackAsWrittenAndNonFiniteNumbersAreRefused) {
  Params p;
  // Nothing has been written yet, so these two checks fix the defaults a profile shows for an
  // empty record.
  EXPECT_EQ(p.profile->GetAssortmentType(), at_Unknown);
  EXPECT_EQ(p.profile->GetSpecificPointsParam()->GetPositioningPoint(), sp_Fifth);
  p.profile->SetRotateAngle(30);
  // A refused number must leave the earlier value alone, so each setter gets a good value first:
  // the angle stays 30 after NaN, and the offset stays -4 after infinity.
  p.profile->SetRotateAngle(std::nan(""));
  p.profile->SetOffsetY(-4);
  p.profile->SetOffsetY(INFINITY);
  EXPECT_EQ(p.profile->GetRotateAngle(), 30);
  EXPECT_EQ(p.profile->GetOffsetY(), -4);
  p.profile->SetMirror(true);
  p.profile->SetLenDir(true);
  p.profile->SetIsWeightCentre(true);
  EXPECT_TRUE(p.profile->GetMirror() && p.profile->GetLenDir() && p.profile->GetIsWeightCentre());

  const ISpcSynchronizeParamPtr spc = p.profile->GetSpcSynchronizeParam();
  EXPECT_EQ(spc->GetSectionNum(), 0xFFFFFFFFu);  // no section until one is set
  // This is the largest number below the one that stands for no section. At 4294967294 it does not
  // fit a signed 32-bit integer, so a store that narrowed it would show here.
  spc->SetSectionNum(0xFFFFFFFEu);
  spc->SetValueType(2);
  spc->SetSquareUnit(3);
  spc->SetSectionName(L"Детали");
  EXPECT_EQ(spc->GetSectionNum(), 0xFFFFFFFEu);
  EXPECT_EQ(spc->GetValueType(), 2u);
  EXPECT_EQ(spc->GetSquareUnit(), 3);
  // The name set through the setter must also appear in the structure GetSpcParams returns.
  EXPECT_EQ(spc->GetSpcParams().m_sectionName, L"Детали");

  p.shape->SetDisplayName(L"Балка");
  p.shape->SetMaterialName(L"С255");
  p.shape->SetUseMaterial(false);
  EXPECT_EQ(p.shape->GetDisplayName(), L"Балка");
  EXPECT_EQ(p.shape->GetMaterialName(), L"С255");
  EXPECT_FALSE(p.shape->GetUseMaterial());
}

TEST(ProfileParams, CatalogueSectionShowsItsTextsAndGivesContours) {
  Params p;
  // The expected texts are taken from the catalogue record itself, so what the view shows after
  // packing and unpacking is compared with the source.
  const mardune::SectionRecord& angle = CatalogueSection(L"GOST 8509-93", L"50x50x5");
  p.profile->SetAssortmentType(at_Tarsa);
  p.profile->GetTarsaParam()->SetPackedParams(mardune::PackSection(angle));
  const IShapeTarsaParamPtr tarsa = p.profile->GetTarsaParam();
  EXPECT_EQ(tarsa->GetDesignation(), angle.DesignationText());
  EXPECT_EQ(tarsa->GetSectionType(), L"L");
  EXPECT_EQ(tarsa->GetLocation(), angle.standard.location);
  EXPECT_DOUBLE_EQ(tarsa->GetDensity(), 7.85);
  EXPECT_EQ(tarsa->GetSizes(), angle.Sizes());
  EXPECT_FALSE(p.profile->GetSectionContours().empty());
  // The Quorrel interface keeps its own buffer.
  EXPECT_TRUE(p.profile->GetQuorrelParam()->GetPackedParams().empty());
  // The same packed section serves both interfaces, but each has to be given it separately. The
  // Quorrel side shortens the equal-leg size, so 50x50x5 comes out as 50x5.
  p.profile->GetQuorrelParam()->SetPackedParams(mardune::PackSection(angle));
  EXPECT_EQ(p.profile->GetQuorrelParam()->GetSortamentName(), L"Уголок 50x5 ГОСТ 8509-93");
  EXPECT_EQ(p.profile->GetQuorrelParam()->GetTyposize(), L"50x5");
  // Damaged packed parameters give no section and empty texts.
  std::vector<std::uint8_t> damaged = mardune::PackSection(angle);
  // Flipping all the bits of a byte in the middle is sure to change it while the length stays the
  // same, so the damage cannot be noticed by the size alone.
  damaged[damaged.size() / 2] ^= 0xFF;
  // The tarsa pointer was obtained before the damage and still acts on the same record, so the
  // profile's contours disappear together with the texts.
  tarsa->SetPackedParams(damaged);
  EXPECT_TRUE(tarsa->GetDesignation().empty());
  EXPECT_TRUE(p.profile->GetSectionContours().empty());
}

// One profile goes through the building types in turn, and values set for one type stay in the
// record for the next. The point and direction case relies on this: its start is the point set at
// the top of the test.
TEST(ProfileParams, EachBuildingTypeGivesItsPath) {
  Params p;
  p.profile->SetBuildingType(msb_Points);
  p.profile->SetPoint(true, {0, 0, 0});
  EXPECT_FALSE(p.profile->GetPathCurve());  // the end is not defined yet
  p.profile->SetPoint(false, {0, 3000, 0});
  EXPECT_NEAR(p.profile->GetLength(), 3000, 1e-9);
  // Taking the end away again must bring back the state without a path, where the length reads as
  // 0 and does not keep the earlier 3000.
  p.profile->SetPointUndefined(false);
  EXPECT_EQ(p.profile->GetLength(), 0);

  // From a point along a direction; the length runs back with lenDir.
  p.profile->SetBuildingType(msb_PointAndVector);
  // The direction is 2 long on purpose. Only where it points may count: with a length of 1500 the
  // path must end at z = 1500, not at 3000.
  p.profile->SetDirection({0, 0, 2});
  p.profile->SetLength(1500);
  ASSERT_TRUE(p.profile->GetPathCurve());
  EXPECT_TRUE(p.profile->GetPathCurve()->GetLimitPoint(2).IsSame({0, 0, 1500}));
  // Limit point 1 is the start of the path and 2 its end. With lenDir set the path still runs
  // towards +Z, but now it ends at the given point: from -1500 to 0 instead of from 0 to 1500.
  p.profile->SetLenDir(true);
  EXPECT_TRUE(p.profile->GetPathCurve()->GetLimitPoint(1).IsSame({0, 0, -1500}));
  EXPECT_TRUE(p.profile->GetPathCurve()->GetLimitPoint(2).IsSame({0, 0, 0}));
  // A length that is not positive is refused.
  for (const double refused : {-5.0, 0.0, std::nan("")}) {
    // The stored length is read back after each refused value, so a setter that clamped or cleared
    // it would fail as well as one that took it.
    p.profile->SetLength(refused);
    EXPECT_EQ(p.profile->GetVectorLength(), 1500);
  }

  // Along curves: a damaged list of pieces gives no path.
  p.profile->SetBuildingType(msb_Curve);
  p.profile->SetPathPieces({{MetalStructPathPiece::Line, {0, 0, 0}, {0, 0, 700}, {}}});
  EXPECT_NEAR(p.profile->GetLength(), 700, 1e-9);
  // These lists go straight into the record, past SetPathPieces. A piece is a kind and three
  // points, ten numbers in all. This list has nine, so it is one short.
  p.record->SetParam(L"pathPieces", std::vector<double>{1, 0, 0, 0, 0, 0, 700, 0, 0});
  EXPECT_FALSE(p.profile->GetPathCurve());
  // Here the count of ten is right, but the leading number is 7, which must be refused as a kind
  // of piece.
  p.record->SetParam(L"pathPieces", std::vector<double>{7, 0, 0, 0, 0, 0, 700, 0, 0, 0});
  EXPECT_FALSE(p.profile->GetPathCurve());
}

// A beam 1 m along X turned by 30 degrees: its start frame has X along
// global Y and Y along global Z.
void MakeTurnedBeam(const Params& p) {
  // The beam starts at the global origin and runs along X, so offsets across it can be read
  // directly as global Y and Z. The tests below depend on that.
  p.profile->SetBuildingType(msb_Points);
  p.profile->SetPoint(true, {0, 0, 0});
  p.profile->SetPoint(false, {1000, 0, 0});
  p.profile->SetRotateAngle(30);
}

TEST(ProfileParams, PlacementCarriesTheRotationAngle) {
  Params p;
  MakeTurnedBeam(p);
  MbPlacement3D place = p.profile->GetPlacement();
  // Before the turn the frame's X is (0, 1, 0). Turned by 30 degrees about the path it becomes (0,
  // 0.866, 0.5), so its z is the sine of the angle.
  EXPECT_NEAR(place.GetAxisX().z, std::sin(30 * M_PI / 180), 1e-12);
  // The turn is about the frame's own Z through its origin, so the origin does not move and only
  // the angle changes: 30 + 15 = 45.
  place.Rotate(MbAxis3D(place.GetOrigin(), place.GetAxisZ()), 15 * M_PI / 180);
  p.profile->SetPlacement(place);
  EXPECT_NEAR(p.profile->GetRotateAngle(), 45, 1e-9);
}

// The placement's origin stands off the path by the offsets; moving it
// across the path sets them, along the path changes nothing.
TEST(ProfileParams, PlacementCarriesTheOffsets) {
  struct Case {
    const char* what;
    MbVector3D move;
    double offsetX, offsetY;
  };
  // Offsets are measured in the frame before its rotation, although the beam is turned by 30
  // degrees. The slanting move (0, 30, 40) therefore gives 30 and 40; measured along the turned
  // axes it would give about 45.98 and 19.64.
  for (const Case& c : {Case{"across, along the frame's X", {0, 100, 0}, 100, 0},
                        Case{"across, along the frame's Y", {0, 0, -40}, 0, -40},
                        Case{"slanting", {0, 30, 40}, 30, 40},
                        Case{"along the path", {250, 0, 0}, 0, 0}}) {
    Params p;
    MakeTurnedBeam(p);
    MbPlacement3D place = p.profile->GetPlacement();
    place.Move(c.move);
    p.profile->SetPlacement(place);
    EXPECT_NEAR(p.profile->GetOffsetX(), c.offsetX, 1e-9) << c.what;
    EXPECT_NEAR(p.profile->GetOffsetY(), c.offsetY, 1e-9) << c.what;
    // Moving the placement must not disturb the angle, since SetPlacement derives both the angle
    // and the offsets from the same frame.
    EXPECT_NEAR(p.profile->GetRotateAngle(), 30, 1e-9) << c.what;
    // The placement is read again to close the loop: offsets taken from a placement must give back
    // an origin that stands off the path by the same amounts. Its x is left unchecked, because a
    // move along the path is dropped.
    const MbCartPoint3D origin = p.profile->GetPlacement().GetOrigin();
    EXPECT_NEAR(origin.y, c.offsetX, 1e-9) << c.what;
    EXPECT_NEAR(origin.z, c.offsetY, 1e-9) << c.what;
  }
}

TEST(ProfileParams, ImportedAndUnknownSectionsUseTheStoredContours) {
  Params p;
  p.profile->SetAssortmentType(at_Import);
  // An imported profile has no catalogue data to draw from, so until contours are stored the list
  // is empty.
  EXPECT_TRUE(p.profile->GetSectionContours().empty());
  const mardune::UserSection bar = RectangleSection(30, 10);
  // The rectangle serves only as a source of contours. Its area of 30 x 10 = 300 shows that the
  // stored contour comes back at the same size.
  p.profile->SetSectionContours(bar.region->GetContours());
  ASSERT_EQ(p.profile->GetSectionContours().size(), 1u);
  EXPECT_NEAR(p.profile->GetSectionContours().front()->GetArea(), 300, 1e-9);
  // These bytes replace the good contours directly in the record. They cannot be read as contours,
  // so the getter must return an empty list and the shape must report itself invalid.
  p.record->SetParam(L"sectionContours", std::vector<std::uint8_t>{1, 0, 0, 0, 9, 9});
  EXPECT_TRUE(p.profile->GetSectionContours().empty());
  EXPECT_FALSE(p.shape->IsValid());
}

TEST(ProfileParams, TakeSectionOfAnotherProfile) {
  Params first, second;
  first.profile->SetAssortmentType(at_Tarsa);
  first.profile->GetTarsaParam()->SetPackedParams(mardune::PackSection(CatalogueSection(L"GOST 8239-89", L"20")));
  // The second profile starts with a source of its own, import, and an import record, so that the
  // test can see both of them replaced.
  second.profile->SetAssortmentType(at_Import);
  second.profile->GetImportParam()->SetImportRecord(L"<MetalStructIFCData/>");
  second.profile->SetOffsetX(7);
  // What belongs to the section is taken over as a whole, including what the source lacks: the
  // import record is emptied, because leaving it would mix data of two sections. The offset of 7
  // belongs to the profile's position and stays.
  ASSERT_TRUE(second.shape->TakeSectionOf(first.object));
  EXPECT_EQ(second.profile->GetAssortmentType(), at_Tarsa);
  EXPECT_EQ(second.profile->GetTarsaParam()->GetPackedParams(), first.profile->GetTarsaParam()->GetPackedParams());
  EXPECT_TRUE(second.profile->GetImportParam()->GetImportRecord().empty());  // not in the first one
  EXPECT_EQ(second.profile->GetOffsetX(), 7);                                // orientation is its own
  EXPECT_FALSE(second.shape->TakeSectionOf(nullptr));
}

TEST(ProfileParams, UserSectionFromAFile) {
  const std::string path = ::testing::TempDir() + "channel.xml";
  // The stream is a temporary, closed at the end of this statement, so the whole text is in the
  // file before LoadSectionSketch opens it.
  std::ofstream(path) << kChannelFile;
  Params p;
  p.profile->SetAssortmentType(at_User);
  // The path is widened character by character, which gives the right name as long as the
  // temporary directory has a plain ASCII path.
  ASSERT_TRUE(p.profile->LoadSectionSketch(std::wstring(path.begin(), path.end())));
  const IUserSectionParamPtr user = p.profile->GetUserSectionParam();
  EXPECT_EQ(user->GetName(), L"Швеллер гнутый 100x50x4");
  EXPECT_EQ(user->GetMaterial(), L"Ст3");
  EXPECT_EQ(user->GetLocation(), L"Мои сечения");
  EXPECT_DOUBLE_EQ(user->GetDensity(), 7.8);
  const auto contours = p.profile->GetSectionContours();
  ASSERT_EQ(contours.size(), 1u);
  // Eight corners give eight straight segments, and each of the four rounded corners adds an arc:
  // 8 + 4 = 12.
  EXPECT_EQ(contours.front()->GetSegmentsCount(), 12u);  // four corners rounded
  // The area with sharp corners is two flanges of 50 x 4 and a web of 92 x 4 between them: 400 +
  // 368 = 768. The outer roundings take some away and the inner ones add a little, leaving about
  // 754, well within the limits of 732 and 776 checked below.
  const double sharp = 2 * 50 * 4 + 92 * 4;
  EXPECT_LT(contours.front()->GetArea(), sharp + 0.5 * 4 * 4);
  EXPECT_GT(contours.front()->GetArea(), sharp - 36);
  // A file that cannot be read changes nothing.
  const std::vector<std::uint8_t> before = user->GetPackedParams();
  std::wstring error;
  EXPECT_FALSE(p.profile->LoadSectionSketch(L"/no/such/section.xml", &error));
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix. What follows it in the message is left open.
  EXPECT_EQ(error.rfind(L"the file cannot be read: ", 0), 0u) << Converters::ToUtf8(error);
  EXPECT_EQ(user->GetPackedParams(), before);
}

// Each entry is meant to break one rule. The crossing contour is a bow tie whose two halves have
// opposite signs, so its signed area is 0. The touching holes have radius 3 and centres at -3 and
// 3, so they meet in one point at the origin. The large radius asks for 50 on an edge only 10
// long.
TEST(ProfileParams, BadSectionFilesAreRefusedWithAReason) {
  // The default on reason lets an entry leave its third value out. New entries that depend on one
  // particular check should give a part of its message, so that a refusal for another cause does
  // not pass.
  const struct {
    const char* what;
    const char* text;
    const wchar_t* reason = L"";  // a part of the reason given
  } cases[] = {
      {"not XML", "<UserSection"},
      {"another element", "<Section><Contour/></Section>"},
      {"no contour", "<UserSection name=\"x\"/>"},
      {"two corners", "<UserSection><Contour><Point x=\"0\" y=\"0\"/><Point x=\"1\" y=\"1\"/></Contour></UserSection>"},
      {"a corner without y", "<UserSection><Contour><Point x=\"0\"/><Point x=\"1\" y=\"0\"/><Point x=\"1\" y=\"1\"/>"
                             "</Contour></UserSection>"},
      {"a number with junk", "<UserSection><Contour><Point x=\"0\" y=\"0\"/><Point x=\"1mm\" y=\"0\"/>"
                             "<Point x=\"1\" y=\"1\"/></Contour></UserSection>"},
      {"a radius too large", "<UserSection><Contour><Point x=\"0\" y=\"0\" r=\"50\"/><Point x=\"10\" y=\"0\"/>"
                             "<Point x=\"10\" y=\"10\"/></Contour></UserSection>"},
      {"a crossing contour", "<UserSection><Contour><Point x=\"0\" y=\"0\"/><Point x=\"10\" y=\"10\"/>"
                             "<Point x=\"10\" y=\"0\"/><Point x=\"0\" y=\"10\"/></Contour></UserSection>"},
      {"a hole outside", "<UserSection><Circle x=\"0\" y=\"0\" r=\"10\"/><Circle x=\"50\" y=\"0\" r=\"2\"/>"
                         "</UserSection>"},
      {"a bad density", "<UserSection density=\"heavy\"><Circle x=\"0\" y=\"0\" r=\"10\"/></UserSection>"},
      {"a negative circle", "<UserSection><Circle x=\"0\" y=\"0\" r=\"-10\"/></UserSection>"},
      // Densities none a material has: above 100 g/cm3 (kg/m3 written for
      // g/cm3), below 0.001 g/cm3 (kg/mm3 written for g/cm3), either made a
      // profile that weighs nothing; none, or hexadecimal.
      {"a density in kg/m3", "<UserSection density=\"7850\"><Circle x=\"0\" y=\"0\" r=\"10\"/></UserSection>",
       L"the density \"7850\" is none a material has"},
      {"a density of 1e300", "<UserSection density=\"1e300\"><Circle x=\"0\" y=\"0\" r=\"10\"/></UserSection>",
       L"\"1e300\""},
      {"a density in kg/mm3", "<UserSection density=\"7.85e-6\"><Circle x=\"0\" y=\"0\" r=\"10\"/></UserSection>",
       L"the density \"7.85e-6\" is none a material has: g/cm3, from 0.001 to 100"},
      {"a density of 1e-300", "<UserSection density=\"1e-300\"><Circle x=\"0\" y=\"0\" r=\"10\"/></UserSection>",
       L"\"1e-300\""},
      {"a density just below the least", "<UserSection density=\"0.00099\"><Circle x=\"0\" y=\"0\" r=\"10\"/>"
                                         "</UserSection>",
       L"\"0.00099\""},
      {"an empty density", "<UserSection density=\"\"><Circle x=\"0\" y=\"0\" r=\"10\"/></UserSection>",
       L"the density \"\""},
      {"a hexadecimal density", "<UserSection density=\"0x10\"><Circle x=\"0\" y=\"0\" r=\"10\"/></UserSection>",
       L"\"0x10\""},
      // Numbers are decimal.
      {"a hexadecimal coordinate", "<UserSection><Circle x=\"0\" y=\"0\" r=\"0x64\"/></UserSection>",
       L"Circle r: \"0x64\" is not a number"},
      {"an empty coordinate", "<UserSection><Circle x=\"\" y=\"0\" r=\"10\"/></UserSection>", L"Circle x:"},
      {"a corner without x", "<UserSection><Contour><Point y=\"0\"/><Point x=\"1\" y=\"0\"/><Point x=\"1\" y=\"1\"/>"
                             "</Contour></UserSection>", L"Point x: missing"},
      {"a coordinate beyond the model", "<UserSection><Circle x=\"1e9\" y=\"0\" r=\"10\"/></UserSection>",
       L"lies beyond"},
      // The outline comes first: a circle after it that encloses it is a
      // hole outside it, not the outer boundary.
      {"a hole enclosing the outline", "<UserSection><Contour><Point x=\"0\" y=\"0\"/><Point x=\"100\" y=\"0\"/>"
                                       "<Point x=\"100\" y=\"10\"/><Point x=\"0\" y=\"10\"/></Contour>"
                                       "<Circle x=\"50\" y=\"5\" r=\"1000000\"/></UserSection>",
       L"do not make a region"},
      // Contours the profile's solid cannot be made of: refused when the
      // file is read, not when the profile is built.
      {"overlapping holes", "<UserSection><Contour><Point x=\"0\" y=\"0\"/><Point x=\"100\" y=\"0\"/>"
                            "<Point x=\"100\" y=\"10\"/><Point x=\"0\" y=\"10\"/></Contour>"
                            "<Circle x=\"20\" y=\"5\" r=\"3\"/><Circle x=\"22\" y=\"5\" r=\"3\"/></UserSection>",
       L"do not make a region"},
      {"a hole inside a hole", "<UserSection><Circle x=\"0\" y=\"0\" r=\"10\"/><Circle x=\"0\" y=\"0\" r=\"5\"/>"
                               "<Circle x=\"0\" y=\"0\" r=\"2\"/></UserSection>",
       L"do not make a region"},
      {"holes that touch", "<UserSection><Circle x=\"0\" y=\"0\" r=\"10\"/><Circle x=\"-3\" y=\"0\" r=\"3\"/>"
                           "<Circle x=\"3\" y=\"0\" r=\"3\"/></UserSection>",
       L"do not make a region"},
      {"a section of 1e-6 x 1e-6", "<UserSection><Contour><Point x=\"0\" y=\"0\"/><Point x=\"1e-6\" y=\"0\"/>"
                                   "<Point x=\"1e-6\" y=\"1e-6\"/><Point x=\"0\" y=\"1e-6\"/></Contour></UserSection>",
       L"do not make a region"},
  };
  for (const auto& c : cases) {
    // The trace puts the case's name into the failure output. The checks in the loop are EXPECT,
    // so one failing case does not hide those after it.
    SCOPED_TRACE(c.what);
    std::wstring error;
    EXPECT_FALSE(mardune::ParseUserSection(c.text, &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error.find(c.reason), std::wstring::npos) << Converters::ToUtf8(error);
  }
  // Holes apart from one another, and a small section, are taken.
  for (const char* text : {"<UserSection><Circle x=\"0\" y=\"0\" r=\"10\"/><Circle x=\"1\" y=\"0\" r=\"2\"/>"
                           "</UserSection>",
                           "<UserSection><Circle x=\"0\" y=\"0\" r=\"10\"/><Circle x=\"-4\" y=\"0\" r=\"3\"/>"
                           "<Circle x=\"4\" y=\"0\" r=\"3\"/></UserSection>",
                           "<UserSection><Contour><Point x=\"0\" y=\"0\"/><Point x=\"0.1\" y=\"0\"/>"
                           "<Point x=\"0.1\" y=\"0.1\"/><Point x=\"0\" y=\"0.1\"/></Contour></UserSection>"}) {
    std::wstring error;
    // These are the near neighbours of the refused sections. Holes of radius 3 at -4 and 4 leave a
    // gap of 2 between them and reach only 7 of the outer 10, and a square with sides of 0.1 is
    // still large enough where one of 1e-6 is not.
    EXPECT_TRUE(mardune::ParseUserSection(text, &error).has_value()) << text << ": " << Converters::ToUtf8(error);
  }
}

// This is the counterpart of the refused densities. Both ends of the range, 0.001 and 100, are
// themselves taken, and so are a leading plus, spaces around the number and an exponent.
TEST(ProfileParams, SectionFileDensityAndNumbersTaken) {
  const struct {
    const char* density;  // nullptr: none written
    double taken;
  } cases[] = {
      {nullptr, mardune::kDefaultDensity}, {"7.85", 7.85}, {" +7.85 ", 7.85}, {"100", 100.0}, {"2.5e-1", 0.25},
      {"0.001", 0.001},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.density ? c.density : "none");
    // A null density leaves the whole attribute out, which gives the default. Writing it with no
    // text would be a different case, one that the parser refuses.
    const std::string density = c.density ? std::string(" density=\"") + c.density + "\"" : std::string();
    // The circle's numbers use the less common decimal forms: an exponent with a minus, a signed
    // zero and a trailing point. The area depends only on the radius, 10 squared times pi, so it
    // shows that "10." was read as 10.
    const auto section = mardune::ParseUserSection("<UserSection" + density +
                                                   "><Circle x=\"-1.5e1\" y=\"+0\" r=\"10.\"/></UserSection>");
    ASSERT_TRUE(section.has_value());
    EXPECT_DOUBLE_EQ(section->density, c.taken);
    EXPECT_NEAR(section->region->GetArea(), std::numbers::pi * 100, 1e-6);
  }
}

TEST(ProfileParams, PackedUserSectionRoundTripsAndRefusesDamage) {
  // value() throws if the text is refused, so the test stops here and does not go on to pack a
  // missing section.
  const mardune::UserSection section = mardune::ParseUserSection(kChannelFile).value();
  const std::vector<std::uint8_t> packed = mardune::PackUserSection(section);
  const auto back = mardune::UnpackUserSection(packed);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, section.name);
  EXPECT_EQ(back->material, section.material);
  EXPECT_DOUBLE_EQ(back->density, section.density);
  // The region is compared by its area, which would change if a corner or a radius were lost in
  // the packed form.
  EXPECT_NEAR(back->region->GetArea(), section.region->GetArea(), 1e-9);

  // Four kinds of damage: no bytes at all, the first half only, and two whole copies that are
  // altered below by their index. Keep the order of this list and those indexes in step.
  std::vector<std::vector<std::uint8_t>> damaged{{}, {packed.begin(), packed.begin() + packed.size() / 2}, packed,
                                                 packed};
  // The packed data is complete here and followed by one extra byte. Unpacking must account for
  // every byte, not just read what it needs and stop.
  damaged[2].push_back(0);
  // The length stays right and only the second byte differs, so this is refused for its content
  // and not for its size.
  damaged[3][1] = 'X';
  for (const auto& bytes : damaged) {
    std::wstring error;
    EXPECT_FALSE(mardune::UnpackUserSection(bytes, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
