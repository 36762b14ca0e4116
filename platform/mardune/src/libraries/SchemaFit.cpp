#include "mardune/SchemaFit.h"

#include <cstdio>
#include <utility>

#include "gemkern/MbContour.h"

namespace mardune {
namespace {

SchemaFitter& Fitter() {
  static SchemaFitter fitter;
  return fitter;
}

SchemaRowCheck& RowCheck() {
  static SchemaRowCheck check;
  return check;
}

}  // namespace

std::wstring SectionFingerprint(const IMetalStructObject3DParam& profile) {
  MbRect box;
  std::size_t contours = 0;
  for (const auto& contour : profile.GetSectionContours())
    if (contour) {
      contour->AddYourGabaritTo(box);
      ++contours;
    }
  if (box.IsEmpty()) return {};
  wchar_t text[96];
  std::swprintf(text, sizeof text / sizeof *text, L"%zu %.4f %.4f", contours, box.GetWidth(), box.GetHeight());
  return text;
}

void SetSchemaFitter(SchemaFitter fitter) { Fitter() = std::move(fitter); }

SPtr<MbRegion> FitSchema(const std::wstring& file, const zkapi::SmartPtr<zkapi::IBody>& profile,
                         const VariableMap& extra) {
  return Fitter() && !file.empty() && profile ? Fitter()(file, profile, extra) : nullptr;
}

void SetSchemaRowCheck(SchemaRowCheck check) { RowCheck() = std::move(check); }

bool SchemaHasRowFor(const std::wstring& file, const zkapi::SmartPtr<zkapi::IBody>& profile) {
  return !RowCheck() || file.empty() || !profile || RowCheck()(file, profile);
}

}  // namespace mardune
