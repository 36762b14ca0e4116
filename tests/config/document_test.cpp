// The configuration in a document: stored by the shape manager into the
// user-data storage "FerrolanCfg", saved with the document and read back
// after the document is opened again.
#include <cstdio>
#include <filesystem>

#include "config_values.h"
#include "mardune/ShapeMng.h"

namespace config_test {
namespace {

using zkhost::HostDocument;
using zkhost::HostDocument3D;

// A shape manager with a default configuration on the document.
std::shared_ptr<ShapeMng> ManagerOn(const SmartPtr<HostDocument>& document) {
  IZelkorDocument3DPtr doc3d(document.get());
  auto mng = std::make_shared<ShapeMng>(L"Ferrolan", GetFerrolanResModule(), doc3d, doc3d->GetTopPart());
  // The tests below ask the document for "FerrolanCfg" directly, so this name must stay the same
  // as theirs. With another name here, the checks that no such storage exists would pass without
  // proving anything.
  mng->SetConfigManager(std::make_shared<ConfigManager>(std::make_shared<FerrolanConfig>(), doc3d, L"FerrolanCfg"));
  return mng;
}

// Gives out the manager's own configuration, not a copy, so edits made through the reference are
// what WriteConfig stores. The local shared pointer ends with the call, so the reference relies on
// the manager still holding the configuration. The throw turns a missing or foreign configuration
// into a failed test instead of a null dereference.
FerrolanConfig& ConfigOf(const std::shared_ptr<ShapeMng>& mng) {
  auto config = std::dynamic_pointer_cast<FerrolanConfig>(mng->GetWorkConfig());
  if (!config) throw std::runtime_error("the work configuration is not a FerrolanConfig");
  return *config;
}

class DocumentTest : public ConfigTest {
protected:
  void TearDown() override {
    // The result is ignored on purpose: a test that never saved has no file to remove, and that is
    // no failure.
    std::remove(path.c_str());
    ConfigTest::TearDown();
  }
  // The checks are EXPECT because ASSERT needs a function returning void. After a failed load the
  // pointer may therefore be null, and callers must test it before use.
  SmartPtr<HostDocument> SaveAndReopen(HostDocument& document) {
    const auto saved = zkhost::SaveDocument(document, path);
    EXPECT_TRUE(saved.ok) << saved.error;
    SmartPtr<HostDocument> reopened;
    const auto loaded = zkhost::LoadDocument(path, reopened);
    EXPECT_TRUE(loaded.ok) << loaded.error;
    return reopened;
  }
  // The process id keeps test programs running side by side off each other's file. Tests within
  // one process share the name, which works because each removes the file when it ends.
  std::string path = (std::filesystem::temp_directory_path() /
                      ("ferrolan_config_" + std::to_string(::getpid()) + ".zkd")).string();
};

TEST_F(DocumentTest, AChangedConfigurationSurvivesSaveAndOpen) {
  auto document = zkapi::MakeObject<HostDocument3D>();
  auto mng = ManagerOn(document);
  FerrolanConfig& config = ConfigOf(mng);
  // The edits by hand come after ChangeEverything, so their values are the ones stored, whatever
  // it has set before.
  ChangeEverything(config);
  config.m_rotateAngleStep = 7.5;
  // The resize makes index 1 valid for certain. The part is pushed last in its list, which is why
  // the check after loading looks at back().
  config.m_fasteningParam.m_kits.resize(2);
  config.m_fasteningParam.m_kits[1].under_fasteners.push_back({L"Гайка особая", nut});
  config.m_layersColorCfg.setLayerColorByCommand(981, 0x00FF00);
  config.m_config2D.packetName = L"Швеллер";
  config.m_holeConfig.m_gridCfg.m_excludedPoints = {3, 0x12345678};
  config.m_beltCfg.m_firstEndingTyposizes = {{L"L", 120.0}, {L"H", 40.5}};
  config.m_stiifeningPlateParam.m_typosizes[spf_triangle] = {{L"B", 80.0}};
  mng->WriteConfig();

  auto reopened = SaveAndReopen(*document);
  ASSERT_TRUE(reopened);
  // The second manager starts from a new FerrolanConfig, so a value that differs from the defaults
  // can only have come through ReadConfig.
  auto again = ManagerOn(reopened);
  again->ReadConfig();
  FerrolanConfig& loaded = ConfigOf(again);

  EXPECT_TRUE(DifferingKeys(loaded, config).empty());
  FerrolanConfig fresh;
  // Equality alone would also hold if nothing had been changed or stored. More than 150 keys
  // differing from a fresh configuration shows that the comparison above had something to compare.
  EXPECT_GT(DifferingKeys(loaded, fresh).size(), 150u);
  EXPECT_EQ(loaded.m_rotateAngleStep, 7.5);
  EXPECT_EQ(loaded.m_fasteningParam.m_kits.size(), 2u);
  EXPECT_EQ(loaded.m_fasteningParam.m_kits[1].under_fasteners.back().first, L"Гайка особая");
  EXPECT_EQ(std::get<2>(loaded.m_layersColorCfg.m_objTypeLayer.at(981)), 0x00FF00u);
  EXPECT_EQ(loaded.m_config2D.packetName, L"Швеллер");
  EXPECT_EQ(loaded.m_holeConfig.m_gridCfg.m_excludedPoints, (std::vector<std::uint32_t>{3, 0x12345678}));
  EXPECT_EQ(loaded.m_beltCfg.m_firstEndingTyposizes.at(L"H"), 40.5);
  EXPECT_EQ(loaded.m_stiifeningPlateParam.m_typosizes.at(spf_triangle).at(L"B"), 80.0);
  EXPECT_TRUE(loaded.m_metalStructParam.m_mirrorProfile);  // stored and loaded, only copies drop it
  EXPECT_TRUE(app->Errors().empty());
}

TEST_F(DocumentTest, ADocumentWithoutStoredConfigurationKeepsTheDefaults) {
  auto document = zkapi::MakeObject<HostDocument3D>();
  auto reopened = SaveAndReopen(*document);
  ASSERT_TRUE(reopened);
  auto mng = ManagerOn(reopened);
  mng->ReadConfig();
  FerrolanConfig fresh;
  EXPECT_TRUE(DifferingKeys(ConfigOf(mng), fresh).empty());
  // Reading where nothing is stored must not leave a storage behind.
  EXPECT_FALSE(reopened->GetUserDataStorage(L"FerrolanCfg", false));
}

// Two managers on one document: each reads what is stored when it reads.
TEST_F(DocumentTest, ManagersShareTheDocumentsConfiguration) {
  auto document = zkapi::MakeObject<HostDocument3D>();
  auto first = ManagerOn(document);
  ConfigOf(first).m_showPhantomsCount = 12;
  first->WriteConfig();
  auto second = ManagerOn(document);
  // The value 12 is already stored here, yet the second manager still shows the default 50:
  // building a manager reads nothing, only ReadConfig does.
  EXPECT_EQ(ConfigOf(second).m_showPhantomsCount, 50);
  second->ReadConfig();
  EXPECT_EQ(ConfigOf(second).m_showPhantomsCount, 12);
}

// SetConfigManager is not called here, so there is no work configuration, and reading and writing
// must pass quietly without creating a storage.
TEST_F(ConfigTest, AManagerWithoutConfigurationHasNoWorkConfiguration) {
  auto document = zkapi::MakeObject<HostDocument3D>();
  IZelkorDocument3DPtr doc3d(document.get());
  auto mng = std::make_shared<ShapeMng>(L"Ferrolan", GetFerrolanResModule(), doc3d, doc3d->GetWorkPart());
  EXPECT_EQ(mng->GetLibName(), L"Ferrolan");
  EXPECT_EQ(mng->GetResModule(), GetFerrolanResModule());
  EXPECT_TRUE(zkapi::SameObject(mng->GetDocument(), doc3d));
  EXPECT_TRUE(zkapi::SameObject(mng->GetWorkPart(), doc3d->GetTopPart()));
  EXPECT_FALSE(mng->GetWorkConfig());
  mng->ReadConfig();
  mng->WriteConfig();
  EXPECT_FALSE(document->GetUserDataStorage(L"FerrolanCfg", false));
  // shared_from_this works only for an object owned by a shared pointer, so managers have to be
  // made as here, with make_shared.
  EXPECT_EQ(mng->shared_from_this(), mng);
}

}  // namespace
}  // namespace config_test
