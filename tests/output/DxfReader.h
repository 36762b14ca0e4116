#pragma once
// A small reader of the DXF files the program writes: the polylines (with
// their vertices), circles and texts of the ENTITIES section, by layer.
#include <string>
#include <vector>

namespace dxftest {

struct Polyline {
  std::string layer;
  bool closed = false;
  std::vector<std::pair<double, double>> points;
};
struct Circle {
  std::string layer;
  double x = 0, y = 0, r = 0;
};
struct Text {
  std::string layer;
  std::string text;
};
struct Drawing {
  std::vector<Polyline> polylines;
  std::vector<Circle> circles;
  std::vector<Text> texts;
  std::vector<std::string> layers;  // of the LAYER table
  bool complete = false;            // ends with EOF
};

// Reads the text of a DXF file; 'complete' false when it is cut short.
Drawing ReadDxf(const std::string& text);
std::string ReadFile(const std::string& path);

}  // namespace dxftest
