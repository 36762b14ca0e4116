#pragma once
// The bolt-kit dialog: the kit's name, its bolt standard and the nuts,
// washers and split washers on the bolt-head side and on the nut side,
// chosen from the standards of the fastener reference book. The tree holds
// two groups: the bolt-head side, whose first child is always the bolt, and
// the nut side. Elements move down the bolt-head side, across to the top of
// the nut side and on, and back; they never pass the bolt.
#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "core/FasteningCfg.h"
#include "ui_FasteningDialog.h"

class QTreeWidgetItem;

class FasteningDialog : public QDialog {
  Q_OBJECT

public:
  // The resource module is accepted for the framework's sake; the texts come
  // through LoadStr.
  FasteningDialog(const std::wstring& libname, void* resModule, QWidget* parent);
  ~FasteningDialog() override;

  // Loads a kit (copied) into the list of standards and the tree; OK
  // refuses, with a message, a name none of otherKits (their kept names) may
  // share (KitNameFault).
  void setConfig(const FasteningSet& kit, std::vector<std::wstring> otherKits = {});
  // Modal through the framework's dialog driver, or shown without blocking.
  void ShowDialog(bool isModal);
  // The kit: as loaded until OK writes the tree into it.
  const FasteningSet& getKit() const { return m_kit; }
  // Enables up, down and remove for the current item of the tree.
  void UpdateControls();
  void appyResourceStrings();

  static QString toQString(const std::wstring& text);
  static std::wstring tows(const QString& text);

  Ui::FasteningDialog ui;

public slots:
  void onOk();
  void onHelp();
  void onSelchangedTree();
  void onBtnMove();
  void onBtnUp();
  void onBtnDown();
  void onBtnDelete();

private:
  QTreeWidgetItem* AboveGroup() const;
  QTreeWidgetItem* UnderGroup() const;
  // A group is known by its label, an element's kind by its name in the
  // reference book: the bolt is the element of the bolt kind (an empty or
  // unknown name is no bolt, so it moves and goes like any other part).
  bool IsGroup(const QTreeWidgetItem* item) const;
  bool IsBolt(const QTreeWidgetItem* item) const;
  // The group whose label the item shows.
  QTreeWidgetItem* GroupOf(const QTreeWidgetItem* item) const;
  FasteningElementType KindOf(const QString& name) const;
  void MakeCurrent(QTreeWidgetItem* item);

  FasteningSet m_kit;
  std::vector<std::wstring> m_otherKits;
  std::wstring m_libname;
};
