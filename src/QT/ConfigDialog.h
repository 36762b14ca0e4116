#pragma once
// The settings dialog: common settings, report settings and file settings of
// the plug-in's configuration, edited on a copy that the caller owns.
#include <QDialog>
#include <QString>
#include <string>

#include "core/Configuration.h"
#include "ui_ConfigDialog.h"

class NoNullDoobleSpinBox;
class QLineEdit;

class ConfigDialog : public QDialog {
  Q_OBJECT

public:
  // The resource module is accepted for the framework's sake; the texts come
  // through LoadStr.
  ConfigDialog(const std::wstring& libName, void* resModule, QWidget* parent);
  ~ConfigDialog() override;

  // Binds the dialog to the configuration (shared, not copied), fills the
  // tabs and connects the controls; each tab is filled before its controls
  // are connected, so filling writes nothing back.
  void setConfig(FerrolanConfigPtr config);
  // Modal through the framework's dialog driver, or shown without blocking.
  void ShowDialog(bool modal);

  void fillGeneralTab();
  void fillReportTab();
  void fillFileTab();
  void applyResourceStrings();

  static QString toQ(const std::wstring& text);
  // Ends at the first NUL character.
  static std::wstring tows(const QString& text);

private slots:
  void onOk();
  void onCancel();
  void onHelp();
  void onDefault();
  void onAngleChanged(double value);
  void onCountChanged(int value);
  void onOnlyPart();
  void onAllPart();
  void onFirstCount();
  void onAllCount();
  void onChangeUnitLength(int index);
  void onRoundUnitLength(int index);
  void onChangeUnitMass(int index);
  void onRoundUnitMass(int index);
  void onSelectZQFFile();
  void onSelectVQZFile();
  void onSelectZLMFile();
  void onTemplateEnabledCombo();
  void onEndingDirChange();
  void onPunctureDirChange();
  void onInsulationDirChange();
  void onSettingExportDXFDirChange();
  void onTemplateSelect();

private:
  void connectGeneralTab();
  void connectReportTab();
  void connectFileTab();
  // A file chosen for a file-name setting; the start folder is given.
  void chooseFile(FileNameHelper& setting, int filterId, int titleId, const QString& startFolder, QLineEdit& edit);
  void chooseFile(FileNameHelper& setting, int filterId, int titleId, QLineEdit& edit);
  void chooseFolder(std::wstring& setting, int titleId, QLineEdit& edit);

  Ui_ConfigDialog ui;
  FerrolanConfigPtr m_editConfig;
  NoNullDoobleSpinBox* m_dsb = nullptr;
  std::wstring m_libname;
};
