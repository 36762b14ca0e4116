#include "core/FrameworkHelpers.h"

#include <cwchar>

#include "gemkern/MbMatrix3D.h"
#include "mardune/ZelkorAppl.h"

namespace ZelkorAppl {
namespace {

std::wstring UpToNull(const std::wstring& text) { return std::wstring(text.c_str()); }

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

int CompareNoCase(const std::wstring& a, const std::wstring& b) { return wcscasecmp(a.c_str(), b.c_str()); }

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


