#pragma once
// The dimensions of a part's drawing: measured once on the part's solid and
// its operations in the coordinates of a view (millimetres of the part),
// then placed around the view on the sheet, where every writer draws them.
//
// The main view gets the overall length (and, without a section view, the
// height), the positions of the holes from the part's left end (and, for
// holes seen as circles, from its lower edge) with one diameter callout per
// diameter, the angle of each oblique cut end against the part's length
// axis and the size and place of each notch, slot and opening (a groove's,
// a joint cut's, a puncture's: a plate's slots and lightening holes); a flat
// part's main view the cut-outs and notches of its own outline too and the
// runs of its corner cuts along and across it; the
// section view gets the section's width and height.
#include <limits>
#include <vector>

#include "gemkern/MbCube.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbSolid.h"
#include "gemkern/SolidProjection.h"
#include "mardune/OutputSheet.h"
#include "zkapi/zkapi.h"

namespace drawing {

struct Box {
  double xmin = std::numeric_limits<double>::max(), ymin = xmin, xmax = -xmin, ymax = -xmin;
  void Add(const MbCartPoint& p);
  double Width() const { return xmax - xmin; }
  double Height() const { return ymax - ymin; }
};

// A view of a solid: its lines and their box, in the view's coordinates,
// and the solid's own box there (its curves whole, not split into lines:
// a pipe is as wide as its diameter); empty when unknown.
struct View {
  MbProjectionLines lines;
  Box box;
  MbCube solidBox;
};

// Where a dimension stands: a linear one on a side of the view (its line
// parallel to that side, outside the view); a diameter callout above the
// view; an angle at its vertex.
enum class Side { Below, Above, Left, Right, AtVertex };

struct ViewDimension {
  output::SheetDimension shape;  // in the view's coordinates; 'at' is set when placed
  Side side = Side::Below;
};

// How a view lies on the sheet: a point p of the view is at
// sheetCentre + (p - viewCentre) * scale.
struct ViewOnSheet {
  double scale = 1.0;
  MbCartPoint viewCentre, sheetCentre;
  MbCartPoint ToSheet(const MbCartPoint& p) const { return sheetCentre + (p - viewCentre) * scale; }
};

// The holes a view places and calls out: all it sees, end-on or from the
// side; or, where the sheet's other view sees the others end-on (a
// profile's main view and its view from above), those it sees end-on only,
// so that the sheet calls out each hole once.
enum class HolesShown { Seen, EndOn };

// The dimensions of the main view of the body's solid looking down the Z
// axis of 'place'; the height and the corner cuts only when 'withHeight'
// (the corner cuts not without 'cornerCuts').
std::vector<ViewDimension> MainViewDimensions(const zkapi::SmartPtr<zkapi::IBody>& body, const MbSolid& solid,
                                              const MbPlacement3D& place, const View& view, bool withHeight,
                                              bool cornerCuts = true, HolesShown holes = HolesShown::Seen);
// Whether the view looking down the Z axis of 'place' sees a round hole of
// the solid end-on, an oblique cut edge-on, a slot opening to neither edge
// or the width of a notch the view across it does not see through (what
// its dimensions are measured on).
bool SeesHolesOrCuts(const zkapi::SmartPtr<zkapi::IBody>& body, const MbSolid& solid, const MbPlacement3D& place);
// The width and height of a section view.
std::vector<ViewDimension> SectionDimensions(const View& view);

// Puts the dimensions on the sheet around the view: linear ones in rows
// outside the view, the nearest first, diameter callouts above the view in
// rows where their texts do not overlap, angles with their arcs at their
// vertices.
void PlaceDimensions(const std::vector<ViewDimension>& dimensions, const View& view, const ViewOnSheet& onSheet,
                     output::Sheet& sheet);

// A length in millimetres as a fabricator reads it ("6000", "152.5") and an
// angle in degrees ("45°"), to a tenth.
std::wstring LengthText(double mm);
std::wstring AngleText(double degrees);

}  // namespace drawing
