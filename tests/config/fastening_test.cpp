// Bolt kits: the default kits, their indexed keys, loading by counts, and
// counts from a damaged document.
#include "config_support.h"
#include "core/FasteningCfg.h"
#include "mardune/ConfigStorage.h"

namespace config_test {
namespace {

using U = std::uint32_t;
using S = std::wstring;

// These names are compared as strings with what a new FasteningCfg holds, so they must match its
// default kits letter for letter.
const S kBolt = L"Болт ГОСТ 22353-77";
const S kWasher = L"Шайба ГОСТ 22355-77";
const S kNut = L"Гайка ГОСТ 22354-77";
const S kSplitWasher = L"Нормальная пружинная шайба ГОСТ 6402-70 (исп. 1)";

// The bolt is kBolt in each kit made here. A load case that expects such a kit must therefore
// store its Bolt_Element key as well, or the loaded bolt stays empty and the comparison fails.
FasteningSet Kit(S name, std::vector<FasteningElement> above, std::vector<FasteningElement> under) {
  FasteningSet kit;
  kit.setName = std::move(name);
  kit.bolt = kBolt;
  kit.above_fasteners = std::move(above);
  kit.under_fasteners = std::move(under);
  return kit;
}

// The order of kits, and of parts within a kit, counts. The form of std::equal with both ends
// given returns false for lists of different length instead of reading past the shorter one. A
// field added to FasteningSet goes unchecked until it joins the tie.
bool SameKits(const std::vector<FasteningSet>& a, const std::vector<FasteningSet>& b) {
  auto tie = [](const FasteningSet& k) { return std::tie(k.setName, k.bolt, k.above_fasteners, k.under_fasteners); };
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [&](const FasteningSet& x, const FasteningSet& y) { return tie(x) == tie(y); });
}

// Tests below pick kits by position: [2] is the one with a washer above, [3] the one with the
// split washer. The order must also stay that of a new FasteningCfg, since SameKits compares place
// by place.
const std::vector<FasteningSet>& DefaultKits() {
  static const std::vector<FasteningSet> kits = {
      Kit(L"Болт-шайба,гайка", {}, {{kWasher, washer}, {kNut, nut}}),
      Kit(L"Болт-шайба,гайка,гайка", {}, {{kWasher, washer}, {kNut, nut}, {kNut, nut}}),
      Kit(L"Болт,шайба-шайба,гайка", {{kWasher, washer}}, {{kWasher, washer}, {kNut, nut}}),
      Kit(L"Болт-пружинная шайба,гайка", {}, {{kSplitWasher, splitWasher}, {kNut, nut}}),
  };
  return kits;
}

TEST_F(ConfigTest, NewFasteningRecordHoldsTheFourDefaultKits) {
  FasteningCfg cfg;
  EXPECT_TRUE(SameKits(cfg.m_kits, DefaultKits()));
  EXPECT_EQ(cfg.m_currentKit, 0u);
  EXPECT_TRUE(cfg.m_direction);
}

// Storing the default record: the sequence of keys and values in full.
TEST_F(ConfigTest, DefaultKitsAreStoredUnderIndexedKeys) {
  FasteningCfg cfg;
  // The entries stand in the order of writing: for each kit its name, bolt and both counts, then
  // the parts above, then those under. The first index is the kit and the second the part, so
  // Under_Type_1_2 is the third part under kit 1, a nut. Kinds are stored as numbers (nut 2,
  // washer 3, split washer 4), so renumbering the enumeration would change the meaning of
  // documents already saved.
  const Entries expected = {
      {L"F.currentKit", U{0}},
      {L"F.direction", true},
      {L"F.kitsCount", U{4}},
      {L"F.KitName_0", S{L"Болт-шайба,гайка"}},
      {L"F.Bolt_Element_0", kBolt},
      {L"F.Above_Count_0", U{0}},
      {L"F.Under_Count_0", U{2}},
      {L"F.Under_Element_0_0", kWasher},
      {L"F.Under_Type_0_0", U{3}},
      {L"F.Under_Element_0_1", kNut},
      {L"F.Under_Type_0_1", U{2}},
      {L"F.KitName_1", S{L"Болт-шайба,гайка,гайка"}},
      {L"F.Bolt_Element_1", kBolt},
      {L"F.Above_Count_1", U{0}},
      {L"F.Under_Count_1", U{3}},
      {L"F.Under_Element_1_0", kWasher},
      {L"F.Under_Type_1_0", U{3}},
      {L"F.Under_Element_1_1", kNut},
      {L"F.Under_Type_1_1", U{2}},
      {L"F.Under_Element_1_2", kNut},
      {L"F.Under_Type_1_2", U{2}},
      {L"F.KitName_2", S{L"Болт,шайба-шайба,гайка"}},
      {L"F.Bolt_Element_2", kBolt},
      {L"F.Above_Count_2", U{1}},
      {L"F.Under_Count_2", U{2}},
      {L"F.Above_Element_2_0", kWasher},
      {L"F.Above_Type_2_0", U{3}},
      {L"F.Under_Element_2_0", kWasher},
      {L"F.Under_Type_2_0", U{3}},
      {L"F.Under_Element_2_1", kNut},
      {L"F.Under_Type_2_1", U{2}},
      {L"F.KitName_3", S{L"Болт-пружинная шайба,гайка"}},
      {L"F.Bolt_Element_3", kBolt},
      {L"F.Above_Count_3", U{0}},
      {L"F.Under_Count_3", U{2}},
      {L"F.Under_Element_3_0", kSplitWasher},
      {L"F.Under_Type_3_0", U{4}},
      {L"F.Under_Element_3_1", kNut},
      {L"F.Under_Type_3_1", U{2}},
  };
  // The prefix goes in front of each key as it stands, with no separator added: "F." gives
  // F.kitsCount here, while the plain "F" used further down gives FkitsCount.
  EXPECT_EQ(Stored(cfg, L"F."), expected);
}

TEST_F(ConfigTest, ElevenKitsUseTwoDigitIndices) {
  FasteningCfg cfg;
  // Eleven is the smallest number of kits that reaches a two-digit index: the last one is 10.
  // Indices are not padded, so the keys run from KitName_0 to KitName_10.
  cfg.m_kits.assign(11, Kit(L"k", {}, {}));
  cfg.m_kits[10].setName = L"eleventh";
  auto storage = NewStorage();
  cfg.readWriteConfig(L"", storage, true);
  EXPECT_EQ(storage->GetValue(L"KitName_10"), StorageValue(S{L"eleventh"}));
}

// An empty expectation cannot mean a list without kits. None is needed, because a stored count of
// zero leaves the defaults in place.
struct LoadCase {
  const char* what;
  Entries stored;
  std::vector<FasteningSet> expected;  // empty: the default kits
};

class KitLoad : public ConfigTest, public testing::WithParamInterface<LoadCase> {};

TEST_P(KitLoad, CountsDecideWhichKitsExist) {
  const LoadCase& c = GetParam();
  auto storage = NewStorage();
  // The keys are set one by one instead of being written by a FasteningCfg, so a case can hold
  // what the writer would not produce, such as a count without its kits.
  for (const auto& [key, value] : c.stored) storage->SetValue(key, value);
  FasteningCfg cfg;
  cfg.readWriteConfig(L"", storage, false);
  EXPECT_TRUE(SameKits(cfg.m_kits, c.expected.empty() ? DefaultKits() : c.expected));
  // None of these cases is an error, neither the count of another type nor the unknown kind 42. In
  // the first case the current kit 2 is one of the four default kits, so it is accepted too.
  EXPECT_TRUE(app->Errors().empty());
}

// A count must have the stored type as well as the value: a signed 1 is treated like no count.
// With a kit count of 2 and keys for kit 0 only, kit 1 still exists but is blank, and missing part
// counts are taken as zero. The kind 42 is kept as a number, not replaced by a listed one.
INSTANTIATE_TEST_SUITE_P(
    Cases, KitLoad,
    testing::Values(
        LoadCase{"no count", {{L"currentKit", U{2}}}, {}},
        LoadCase{"zero count", {{L"kitsCount", U{0}}, {L"KitName_0", S{L"ignored"}}}, {}},
        LoadCase{"count stored with another type", {{L"kitsCount", std::int32_t{1}}}, {}},
        LoadCase{"one kit replaces the defaults",
                 {{L"kitsCount", U{1}},
                  {L"KitName_0", S{L"Mine"}},
                  {L"Bolt_Element_0", kBolt},
                  {L"Under_Count_0", U{1}},
                  {L"Under_Element_0_0", kNut},
                  {L"Under_Type_0_0", U{2}}},
                 {Kit(L"Mine", {}, {{kNut, nut}})}},
        LoadCase{"a kit missing behind the kit count",
                 {{L"kitsCount", U{2}}, {L"KitName_0", S{L"A"}}, {L"Bolt_Element_0", kBolt}},
                 {Kit(L"A", {}, {}), FasteningSet{}}},
        LoadCase{"kind outside the list",
                 {{L"kitsCount", U{1}},
                  {L"Bolt_Element_0", kBolt},
                  {L"Above_Count_0", U{1}},
                  {L"Above_Element_0_0", S{L"X"}},
                  {L"Above_Type_0_0", U{42}}},
                 {Kit(L"", {{L"X", static_cast<FasteningElementType>(42)}}, {})}}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique. Only spaces are replaced, so a description with a comma or hyphen would not do.
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(ConfigTest, KitsRoundTripAndStaleKeysAreNeverReadAgain) {
  FasteningCfg five;
  five.m_kits.assign(5, Kit(L"old", {{kWasher, washer}}, {}));
  auto storage = NewStorage();
  five.readWriteConfig(L"", storage, true);

  FasteningCfg three;
  // The bare kit overwrites one that had a washer above. Its Above_Count_1 becomes 0 while the old
  // Above_Element_1_0 remains in the storage, so the counts alone keep the old part out.
  three.m_kits = {DefaultKits()[2], Kit(L"bare", {}, {}), DefaultKits()[3]};
  // Three kits allow 0 to 2. Writing stores the 7 unchecked; it is refused only on loading, and
  // the loaded record keeps its initial 0.
  three.m_currentKit = 7;
  three.m_direction = false;
  three.readWriteConfig(L"", storage, true);
  // Writing three kits over five removes nothing. This makes sure that the old key is really
  // there, as otherwise the load below would prove nothing about stale keys.
  EXPECT_TRUE(storage->GetValue(L"KitName_4").has_value());

  FasteningCfg loaded;
  loaded.readWriteConfig(L"", storage, false);
  EXPECT_TRUE(SameKits(loaded.m_kits, three.m_kits));
  EXPECT_FALSE(loaded.m_direction);
  // The current kit 7 is none of the three: refused, naming its key.
  EXPECT_EQ(loaded.m_currentKit, 0u);
  // ASSERT stops the test here if there is no error, since front() on an empty list is undefined.
  ASSERT_EQ(app->Errors().size(), 1u);
  EXPECT_NE(app->Errors().front().find(L"currentKit"), std::wstring::npos);
}

// An empty list is written as a count of 0, which loading treats like a missing count. A
// configuration emptied of kits therefore comes back with the four defaults.
TEST_F(ConfigTest, AnEmptyKitListReloadsAsTheDefaults) {
  FasteningCfg empty;
  empty.m_kits.clear();
  auto storage = NewStorage();
  empty.readWriteConfig(L"", storage, true);
  EXPECT_EQ(storage->WrittenKeys(), (std::vector<std::wstring>{L"currentKit", L"direction", L"kitsCount"}));
  FasteningCfg loaded;
  loaded.readWriteConfig(L"", storage, false);
  EXPECT_TRUE(SameKits(loaded.m_kits, DefaultKits()));
}

struct DamagedCase {
  const char* what;
  Entries stored;
  std::wstring key;  // named in the error
};

class DamagedCounts : public ConfigTest, public testing::WithParamInterface<DamagedCase> {};

// A count above its bound loads no kit at all: the kits held stay, and the
// error names the key.
TEST_P(DamagedCounts, KeepTheKitsAndAreReported) {
  const DamagedCase& c = GetParam();
  auto storage = NewStorage();
  for (const auto& [key, value] : c.stored) storage->SetValue(key, value);
  FasteningCfg cfg;
  cfg.readWriteConfig(L"F", storage, false);
  EXPECT_TRUE(SameKits(cfg.m_kits, DefaultKits()));
  const auto errors = app->Errors();
  ASSERT_EQ(errors.size(), 1u);
  // The quotation marks make the match exact, so a longer key that merely contains this one does
  // not pass. The key is named with its prefix.
  EXPECT_NE(errors[0].find(L"\"" + c.key + L"\""), std::wstring::npos) << errors[0];
}

// The values one above the bounds fix where refusal starts; CountsAtTheirBoundsStillLoad covers
// the bounds themselves. In the third case kits 0 and 1 have acceptable counts and the fault
// appears only at kit 2, so kits read before it must not have replaced those held.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedCounts,
    testing::Values(
        DamagedCase{"huge kit count", {{L"FkitsCount", U{0xFFFFFFFF}}}, L"FkitsCount"},
        DamagedCase{"kit count just above the bound", {{L"FkitsCount", U{FasteningCfg::kMaxKits + 1}}}, L"FkitsCount"},
        DamagedCase{"huge above count in a later kit",
                    {{L"FkitsCount", U{3}}, {L"FAbove_Count_2", U{3000000000u}}},
                    L"FAbove_Count_2"},
        DamagedCase{"under count just above the bound",
                    {{L"FkitsCount", U{1}}, {L"FUnder_Count_0", U{FasteningCfg::kMaxKitElements + 1}}},
                    L"FUnder_Count_0"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST_F(ConfigTest, CountsAtTheirBoundsStillLoad) {
  auto storage = NewStorage();
  storage->SetValue(L"kitsCount", U{FasteningCfg::kMaxKits});
  storage->SetValue(L"Above_Count_0", U{FasteningCfg::kMaxKitElements});
  // The parts have to be listed, because a count above the parts present is reported as well. No
  // kinds are stored for them, and none of the kits after the first has any key: neither is an
  // error.
  for (U j = 0; j < FasteningCfg::kMaxKitElements; ++j)
    storage->SetValue(ConfigStorage::IndexedKey(L"Above_Element_0_", j), kWasher);
  FasteningCfg cfg;
  cfg.readWriteConfig(L"", storage, false);
  ASSERT_EQ(cfg.m_kits.size(), FasteningCfg::kMaxKits);
  EXPECT_EQ(cfg.m_kits[0].above_fasteners.size(), FasteningCfg::kMaxKitElements);
  EXPECT_TRUE(app->Errors().empty());
}

// A count above the parts listed behind it (a kit kept with its parts, its
// count raised by hand) is named; the kit takes the parts listed, so that no
// row of no part is shown or fastened with.
TEST_F(ConfigTest, ACountAboveThePartsListedIsNamedAndTheListedOnesTaken) {
  std::vector<FasteningSet> kits = DefaultKits();
  FasteningCfg kept;
  kept.m_kits = kits;
  auto storage = NewStorage();
  kept.readWriteConfig(L"F", storage, true);
  // Kit 2 lists two parts under it, so a count of 7 still gives those two. Kit 0 lists none above,
  // so a count of 1 gives none. The kits thus load equal to the ones written.
  storage->SetValue(L"FUnder_Count_2", U{7});
  storage->SetValue(L"FAbove_Count_0", U{1});
  FasteningCfg loaded;
  loaded.readWriteConfig(L"F", storage, false);
  EXPECT_TRUE(SameKits(loaded.m_kits, kits));
  const auto errors = app->Errors();
  // Each raised count gives its own error and loading goes on, unlike a count above its bound,
  // which gives one error and loads no kit.
  ASSERT_EQ(errors.size(), 2u);
  // The test's dictionary gives the text without placeholders; the shipped
  // one names the count's key, the count and the parts listed.
  EXPECT_EQ(errors[0], TextOf(19183));
  EXPECT_EQ(errors[1], TextOf(19183));
}

// The targets are declared first and assigned afterwards, so the assignment operators are tested
// and not the constructors. After a move the standard promises only a valid, unspecified string;
// an empty source is a stronger rule that FasteningSet itself has to keep.
TEST(FasteningSet, MovingEmptiesTheSourceCopyingLeavesIt) {
  FasteningSet source = DefaultKits()[2];
  FasteningSet copy;
  copy = source;
  EXPECT_TRUE(SameKits({copy}, {DefaultKits()[2]}));
  EXPECT_TRUE(SameKits({source}, {DefaultKits()[2]}));

  FasteningSet moved;
  moved = std::move(source);
  EXPECT_TRUE(SameKits({moved}, {DefaultKits()[2]}));
  EXPECT_TRUE(source.setName.empty());  // NOLINT(bugprone-use-after-move): the emptied source is the point
  EXPECT_TRUE(source.bolt.empty());
  EXPECT_TRUE(source.above_fasteners.empty());
  EXPECT_TRUE(source.under_fasteners.empty());
}

}  // namespace
}  // namespace config_test
