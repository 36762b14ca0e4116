// The production-output files read from outside: the lofting's DXF settings
// file and the drawing template.
#include "FuzzSupport.h"
#include "mardune/DocEditor.h"
#include "mardune/Lofting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  const std::filesystem::path file = fuzz::WriteInput("settings.xml", data, size);
  const std::wstring path = zkhost::FromUtf8(file.string());
  std::string error;
  lofting::DxfSettings settings;
  // Read: every layer named, its colour 1 to 255, a text height in (0, 1000];
  // refused: with a reason.
  if (lofting::ReadSettings(path, settings, error)) {
    for (const output::DxfLayer* layer : {&settings.outer, &settings.inner, &settings.marking})
      if (layer->name.empty() || layer->colour < 1 || layer->colour > 255) std::abort();
    if (!(settings.textHeight > 0 && settings.textHeight <= 1000)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  error.clear();
  drawing::SheetFormat format;
  if (drawing::ReadTemplate(path, format, error)) {
    if (!(format.width >= 210 && format.width <= 2000 && format.height >= 100 && format.height <= 2000)) std::abort();
  } else if (error.empty()) {
    std::abort();
  }
  return 0;
}
