#include "QT/ConfigDialog.h"

#include <QDir>
#include <QFileInfo>
#include <iterator>
#include <memory>

#include "QT/QtStrings.h"
#include "QT/ReportCombos.h"
#include "core/PanelLimits.h"
#include "mardune/DialogDriver.h"
#include "mardune/QtUtils.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {

// Help topics of the tabs, in tab order.
constexpr int kHelpTopics[] = {1010, 1020, 1025};

// Filter texts of the file choosers (plug-in strings) and the choosers'
// titles (framework strings).
constexpr int kDstvFilter = 30527, kDstvTitle = 31221;
constexpr int kFragmentFilter = 30326, kFragmentTitle = 31222;
constexpr int kSolutionFilter = 30392, kSolutionTitle = 31223;
constexpr int kDxfFilter = 30543, kDxfTitle = 31443;
constexpr int kTemplateFilter = 30382, kTemplateTitle = 31227;
constexpr int kEndingsTitle = 31224, kPuncturesTitle = 31225, kInsulationsTitle = 31226;

QString LoadQ(int id) { return WideToQString(LoadStr(id)); }

// Shows a text in a line edit with its start visible.
void ShowAtStart(QLineEdit& edit, const QString& text) {
  edit.setText(text);
  edit.setCursorPosition(0);
}

// A folder as a person reads it: "." and ".." taken out, native separators
// and one at the end, as the configured folders have.
QString PlainFolder(const QString& folder) {
  if (folder.isEmpty()) return folder;
  QString plain = QDir::toNativeSeparators(QDir::cleanPath(folder));
  if (!plain.endsWith(QDir::separator())) plain += QDir::separator();
  return plain;
}

}  // namespace

ConfigDialog::ConfigDialog(const std::wstring& libName, void* /*resModule*/, QWidget* parent)
    : QDialog(parent), m_libname(libName) {
  ui.setupUi(this);
  applyResourceStrings();
  setStyleSheet(QStringLiteral("QFrame{border: none;} QDoubleSpinBox, QSpinBox{background-color: #ffffff;}"));
  m_dsb = new NoNullDoobleSpinBox(nullptr);
  m_dsb->setObjectName(QStringLiteral("m_dsb"));
  ui.horizontalLayout_3->insertWidget(2, m_dsb);
  m_dsb->setMaximum(panel_limits::kLargestAngleStep);
  m_dsb->setFixedWidth(100);
}

ConfigDialog::~ConfigDialog() { delete m_dsb; }

QString ConfigDialog::toQ(const std::wstring& text) { return WideToQString(text); }

std::wstring ConfigDialog::tows(const QString& text) { return QStringToWideUntilNul(text); }

void ConfigDialog::applyResourceStrings() {
  setWindowTitle(LoadQ(IDS_QTUI_CFGDLG_CONFIG_WINDOW_TITLE));
  ui.tw_main->setTabText(0, LoadQ(IDS_QTUI_CFGDLG_TAB_COMMON));
  ui.tw_main->setTabText(1, LoadQ(IDS_QTUI_CFGDLG_WIDGET_REPORTS));
  ui.tw_main->setTabText(2, LoadQ(IDS_QTUI_CFGDLG_WIDGET_FILES));
  ui.label->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_ROTATE_STEP));
  ui.groupBox->setTitle(LoadQ(IDS_QTUI_CFGDLG_GROUP_BOX_BUTT_JOINT));
  ui.rb_onlyParts->setText(LoadQ(IDS_QTUI_CFGDLG_RBUTTON_LEAVE_ONLY_THE_LARGER_PART));
  ui.rb_allParts->setText(LoadQ(IDS_QTUI_CFGDLG_RBUTTON_LEAVE_ALL_THE_PARTS));
  ui.groupBox_2->setTitle(LoadQ(IDS_QTUI_CFGDLG_GROUP_BOX_SHOW_PHANTOMS));
  ui.rb_firstCounts->setText(LoadQ(IDS_QTUI_CFGDLG_RBUTTON_AT_FIRST));
  ui.label_2->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_GENERATORS));
  ui.rb_allCounts->setText(LoadQ(IDS_QTUI_CFGDLG_RBUTTON_ON_ALL_GENERATORS));
  ui.groupBox_4->setTitle(LoadQ(IDS_QTUI_CFGDLG_GROUPBOX_SPECIFICATION));
  ui.cb_length->setText(LoadQ(IDS_QTUI_CFGDLG_CHECKBOX_PASS_LENGTH));
  ui.cb_width->setText(LoadQ(IDS_QTUI_CFGDLG_CHECKBOX_PASS_THICKNESS));
  ui.cb_changeUnit->setText(LoadQ(IDS_QTUI_CFGDLG_CHECKBOX_PASS_MEASURE_UNIT));
  ui.label_10->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_MEASURE_UNIT));
  ui.label_11->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_ROUNDING));
  ui.cb_mass->setText(LoadQ(IDS_QTUI_CFGDLG_CHECKBOX_PASS_THE_MASS));
  ui.label_13->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_MEASURMNT_UNIT));
  ui.label_12->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_MASS_ROUNDING));
  ui.label_3->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_DTSV_LIB_PROP));
  ui.label_4->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_FRAGMENT_USER_LIB));
  ui.label_5->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_TYPICAL_CONNECTIONS_LIB));
  ui.gb_template->setTitle(LoadQ(IDS_QTUI_CFGDLG_GROUP_BOX_DRAWINGS_FROM_TEMPLATE));
  ui.label_9->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_ZELKORDOC_TEMPLATE));
  ui.label_8->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_TRIMMING_BELTS_PATH));
  ui.label_7->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_PATH_TO_THE_PROTOCOLS));
  ui.label_6->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_PATH_TO_THE_ISOLATIONS));
  ui.label_14->setText(LoadQ(IDS_QTUI_CFGDLG_LABEL_SETTINGS_EXPORT_DXF));
  ui.pb_default->setText(LoadQ(IDS_QTUI_CFGDLG_BUTTON_EVERYTHING_BY_DEFAULT));
  ui.pb_ok->setText(LoadQ(IDS_QTUI_CFGDLG_BUTTON_OK));
  ui.pb_cancel->setText(LoadQ(IDS_QTUI_CFGDLG_BUTTON_CANCEL));
  ui.pb_help->setText(LoadQ(IDS_QTUI_CFGDLG_BUTTON_HELP));
  update();
}

void ConfigDialog::setConfig(FerrolanConfigPtr config) {
  m_editConfig = std::move(config);
  connect(ui.pb_default, &QPushButton::clicked, this, &ConfigDialog::onDefault);
  connect(ui.pb_ok, &QPushButton::clicked, this, &ConfigDialog::onOk);
  connect(ui.pb_cancel, &QPushButton::clicked, this, &ConfigDialog::onCancel);
  connect(ui.pb_help, &QPushButton::clicked, this, &ConfigDialog::onHelp);
  fillGeneralTab();
  connectGeneralTab();
  fillReportTab();
  connectReportTab();
  fillFileTab();
  connectFileTab();
}

void ConfigDialog::connectGeneralTab() {
  connect(m_dsb, &QDoubleSpinBox::valueChanged, this, &ConfigDialog::onAngleChanged);
  connect(ui.sb_count, &QSpinBox::valueChanged, this, &ConfigDialog::onCountChanged);
  connect(ui.rb_allParts, &QRadioButton::clicked, this, &ConfigDialog::onAllPart);
  connect(ui.rb_onlyParts, &QRadioButton::clicked, this, &ConfigDialog::onOnlyPart);
  connect(ui.rb_firstCounts, &QRadioButton::clicked, this, &ConfigDialog::onFirstCount);
  connect(ui.rb_allCounts, &QRadioButton::clicked, this, &ConfigDialog::onAllCount);
}

void ConfigDialog::connectReportTab() {
  connect(ui.cb_unitLength, &QComboBox::currentIndexChanged, this, &ConfigDialog::onChangeUnitLength);
  connect(ui.cb_roundLength, &QComboBox::currentIndexChanged, this, &ConfigDialog::onRoundUnitLength);
  connect(ui.cb_unitMass, &QComboBox::currentIndexChanged, this, &ConfigDialog::onChangeUnitMass);
  connect(ui.cb_roundMass, &QComboBox::currentIndexChanged, this, &ConfigDialog::onRoundUnitMass);
}

void ConfigDialog::connectFileTab() {
  connect(ui.pb_zqf, &QPushButton::clicked, this, &ConfigDialog::onSelectZQFFile);
  connect(ui.pb_dstv, &QPushButton::clicked, this, &ConfigDialog::onSelectVQZFile);
  connect(ui.pb_standart, &QPushButton::clicked, this, &ConfigDialog::onSelectZLMFile);
  connect(ui.gb_template, &QGroupBox::clicked, this, &ConfigDialog::onTemplateEnabledCombo);
  connect(ui.pb_template, &QPushButton::clicked, this, &ConfigDialog::onTemplateSelect);
  connect(ui.pb_ending, &QPushButton::clicked, this, &ConfigDialog::onEndingDirChange);
  connect(ui.pb_puncture, &QPushButton::clicked, this, &ConfigDialog::onPunctureDirChange);
  connect(ui.pb_insulation, &QPushButton::clicked, this, &ConfigDialog::onInsulationDirChange);
  connect(ui.pb_settingExportDXF, &QPushButton::clicked, this, &ConfigDialog::onSettingExportDXFDirChange);
}

void ConfigDialog::ShowDialog(bool modal) {
  if (modal)
    mardune::GetDialogDriver().Exec(*this);
  else
    show();
}

// ---- filling

void ConfigDialog::fillGeneralTab() {
  const FerrolanConfig& cfg = *m_editConfig;
  m_dsb->setValue(cfg.m_rotateAngleStep);
  ui.sb_count->setValue(cfg.m_showPhantomsCount);
  if (cfg.m_jointCutParams.m_keepGreatPart)
    ui.rb_onlyParts->setChecked(true);
  else
    ui.rb_allParts->setChecked(true);
  if (cfg.m_showAllPhantoms)
    ui.rb_allCounts->setChecked(true);
  else
    ui.rb_firstCounts->setChecked(true);
  ui.sb_count->setEnabled(!cfg.m_showAllPhantoms);
}

void ConfigDialog::fillReportTab() {
  const SpcSyncParamStruct& spc = m_editConfig->m_spcParams;
  ui.cb_length->setChecked(spc.m_lengthAdd);
  ui.cb_width->setChecked(spc.m_thickAdd);
  ui.cb_mass->setChecked(spc.m_massAdd);
  ui.cb_changeUnit->setChecked(spc.m_addNameUnit);
  FillReportCombo(*ui.cb_unitLength, kLengthUnitList, spc.m_thicknessLengthUnit, true);
  FillReportCombo(*ui.cb_unitMass, kMassUnitList, spc.m_massUnit, true);
  FillReportCombo(*ui.cb_roundLength, kLengthRoundingList, spc.m_rounding, true);
  FillReportCombo(*ui.cb_roundMass, kMassRoundingList, spc.m_roundingMass, true);
}

void ConfigDialog::fillFileTab() {
  const FerrolanConfig& cfg = *m_editConfig;
  ShowAtStart(*ui.le_dstv, toQ(cfg.m_dstvLibName.GetFileName()));
  ShowAtStart(*ui.le_zqf, toQ(cfg.m_cfgZqfFile.GetFileName()));
  ShowAtStart(*ui.le_standart, toQ(cfg.m_standartSolutionLibName.GetFileName()));
  ui.gb_template->setChecked(cfg.m_templateEnabled != 0);
  ShowAtStart(*ui.le_template, toQ(cfg.m_documentationTemplateFile.GetFileName()));
  ShowAtStart(*ui.le_ending, PlainFolder(toQ(cfg.m_endingPath)));
  ShowAtStart(*ui.le_puncture, PlainFolder(toQ(cfg.m_puncturePath)));
  ShowAtStart(*ui.le_insulation, PlainFolder(toQ(cfg.m_insulationPath)));
  // The DXF settings file keeps its cursor at the end of the text.
  ui.le_settingExportDXF->setText(toQ(cfg.m_settingExportDXFFileName.GetFileName()));
}

// ---- buttons

void ConfigDialog::onOk() {
  SpcSyncParamStruct& spc = m_editConfig->m_spcParams;
  spc.m_lengthAdd = ui.cb_length->isChecked();
  spc.m_thickAdd = ui.cb_width->isChecked();
  spc.m_massAdd = ui.cb_mass->isChecked();
  spc.m_addNameUnit = ui.cb_changeUnit->isChecked();
  accept();
}

void ConfigDialog::onCancel() { reject(); }

void ConfigDialog::onHelp() {
  const int tab = ui.tw_main->currentIndex();
  const int topic = tab >= 0 && tab < static_cast<int>(std::size(kHelpTopics)) ? kHelpTopics[tab] : 0;
  ZelkorAppl::OpenHelp(m_libname, topic);
  ui.pb_help->clearFocus();
}

void ConfigDialog::onDefault() {
  const auto defaults = std::make_unique<FerrolanConfig>();
  m_editConfig->Assign(*defaults);
  fillGeneralTab();
  fillReportTab();
  fillFileTab();
  ui.pb_default->clearFocus();
}

// ---- common tab

void ConfigDialog::onAngleChanged(double value) { m_editConfig->m_rotateAngleStep = value; }

void ConfigDialog::onCountChanged(int value) { m_editConfig->m_showPhantomsCount = value; }

void ConfigDialog::onOnlyPart() { m_editConfig->m_jointCutParams.m_keepGreatPart = true; }

void ConfigDialog::onAllPart() { m_editConfig->m_jointCutParams.m_keepGreatPart = false; }

void ConfigDialog::onFirstCount() {
  ui.sb_count->setEnabled(true);
  m_editConfig->m_showAllPhantoms = false;
}

void ConfigDialog::onAllCount() {
  ui.sb_count->setEnabled(false);
  m_editConfig->m_showAllPhantoms = true;
}

// ---- reports tab

void ConfigDialog::onChangeUnitLength(int index) {
  StoreReportCode(kLengthUnitList, index, m_editConfig->m_spcParams.m_thicknessLengthUnit);
}

void ConfigDialog::onRoundUnitLength(int index) {
  StoreReportCode(kLengthRoundingList, index, m_editConfig->m_spcParams.m_rounding);
}

void ConfigDialog::onChangeUnitMass(int index) {
  StoreReportCode(kMassUnitList, index, m_editConfig->m_spcParams.m_massUnit);
}

void ConfigDialog::onRoundUnitMass(int index) {
  StoreReportCode(kMassRoundingList, index, m_editConfig->m_spcParams.m_roundingMass);
}

// ---- files tab

void ConfigDialog::chooseFile(FileNameHelper& setting, int filterId, int titleId, const QString& startFolder,
                              QLineEdit& edit) {
  const QString filter = prFilter(LoadQ(filterId), true);
  const QString title = toQ(ZelkorAppl::LoadMarduneStr(titleId));
  const QString chosen = mardune::GetDialogDriver().GetOpenFileName(this, title, startFolder, filter);
  if (chosen.isEmpty()) return;
  setting.SetFullFileName(tows(chosen));
  setting.SetFileName(tows(QFileInfo(chosen).fileName()));
  ShowAtStart(edit, QFileInfo(chosen).fileName());
}

void ConfigDialog::chooseFile(FileNameHelper& setting, int filterId, int titleId, QLineEdit& edit) {
  const QString startFolder = QFileInfo(toQ(setting.GetFullFileName())).absolutePath();
  chooseFile(setting, filterId, titleId, startFolder, edit);
}

void ConfigDialog::chooseFolder(std::wstring& setting, int titleId, QLineEdit& edit) {
  const QString title = toQ(ZelkorAppl::LoadMarduneStr(titleId));
  const QString chosen = mardune::GetDialogDriver().GetExistingDirectory(this, title, toQ(setting));
  if (chosen.isEmpty()) return;
  const QString folder = PlainFolder(chosen);
  ShowAtStart(edit, folder);
  setting = tows(folder);
}

void ConfigDialog::onSelectVQZFile() { chooseFile(m_editConfig->m_dstvLibName, kDstvFilter, kDstvTitle, *ui.le_dstv); }

void ConfigDialog::onSelectZQFFile() {
  chooseFile(m_editConfig->m_cfgZqfFile, kFragmentFilter, kFragmentTitle, *ui.le_zqf);
}

void ConfigDialog::onSelectZLMFile() {
  chooseFile(m_editConfig->m_standartSolutionLibName, kSolutionFilter, kSolutionTitle, *ui.le_standart);
}

void ConfigDialog::onSettingExportDXFDirChange() {
  chooseFile(m_editConfig->m_settingExportDXFFileName, kDxfFilter, kDxfTitle, *ui.le_settingExportDXF);
}

void ConfigDialog::onTemplateSelect() {
  // A doubled backslash in a stored template path stands for one.
  QString fullPath = toQ(m_editConfig->m_documentationTemplateFile.GetFullFileName());
  fullPath.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
  chooseFile(m_editConfig->m_documentationTemplateFile, kTemplateFilter, kTemplateTitle,
             QFileInfo(fullPath).absolutePath(), *ui.le_template);
}

void ConfigDialog::onTemplateEnabledCombo() {
  if (ui.gb_template->isChecked()) {
    m_editConfig->m_templateEnabled = 1;
    onTemplateSelect();
  } else {
    m_editConfig->m_templateEnabled = 0;
  }
}

void ConfigDialog::onEndingDirChange() { chooseFolder(m_editConfig->m_endingPath, kEndingsTitle, *ui.le_ending); }

void ConfigDialog::onPunctureDirChange() {
  chooseFolder(m_editConfig->m_puncturePath, kPuncturesTitle, *ui.le_puncture);
}

void ConfigDialog::onInsulationDirChange() {
  chooseFolder(m_editConfig->m_insulationPath, kInsulationsTitle, *ui.le_insulation);
}
