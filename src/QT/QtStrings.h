#pragma once
// Text between the host's wide strings and QString, through UCS-4.
#include <QString>
#include <string>

static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide strings hold UCS-4 here");

inline QString WideToQString(const std::wstring& text) {
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The whole text, NUL characters included.
inline std::wstring QStringToWide(const QString& text) {
  const QList<uint> ucs4 = text.toUcs4();
  return std::wstring(ucs4.begin(), ucs4.end());
}

// The text up to its first NUL character.
inline std::wstring QStringToWideUntilNul(const QString& text) {
  std::wstring wide = QStringToWide(text);
  if (const auto nul = wide.find(L'\0'); nul != std::wstring::npos) wide.resize(nul);
  return wide;
}
