#pragma once
// The shapes of hull stiffener sections. A hull export gives a stiffener's
// section only as its outline (the bar shape's cross-section: U across the
// web, V up the web from the plate); what kind of bar it is and the sizes
// the production output needs are read from that outline.
#include "gemkern/MbContour.h"

namespace hullxml {

enum class SectionShape {
  other,     // none of the shapes below: a special section
  flatBar,   // a rectangle
  angle,     // a web and a flange to one side of it: six sides along U and V, the corners may be rounded
  tBar,      // a web and a flange to both sides of it: eight sides along U and V, the corners may be rounded
};

// A side of the outline's box.
enum class BoxSide { none, top, right, left, bottom };

struct SectionSizes {
  SectionShape shape = SectionShape::other;
  double height = 0.0;           // along V
  double width = 0.0;            // along U
  double webThickness = 0.0;     // a flat bar's: its width; another outline's (a bulb flat's): the foot its web
                                 // stands on (0 when no web stands on a foot)
  double flangeThickness = 0.0;  // angles and T-bars
  double rootRadius = 0.0;       // angles and T-bars: the round where the web meets the flange (0: a sharp corner)
  bool flangeOnTop = false;      // angles and T-bars: the flange at the top of the web (else at its foot)
  bool webOnLeft = false;        // angles: the web's outer side at the least U
  // Other outlines (bulb flats among them): the side of the box that the outline's
  // longest straight side lies on (none when no straight side lies on it).
  BoxSide flatSide = BoxSide::none;
};

// The shape and sizes of a section outline; shape `other` (with the outline's
// height and width) for anything else.
SectionSizes DescribeSection(const MbContour& outline);

}  // namespace hullxml
