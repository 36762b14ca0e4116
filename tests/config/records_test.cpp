// Defaults and storage keys of every configuration record: a default record
// is stored with an empty prefix and what it writes is compared, key by key
// and in order, with the table of its defaults.
#include <functional>

#include "config_support.h"
#include "core/Configuration.h"

namespace config_test {
namespace {

using I = std::int32_t;
using U = std::uint32_t;
using S = std::wstring;

// One row of the parameterised test. The name becomes part of the gtest test name, so it has to be
// unique and made of letters, digits and underscores only.
struct RecordCase {
  const char* name;
  // Kept as a function because the table is built while gtest registers the tests, before any
  // fixture is set up; the record itself is created and stored only when its test runs.
  std::function<Entries()> store;  // builds a default record and stores it
  // Compared as a whole sequence, so a new, dropped or moved key in a record needs the same change
  // here. The I, U and S spellings fix the type each expected value is built with.
  Entries expected;
};

// Size maps per form as a record stores them under "typosizes": the count,
// then per form its number and its map (names in their order).
using Sizes = std::vector<std::pair<std::wstring, double>>;
// Builds the expected entries in the order they are written. Indices in the keys are positions
// counted from 0, not form numbers: the knee plate's form 6 is found under typosizesForm_0. One
// form with four sizes, as in the butt knee plate, gives 1 + 2 + 4 * 2 = 11 entries, and an empty
// list gives the count alone.
Entries FormMaps(const std::vector<std::pair<I, Sizes>>& maps) {
  Entries entries{{L"typosizesCount", U(maps.size())}};
  for (size_t i = 0; i < maps.size(); ++i) {
    // Common start of the keys of one form's map. For the stiffening plate's second form, i is 1
    // and its third size, c = 15, has j = 2, which gives typosizesMap_1_Name_2 with "c" and
    // typosizesMap_1_Value_2 with 15.
    const std::wstring map = L"typosizesMap_" + std::to_wstring(i) + L"_";
    entries.emplace_back(L"typosizesForm_" + std::to_wstring(i), maps[i].first);
    entries.emplace_back(map + L"Count", U(maps[i].second.size()));
    // Name and value alternate size by size, so the sizes have to be listed in the order the
    // record writes them; that is why the capital R stands before a in the knee plate's forms.
    for (size_t j = 0; j < maps[i].second.size(); ++j) {
      entries.emplace_back(map + L"Name_" + std::to_wstring(j), maps[i].second[j].first);
      entries.emplace_back(map + L"Value_" + std::to_wstring(j), maps[i].second[j].second);
    }
  }
  return entries;
}

// Puts the parts one after another in argument order without sorting or removing repeated keys,
// because the result is compared entry by entry with what was written.
Entries Join(std::initializer_list<Entries> parts) {
  Entries all;
  for (const Entries& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The entries that open the three plate records with size maps when no section is chosen: both
// packed parameters empty and the type 0. The profile and the belt write the same keys in other
// places, so they list them themselves.
const Entries kNoSection{{L"packedTarsaParams", Bytes{}}, {L"packedQuorrelParams", Bytes{}}, {L"assortType", I{0}}};

// Returns a function that builds a fresh Record on each call, so no state passes from one test to
// another. It fits records that have a default constructor and that Stored accepts; the two cases
// below that differ bring their own lambdas.
template <class Record>
std::function<Entries()> StoreDefault() {
  return [] {
    // A named variable, not a temporary, since storing may change the record, as it does with the
    // layer colours.
    Record record;
    return Stored(record);
  };
}

// The expected texts are looked up while this table is built, whereas the records are made later
// inside the tests. A record's new member needs its entry at the exact place where the record
// writes it.
std::vector<RecordCase> Cases() {
  const S spcKey;
  return {
      {"MetalStructParam", StoreDefault<MetalStructParam>(),
       {{L"positioningPoint", I{5}},     {L"rotateAngle", 0.0},         {L"offsetX", 0.0},
        {L"offsetY", 0.0},               {L"currentAxisType", I{3}},    {L"vectorLength", 200.0},
        {L"linkAll", true},              {L"createSPCObject", true},    {L"autoCreate", false},
        {L"assortType", I{0}},           {L"packedTarsaParams", Bytes{}}, {L"packedQuorrelParams", Bytes{}},
        {L"lenDir", false},              {L"mirrorProfile", false},     {L"sourceColor", true},
        {L"color", U{0}},                {L"useMaterial", true},        {L"displayName", TextOf(IDS_DEFAULT_NAME_PROFILE)},
        {L"packedUserParams", Bytes{}},  {L"isWeightCentre", false}}},
      {"JointCutParam", StoreDefault<JointCutParam>(), {{L"weldGap", 0.0}, {L"keepGreatPart", true}}},
      {"CuttingCfg", StoreDefault<CuttingCfg>(), {{L"cuttingOffset", 0.0}}},
      {"Config2D", StoreDefault<Config2D>(),
       {{L"packetName", S{L"Уголок равнополочный по ГОСТ 8509-93 (Спец)"}}, {L"stdSizeID", S{L"200"}}}},
      {"PlateStructParam", StoreDefault<PlateStructParam>(),
       {{L"tarsaParam", Bytes{}},     {L"quorrelParam", Bytes{}},  {L"assortmentType", I{0}},
        {L"sourceColor", true},       {L"color", U{0}},            {L"thick", 5.0},
        {L"length", 300.0},           {L"width", 200.0},           {L"positioningPoint", I{5}},
        {L"thickDir", I{1}},          {L"defaultAxis", I{3}},      {L"useMaterial", true},
        {L"displayName", TextOf(30188)}, {L"isWeightCentre", false}, {L"angle", 0.0}}},
      // A first plate of each kind is whole: every form starts with its sizes.
      {"StiffeningPlateCfg", StoreDefault<StiffeningPlateCfg>(),
       Join({kNoSection,
             FormMaps({{1, {{L"a", 80}, {L"b", 80}, {L"c", 15}, {L"d", 40}, {L"e", 40}}},
                       {2, {{L"a", 80}, {L"b", 120}, {L"c", 15}}},
                       {3, {{L"L1", 0}, {L"a", 80}, {L"c", 15}}},
                       {4, {{L"a", 80}, {L"c", 15}}},
                       {5, {{L"a", 0}}}}),
             {{L"thickness", 10.0}, {L"form", I{1}}, {L"thickDir", I{1}}, {L"location", I{1}}, {L"offset", 0.0},
              {L"angle", 0.0}, {L"sourceColor", true}, {L"color", U{0}}, {L"useMaterial", true},
              {L"name", TextOf(IDS_DEFAULT_NAME_STPLATE)}}})},
      {"GrooveParam", StoreDefault<GrooveParam>(),
       {{L"grooveType", I{1}}, {L"length1", 10.0}, {L"length2", 10.0},
        {L"radius", 3.0},      {L"diameter", 5.0}, {L"direction", false}}},
      {"ChamferParam", StoreDefault<ChamferParam>(),
       {{L"chamferType", I{2}}, {L"length1", 10.0}, {L"length2", 10.0}, {L"angle", 45.0}, {L"direction", false}}},
      {"RoundingParam", StoreDefault<RoundingParam>(), {{L"radius", 10.0}}},
      {"HoleGroupCfg", StoreDefault<HoleGroupCfg>(),
       {{L"diameter", 12.0},           {L"champerDepth", 0.0},        {L"champerAngle", 45.0},
        {L"bothChamfer", true},        {L"gridCfgaxisDir1", false},   {L"gridCfgaxisDir2", false},
        {L"gridCfgincline", 0.0},      {L"gridCfgopenAngle", 90.0},   {L"gridCfgN1", U{1}},
        {L"gridCfgN2", U{1}},          {L"gridCfgstepValue1", 50.0},  {L"gridCfgstepValue2", 50.0},
        {L"gridCfgstepMode1", I{1}},   {L"gridCfgstepMode2", I{1}},   {L"gridCfgscheme", I{1}},
        {L"gridCfgexcludedPoints", Bytes{}}}},
      {"SpecialBladingCfg", StoreDefault<SpecialBladingCfg>(),
       {{L"profileType", I{1}}, {L"typosizeNum", S{L"20x20x3"}}, {L"bladingType", I{1}},
        {L"indent", 0.0},       {L"angle2Pos", true}}},
      {"SurfacePlateCfg", StoreDefault<SurfacePlateCfg>(),
       {{L"tarsaParam", Bytes{}}, {L"quorrelParam", Bytes{}}, {L"assortmentType", I{0}},
        {L"sourceColor", true},   {L"color", U{0}},           {L"thick", 5.0},
        {L"thickDir", I{1}},      {L"useMaterial", true},     {L"displayName", TextOf(IDS_PLATE_OBJECT_NAME_PREFIX)}}},
      {"SurfaceInsulationCfg", StoreDefault<SurfaceInsulationCfg>(),
       {{L"insulationType", S{}}, {L"insulationMaterial", S{}}, {L"insulationDensity", 0.0},
        {L"insulationKnot", S{}}, {L"sourceColor", true},       {L"color", U{0}},
        {L"thick", 50.0},         {L"thickDir", I{1}},          {L"useMaterial", true},
        {L"displayName", TextOf(IDS_SURFACE_INSULATION_OBJECT_NAME)}, {L"simplify", false}}},
      {"BodyInsulationCfg", StoreDefault<BodyInsulationCfg>(),
       {{L"insulationType", S{}}, {L"insulationMaterial", S{}}, {L"insulationDensity", 0.0},
        {L"insulationKnot", S{}}, {L"sourceColor", true},       {L"color", U{0}},
        {L"thick", 50.0},         {L"thickDir", I{1}},          {L"useMaterial", true},
        {L"displayName", TextOf(IDS_BODY_INSULATION_OBJECT_NAME)}}},
      {"ProfileInsulationCfg", StoreDefault<ProfileInsulationCfg>(),
       {{L"insulationType", S{}}, {L"insulationMaterial", S{}}, {L"insulationDensity", 0.0},
        {L"insulationKnot", S{}}, {L"sourceColor", true},       {L"color", U{0}},
        {L"thick", 50.0},         {L"thickDir", I{1}},          {L"useMaterial", true},
        {L"displayName", TextOf(IDS_PROFILE_INSULATION_OBJECT_NAME)}}},
      {"LayerColorsCFG", StoreDefault<LayerColorsCFG>(),
       {{L"useLayers", false},
        {L"patchLayerColor", U{0x341C0A}},
        {L"kneeLayerColor", U{0xB9895A}},
        {L"buttKneeLayerColor", U{0}},
        {L"profileByPointVectorLayerColor", U{0x7F6F20}},
        {L"profileByCurveLayerColor", U{0}},
        {L"profileByPointsLayerColor", U{0}},
        {L"plateLayerColor", U{0xF9D9C1}},
        {L"surfacePlateLayerColor", U{0xB5CBAD}},
        {L"beltLayerColor", U{0x53452E}},
        {L"stiffeningPlateLayerColor", U{0xBD7D3F}}}},
      {"SpcSyncParamStruct",
       [] {
         // This structure is stored through the free function readWriteConfig and not through a
         // member, so the storage is made here and its list of writes is returned directly. The
         // last argument, true, selects writing.
         SpcSyncParamStruct spc;
         auto storage = NewStorage();
         readWriteConfig(spc, L"", storage, true);
         return storage->writes;
       },
       {{L"lengthAdd", true},      {L"thickAdd", true},  {L"flatDimsAdd", true}, {L"thicknessLengthUnit", I{1}},
        {L"massAdd", true},        {L"massUnit", I{1}},  {L"squareUnit", I{1}}, {L"addNameUnit", true},
        {L"valueType", U{1}},      {L"sectionNum", U{0xFFFFFFFF}}, {L"sectionName", S{}},
        {L"rounding", U{4}},       {L"roundingMass", U{7}}}},
      {"KneePlateCfg", StoreDefault<KneePlateCfg>(),
       Join({kNoSection,
             FormMaps({{6, {{L"a", 200}, {L"b", 200}, {L"c", 10}, {L"d", 40}, {L"e", 40}, {L"r", 10}}},
                       {7, {{L"R", 250}, {L"a", 200}, {L"b", 200}, {L"c", 10}, {L"d", 40}, {L"e", 40}, {L"r", 10}}},
                       {8, {{L"R", 250}, {L"a", 200}, {L"b", 200}, {L"c", 10}, {L"d", 40}, {L"e", 40}, {L"r", 10}}},
                       {9, {{L"a", 200}, {L"b", 200}, {L"c", 10}, {L"c1", 10}, {L"d", 40}, {L"r", 10}, {L"r1", 10}}},
                       {10, {{L"a", 200}, {L"c", 20}, {L"c1", 20}, {L"d", 100}, {L"r", 20}, {L"r1", 20}}},
                       {11, {{L"R", 20}, {L"a", 200}, {L"b", 200}, {L"c", 10}, {L"d", 80}, {L"e", 80}, {L"r", 10}}}}),
             {{L"thickness", 10.0},          {L"form", I{6}},
        {L"thickDir", I{3}},             {L"location", I{1}},               {L"offset", 0.0},
        {L"angle", 0.0},                 {L"sourceColor", true},            {L"color", U{0}},
        {L"useMaterial", true},          {L"name", ZelkorAppl::LoadMarduneStr(30003)},
        {L"useFlange", false},           {L"flangeDirection", false},       {L"flangeWidth", 40.0},
        {L"bendRadius", 5.0},            {L"useCut", false},                {L"cutType", I{1}},
        {L"cutPosition", I{3}},          {L"cutLength1", 10.0},             {L"cutRadius1", 5.0},
        {L"cutLength2", 10.0},           {L"cutRadius2", 5.0},              {L"cornerForm", I{0}},
        {L"chamfer1", 10.0},             {L"chamfer2", 10.0}}})},
      {"ButtKneePlateCfg", StoreDefault<ButtKneePlateCfg>(),
       Join({kNoSection, FormMaps({{1, {{L"a", 150}, {L"b", 150}, {L"c", 30}, {L"d", 30}}}}),
             {{L"thickness", 10.0}, {L"form", I{1}}, {L"location", I{1}}, {L"offset", 0.0}, {L"sourceColor", true},
              {L"color", U{0}}, {L"useMaterial", true}, {L"name", ZelkorAppl::LoadMarduneStr(30180)}}})},
      {"BeltCfg", StoreDefault<BeltCfg>(),
       {{L"width", 100.0},                 {L"thickness", 10.0},          {L"widthDirection", I{3}},
        {L"location", I{1}},               {L"offset", 0.0},              {L"assortType", I{0}},
        {L"thickDir", false},              {L"packedTarsaParams", Bytes{}}, {L"packedQuorrelParams", Bytes{}},
        {L"sourceColor", true},            {L"color", U{0}},              {L"useMaterial", true},
        {L"displayName", ZelkorAppl::LoadMarduneStr(30115)},
        {L"firstEndingType", I{1}},        {L"secondEndingType", I{1}},   {L"firstEndingOffset", 0.0},
        {L"secondEndingOffset", 0.0},      {L"endingsSymmetry", false},
        {L"firstEndingTyposizesCount", U{0}}, {L"secondEndingTyposizesCount", U{0}},
        {L"firstEndingFile", S{}},         {L"secondEndingFile", S{}},    {L"firstEndingAuto", false},
        {L"secondEndingAuto", false},      {L"autoFaces", false}}},
      {"PunctureCfg", StoreDefault<PunctureCfg>(), {{L"createPatch", true}}},
      {"PatchCfg", StoreDefault<PatchCfg>(), {{L"sourceColor", true}, {L"color", U{0}}}},
      {"LoftingCfg", StoreDefault<LoftingCfg>(), {{L"oneFilePerPart", true}, {L"writeMarking", true}}},
      {"FileNameHelper",
       [] {
         // Built from a file name, so StoreDefault cannot make it. Only the given name is expected
         // to be filled in; the full name is written as an empty string.
         FileNameHelper file(L"Rolled metal.zla");
         return Stored(file);
       },
       {{L"FileName", S{L"Rolled metal.zla"}}, {L"FullFileName", S{}}}},
  };
}

class RecordDefaults : public ConfigTest, public testing::WithParamInterface<RecordCase> {};

TEST_P(RecordDefaults, StoresItsDefaultsUnderItsKeysInOrder) {
  // The record is built at this point, with the fixture already set up. Comparing the whole list
  // catches a missing, extra or reordered key as well as a changed default.
  EXPECT_EQ(GetParam().store(), GetParam().expected);
}

// Names each test after its record instead of a running number, so a failure shows which record it
// concerns and adding a row does not rename the others.
INSTANTIATE_TEST_SUITE_P(Records, RecordDefaults, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Keys are the prefix followed directly by the member key.
TEST_F(ConfigTest, KeysArePrefixAndMemberKeyWithoutSeparator) {
  // Both records have a member key "radius", so the prefix alone keeps them apart in one storage.
  // A caller that wants a separator has to put it into the prefix, as "P." does in the tests of
  // limits below.
  GrooveParam groove;
  RoundingParam rounding;
  const Entries grooveKeys = Stored(groove, L"P.grooveParam");
  const Entries roundingKeys = Stored(rounding, L"P.roundingParam");
  // The radius is the fourth entry of a groove, after its type and two lengths, and the first
  // entry of a rounding; these positions follow the table above.
  EXPECT_EQ(grooveKeys.at(3).first, L"P.grooveParamradius");
  EXPECT_EQ(roundingKeys.at(0).first, L"P.roundingParamradius");
}

// With no storage a record neither reads nor writes and keeps its values.
TEST_F(ConfigTest, RecordsWithoutStorageStayAsTheyWere) {
  MetalStructParam profile;
  // Moved away from the default, so that a load which reset the record would be noticed as well as
  // one which read something.
  profile.m_positioningPoint = sp_Ninth;
  profile.readWriteConfig(L"", IUserDataStoragePtr(), false);
  EXPECT_EQ(profile.m_positioningPoint, sp_Ninth);
  FasteningCfg fastening;
  // Emptied by hand, so that any kit put in during a load without storage would show.
  fastening.m_kits.clear();
  fastening.readWriteConfig(L"", IUserDataStoragePtr(), false);
  EXPECT_TRUE(fastening.m_kits.empty());
}

// A stored value outside the limits its panel takes (a damaged document) is
// refused naming its key, and the record keeps its default; an enumeration
// no limits are given for is kept as loaded.
TEST_F(ConfigTest, StoredValuesOutsideTheirLimitsKeepTheDefaults) {
  // Five records share this storage and are kept apart by their prefixes. Eleven values are
  // stored, and ten of them must be refused.
  auto storage = NewStorage();
  storage->SetValue(L"P.positioningPoint", I{42});
  // Huge but still finite, as are the 1e300 values below, so a check for infinity or NaN alone
  // would let them through.
  storage->SetValue(L"P.rotateAngle", 1e308);
  storage->SetValue(L"I.insulationDensity", -75.0);
  storage->SetValue(L"H.N1", U{100000});
  storage->SetValue(L"H.scheme", I{99});
  // The enumeration without limits: 7 is expected to be loaded as it stands and to cause no error.
  storage->SetValue(L"C.chamferType", I{7});
  // Directions and places chosen from three, numbered from 1.
  storage->SetValue(L"I.thickDir", I{0});
  // The two ends of the integer range must be refused just like the 0 above, which lies only one
  // below the first valid number.
  storage->SetValue(L"B.widthDirection", I{INT32_MIN});
  storage->SetValue(L"B.location", I{INT32_MAX});
  storage->SetValue(L"B.width", 1e300);
  storage->SetValue(L"C.angle", -1e300);
  // Freshly built, so whatever a refused value leaves behind is the default that the checks below
  // compare with.
  MetalStructParam profile;
  BodyInsulationCfg insulation;
  GridCfg grid;
  ChamferParam chamfer;
  BeltCfg belt;
  // Most keys of these records are absent from the storage. The exact error count below also shows
  // that an absent key is not reported.
  profile.readWriteConfig(L"P.", storage, false);
  insulation.readWriteConfig(L"I.", storage, false);
  grid.readWriteConfig(L"H.", storage, false);
  chamfer.readWriteConfig(L"C.", storage, false);
  belt.readWriteConfig(L"B.", storage, false);
  EXPECT_EQ(profile.m_positioningPoint, MetalStructParam().m_positioningPoint);
  EXPECT_EQ(profile.m_rotateAngle, 0.0);
  EXPECT_EQ(insulation.m_density, BodyInsulationCfg().m_density);
  EXPECT_EQ(insulation.m_thickDir, itd_normal);
  // The defaults the refusals must leave, in step with the table above: one hole in the first
  // direction here, width direction 3 and location 1 for the belt.
  EXPECT_EQ(grid.m_N1, 1u);
  EXPECT_EQ(grid.m_scheme, gs_standart);
  // Compared as a number, because 7 is the raw stored value and is kept although this
  // enumeration's limits are not checked.
  EXPECT_EQ(static_cast<int>(chamfer.m_chamferType), 7);
  EXPECT_EQ(belt.m_widthDirection, 3);
  EXPECT_EQ(belt.m_location, 1);
  EXPECT_EQ(belt.m_width, BeltCfg().m_width);
  EXPECT_EQ(chamfer.m_angle, ChamferParam().m_angle);
  const auto errors = app->Errors();
  // Eleven stored values less the accepted chamfer type. The count covers all errors the
  // application holds, so nothing earlier in this test may report one.
  ASSERT_EQ(errors.size(), 10u);
  // Each key is searched for together with its quotation marks, so a longer key that merely
  // contains it does not count as a match.
  for (const std::wstring key : {L"P.positioningPoint", L"P.rotateAngle", L"I.insulationDensity", L"H.N1", L"H.scheme",
                                 L"I.thickDir", L"B.widthDirection", L"B.location", L"B.width", L"C.angle"})
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [&](const std::wstring& e) { return e.find(L"\"" + key + L"\"") != e.npos; }))
        << key;
}

// An insulation's stored density is 0 (its material gives none) or one a
// material has: one below any material's is named and the default kept.
TEST_F(ConfigTest, AStoredInsulationDensityBelowAnyMaterialsKeepsTheDefault) {
  // The smallest value taken besides 0 is 1.0 and the largest refused is 0.1, so the limit lies
  // between them. 1e-300 shows that only an exact 0 means no density; a tiny positive number is
  // not treated as one.
  const struct {
    double stored;
    bool taken;
  } cases[] = {{0.0, true}, {75.0, true}, {1.0, true}, {0.1, false}, {7.85e-6, false}, {1e-300, false}};
  for (const auto& c : cases) {
    // Adds the stored value to any failure message, since all six cases run through the same
    // checks.
    SCOPED_TRACE(c.stored);
    auto storage = NewStorage();
    storage->SetValue(L"I.insulationDensity", c.stored);
    BodyInsulationCfg insulation;
    // The value held before the load differs from the record's built-in default of 0 and from
    // every stored value. A refused density must therefore leave 125, while a reset to 0 would
    // fail the check.
    insulation.m_density = 125.0;
    // One application serves all the cases and its errors add up, so each case counts only those
    // added by its own load.
    const std::size_t errors = app->Errors().size();
    insulation.readWriteConfig(L"I.", storage, false);
    // A stored 75 gives 75 and no new error; a stored 0.1 leaves 125 and adds exactly one.
    EXPECT_EQ(insulation.m_density, c.taken ? c.stored : 125.0);
    EXPECT_EQ(app->Errors().size() - errors, c.taken ? 0u : 1u);
  }
}

}  // namespace
}  // namespace config_test
