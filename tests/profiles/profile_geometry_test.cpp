// The solid of a profile: its volume and mass for catalogue sections, where
// the positioning point, offsets, rotation and mirror put the section, and
// sweeps along curved and bent paths.
#include <cmath>
#include <cstring>
#include <functional>

#include "gemkern/ModelExtent.h"
#include "gemkern/SolidMaker.h"
#include "mardune/ProfileBuilder.h"
#include "profiles_support.h"

using namespace profiles_test;
using mardune::ProfileGeometry;
using mardune::ProfilePath;

namespace {

constexpr double kPi = 3.141592653589793;

// A profile record filled through its parameter interfaces.
struct Profile {
  // The record owns the data and params is a view onto it. Members are initialised in the order
  // they are declared, so record has to stay above params.
  zkapi::SmartPtr<TestRecord> record = zkapi::MakeObject<TestRecord>();
  IMetalStructObject3DParamPtr params{mardune::MakeMetalStructParamView(record)};

  // Sets the source together with the bytes, since the source decides which section the record
  // answers with. The setters return the profile so that calls can be chained.
  Profile& Catalogue(const mardune::SectionRecord& section) {
    params->SetAssortmentType(at_Tarsa);
    params->GetTarsaParam()->SetPackedParams(mardune::PackSection(section));
    return *this;
  }
  // User sections have a parameter object of their own, so the packed catalogue section stays in
  // the record beside this one.
  Profile& User(const mardune::UserSection& section) {
    params->SetAssortmentType(at_User);
    params->GetUserSectionParam()->SetPackedParams(mardune::PackUserSection(section));
    return *this;
  }
  Profile& Between(const MbCartPoint3D& from, const MbCartPoint3D& to) {
    params->SetBuildingType(msb_Points);
    // The flag picks the end of the profile: true for the start point, false for the end point.
    params->SetPoint(true, from);
    params->SetPoint(false, to);
    return *this;
  }
  Profile& Along(const std::vector<MetalStructPathPiece>& pieces) {
    params->SetBuildingType(msb_Curve);
    params->SetPathPieces(pieces);
    return *this;
  }
  Profile& At(SpecificPointType point) {
    params->GetSpecificPointsParam()->SetPositioningPoint(point);
    return *this;
  }
  // Worked out from the record on each call, so it follows changes made in between. A refusal
  // becomes an exception carrying the reason, which fails a test that counted on a geometry.
  ProfileGeometry Geometry() const {
    std::wstring error;
    auto geometry = mardune::GeometryOfRecord(*record, &error);
    if (!geometry)
      throw std::runtime_error(std::string(error.begin(), error.end()));
    return *geometry;
  }
  // Builds a new solid each time; tests that need several values from one solid keep the result.
  SPtr<MbSolid> Solid() const {
    SPtr<MbSolid> solid = Geometry().MakeSolid();
    if (!solid)
      throw std::runtime_error("no solid");
    return solid;
  }
};

// A line uses two of the three points of a piece; the third stays at its default.
MetalStructPathPiece Line(const MbCartPoint3D& a, const MbCartPoint3D& b) {
  return {MetalStructPathPiece::Line, a, b, {}};
}
// The arc starts at a, passes through b and ends at c, so the three must not lie on one line.
MetalStructPathPiece Arc(const MbCartPoint3D& a, const MbCartPoint3D& b, const MbCartPoint3D& c) {
  return {MetalStructPathPiece::Arc, a, b, c};
}

// Compares coordinate by coordinate, so eps bounds each difference and not the distance between
// the points.
void ExpectPoint(const MbCartPoint3D& actual, const MbCartPoint3D& expected, double eps = 1e-6) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Directions have components of at most 1, so they are held to 1e-9 instead of the 1e-6 used for
// positions in millimetres.
void ExpectVector(const MbVector3D& actual, const MbVector3D& expected) {
  ExpectPoint(MbCartPoint3D(actual), MbCartPoint3D(expected), 1e-9);
}

TEST(ProfileGeometry, StraightSolidHasSectionAreaTimesLengthAndTheCataloguesMass) {
  const struct {
    const wchar_t* standard;
    const wchar_t* name;
  } sections[] = {{L"GOST 8509-93", L"50x50x5"},     {L"GOST 8510-86", L"63x40x5"},
                  {L"GOST 8239-89", L"20"},          {L"GOST 26020-83", L"30Ш1"},
                  {L"GOST 8240-97 U", L"16аУ"},     {L"GOST 8240-97 P", L"12П"},
                  {L"GOST 8732-78", L"108x5"},      {L"GOST 30245-2003 square", L"100x100x5"}};
  const MbCartPoint3D from(100, 200, 300);
  // The differences are 2000, 1000 and 2000, and the root of 4e6 + 1e6 + 4e6 is 3000. No axis is
  // favoured, so the frame is tried on a slanting path as well.
  const MbCartPoint3D to(2100, 1200, 2300);  // 3000 mm, oblique
  for (const auto& s : sections) {
    SCOPED_TRACE(std::string(s.name, s.name + std::wcslen(s.name)));
    const mardune::SectionRecord* section = Catalogue().Find(s.standard, s.name);
    ASSERT_NE(section, nullptr);
    Profile profile;
    profile.Catalogue(*section).Between(from, to);
    const ProfileGeometry geometry = profile.Geometry();
    const double length = 3000.0;
    EXPECT_NEAR(geometry.Path().Length(), length, 1e-9);
    const double density = mardune::DensityOfRecord(*profile.record);
    EXPECT_DOUBLE_EQ(density, 7.85);
    // Density is in g/cm3 and lengths are in mm; 1e-6 turns 7.85 into 7.85e-6 kg/mm3, so the mass
    // comes out in kg.
    const MbMassProperties mass = profile.Solid()->CalculateMassProperties(density * 1e-6);
    const double volume = geometry.Section().Area() * length;
    EXPECT_NEAR(mass.volume, volume, volume * 0.005);
    // The catalogue gives kg per metre, so the 3000 mm count as 3 m. The comparison with the
    // table's mass is allowed 2 %, the one with the section's own area 0.5 %.
    EXPECT_NEAR(mass.mass, section->mass * length / 1000.0, section->mass * length / 1000.0 * 0.02);
  }
}

TEST(ProfileGeometry, PathFrameHasItsYUpAndXToTheRight) {
  // X is Y cross Z in each row: for a beam along X, (0,0,1) x (1,0,0) = (0,1,0). The vertical rows
  // need a rule of their own, because global Z is parallel to the path there and cannot serve as
  // the up direction.
  const struct {
    MbVector3D direction, x, y;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // a beam along X: section x along global Y
      {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},   // along Y
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // a column: section up along global Y
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},  // hanging down
  };
  for (const auto& c : cases) {
    const MbPlacement3D frame = ProfilePath::DefaultFrame(MbCartPoint3D(1, 2, 3), c.direction);
    ExpectVector(frame.GetAxisX(), c.x);
    ExpectVector(frame.GetAxisY(), c.y);
    ExpectVector(frame.GetAxisZ(), c.direction);
    EXPECT_TRUE(frame.IsRight());
  }
}

// A 100 x 60 bar along global X: section x runs along global Y, section y
// along global Z; the box of the solid shows where the section went.
TEST(ProfileGeometry, PositioningPointOffsetsAndRotationMoveTheSection) {
  // For sp_Fisrt at 90 degrees, the unturned section covers Y -100..0 and Z 0..60. A quarter turn
  // about the path takes (y, z) to (-z, y), which gives Y -60..0 and Z -100..0. In the last row
  // the turned section covers Y -30..30, and the offset of 5 moves it to -25..35; were the offset
  // turned too, it would show in Z.
  const struct {
    SpecificPointType point;
    double offsetX, offsetY, angle;
    double yMin, yMax, zMin, zMax;
  } cases[] = {
      {sp_Fisrt, 0, 0, 0, -100, 0, 0, 60},      // right bottom corner on the path
      {sp_Second, 0, 0, 0, -50, 50, 0, 60},     // bottom centre
      {sp_Third, 0, 0, 0, 0, 100, 0, 60},       // left bottom
      {sp_Fourth, 0, 0, 0, -100, 0, -30, 30},   // right centre
      {sp_Fifth, 0, 0, 0, -50, 50, -30, 30},    // centre
      {sp_Sixth, 0, 0, 0, 0, 100, -30, 30},     // left centre
      {sp_Seventh, 0, 0, 0, -100, 0, -60, 0},   // right top
      {sp_Eighth, 0, 0, 0, -50, 50, -60, 0},    // top centre
      {sp_Ninth, 0, 0, 0, 0, 100, -60, 0},      // left top
      {sp_WeightCentre, 0, 0, 0, -50, 50, -30, 30},
      {sp_Fifth, 10, 20, 0, -40, 60, -10, 50},  // offsets along the frame's X and Y
      {sp_Fifth, 0, 0, 90, -30, 30, -50, 50},   // turned a quarter counter-clockwise
      {sp_Fisrt, 0, 0, 90, -60, 0, -100, 0},    // turned about the positioning point
      {sp_Fifth, 5, 0, 90, -25, 35, -50, 50},   // offsets after the turn, along the frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "point " << c.point << " angle " << c.angle);
    Profile profile;
    profile.User(RectangleSection(100, 60)).Between({0, 0, 0}, {1000, 0, 0}).At(c.point);
    profile.params->SetOffsetX(c.offsetX);
    profile.params->SetOffsetY(c.offsetY);
    profile.params->SetRotateAngle(c.angle);
    const MbCube box = profile.Solid()->GetBoundingBox();
    // Point, offsets and angle act within the section's plane, so the extent along the path stays
    // 0 to 1000 in each row.
    EXPECT_NEAR(box.pmin.x, 0, 1e-6);
    EXPECT_NEAR(box.pmax.x, 1000, 1e-6);
    EXPECT_NEAR(box.pmin.y, c.yMin, 1e-6);
    EXPECT_NEAR(box.pmax.y, c.yMax, 1e-6);
    EXPECT_NEAR(box.pmin.z, c.zMin, 1e-6);
    EXPECT_NEAR(box.pmax.z, c.zMax, 1e-6);
  }
}

TEST(ProfileGeometry, WeightCentreFlagPutsTheCentroidOnThePathWhateverThePoint) {
  Profile profile;
  // An unequal angle has its centroid away from the centre of its box, so a section placed by box
  // centre or by corner would fail here. sp_Ninth is set to show that the flag overrides it.
  profile.Catalogue(CatalogueSection(L"GOST 8510-86", L"63x40x5")).Between({0, 0, 0}, {0, 0, 2000}).At(sp_Ninth);
  profile.params->SetIsWeightCentre(true);
  const MbMassProperties mass = profile.Solid()->CalculateMassProperties();
  EXPECT_NEAR(mass.centre.x, 0.0, 1e-6);
  EXPECT_NEAR(mass.centre.y, 0.0, 1e-6);
  // Half of the 2000 mm path, since the section is the same all along it.
  EXPECT_NEAR(mass.centre.z, 1000.0, 1e-6);
}

TEST(ProfileGeometry, MirrorReflectsTheSectionAcrossItsVerticalCentreLine) {
  Profile plain, mirrored;
  for (Profile* profile : {&plain, &mirrored}) {
    profile->Catalogue(CatalogueSection(L"GOST 8510-86", L"63x40x5")).Between({0, 0, 0}, {1000, 0, 0});
    // With the centroid on the path in both profiles, the reflection line passes through the path,
    // and the two boxes can be compared directly.
    profile->params->SetIsWeightCentre(true);
  }
  mirrored.params->SetMirror(true);
  const MbCube a = plain.Solid()->GetBoundingBox(), b = mirrored.Solid()->GetBoundingBox();
  // Section x runs along global Y here, so the reflection swaps the Y bounds and changes their
  // signs: a span of -10..30 would become -30..10. Z is the section's vertical and stays as it
  // was.
  EXPECT_NEAR(b.pmin.y, -a.pmax.y, 1e-6);
  EXPECT_NEAR(b.pmax.y, -a.pmin.y, 1e-6);
  EXPECT_NEAR(b.pmin.z, a.pmin.z, 1e-6);
  EXPECT_NEAR(b.pmax.z, a.pmax.z, 1e-6);
  EXPECT_NEAR(mirrored.Solid()->CalculateMassProperties().volume, plain.Solid()->CalculateMassProperties().volume,
              1e-3);
}

TEST(ProfileGeometry, SpecificPointsAndSectionPlacementAtTheButts) {
  for (const bool mirror : {false, true}) {
    SCOPED_TRACE(mirror ? "mirrored" : "plain");
    Profile profile;
    // With the right bottom corner on the path, the section covers Y -100..0 and Z 0..60. That
    // puts sp_Ninth at (-100, 60) and the centre at (-50, 30) in those two coordinates.
    profile.User(RectangleSection(100, 60)).Between({0, 0, 0}, {1000, 0, 0}).At(sp_Fisrt);
    profile.params->SetMirror(mirror);
    const ProfileGeometry geometry = profile.Geometry();
    // The positioning point lies on the path at both butts; the opposite
    // corner is a full width and height away.
    ExpectPoint(geometry.SpecificPoint(crp_buttBegin, sp_Fisrt), {0, 0, 0});
    ExpectPoint(geometry.SpecificPoint(crp_buttEnd, sp_Fisrt), {1000, 0, 0});
    ExpectPoint(geometry.SpecificPoint(crp_buttEnd, sp_Ninth), {1000, -100, 60});
    ExpectPoint(geometry.SpecificPoint(crp_referencePoint, sp_Fifth), {0, -50, 30});
    // Raw section coordinates land on the placed section: the right bottom
    // corner, or the left bottom one of the reflected section.
    const MbPlacement3D place = geometry.SectionPlacement(crp_buttBegin);
    // Raw coordinates of this rectangle are measured from its centre, so its corners are at 50 and
    // 30 either way. Mirrored, the raw left corner (-50, -30) is the one that lands on the path.
    ExpectPoint(place.PointOn(MbCartPoint(mirror ? -50 : 50, -30)), {0, 0, 0});
    ExpectPoint(place.PointOn(MbCartPoint(mirror ? 50 : -50, 30)), {0, -100, 60});
    // A reflection reverses handedness, so code that takes this placement for a right-handed one
    // goes wrong with mirrored profiles.
    EXPECT_EQ(place.IsRight(), !mirror);
    ExpectPoint(geometry.SectionPlacement(crp_buttEnd).GetOrigin(), place.GetOrigin() + MbVector3D(1000, 0, 0));
  }
}

TEST(ProfileGeometry, ArcPathVolumeFollowsPappus) {
  // half is about 1414.2, the point of the circle at 45 degrees, so the three points describe an
  // exact quarter turn about the origin.
  const double radius = 2000, half = radius / std::sqrt(2.0);
  const auto quarter = Arc({radius, 0, 0}, {half, half, 0}, {0, radius, 0});
  for (const double offset : {0.0, 150.0}) {
    SCOPED_TRACE(offset);
    Profile profile;
    profile.User(RectangleSection(40, 20)).Along({quarter});
    // The frame's X points to the arc's centre at the start of this arc.
    profile.params->SetOffsetX(offset);
    const ProfileGeometry geometry = profile.Geometry();
    // The arc leaves (2000, 0, 0) along +Y, and the frame's X for that direction is -X, towards
    // the centre. A positive offset therefore shortens the radius.
    ExpectVector(geometry.Path().StartFrame().GetAxisX(), {-1, 0, 0});
    // By Pappus the volume is the area times the way the centroid travels. For offset 0 that is
    // 800 x 2000 x pi/2, about 2.513e6 mm3; for offset 150 the radius is 1850 and the volume about
    // 2.325e6.
    const double volume = 40 * 20 * (radius - offset) * kPi / 2;
    EXPECT_NEAR(profile.Solid()->CalculateMassProperties().volume, volume, volume * 0.005);
    // The frame turns with the arc.
    const MbPlacement3D end = geometry.Path().EndFrame();
    ExpectPoint(end.GetOrigin(), {0, radius, 0});
    ExpectVector(end.GetAxisZ(), {-1, 0, 0});
    ExpectVector(end.GetAxisY(), {0, 0, 1});
    // At the end X still points to the centre, now along -Y, while Y has stayed up: the frame
    // turned about the arc's axis without twisting.
    ExpectVector(end.GetAxisX(), {0, -1, 0});
  }
}

TEST(ProfileGeometry, BentPathIsMitredAndKeepsTheCentrelineVolume) {
  Profile profile;
  profile.User(RectangleSection(80, 40)).Along({Line({0, 0, 0}, {1000, 0, 0}), Line({1000, 0, 0}, {1000, 1000, 0})});
  const ProfileGeometry geometry = profile.Geometry();
  EXPECT_NEAR(geometry.Path().Length(), 2000, 1e-9);
  EXPECT_FALSE(geometry.Path().IsStraight());
  // At the mitre the outer side of the bend gains what the inner side loses, so with the centroid
  // on the path the volume stays area times centreline: 3200 x 2000 = 6.4e6 mm3.
  const double volume = 80 * 40 * 2000.0;
  EXPECT_NEAR(profile.Solid()->CalculateMassProperties().volume, volume, volume * 0.005);
  ExpectVector(geometry.Path().EndFrame().GetAxisZ(), {0, 1, 0});
  ExpectVector(geometry.Path().EndFrame().GetAxisY(), {0, 0, 1});
}

TEST(ProfileGeometry, TheSectionIsTheOneTheRecordHoldsNow) {
  // One record whose section changes step by step, some sections asked for
  // again: each answer is the section the record holds at that moment.
  const mardune::SectionRecord& angle = CatalogueSection(L"GOST 8509-93", L"50x50x5");
  const mardune::SectionRecord& beam = CatalogueSection(L"GOST 8239-89", L"20");
  const std::vector<std::uint8_t> damaged = {1, 2, 3};
  // The steps share one record and run in order, so each starts from what the earlier ones left.
  // The last one changes the source alone and meets the damaged user bytes again, because the
  // catalogue step before it wrote to the other parameter object.
  const struct {
    const char* what;
    std::function<void(Profile&)> set;
    double area;  // mm2; 0: no section
  } steps[] = {
      {"an angle", [&](Profile& p) { p.Catalogue(angle); }, angle.area * 100},
      {"an I-beam", [&](Profile& p) { p.Catalogue(beam); }, beam.area * 100},
      {"a user rectangle", [](Profile& p) { p.User(RectangleSection(80, 40)); }, 80 * 40},
      {"a smaller user rectangle", [](Profile& p) { p.User(RectangleSection(60, 40)); }, 60 * 40},
      {"damaged user bytes", [&](Profile& p) { p.params->GetUserSectionParam()->SetPackedParams(damaged); }, 0},
      {"damaged user bytes again", [](Profile&) {}, 0},
      {"the angle again", [&](Profile& p) { p.Catalogue(angle); }, angle.area * 100},
      {"the source switched back to the damaged user bytes", [](Profile& p) { p.params->SetAssortmentType(at_User); },
       0},
  };
  Profile profile;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.set(profile);
    // New for each step, so a message from an earlier refusal cannot pass for one from this step.
    std::wstring error;
    const auto section = mardune::SectionOfRecord(*profile.record, &error);
    if (step.area == 0) {
      EXPECT_FALSE(section.has_value());
      EXPECT_FALSE(error.empty());
    } else {
      ASSERT_TRUE(section.has_value()) << std::string(error.begin(), error.end());
      // The catalogue's area is in cm2, hence the factor of 100 in the steps. The margin of 2 %
      // still tells apart the sections that follow each other.
      EXPECT_NEAR(section->Area(), step.area, step.area * 0.02);
    }
  }
}

// The profile builder run as the host runs it, for a preview or for the model.
struct BuildOf final : zkapi::IBuildContext {
  // The build runs inside the constructor and calls back into this object. That works because the
  // members, solid included, are initialised before the body starts.
  BuildOf(const Profile& profile, bool preview) : record(profile.record), preview(preview) {
    built = mardune::BuildMetalStruct(*this);
  }
  zkapi::SmartPtr<zkapi::IZelkorDocument3D> GetDocument() override { return {}; }
  zkapi::SmartPtr<zkapi::IPart> GetPart() override { return {}; }
  zkapi::SmartPtr<zkapi::IUserObject3D> GetObject() override { return {}; }
  // Shares the profile's record instead of copying it, so a change to the profile is seen by the
  // next build.
  zkapi::SmartPtr<zkapi::IUserParameters> GetParameters() override { return record; }
  zkapi::SmartPtr<zkapi::IModelObject> Resolve(const zkapi::ObjectRef&) override { return {}; }
  // Keeps the solid for the test and answers with a null body. A second body would replace the
  // first.
  zkapi::SmartPtr<zkapi::IBody> AddResultBody(std::uint32_t, SPtr<MbSolid> made) override {
    solid = std::move(made);
    return {};
  }
  SPtr<MbSolid> GetBodySolid(const zkapi::SmartPtr<zkapi::IBody>&) override { return {}; }
  bool SetBodySolid(const zkapi::SmartPtr<zkapi::IBody>&, SPtr<MbSolid>) override { return false; }
  void SetError(const std::wstring&) override {}
  bool IsPreview() const override { return preview; }
  // Gives 0 when the build delivered no solid, so a failed build cannot match an expected volume.
  double Volume() const { return solid ? solid->CalculateMassProperties().volume : 0.0; }

  zkapi::SmartPtr<zkapi::IUserParameters> record;
  bool preview;
  bool built = false;
  SPtr<MbSolid> solid;
};

TEST(ProfileGeometry, AProfileKeptAfterItsPreviewIsTheSolidOfItsRecord) {
  Profile profile;
  profile.User(RectangleSection(80, 40)).Between({0, 0, 0}, {1000, 0, 0});
  const BuildOf preview(profile, true);
  ASSERT_TRUE(preview.built);
  EXPECT_NEAR(preview.Volume(), 80 * 40 * 1000.0, 1e-3);
  // Kept with the record previewed: that solid, fully checked (a solid of its own).
  const BuildOf kept(profile, false);
  ASSERT_TRUE(kept.built);
  // The two solids must be separate objects, even though they have the same shape and come from
  // the same record.
  EXPECT_NE(kept.solid.get(), preview.solid.get());
  EXPECT_NEAR(kept.Volume(), 80 * 40 * 1000.0, 1e-3);
  // Changed after the preview (section, then length): the solid of the record now.
  const BuildOf again(profile, true);
  // The last preview was of the 80 x 40 section. Reusing it would give 3.2e6 mm3 instead of the
  // 2.4e6 expected here.
  profile.User(RectangleSection(60, 40));
  EXPECT_NEAR(BuildOf(profile, false).Volume(), 60 * 40 * 1000.0, 1e-3);
  // A new preview, now of the 60 x 40 section, so that the next change concerns the path alone:
  // 2.4e6 mm3 if the preview were reused, 1.2e6 for the halved length.
  const BuildOf third(profile, true);
  profile.Between({0, 0, 0}, {500, 0, 0});
  EXPECT_NEAR(BuildOf(profile, false).Volume(), 60 * 40 * 500.0, 1e-3);
}

TEST(ProfileGeometry, PathsThatCannotBeBuiltAreRefusedWithAReason) {
  // The unjoined pieces leave a gap of 1 mm in Y. In the last row two pieces of 0.00004 make
  // 0.00008, still too short, so it is the whole path that is measured. A path of exactly
  // kLeastLength is accepted.
  const struct {
    const char* what;
    std::vector<MetalStructPathPiece> pieces;
  } cases[] = {
      {"no pieces", {}},
      {"a line of no length", {Line({5, 5, 5}, {5, 5, 5})}},
      {"an arc through points on one line", {Arc({0, 0, 0}, {1, 0, 0}, {2, 0, 0})}},
      {"pieces that do not join", {Line({0, 0, 0}, {100, 0, 0}), Line({100, 1, 0}, {200, 0, 0})}},
      {"a path shorter than the shortest profile", {Line({0, 0, 0}, {0.00005, 0, 0})}},
      {"pieces together shorter than the shortest profile",
       {Line({0, 0, 0}, {0.00004, 0, 0}), Line({0.00004, 0, 0}, {0.00004, 0.00004, 0})}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring error;
    EXPECT_FALSE(ProfilePath::Make(c.pieces, &error).has_value());
    EXPECT_FALSE(error.empty());
  }
  // The shortest profile is made.
  EXPECT_TRUE(ProfilePath::Make({Line({0, 0, 0}, {ProfilePath::kLeastLength, 0, 0})}).has_value());
}

// Values beyond the model extent, typed or stored, never reach the solid
// algorithms: the record is refused at once, naming what is wrong.
TEST(ProfileGeometry, ValuesBeyondTheModelExtentAreRefusedWithAReason) {
  const mardune::SectionRecord& angle = CatalogueSection(L"GOST 8509-93", L"50x50x5");
  mardune::SectionRecord huge = angle;
  // Works on a copy, so the angle the other rows start from keeps its sizes; a leg of 50 becomes
  // 5e12.
  for (mardune::SectionDimension& dimension : huge.dimensions)
    dimension.value *= 1e11;
  std::vector<MetalStructPathPiece> tooMany;
  // The <= makes one piece more than the limit. Each piece starts where the one before ended, so
  // the joints give no cause for refusal.
  for (std::size_t i = 0; i <= Math::maxPathPieces; ++i)
    tooMany.push_back(Line({100.0 * i, 0, 0}, {100.0 * (i + 1), 0, 0}));

  // The largest values are still finite doubles, but the square of 1e200 is not, so a length
  // computed from them would already overflow. Each row names a word its reason must contain.
  const struct {
    const char* what;
    std::function<void(Profile&)> make;
    const char* reason;
  } cases[] = {
      {"offset X of 1e20", [](Profile& p) { p.params->SetOffsetX(1e20); }, "offset"},
      {"offset Y of -1e200", [](Profile& p) { p.params->SetOffsetY(-1e200); }, "offset"},
      {"end point near 1e20", [](Profile& p) { p.Between({0, 0, 0}, {1e20, 0, 0}); }, "model extent"},
      {"vector length of 1e300",
       [](Profile& p) {
         // This building type stores no end point; the end follows from start, direction and
         // length, so the limit has to hold for a derived point too.
         p.params->SetBuildingType(msb_PointAndVector);
         p.params->SetPoint(true, {0, 0, 0});
         p.params->SetDirection({1, 0, 0});
         p.params->SetVectorLength(1e300);
       },
       "model extent"},
      {"arc of radius 1e12", [](Profile& p) { p.Along({Arc({0, 0, 0}, {1e12, 1e12, 0}, {2e12, 0, 0})}); },
       "model extent"},
      {"more pieces than a path may have", [&](Profile& p) { p.Along(tooMany); }, "pieces"},
      {"catalogue sizes of 1e12", [&](Profile& p) { p.Catalogue(huge); }, "model extent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Profile profile;
    // Each case starts from a profile that can be built and then spoils one thing, so the reason
    // can be traced to that change.
    profile.Catalogue(angle).Between({0, 0, 0}, {1000, 0, 0});
    c.make(profile);
    std::wstring error;
    EXPECT_FALSE(mardune::GeometryOfRecord(*profile.record, &error).has_value());
    EXPECT_NE(error.find(std::wstring(c.reason, c.reason + std::strlen(c.reason))), std::wstring::npos)
        << std::string(error.begin(), error.end());
  }
}

}  // namespace
