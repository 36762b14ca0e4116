#include <algorithm>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mardune/ApplicationDialogs.h"
#include "mardune/DialogDriver.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/host.h"

namespace {

// The framework's texts of the dialog: its title, its prompt and its two buttons.
enum Text { kTitleText = 31511, kPromptText, kContinueText, kStopText, kPromptWithMisfitsText = 31519 };

QString TextOf(Text id) { return QString::fromStdWString(ZelkorAppl::LoadMarduneStr(id)); }

// A row of the list: the object's name and why it is listed (its build
// error unless a reason is given).
QString RowOf(const ZelkorAppl::ObjectInError& entry) {
  std::wstring row = entry.object->GetName();
  if (!entry.reason.empty())
    row += L": " + entry.reason;
  else if (const auto* user = dynamic_cast<const zkhost::HostUserObject*>(entry.object.get());
           user && !user->GetBuildError().empty())
    row += L": " + user->GetBuildError();
  return QString::fromStdWString(row);
}

class ObjectsInErrorDialog : public QDialog {
public:
  explicit ObjectsInErrorDialog(const std::vector<ZelkorAppl::ObjectInError>& objects) {
    setObjectName(QStringLiteral("ObjectsInErrorDialog"));
    setWindowTitle(TextOf(kTitleText));
    auto* layout = new QVBoxLayout(this);
    const bool misfits = std::any_of(objects.begin(), objects.end(),
                                     [](const ZelkorAppl::ObjectInError& entry) { return !entry.reason.empty(); });
    auto* prompt = new QLabel(TextOf(misfits ? kPromptWithMisfitsText : kPromptText), this);
    prompt->setObjectName(QStringLiteral("lb_prompt"));
    layout->addWidget(prompt);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("lw_objects"));
    for (const ZelkorAppl::ObjectInError& entry : objects)
      if (entry.object) list->addItem(RowOf(entry));
    layout->addWidget(list);
    auto* buttons = new QHBoxLayout();
    AddButton(*buttons, QStringLiteral("pb_continue"), kContinueText, false);
    AddButton(*buttons, QStringLiteral("pb_stop"), kStopText, true);
    layout->addLayout(buttons);
  }
  bool Stopped() const { return m_stop; }

private:
  void AddButton(QHBoxLayout& row, const QString& name, Text text, bool stop) {
    auto* button = new QPushButton(TextOf(text), this);
    button->setObjectName(name);
    connect(button, &QPushButton::clicked, this, [this, stop] {
      m_stop = stop;
      accept();
    });
    row.addWidget(button);
  }

  bool m_stop = false;
};

}  // namespace

namespace ZelkorAppl {

int ShowObjectsInError(const std::vector<IModelObjectPtr>& objects) {
  std::vector<ObjectInError> entries;
  for (const IModelObjectPtr& object : objects) entries.push_back({object, {}});
  return ShowObjectsInError(entries);
}

int ShowObjectsInError(const std::vector<ObjectInError>& objects) {
  if (objects.empty()) return 0;
  mardune::DialogDriver& driver = mardune::GetDialogDriver();
  if (!driver.EnsureApplication()) return 0;
  ObjectsInErrorDialog dialog(objects);
  return driver.Exec(dialog) == QDialog::Accepted && dialog.Stopped() ? 1 : 0;
}

}  // namespace ZelkorAppl
