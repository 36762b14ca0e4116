// The settings dialog: texts, filling, the controls' writes into the edited
// copy, the buttons, the choosers and the modal run.
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <memory>

#include "QT/ConfigDialog.h"
#include "QT/QtApp.h"
#include "mardune/QtUtils.h"
#include "qt_support.h"
#include "res/Ferrolan_res.h"

namespace qt_test {
namespace {

// A configuration with every value the dialog shows away from its default.
FerrolanConfigPtr EditedConfig() {
  // Values not set below keep the constructor's defaults. The layer colours and groove radius have
  // no control in these tests, but they let the test of the default button show that a reset
  // reaches beyond the visible controls.
  auto config = std::make_shared<FerrolanConfig>();
  config->m_rotateAngleStep = 12.5;
  config->m_jointCutParams.m_keepGreatPart = false;
  config->m_showAllPhantoms = true;
  config->m_showPhantomsCount = 20;
  SpcSyncParamStruct& spc = config->m_spcParams;
  // These four flags start as true, so false is the changed value. The test of the OK button
  // relies on the same defaults when one click on each box is enough to clear it.
  spc.m_lengthAdd = spc.m_thickAdd = spc.m_massAdd = spc.m_addNameUnit = false;
  spc.m_thicknessLengthUnit = 2;
  spc.m_massUnit = 0;
  spc.m_rounding = 5;
  spc.m_roundingMass = 8;
  config->m_templateEnabled = 1;
  // The short name and the full path are two separate values, and setting one here does not stand
  // in for the other. The line edit shows the short name, while the file chooser takes its
  // starting folder from the full path.
  config->m_documentationTemplateFile.SetFileName(L"frame.zdt");
  config->m_documentationTemplateFile.SetFullFileName(L"/templates/frame.zdt");
  config->m_cfgZqfFile.SetFileName(L"steel.zla");
  config->m_cfgZqfFile.SetFullFileName(L"/lib/steel.zla");
  config->m_endingPath = L"/data/endings/";
  config->m_layersColorCfg.m_useLayers = true;
  config->m_layersColorCfg.setLayerColorByCommand(997, 0x123456);
  config->m_grooveParam.m_radius = 7.0;
  return config;
}

// These tests drive a dialog directly, without a modal run. The driver stands in for the file and
// folder choosers: it records each call and hands back the prepared answers, so a click on a
// picker returns at once.
class ConfigDialogTest : public QtTest {
protected:
  // A dialog bound to the configuration, as the settings command makes it.
  std::unique_ptr<ConfigDialog> Open(const FerrolanConfigPtr& config) {
    auto dialog = std::make_unique<ConfigDialog>(L"Ferrolan", GetFerrolanResModule(), nullptr);
    // Binding also fills the controls, so tests can read them without showing the dialog. The
    // dialog keeps working on this same shared object, which is why a test can look into its own
    // config to see what a control has written.
    dialog->setConfig(config);
    return dialog;
  }
};

TEST_F(ConfigDialogTest, FormTextsAreTheResourceTextsOfTheirIds) {
  auto dialog = Open(std::make_shared<FerrolanConfig>());
  // The title comes from the text resources, not from the name handed to the constructor in Open.
  EXPECT_EQ(dialog->windowTitle(), TextOf(IDS_QTUI_CFGDLG_CONFIG_WINDOW_TITLE));
  auto* tabs = Find<QTabWidget>(*dialog, "tw_main");
  EXPECT_EQ(tabs->tabText(0), TextOf(IDS_QTUI_CFGDLG_TAB_COMMON));
  EXPECT_EQ(tabs->tabText(1), TextOf(IDS_QTUI_CFGDLG_WIDGET_REPORTS));
  EXPECT_EQ(tabs->tabText(2), TextOf(IDS_QTUI_CFGDLG_WIDGET_FILES));
  const std::pair<const char*, int> texts[] = {
      {"label", IDS_QTUI_CFGDLG_LABEL_ROTATE_STEP},
      {"groupBox", IDS_QTUI_CFGDLG_GROUP_BOX_BUTT_JOINT},
      {"rb_onlyParts", IDS_QTUI_CFGDLG_RBUTTON_LEAVE_ONLY_THE_LARGER_PART},
      {"rb_allParts", IDS_QTUI_CFGDLG_RBUTTON_LEAVE_ALL_THE_PARTS},
      {"groupBox_2", IDS_QTUI_CFGDLG_GROUP_BOX_SHOW_PHANTOMS},
      {"rb_firstCounts", IDS_QTUI_CFGDLG_RBUTTON_AT_FIRST},
      {"label_2", IDS_QTUI_CFGDLG_LABEL_GENERATORS},
      {"rb_allCounts", IDS_QTUI_CFGDLG_RBUTTON_ON_ALL_GENERATORS},
      {"groupBox_4", IDS_QTUI_CFGDLG_GROUPBOX_SPECIFICATION},
      {"cb_length", IDS_QTUI_CFGDLG_CHECKBOX_PASS_LENGTH},
      {"cb_width", IDS_QTUI_CFGDLG_CHECKBOX_PASS_THICKNESS},
      {"cb_changeUnit", IDS_QTUI_CFGDLG_CHECKBOX_PASS_MEASURE_UNIT},
      {"label_10", IDS_QTUI_CFGDLG_LABEL_MEASURE_UNIT},
      {"label_11", IDS_QTUI_CFGDLG_LABEL_ROUNDING},
      {"cb_mass", IDS_QTUI_CFGDLG_CHECKBOX_PASS_THE_MASS},
      {"label_13", IDS_QTUI_CFGDLG_LABEL_MEASURMNT_UNIT},
      {"label_12", IDS_QTUI_CFGDLG_LABEL_MASS_ROUNDING},
      {"label_3", IDS_QTUI_CFGDLG_LABEL_DTSV_LIB_PROP},
      {"label_4", IDS_QTUI_CFGDLG_LABEL_FRAGMENT_USER_LIB},
      {"label_5", IDS_QTUI_CFGDLG_LABEL_TYPICAL_CONNECTIONS_LIB},
      {"gb_template", IDS_QTUI_CFGDLG_GROUP_BOX_DRAWINGS_FROM_TEMPLATE},
      {"label_9", IDS_QTUI_CFGDLG_LABEL_ZELKORDOC_TEMPLATE},
      {"label_8", IDS_QTUI_CFGDLG_LABEL_TRIMMING_BELTS_PATH},
      {"label_7", IDS_QTUI_CFGDLG_LABEL_PATH_TO_THE_PROTOCOLS},
      {"label_6", IDS_QTUI_CFGDLG_LABEL_PATH_TO_THE_ISOLATIONS},
      {"label_14", IDS_QTUI_CFGDLG_LABEL_SETTINGS_EXPORT_DXF},
      {"pb_default", IDS_QTUI_CFGDLG_BUTTON_EVERYTHING_BY_DEFAULT},
      {"pb_ok", IDS_QTUI_CFGDLG_BUTTON_OK},
      {"pb_cancel", IDS_QTUI_CFGDLG_BUTTON_CANCEL},
      {"pb_help", IDS_QTUI_CFGDLG_BUTTON_HELP},
  };
  for (const auto& [name, id] : texts) {
    QWidget* widget = Find<QWidget>(*dialog, name);
    // A group box keeps its caption in the property "title", the labels and buttons in "text".
    // Asking for a property the widget lacks gives an empty string, so a wrong choice here would
    // show up as a text mismatch.
    const QString shown = widget->property(qobject_cast<QGroupBox*>(widget) ? "title" : "text").toString();
    EXPECT_EQ(shown, TextOf(id)) << name;
  }
  for (const char* picker : {"pb_dstv", "pb_zqf", "pb_standart", "pb_template", "pb_ending", "pb_puncture",
                             "pb_insulation", "pb_settingExportDXF"})
    EXPECT_EQ(Find<QPushButton>(*dialog, picker)->text(), QStringLiteral("...")) << picker;
}

TEST_F(ConfigDialogTest, FormHasItsSizeAndTheAngleEditorInTheFirstRow) {
  auto dialog = Open(std::make_shared<FerrolanConfig>());
  // 600 by 400, and not resizable.
  EXPECT_EQ(dialog->size(), QSize(600, 400));
  EXPECT_EQ(dialog->minimumSize(), QSize(600, 400));
  EXPECT_EQ(dialog->maximumSize(), QSize(600, 400));
  EXPECT_EQ(Find<QTabWidget>(*dialog, "tw_main")->currentIndex(), 0);
  auto* angle = Find<QDoubleSpinBox>(*dialog, "m_dsb");
  EXPECT_EQ(angle->parentWidget(), Find<QWidget>(*dialog, "frame"));
  EXPECT_DOUBLE_EQ(angle->maximum(), 180.0);
  // Equal minimum and maximum widths pin the editor at 100, whatever room the layout has to give.
  EXPECT_EQ(angle->minimumWidth(), 100);
  EXPECT_EQ(angle->maximumWidth(), 100);
  auto* count = Find<QSpinBox>(*dialog, "sb_count");
  EXPECT_EQ(count->minimum(), 1);
  EXPECT_EQ(count->maximum(), 10000);
  // The path fields cannot be typed into, so a picker or the default button is the way to change
  // them. That keeps the short name shown and the full path stored in step.
  for (const char* edit : {"le_dstv", "le_zqf", "le_standart", "le_template", "le_ending", "le_puncture",
                           "le_insulation", "le_settingExportDXF"})
    EXPECT_TRUE(Find<QLineEdit>(*dialog, edit)->isReadOnly()) << edit;
}

TEST_F(ConfigDialogTest, FillingShowsTheValuesAndWritesNothingBack) {
  auto config = EditedConfig();
  // Values the controls cannot show as they are.
  config->m_rotateAngleStep = 200.0;
  config->m_showPhantomsCount = 20000;
  config->m_spcParams.m_thicknessLengthUnit = 5;
  config->m_spcParams.m_massUnit = -1;
  config->m_spcParams.m_rounding = 0;
  config->m_spcParams.m_roundingMass = 3;
  // The copy is taken after the odd values are set and before the dialog sees them. It has to be a
  // real copy, because the dialog shares the object behind config and a comparison with that
  // object itself would never differ.
  const FerrolanConfig before(*config);
  auto dialog = Open(config);

  // Filling changes the controls, and changed controls normally write to the configuration. If the
  // writes were active during filling, the angle of 200 would come back as the clamped 180 and the
  // count of 20000 as 10000.
  EXPECT_TRUE(DifferingKeys(before, *config).empty());
  // A spin box clamps a value to its range: 200 is shown as 180 here, and 20000 as 10000 in the
  // count editor below.
  EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>(*dialog, "m_dsb")->value(), 180.0);
  EXPECT_EQ(Find<QSpinBox>(*dialog, "sb_count")->value(), 10000);
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "rb_allParts")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "rb_allCounts")->isChecked());
  EXPECT_FALSE(Find<QSpinBox>(*dialog, "sb_count")->isEnabled());
  for (const char* box : {"cb_length", "cb_width", "cb_mass", "cb_changeUnit"})
    EXPECT_FALSE(Find<QCheckBox>(*dialog, box)->isChecked()) << box;
  // A unit code without an entry leaves the combo box with no selection. Both 5 and -1 fall
  // outside the codes 0 to 3 for length and 0 to 1 for mass.
  EXPECT_EQ(Find<QComboBox>(*dialog, "cb_unitLength")->currentIndex(), -1);
  EXPECT_EQ(Find<QComboBox>(*dialog, "cb_unitMass")->currentIndex(), -1);
  // Rounding codes behave differently from units: an unknown code shows the first entry. Here 0 is
  // below the lowest length code, and 3 is missing from the mass codes 1, 2, 4, 7, 8.
  EXPECT_EQ(Find<QComboBox>(*dialog, "cb_roundLength")->currentIndex(), 0);
  EXPECT_EQ(Find<QComboBox>(*dialog, "cb_roundMass")->currentIndex(), 0);
  EXPECT_TRUE(Find<QGroupBox>(*dialog, "gb_template")->isChecked());
  // File names, not full paths; the start of each text in view but the DXF file's.
  auto* zqf = Find<QLineEdit>(*dialog, "le_zqf");
  EXPECT_EQ(zqf->text(), QStringLiteral("steel.zla"));
  // Setting the text of a line edit leaves the cursor at its end, which scrolls a long text to its
  // tail. Position 0 shows that the cursor was moved back after filling.
  EXPECT_EQ(zqf->cursorPosition(), 0);
  EXPECT_EQ(Find<QLineEdit>(*dialog, "le_template")->text(), QStringLiteral("frame.zdt"));
  EXPECT_EQ(Find<QLineEdit>(*dialog, "le_ending")->text(), QStringLiteral("/data/endings/"));
  auto* dxf = Find<QLineEdit>(*dialog, "le_settingExportDXF");
  EXPECT_EQ(dxf->text(), QString::fromStdWString(config->m_settingExportDXFFileName.GetFileName()));
  EXPECT_EQ(dxf->cursorPosition(), dxf->text().size());
}

TEST_F(ConfigDialogTest, PhantomRadioButtonsSwitchTheCountEditor) {
  auto config = EditedConfig();  // all phantoms shown
  auto dialog = Open(config);
  auto* count = Find<QSpinBox>(*dialog, "sb_count");
  // A click sends the same signals as a user's press. The configuration starts with all phantoms
  // shown, so this first click is a real change and not a press on the button already chosen.
  Find<QRadioButton>(*dialog, "rb_firstCounts")->click();
  EXPECT_TRUE(count->isEnabled());
  EXPECT_FALSE(config->m_showAllPhantoms);
  Find<QRadioButton>(*dialog, "rb_allCounts")->click();
  EXPECT_FALSE(count->isEnabled());
  EXPECT_TRUE(config->m_showAllPhantoms);
}

// One combo box: its entries in order and the code stored for each.
struct ComboCase {
  const char* combo;
  std::vector<int> textIds;
  std::vector<std::uint32_t> codes;
  // Exactly one of the two member pointers is set in each row, and the other is null. The pair is
  // needed because the roundings are unsigned and the units signed, and one pointer type cannot
  // address both.
  std::uint32_t SpcSyncParamStruct::*unsignedMember;
  std::int32_t SpcSyncParamStruct::*signedMember;
};

// Widening to 64 bits lets both kinds of member be compared with one type. A signed -1 stays -1
// and cannot be mistaken for the large unsigned value with the same bits.
std::int64_t StoredCode(const SpcSyncParamStruct& spc, const ComboCase& c) {
  return c.unsignedMember ? std::int64_t{spc.*c.unsignedMember} : std::int64_t{spc.*c.signedMember};
}

// Text ids and codes run in parallel, so both lists in a row must have the same length and order.
// Neither follows from the other: the first length unit has id 30623 and code 0, the second 30622
// and code 1. The mass rounding codes have gaps, so there the index cannot be used as the code
// either: index 3 stands for code 7.
const ComboCase kCombos[] = {
    {"cb_unitLength", {30623, 30622, 30624, 30625}, {0, 1, 2, 3}, nullptr, &SpcSyncParamStruct::m_thicknessLengthUnit},
    {"cb_unitMass", {30626, 30627}, {0, 1}, nullptr, &SpcSyncParamStruct::m_massUnit},
    {"cb_roundLength",
     {30628, 30629, 30630, 30631, 30632, 30633},
     {1, 2, 3, 4, 5, 6},
     &SpcSyncParamStruct::m_rounding,
     nullptr},
    {"cb_roundMass",
     {30628, 30629, 30631, 30634, 30635},
     {1, 2, 4, 7, 8},
     &SpcSyncParamStruct::m_roundingMass,
     nullptr},
};

TEST_F(ConfigDialogTest, ComboBoxesListTheirEntriesAndStoreTheEntrysCode) {
  auto config = std::make_shared<FerrolanConfig>();
  auto dialog = Open(config);
  for (const ComboCase& c : kCombos) {
    auto* combo = Find<QComboBox>(*dialog, c.combo);
    // The count has to match before the loops below index textIds and codes by combo position. An
    // extra entry would otherwise read past the end of both vectors.
    ASSERT_EQ(combo->count(), static_cast<int>(c.textIds.size())) << c.combo;
    for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i), TextOf(c.textIds[i])) << c.combo;
    // Pick every entry from the last to the first, so each one is a change.
    for (int i = combo->count() - 1; i >= 0; --i) {
      // For cb_roundMass, which shows index 3 by default, the passes select 4, 3, 2, 1, 0 and must
      // store 8, 7, 4, 2, 1.
      combo->setCurrentIndex(i);
      EXPECT_EQ(StoredCode(config->m_spcParams, c), c.codes[i]) << c.combo << " entry " << i;
    }
  }
}

TEST_F(ConfigDialogTest, StoredCodesSelectTheirEntriesAndUnknownCodesStayUntilPicked) {
  struct Case {
    const char* combo;
    std::int64_t stored;
    int shownIndex;  // -1: no entry selected
  };
  // Units and roundings treat an unknown code differently. Length unit 5 selects nothing, while
  // length rounding 7 shows index 0. A known code shows its position in the list: mass rounding 8
  // is the fifth code and so index 4.
  const Case cases[] = {
      {"cb_unitLength", 0, 0},  {"cb_unitLength", 1, 1}, {"cb_unitLength", 5, -1}, {"cb_unitLength", -1, -1},
      {"cb_unitMass", 1, 1},    {"cb_unitMass", 2, -1},  {"cb_roundLength", 3, 2}, {"cb_roundLength", 0, 0},
      {"cb_roundLength", 7, 0}, {"cb_roundMass", 4, 2},  {"cb_roundMass", 8, 4},   {"cb_roundMass", 3, 0},
      {"cb_roundMass", 5, 0},   {"cb_roundMass", 6, 0},  {"cb_roundMass", 9, 0},
  };
  for (const Case& c : cases) {
    // The row is looked up by combo name. The result is dereferenced without a check for the end,
    // so each name in cases must also appear in kCombos. The conversion to std::string makes this
    // a comparison of characters and not of pointers.
    const ComboCase& combo = *std::find_if(std::begin(kCombos), std::end(kCombos),
                                           [&](const ComboCase& k) { return std::string(k.combo) == c.combo; });
    auto config = std::make_shared<FerrolanConfig>();
    // The null test picks the member the row describes. The negative codes in cases belong to
    // cb_unitLength, a signed member, so the unsigned cast is not applied to them.
    if (combo.unsignedMember)
      config->m_spcParams.*combo.unsignedMember = static_cast<std::uint32_t>(c.stored);
    else
      config->m_spcParams.*combo.signedMember = static_cast<std::int32_t>(c.stored);
    auto dialog = Open(config);
    auto* box = Find<QComboBox>(*dialog, c.combo);
    EXPECT_EQ(box->currentIndex(), c.shownIndex) << c.combo << " " << c.stored;
    // An unknown code must survive the opening of the dialog. With rounding 7 the combo box shows
    // entry 0, whose code is 1, yet the configuration still holds 7 until the user picks
    // something.
    EXPECT_EQ(StoredCode(config->m_spcParams, combo), c.stored) << c.combo << " " << c.stored;
    // Picking an entry stores its code, also the entry already shown.
    const int pick = box->count() - 1 == c.shownIndex ? 0 : box->count() - 1;
    box->setCurrentIndex(pick);
    EXPECT_EQ(StoredCode(config->m_spcParams, combo), combo.codes[pick]) << c.combo << " " << c.stored;
  }
}

TEST_F(ConfigDialogTest, OkStoresEveryEditedValue) {
  auto config = std::make_shared<FerrolanConfig>();
  auto dialog = Open(config);
  dialog->show();
  Find<QDoubleSpinBox>(*dialog, "m_dsb")->setValue(7.5);
  Find<QRadioButton>(*dialog, "rb_allParts")->click();
  // The count is set while the default choice still has its editor enabled. Choosing all
  // generators afterwards disables the editor but must not lose the 12, which is checked after OK.
  Find<QSpinBox>(*dialog, "sb_count")->setValue(12);
  Find<QRadioButton>(*dialog, "rb_allCounts")->click();
  // All four boxes start checked, so one click each turns them off. A changed default would flip
  // the values expected at the end.
  for (const char* box : {"cb_length", "cb_width", "cb_mass", "cb_changeUnit"}) Find<QCheckBox>(*dialog, box)->click();
  Find<QComboBox>(*dialog, "cb_unitLength")->setCurrentIndex(3);
  Find<QComboBox>(*dialog, "cb_unitMass")->setCurrentIndex(0);
  // Index 5 is the sixth length rounding, code 6; index 4 in the next line is the fifth mass
  // rounding, code 8. Both codes are checked after OK.
  Find<QComboBox>(*dialog, "cb_roundLength")->setCurrentIndex(5);
  Find<QComboBox>(*dialog, "cb_roundMass")->setCurrentIndex(4);
  // The report check boxes reach the copy only with OK.
  EXPECT_TRUE(config->m_spcParams.m_massAdd);
  Find<QPushButton>(*dialog, "pb_ok")->click();

  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(config->m_rotateAngleStep, 7.5);
  EXPECT_FALSE(config->m_jointCutParams.m_keepGreatPart);
  EXPECT_EQ(config->m_showPhantomsCount, 12);
  EXPECT_TRUE(config->m_showAllPhantoms);
  const SpcSyncParamStruct& spc = config->m_spcParams;
  EXPECT_FALSE(spc.m_lengthAdd);
  EXPECT_FALSE(spc.m_thickAdd);
  EXPECT_FALSE(spc.m_massAdd);
  EXPECT_FALSE(spc.m_addNameUnit);
  EXPECT_EQ(spc.m_thicknessLengthUnit, 3);
  EXPECT_EQ(spc.m_massUnit, 0);
  EXPECT_EQ(spc.m_rounding, 6u);
  EXPECT_EQ(spc.m_roundingMass, 8u);
}

TEST_F(ConfigDialogTest, DefaultResetsEveryAssignedMemberAndTheControls) {
  auto config = EditedConfig();
  auto dialog = Open(config);
  Find<QPushButton>(*dialog, "pb_default")->click();
  // A freshly built configuration serves as the reference, so the test follows the defaults when
  // they change, apart from the few control states spelled out below.
  const FerrolanConfig defaults;
  EXPECT_TRUE(DifferingKeys(defaults, *config).empty());
  EXPECT_DOUBLE_EQ(Find<QDoubleSpinBox>(*dialog, "m_dsb")->value(), defaults.m_rotateAngleStep);
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "rb_onlyParts")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*dialog, "rb_firstCounts")->isChecked());
  EXPECT_TRUE(Find<QSpinBox>(*dialog, "sb_count")->isEnabled());
  EXPECT_TRUE(Find<QCheckBox>(*dialog, "cb_mass")->isChecked());
  EXPECT_EQ(Find<QComboBox>(*dialog, "cb_roundMass")->currentIndex(), 3);  // code 7
  EXPECT_FALSE(Find<QGroupBox>(*dialog, "gb_template")->isChecked());
  EXPECT_EQ(Find<QLineEdit>(*dialog, "le_zqf")->text(), QStringLiteral("Rolled metal.zla"));
  // OK writes the report check boxes from the controls into the configuration. If the reset had
  // changed the configuration but left a box in its old state, this press would bring the old
  // value back and the comparison below would find it.
  Find<QPushButton>(*dialog, "pb_ok")->click();
  EXPECT_TRUE(DifferingKeys(defaults, *config).empty());
}

TEST_F(ConfigDialogTest, HelpOpensTheTopicOfTheCurrentTab) {
  auto dialog = Open(std::make_shared<FerrolanConfig>());
  auto* tabs = Find<QTabWidget>(*dialog, "tw_main");
  for (int tab = 0; tab < 3; ++tab) {
    tabs->setCurrentIndex(tab);
    Find<QPushButton>(*dialog, "pb_help")->click();
  }
  // The order follows the tabs 0, 1 and 2, since the loop asks for help once on each. A missing
  // call, a second call or a swapped topic makes the lists differ.
  const std::vector<std::pair<std::wstring, int>> topics{{L"Ferrolan", 1010}, {L"Ferrolan", 1020}, {L"Ferrolan", 1025}};
  EXPECT_EQ(app->HelpTopics(), topics);
  EXPECT_EQ(dialog->result(), 0);  // help leaves the dialog open
}

// ---- choosers

struct FileCase {
  const char* button;
  const char* edit;
  // The member pointer lets one test body reach a different setting in each row. It names
  // FerrolanConfigData, and the tests apply it to a FerrolanConfig object.
  FileNameHelper FerrolanConfigData::*setting;
  // The two ids are looked up in different ways: the test reads the filter with TextOf and the
  // title with ZelkorAppl::LoadMarduneStr.
  int filterId;
  int titleId;
};

const FileCase kFileCases[] = {
    {"pb_dstv", "le_dstv", &FerrolanConfigData::m_dstvLibName, 30527, 31221},
    {"pb_zqf", "le_zqf", &FerrolanConfigData::m_cfgZqfFile, 30326, 31222},
    {"pb_standart", "le_standart", &FerrolanConfigData::m_standartSolutionLibName, 30392, 31223},
    {"pb_settingExportDXF", "le_settingExportDXF", &FerrolanConfigData::m_settingExportDXFFileName, 30543, 31443},
    {"pb_template", "le_template", &FerrolanConfigData::m_documentationTemplateFile, 30382, 31227},
};

TEST_F(ConfigDialogTest, ChosenFileStoresItsNameAndFullPath) {
  for (const FileCase& c : kFileCases) {
    auto config = EditedConfig();
    // The expression reads as (*config).*(c.setting). It yields a reference into the object the
    // dialog edits, so the checks after the click see what the dialog stored without fetching the
    // setting again.
    FileNameHelper& setting = *config.*c.setting;
    setting.SetFullFileName(L"/old/place/file.ext");
    auto dialog = Open(config);
    // The driver lives through all passes of the loop. Without the clearing, the calls of earlier
    // rows would add up and calls[0] would describe the first row's chooser.
    driver.calls.clear();
    driver.answers = {QStringLiteral("/lib/parts.zqf")};
    Find<QPushButton>(*dialog, c.button)->click();

    ASSERT_EQ(driver.calls.size(), 1u) << c.button;
    const ChooserCall& call = driver.calls[0];
    EXPECT_EQ(call.kind, ChooserCall::File);
    EXPECT_EQ(call.title, QString::fromStdWString(ZelkorAppl::LoadMarduneStr(c.titleId))) << c.button;
    EXPECT_EQ(call.filter, prFilter(TextOf(c.filterId), true)) << c.button;
    // The chooser starts in the folder of the file configured so far: /old/place/file.ext without
    // its last part. This has to come from the full path, as the short name has no folder in it.
    EXPECT_EQ(call.folder, QStringLiteral("/old/place")) << c.button;
    EXPECT_EQ(setting.GetFileName(), L"parts.zqf") << c.button;
    EXPECT_EQ(setting.GetFullFileName(), L"/lib/parts.zqf") << c.button;
    auto* edit = Find<QLineEdit>(*dialog, c.edit);
    EXPECT_EQ(edit->text(), QStringLiteral("parts.zqf")) << c.button;
    // This also holds for the DXF field, whose cursor stands at the end after filling but at the
    // start after a choice.
    EXPECT_EQ(edit->cursorPosition(), 0) << c.button;
  }
}

TEST_F(ConfigDialogTest, CancelledChooserChangesNothing) {
  const char* buttons[] = {"pb_dstv",     "pb_zqf",    "pb_standart", "pb_settingExportDXF",
                           "pb_template", "pb_ending", "pb_puncture", "pb_insulation"};
  for (const char* button : buttons) {
    auto config = EditedConfig();
    const FerrolanConfig before(*config);
    auto dialog = Open(config);
    Find<QPushButton>(*dialog, button)->click();  // no answer: cancelled
    EXPECT_TRUE(DifferingKeys(before, *config).empty()) << button;
  }
  // The calls are not cleared between passes here, so eight buttons must add up to eight calls.
  // This shows that each click really reached a chooser; a dead button would also leave the
  // configuration unchanged.
  EXPECT_EQ(driver.calls.size(), std::size(buttons));
}

// Each row of the files tab lies between two spacers: label, read-only
// field, picker. The dialog keeps its size when asked for a wider one.
TEST_F(ConfigDialogTest, FilesTabRowsAndTheDialogKeepsItsSize) {
  auto config = EditedConfig();
  // A path too long for its field shows that the text does not widen the row or the dialog.
  config->m_insulationPath = L"/home/designer/projects/steel-frame/plugin/Insulations/";
  auto dialog = Open(config);
  for (const char* row : {"horizontalLayout_5", "horizontalLayout_6", "horizontalLayout_7", "horizontalLayout_11",
                          "horizontalLayout_10", "horizontalLayout_9", "horizontalLayout_8", "horizontalLayout_18"}) {
    auto* layout = dialog->findChild<QHBoxLayout*>(row);
    ASSERT_NE(layout, nullptr) << row;
    // The five items are spacer, label, field, picker and spacer. The count is asserted first
    // because itemAt returns null past the end, and the lines below call through its result.
    ASSERT_EQ(layout->count(), 5) << row;
    EXPECT_NE(layout->itemAt(0)->spacerItem(), nullptr) << row;
    EXPECT_NE(layout->itemAt(4)->spacerItem(), nullptr) << row;
    auto* label = qobject_cast<QLabel*>(layout->itemAt(1)->widget());
    auto* field = qobject_cast<QLineEdit*>(layout->itemAt(2)->widget());
    auto* picker = qobject_cast<QPushButton*>(layout->itemAt(3)->widget());
    // A cast to the wrong widget type gives null, so this line checks the order of the three
    // widgets and also guards the width checks below.
    ASSERT_TRUE(label && field && picker) << row;
    EXPECT_EQ(label->minimumWidth(), 250) << row;
    EXPECT_EQ(field->minimumWidth(), 150) << row;
    EXPECT_EQ(picker->maximumWidth(), 30) << row;
  }
  // The files tab must be the current one and the dialog shown before widths mean anything, since
  // Qt lays out a visible page. Processing the events lets the layout settle before the width is
  // read.
  Find<QTabWidget>(*dialog, "tw_main")->setCurrentIndex(2);
  dialog->show();
  QCoreApplication::processEvents();
  auto* edit = Find<QLineEdit>(*dialog, "le_insulation");
  const int width = edit->width();
  // The maximum size cuts this request back to 600 by 400, so the field has no extra room to grow
  // into.
  dialog->resize(1800, 400);
  QCoreApplication::processEvents();
  EXPECT_EQ(dialog->size(), QSize(600, 400));
  EXPECT_EQ(edit->width(), width);
  dialog->hide();
}

// Folders read plainly: "." and ".." taken out, one separator at the end;
// what is stored changes only when the user chooses.
TEST_F(ConfigDialogTest, FoldersShowWithoutDotSegments) {
  struct Case {
    std::wstring stored;
    const char* shown;
  };
  // In the first row "bin/.." cancels out. In the second the dot goes and a separator is added at
  // the end. The empty path stays empty; with a separator added it would read as the root folder.
  const Case cases[] = {
      {L"/opt/zelkor/bin/../plugin/BeltEndings/", "/opt/zelkor/plugin/BeltEndings/"},
      {L"/data/./endings", "/data/endings/"},
      {L"/data/endings/", "/data/endings/"},
      {L"", ""},
  };
  for (const Case& c : cases) {
    auto config = EditedConfig();
    config->m_endingPath = c.stored;
    auto dialog = Open(config);
    EXPECT_EQ(Find<QLineEdit>(*dialog, "le_ending")->text(), QString::fromUtf8(c.shown));
    EXPECT_EQ(config->m_endingPath, c.stored);
  }
  // The second half covers a choice by the user. Here the cleaned form is also what gets stored:
  // /data/x/../belts becomes /data/belts/.
  auto config = EditedConfig();
  auto dialog = Open(config);
  driver.answers = {QStringLiteral("/data/x/../belts")};
  Find<QPushButton>(*dialog, "pb_ending")->click();
  EXPECT_EQ(config->m_endingPath, L"/data/belts/");
}

TEST_F(ConfigDialogTest, ChosenFolderKeepsNativeSeparators) {
  struct Case {
    const char* button;
    const char* edit;
    std::wstring FerrolanConfigData::*setting;
    int titleId;
  };
  const Case cases[] = {
      {"pb_ending", "le_ending", &FerrolanConfigData::m_endingPath, 31224},
      {"pb_puncture", "le_puncture", &FerrolanConfigData::m_puncturePath, 31225},
      {"pb_insulation", "le_insulation", &FerrolanConfigData::m_insulationPath, 31226},
  };
  for (const Case& c : cases) {
    auto config = EditedConfig();
    *config.*c.setting = L"/start/here/";
    auto dialog = Open(config);
    driver.calls.clear();
    driver.answers = {QStringLiteral("/data/belts")};
    Find<QPushButton>(*dialog, c.button)->click();

    ASSERT_EQ(driver.calls.size(), 1u) << c.button;
    EXPECT_EQ(driver.calls[0].kind, ChooserCall::Folder);
    // The folder chooser opens in the stored folder itself. Nothing is cut off the end, unlike the
    // file choosers, which drop the file name first.
    EXPECT_EQ(driver.calls[0].folder, QStringLiteral("/start/here/")) << c.button;
    EXPECT_EQ(driver.calls[0].title, QString::fromStdWString(ZelkorAppl::LoadMarduneStr(c.titleId)));
    // Stored as chosen, with the separator at the end that folder settings have.
    EXPECT_EQ(*config.*c.setting, L"/data/belts/") << c.button;
    auto* edit = Find<QLineEdit>(*dialog, c.edit);
    EXPECT_EQ(edit->text(), QStringLiteral("/data/belts/")) << c.button;
    EXPECT_EQ(edit->cursorPosition(), 0) << c.button;
  }
}

TEST_F(ConfigDialogTest, CheckingTheTemplateBoxChoosesATemplateAtOnce) {
  auto config = std::make_shared<FerrolanConfig>();
  config->m_documentationTemplateFile.SetFileName(L"old.zdt");
  // Once the escapes are read, the path has two backslashes between "templates" and "sub". The
  // stored path must keep both, while the folder given to the chooser has one.
  config->m_documentationTemplateFile.SetFullFileName(L"/templates\\\\sub/old.zdt");
  auto dialog = Open(config);
  dialog->show();
  auto* box = Find<QGroupBox>(*dialog, "gb_template");
  ASSERT_FALSE(box->isChecked());
  // The picker is disabled because it lies inside a checkable group box, and Qt disables the
  // children of such a box while it is unchecked.
  EXPECT_FALSE(Find<QPushButton>(*dialog, "pb_template")->isEnabled());

  // Checked, and the chooser cancelled: on, with the old template.
  box->setChecked(true);
  // Changing the state in code emits toggled but not clicked, which Qt keeps for the user's
  // action. The test sends clicked itself, after the state has changed, in the same order as a
  // real click.
  emit box->clicked(true);
  ASSERT_EQ(driver.calls.size(), 1u);
  EXPECT_EQ(driver.calls[0].folder, QStringLiteral("/templates\\sub"));  // a doubled backslash counts once
  EXPECT_EQ(config->m_templateEnabled, 1);
  EXPECT_EQ(config->m_documentationTemplateFile.GetFileName(), L"old.zdt");
  EXPECT_TRUE(Find<QPushButton>(*dialog, "pb_template")->isEnabled());

  // Unchecked: off, the template stays configured.
  box->setChecked(false);
  emit box->clicked(false);
  EXPECT_EQ(config->m_templateEnabled, 0);
  EXPECT_EQ(config->m_documentationTemplateFile.GetFullFileName(), L"/templates\\\\sub/old.zdt");
  // The count is still one: switching the box off must not open a chooser.
  EXPECT_EQ(driver.calls.size(), 1u);
}

// ---- the modal run

class RunConfigurationTest : public QtTest {
protected:
  template <class Act>
  bool Run(const FerrolanConfigPtr& config, Act act) {
    // The action has to be in place before the run starts, because the call below returns after
    // the dialog has closed. The lambda keeps its own copy of act, so it does not depend on the
    // parameter's lifetime.
    driver.onOpen = [act](QDialog& dialog) { act(dialog); };
    return QtApp::RunConfiguration(config);
  }
};

TEST_F(RunConfigurationTest, OnlyOkReportsTheEditAccepted) {
  auto press = [](const char* name) { return [name](QDialog& dialog) { Find<QPushButton>(dialog, name)->click(); }; };
  auto key = [](QDialog& dialog) {
    // Sending the event straight to the dialog needs no keyboard focus. QDialog answers Escape by
    // rejecting, so this takes the same way out as a real key press.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
  };
  auto closeWindow = [](QDialog& dialog) { dialog.close(); };
  auto config = std::make_shared<FerrolanConfig>();
  // The accepted run comes first on purpose for what it covers: the four runs after it share the
  // configuration and must still report false, so an earlier OK does not carry over.
  EXPECT_TRUE(Run(config, press("pb_ok")));
  EXPECT_FALSE(Run(config, press("pb_cancel")));
  EXPECT_FALSE(Run(config, key));
  EXPECT_FALSE(Run(config, closeWindow));
  EXPECT_FALSE(Run(config, [](QDialog&) {}));  // left open: the driver cancels it
  EXPECT_EQ(driver.execs, 5);
}

TEST_F(RunConfigurationTest, TheDialogEditsTheCallersCopyInPlace) {
  auto config = std::make_shared<FerrolanConfig>();
  // The checks run inside the modal dialog, while RunConfiguration is still on the stack. The 33
  // is then read from the caller's own object, so the dialog cannot have worked on a private copy.
  const bool accepted = Run(config, [](QDialog& dialog) {
    EXPECT_EQ(dialog.parentWidget() != nullptr, true);  // parented to the host window's proxy
    Find<QSpinBox>(dialog, "sb_count")->setValue(33);
    Find<QPushButton>(dialog, "pb_ok")->click();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(config->m_showPhantomsCount, 33);
}

TEST_F(RunConfigurationTest, ShowDialogRunsModallyThroughTheDriver) {
  ConfigDialog dialog(L"Ferrolan", GetFerrolanResModule(), nullptr);
  dialog.setConfig(std::make_shared<FerrolanConfig>());
  dialog.ShowDialog(true);
  EXPECT_EQ(driver.execs, 1);
  // Without the modal flag the dialog is shown and the call returns at once. The driver's count
  // therefore stays at one, and the dialog is still visible afterwards.
  dialog.ShowDialog(false);
  EXPECT_EQ(driver.execs, 1);
  EXPECT_TRUE(dialog.isVisible());
}

// ---- text conversion

TEST(ConfigDialogText, WideTextCrossesThroughUcs4) {
  // The emoji lies outside the range of a single UTF-16 unit. With a 32-bit wchar_t the text has
  // nine characters, while the QString needs ten units, so the sizes agree when counted in UCS-4
  // and would differ by one with q.size().
  const std::wstring text = L"Сталь \U0001F600 x";
  const QString q = ConfigDialog::toQ(text);
  EXPECT_EQ(q.toUcs4().size(), static_cast<qsizetype>(text.size()));
  EXPECT_EQ(ConfigDialog::tows(q), text);
  // The length is given because a plain literal would already end at the first null character. The
  // round trip keeps "ab": whatever follows the null is dropped.
  const std::wstring withNul(L"ab\0cd", 5);
  EXPECT_EQ(ConfigDialog::tows(ConfigDialog::toQ(withNul)), L"ab");
}

}  // namespace
}  // namespace qt_test
