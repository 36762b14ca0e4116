/*
 * Splits DXF text into pairs of a group code and its value, then replays them in order to fill a
 * Drawing. A code 0 group names the current entity and, where that entity is kept, appends an
 * empty record; the groups after it fill the last record, so their order in the text matters.
 * Measured works on the finished Drawing, joining a dimension to its style's length factor by
 * name.
 */
#include "DxfReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace dxftest {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

namespace {

// Needs the record that ReadDxf appended at the entity's code 0 group, since it writes through
// back().
void ReadEntity(const std::string& entity, int c, const std::string& v, Drawing& drawing) {
  // Values are parsed as numbers only for codes 10 to 59; text such as a layer name would make
  // std::stod throw.
  const double number = (c >= 10 && c <= 59) ? std::stod(v) : 0.0;
  if (entity == "POLYLINE") {
    if (c == 8) drawing.polylines.back().layer = v;
    // Only the lowest bit counts: 9 gives closed, 8 gives open.
    if (c == 70) drawing.polylines.back().closed = (std::stoi(v) & 1) != 0;
  } else if (entity == "VERTEX") {
    if (c == 10) drawing.polylines.back().points.back().first = number;
    if (c == 20) drawing.polylines.back().points.back().second = number;
  } else if (entity == "CIRCLE") {
    Circle& circle = drawing.circles.back();
    if (c == 8) circle.layer = v;
    if (c == 10) circle.x = number;
    if (c == 20) circle.y = number;
    if (c == 40) circle.r = number;
  } else if (entity == "TEXT") {
    if (c == 8) drawing.texts.back().layer = v;
    if (c == 1) drawing.texts.back().text = v;
    if (c == 41) drawing.texts.back().widthFactor = number;
  } else if (entity == "DIMENSION") {
    Dimension& dimension = drawing.dimensions.back();
    if (c == 8) dimension.layer = v;
    if (c == 2) dimension.block = v;
    if (c == 3) dimension.style = v;
    if (c == 1) dimension.text = v;
    if (c == 70) dimension.type = std::stoi(v);
    if (c == 50) dimension.rotation = number;
    if (c >= 10 && c <= 19) dimension.points[c].first = number;
    // A y value is stored under the code of its x: code 24 fills the second half of points[14].
    if (c >= 20 && c <= 29) dimension.points[c - 10].second = number;
  }
}

void ReadBlockGroup(const std::string& entity, int c, const std::string& v, Drawing& drawing) {
  // Groups ahead of the first BLOCK, such as the section's own name, have no block to go to.
  if (drawing.blocks.empty()) return;
  Block& block = drawing.blocks.back();
  if (entity == "BLOCK" && c == 2) block.name = v;
  if (entity == "BLOCK" && c == 70) block.flags = std::stoi(v);
  if (entity == "TEXT" && c == 1) block.texts.push_back(v);
}

}  // namespace

Drawing ReadDxf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::pair<int, std::string>> groups;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) groups.emplace_back(std::stoi(code), value);
  Drawing drawing;
  std::string entity, section, style;
  for (const auto& [c, v] : groups) {
    if (c == 0) {
      entity = v;
      if (v == "EOF") drawing.complete = true;
      if (section == "ENTITIES") {
        if (v == "POLYLINE") drawing.polylines.emplace_back();
        if (v == "VERTEX" && !drawing.polylines.empty()) drawing.polylines.back().points.emplace_back();
        if (v == "CIRCLE") drawing.circles.emplace_back();
        if (v == "TEXT") drawing.texts.emplace_back();
        if (v == "DIMENSION") drawing.dimensions.emplace_back();
      } else if (section == "BLOCKS") {
        if (v == "BLOCK") drawing.blocks.emplace_back();
        else if (v == "ENDBLK" && !drawing.blocks.empty()) drawing.blocks.back().ended = true;
        else if (v != "ENDSEC" && !drawing.blocks.empty()) drawing.blocks.back().entities.push_back(v);
      }
      continue;
    }
    if (entity == "SECTION" && c == 2) section = v;
    if (entity == "LAYER" && c == 2) drawing.layers.push_back(v);
    if (entity == "DIMSTYLE" && c == 2) style = v;
    // Relies on the style's name (code 2) having come before its factor.
    if (entity == "DIMSTYLE" && c == 144) drawing.lengthFactors[style] = std::stod(v);
    if (section == "ENTITIES") ReadEntity(entity, c, v, drawing);
    if (section == "BLOCKS") ReadBlockGroup(entity, c, v, drawing);
  }
  return drawing;
}

double Measured(const Drawing& drawing, const Dimension& d) {
  const auto style = drawing.lengthFactors.find(d.style);
  const double factor = style != drawing.lengthFactors.end() ? style->second : 1.0;
  // A point the dimension lacks counts as (0, 0).
  const auto point = [&](int code) { return d.points.count(code) ? d.points.at(code) : std::pair<double, double>(); };
  if (d.type == 0) {
    const double turn = d.rotation * M_PI / 180;
    const auto p = point(13), q = point(14);
    // Projects the span onto the turned direction: from (0, 0) to (30, 40) at 90 degrees gives 40,
    // or 80 with a factor of 2.
    return std::fabs((q.first - p.first) * std::cos(turn) + (q.second - p.second) * std::sin(turn)) * factor;
  }
  if (d.type == 3) return std::hypot(point(15).first - point(10).first, point(15).second - point(10).second) * factor;
  const auto v = point(15), a = point(13), b = point(14);
  double turn = std::atan2(b.second - v.second, b.first - v.first) - std::atan2(a.second - v.second, a.first - v.first);
  // Legs at 90 and 0 degrees differ by -90, which becomes 270.
  if (turn < 0) turn += 2 * M_PI;
  return turn * 180 / M_PI;
}

}  // namespace dxftest
