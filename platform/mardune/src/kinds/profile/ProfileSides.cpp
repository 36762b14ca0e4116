#include "mardune/ProfileSides.h"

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

}  // namespace

std::optional<MbPlacement3D> ProfileSidePlacement(const ProfileGeometry& geometry, const std::wstring& sectionCode,
                                                  int side) {
  const std::optional<Side> found = SideOfBox(geometry.Section().Box(), sectionCode, side);
  if (!found) return std::nullopt;
  // The section as placed at the start (left-handed when mirrored: the
  // mapped normal still points out of the mapped rectangle).
  const MbPlacement3D section = geometry.SectionPlacement(crp_buttBegin);
  const MbVector3D along = section.GetAxisZ();
  const MbVector3D normal = section.VectorOn(found->normal).Normalized();
  // Y measures across the side from the same edge of the section whether or
  // not it is mirrored: a mirrored section turns the side's run round, so Y
  // is turned with it (and Z, X x Y, then points into the section).
  MbVector3D across = (normal | along).Normalized();
  if (!section.IsRight()) across.Invert();
  const MbCartPoint3D a = section.PointOn(found->from);
  const MbCartPoint3D b = section.PointOn(found->to);
  MbPlacement3D place;
  place.InitXY((b - a) * across < 0.0 ? b : a, along, across);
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

}  // namespace mardune
