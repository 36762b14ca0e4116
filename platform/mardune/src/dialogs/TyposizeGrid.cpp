#include "mardune/TyposizeGrid.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

#include "mardune/BeltEndings.h"
#include "mardune/DialogDriver.h"
#include "mardune/ZelkorAppl.h"

namespace QtAppBase {

namespace {

constexpr int kTitleText = 31520;
constexpr int kTyposizeLabel = 31521;
constexpr int kOkText = 31507;
constexpr int kCancelText = 31508;

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

class TyposizeDialog : public QDialog {
public:
  TyposizeDialog(const BeltEndingFile& file, const VariableMap& start, std::shared_ptr<PhantomCallback> callback)
      : m_file(file), m_callback(std::move(callback)) {
    setObjectName(QStringLiteral("TyposizeDialog"));
    setWindowTitle(Q(ZelkorAppl::LoadMarduneStr(kTitleText) + L": " + file.name));
    auto* form = new QFormLayout(this);
    m_sizes = new QComboBox(this);
    m_sizes->setObjectName(QStringLiteral("cb_typesize"));
    for (const BeltEndingSize& size : file.sizes)
      m_sizes->addItem(Q(size.name));
    form->addRow(Q(ZelkorAppl::LoadMarduneStr(kTyposizeLabel)), m_sizes);
    for (const std::wstring& name : file.variables) {
      auto* box = new QDoubleSpinBox(this);
      box->setObjectName(Q(L"sb_" + name));
      box->setDecimals(3);
      box->setRange(-1e6, 1e6);
      form->addRow(Q(name), box);
      m_boxes.emplace_back(name, box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("pb_ok"));
    buttons->button(QDialogButtonBox::Ok)->setText(Q(ZelkorAppl::LoadMarduneStr(kOkText)));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("pb_cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q(ZelkorAppl::LoadMarduneStr(kCancelText)));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Show(start);
    connect(m_sizes, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0 && static_cast<std::size_t>(index) < m_file.sizes.size()) {
        Show(m_file.sizes[static_cast<std::size_t>(index)].values);
        Tell();
      }
    });
    for (const auto& entry : m_boxes)
      connect(entry.second, &QDoubleSpinBox::valueChanged, this, [this] { Tell(); });
  }

  VariableMap Values() const {
    VariableMap values;
    for (const auto& [name, box] : m_boxes)
      values[name] = box->value();
    return values;
  }

private:
  void Show(const VariableMap& values) {
    m_showing = true;
    const VariableMap& first = m_file.sizes.front().values;
    for (const auto& [name, box] : m_boxes) {
      const auto found = values.find(name);
      box->setValue(found != values.end() ? found->second : first.at(name));
    }
    m_showing = false;
  }
  void Tell() {
    if (!m_showing && m_callback)
      m_callback->UpdatePhantomByVariables(Values());
  }

  const BeltEndingFile& m_file;
  std::shared_ptr<PhantomCallback> m_callback;
  QComboBox* m_sizes = nullptr;
  std::vector<std::pair<std::wstring, QDoubleSpinBox*>> m_boxes;
  bool m_showing = false;
};

}  // namespace

bool RunGridPictured(const std::wstring& /*libName*/, void* /*resModule*/, VariableMap& map, const std::wstring& file,
                     const std::set<std::wstring>& /*fixedNames*/, const std::shared_ptr<PhantomCallback>& callback,
                     int /*helpId*/, bool /*pictured*/) {
  std::string text;
  std::wstring error;
  const std::optional<BeltEndingFile> ending = BeltEndings::ReadFile(file, text, error);
  if (!ending) {
    ZelkorAppl::Error(error);
    return false;
  }
  if (!mardune::GetDialogDriver().EnsureApplication())
    return false;
  TyposizeDialog dialog(*ending, map, callback);
  if (mardune::GetDialogDriver().Exec(dialog) != QDialog::Accepted)
    return false;
  map = dialog.Values();
  return true;
}

}  // namespace QtAppBase
