#include "core/FrameworkHelpers.h"

#include <cwchar>
#include <cwctype>

#include "gemkern/MbMatrix3D.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"

namespace ZelkorAppl {
namespace {

std::wstring UpToNull(const std::wstring& text) { return std::wstring(text.c_str()); }

// The lower-case form of a letter of the Latin and Cyrillic alphabets, in
// any locale; other characters go to the C library's folding.
wchar_t FoldCase(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c + 0x20);
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<wchar_t>(c + 0x20);  // Latin-1 capitals
  if (c >= 0x410 && c <= 0x42F) return static_cast<wchar_t>(c + 0x20);                // А..Я
  if (c >= 0x400 && c <= 0x40F) return static_cast<wchar_t>(c + 0x50);                // Ѐ..Џ (Ё among them)
  if (c < 0x80 || (c >= 0x430 && c <= 0x45F)) return c;
  return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

template <class Object>
void Transform(const IZelkorDocument3DPtr& doc, const IPartPtr& part, Object& object) {
  if (!doc || !part) return;
  MbMatrix3D matrix;
  GetMatrixFromTo(doc, part, GetWorkPart(doc), matrix);
  object.Transform(matrix);
}

}  // namespace

void RemoveSpecSymbols(std::wstring& text) {
  text = UpToNull(text);
  ReplaceAll(text, L";", L"/");
  ReplaceAll(text, L"$d", L"");
  ReplaceAll(text, L"$b", L"");
  ReplaceAll(text, L"$", L"");
  ReplaceAll(text, L"@/", L" ");
}

void ReplaceAll(std::wstring& text, std::wstring find, std::wstring replacement) {
  if (find.empty()) return;
  for (auto at = text.find(find); at != std::wstring::npos; at = text.find(find, at + replacement.size()))
    text.replace(at, find.size(), replacement);
}

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  const wchar_t* x = a.c_str();
  const wchar_t* y = b.c_str();
  for (;; ++x, ++y) {
    const wchar_t fx = FoldCase(*x), fy = FoldCase(*y);
    if (fx != fy) return fx < fy ? -1 : 1;
    if (fx == L'\0') return 0;
  }
}

std::wstring CoordinatesText(const MbCartPoint3D& point) {
  return L"X = " + FormatValue(point.x, 2) + L" Y = " + FormatValue(point.y, 2) + L" Z = " + FormatValue(point.z, 2);
}

std::wstring CursorText(const std::vector<std::pair<std::wstring, double>>& lines, bool closed) {
  std::wstring text;
  for (const auto& [name, value] : lines) {
    if (!text.empty()) text += L"\n";
    text += name + L" = " + FormatValue(value, 3);
  }
  if (closed && !text.empty()) text += L"\n";
  ReplaceAll(text, L"&", L"");
  return text;
}

void TrimDouble(std::wstring& text) {
  // With a "." in the text, the last character that is not "0" exists.
  if (text.find(L'.') != std::wstring::npos) text.erase(text.find_last_not_of(L'0') + 1);
  if (!text.empty() && text.back() == L'.') text.pop_back();
}

void TransformToWorkPart(const IZelkorDocument3DPtr& doc, const IPartPtr& part, MbPlacement3D& placement) {
  Transform(doc, part, placement);
}
void TransformToWorkPart(const IZelkorDocument3DPtr& doc, const IPartPtr& part, MbCartPoint3D& point) {
  Transform(doc, part, point);
}
void TransformToWorkPart(const IZelkorDocument3DPtr& doc, const IPartPtr& part, MbCurve3D& curve) {
  Transform(doc, part, curve);
}

}  // namespace ZelkorAppl


