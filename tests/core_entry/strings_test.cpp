// Texts by resource id: the plug-in's dictionary first, the framework's texts
// as the fallback; and the texts shipped with the plug-in and the framework.
#include <cwchar>
#include <filesystem>
#include <regex>

#include "entry_support.h"

namespace entry_test {
namespace {

constexpr int kUnknownId = 99999;

struct Case {
  const char* what;
  bool withApp;
  bool withLibrary;
  bool withDictionary;
  int id;
  std::wstring expected;  // "<framework>" stands for the framework's text of the id
};

class LoadStrTest : public EntryTest, public testing::WithParamInterface<Case> {};

TEST_P(LoadStrTest, TextComesFromTheDictionaryOrTheFramework) {
  const Case& c = GetParam();
  auto app = zkapi::MakeObject<TestApplication>();
  auto dictionary = zkapi::MakeObject<RecordingDictionary>();
  dictionary->texts = {{IDS_DEFAULT_NAME_PROFILE, L"Beam"}, {30315, L"Own warning"}, {13146, L"Mitre the chain"}};
  if (c.withLibrary) app->library = zkapi::MakeObject<FakeLibrary>(c.withDictionary ? dictionary : nullptr);
  if (c.withApp) ZelkorAppl::SetZelkor(*app);

  std::wstring expected = c.expected == L"<framework>" ? ZelkorAppl::LoadMarduneStr(c.id) : c.expected;
  EXPECT_EQ(LoadStr(c.id), expected);
  for (void* handle : dictionary->handles) EXPECT_EQ(handle, GetFerrolanResModule());
}

const std::wstring kFramework = L"<framework>";
INSTANTIATE_TEST_SUITE_P(
    Sources, LoadStrTest,
    testing::Values(Case{"plug-in text", true, true, true, IDS_DEFAULT_NAME_PROFILE, L"Beam"},
                    Case{"unnamed id asked by number", true, true, true, 13146, L"Mitre the chain"},
                    Case{"plug-in text shadows the framework's", true, true, true, 30315, L"Own warning"},
                    Case{"framework text", true, true, true, 30316, kFramework},
                    Case{"known to neither", true, true, true, kUnknownId, L""},
                    Case{"no host application", false, true, true, IDS_DEFAULT_NAME_PROFILE, L""},
                    Case{"no host application, framework text", false, true, true, 30316, kFramework},
                    Case{"no library", true, false, false, 30316, kFramework},
                    Case{"library without dictionary", true, true, false, IDS_DEFAULT_NAME_PROFILE, L""},
                    Case{"library without dictionary, framework text", true, true, false, 30316, kFramework}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(EntryTest, FrameworkTextForTheMissingDocumentErrorExists) {
  EXPECT_FALSE(ZelkorAppl::LoadMarduneStr(30316).empty());
  EXPECT_EQ(LoadStr(30316), ZelkorAppl::LoadMarduneStr(30316));
}

// Every framework text the core shows: messages, the display-group controls,
// the layer-colour panel, the unit and rounding lists, file filters and titles.
TEST(FrameworkTexts, EveryTextTheCoreShowsExists) {
  std::vector<int> ids = {30188, 30315, 30316, 30326, 30382, 30388, 30392, 30439, 30527, 30543, 31443};
  for (int id = 30351; id <= 30356; ++id) ids.push_back(id);
  for (int id = 30436; id <= 30438; ++id) ids.push_back(id);
  for (int id = 30545; id <= 30575; ++id) ids.push_back(id);
  for (int id = 30622; id <= 30635; ++id) ids.push_back(id);
  for (int id = 31221; id <= 31227; ++id) ids.push_back(id);
  for (int id : ids) EXPECT_FALSE(ZelkorAppl::LoadMarduneStr(id).empty()) << id;
}

// The dictionary file shipped beside the built plug-in.
class ShippedTexts : public EntryTest {
protected:
  void SetUp() override {
    EntryTest::SetUp();
    const char* plugin = std::getenv("FERROLAN_PLUGIN");
    ASSERT_NE(plugin, nullptr) << "FERROLAN_PLUGIN names the built plug-in";
    std::string path = (std::filesystem::path(plugin).parent_path() / "Texts" / "Ferrolan.tsv").string();
    std::string error;
    ASSERT_TRUE(dictionary->LoadFile(path, &error)) << error;

    auto recording = zkapi::MakeObject<RecordingModule>();
    app = zkapi::MakeObject<TestApplication>();
    app->module = recording;
    LoadResources(*app);
    registrations = recording->events;
  }
  std::wstring Text(int id) { return dictionary->GetString(GetFerrolanResModule(), id); }

  SmartPtr<zkhost::Dictionary> dictionary = zkapi::MakeObject<zkhost::Dictionary>();
  SmartPtr<TestApplication> app;
  std::vector<RecordingModule::Event> registrations;
};

TEST_F(ShippedTexts, DisplayNameAndEveryRegisteredTextExist) {
  EXPECT_EQ(Text(IDR_LIBID), L"Ferrolan");
  ASSERT_FALSE(registrations.empty());
  for (const auto& e : registrations) {
    if (e.kind == RecordingModule::Event::Resource) {
      EXPECT_FALSE(Text(e.id).empty()) << testing::PrintToString(e.name);
    }
  }
  for (int byNumber : {13146, 13427, 13629, 13753}) EXPECT_FALSE(Text(byNumber).empty()) << byNumber;
}

// Every command a user starts from the library's menu has its menu text;
// context menus (..._MENU) and their items (CM_...) are no such command.
TEST_F(ShippedTexts, EveryCommandOfTheMenuHasItsText) {
  int commands = 0;
  for (const auto& e : registrations) {
    const bool menu = e.name.ends_with(L"_MENU") || e.name.starts_with(L"CM_");
    if (e.kind != RecordingModule::Event::Command || menu || e.id == IDR_LIBID) continue;
    ++commands;
    EXPECT_FALSE(Text(e.id).empty()) << testing::PrintToString(e.name);
  }
  EXPECT_EQ(commands, 40);
}

TEST_F(ShippedTexts, TheHostServesThemThroughLoadStr) {
  auto library = zkapi::MakeObject<FakeLibrary>(dictionary);
  app->library = library;
  ZelkorAppl::SetZelkor(*app);
  EXPECT_EQ(LoadStr(IDR_LIBID), L"Ferrolan");
  EXPECT_EQ(LoadStr(IDS_DEFAULT_NAME_PROFILE), Text(IDS_DEFAULT_NAME_PROFILE));
}

// Texts that are used as printf formats carry exactly the one argument their
// users pass; no other text holds a conversion.
TEST_F(ShippedTexts, FormatTextsTakeTheirOneArgument) {
  const std::map<int, const wchar_t*> formats = {
      {IDS_OTHER_METAL_POINT_INDEX, L"%i"},      {IDS_SPC_WIZZARD_REPORT_MSG, L"%i"},
      {IDS_DSTV_BATCH_CONVERT_MES, L"%i"},       {IDS_FASTENING_DEFAULT_NAME, L"%i"},
      {IDS_FASTENING_THREAD_STEP_ERR, L"%ls"},   {IDS_FASTENING_NOT_ENOUGH_LEN_ERR, L"%ls"},
      {IDS_FASTENING_NOT_ENOUGH_THREAD_ERR, L"%ls"}, {IDS_FASTENING_WASHER_DIAM_ERR, L"%ls"},
      {IDS_FASTENING_THREAD_DIAM_ERR, L"%ls"},   {IDS_FASTENING_BIG_THREAD_DIAM_ERR, L"%ls"},
      {13755, L"%ls"},  // an NC file not written (asked for by number)
      {13756, L"%ls"},  // the NC files that replaced earlier ones
      {13757, L"%ls"},  // an NC file not written: another file has its name
  };
  const std::wregex conversion(L"%[^%]|%%");
  for (int id = 0; id <= 20000; ++id) {
    std::wstring text = Text(id);
    auto begin = std::wsregex_iterator(text.begin(), text.end(), conversion);
    std::vector<std::wstring> found;
    for (auto it = begin; it != std::wsregex_iterator(); ++it) found.push_back(it->str());
    auto format = formats.find(id);
    if (format == formats.end()) {
      EXPECT_TRUE(found.empty()) << id << " holds " << found.size() << " conversions";
      continue;
    }
    std::wstring spec = format->second;
    ASSERT_EQ(found.size(), 1u) << id;
    EXPECT_EQ(text.substr(text.find(L'%'), spec.size()), spec) << id;
    wchar_t buffer[255] = {};
    int written = spec == L"%i" ? std::swprintf(buffer, 255, text.c_str(), 42)
                                : std::swprintf(buffer, 255, text.c_str(), L"GOST 5915-70");
    EXPECT_GT(written, 0) << id;
  }
}

}  // namespace
}  // namespace entry_test
