#pragma once
// A small reader of the DXF files the program writes: the polylines (with
// their vertices), circles, texts and dimensions of the ENTITIES section, by
// layer, the blocks and the dimension styles.
#include <map>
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
  double widthFactor = 1;  // group 41
};
struct Dimension {
  std::string layer, block, style, text;
  int type = -1;                                         // group 70
  std::map<int, std::pair<double, double>> points;       // by the code of x
  double rotation = 0;                                   // group 50
};
struct Block {
  std::string name;
  int flags = 0;
  std::vector<std::string> entities;  // their types, in order
  std::vector<std::string> texts;
  bool ended = false;  // by ENDBLK
};
struct Drawing {
  std::vector<Polyline> polylines;
  std::vector<Circle> circles;
  std::vector<Text> texts;
  std::vector<Dimension> dimensions;
  std::vector<Block> blocks;
  std::map<std::string, double> lengthFactors;  // of the dimension styles (group 144), by name
  std::vector<std::string> layers;  // of the LAYER table
  bool complete = false;            // ends with EOF
};

// What a reader measures a dimension to be: a linear one's points along its
// turn and a diameter's ends apart, times its style's length factor; an
// angle counter-clockwise from its first leg to its second, in degrees.
double Measured(const Drawing& drawing, const Dimension& dimension);

// Reads the text of a DXF file; 'complete' false when it is cut short.
Drawing ReadDxf(const std::string& text);
std::string ReadFile(const std::string& path);

}  // namespace dxftest
