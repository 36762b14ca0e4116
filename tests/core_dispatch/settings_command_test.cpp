// The settings command: the dialog edits a copy of the document's
// configuration, which reaches the document only when the user confirms.
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>

#include "dispatch_support.h"
#include "mardune/DialogDriver.h"

namespace dispatch_test {
namespace {

// Builds the one QApplication that widgets need, unless the process already has one, since Qt
// allows a single instance. The arguments are static because QApplication keeps references to
// them, so they must live as long as it does.
void EnsureQtApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "test_core_dispatch";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

// Plays the user: changes the rotation step in the dialog, then closes it
// with the button given.
class UserAtTheDialog : public mardune::DialogDriver {
public:
  bool EnsureApplication() override { return true; }
  int Exec(QDialog& dialog) override {
    ++runs;
    mainWindowEnabledDuringRun = app->IsMainWindowEnabled();
    // The new value goes in whichever answer follows, so a cancelled run also has an edit to throw
    // away. If no spin box has this name, the dialog still closes with the answer, but with
    // nothing edited.
    if (auto* angle = dialog.findChild<QDoubleSpinBox*>(QStringLiteral("m_dsb"))) angle->setValue(newAngle);
    return answer;
  }

  zkhost::HostApplication* app = nullptr;
  double newAngle = 15.0;
  int answer = QDialog::Accepted;
  int runs = 0;
  bool mainWindowEnabledDuringRun = true;
};

class SettingsCommandTest : public PluginTest {
protected:
  void SetUp() override {
    PluginTest::SetUp();
    EnsureQtApplication();
    // The base set-up has to come first: the driver takes app from it as a bare pointer, and is
    // installed only once it is complete.
    driver.app = app.get();
    previous = mardune::SetDialogDriver(&driver);
  }
  void TearDown() override {
    // The driver is a member of this fixture, so the previous one goes back in before the fixture
    // ends.
    mardune::SetDialogDriver(previous);
    PluginTest::TearDown();
  }
  double StoredAngle() { return StoredConfig(part)->m_rotateAngleStep; }

  UserAtTheDialog driver;
  mardune::DialogDriver* previous = nullptr;
};

TEST_F(SettingsCommandTest, OkStoresTheEditedConfigurationInTheDocument) {
  const double before = StoredAngle();
  // If the stored step were already 15, the last check would pass even when nothing had been
  // stored.
  ASSERT_NE(before, driver.newAngle);
  RunCommand(CONFIGURATION_COMMAND, zkRunCommandNormal);
  EXPECT_EQ(driver.runs, 1);
  EXPECT_FALSE(driver.mainWindowEnabledDuringRun);
  EXPECT_TRUE(app->IsMainWindowEnabled());
  EXPECT_EQ(StoredAngle(), driver.newAngle);
}

TEST_F(SettingsCommandTest, CancelLeavesTheDocumentAsItWas) {
  driver.answer = QDialog::Rejected;
  const double before = StoredAngle();
  RunCommand(CONFIGURATION_COMMAND, zkRunCommandNormal);
  EXPECT_EQ(driver.runs, 1);
  EXPECT_TRUE(app->IsMainWindowEnabled());
  EXPECT_EQ(StoredAngle(), before);
  EXPECT_FALSE(part->GetUserDataStorage(L"FerrolanCfg", false)) << "nothing was written";
}

TEST_F(SettingsCommandTest, TheManagersHookRunsTheSameCommand) {
  auto manager = CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), IZelkorDocument3DPtr(part));
  manager->RunConfiguration();
  EXPECT_EQ(driver.runs, 1);
  EXPECT_EQ(StoredAngle(), driver.newAngle);
  // The manager's own copy must show the new step too, not just the document.
  EXPECT_EQ(std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig())->m_rotateAngleStep, driver.newAngle);
}

}  // namespace
}  // namespace dispatch_test
