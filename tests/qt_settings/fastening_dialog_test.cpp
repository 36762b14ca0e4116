// The bolt-kit dialog off screen: filling, the add rules, moving elements
// across the two sides, the bolt's place, OK and Cancel through the modal
// run, and the form's icons.
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <memory>

#include "QT/FasteningDialog.h"
#include "QT/QtApp.h"
#include "qt_support.h"
#include "res/Ferrolan_res.h"

namespace qt_test {
namespace {

const std::wstring kBolt = L"Болт ГОСТ 22353-77";
const std::wstring kOtherBolt = L"Болт ГОСТ 7798-70";
const std::wstring kNut = L"Гайка ГОСТ 22354-77";
const std::wstring kWasher = L"Шайба ГОСТ 22355-77";

FasteningSet Kit() {
  FasteningSet kit;
  kit.setName = L"K";
  kit.bolt = kBolt;
  kit.above_fasteners = {{kWasher, washer}};
  kit.under_fasteners = {{kWasher, washer}, {kNut, nut}};
  return kit;
}

// The names under a group of the tree.
std::vector<std::wstring> Children(const QTreeWidgetItem* group) {
  std::vector<std::wstring> names;
  for (int i = 0; i < group->childCount(); ++i) names.push_back(FasteningDialog::tows(group->child(i)->text(0)));
  return names;
}

class FasteningDialogTest : public QtTest {
protected:
  void SetUp() override {
    QtTest::SetUp();
    dialog = std::make_unique<FasteningDialog>(L"Ferrolan", GetFerrolanResModule(), nullptr);
    dialog->setConfig(Kit());
  }
  QTreeWidgetItem* Group(int index) { return dialog->ui.tw_current->topLevelItem(index); }
  void Select(QTreeWidgetItem* item) {
    dialog->ui.tw_current->clearSelection();
    dialog->ui.tw_current->setCurrentItem(item);
    item->setSelected(true);
  }
  void Choose(const std::wstring& standard) {
    const auto found = dialog->ui.lw_available->findItems(FasteningDialog::toQString(standard), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    dialog->ui.lw_available->setCurrentItem(found.front());
  }

  std::unique_ptr<FasteningDialog> dialog;
};

TEST_F(FasteningDialogTest, FilledFromTheKitAndTheReferenceBook) {
  EXPECT_EQ(dialog->objectName(), "FasteningDialog");
  EXPECT_EQ(dialog->ui.lw_available->count(), 6);  // two bolt, two nut, one washer, one split-washer standard
  EXPECT_EQ(dialog->ui.lw_available->item(0)->text(), FasteningDialog::toQString(kBolt));
  EXPECT_EQ(Group(0)->text(0), TextOf(IDS_FASTENING_KITS_ABOVE));
  EXPECT_EQ(Children(Group(0)), (std::vector<std::wstring>{kBolt, kWasher}));
  EXPECT_EQ(Children(Group(1)), (std::vector<std::wstring>{kWasher, kNut}));
  EXPECT_EQ(dialog->windowTitle(), TextOf(IDS_QTUI_FASTDLG_WINDOW_TITLE));
  for (QPushButton* button : {dialog->ui.pb_add, dialog->ui.pb_up, dialog->ui.pb_down, dialog->ui.pb_remove}) {
    EXPECT_FALSE(button->icon().isNull()) << button->objectName().toStdString();
    EXPECT_EQ(button->size(), QSize(30, 30));
  }
}

TEST_F(FasteningDialogTest, AddRules) {
  struct Case {
    int group, child;  // child -1: the group itself
    std::wstring standard;
    std::vector<std::wstring> above, under;
  };
  const Case cases[] = {
      {0, -1, kOtherBolt, {kOtherBolt, kWasher}, {kWasher, kNut}},  // the bolt replaced
      {0, -1, kNut, {kBolt, kWasher}, {kWasher, kNut}},             // nothing
      {1, -1, kWasher, {kBolt, kWasher}, {kWasher, kWasher, kNut}}, // first on the nut side
      {1, -1, kBolt, {kBolt, kWasher}, {kWasher, kNut}},            // nothing
      {0, 0, kNut, {kBolt, kNut, kWasher}, {kWasher, kNut}},        // right after the bolt
      {1, 1, kNut, {kBolt, kWasher}, {kWasher, kNut, kNut}},        // right after the element
  };
  for (const Case& c : cases) {
    dialog->setConfig(Kit());
    Select(c.child < 0 ? Group(c.group) : Group(c.group)->child(c.child));
    Choose(c.standard);
    dialog->onBtnMove();
    SCOPED_TRACE(testing::Message() << c.group << "/" << c.child);
    EXPECT_EQ(Children(Group(0)), c.above);
    EXPECT_EQ(Children(Group(1)), c.under);
  }
}

TEST_F(FasteningDialogTest, ElementsCrossTheSidesAndNeverPassTheBolt) {
  Select(Group(0)->child(1));  // the washer under the bolt head
  dialog->UpdateControls();
  EXPECT_FALSE(dialog->ui.pb_up->isEnabled());
  dialog->onBtnUp();
  EXPECT_EQ(Children(Group(0)), (std::vector<std::wstring>{kBolt, kWasher}));
  dialog->onBtnDown();  // the last bolt-head element becomes the first nut-side one
  EXPECT_EQ(Children(Group(0)), (std::vector<std::wstring>{kBolt}));
  EXPECT_EQ(Children(Group(1)), (std::vector<std::wstring>{kWasher, kWasher, kNut}));
  EXPECT_EQ(dialog->ui.tw_current->currentItem(), Group(1)->child(0));
  dialog->onBtnDown();
  dialog->onBtnDown();
  EXPECT_EQ(Children(Group(1)), (std::vector<std::wstring>{kWasher, kNut, kWasher}));
  EXPECT_FALSE(dialog->ui.pb_down->isEnabled());
  Select(Group(1)->child(0));
  dialog->onBtnUp();  // the first nut-side element becomes the last bolt-head one
  EXPECT_EQ(Children(Group(0)), (std::vector<std::wstring>{kBolt, kWasher}));

  // The bolt is known by its kind: it neither moves nor goes, and nothing
  // passes it.
  Select(Group(0)->child(0));
  dialog->UpdateControls();
  EXPECT_FALSE(dialog->ui.pb_remove->isEnabled());
  EXPECT_FALSE(dialog->ui.pb_down->isEnabled());
  dialog->onBtnDelete();
  dialog->onBtnDown();
  EXPECT_EQ(Children(Group(0)), (std::vector<std::wstring>{kBolt, kWasher}));
  Select(Group(1)->child(1));
  dialog->onBtnDelete();
  EXPECT_EQ(Children(Group(1)), (std::vector<std::wstring>{kNut}));

  // An empty bolt name names no bolt: that first item moves and goes like
  // any part, and OK takes whatever then stands first as the bolt.
  FasteningSet noBolt = Kit();
  noBolt.bolt.clear();
  dialog->setConfig(noBolt);
  Select(Group(0)->child(0));
  dialog->UpdateControls();
  EXPECT_TRUE(dialog->ui.pb_remove->isEnabled());
  EXPECT_TRUE(dialog->ui.pb_down->isEnabled());
  dialog->onBtnDown();
  EXPECT_EQ(Children(Group(0)), (std::vector<std::wstring>{kWasher, L""}));
  dialog->onBtnDelete();
  EXPECT_EQ(Children(Group(0)), (std::vector<std::wstring>{kWasher}));
  dialog->onOk();
  EXPECT_EQ(dialog->getKit().bolt, kWasher);
  EXPECT_TRUE(dialog->getKit().above_fasteners.empty());

  // A part named like a group label is taken for that group: adding a nut
  // with it current puts the nut first on the nut side.
  FasteningSet labelled = Kit();
  labelled.under_fasteners.push_back({FasteningDialog::tows(TextOf(IDS_FASTENING_KITS_UNDER)), unknown});
  dialog->setConfig(labelled);
  Select(Group(1)->child(2));
  Choose(kNut);
  dialog->onBtnMove();
  EXPECT_EQ(Children(Group(1)).front(), kNut);
}

class RunFasteningTest : public QtTest {
protected:
  std::vector<std::wstring> others;  // the other kits of the list, by their kept names
  template <class Act>
  bool Run(FasteningSet& kit, Act act) {
    driver.onOpen = [act](QDialog& dialog) { act(static_cast<FasteningDialog&>(dialog)); };
    return QtApp::RunFastening(kit, others);
  }
};

TEST_F(RunFasteningTest, OnlyOkChangesTheKit) {
  auto change = [](FasteningDialog& dialog) {
    dialog.ui.le_current->setText("New");
    dialog.ui.tw_current->topLevelItem(1)->takeChild(1);  // the nut goes
  };
  FasteningSet kit = Kit();
  EXPECT_FALSE(Run(kit, [&](FasteningDialog& dialog) {
    change(dialog);
    dialog.ui.pb_cancel->click();
  }));
  EXPECT_EQ(kit.setName, L"K");
  EXPECT_EQ(kit.under_fasteners.size(), 2u);
  EXPECT_FALSE(Run(kit, [&](FasteningDialog& dialog) { change(dialog); }));  // left open: cancelled
  EXPECT_TRUE(Run(kit, [&](FasteningDialog& dialog) {
    change(dialog);
    dialog.ui.pb_ok->click();
  }));
  EXPECT_EQ(kit.setName, L"New");
  EXPECT_EQ(kit.bolt, kBolt);
  EXPECT_EQ(kit.above_fasteners, (std::vector<FasteningElement>{{kWasher, washer}}));
  EXPECT_EQ(kit.under_fasteners, (std::vector<FasteningElement>{{kWasher, washer}}));
}

// OK refuses a name no kit may take, with a message, and the dialog stays
// open: no name, the kit list's own "New kit..." entry (it was taken, and the
// list showed the entry twice), or the name of another kit, as shown or as
// kept (two kits of one name in the list). The kit's own name is kept.
TEST_F(RunFasteningTest, OkRefusesANameOfNoneOrOfAnotherKit) {
  const std::wstring defaultKit = L"Болт-шайба,гайка";  // kept so, shown as the text 18693
  others = {L"Other", defaultKit};
  const std::vector<QString> refused = {"", "  ", TextOf(IDS_NEW_KIT), "Other", TextOf(18693),
                                        FasteningDialog::toQString(defaultKit)};
  for (const QString& name : refused) {
    FasteningSet kit = Kit();
    const std::size_t errors = app->Errors().size();
    bool stayedOpen = false;
    EXPECT_FALSE(Run(kit, [&](FasteningDialog& dialog) {
      dialog.ui.le_current->setText(name);
      dialog.ui.pb_ok->click();
      stayedOpen = dialog.isVisible();
    })) << name.toStdString();
    EXPECT_TRUE(stayedOpen) << name.toStdString();
    EXPECT_EQ(kit.setName, L"K");
    EXPECT_EQ(app->Errors().size(), errors + 1) << name.toStdString();
  }
  EXPECT_EQ(app->Errors()[0], config_test::TextOf(13520));
  EXPECT_EQ(app->Errors()[2], config_test::TextOf(13521));
  EXPECT_EQ(app->Errors()[3], config_test::TextOf(13522));

  FasteningSet kit = Kit();
  EXPECT_TRUE(Run(kit, [](FasteningDialog& dialog) { dialog.ui.pb_ok->click(); }));
  EXPECT_EQ(kit.setName, L"K");
  EXPECT_TRUE(Run(kit, [](FasteningDialog& dialog) {
    dialog.ui.le_current->setText("Others");
    dialog.ui.pb_ok->click();
  }));
  EXPECT_EQ(kit.setName, L"Others");
}

}  // namespace
}  // namespace qt_test
