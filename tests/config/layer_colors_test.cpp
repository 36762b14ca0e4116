// Layer colours: rows, the alias table, lookups and what storing adds.
#include "config_support.h"
#include "core/LayerColors.h"

namespace config_test {
namespace {

using U = std::uint32_t;

TEST_F(ConfigTest, NewRecordHasSevenNamedRowsAndIsOff) {
  LayerColorsCFG layers;
  EXPECT_FALSE(layers.m_useLayers);
  // Each command is paired with a text id and a colour; the same text is expected both as the
  // row's kind and as its layer name.
  const std::vector<std::pair<U, std::pair<int, U>>> rows = {
      {979, {30548, 0x341C0A}}, {975, {30551, 0xB9895A}}, {997, {30554, 0x7F6F20}}, {993, {30557, 0xF9D9C1}},
      {980, {30560, 0xB5CBAD}}, {981, {30563, 0x53452E}}, {988, {30566, 0xBD7D3F}}};
  // The listed commands are distinct, so equal sizes and a row found for each of them leave no
  // room for an extra row.
  ASSERT_EQ(layers.m_objTypeLayer.size(), rows.size());
  for (const auto& [command, row] : rows) {
    const auto& [kind, layer, color] = layers.m_objTypeLayer.at(command);
    EXPECT_EQ(kind, TextOf(row.first)) << command;
    EXPECT_EQ(layer, TextOf(row.first)) << command;
    EXPECT_EQ(color, row.second) << command;
  }
}

// A command without an alias translates to itself, so row equals command both for 988, which has a
// row, and for 13, which has none; hasRow tells the two apart.
struct LookupCase {
  U command;
  U row;         // getCfgCommand
  bool hasRow;   // lookups answer
  U color;       // reported colour when they do
};

class LayerLookup : public ConfigTest, public testing::WithParamInterface<LookupCase> {};

TEST_P(LayerLookup, TranslatesThroughTheAliasTable) {
  const LookupCase& c = GetParam();
  LayerColorsCFG layers;
  EXPECT_EQ(layers.getCfgCommand(c.command), c.row);
  // Recognisable starting values show whether a failed lookup wrote to its outputs.
  U color = 0xDEAD;
  std::wstring name = L"untouched";
  EXPECT_EQ(layers.getLayerColorByCommand(c.command, color), c.hasRow);
  EXPECT_EQ(layers.getLayerNameByCommand(c.command, name), c.hasRow);
  EXPECT_EQ(color, c.hasRow ? c.color : 0xDEAD);
  // The row is read only where one is expected, since at() would throw for 13 and 990.
  EXPECT_EQ(name, c.hasRow ? std::get<1>(layers.m_objTypeLayer.at(c.row)) : L"untouched");
}

INSTANTIATE_TEST_SUITE_P(Commands, LayerLookup,
                         testing::Values(LookupCase{974, 975, true, 0xB9895A}, LookupCase{998, 997, true, 0x7F6F20},
                                         LookupCase{996, 997, true, 0x7F6F20}, LookupCase{983, 979, true, 0x341C0A},
                                         LookupCase{982, 993, true, 0xF9D9C1}, LookupCase{988, 988, true, 0xBD7D3F},
                                         LookupCase{13, 13, false, 0}, LookupCase{990, 990, false, 0}));

TEST_F(ConfigTest, SettingAColourThroughAnAliasChangesTheSharedRowOnly) {
  LayerColorsCFG layers;
  EXPECT_TRUE(layers.setLayerColorByCommand(998, 0x010203));
  // 998 and 996 both translate to 997, so the one write landed in row 997 and is read back through
  // all three commands.
  for (U command : {997u, 998u, 996u}) {
    U color = 0;
    EXPECT_TRUE(layers.getLayerColorByCommand(command, color));
    EXPECT_EQ(color, 0x010203u) << command;
  }
  // 991 leads to no row, and setting its colour must fail without inserting one.
  EXPECT_FALSE(layers.setLayerColorByCommand(991, 0x010203));
  EXPECT_EQ(layers.m_objTypeLayer.size(), 7u);
}

// Storing adds entries 974, 998 and 996 that no lookup ever reaches; a value
// loaded into one of them is written back as it came.
TEST_F(ConfigTest, StoringAddsDeadEntriesThatLookupsNeverReach) {
  LayerColorsCFG layers;
  Stored(layers);
  // Storing changes the record it is given: seven rows and the three added entries make ten.
  EXPECT_EQ(layers.m_objTypeLayer.size(), 10u);
  EXPECT_EQ(std::get<2>(layers.m_objTypeLayer.at(974)), 0u);

  auto storage = NewStorage();
  storage->SetValue(L"buttKneeLayerColor", U{0xABCDEF});
  LayerColorsCFG loaded;
  loaded.readWriteConfig(L"", storage, false);
  U color = 0;
  // 974 is translated to 975 first, so the answer is that row's default and not the 0xABCDEF held
  // in entry 974.
  EXPECT_TRUE(loaded.getLayerColorByCommand(974, color));
  EXPECT_EQ(color, 0xB9895Au);
  auto again = NewStorage();
  loaded.readWriteConfig(L"", again, true);
  EXPECT_EQ(again->GetValue(L"buttKneeLayerColor"), StorageValue(U{0xABCDEF}));
}

TEST_F(ConfigTest, LayerAssignmentCopiesSwitchAndRowsNotAliases) {
  LayerColorsCFG source;
  source.m_useLayers = true;
  source.setLayerColorByCommand(981, 0x111111);
  source.m_cfgCmdByEditCmd[5] = 981;

  LayerColorsCFG target;
  target.Assign(source);
  EXPECT_TRUE(target.m_useLayers);
  EXPECT_EQ(std::get<2>(target.m_objTypeLayer.at(981)), 0x111111u);
  // Assign left the target's own alias table in place, so 5 still translates to itself; the copy
  // constructor below does take the alias.
  EXPECT_EQ(target.getCfgCommand(5), 5u);

  LayerColorsCFG copy(source);
  EXPECT_EQ(copy.getCfgCommand(5), 981u);

  // Assigning a record to itself must not lose its rows.
  target.Assign(target);
  EXPECT_EQ(std::get<2>(target.m_objTypeLayer.at(981)), 0x111111u);
}

}  // namespace
}  // namespace config_test
