// The named identifiers the plug-in tells the host at load, in order.
#include <algorithm>
#include <map>
#include <set>

#include "entry_support.h"

namespace entry_test {
namespace {

using Event = RecordingModule::Event;

static_assert(IDP_DSTV_MARK_PLACE_GROUP == 17788);
static_assert(IDP_HOLE_LIMIT_SURFACE_EDIT_HINT == 13369);
static_assert(ID_PROP_KPLATE_FlANGE_WIDTH == 3187);
static_assert(CM_CHOOSE_SORTAMENT_FROM_TARSA == 104);

class RegistrationTest : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    auto app = zkapi::MakeObject<TestApplication>();
    auto module = zkapi::MakeObject<RecordingModule>();
    app->module = module;
    zkhost::LibraryActions actions;
    LoadZelkorLibrary(*app, actions);
    events = module->events;
    for (const Event& e : events) {
      if (e.kind == Event::Command) commands.push_back(e);
      if (e.kind == Event::Resource) resources.push_back(e);
    }
  }
  static bool IsMenu(const Event& e) { return e.name.starts_with(L"ID_") && e.name.ends_with(L"_MENU"); }
  static bool IsItem(const Event& e) { return e.name.starts_with(L"CM_"); }

  std::vector<Event> events, commands, resources;
};

TEST_F(RegistrationTest, CommandsThenResourcesThenOneClose) {
  ASSERT_EQ(events.size(), 906u + 1u);
  EXPECT_EQ(commands.size(), 117u);
  EXPECT_EQ(resources.size(), 789u);
  auto firstResource = std::find_if(events.begin(), events.end(), [](const Event& e) { return e.kind == Event::Resource; });
  EXPECT_EQ(firstResource - events.begin(), 117);
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.kind == Event::Close; }), 1);
  EXPECT_EQ(events.back().kind, Event::Close);
}

TEST_F(RegistrationTest, SpotChecksOfOrderNamesAndNumbers) {
  struct Spot {
    bool command;
    size_t index;
    const wchar_t* name;
    int id;
  };
  const Spot spots[] = {
      {true, 0, L"IDR_LIBID", 2000},
      {true, 1, L"CREATE_SHAPE_LENGTH", 9},
      {true, 19, L"CREATE_HOLE", 21},
      {true, 21, L"SPC_WIZZARD", 23},
      {true, 40, L"CREATE_ALLOW", 49},
      {true, 41, L"LOAD_METALSTRUCT_BY_XML", 53},
      {true, 42, L"ID_SPEC_BLADING_MENU", 13428},
      {true, 50, L"CM_PUNCTURE_PROFLIES", 129},
      {true, 89, L"ID_KNEE_PLATE_STRUCT_MENU", 14082},
      {true, 116, L"CM_BRUSH", 103},
      {false, 0, L"IDR_LIBID", 2000},
      {false, 1, L"IDP_PROC_CREATE_METAL_HINT", 13007},
      {false, 43, L"IDS_GNX_LIST_TIPS", 13059},
      {false, 196, L"IDP_HOLE_LIMIT_SURFACE_EDIT_HINT", 13369},
      {false, 209, L"IDP_JOINT_CUT_FORMER_PROFILE_EDIT", 13096},
      {false, 243, L"ID_PROP_PROFILE_PARAMS_GROUP", 3082},
      {false, 420, L"ID_PROP_KPLATE_FlANGE_WIDTH", 3187},
      {false, 421, L"ID_PROP_KPLATE_FlANGE_RADIUS", 3188},
      {false, 422, L"ID_PROP_KPLATE_FlANGE_DIRECTION", 3189},
      {false, 424, L"ID_PROP_KPLATE_CHAMFER_2", 3159},
      {false, 643, L"IDS_DSTV_MARK_PROP_LIST_TIPS", 13787},
      {false, 644, L"IDP_DSTV_MARK_PLACE_GROUP", 17788},
      {false, 645, L"IDP_DSTV_MARK_X", 13789},
      {false, 741, L"IDS_QTUI_CFGDLG_CONFIG_WINDOW_TITLE", 15001},
      {false, 788, L"IDS_QTUI_REPORTTAB_LABEL_ROUND_MASS", 15118},
  };
  ASSERT_EQ(commands.size(), 117u);
  ASSERT_EQ(resources.size(), 789u);
  for (const Spot& s : spots) {
    const Event& e = (s.command ? commands : resources)[s.index];
    SCOPED_TRACE(testing::Message() << (s.command ? "command " : "resource ") << s.index);
    EXPECT_EQ(e.name, s.name);
    EXPECT_EQ(e.id, s.id);
  }
}

TEST_F(RegistrationTest, FortyOneCommandsWithTheirHostIds) {
  ASSERT_GE(commands.size(), 42u);
  std::set<int> ids;
  for (size_t i = 1; i <= 41; ++i) {
    EXPECT_FALSE(IsMenu(commands[i]) || IsItem(commands[i])) << i;
    ids.insert(commands[i].id);
  }
  EXPECT_EQ(ids.size(), 41u);
  EXPECT_EQ(*ids.begin(), 2);
  EXPECT_EQ(*ids.rbegin(), 53);
  for (int unnamed : {4, 18, 20, 25, 27, 28, 33, 35, 47, 50, 52}) EXPECT_EQ(ids.count(unnamed), 0u) << unnamed;
}

TEST_F(RegistrationTest, EachMenuIsFollowedByItsItems) {
  struct Menu {
    const wchar_t* name;
    int id;
    size_t items;
  };
  const Menu menus[] = {
      {L"ID_SPEC_BLADING_MENU", 13428, 1},   {L"ID_CREATE_BELT_MENU", 13758, 1},
      {L"ID_PLATE_SORT_MENU", 13593, 1},     {L"ID_PUNCTURE_MENU", 13768, 3},
      {L"ID_SURFACE_INSULATION_MENU", 13842, 3}, {L"ID_BODY_INSULATION_MENU", 13843, 4},
      {L"ID_PROFILE_INSULATION_MENU", 13844, 3}, {L"ID_HOLES_MENU", 13484, 1},
      {L"ID_SORTAMENT_MENU", 13001, 2},      {L"ID_CUT_BY_PLANES_MENU", 13381, 2},
      {L"ID_JOINT_CUT_MENU", 13372, 2},      {L"ID_COPY_BY_SHIFT_MENU", 13362, 2},
      {L"ID_COPY_IN_POINTS_MENU", 13361, 2}, {L"ID_GROOVE_MENU", 13323, 3},
      {L"ID_BUTT_KNEE_PLATE_STRUCT_MENU", 13954, 2}, {L"ID_KNEE_PLATE_STRUCT_MENU", 14082, 8},
      {L"ID_STIFFENING_PLATE_STRUCT_MENU", 13279, 5}, {L"ID_PLATE_STRUCT_MENU", 13267, 5},
      {L"ID_STEEL_STRUCT_BY_VECTOR_MENU", 13382, 3}, {L"ID_STEEL_STRUCT_MENU", 13045, 2},
  };
  size_t at = 42;
  for (const Menu& m : menus) {
    ASSERT_LT(at, commands.size());
    EXPECT_EQ(commands[at].name, m.name);
    EXPECT_EQ(commands[at].id, m.id);
    size_t items = 0;
    while (++at < commands.size() && IsItem(commands[at])) ++items;
    EXPECT_EQ(items, m.items) << "items of " << testing::PrintToString(std::wstring(m.name));
  }
  EXPECT_EQ(at, commands.size());
}

TEST_F(RegistrationTest, ItemsOfTheKneePlateMenuInTheirOrder) {
  auto menu = std::find_if(commands.begin(), commands.end(),
                           [](const Event& e) { return e.name == L"ID_KNEE_PLATE_STRUCT_MENU"; });
  ASSERT_NE(menu, commands.end());
  const std::pair<const wchar_t*, int> expected[] = {
      {L"CM_KNEE_PLATE_FORM_1", 130}, {L"CM_KNEE_PLATE_FORM_2", 131},           {L"CM_KNEE_PLATE_FORM_3", 132},
      {L"CM_KNEE_PLATE_FORM_6", 135}, {L"CM_KNEE_PLATE_FORM_4", 133},           {L"CM_KNEE_PLATE_FORM_5", 134},
      {L"CM_CHOOSE_SORTAMENT_FROM_TARSA", 104}, {L"CM_BRUSH", 103}};
  ASSERT_GE(commands.end() - menu, 9);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(menu[i + 1].name, expected[i].first) << i;
    EXPECT_EQ(menu[i + 1].id, expected[i].second) << i;
  }
}

TEST_F(RegistrationTest, SharedItemsAreRegisteredUnderEveryMenuWithOneNumber) {
  std::map<std::wstring, std::set<int>> numbers;
  std::map<std::wstring, int> times;
  for (const Event& e : commands) {
    if (!IsItem(e)) continue;
    numbers[e.name].insert(e.id);
    ++times[e.name];
  }
  EXPECT_EQ(numbers.size(), 40u);
  for (const auto& [name, ids] : numbers) EXPECT_EQ(ids.size(), 1u) << testing::PrintToString(name);
  EXPECT_EQ(times[L"CM_CHOOSE_SORTAMENT_FROM_TARSA"], 9);
  EXPECT_EQ(times[L"CM_BRUSH"], 6);
  EXPECT_EQ(times[L"CM_COPY_OBJECTS"], 2);
  EXPECT_EQ(times[L"CM_PLATE_PARAM_POINT"], 2);
  std::set<int> itemIds;
  for (const auto& [name, ids] : numbers) itemIds.insert(*ids.begin());
  EXPECT_EQ(*itemIds.begin(), 101);
  EXPECT_EQ(*itemIds.rbegin(), 145);
  for (int unused : {102, 120, 121, 124, 126}) EXPECT_EQ(itemIds.count(unused), 0u) << unused;
}

TEST_F(RegistrationTest, ResourceNamesAndNumbersAreUniqueAndKeepClearOfMenus) {
  std::set<std::wstring> names;
  std::set<int> ids;
  std::map<std::wstring, int> byPrefix;
  std::vector<int> properties;
  for (const Event& e : resources) {
    names.insert(e.name);
    ids.insert(e.id);
    for (const wchar_t* prefix : {L"IDS_QTUI_", L"IDS_", L"IDP_", L"IDB_", L"IDT_", L"ID_PROP_", L"IDR_"}) {
      if (e.name.starts_with(prefix)) {
        ++byPrefix[prefix];
        break;
      }
    }
    if (e.name.starts_with(L"ID_PROP_")) properties.push_back(e.id);
  }
  EXPECT_EQ(names.size(), 789u);
  EXPECT_EQ(ids.size(), 789u);
  EXPECT_EQ(byPrefix, (std::map<std::wstring, int>{{L"IDS_QTUI_", 48}, {L"IDS_", 423}, {L"IDP_", 116},
                                                   {L"IDB_", 19}, {L"IDT_", 2}, {L"ID_PROP_", 180}, {L"IDR_", 1}}));
  for (const Event& e : commands) {
    if (IsMenu(e)) {
      EXPECT_EQ(ids.count(e.id), 0u) << e.id;
    }
  }
  std::sort(properties.begin(), properties.end());
  ASSERT_EQ(properties.size(), 180u);
  EXPECT_EQ(properties.front(), 3019);
  EXPECT_EQ(properties.back(), 3199);
  EXPECT_FALSE(std::binary_search(properties.begin(), properties.end(), 3046));
}

}  // namespace
}  // namespace entry_test
