#pragma once
// The framework's Qt utilities for the plug-ins' dialogs: a widget standing
// for the host's main window, the conversion of resource filter texts into Qt
// name filters, and a double spin box that refuses zero.
#include <QDoubleSpinBox>
#include <QString>
#include <QWidget>
#include <cstdint>

// Stands in Qt for the host's native main window, so that a plug-in's dialog
// can be parented to it and centred over it. This host shows no native window
// of its own: the proxy is an invisible top-level widget that covers the
// screen, and the dialogs parented to it open in the middle of the screen.
class ProxyWidget : public QWidget {
public:
  explicit ProxyWidget(std::uintptr_t nativeWindow, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

  // Places the proxy over the primary screen's free area.
  void Center();
  // The widget the dialogs take as their parent.
  QWidget* GetParent() { return this; }
  std::uintptr_t GetNativeWindow() const { return m_nativeWindow; }

private:
  std::uintptr_t m_nativeWindow;
};

// The Qt name filter of a resource filter text. The text is either already a
// Qt filter ("Libraries (*.zla *.zqf)", several joined by ";;") or pairs of
// description and patterns separated by '|' ("Libraries|*.zla;*.zqf|...").
// With allFiles an "All files (*)" entry is added at the end.
QString prFilter(const QString& text, bool allFiles);

// A double spin box that never takes the value zero: a typed zero is not
// accepted (the box goes back to its last value) and the arrows step over it.
class NoNullDoobleSpinBox : public QDoubleSpinBox {
public:
  explicit NoNullDoobleSpinBox(QWidget* parent = nullptr);

  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;

private:
  bool IsZero(double value) const;
};
