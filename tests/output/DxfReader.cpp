#include "DxfReader.h"

#include <fstream>
#include <sstream>

namespace dxftest {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Drawing ReadDxf(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::pair<int, std::string>> groups;
  std::string code, value;
  while (std::getline(in, code) && std::getline(in, value)) groups.emplace_back(std::stoi(code), value);
  Drawing drawing;
  std::string entity, section, table;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const auto& [c, v] = groups[i];
    if (c == 0) {
      entity = v;
      if (v == "EOF") drawing.complete = true;
      if (section == "ENTITIES") {
        if (v == "POLYLINE") drawing.polylines.emplace_back();
        if (v == "VERTEX" && !drawing.polylines.empty()) drawing.polylines.back().points.emplace_back();
        if (v == "CIRCLE") drawing.circles.emplace_back();
        if (v == "TEXT") drawing.texts.emplace_back();
      }
      continue;
    }
    if (entity == "SECTION" && c == 2) section = v;
    if (entity == "LAYER" && c == 2) drawing.layers.push_back(v);
    if (section != "ENTITIES") continue;
    const double number = (c >= 10 && c <= 49) ? std::stod(v) : 0.0;
    if (entity == "POLYLINE") {
      if (c == 8) drawing.polylines.back().layer = v;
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
    }
  }
  return drawing;
}

}  // namespace dxftest
