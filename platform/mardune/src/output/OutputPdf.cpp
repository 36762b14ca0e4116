// PDF pages drawn with cairo.
#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "mardune/Converters.h"
#include "mardune/OutputSheet.h"

namespace output {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

// Strokes the current path and clears it. Widths and dashes are in user units, which DrawSheet has
// made millimetres.
void Stroke(cairo_t* cr, LineStyle style) {
  const double dash[] = {3.0, 1.5};
  cairo_set_line_width(cr, style == LineStyle::Visible ? 0.5 : 0.25);
  // The dash pattern stays in cairo's state, so the other styles pass a count of 0 to switch off
  // what an earlier hidden line left.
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

double Advance(cairo_t* cr, const std::wstring& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, Converters::ToUtf8(text).c_str(), &extents);
  return extents.x_advance;
}

void DrawText(cairo_t* cr, const SheetText& text) {
  const FittedText fitted = FitText(text);
  cairo_save(cr);
  cairo_translate(cr, text.at.x, text.at.y);
  cairo_rotate(cr, text.angle * 3.14159265358979323846 / 180.0);
  cairo_scale(cr, fitted.narrowing, -1.0);  // glyphs upright
  cairo_set_font_size(cr, text.height * kFontSizePerHeight);
  const std::string shown = Converters::ToUtf8(fitted.shown);
  // The advance is measured with font size and narrowing already set. With an advance of 40 and a
  // narrowing of 0.8 the text starts at -20, which is 16 mm left of the point, half of its 32 mm.
  cairo_move_to(cr, text.centred ? -Advance(cr, fitted.shown) / 2 : 0.0, 0.0);
  cairo_show_text(cr, shown.c_str());
  cairo_restore(cr);
}

void DrawSheet(cairo_t* cr, const Sheet& sheet) {
  cairo_save(cr);
  // Millimetres with Y up, as the sheet has them.
  cairo_scale(cr, kPointsPerMm, kPointsPerMm);
  // cairo applies the latest transformation first: Y is flipped, then moved by the height, then
  // scaled to points. On a 297 mm sheet y = 0 lands 297 mm below the top, on the lower edge.
  cairo_translate(cr, 0.0, sheet.height);
  cairo_scale(cr, 1.0, -1.0);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const SheetLine& line : sheet.lines) DrawLine(cr, line);
  for (const SheetCircle& circle : sheet.circles) {
    // cairo_arc joins an existing current point to the start of the arc with a line; a new subpath
    // prevents that stray segment.
    cairo_new_sub_path(cr);
    cairo_arc(cr, circle.centre.x, circle.centre.y, circle.radius, 0.0, 6.283185307179586);
    Stroke(cr, circle.style);
  }
  cairo_select_font_face(cr, kSheetFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  for (const SheetText& text : sheet.texts) DrawText(cr, text);
  for (const SheetDimension& dimension : sheet.dimensions) {
    const DimensionPicture picture = PictureOf(dimension);
    for (const SheetLine& line : picture.lines) DrawLine(cr, line);
    DrawText(cr, picture.text);
  }
  cairo_restore(cr);
}

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

constexpr char kPdfHeader[] = "%PDF-1.5\n";

// Puts the comment line right after the header line and moves every offset
// of the cross-reference table (and the one to the table) on by its length.
// False when the file is not laid out as cairo writes it: a header line of
// the version asked for, one cross-reference table at the end.
bool InsertComment(std::string& pdf, const std::string& line) {
  const std::size_t at = sizeof kPdfHeader - 1, shift = line.size();
  const std::size_t mark = pdf.rfind("startxref\n");
  if (pdf.compare(0, at, kPdfHeader) != 0 || mark == std::string::npos) return false;
  const std::size_t numberAt = mark + 10;
  const std::size_t numberEnd = pdf.find('\n', numberAt);
  std::size_t table = 0;
  try {
    table = std::stoull(pdf.substr(numberAt, numberEnd - numberAt));
  } catch (const std::exception&) {
    return false;
  }
  if (table >= pdf.size() || pdf.compare(table, 5, "xref\n") != 0) return false;
  // Sections of "first count" lines, each followed by entries of 20 bytes:
  // a 10-digit offset, a generation and 'n' (in use) or 'f' (free).
  std::size_t pos = table + 5;
  while (pos < pdf.size() && pdf.compare(pos, 7, "trailer") != 0) {
    const std::size_t end = pdf.find('\n', pos);
    unsigned long long first = 0, count = 0;
    if (end == std::string::npos || std::sscanf(pdf.c_str() + pos, "%llu %llu", &first, &count) != 2) return false;
    pos = end + 1;
    for (unsigned long long i = 0; i < count; ++i, pos += 20) {
      if (pos + 20 > pdf.size()) return false;
      // A free entry holds an object number instead of a byte offset, so it stays as it is.
      if (pdf[pos + 17] != 'n') continue;
      const unsigned long long offset = std::strtoull(pdf.c_str() + pos, nullptr, 10) + shift;
      char digits[16];
      // The new number must fill exactly the 10 digits of its field, so that no later entry moves:
      // 0000000015 with a 20-byte comment becomes 0000000035. A longer offset fails.
      if (std::snprintf(digits, sizeof digits, "%010llu", offset) != 10) return false;
      pdf.replace(pos, 10, digits);
    }
  }
  if (pos >= pdf.size()) return false;
  // Edited before the insertion, while numberAt still holds. The number may gain a digit, as from
  // 990 to 1010, because it stands behind the table.
  pdf.replace(numberAt, numberEnd - numberAt, std::to_string(table + shift));
  pdf.insert(at, line);
  return true;
}

}  // namespace

std::string PdfHead(const std::filesystem::path& path) { return kPdfHeader + ("%" + PathMark(path) + "\n"); }

bool DrawPdf(const std::vector<Sheet>& pages, const std::filesystem::path& file, const std::filesystem::path& path) {
  if (pages.empty()) return false;
  // cairo's own file output reports no failed write (a full disk): the
  // bytes are gathered and written by our own hand.
  std::string pdf;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Collect, &pdf, pages[0].width * kPointsPerMm,
                                                                 pages[0].height * kPointsPerMm);
  cairo_pdf_surface_restrict_to_version(surface, CAIRO_PDF_VERSION_1_5);
  cairo_t* cr = cairo_create(surface);
  for (const Sheet& page : pages) {
    // Pages may differ in size, and the size must be set before anything is drawn on the page.
    cairo_pdf_surface_set_size(surface, page.width * kPointsPerMm, page.height * kPointsPerMm);
    DrawSheet(cr, page);
    cairo_show_page(cr);
  }
  const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  // Finishing writes the rest of the document through Collect, so pdf is complete, and the
  // surface's status final, only after this.
  cairo_surface_finish(surface);
  const bool finished = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  // An empty path means no comment. Otherwise the header is cut off PdfHead's text, as the PDF
  // already has it, and only the comment line goes in.
  if (!drawn || !finished || (!path.empty() && !InsertComment(pdf, PdfHead(path).substr(sizeof kPdfHeader - 1)))) return false;
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) return false;
  // Three separate steps, so that the file is closed even when an earlier one fails; buffered data
  // may meet a full disk only at the flush.
  const bool written = std::fwrite(pdf.data(), 1, pdf.size(), out) == pdf.size();
  const bool flushed = std::fflush(out) == 0;
  const bool closed = std::fclose(out) == 0;
  return written && flushed && closed;
}

// The drawing goes to the file that WriteWholeFile names, while the comment is made from the path
// asked for.
bool WritePdf(const std::vector<Sheet>& pages, const std::filesystem::path& path, std::string& error) {
  return WriteWholeFile(path, error,
                        [&](const std::filesystem::path& file) { return DrawPdf(pages, file, path); });
}

}  // namespace output
