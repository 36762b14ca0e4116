#include "mardune/GridPicturedDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <map>

#include "mardune/DialogDriver.h"
#include "mardune/ZelkorAppl.h"

namespace {

constexpr int kTitleText = 31540;
constexpr int kOkText = 31507;
constexpr int kCancelText = 31508;
constexpr double kLargestSize = 50000000.0;  // mm, the model extent

QString Q(const std::wstring& text) { return QString::fromStdWString(text); }

class GridPicturedDialog : public QDialog {
public:
  GridPicturedDialog(const VariableMap& sizes, const std::wstring& picture, PhantomCallback* callback,
                     const std::set<std::wstring>& hidden)
      : m_sizes(sizes), m_callback(callback) {
    setObjectName(QStringLiteral("GridPicturedDialog"));
    setWindowTitle(Q(ZelkorAppl::LoadMarduneStr(kTitleText)));
    auto* layout = new QFormLayout(this);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("lb_picture"));
    const QPixmap pixmap(Q(picture));
    if (pixmap.isNull())
      image->setText(Q(picture));
    else
      image->setPixmap(pixmap);
    layout->addRow(image);
    for (const auto& [name, value] : sizes) {
      if (hidden.count(name)) continue;
      auto* box = new QDoubleSpinBox(this);
      box->setObjectName(QStringLiteral("sb_") + Q(name));
      box->setDecimals(3);
      box->setRange(0.0, kLargestSize);  // no size of a form is below zero
      box->setValue(value);
      connect(box, &QDoubleSpinBox::valueChanged, this, [this, key = name](double v) { Changed(key, v); });
      layout->addRow(Q(name), box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("pb_ok"));
    buttons->button(QDialogButtonBox::Ok)->setText(Q(ZelkorAppl::LoadMarduneStr(kOkText)));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("pb_cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setText(Q(ZelkorAppl::LoadMarduneStr(kCancelText)));
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  }

  const VariableMap& Sizes() const { return m_sizes; }

private:
  void Changed(const std::wstring& name, double value) {
    m_sizes[name] = value;
    if (m_callback) m_callback->UpdatePhantomByVariables(m_sizes);
  }

  VariableMap m_sizes;
  PhantomCallback* m_callback;
};

}  // namespace

namespace QtAppBase {

bool RunGridPictured(const std::wstring& /*libName*/, void* /*resModule*/, VariableMap& sizes,
                     const std::wstring& picture, PhantomCallback* callback, int /*code*/,
                     const std::set<std::wstring>& hidden) {
  if (!mardune::GetDialogDriver().EnsureApplication()) return false;
  GridPicturedDialog dialog(sizes, picture, callback, hidden);
  if (mardune::GetDialogDriver().Exec(dialog) != QDialog::Accepted) return false;
  sizes = dialog.Sizes();
  return true;
}

}  // namespace QtAppBase
