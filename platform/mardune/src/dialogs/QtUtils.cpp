#include "mardune/QtUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cmath>

ProxyWidget::ProxyWidget(std::uintptr_t nativeWindow, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_nativeWindow(nativeWindow) {}

void ProxyWidget::Center() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
}

namespace {

// "Libraries|*.zla;*.zqf" pairs into "Libraries (*.zla *.zqf)" entries.
QStringList FiltersOfPairs(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1].trimmed();
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i].trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters;
}

}  // namespace

QString prFilter(const QString& text, bool allFiles) {
  QStringList filters =
      text.contains(QLatin1Char('|')) ? FiltersOfPairs(text) : text.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  if (allFiles) filters << QStringLiteral("All files (*)");
  return filters.join(QStringLiteral(";;"));
}

NoNullDoobleSpinBox::NoNullDoobleSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {}

bool NoNullDoobleSpinBox::IsZero(double value) const {
  // Zero as the box shows it: anything that rounds to zero at its decimals.
  return std::abs(value) < 0.5 * std::pow(10.0, -decimals());
}

QValidator::State NoNullDoobleSpinBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QDoubleSpinBox::validate(input, pos);
  if (state == QValidator::Acceptable && IsZero(valueFromText(input))) return QValidator::Intermediate;
  return state;
}

void NoNullDoobleSpinBox::stepBy(int steps) {
  double next = std::clamp(value() + steps * singleStep(), minimum(), maximum());
  if (IsZero(next)) next = std::clamp(next + (steps > 0 ? 1 : -1) * singleStep(), minimum(), maximum());
  if (IsZero(next)) return;
  setValue(next);
}
