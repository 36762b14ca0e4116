// How far a sheet's text reaches, measured in the writers' font, and what
// of it every writer shows within its width.
#include <cairo.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mardune/Converters.h"
#include "mardune/OutputSheet.h"

namespace output {

namespace {

// Letters narrower than half their width are no more read: a text that
// would need them is cut instead.
constexpr double kNarrowest = 0.5;

// Advances in the writers' font as the PDF draws it: unhinted, so that a
// width grows with the font size alone, whatever the page's scale.
class FontRuler {
public:
  FontRuler()
      : m_surface(cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr), cairo_surface_destroy),
        m_cr(cairo_create(m_surface.get()), cairo_destroy) {
    std::unique_ptr<cairo_font_options_t, decltype(&cairo_font_options_destroy)> options(
        cairo_font_options_create(), cairo_font_options_destroy);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(m_cr.get(), options.get());
    cairo_select_font_face(m_cr.get(), kSheetFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  }

  double Width(const std::wstring& text, double height) {
    cairo_set_font_size(m_cr.get(), height * kFontSizePerHeight);
    cairo_text_extents_t extents;
    cairo_text_extents(m_cr.get(), Converters::ToUtf8(text).c_str(), &extents);
    return extents.x_advance;
  }

private:
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> m_surface;
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> m_cr;
};

}  // namespace

FittedText FitText(const SheetText& text, const std::function<bool(const std::wstring&)>& holds) {
  FittedText fitted{Converters::ControlsAsBlanks(text.text)};  // a NUL would end it
  const bool kept = text.maxWidth > 0;
  if (!kept && !holds) return fitted;
  std::optional<FontRuler> ruler;
  if (kept) ruler.emplace();
  const auto width = [&](const std::wstring& start) { return ruler->Width(start, text.height); };
  fitted.shown = CutToFit(fitted.shown, [&](const std::wstring& start) {
    return (!holds || holds(start)) && (!kept || width(start) * kNarrowest <= text.maxWidth);
  });
  if (kept && width(fitted.shown) > text.maxWidth) fitted.narrowing = text.maxWidth / width(fitted.shown);
  return fitted;
}

}  // namespace output
