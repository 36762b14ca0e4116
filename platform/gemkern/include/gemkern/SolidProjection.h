#pragma once
// Plane pictures of solids for production output: the hidden-line view of a
// solid seen along a direction, and the flat contour of a sheet part (the
// part laid flat with the holes and cut-outs in it).
//
// Lines come as polylines in millimetres in the plane's own coordinates;
// curves are split so that no chord strays farther than the sag from the
// curve. Failures give false and, when 'error' is given, a message; no
// exception leaves these functions.

#include <gemkern/MbCartPoint.h>
#include <gemkern/MbPlacement3D.h>
#include <gemkern/MbSolid.h>

#include <string>
#include <vector>

using MbPolyline2D = std::vector<MbCartPoint>;

// The edges of a solid as seen in a view: visible ones (sharp edges and the
// outlines of curved faces) and the ones other faces hide.
struct MbProjectionLines {
  std::vector<MbPolyline2D> visible;
  std::vector<MbPolyline2D> hidden;
};

// The solid seen from the view's +Z looking down its -Z; the picture lies in
// the view's XY plane (X to the right, Y up).
bool ProjectSolid(const MbSolid& solid, const MbPlacement3D& view, MbProjectionLines& lines, double sag = 0.1,
                  std::string* error = nullptr);

// One closed loop of a flat contour: a whole circle (a round hole) or a
// polyline whose last point is its first.
struct MbFlatLoop {
  bool circle = false;
  MbCartPoint centre;
  double radius = 0.0;
  MbPolyline2D points;  // empty for a circle
};

// The flat contour of a sheet part: the part laid flat, seen from outside
// (placement: origin and axes of the view of its first face), its outer
// loop and the loops inside it, and its thickness behind that face.
//
// A flat plate is its largest plane face. A plate bent along fold lines (a
// faceted shell plate, a knuckled plate) is laid flat facet by facet: from
// its first face every plane face of the same side of the sheet is turned
// about the fold it shares with a face already laid down into the first
// face's plane; the picture is then turned so that its longest fold runs
// along X. The faces of a side meet at folds; its rim (the faces across its
// thickness) is told apart by reaching no farther than the thickness from
// the edge, and a hole's wall (round an inner loop of a face, leading
// through to the other side) by where it leads, however steep it leans: the
// hole is drawn as it opens on the face. The first face is the largest plane
// face, or, with 'onSide', the largest whose plane passes through that point
// (the side a plate was modelled on: a shell plate's moulded surface).
// Refused with the reason: a side bent round a curved face (a rolled plate),
// and facets that do not lie flat around a point (a shell curved two ways).
// A round hole is the circle of its bore, the narrowest of its wall (not a
// countersink's mouth).
struct MbFlatContour {
  MbPlacement3D plane;
  MbFlatLoop outer;
  std::vector<MbFlatLoop> inner;
  double thickness = 0.0;
  std::size_t facets = 0;  // the plane faces laid flat
};

bool FlatContourOfSolid(const MbSolid& solid, MbFlatContour& contour, double sag = 0.05,
                        std::string* error = nullptr, const MbCartPoint3D* onSide = nullptr);
