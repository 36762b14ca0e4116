#pragma once
// The report settings as a widget another window can embed: which sizes and
// the mass go into the specification, their units and rounding. It edits a
// borrowed record. Its owner connects the combo boxes' index changes to the
// slots after setConfig and copies the four check boxes into the record when
// it accepts the edit; the widget connects nothing itself.
#include <QString>
#include <QWidget>
#include <string>

#include "mardune/SpcSyncParamStruct.h"
#include "ui_QReportTab.h"

class QReportTab : public QWidget {
  Q_OBJECT

public:
  explicit QReportTab(QWidget* parent = nullptr);
  ~QReportTab() override = default;

  // Binds the record (not owned) and shows its values; showThickness shows
  // or hides the thickness check box.
  void setConfig(SpcSyncParamStruct* config, bool showThickness);
  void fillReportTab();

  static QString toQString(const std::wstring& text);
  // The whole text, NUL characters included.
  static std::wstring tows(const QString& text);

public slots:
  // Each stores the code of the combo box's current entry; nothing before
  // setConfig.
  void onChangeUnitLength();
  void onRoundUnitLength();
  void onChangeUnitMass();
  void onRoundUnitMass();
  void applyResourceStrings();

private:
  Ui_QReportTab ui;
  SpcSyncParamStruct* m_config = nullptr;
};
