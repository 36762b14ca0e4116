#include "mardune/ProfileSides.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mardune {

namespace {

// A side of the section's bounding rectangle in raw section coordinates:
// its two ends and its outward normal.
struct Side {
  MbCartPoint from;
  MbCartPoint to;
  MbVector normal;
};

std::optional<Side> SideOfBox(const MbRect& box, const std::wstring& sectionCode, int side) {
  const bool angle = sectionCode == L"L" || sectionCode == L"LU";
  if (angle && (side == 3 || side == 4)) side = 7 - side;  // angles: 3 bottom, 4 left
  const double middle = box.GetCentre().x;
  switch (side) {
    case 1:
      return Side{{box.left, box.top}, {box.right, box.top}, {0, 1}};
    case 2:
      return Side{{box.right, box.bottom}, {box.right, box.top}, {1, 0}};
    case 3:
      return Side{{box.left, box.bottom}, {box.left, box.top}, {-1, 0}};
    case 4:
      return Side{{box.left, box.bottom}, {box.right, box.bottom}, {0, -1}};
    case 5:
      return Side{{middle, box.bottom}, {middle, box.top}, {-1, 0}};
    default:
      return std::nullopt;
  }
}

MbMatrix Linear(double xx, double xy, double yx, double yy) {
  MbMatrix matrix;
  matrix.SetEl(0, 0, xx);
  matrix.SetEl(0, 1, xy);
  matrix.SetEl(1, 0, yx);
  matrix.SetEl(1, 1, yy);
  return matrix;
}

// The linear part of a matrix applied about a centre.
MbMatrix AboutCentre(const MbMatrix& matrix, const MbCartPoint& centre) {
  MbMatrix linear = matrix;
  linear.SetOffset(MbCartPoint(0.0, 0.0));
  return MbMatrix::Translation(MbVector(-centre.x, -centre.y)) * linear *
         MbMatrix::Translation(MbVector(centre.x, centre.y));
}

// The reflections that map the box onto itself, about its centre: across
// its vertical and horizontal middle lines and, for a square, its diagonals.
std::vector<MbMatrix> ReflectionsOfBox(const MbRect& box) {
  std::vector<MbMatrix> reflections = {Linear(-1, 0, 0, 1), Linear(1, 0, 0, -1)};
  if (std::fabs(box.GetWidth() - box.GetHeight()) <= 1e-6 * std::max(box.GetWidth(), 1.0)) {
    reflections.push_back(Linear(0, 1, 1, 0));
    reflections.push_back(Linear(0, -1, -1, 0));
  }
  for (MbMatrix& reflection : reflections) reflection = AboutCentre(reflection, box.GetCentre());
  return reflections;
}

bool OnOutline(const MbRegion& region, const MbCartPoint& point, double tolerance) {
  for (const SPtr<MbContour>& contour : region.GetContours()) {
    double t = 0.0;
    if (contour->NearPointProjection(point, t, false) && contour->PointOn(t).DistanceToPoint(point) <= tolerance)
      return true;
  }
  return false;
}

// Whether the reflection maps the region onto itself: the same area, and
// every point of the image's outline on the region's outline.
bool MapsOntoItself(const MbRegion& region, const MbMatrix& reflection) {
  MbRegion image(region);
  image.Transform(reflection);
  const MbRect box = region.GetGabarit();
  const double size = std::max({box.GetWidth(), box.GetHeight(), 1.0});
  const double tolerance = 1e-6 * size;
  if (std::fabs(std::fabs(image.GetArea()) - std::fabs(region.GetArea())) > tolerance * size) return false;
  for (const SPtr<MbContour>& contour : image.GetContours()) {
    std::vector<MbCartPoint> points;
    contour->CalculatePolygon(0.01 * size, points);
    for (const MbCartPoint& point : points)
      if (!OnOutline(region, point, tolerance)) return false;
  }
  return true;
}

// The section placed at the end where the part as read starts (raw section
// coordinates to space; left-handed when mirrored), and the direction the
// part runs from there.
struct ReadStart {
  MbPlacement3D section;
  MbVector3D along;
};

ReadStart StartOfReading(const ProfileGeometry& geometry, const ProfileReading& reading) {
  ReadStart start{geometry.SectionPlacement(reading.fromEnd ? crp_buttEnd : crp_buttBegin), {}};
  start.along = start.section.GetAxisZ();
  if (reading.fromEnd) start.along.Invert();
  return start;
}

}  // namespace

ProfileReading ReadingOfProfile(const ProfileGeometry& geometry, const MbMatrix& outline) {
  const MbRect& box = geometry.Section().Box();
  const MbMatrix toOutline = AboutCentre(outline, box.GetCentre());
  // A proper placing of the standard position: read as it lies.
  if (geometry.Placing().mirror == outline.IsInvert()) return {toOutline, false};
  for (const MbMatrix& reflection : ReflectionsOfBox(box))
    if (MapsOntoItself(geometry.Section().Region(), reflection)) return {toOutline * reflection, false};
  return {toOutline, true};
}

std::optional<MbPlacement3D> ProfileSidePlacement(const ProfileGeometry& geometry, const std::wstring& sectionCode,
                                                  int side, const MbMatrix& outline) {
  const std::optional<Side> found = SideOfBox(geometry.Section().Box(), sectionCode, side);
  if (!found) return std::nullopt;
  const ProfileReading reading = ReadingOfProfile(geometry, outline);
  const ReadStart start = StartOfReading(geometry, reading);
  const MbVector3D normal = start.section.VectorOn(reading.toOutline.Apply(found->normal)).Normalized();
  // Y = Z x X: every side is seen from outside with the part running along
  // X, so a part read as a proper placing measures each side from the edge
  // its standard position does.
  const MbVector3D across = (normal | start.along).Normalized();
  const MbCartPoint3D a = start.section.PointOn(reading.toOutline.Apply(found->from));
  const MbCartPoint3D b = start.section.PointOn(reading.toOutline.Apply(found->to));
  MbPlacement3D place;
  place.InitXY((b - a) * across < 0.0 ? b : a, start.along, across);
  return place;
}

MbPlacement3D ProfileCoordSystem(const ProfileGeometry& geometry) {
  // Y is the section's height as placed: turned with the profile's rotation.
  const MbPlacement3D& start = geometry.Path().StartFrame();
  const MbPlacement3D section = geometry.SectionPlacement(crp_buttBegin);
  MbPlacement3D system;
  system.InitXY(start.GetOrigin(), start.GetAxisZ(), section.GetAxisY());
  return system;
}

MbPlacement3D ProfileReadingSystem(const ProfileGeometry& geometry, const MbMatrix& outline) {
  const ProfileReading reading = ReadingOfProfile(geometry, outline);
  const ReadStart start = StartOfReading(geometry, reading);
  const MbPlacement3D& frame = reading.fromEnd ? geometry.Path().EndFrame() : geometry.Path().StartFrame();
  MbPlacement3D system;
  system.InitXY(frame.GetOrigin(), start.along, start.section.VectorOn(reading.toOutline.Apply(MbVector(0.0, 1.0))));
  return system;
}

}  // namespace mardune
