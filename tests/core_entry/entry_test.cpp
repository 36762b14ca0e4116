// The exported entry, the menu id, the command state and the library names.
#include <dlfcn.h>

#include "entry_support.h"
#include "test_paths.h"

namespace entry_test {
namespace {

// Library actions that note, at every hand-over, whether the entry had
// already touched the framework or the resource module.
class WatchingActions : public zkhost::LibraryActions {
public:
  explicit WatchingActions(RecordingModule& module) : m_module(module) {}
  void SetRunCommandCallback(const LibraryCommandCallback& cb) override {
    Watch();
    LibraryActions::SetRunCommandCallback(cb);
  }
  void SetCommandStateCallback(const LibraryCommandStateCallback& cb) override {
    Watch();
    LibraryActions::SetCommandStateCallback(cb);
  }
  void SetPropertiesObjectCallback(const LibraryPropertiesCallback& cb) override {
    Watch();
    LibraryActions::SetPropertiesObjectCallback(cb);
  }
  void SetMenuIdCallback(const LibraryMenuIdCallback& cb) override {
    Watch();
    LibraryActions::SetMenuIdCallback(cb);
  }
  bool touchedEarly = false;

private:
  void Watch() { touchedEarly |= ZelkorAppl::GetZelkor() || !m_module.events.empty(); }
  RecordingModule& m_module;
};

TEST_F(EntryTest, HandsOverTheFourCallbacksThenGivesTheHostToTheFrameworkAndRegisters) {
  auto app = zkapi::MakeObject<TestApplication>();
  auto module = zkapi::MakeObject<RecordingModule>();
  app->module = module;
  WatchingActions actions(*module);

  EXPECT_TRUE(LoadZelkorLibrary(*app, actions));

  EXPECT_EQ(actions.handOverOrder, (std::vector<std::wstring>{L"command", L"state", L"properties", L"menu"}));
  EXPECT_FALSE(actions.touchedEarly);
  EXPECT_TRUE(actions.runCommand && actions.commandState && actions.propertiesObject && actions.menuId);
  EXPECT_EQ(ZelkorAppl::GetZelkor().get(), static_cast<zkapi::IApplication*>(app.get()));
  EXPECT_TRUE(zkapi::SameObject(FerrolanResModule, SmartPtr<zkapi::IResourcesModule>(module)));
  EXPECT_EQ(module->events.size(), 906u + 1u);
}

TEST_F(EntryTest, TheHostModelSeesTheRegistrationsAndCallbacks) {
  auto app = zkapi::MakeObject<zkhost::HostApplication>();
  app->AddLibrary(L"Ferrolan", test_paths::Plugin().wstring());
  zkhost::LibraryActions actions;
  ASSERT_TRUE(LoadZelkorLibrary(*app, actions));

  auto module = app->FindLibrary(L"Ferrolan")->GetModule();
  EXPECT_EQ(module->Registrations().size(), 906u);
  EXPECT_EQ(module->ClosedCount(), 1);
  EXPECT_EQ(module->FindCommand(L"CREATE_GROOVE"), 16);
  EXPECT_EQ(actions.menuId(), 2000);
  app->SetActiveDocument(app->NewDocument(zkDocumentPart));
  bool enable = false;
  int checked = 5;
  std::wstring reason = L"kept";
  actions.commandState(METALL_BY_TWO_POINTS_COMMAND, enable, checked, reason);
  EXPECT_TRUE(enable);
  EXPECT_EQ(checked, 0);
  EXPECT_EQ(reason, L"kept");
}

TEST_F(EntryTest, WithoutAResourceModuleTheEntryRegistersNothingAndStillLoads) {
  auto app = zkapi::MakeObject<TestApplication>();  // the host has no module for the library
  zkhost::LibraryActions actions;

  EXPECT_TRUE(LoadZelkorLibrary(*app, actions));

  EXPECT_FALSE(FerrolanResModule);
  EXPECT_EQ(actions.handOverOrder.size(), 4u);
  EXPECT_EQ(ZelkorAppl::GetZelkor().get(), static_cast<zkapi::IApplication*>(app.get()));
  EXPECT_EQ(LoadStr(30316), ZelkorAppl::LoadMarduneStr(30316));
  EXPECT_EQ(GetMenuId(), 2000);
}

TEST_F(EntryTest, TheModuleIsHeldOnceAndReleasedWhenTheHostNoLongerGivesIt) {
  auto app = zkapi::MakeObject<TestApplication>();
  auto module = zkapi::MakeObject<RecordingModule>();
  app->module = module;
  const long held = module->RefCount();
  LoadResources(*app);
  LoadResources(*app);
  EXPECT_EQ(module->RefCount(), held + 1);

  app->module.reset();
  LoadResources(*app);
  EXPECT_FALSE(FerrolanResModule);
  EXPECT_EQ(module->RefCount(), held - 1);
}

TEST_F(EntryTest, MenuIdIsTheLibraryIdBeforeAndAfterLoading) {
  EXPECT_EQ(GetMenuId(), 2000);
  auto app = zkapi::MakeObject<zkhost::HostApplication>();
  app->AddLibrary(L"Ferrolan", test_paths::Plugin().wstring());
  zkhost::LibraryActions actions;
  LoadZelkorLibrary(*app, actions);
  EXPECT_EQ(GetMenuId(), 2000);
  EXPECT_EQ(GetMenuId(), IDR_LIBID);
}

// The state comes from the framework's rule; the plug-in forwards its
// arguments unchanged and never touches the reason text.
TEST_F(EntryTest, CommandStateIsTheFrameworksAndLeavesTheReasonAlone) {
  auto app = zkapi::MakeObject<zkhost::HostApplication>();
  ZelkorAppl::SetZelkor(*app);
  const DocumentTypeEnum documents[] = {zkDocumentUnknown, zkDocumentPart, zkDocumentDrawing, zkDocumentAssembly};
  const int commands[] = {CREATE_GROOVE, SHOW_HELP, 18, 999, -1};
  for (DocumentTypeEnum type : documents) {
    app->SetActiveDocument(type == zkDocumentUnknown ? nullptr : app->NewDocument(type));
    for (int comm : commands) {
      SCOPED_TRACE(testing::Message() << "document " << type << ", command " << comm);
      // Start from the opposite of what the framework answers, so that a
      // state left untouched shows.
      bool enable = type != zkDocumentPart;
      int checked = 7;
      std::wstring reason = L"reason from the host";
      GetCommandState(comm, enable, checked, reason);

      bool expectedEnable = type != zkDocumentPart;
      int expectedChecked = 7;
      CommonLibCommandState(GetFerrolanResModule(), comm, expectedEnable, expectedChecked);
      EXPECT_EQ(enable, expectedEnable);
      EXPECT_EQ(checked, expectedChecked);
      EXPECT_EQ(reason, L"reason from the host");
    }
  }
}

// The framework's rule as the host meets it: help at any time, the other
// commands in a 3D document (a part or an assembly), nothing checked.
TEST_F(EntryTest, CommandsAreEnabledInThreeDDocumentsAndHelpAlways) {
  auto app = zkapi::MakeObject<zkhost::HostApplication>();
  app->AddLibrary(L"Ferrolan", test_paths::Plugin().wstring());
  zkhost::LibraryActions actions;
  LoadZelkorLibrary(*app, actions);
  const struct {
    DocumentTypeEnum document;
    bool help, groove, unknownId;
  } cases[] = {
      {zkDocumentUnknown, true, false, false},
      {zkDocumentDrawing, true, false, false},
      {zkDocumentPart, true, true, true},
      {zkDocumentAssembly, true, true, true},
  };
  for (const auto& c : cases) {
    app->SetActiveDocument(c.document == zkDocumentUnknown ? nullptr : app->NewDocument(c.document));
    const std::pair<int, bool> expected[] = {{SHOW_HELP, c.help}, {CREATE_GROOVE, c.groove}, {999, c.unknownId}};
    for (const auto& [comm, enabled] : expected) {
      SCOPED_TRACE(testing::Message() << "document " << c.document << ", command " << comm);
      bool enable = !enabled;
      int checked = 3;
      std::wstring reason;
      actions.commandState(comm, enable, checked, reason);
      EXPECT_EQ(enable, enabled);
      EXPECT_EQ(checked, 0);
    }
  }
}

TEST_F(EntryTest, LibraryNameIsOneStableText) {
  LPWSTR first = LIBRARYNAMEW();
  EXPECT_EQ(first, LIBRARYNAMEW());
  EXPECT_EQ(std::wstring(first), L"Ferrolan");
}

// The only test that asks for the display name: it is kept for the life of
// the library once the resource module is there.
TEST_F(EntryTest, DisplayNameIsLoadedOnceTheModuleIsThereAndThenKept) {
  auto app = zkapi::MakeObject<TestApplication>();
  auto dictionary = zkapi::MakeObject<RecordingDictionary>();
  dictionary->texts[2000] = L"Ferrolan Steel";
  app->library = zkapi::MakeObject<FakeLibrary>(dictionary);

  // Asked before the entry ran: only a fallback can be had, and it is not kept.
  EXPECT_EQ(std::wstring(DisplayLibraryNameW()), L"");

  app->module = zkapi::MakeObject<RecordingModule>();
  zkhost::LibraryActions actions;
  LoadZelkorLibrary(*app, actions);
  EXPECT_EQ(std::wstring(DisplayLibraryNameW()), L"Ferrolan Steel");

  dictionary->texts[2000] = L"Renamed";
  FerrolanResModule = zkapi::MakeObject<RecordingModule>();
  EXPECT_EQ(std::wstring(DisplayLibraryNameW()), L"Ferrolan Steel");
  EXPECT_EQ(DisplayLibraryNameW(), DisplayLibraryNameW());
}

TEST(EntryExport, HostFindsTheEntryInTheBuiltLibraryByItsPlainName) {
  const std::string path = test_paths::Plugin().string();
  const char* plugin = path.c_str();
  void* handle = dlopen(plugin, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!handle) handle = dlopen(plugin, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_EQ(dlsym(handle, "LoadZelkorLibrary"), reinterpret_cast<void*>(&LoadZelkorLibrary));
  dlclose(handle);
}

}  // namespace
}  // namespace entry_test
