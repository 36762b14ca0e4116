/*
 * Edits a bolt kit as a tree with two groups and writes the tree back only on acceptance.
 * setConfig copies the kit and builds the tree; the button slots then change tree items alone, so
 * m_kit stays as loaded until onOk reads both groups into it. Items carry nothing but text:
 * whether one is a group, a bolt or another part is worked out from that text each time, through
 * GroupOf and KindOf. setConfig has to run before the slots that reach for the groups, because
 * AboveGroup and UnderGroup find them by their position in the tree.
 */
#include "QT/FasteningDialog.h"

#include <QTreeWidgetItem>

#include "holes_fastenings/FasteningDataLoader.h"
#include "mardune/DialogDriver.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kHelpTopic = 1045;

// The new item has no owner until the caller adds it to the tree or to a group, which then deletes
// it.
QTreeWidgetItem* NewItem(const QString& text) {
  auto* item = new QTreeWidgetItem();
  item->setText(0, text);
  return item;
}

}  // namespace

FasteningDialog::FasteningDialog(const std::wstring& libname, void* /*resModule*/, QWidget* parent)
    : QDialog(parent), m_libname(libname) {
  ui.setupUi(this);
  appyResourceStrings();
  setStyleSheet("QTreeWidget{background: white;}");
  connect(ui.pb_ok, &QPushButton::clicked, this, &FasteningDialog::onOk);
  connect(ui.pb_cancel, &QPushButton::clicked, this, &QDialog::close);
  connect(ui.pb_help, &QPushButton::clicked, this, &FasteningDialog::onHelp);
  connect(ui.pb_add, &QPushButton::clicked, this, &FasteningDialog::onBtnMove);
  connect(ui.pb_up, &QPushButton::clicked, this, &FasteningDialog::onBtnUp);
  connect(ui.pb_down, &QPushButton::clicked, this, &FasteningDialog::onBtnDown);
  connect(ui.pb_remove, &QPushButton::clicked, this, &FasteningDialog::onBtnDelete);
  connect(ui.tw_current, &QTreeWidget::itemSelectionChanged, this, &FasteningDialog::onSelchangedTree);
}

FasteningDialog::~FasteningDialog() = default;

QString FasteningDialog::toQString(const std::wstring& text) { return QString::fromStdWString(text); }

std::wstring FasteningDialog::tows(const QString& text) {
  std::wstring wide = text.toStdWString();
  // Without a NUL, find gives npos and substr keeps the whole text.
  return wide.substr(0, wide.find(L'\0'));
}

void FasteningDialog::appyResourceStrings() {
  setWindowTitle(toQString(LoadStr(IDS_QTUI_FASTDLG_WINDOW_TITLE)));
  ui.label->setText(toQString(LoadStr(IDS_QTUI_FASTDLG_LABEL_ELEMENTS_AVAILABLE)));
  ui.pb_ok->setText(toQString(LoadStr(IDS_QTUI_FASTDLG_BUTTON_OK)));
  ui.pb_cancel->setText(toQString(LoadStr(IDS_QTUI_FASTDLG_BUTTON_CANCEL)));
  ui.pb_help->setText(toQString(LoadStr(IDS_QTUI_FASTDLG_BUTTON_HELP)));
  repaint();
}

void FasteningDialog::setConfig(const FasteningSet& kit, std::vector<std::wstring> otherKits) {
  m_kit = kit;
  m_otherKits = std::move(otherKits);
  FasteningDataLoader::ElementList standards;
  FasteningDataLoader::Instance().GetAvailableElements(standards);
  ui.le_current->setText(toQString(kit.setName));
  // Both lists are emptied first, so a second call replaces the earlier kit instead of adding to
  // it.
  ui.lw_available->clear();
  for (const auto& standard : standards) ui.lw_available->addItem(toQString(standard.second));
  ui.tw_current->clear();
  QTreeWidgetItem* above = NewItem(toQString(LoadStr(IDS_FASTENING_KITS_ABOVE)));
  QTreeWidgetItem* under = NewItem(toQString(LoadStr(IDS_FASTENING_KITS_UNDER)));
  // The order of these two calls matters: AboveGroup is top-level item 0 and UnderGroup is item 1.
  ui.tw_current->addTopLevelItem(above);
  ui.tw_current->addTopLevelItem(under);
  // The bolt is added before the other parts, even with an empty name, because onOk takes child 0
  // as the bolt and starts above_fasteners at child 1.
  above->addChild(NewItem(toQString(kit.bolt)));
  for (const auto& element : kit.above_fasteners) above->addChild(NewItem(toQString(element.first)));
  for (const auto& element : kit.under_fasteners) under->addChild(NewItem(toQString(element.first)));
  above->setExpanded(true);
  under->setExpanded(true);
}

void FasteningDialog::ShowDialog(bool isModal) {
  if (isModal)
    mardune::GetDialogDriver().Exec(*this);
  else
    show();
}

QTreeWidgetItem* FasteningDialog::AboveGroup() const { return ui.tw_current->topLevelItem(0); }
QTreeWidgetItem* FasteningDialog::UnderGroup() const { return ui.tw_current->topLevelItem(1); }

bool FasteningDialog::IsGroup(const QTreeWidgetItem* item) const { return GroupOf(item) != nullptr; }

// Compares the item's text with the same resource strings that setConfig used as labels, so labels
// and lookups must keep using the same ids. An element or a null item gives null, which is how the
// slots tell a group from a part.
QTreeWidgetItem* FasteningDialog::GroupOf(const QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  const QString text = item->text(0);
  if (text == toQString(LoadStr(IDS_FASTENING_KITS_ABOVE))) return AboveGroup();
  if (text == toQString(LoadStr(IDS_FASTENING_KITS_UNDER))) return UnderGroup();
  return nullptr;
}

bool FasteningDialog::IsBolt(const QTreeWidgetItem* item) const {
  // Groups are ruled out first, so a group label is not looked up as an element name.
  return item && !IsGroup(item) && KindOf(item->text(0)) == bolt;
}

FasteningElementType FasteningDialog::KindOf(const QString& name) const {
  return FasteningDataLoader::Instance().GetElementTypeByName(tows(name));
}

// Clearing the selection can fire itemSelectionChanged while the old item is still current, so the
// buttons are set once more at the end, for the new item.
void FasteningDialog::MakeCurrent(QTreeWidgetItem* item) {
  ui.tw_current->clearSelection();
  ui.tw_current->setCurrentItem(item);
  item->setSelected(true);
  UpdateControls();
}

void FasteningDialog::UpdateControls() {
  QTreeWidgetItem* current = ui.tw_current->currentItem();
  if (!current) {
    ui.pb_up->setEnabled(false);
    ui.pb_down->setEnabled(false);
    return;
  }
  if (IsGroup(current) || IsBolt(current)) {
    ui.pb_up->setEnabled(false);
    ui.pb_down->setEnabled(false);
    ui.pb_remove->setEnabled(false);
    return;
  }
  // The current item is a part here, not a group, so its parent is one of the two groups and not
  // null.
  QTreeWidgetItem* group = current->parent();
  const int index = group->indexOfChild(current);
  ui.pb_remove->setEnabled(true);
  if (group == AboveGroup()) {
    // Never above the bolt (the first element is its own predecessor).
    ui.pb_down->setEnabled(true);
    // With the children bolt, A, B: A at index 1 has the bolt before it, so up is disabled; B at
    // index 2 has A before it, so up is enabled.
    ui.pb_up->setEnabled(!IsBolt(index > 0 ? group->child(index - 1) : current));
  } else {
    // Up stays enabled even for the first part of the nut side, because onBtnUp carries that one
    // across to the bolt-head side.
    ui.pb_up->setEnabled(true);
    // The nut side is the end of the path: with three children, index 2 gives 3 < 3, and down is
    // disabled.
    ui.pb_down->setEnabled(index + 1 < group->childCount());
  }
}

void FasteningDialog::onSelchangedTree() { UpdateControls(); }

// Where the chosen standard goes depends on the current tree item: a group or a part inside one. A
// bolt is accepted only while the bolt-head group itself is current; in the other cases it is
// ignored.
void FasteningDialog::onBtnMove() {
  QListWidgetItem* chosen = ui.lw_available->currentItem();
  QTreeWidgetItem* current = ui.tw_current->currentItem();
  if (!chosen || !current) return;
  const QString name = chosen->text();
  const bool isBolt = KindOf(name) == bolt;
  QTreeWidgetItem* group = GroupOf(current);
  if (group == AboveGroup()) {
    if (isBolt) {
      // The chosen bolt replaces child 0, the place onOk reads the bolt from. takeChild only
      // detaches the item, so it must be deleted here.
      if (group->childCount() > 0) delete group->takeChild(0);
      group->insertChild(0, NewItem(name));
    }
  } else if (group == UnderGroup()) {
    if (!isBolt) group->insertChild(0, NewItem(name));
  } else if (!isBolt) {
    QTreeWidgetItem* group = current->parent();
    // Goes directly after the current part: with the bolt current at index 0, the new part lands
    // at index 1, still below the bolt.
    group->insertChild(group->indexOfChild(current) + 1, NewItem(name));
  }
  UpdateControls();
  ui.pb_add->clearFocus();
}

void FasteningDialog::onBtnUp() {
  QTreeWidgetItem* current = ui.tw_current->currentItem();
  if (!current || IsGroup(current) || IsBolt(current)) return;
  QTreeWidgetItem* group = current->parent();
  const int index = group->indexOfChild(current);
  if (group == UnderGroup() && index == 0) {
    // The name is copied first because the next line deletes the current item; current must not be
    // used after that.
    const QString name = current->text(0);
    delete group->takeChild(0);
    QTreeWidgetItem* moved = NewItem(name);
    // The top of the nut side joins the end of the bolt-head side, so the part keeps its place in
    // the overall order.
    AboveGroup()->addChild(moved);
    MakeCurrent(moved);
  } else if (index > 0 && !IsBolt(group->child(index - 1))) {
    // Within a group the two items stay in place and swap texts. With bolt, A, B and B current,
    // the result is bolt, B, A, and the selection moves to the item at index 1 to follow B.
    QTreeWidgetItem* before = group->child(index - 1);
    const QString text = current->text(0);
    current->setText(0, before->text(0));
    before->setText(0, text);
    MakeCurrent(before);
  }
  UpdateControls();
  ui.pb_up->clearFocus();
}

void FasteningDialog::onBtnDown() {
  QTreeWidgetItem* current = ui.tw_current->currentItem();
  if (!current || IsGroup(current) || IsBolt(current)) return;
  QTreeWidgetItem* group = current->parent();
  const int index = group->indexOfChild(current);
  // The last bolt-head part crosses over: with bolt, A, B, part B has index 2 and 2 + 1 equals the
  // count of 3. It becomes the first nut-side part, so pressing up next brings it back.
  if (group == AboveGroup() && index + 1 == group->childCount()) {
    const QString name = current->text(0);
    delete group->takeChild(index);
    QTreeWidgetItem* moved = NewItem(name);
    UnderGroup()->insertChild(0, moved);
    MakeCurrent(moved);
  } else if (index + 1 < group->childCount() && !IsBolt(group->child(index + 1))) {
    // Swaps texts as onBtnUp does, then selects the lower item, which now shows the moved part.
    QTreeWidgetItem* after = group->child(index + 1);
    const QString text = current->text(0);
    current->setText(0, after->text(0));
    after->setText(0, text);
    MakeCurrent(after);
  }
  UpdateControls();
  ui.pb_down->clearFocus();
}

void FasteningDialog::onBtnDelete() {
  QTreeWidgetItem* current = ui.tw_current->currentItem();
  if (!current || IsGroup(current) || IsBolt(current)) return;
  // Detaching an item passes its ownership to the caller, hence the delete. UpdateControls then
  // works from whichever item the tree has made current.
  delete current->parent()->takeChild(current->parent()->indexOfChild(current));
  UpdateControls();
  ui.pb_remove->clearFocus();
}

void FasteningDialog::onOk() {
  const std::wstring name = tows(ui.le_current->text());
  // The name is checked before anything is written, so a refused name leaves m_kit untouched and
  // the dialog open for correction.
  if (const std::wstring fault = KitNameFault(name, m_otherKits); !fault.empty()) {
    ZelkorAppl::Error(fault);
    ui.le_current->setFocus();
    return;
  }
  m_kit.setName = name;
  QTreeWidgetItem* above = AboveGroup();
  if (above->childCount() > 0) {
    m_kit.bolt = tows(above->child(0)->text(0));
    m_kit.above_fasteners.clear();
    // Starts at 1 to skip the bolt: the children bolt, A, B give two entries, A then B.
    for (int i = 1; i < above->childCount(); ++i) {
      const QString name = above->child(i)->text(0);
      // The tree does not hold the element kind, so it is looked up again from the name.
      m_kit.above_fasteners.emplace_back(tows(name), KindOf(name));
    }
  }
  m_kit.under_fasteners.clear();
  QTreeWidgetItem* under = UnderGroup();
  for (int i = 0; i < under->childCount(); ++i) {
    const QString name = under->child(i)->text(0);
    m_kit.under_fasteners.emplace_back(tows(name), KindOf(name));
  }
  // Comes last, because the caller reads the kit through getKit once the dialog has been accepted.
  accept();
}

void FasteningDialog::onHelp() {
  ZelkorAppl::OpenHelp(m_libname, kHelpTopic);
  ui.pb_help->clearFocus();
}
