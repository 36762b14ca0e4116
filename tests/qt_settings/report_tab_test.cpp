// The report settings widget: its texts, binding and the slots an owner
// connects.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "QT/QReportTab.h"
#include "qt_support.h"
#include "res/Ferrolan_res.h"

namespace qt_test {
namespace {

using ReportTabTest = QtTest;

// Reading the text through the "text" property lets one table cover check boxes and labels, which
// share no base class with a text() of their own.
TEST_F(ReportTabTest, TextsAreTheResourceTextsOfTheirIds) {
  QReportTab tab;
  EXPECT_EQ(tab.windowTitle(), QStringLiteral("QReportTab"));
  EXPECT_EQ(Find<QGroupBox>(tab, "groupBox_4")->title(), TextOf(IDS_QTUI_REPORTTAB_GROUPBOX_MEASURE_UNITS));
  const std::pair<const char*, int> texts[] = {
      {"cb_length", IDS_QTUI_REPORTTAB_CHECKBOX_PASS_LENGTH},
      {"cb_width", IDS_QTUI_REPORTTAB_CHECKBOX_PASS_THICKNESS},
      {"cb_changeUnit", IDS_QTUI_REPORTTAB_CHECKBOX_PASS_MEASURE_UNIT},
      {"label_10", IDS_QTUI_REPORTTAB_LABEL_MEASURE_UNIT},
      {"label_11", IDS_QTUI_REPORTTAB_LABEL_ROUND_LENGTH_THICKNESS},
      {"cb_mass", IDS_QTUI_REPORTTAB_CHECKBOX_PASS_MASS},
      {"label_13", IDS_QTUI_REPORTTAB_LABEL_MEASURE_UNIT2},
      {"label_12", IDS_QTUI_REPORTTAB_LABEL_ROUND_MASS},
  };
  for (const auto& [name, id] : texts)
    EXPECT_EQ(Find<QWidget>(tab, name)->property("text").toString(), TextOf(id)) << name;
}

// Without setConfig there is no record, so the combo boxes stay empty and each slot has to return
// without touching one. The calls carry no expectation: returning normally is the check.
TEST_F(ReportTabTest, UnboundWidgetListsNothingAndItsSlotsDoNothing) {
  QReportTab tab;
  for (const char* combo : {"cb_unitLength", "cb_roundLength", "cb_unitMass", "cb_roundMass"})
    EXPECT_EQ(Find<QComboBox>(tab, combo)->count(), 0) << combo;
  tab.onChangeUnitLength();
  tab.onRoundUnitLength();
  tab.onChangeUnitMass();
  tab.onRoundUnitMass();
  tab.fillReportTab();
}

TEST_F(ReportTabTest, BindingShowsTheRecordAndMayHideTheThicknessBox) {
  SpcSyncParamStruct record;
  record.m_thickAdd = false;
  record.m_massAdd = false;
  record.m_rounding = 3;
  // The two rounding codes differ, so a mix-up of the length and mass combo boxes would show: 3
  // selects index 2 and 2 selects index 1.
  record.m_roundingMass = 2;
  record.m_thicknessLengthUnit = 1;
  QReportTab tab;
  tab.setConfig(&record, false);
  // The tab is never shown, so isVisible() would be false for every child. isHidden() tells an
  // explicitly hidden box from one that merely waits for its parent.
  EXPECT_TRUE(Find<QCheckBox>(tab, "cb_width")->isHidden());
  for (const char* box : {"cb_length", "cb_changeUnit", "cb_mass"})
    EXPECT_FALSE(Find<QCheckBox>(tab, box)->isHidden()) << box;
  // The record leaves m_lengthAdd untouched, so this check mark comes from the member's default.
  EXPECT_TRUE(Find<QCheckBox>(tab, "cb_length")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(tab, "cb_width")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(tab, "cb_mass")->isChecked());
  auto* rounding = Find<QComboBox>(tab, "cb_roundLength");
  EXPECT_EQ(rounding->currentIndex(), 2);
  EXPECT_EQ(rounding->currentText(), TextOf(30630));
  EXPECT_EQ(Find<QComboBox>(tab, "cb_roundMass")->currentIndex(), 1);
  EXPECT_EQ(Find<QComboBox>(tab, "cb_unitLength")->currentText(), TextOf(30622));

  // Binding again with true has to bring the box back, so hiding it may not be a one-way step.
  tab.setConfig(&record, true);
  EXPECT_FALSE(Find<QCheckBox>(tab, "cb_width")->isHidden());
}

TEST_F(ReportTabTest, SlotsStoreTheCurrentEntrysCodeButNotTheCheckBoxes) {
  SpcSyncParamStruct record;
  QReportTab tab;
  // Binding fills the combo boxes. Done before the connections below, the index changes this
  // causes reach no slot and cannot write to the record.
  tab.setConfig(&record, true);
  // The owner connects after binding.
  QObject::connect(Find<QComboBox>(tab, "cb_unitLength"), &QComboBox::currentIndexChanged, &tab,
                   &QReportTab::onChangeUnitLength);
  QObject::connect(Find<QComboBox>(tab, "cb_roundLength"), &QComboBox::currentIndexChanged, &tab,
                   &QReportTab::onRoundUnitLength);
  QObject::connect(Find<QComboBox>(tab, "cb_unitMass"), &QComboBox::currentIndexChanged, &tab,
                   &QReportTab::onChangeUnitMass);
  QObject::connect(Find<QComboBox>(tab, "cb_roundMass"), &QComboBox::currentIndexChanged, &tab,
                   &QReportTab::onRoundUnitMass);
  // The connections are direct, so each slot has run by the time setCurrentIndex returns and the
  // record can be read below without an event loop.
  Find<QComboBox>(tab, "cb_unitLength")->setCurrentIndex(0);
  Find<QComboBox>(tab, "cb_roundLength")->setCurrentIndex(5);
  Find<QComboBox>(tab, "cb_unitMass")->setCurrentIndex(0);
  Find<QComboBox>(tab, "cb_roundMass")->setCurrentIndex(4);
  // The click clears a box that binding had checked. No slot stores it, so m_lengthAdd stays true
  // below.
  Find<QCheckBox>(tab, "cb_length")->click();
  EXPECT_EQ(record.m_thicknessLengthUnit, 0);
  EXPECT_EQ(record.m_rounding, 6u);
  EXPECT_EQ(record.m_massUnit, 0);
  // Codes are not simply the index plus one: index 4 stands for 8 here, while length index 5
  // stands for 6.
  EXPECT_EQ(record.m_roundingMass, 8u);
  EXPECT_TRUE(record.m_lengthAdd);
}

TEST(ReportTabText, KeepsTheWholeText) {
  // The explicit length carries the text past the embedded null, where a plain pointer constructor
  // would stop after "ab". With a 32-bit wchar_t the 6 units are a, b, null, c, d and the emoji,
  // which QString holds as a surrogate pair.
  const std::wstring withNul(L"ab\0cd\U0001F600", 6);
  EXPECT_EQ(QReportTab::tows(QReportTab::toQString(withNul)), withNul);
}

}  // namespace
}  // namespace qt_test
