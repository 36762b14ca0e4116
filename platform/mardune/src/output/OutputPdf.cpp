// PDF pages drawn with cairo.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>

#include "mardune/Converters.h"
#include "mardune/OutputSheet.h"

namespace output {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

void Stroke(cairo_t* cr, LineStyle style) {
  const double dash[] = {3.0, 1.5};
  cairo_set_line_width(cr, style == LineStyle::Visible ? 0.5 : 0.25);
  cairo_set_dash(cr, dash, style == LineStyle::Hidden ? 2 : 0, 0.0);
  cairo_stroke(cr);
}

void DrawLine(cairo_t* cr, const SheetLine& line) {
  if (line.points.empty()) return;
  cairo_move_to(cr, line.points[0].x, line.points[0].y);
  for (std::size_t i = 1; i < line.points.size(); ++i) cairo_line_to(cr, line.points[i].x, line.points[i].y);
  if (line.closed) cairo_close_path(cr);
  if (line.filled) cairo_fill_preserve(cr);
  Stroke(cr, line.style);
}

void DrawText(cairo_t* cr, const SheetText& text) {
  cairo_save(cr);
  cairo_translate(cr, text.at.x, text.at.y);
  cairo_rotate(cr, text.angle * 3.14159265358979323846 / 180.0);
  cairo_scale(cr, 1.0, -1.0);  // glyphs upright
  cairo_set_font_size(cr, text.height * 1.4);
  const std::string utf8 = Converters::ToUtf8(text.text);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, utf8.c_str(), &extents);
  if (text.maxWidth > 0 && extents.x_advance > text.maxWidth) cairo_scale(cr, text.maxWidth / extents.x_advance, 1.0);
  cairo_move_to(cr, text.centred ? -extents.x_advance / 2 : 0.0, 0.0);
  cairo_show_text(cr, utf8.c_str());
  cairo_restore(cr);
}

void DrawSheet(cairo_t* cr, const Sheet& sheet) {
  cairo_save(cr);
  // Millimetres with Y up, as the sheet has them.
  cairo_scale(cr, kPointsPerMm, kPointsPerMm);
  cairo_translate(cr, 0.0, sheet.height);
  cairo_scale(cr, 1.0, -1.0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const SheetLine& line : sheet.lines) DrawLine(cr, line);
  for (const SheetCircle& circle : sheet.circles) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, circle.centre.x, circle.centre.y, circle.radius, 0.0, 6.283185307179586);
    Stroke(cr, circle.style);
  }
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const SheetText& text : sheet.texts) DrawText(cr, text);
  for (const SheetDimension& dimension : sheet.dimensions) {
    const DimensionPicture picture = PictureOf(dimension);
    for (const SheetLine& line : picture.lines) DrawLine(cr, line);
    DrawText(cr, picture.text);
  }
  cairo_restore(cr);
}

// The file the pages go to, written by our own hand so that every failed
// write (a full disk) is seen: cairo's file output does not report it.
struct PdfFile {
  std::FILE* file = nullptr;
  bool ok = true;
};

cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<PdfFile*>(closure);
  if (out->ok && std::fwrite(data, 1, length, out->file) != length) out->ok = false;
  return out->ok ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

}  // namespace

bool DrawPdf(const std::vector<Sheet>& pages, const std::filesystem::path& file) {
  if (pages.empty()) return false;
  PdfFile out{std::fopen(file.c_str(), "wb")};
  if (!out.file) return false;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(WriteChunk, &out, pages[0].width * kPointsPerMm,
                                                                 pages[0].height * kPointsPerMm);
  cairo_t* cr = cairo_create(surface);
  for (const Sheet& page : pages) {
    cairo_pdf_surface_set_size(surface, page.width * kPointsPerMm, page.height * kPointsPerMm);
    DrawSheet(cr, page);
    cairo_show_page(cr);
  }
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  const bool flushed = std::fflush(out.file) == 0;
  const bool closed = std::fclose(out.file) == 0;
  return drawn && finished && out.ok && flushed && closed;
}

bool WritePdf(const std::vector<Sheet>& pages, const std::filesystem::path& path, std::string& error) {
  return WriteWholeFile(path, error, [&](const std::filesystem::path& file) { return DrawPdf(pages, file); });
}

}  // namespace output
