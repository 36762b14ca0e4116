#include "mardune/OutputSheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "mardune/Converters.h"
#include "mardune/FileNameCreator.h"
#include "mardune/OutputTarget.h"
#include "zkapi/file_writing.h"

namespace output {

namespace {

// What a figure may lie short of a half of its last place and still round
// as the half: far above a double's error at any size the model takes, far
// below anything a file or sheet shows.
constexpr double kRoundingNoise = 1e-6;

// Whether a count of steps can carry a fraction (below 2^52; not an
// infinity or NaN).
bool HasFraction(double steps) { return std::fabs(steps) < 4503599627370496.0; }

// A count of steps rounded to a whole one.
double RoundSteps(double steps) { return std::round(steps + std::copysign(kRoundingNoise, steps)); }

}  // namespace

double RoundToStep(double value, double step) {
  if (!HasFraction(value / step)) return value;
  return RoundSteps(value / step) * step + 0.0;  // + 0.0: no negative zero
}

double RoundToDecimals(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  if (!HasFraction(value * scale)) return value;
  return RoundSteps(value * scale) / scale + 0.0;
}

std::string FormatNumber(double value, int decimals) {
  char buffer[400];  // the longest double written whole, with its decimals
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, RoundToDecimals(value, decimals),
                                    std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

namespace {

// Up to three decimals (or the ones given), trailing zeros dropped.
std::string Number(double value, int decimals = 3) {
  std::string text = FormatNumber(value, decimals);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

// Characters XML 1.0 does not allow in a text (U+FFFE, U+FFFF; halves of
// surrogate pairs; the controls but tab and line breaks, which
// Converters::ControlsAsBlanks takes before).
bool XmlForbidden(wchar_t c) {
  const auto code = static_cast<std::uint32_t>(c);
  return (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF || code > 0x10FFFF;
}

// The text as XML character data: markup characters escaped, control
// characters (a tab too, which a drawing's text would show as nothing) and
// characters XML cannot hold written as blanks.
std::string XmlEscaped(const std::wstring& original) {
  std::wstring text = Converters::ControlsAsBlanks(original);
  std::replace_if(text.begin(), text.end(), XmlForbidden, L' ');
  std::string out;
  for (char c : Converters::ToUtf8(text)) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

const char* SvgStroke(LineStyle style) {
  switch (style) {
    case LineStyle::Visible: return "stroke=\"black\" stroke-width=\"0.5\"";
    case LineStyle::Hidden: return "stroke=\"black\" stroke-width=\"0.25\" stroke-dasharray=\"3 1.5\"";
    case LineStyle::Thin: break;
  }
  return "stroke=\"black\" stroke-width=\"0.25\"";
}

}  // namespace

namespace {

std::wstring FileStem(const std::wstring& name) {
  std::wstring file = name.empty() ? std::wstring(L"part") : FileNameOf(name);
  if (file == L"." || file == L"..") file = L"part";
  return file;
}

}  // namespace

std::filesystem::path OutputFilePath(const std::wstring& folder, const std::wstring& name,
                                     const std::wstring& extension) {
  return StemFilePath(folder, FileStem(name), extension);
}

std::filesystem::path StemFilePath(const std::wstring& folder, const std::wstring& stem,
                                   const std::wstring& extension) {
  // Paths are made of UTF-8 bytes: no conversion that depends on the locale.
  return std::filesystem::path(Converters::ToUtf8(folder)) / Converters::ToUtf8(stem + extension);
}

std::vector<std::wstring> OutputFileStems(const std::vector<std::wstring>& names) {
  std::vector<std::wstring> stems;
  stems.reserve(names.size());
  for (const std::wstring& name : names) stems.push_back(FileStem(name));
  return NumberSharedNames(stems);
}

std::wstring CutToFit(const std::wstring& text, const std::function<bool(const std::wstring&)>& fits) {
  if (fits(text)) return text;
  static const std::wstring mark = L"...";
  // A start of 'low' characters fits with the mark (or low is 0); one of
  // 'high' does not, as the whole text does not.
  std::size_t low = 0, high = text.size();
  while (high - low > 1) {
    const std::size_t middle = low + (high - low) / 2;
    (fits(text.substr(0, middle) + mark) ? low : high) = middle;
  }
  return text.substr(0, low) + mark;
}

void Sheet::AddLine(LineStyle style, std::vector<MbCartPoint> points, bool closed) {
  lines.push_back(SheetLine{style, std::move(points), closed});
}

void Sheet::AddRectangle(LineStyle style, double x, double y, double w, double h) {
  AddLine(style, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
}

void Sheet::AddText(double x, double y, double textHeight, std::wstring text, double maxWidth) {
  texts.push_back(SheetText{{x, y}, textHeight, std::move(text), maxWidth});
}

bool WriteWholeFile(const std::filesystem::path& path, std::string& error,
                    const std::function<bool(const std::filesystem::path&)>& write) {
  const std::string why = zkapi::WriteFileWhole(
      path.string(), [&](const std::string& temporary) { return write(temporary) ? std::string() : zkapi::WriterFailure(); });
  if (why.empty()) return true;
  error = zkapi::CannotWrite(path.string(), why);
  return false;
}

bool WriteWholeText(const std::filesystem::path& path, const std::string& text, std::string& error) {
  const std::string why = zkapi::WriteFileWhole(path.string(), text);
  if (why.empty()) return true;
  error = zkapi::CannotWrite(path.string(), why);
  return false;
}

// ---- SVG: one user unit is a millimetre; Y turned down as SVG has it.

namespace {

class SvgWriter {
public:
  explicit SvgWriter(double height) : m_height(height) {}

  void Line(const SheetLine& line) {
    out += line.closed ? "<polygon" : "<polyline";
    out += line.filled ? " fill=\"black\" " : " fill=\"none\" ";
    out += SvgStroke(line.style);
    out += " points=\"";
    for (std::size_t i = 0; i < line.points.size(); ++i)
      out += (i ? " " : "") + Number(line.points[i].x) + "," + Y(line.points[i].y);
    out += "\"/>\n";
  }

  void Circle(const SheetCircle& circle) {
    out += "<circle fill=\"none\" " + std::string(SvgStroke(circle.style)) + " cx=\"" + Number(circle.centre.x) +
           "\" cy=\"" + Y(circle.centre.y) + "\" r=\"" + Number(circle.radius) + "\"/>\n";
  }

  // SVG turns clockwise, as its Y runs down. A narrowed text is scaled
  // about its start: every reader draws it so, in whatever font it has.
  void Text(const SheetText& text) {
    const FittedText fitted = FitText(text);
    const std::string x = Number(text.at.x), y = Y(text.at.y);
    out += "<text x=\"" + x + "\" y=\"" + y + "\" font-family=\"" + kSheetFont + ", sans-serif\" font-size=\"" +
           Number(text.height * kFontSizePerHeight) + "\"";
    if (text.centred) out += " text-anchor=\"middle\"";
    std::string transform;
    if (text.angle != 0) transform += "rotate(" + Number(-text.angle) + " " + x + " " + y + ")";
    if (fitted.narrowing < 1)
      transform += std::string(transform.empty() ? "" : " ") + "translate(" + x + " " + y + ") scale(" +
                   Number(fitted.narrowing, 4) + " 1) translate(" + Number(-text.at.x) + " " +
                   Number(text.at.y - m_height) + ")";
    if (!transform.empty()) out += " transform=\"" + transform + "\"";
    out += ">" + XmlEscaped(fitted.shown) + "</text>\n";
  }

  std::string out;

private:
  std::string Y(double value) const { return Number(m_height - value); }
  double m_height;
};

constexpr char kXmlDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

}  // namespace

std::string PathMark(const std::filesystem::path& path) {
  std::string mark = path.string();
  std::replace_if(mark.begin(), mark.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; },
                  '?');
  return mark;
}

std::string SvgHead(const std::filesystem::path& path) {
  // A comment holds no "--": every '-' is written as its character reference.
  std::string mark;
  for (char c : PathMark(path)) mark += c == '-' ? std::string("&#45;") : std::string(1, c);
  return kXmlDeclaration + ("<!-- " + mark + " -->\n");
}

std::string DxfHead(const std::filesystem::path& path) { return "999\n" + PathMark(path) + "\n"; }

std::string SvgText(const Sheet& sheet, const std::filesystem::path& path) {
  SvgWriter svg(sheet.height);
  svg.out = (path.empty() ? std::string(kXmlDeclaration) : SvgHead(path)) + "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
            Number(sheet.width) + "mm\" height=\"" + Number(sheet.height) + "mm\" viewBox=\"0 0 " +
            Number(sheet.width) + " " + Number(sheet.height) + "\">\n";
  svg.out += "<rect x=\"0\" y=\"0\" width=\"" + Number(sheet.width) + "\" height=\"" + Number(sheet.height) +
             "\" fill=\"white\"/>\n";
  for (const SheetLine& line : sheet.lines) svg.Line(line);
  for (const SheetCircle& circle : sheet.circles) svg.Circle(circle);
  for (const SheetText& text : sheet.texts) svg.Text(text);
  for (const SheetDimension& dimension : sheet.dimensions) {
    const DimensionPicture picture = PictureOf(dimension);
    svg.out += "<g class=\"dimension\">\n";
    for (const SheetLine& line : picture.lines) svg.Line(line);
    svg.Text(picture.text);
    svg.out += "</g>\n";
  }
  svg.out += "</svg>\n";
  return svg.out;
}

bool WriteSvg(const Sheet& sheet, const std::filesystem::path& path, std::string& error) {
  return WriteWholeText(path, SvgText(sheet, path), error);
}

// ---- DXF

namespace {

void Group(std::string& out, int code, const std::string& value) {
  out += std::to_string(code);
  out += '\n';
  out += value;
  out += '\n';
}

void AppendEscape(std::string& out, std::uint32_t code) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(code));
  out += buffer;
}

// The longest text value the R12 form takes, in bytes.
constexpr std::size_t kDxfTextLimit = 255;

// DXF texts of this form are 8-bit: the diameter and degree signs go as the
// format's %%c and %%d, other characters outside ASCII as its \U+XXXX
// escapes, a character beyond the basic plane as the two escapes of its
// UTF-16 pair (U+1F600 as \U+D83D\U+DE00), as readers take it. A text's own
// '%' and backslash go as %%% and \U+005C, so that a reader takes no "%%d" or
// "\U+0041" of a name as a code.
std::string DxfCharacters(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    const auto code = static_cast<std::uint32_t>(c);
    if (code == 0xD8) {
      out += "%%c";
    } else if (code == 0xB0) {
      out += "%%d";
    } else if (code == '%') {
      out += "%%%";
    } else if (code == '\\') {
      AppendEscape(out, code);
    } else if (code >= 0x20 && code < 0x7F) {
      out += static_cast<char>(code);
    } else if (code > 0xFFFF && code <= 0x10FFFF) {
      AppendEscape(out, 0xD800 + ((code - 0x10000) >> 10));
      AppendEscape(out, 0xDC00 + ((code - 0x10000) & 0x3FF));
    } else if (code >= 0x80 && code <= 0xFFFF && (code < 0xD800 || code > 0xDFFF)) {
      AppendEscape(out, code);
    } else {
      AppendEscape(out, 0xFFFD);  // no character: half of a pair alone, or beyond Unicode
    }
  }
  return out;
}

// Whether the text goes into one DXF text value: a longer one than the form
// takes is cut after a whole character (never inside its escape) and ends
// in "..." (FitText).
bool FitsDxfValue(const std::wstring& text) { return DxfCharacters(text).size() <= kDxfTextLimit; }

// A text as one DXF text value, its control characters as blanks.
std::string DxfText(const std::wstring& text) {
  return DxfCharacters(FitText(SheetText{{}, 0.0, text}, FitsDxfValue).shown);
}

}  // namespace

namespace {

void Point(std::string& out, int code, const MbCartPoint& p, int decimals = 3) {
  Group(out, code, Number(p.x, decimals));
  Group(out, code + 10, Number(p.y, decimals));
  Group(out, code + 20, "0");
}

// A dimension's definition points are measured again by readers: at the
// part's scale a thousandth of a sheet millimetre would show.
void DefinitionPoint(std::string& out, int code, const MbCartPoint& p) { Point(out, code, p, 6); }

void TextEntity(std::string& out, const std::string& layer, const SheetText& text) {
  Group(out, 0, "TEXT");
  Group(out, 8, layer);
  Point(out, 10, text.at);
  Group(out, 40, Number(text.height));
  const FittedText fitted = FitText(text, FitsDxfValue);
  Group(out, 1, DxfCharacters(fitted.shown));
  if (text.angle != 0) Group(out, 50, Number(text.angle));
  if (fitted.narrowing < 1) Group(out, 41, Number(fitted.narrowing, 4));  // the width factor
  if (text.centred) {
    Group(out, 72, "1");
    Point(out, 11, text.at);
  }
}

void PolylineEntity(std::string& out, const std::string& layer, const std::vector<MbCartPoint>& points, bool closed) {
  Group(out, 0, "POLYLINE");
  Group(out, 8, layer);
  Group(out, 66, "1");
  Group(out, 70, closed ? "1" : "0");
  for (const MbCartPoint& p : points) {
    Group(out, 0, "VERTEX");
    Group(out, 8, layer);
    Point(out, 10, p);
  }
  Group(out, 0, "SEQEND");
  Group(out, 8, layer);
}

// A line of a dimension's picture: a filled arrowhead as a SOLID (its third
// corner given twice), any other as LINEs (a block's polyline has no owner
// a reader can tie its vertices to in this form).
void PictureLine(std::string& out, const std::string& layer, const SheetLine& line) {
  if (line.filled && line.points.size() == 3) {
    Group(out, 0, "SOLID");
    Group(out, 8, layer);
    Point(out, 10, line.points[0]);
    Point(out, 11, line.points[1]);
    Point(out, 12, line.points[2]);
    Point(out, 13, line.points[2]);
    return;
  }
  const std::size_t count = line.points.size();
  for (std::size_t i = 0; i + 1 < count + (line.closed && count > 2 ? 1 : 0); ++i) {
    Group(out, 0, "LINE");
    Group(out, 8, layer);
    Point(out, 10, line.points[i]);
    Point(out, 11, line.points[(i + 1) % count]);
  }
}

std::string DimensionStyle(double lengthFactor) {
  return lengthFactor == 1.0 ? std::string("STANDARD") : "SCALE_" + Number(lengthFactor);
}

// The type of a DIMENSION and its definition points: a linear one's line
// (10, at the second point's extension line), its two points (13, 14) and
// turn (50); a diameter's two ends (10, 15) and leader length (40); a
// three-point angle's arc point (10), legs (13, 14) and vertex (15).
void DimensionGroups(std::string& out, const SheetDimension& d) {
  switch (d.kind) {
    case DimensionKind::Linear: {
      const MbVector along = d.along.Normalized(), normal(-along.y, along.x);
      Group(out, 70, "0");
      DefinitionPoint(out, 10, d.b + normal * ((d.at - d.b) * normal));
      DefinitionPoint(out, 13, d.a);
      DefinitionPoint(out, 14, d.b);
      Group(out, 50, Number(std::atan2(along.y, along.x) * 180.0 / 3.14159265358979323846));
      break;
    }
    case DimensionKind::Diameter:
      Group(out, 70, "3");
      DefinitionPoint(out, 10, d.a);
      DefinitionPoint(out, 15, d.b);
      Group(out, 40, Number(d.b.DistanceToPoint(d.at)));
      break;
    case DimensionKind::Angle: {
      // Readers measure from the first leg to the second counter-clockwise.
      const bool turned = ((d.a - d.centre) | (d.b - d.centre)) < 0;
      Group(out, 70, "5");
      DefinitionPoint(out, 10, d.at);
      DefinitionPoint(out, 13, turned ? d.b : d.a);
      DefinitionPoint(out, 14, turned ? d.a : d.b);
      DefinitionPoint(out, 15, d.centre);
      break;
    }
  }
}

}  // namespace

void DxfDrawing::UseLayer(const DxfLayer& layer) {
  for (const DxfLayer& known : m_layers)
    if (known.name == layer.name) return;
  m_layers.push_back(layer);
}

void DxfDrawing::AddPolyline(const DxfLayer& layer, const std::vector<MbCartPoint>& points, bool closed) {
  if (points.size() < 2) return;
  UseLayer(layer);
  std::vector<MbCartPoint> vertices = points;
  // A closed polyline is written without repeating its first point.
  if (closed && vertices.size() > 2 && vertices.front().DistanceToPoint(vertices.back()) < 1e-9) vertices.pop_back();
  PolylineEntity(m_entities, layer.name, vertices, closed);
}

void DxfDrawing::AddCircle(const DxfLayer& layer, const MbCartPoint& centre, double radius) {
  UseLayer(layer);
  Group(m_entities, 0, "CIRCLE");
  Group(m_entities, 8, layer.name);
  Point(m_entities, 10, centre);
  Group(m_entities, 40, Number(radius));
}

void DxfDrawing::AddText(const DxfLayer& layer, const MbCartPoint& at, double height, const std::wstring& text) {
  AddText(layer, SheetText{at, height, text});
}

void DxfDrawing::AddText(const DxfLayer& layer, const SheetText& text) {
  UseLayer(layer);
  TextEntity(m_entities, layer.name, text);
}

void DxfDrawing::AddDimension(const DxfLayer& layer, const SheetDimension& dimension) {
  UseLayer(layer);
  const std::string style = DimensionStyle(dimension.lengthFactor);
  if (std::none_of(m_dimensionStyles.begin(), m_dimensionStyles.end(), [&](const auto& s) { return s.first == style; }))
    m_dimensionStyles.emplace_back(style, dimension.lengthFactor);
  const std::string block = "*D" + std::to_string(++m_dimensionBlocks);
  const DimensionPicture picture = PictureOf(dimension);
  Group(m_blocks, 0, "BLOCK");
  Group(m_blocks, 8, layer.name);
  Group(m_blocks, 2, block);
  Group(m_blocks, 70, "1");  // anonymous
  Point(m_blocks, 10, MbCartPoint());
  Group(m_blocks, 3, block);
  for (const SheetLine& line : picture.lines) PictureLine(m_blocks, layer.name, line);
  TextEntity(m_blocks, layer.name, picture.text);
  Group(m_blocks, 0, "ENDBLK");
  Group(m_blocks, 8, layer.name);

  Group(m_entities, 0, "DIMENSION");
  Group(m_entities, 8, layer.name);
  Group(m_entities, 2, block);
  Group(m_entities, 3, style);
  Group(m_entities, 1, DxfText(dimension.text));
  Point(m_entities, 11, picture.text.at);
  DimensionGroups(m_entities, dimension);
}

std::string DxfDrawing::Text(const std::filesystem::path& path) const {
  std::string out = path.empty() ? std::string() : DxfHead(path);
  Group(out, 0, "SECTION");
  Group(out, 2, "HEADER");
  Group(out, 9, "$ACADVER");
  Group(out, 1, "AC1009");
  Group(out, 9, "$INSUNITS");
  Group(out, 70, "4");  // millimetres
  Group(out, 0, "ENDSEC");
  Group(out, 0, "SECTION");
  Group(out, 2, "TABLES");
  Group(out, 0, "TABLE");
  Group(out, 2, "LTYPE");
  Group(out, 70, "2");
  Group(out, 0, "LTYPE");
  Group(out, 2, "CONTINUOUS");
  Group(out, 70, "0");
  Group(out, 3, "Solid line");
  Group(out, 72, "65");
  Group(out, 73, "0");
  Group(out, 40, "0");
  Group(out, 0, "LTYPE");
  Group(out, 2, "DASHED");
  Group(out, 70, "0");
  Group(out, 3, "__ __ __");
  Group(out, 72, "65");
  Group(out, 73, "2");
  Group(out, 40, "4.5");
  Group(out, 49, "3");
  Group(out, 49, "-1.5");
  Group(out, 0, "ENDTAB");
  Group(out, 0, "TABLE");
  Group(out, 2, "LAYER");
  Group(out, 70, std::to_string(m_layers.size()));
  for (const DxfLayer& layer : m_layers) {
    Group(out, 0, "LAYER");
    Group(out, 2, layer.name);
    Group(out, 70, "0");
    Group(out, 62, std::to_string(layer.colour));
    Group(out, 6, layer.dashed ? "DASHED" : "CONTINUOUS");
  }
  Group(out, 0, "ENDTAB");
  if (!m_dimensionStyles.empty()) {
    // The styles the dimensions name, one per scale; their pictures are in
    // their blocks.
    Group(out, 0, "TABLE");
    Group(out, 2, "DIMSTYLE");
    Group(out, 70, std::to_string(m_dimensionStyles.size()));
    for (const auto& [name, factor] : m_dimensionStyles) {
      Group(out, 0, "DIMSTYLE");
      Group(out, 2, name);
      Group(out, 70, "0");
      Group(out, 40, "1");                            // overall scale
      Group(out, 41, Number(kArrowLength));           // arrow size
      Group(out, 42, "1");                            // extension line offset
      Group(out, 44, "2");                            // extension line overshoot
      Group(out, 140, Number(kDimensionTextHeight));  // text height
      Group(out, 144, Number(factor));                // length factor
    }
    Group(out, 0, "ENDTAB");
  }
  Group(out, 0, "ENDSEC");
  if (!m_dimensionStyles.empty()) {
    Group(out, 0, "SECTION");
    Group(out, 2, "BLOCKS");
    out += m_blocks;
    Group(out, 0, "ENDSEC");
  }
  Group(out, 0, "SECTION");
  Group(out, 2, "ENTITIES");
  out += m_entities;
  Group(out, 0, "ENDSEC");
  Group(out, 0, "EOF");
  return out;
}

bool DxfDrawing::Write(const std::filesystem::path& path, std::string& error,
                       std::vector<std::filesystem::path>* replaced) const {
  std::vector<std::filesystem::path> own;
  if (!MayReplace({{path, DxfHead(path)}}, own, error)) return false;
  if (!WriteWholeText(path, Text(path), error)) return false;
  if (replaced) replaced->insert(replaced->end(), own.begin(), own.end());
  return true;
}

std::string DxfText(const Sheet& sheet, const std::filesystem::path& path) {
  const DxfLayer visible{"VISIBLE", 7, false}, hidden{"HIDDEN", 8, true}, thin{"THIN", 3, false};
  const auto layerOf = [&](LineStyle style) -> const DxfLayer& {
    return style == LineStyle::Visible ? visible : style == LineStyle::Hidden ? hidden : thin;
  };
  DxfDrawing dxf;
  for (const SheetLine& line : sheet.lines) dxf.AddPolyline(layerOf(line.style), line.points, line.closed);
  for (const SheetCircle& circle : sheet.circles) dxf.AddCircle(layerOf(circle.style), circle.centre, circle.radius);
  for (const SheetText& text : sheet.texts) dxf.AddText(thin, text);
  const DxfLayer dimensions{"DIMENSIONS", 2, false};
  for (const SheetDimension& dimension : sheet.dimensions) dxf.AddDimension(dimensions, dimension);
  return dxf.Text(path);
}

bool WriteDxf(const Sheet& sheet, const std::filesystem::path& path, std::string& error) {
  return WriteWholeText(path, DxfText(sheet, path), error);
}

bool WriteDrawingFiles(const Sheet& sheet, const std::filesystem::path& base, std::string& error,
                       std::vector<std::filesystem::path>* replaced) {
  const std::filesystem::path svgPath = base.string() + ".svg", pdfPath = base.string() + ".pdf",
                              dxfPath = base.string() + ".dxf";
  std::vector<std::filesystem::path> own;
  if (!MayReplace({{svgPath, SvgHead(svgPath)}, {pdfPath, PdfHead(pdfPath)}, {dxfPath, DxfHead(dxfPath)}}, own, error))
    return false;
  const std::string svg = SvgText(sheet, svgPath);
  const std::string dxf = DxfText(sheet, dxfPath);
  const auto pdf = [&](const std::string& file) {
    return DrawPdf({sheet}, file, pdfPath) ? std::string() : zkapi::WriterFailure();
  };
  const std::vector<zkapi::FileToWrite> files = {{svgPath.string(), zkapi::BytesWriter(svg)},
                                                 {pdfPath.string(), pdf},
                                                 {dxfPath.string(), zkapi::BytesWriter(dxf)}};
  std::size_t failed = 0;
  const std::string why = zkapi::WriteFilesWhole(files, &failed);
  if (why.empty()) {
    if (replaced) replaced->insert(replaced->end(), own.begin(), own.end());
    return true;
  }
  error = zkapi::CannotWrite(files[failed].path, why);
  return false;
}

}  // namespace output
