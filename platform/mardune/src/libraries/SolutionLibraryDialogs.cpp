#include "mardune/SolutionLibraryDialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>
#include <vector>

#include "mardune/DialogDriver.h"
#include "mardune/SolutionLibrary.h"
#include "mardune/ZelkorAppl.h"

namespace {

constexpr int kLibraryTitleText = 31223;
constexpr int kOkText = 31507;
constexpr int kCancelText = 31508;
constexpr int kPathRole = Qt::UserRole;      // the entry's full name, or the section
constexpr int kIsEntryRole = Qt::UserRole + 1;

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

void AddButtons(QDialog& dialog, QVBoxLayout& layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("pb_ok"));
  buttons->button(QDialogButtonBox::Ok)->setText(Q(ZelkorAppl::LoadMarduneStr(kOkText)));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("pb_cancel"));
  buttons->button(QDialogButtonBox::Cancel)->setText(Q(ZelkorAppl::LoadMarduneStr(kCancelText)));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout.addWidget(buttons);
}

class SolutionLibraryDialog : public QDialog {
public:
  SolutionLibraryDialog(const std::vector<ZelkorAppl::LibraryEntry>& entries, const std::wstring& start) {
    setObjectName(QStringLiteral("SolutionLibraryDialog"));
    setWindowTitle(Q(ZelkorAppl::LoadMarduneStr(kLibraryTitleText)));
    auto* layout = new QVBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tw_entries"));
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("lb_description"));
    m_description->setWordWrap(true);
    layout->addWidget(m_description);
    AddButtons(*this, *layout);
    Fill(entries, start);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { Describe(item); });
    Describe(m_tree->currentItem());
  }

  // The chosen item: its path and whether it is an entry; empty for none.
  std::pair<std::wstring, bool> Chosen() const {
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item) return {};
    return {item->data(0, kPathRole).toString().toStdWString(), item->data(0, kIsEntryRole).toBool()};
  }

private:
  void Fill(const std::vector<ZelkorAppl::LibraryEntry>& entries, const std::wstring& start) {
    std::map<std::wstring, QTreeWidgetItem*> sections;
    for (const ZelkorAppl::LibraryEntry& entry : entries) {
      QTreeWidgetItem* parent = nullptr;
      if (!entry.section.empty()) {
        auto& section = sections[entry.section];
        if (!section) {
          section = new QTreeWidgetItem(m_tree, QStringList(Q(entry.section)));
          section->setData(0, kPathRole, Q(entry.section));
          section->setData(0, kIsEntryRole, false);
        }
        parent = section;
      }
      auto* item = parent ? new QTreeWidgetItem(parent, QStringList(Q(entry.fileName)))
                          : new QTreeWidgetItem(m_tree, QStringList(Q(entry.fileName)));
      item->setData(0, kPathRole, Q(entry.path));
      item->setData(0, kIsEntryRole, true);
      m_descriptions[item] = entry.description;
      if (!start.empty() && (entry.path == start || entry.fileName == start)) m_tree->setCurrentItem(item);
    }
    m_tree->expandAll();
  }

  void Describe(QTreeWidgetItem* item) {
    const auto found = m_descriptions.find(item);
    m_description->setText(found == m_descriptions.end() ? QString() : Q(found->second));
  }

  QTreeWidget* m_tree = nullptr;
  QLabel* m_description = nullptr;
  std::map<const QTreeWidgetItem*, std::wstring> m_descriptions;
};

class TextInputDialog : public QDialog {
public:
  TextInputDialog(const std::wstring& prompt, int maxLength, const std::wstring& text) {
    setObjectName(QStringLiteral("TextInputDialog"));
    setWindowTitle(Q(prompt));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(Q(prompt), this);
    label->setObjectName(QStringLiteral("lb_prompt"));
    layout->addWidget(label);
    m_edit = new QLineEdit(Q(text), this);
    m_edit->setObjectName(QStringLiteral("le_text"));
    if (maxLength > 0) m_edit->setMaxLength(maxLength);
    layout->addWidget(m_edit);
    AddButtons(*this, *layout);
  }
  std::wstring Text() const { return m_edit->text().toStdWString(); }

private:
  QLineEdit* m_edit = nullptr;
};

}  // namespace

namespace ZelkorAppl {

zkChoiceFromLibraryResultEnum ChooseFromSolutionLibrary(const std::wstring& library, const std::wstring& start, int,
                                                        std::wstring& chosen, std::wstring* error) {
  chosen.clear();
  std::vector<LibraryEntry> entries;
  if (!ListLibrary(library, entries, error)) return zkChoiceFromLibraryCancel;
  mardune::DialogDriver& driver = mardune::GetDialogDriver();
  if (!driver.EnsureApplication()) return zkChoiceFromLibraryCancel;
  SolutionLibraryDialog dialog(entries, start);
  if (driver.Exec(dialog) != QDialog::Accepted) return zkChoiceFromLibraryCancel;
  const auto [path, isEntry] = dialog.Chosen();
  if (path.empty()) return zkChoiceFromLibraryCancel;
  chosen = library + L"|" + path;
  return isEntry ? zkChoiceFromLibraryDocument : zkChoiceFromLibraryFolder;
}

bool InputText(const std::wstring& prompt, int maxLength, std::wstring& text) {
  mardune::DialogDriver& driver = mardune::GetDialogDriver();
  if (!driver.EnsureApplication()) return false;
  TextInputDialog dialog(prompt, maxLength, text);
  if (driver.Exec(dialog) != QDialog::Accepted) return false;
  text = dialog.Text();
  return true;
}

}  // namespace ZelkorAppl
