#include "mardune/OutputSheet.h"

#include <charconv>
#include <fstream>
#include <system_error>

#include "mardune/Converters.h"

namespace output {

std::string FormatNumber(double value, int decimals) {
  char buffer[400];  // the longest double written whole, with its decimals
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0");
}

namespace {

// Up to three decimals, trailing zeros dropped.
std::string Number(double value) {
  std::string text = FormatNumber(value, 3);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text == "-0" ? "0" : text;
}

std::string XmlEscaped(const std::wstring& text) {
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

bool WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.flush();
  return static_cast<bool>(out);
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

std::filesystem::path OutputFilePath(const std::wstring& folder, const std::wstring& name,
                                     const std::wstring& extension) {
  std::wstring file = name.empty() ? std::wstring(L"part") : name;
  for (wchar_t& c : file)
    if (c < 0x20 || std::wstring_view(L"/\\:*?\"<>|").find(c) != std::wstring_view::npos) c = L'_';
  if (file == L"." || file == L"..") file = L"part";
  // Paths are made of UTF-8 bytes: no conversion that depends on the locale.
  return std::filesystem::path(Converters::ToUtf8(folder)) / Converters::ToUtf8(file + extension);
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

bool CommitTemporary(const std::filesystem::path& temporary, const std::filesystem::path& path, bool written,
                     std::string& error) {
  std::error_code code;
  if (written) std::filesystem::rename(temporary, path, code);
  if (written && !code) return true;
  std::filesystem::remove(temporary, code);
  error = "cannot write " + path.string();
  return false;
}

// ---- SVG: one user unit is a millimetre; Y turned down as SVG has it.

bool WriteSvg(const Sheet& sheet, const std::filesystem::path& path, std::string& error) {
  const auto y = [&](double value) { return Number(sheet.height - value); };
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Number(sheet.width) + "mm\" height=\"" + Number(sheet.height) + "mm\" viewBox=\"0 0 " +
                    Number(sheet.width) + " " + Number(sheet.height) + "\">\n";
  out += "<rect x=\"0\" y=\"0\" width=\"" + Number(sheet.width) + "\" height=\"" + Number(sheet.height) +
         "\" fill=\"white\"/>\n";
  for (const SheetLine& line : sheet.lines) {
    out += line.closed ? "<polygon" : "<polyline";
    out += " fill=\"none\" ";
    out += SvgStroke(line.style);
    out += " points=\"";
    for (std::size_t i = 0; i < line.points.size(); ++i) {
      out += (i ? " " : "") + Number(line.points[i].x) + "," + y(line.points[i].y);
    }
    out += "\"/>\n";
  }
  for (const SheetCircle& circle : sheet.circles) {
    out += "<circle fill=\"none\" " + std::string(SvgStroke(circle.style)) + " cx=\"" + Number(circle.centre.x) +
           "\" cy=\"" + y(circle.centre.y) + "\" r=\"" + Number(circle.radius) + "\"/>\n";
  }
  for (const SheetText& text : sheet.texts) {
    out += "<text x=\"" + Number(text.at.x) + "\" y=\"" + y(text.at.y) + "\" font-family=\"DejaVu Sans, sans-serif\" "
           "font-size=\"" + Number(text.height * 1.4) + "\">" + XmlEscaped(text.text) + "</text>\n";
  }
  out += "</svg>\n";
  return WriteWholeFile(path, error, [&](const std::filesystem::path& file) { return WriteText(file, out); });
}

// ---- DXF

namespace {

void Group(std::string& out, int code, const std::string& value) {
  out += std::to_string(code);
  out += '\n';
  out += value;
  out += '\n';
}

// DXF texts of this form are 8-bit: characters outside ASCII go as the
// format's \U+XXXX escapes.
std::string DxfText(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else if (c >= 0x80 && c <= 0xFFFF) {
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(c));
      out += buffer;
    } else {
      out += '?';
    }
  }
  return out;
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
  Group(m_entities, 0, "POLYLINE");
  Group(m_entities, 8, layer.name);
  Group(m_entities, 66, "1");
  Group(m_entities, 70, closed ? "1" : "0");
  for (const MbCartPoint& p : vertices) {
    Group(m_entities, 0, "VERTEX");
    Group(m_entities, 8, layer.name);
    Group(m_entities, 10, Number(p.x));
    Group(m_entities, 20, Number(p.y));
    Group(m_entities, 30, "0");
  }
  Group(m_entities, 0, "SEQEND");
  Group(m_entities, 8, layer.name);
}

void DxfDrawing::AddCircle(const DxfLayer& layer, const MbCartPoint& centre, double radius) {
  UseLayer(layer);
  Group(m_entities, 0, "CIRCLE");
  Group(m_entities, 8, layer.name);
  Group(m_entities, 10, Number(centre.x));
  Group(m_entities, 20, Number(centre.y));
  Group(m_entities, 30, "0");
  Group(m_entities, 40, Number(radius));
}

void DxfDrawing::AddText(const DxfLayer& layer, const MbCartPoint& at, double height, const std::wstring& text) {
  UseLayer(layer);
  Group(m_entities, 0, "TEXT");
  Group(m_entities, 8, layer.name);
  Group(m_entities, 10, Number(at.x));
  Group(m_entities, 20, Number(at.y));
  Group(m_entities, 30, "0");
  Group(m_entities, 40, Number(height));
  Group(m_entities, 1, DxfText(text));
}

std::string DxfDrawing::Text() const {
  std::string out;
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
  Group(out, 0, "ENDSEC");
  Group(out, 0, "SECTION");
  Group(out, 2, "ENTITIES");
  out += m_entities;
  Group(out, 0, "ENDSEC");
  Group(out, 0, "EOF");
  return out;
}

bool DxfDrawing::Write(const std::filesystem::path& path, std::string& error) const {
  const std::string text = Text();
  return WriteWholeFile(path, error, [&](const std::filesystem::path& file) { return WriteText(file, text); });
}

bool WriteDxf(const Sheet& sheet, const std::filesystem::path& path, std::string& error) {
  const DxfLayer visible{"VISIBLE", 7, false}, hidden{"HIDDEN", 8, true}, thin{"THIN", 3, false};
  const auto layerOf = [&](LineStyle style) -> const DxfLayer& {
    return style == LineStyle::Visible ? visible : style == LineStyle::Hidden ? hidden : thin;
  };
  DxfDrawing dxf;
  for (const SheetLine& line : sheet.lines) dxf.AddPolyline(layerOf(line.style), line.points, line.closed);
  for (const SheetCircle& circle : sheet.circles) dxf.AddCircle(layerOf(circle.style), circle.centre, circle.radius);
  for (const SheetText& text : sheet.texts) dxf.AddText(thin, text.at, text.height, text.text);
  return dxf.Write(path, error);
}

}  // namespace output
