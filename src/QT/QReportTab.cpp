/*
 * Shows a borrowed specification record in check boxes and combo boxes and writes combo box
 * choices back as codes. setConfig keeps the pointer and fills the controls; each slot later turns
 * its combo box's current index into a code and stores it in the record. A combo box must be
 * filled and read with the same list, or the stored code would belong to another entry. The record
 * has to outlive the widget's use of it.
 */
#include "QT/QReportTab.h"

#include "QT/QtStrings.h"
#include "QT/ReportCombos.h"
#include "res/Ferrolan_res.h"

QReportTab::QReportTab(QWidget* parent) : QWidget(parent) {
  ui.setupUi(this);
  applyResourceStrings();
}

QString QReportTab::toQString(const std::wstring& text) { return WideToQString(text); }

std::wstring QReportTab::tows(const QString& text) { return QStringToWide(text); }

void QReportTab::applyResourceStrings() {
  const auto load = [](int id) { return WideToQString(LoadStr(id)); };
  ui.groupBox_4->setTitle(load(IDS_QTUI_REPORTTAB_GROUPBOX_MEASURE_UNITS));
  ui.cb_length->setText(load(IDS_QTUI_REPORTTAB_CHECKBOX_PASS_LENGTH));
  ui.cb_width->setText(load(IDS_QTUI_REPORTTAB_CHECKBOX_PASS_THICKNESS));
  ui.cb_changeUnit->setText(load(IDS_QTUI_REPORTTAB_CHECKBOX_PASS_MEASURE_UNIT));
  ui.label_10->setText(load(IDS_QTUI_REPORTTAB_LABEL_MEASURE_UNIT));
  ui.label_11->setText(load(IDS_QTUI_REPORTTAB_LABEL_ROUND_LENGTH_THICKNESS));
  ui.cb_mass->setText(load(IDS_QTUI_REPORTTAB_CHECKBOX_PASS_MASS));
  ui.label_13->setText(load(IDS_QTUI_REPORTTAB_LABEL_MEASURE_UNIT2));
  ui.label_12->setText(load(IDS_QTUI_REPORTTAB_LABEL_ROUND_MASS));
  update();
}

void QReportTab::setConfig(SpcSyncParamStruct* config, bool showThickness) {
  m_config = config;
  // A null record leaves the controls as they are and turns the slots into no-ops.
  if (!m_config) return;
  ui.cb_length->setChecked(m_config->m_lengthAdd);
  ui.cb_width->setChecked(m_config->m_thickAdd);
  ui.cb_mass->setChecked(m_config->m_massAdd);
  ui.cb_changeUnit->setChecked(m_config->m_addNameUnit);
  ui.cb_width->setVisible(showThickness);
  fillReportTab();
}

void QReportTab::fillReportTab() {
  if (!m_config) return;
  // Signals are not blocked: an owner connects the slots only after this.
  FillReportCombo(*ui.cb_unitLength, kLengthUnitList, m_config->m_thicknessLengthUnit, false);
  // Were a slot already connected, adding the first entry would store that entry's code, and a
  // stored code missing from the list would be lost.
  FillReportCombo(*ui.cb_unitMass, kMassUnitList, m_config->m_massUnit, false);
  FillReportCombo(*ui.cb_roundLength, kLengthRoundingList, m_config->m_rounding, false);
  FillReportCombo(*ui.cb_roundMass, kMassRoundingList, m_config->m_roundingMass, false);
}

void QReportTab::onChangeUnitLength() {
  if (m_config) StoreReportCode(kLengthUnitList, ui.cb_unitLength->currentIndex(), m_config->m_thicknessLengthUnit);
}

void QReportTab::onRoundUnitLength() {
  if (m_config) StoreReportCode(kLengthRoundingList, ui.cb_roundLength->currentIndex(), m_config->m_rounding);
}

void QReportTab::onChangeUnitMass() {
  if (m_config) StoreReportCode(kMassUnitList, ui.cb_unitMass->currentIndex(), m_config->m_massUnit);
}

void QReportTab::onRoundUnitMass() {
  // The index is not the code here: index 2 stores 4 and index 3 stores 7.
  if (m_config) StoreReportCode(kMassRoundingList, ui.cb_roundMass->currentIndex(), m_config->m_roundingMass);
}
