#pragma once
// Section outlines shared by the solid tests.

#include <gemkern/SolidMaker.h>

#include <vector>

namespace solid_test {

// Rectangle w x h centred on (cx, cy), counter-clockwise.
inline std::vector<MbCartPoint> Rectangle(double w, double h, double cx = 0.0, double cy = 0.0) {
  return {{cx - w / 2, cy - h / 2}, {cx + w / 2, cy - h / 2}, {cx + w / 2, cy + h / 2}, {cx - w / 2, cy + h / 2}};
}

// I-section of height h, flange width b, web tw, flanges tf, centred on the origin.
inline std::vector<MbCartPoint> ISection(double h, double b, double tw, double tf) {
  const double x = b / 2, y = h / 2, w = tw / 2, f = y - tf;
  return {{-x, -y}, {x, -y}, {x, -f}, {w, -f}, {w, f}, {x, f}, {x, y}, {-x, y}, {-x, f}, {-w, f}, {-w, -f}, {-x, -f}};
}

inline double ISectionArea(double h, double b, double tw, double tf) { return 2 * b * tf + (h - 2 * tf) * tw; }

} // namespace solid_test
