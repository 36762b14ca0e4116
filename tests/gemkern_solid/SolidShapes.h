#pragma once
// Section outlines and a mesh's measure shared by the solid tests.

#include <gemkern/MbContour.h>
#include <gemkern/MbMesh.h>
#include <gemkern/SolidMaker.h>

#include <algorithm>
#include <map>
#include <tuple>

#include <vector>

namespace solid_test {

// The region of closed contours through the loops' points.
inline MbRegion RegionOf(const MbPolygonRegion& loops) {
  std::vector<SPtr<MbContour>> contours;
  for (const std::vector<MbCartPoint>& loop : loops) {
    SPtr<MbContour> contour(new MbContour);
    contour->InitByPoints(loop, true);
    contours.push_back(contour);
  }
  return MbRegion(contours, true);
}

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

// The polygon's corners in the other order.
inline std::vector<MbCartPoint> Reversed(std::vector<MbCartPoint> polygon) {
  std::reverse(polygon.begin(), polygon.end());
  return polygon;
}

// What a mesh encloses and how far it reaches.
struct MeshShape {
  double volume = 0;  // positive when the triangles face outward
  MbCartPoint3D low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
  int unmatchedEdges = 0;  // sides of triangles without a triangle running back along them
};

inline MeshShape ShapeOf(const MbMesh& mesh) {
  MeshShape shape;
  using Point = std::tuple<double, double, double>;
  std::map<std::pair<Point, Point>, int> edges;
  const auto point = [&](std::size_t k) { return mesh.points[mesh.triangles[k]]; };
  const auto key = [](const MbCartPoint3D& p) { return Point(p.x, p.y, p.z); };
  for (std::size_t t = 0; t < mesh.TrianglesCount(); ++t) {
    const MbCartPoint3D a = point(3 * t), b = point(3 * t + 1), c = point(3 * t + 2);
    shape.volume += (MbVector3D(a.x, a.y, a.z) * ((b - a) | (c - a))) / 6;
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, c), std::pair(c, a)}) {
      ++edges[{key(from), key(to)}];
      --edges[{key(to), key(from)}];
    }
  }
  for (const auto& [edge, count] : edges)
    shape.unmatchedEdges += count != 0;
  for (const MbCartPoint3D& p : mesh.points) {
    shape.low = MbCartPoint3D(std::min(shape.low.x, p.x), std::min(shape.low.y, p.y), std::min(shape.low.z, p.z));
    shape.high = MbCartPoint3D(std::max(shape.high.x, p.x), std::max(shape.high.y, p.y), std::max(shape.high.z, p.z));
  }
  return shape;
}

} // namespace solid_test
