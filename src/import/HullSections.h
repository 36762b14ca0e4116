#pragma once
// The shapes of hull stiffener sections. A hull export gives a stiffener's
// section only as its outline (the bar shape's cross-section: U across the
// web, V up the web from the plate); what kind of bar it is and the sizes
// the production output needs are read from that outline.
#include "gemkern/MbContour.h"

namespace hullxml {

enum class SectionShape {
  other,     // none of the shapes below
  flatBar,   // a rectangle
  angle,     // a web and a flange to one side of it: six straight sides, square to each other
  tBar,      // a web and a flange to both sides of it: eight straight sides, square to each other
  bulbFlat,  // a web standing on a straight foot, thickened at its top by arcs (no flange along its top)
};

struct SectionSizes {
  SectionShape shape = SectionShape::other;
  double height = 0.0;           // along V
  double width = 0.0;            // along U
  double webThickness = 0.0;     // a flat bar's: its width; a bulb flat's: its foot
  double flangeThickness = 0.0;  // angles and T-bars
  bool flangeOnTop = false;      // angles and T-bars: the flange at the top of the web (else at its foot)
  bool webOnLeft = false;        // angles and bulb flats: the web's flat outer side at the least U
};

// The shape and sizes of a section outline; shape `other` (with the outline's
// height and width) for anything else.
SectionSizes DescribeSection(const MbContour& outline);

}  // namespace hullxml
