// The layer-colour panel on the host's property panel: the switch, the
// colour rows and their two buttons against the document's layers, and the
// configuration written however the panel ends.
#include "core/vp_LayersConfig.h"
#include "mardune/BaseConfig.h"
#include "mardune/ShapeMng.h"
#include "qt_support.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host_actions.h"

namespace qt_test {
namespace {

using zkhost::UserActions;

constexpr int kProfileRow = 30554;  // the row of profiles (edit command 997)
constexpr int kTake = LayersConfigProcess::kTakeLayerColour;
constexpr int kGive = LayersConfigProcess::kGiveLayerColour;

// Gives each test a host document with its work part and a manager whose ConfigManager shares the
// config object. Tests therefore set the work configuration through config before the panel starts
// and read the outcome from the same object after it ends.
class LayerPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZelkorAppl::SetZelkor(*app);
    document = SmartPtr<zkhost::HostDocument3D>(app->NewDocument(zkDocumentPart));
    config = std::make_shared<FerrolanConfig>();
    manager = std::make_shared<ShapeMng>(L"Ferrolan", GetFerrolanResModule(), IZelkorDocument3DPtr(document),
                                         document->GetWorkPart());
    manager->SetConfigManager(std::make_shared<ConfigManager>(config, IZelkorDocumentPtr(document), L"FerrolanCfg"));
  }
  void TearDown() override {
    // Several tests leave their panel open, so it is stopped here while the host it runs in is
    // still set; resetting first would end the panel without its host.
    if (auto process = actions.Running()) process->Stop();
    ZelkorAppl::ResetZelkor();
  }

  // Starts the panel; the test keeps a reference to look inside.
  std::shared_ptr<LayersConfigProcess> Start() {
    // A failed start is recorded as a test failure, so this helper suits only tests where the
    // panel must open. The returned process gives access to the edited configuration, which
    // differs from config until the panel ends.
    auto process = std::make_shared<LayersConfigProcess>(manager, IZelkorDocument3DPtr(document));
    EXPECT_TRUE(process->RunProcess());
    return process;
  }

  // The name is read from the configuration instead of being written out, so a layer added under
  // it is the one the panel looks up for that command's row.
  std::wstring LayerName(std::uint32_t command) const {
    std::wstring name;
    config->m_layersColorCfg.getLayerNameByCommand(command, name);
    return name;
  }
  // A test that counts updates must take its baseline after this call, since the layer is already
  // updated once here.
  SmartPtr<zkhost::HostLayer> AddLayer(const std::wstring& name, COLORREF color) {
    SmartPtr<zkhost::HostLayer> layer(document->Manager()->Layers()->AddLayer());
    layer->SetName(name);
    layer->SetColor(color);
    layer->Update();
    return layer;
  }
  SmartPtr<zkhost::HostControl> Control(int id) { return actions.FindControl(id); }
  // A failed ASSERT leaves only this helper, not the calling test, so the steps after a failed
  // action still run.
  void Check(const zkhost::ActionResult& result) { ASSERT_TRUE(result.ok) << result.error; }

  // Must stay declared before actions, which is initialised from it; members are built in order of
  // declaration and destroyed in reverse.
  SmartPtr<zkhost::HostApplication> app = zkapi::MakeObject<zkhost::HostApplication>();
  UserActions actions{*app};
  SmartPtr<zkhost::HostDocument3D> document;
  FerrolanConfigPtr config;
  std::shared_ptr<ShapeMng> manager;
};

TEST_F(LayerPanelTest, PanelShowsTheSwitchAndOneColourRowPerKind) {
  config->m_layersColorCfg.m_useLayers = true;
  config->m_layersColorCfg.setLayerColorByCommand(997, 0x336699);
  // The command itself is run here instead of Start, so the process has to be fetched from the
  // host's running action.
  CreateLayersConfiguration(manager);
  auto process = actions.Running();
  ASSERT_TRUE(process);
  EXPECT_EQ(process->GetPrompt(), LoadStr(IDS_LAYERS_COLOR_PROMPT));
  auto panel = process->Panel();
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->GetProcessName(), LoadStr(IDS_LAYERS_COLOR_CAPTION));
  EXPECT_EQ(panel->GetSpecToolBarButtons(), (std::vector<int>{pbEsc, pbHelp}));
  ASSERT_EQ(panel->GetTabCount(), 1);
  EXPECT_EQ(panel->GetTab(0)->GetTabId(), LayersConfigProcess::kFirstTab);

  auto box = Control(LayersConfigProcess::kUseLayersBox);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->GetValueText(), L"1");
  EXPECT_EQ(box->GetHintId(), 30546);
  // The expected hint, tip and command come from the panel's own table, so a row added there is
  // checked without a change here.
  for (const auto& row : LayersConfigProcess::Rows()) {
    auto control = Control(row.control);
    ASSERT_TRUE(control) << row.control;
    EXPECT_EQ(control->GetKind(), zkControlColor);
    EXPECT_EQ(control->GetHintId(), row.hint);
    EXPECT_EQ(control->GetTipId(), row.tip);
    EXPECT_EQ(control->GetAdditionalButtons(), (std::vector<int>{kTake, kGive}));
    // Starts at 1 so that a getter leaving the value alone cannot pass by matching a black, zero
    // colour.
    std::uint32_t color = 1;
    config->m_layersColorCfg.getLayerColorByCommand(row.command, color);
    EXPECT_EQ(SmartPtr<zkapi::IPropertyColor>(control)->GetColor(), color) << row.control;
  }
  // The loop compares the panel with the configuration; this compares it with the literal colour
  // set above, so the two cannot agree on a wrong value.
  EXPECT_EQ(SmartPtr<zkapi::IPropertyColor>(Control(kProfileRow))->GetColor(), 0x336699u);
}

TEST_F(LayerPanelTest, TheSwitchEnablesTheColourRows) {
  config->m_layersColorCfg.m_useLayers = false;
  auto process = Start();
  EXPECT_EQ(Control(LayersConfigProcess::kUseLayersBox)->GetValueText(), L"0");
  for (const auto& row : LayersConfigProcess::Rows()) EXPECT_FALSE(Control(row.control)->GetEnabled()) << row.control;

  Check(actions.SetControl(LayersConfigProcess::kUseLayersBox, L"on"));
  // The panel edits a copy: the switch shows at once in the edited configuration, while config
  // keeps its old value.
  EXPECT_TRUE(process->GetEditedConfig().m_layersColorCfg.m_useLayers);
  for (const auto& row : LayersConfigProcess::Rows()) EXPECT_TRUE(Control(row.control)->GetEnabled()) << row.control;
  // The work configuration waits for the end of the panel.
  EXPECT_FALSE(config->m_layersColorCfg.m_useLayers);

  Check(actions.SetControl(LayersConfigProcess::kUseLayersBox, L"off"));
  for (const auto& row : LayersConfigProcess::Rows()) EXPECT_FALSE(Control(row.control)->GetEnabled()) << row.control;
}

// A row's buttons need two things: a layer with the row's name, and a colour on that layer other
// than the row's. The test goes through no layer, a layer of equal colour and then one of a
// different colour.
TEST_F(LayerPanelTest, ButtonsAreEnabledOnlyForALayerOfAnotherColour) {
  config->m_layersColorCfg.m_useLayers = true;
  config->m_layersColorCfg.setLayerColorByCommand(997, 0x0000FF);
  auto process = Start();
  // No layer of any row's name: every button off.
  for (const auto& row : LayersConfigProcess::Rows()) {
    EXPECT_FALSE(Control(row.control)->GetAdditionalButtonEnabled(kTake)) << row.control;
    EXPECT_FALSE(Control(row.control)->GetAdditionalButtonEnabled(kGive)) << row.control;
  }
  // Calling the handler directly goes round the disabled button, and the command must still be
  // refused when there is no layer.
  EXPECT_FALSE(process->OnControlCommand(IPropertyControlPtr(Control(kProfileRow)), kTake));

  // A layer of the profile row's name in the row's colour: still off.
  AddLayer(LayerName(997), 0x0000FF);
  // The layer was added after the panel opened, so the row is set again, to the colour it already
  // has, before its buttons are looked at.
  Check(actions.SetControl(kProfileRow, L"0x0000FF"));
  EXPECT_FALSE(Control(kProfileRow)->GetAdditionalButtonEnabled(kTake));
  // Another colour picked for the row: both on.
  Check(actions.SetControl(kProfileRow, L"0x00FF00"));
  EXPECT_TRUE(Control(kProfileRow)->GetAdditionalButtonEnabled(kTake));
  EXPECT_TRUE(Control(kProfileRow)->GetAdditionalButtonEnabled(kGive));
  // The row serves the profiles made along curves and between points too.
  std::uint32_t shared = 0;
  process->GetEditedConfig().m_layersColorCfg.getLayerColorByCommand(998, shared);
  EXPECT_EQ(shared, 0x00FF00u);
  process->GetEditedConfig().m_layersColorCfg.getLayerColorByCommand(996, shared);
  EXPECT_EQ(shared, 0x00FF00u);
}

TEST_F(LayerPanelTest, TakingTheLayersColourSetsTheRow) {
  config->m_layersColorCfg.m_useLayers = true;
  config->m_layersColorCfg.setLayerColorByCommand(997, 0x0000FF);
  auto layer = AddLayer(LayerName(997), 0x808080);
  auto process = Start();
  // The row starts at 0x0000FF and the layer at 0x808080. Taking copies the layer's colour into
  // the row and leaves the layer as it was; the colours are then equal, so the button goes off.
  Check(actions.PressControl(kProfileRow, kTake));
  std::uint32_t color = 0;
  process->GetEditedConfig().m_layersColorCfg.getLayerColorByCommand(997, color);
  EXPECT_EQ(color, 0x808080u);
  EXPECT_EQ(SmartPtr<zkapi::IPropertyColor>(Control(kProfileRow))->GetColor(), 0x808080u);
  EXPECT_FALSE(Control(kProfileRow)->GetAdditionalButtonEnabled(kTake));
  EXPECT_EQ(layer->GetColor(), 0x808080u);
}

TEST_F(LayerPanelTest, GivingTheRowsColourChangesTheLayerAtOnce) {
  config->m_layersColorCfg.m_useLayers = true;
  auto layer = AddLayer(LayerName(997), 0x808080);
  // Both counts are taken after the layer is added, so only updates made through the panel are
  // measured.
  const int layerUpdates = layer->UpdateCount();
  const int managerUpdates = document->Manager()->UpdateCount();
  auto process = Start();
  // The row must differ from the layer's 0x808080, or the button pressed next would be disabled.
  Check(actions.SetControl(kProfileRow, L"0x123456"));
  Check(actions.PressControl(kProfileRow, kGive));
  EXPECT_EQ(layer->GetColor(), 0x123456u);
  // One press makes exactly one update of the layer and one of the document manager, while the
  // panel is still open.
  EXPECT_EQ(layer->UpdateCount(), layerUpdates + 1);
  EXPECT_EQ(document->Manager()->UpdateCount(), managerUpdates + 1);
  EXPECT_FALSE(Control(kProfileRow)->GetAdditionalButtonEnabled(kGive));
}

TEST_F(LayerPanelTest, UnknownControlsAndButtonsChangeNothing) {
  config->m_layersColorCfg.m_useLayers = true;
  AddLayer(LayerName(997), 0x808080);
  auto process = Start();
  // The stored form is compared, so a change to any stored setting would show, not only one to the
  // layer colours.
  const auto before = Stored(process->GetEditedConfig());
  auto box = IPropertyControlPtr(Control(LayersConfigProcess::kUseLayersBox));
  EXPECT_FALSE(process->OnControlCommand(box, kTake));
  // The profile row has its layer here, so the refusal comes from the unknown button and not from
  // a missing layer.
  EXPECT_FALSE(process->OnControlCommand(IPropertyControlPtr(Control(kProfileRow)), 12345));
  EXPECT_FALSE(process->OnControlCommand(IPropertyControlPtr(), kTake));
  EXPECT_FALSE(process->OnChangeControlValue(IPropertyControlPtr()));
  EXPECT_EQ(Stored(process->GetEditedConfig()), before);
  EXPECT_FALSE(process->FilterObject(IAPIObjectPtr(document)));
}

TEST_F(LayerPanelTest, EndingThePanelWritesTheLayerRecordIntoTheDocument) {
  config->m_layersColorCfg.m_useLayers = false;
  // A setting that has nothing to do with layers, kept to show that writing the layer record
  // leaves it alone.
  const double step = config->m_rotateAngleStep;
  Start();
  Check(actions.SetControl(LayersConfigProcess::kUseLayersBox, L"on"));
  Check(actions.SetControl(kProfileRow, L"0x00AA00"));
  // Esc is no cancel in this panel: the edited layer settings reach the work configuration and the
  // document when it ends.
  Check(actions.Esc());
  EXPECT_FALSE(actions.Running());
  EXPECT_TRUE(config->m_layersColorCfg.m_useLayers);
  EXPECT_EQ(config->m_rotateAngleStep, step);

  // The next command's configuration, read from the document.
  auto next = std::make_shared<FerrolanConfig>();
  // A fresh configuration is read under the same record name as in SetUp, so the values checked
  // below can only come from the document or the defaults.
  ConfigManager(next, IZelkorDocumentPtr(document), L"FerrolanCfg").ReadConfig();
  EXPECT_TRUE(next->m_layersColorCfg.m_useLayers);
  std::uint32_t color = 0;
  // The colour was set on the row of command 997 and is read for 998, so the sharing between the
  // profile commands survives storing and reading.
  next->m_layersColorCfg.getLayerColorByCommand(998, color);
  EXPECT_EQ(color, 0x00AA00u);
}

TEST_F(LayerPanelTest, HelpOpensTheCommandsTopic) {
  Start();
  Check(actions.PressButton(pbHelp));
  const auto help = app->GetJournal().OfKind(zkhost::JournalEntry::Help);
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].text, L"Ferrolan");
  EXPECT_EQ(help[0].number, LayersConfigProcess::kHelpTopic);
  // Help leaves the panel running, unlike Esc.
  EXPECT_TRUE(actions.Running());
}

TEST_F(LayerPanelTest, WithoutADocumentThePanelDoesNotOpen) {
  // The manager has neither document nor part. Both ways in are tried, the process started
  // directly and the command, and neither may leave a running process behind.
  auto orphan = std::make_shared<ShapeMng>(L"Ferrolan", GetFerrolanResModule(), IZelkorDocument3DPtr(), IPartPtr());
  auto process = std::make_shared<LayersConfigProcess>(orphan, IZelkorDocument3DPtr());
  EXPECT_FALSE(process->RunProcess());
  CreateLayersConfiguration(orphan);
  EXPECT_FALSE(actions.Running());
}

}  // namespace
}  // namespace qt_test
