// The framework's Qt utilities: filter texts, the spin box without zero and
// the proxy of the host window.
#include <QApplication>
#include <QScreen>

#include "mardune/QtUtils.h"
#include "qt_support.h"

namespace qt_test {
namespace {

TEST(PrFilter, TurnsResourceFilterTextsIntoQtFilters) {
  // Each pair holds a filter text and the result expected without the all-files entry. Captions
  // and patterns alternate between the bars, semicolons become spaces, a closing bar adds no empty
  // filter, and a text already in Qt's form comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"Libraries (*.zla *.zqf)", "Libraries (*.zla *.zqf)"},
      {"Libraries|*.zla;*.zqf", "Libraries (*.zla *.zqf)"},
      {"Libraries|*.zla|Settings|*.xml|", "Libraries (*.zla);;Settings (*.xml)"},
      {"A (*.a);;B (*.b)", "A (*.a);;B (*.b)"},
      {"", ""},
  };
  for (const auto& [text, filter] : cases) {
    EXPECT_EQ(prFilter(QString::fromUtf8(text), false), QString::fromUtf8(filter)) << text;
    // Only the ending is compared here, so the empty text too must yield the all-files entry.
    const QString withAll = prFilter(QString::fromUtf8(text), true);
    EXPECT_TRUE(withAll.endsWith(QStringLiteral("All files (*)"))) << text;
  }
}

TEST(NoNullDoobleSpinBox, RefusesZeroTypedOrStepped) {
  EnsureApplication();
  NoNullDoobleSpinBox box;
  box.setRange(-10.0, 10.0);
  QString text = QStringLiteral("0");
  int pos = 1;
  // Intermediate, unlike Invalid, lets the user keep typing, so 0 can still grow into 0.5.
  EXPECT_EQ(box.validate(text, pos), QValidator::Intermediate);
  text = QStringLiteral("0.00");
  EXPECT_EQ(box.validate(text, pos), QValidator::Intermediate);
  text = QStringLiteral("2.5");
  EXPECT_EQ(box.validate(text, pos), QValidator::Acceptable);

  box.setValue(1.0);
  // A plain step from 1.0 would land on 0, so the box goes one step further, to -1.0.
  box.stepBy(-1);  // over zero
  EXPECT_DOUBLE_EQ(box.value(), -1.0);
  box.setRange(0.0, 10.0);
  box.setValue(1.0);
  box.stepBy(-1);  // zero is the minimum: the box stays
  EXPECT_DOUBLE_EQ(box.value(), 1.0);
  // This step goes from 1.0 to 3.0 without meeting zero, so it counts as usual.
  box.stepBy(2);
  EXPECT_DOUBLE_EQ(box.value(), 3.0);
}

TEST(ProxyWidget, CoversTheScreenAndParentsTheDialogs) {
  EnsureApplication();
  ProxyWidget proxy(0);
  proxy.Center();
  EXPECT_EQ(proxy.GetParent(), &proxy);
  EXPECT_FALSE(proxy.isVisible());
  EXPECT_EQ(proxy.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

}  // namespace
}  // namespace qt_test
