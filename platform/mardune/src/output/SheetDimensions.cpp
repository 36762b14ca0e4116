// The picture of a drawing's dimension: what SVG and PDF draw and what a DXF
// dimension's block holds.
#include <algorithm>
#include <cmath>

#include "mardune/OutputSheet.h"

namespace output {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The gap between a part and an extension line, how far the extension line
// runs past the dimension line, and the text's distance from its line.
constexpr double kGap = 1.0, kOvershoot = 2.0, kTextGap = 1.0;
constexpr double kArcStep = 5.0 * kPi / 180.0;

MbVector Direction(const MbCartPoint& from, const MbCartPoint& to) { return (to - from).Normalized(); }

MbVector Turned(const MbVector& v) { return {-v.y, v.x}; }

double Degrees(const MbVector& v) { return std::atan2(v.y, v.x) * 180.0 / kPi; }

// An arrowhead whose tip is at 'tip', pointing along 'direction'.
SheetLine Arrow(const MbCartPoint& tip, const MbVector& direction) {
  const MbCartPoint base = tip - direction * kArrowLength;
  const MbVector side = Turned(direction) * (kArrowLength / 6.0);
  return SheetLine{LineStyle::Thin, {tip, base + side, base - side}, true, true};
}

SheetLine Thin(std::vector<MbCartPoint> points) { return SheetLine{LineStyle::Thin, std::move(points), false, false}; }

SheetText DimensionText(const MbCartPoint& at, std::wstring text, double angle) {
  SheetText sheetText;
  sheetText.at = at;
  sheetText.height = kDimensionTextHeight;
  sheetText.text = std::move(text);
  sheetText.centred = true;
  sheetText.angle = angle;
  return sheetText;
}

// The extension line from a measured point to beyond its foot on the
// dimension line; none when the point lies on that line.
void AddExtension(const MbCartPoint& point, const MbCartPoint& foot, DimensionPicture& picture) {
  const MbVector out = foot - point;
  if (out.Length() <= kGap) return;
  const MbVector unit = out.Normalized();
  picture.lines.push_back(Thin({point + unit * kGap, foot + unit * kOvershoot}));
}

DimensionPicture LinearPicture(const SheetDimension& d) {
  DimensionPicture picture;
  const MbVector along = d.along.Normalized(), normal = Turned(along);
  const MbCartPoint footA = d.a + normal * ((d.at - d.a) * normal);
  const MbCartPoint footB = d.b + normal * ((d.at - d.b) * normal);
  AddExtension(d.a, footA, picture);
  AddExtension(d.b, footB, picture);
  const double length = footA.DistanceToPoint(footB);
  const MbVector outward = length > 0 ? Direction(footB, footA) : along * -1.0;
  if (length >= 2.0 * kArrowLength) {
    picture.lines.push_back(Thin({footA, footB}));
    picture.lines.push_back(Arrow(footA, outward));
    picture.lines.push_back(Arrow(footB, -outward));
  } else {
    // Too short for the arrows between the lines: they point in from outside.
    const double tail = kArrowLength + 1.0;
    picture.lines.push_back(Thin({footA + outward * tail, footB - outward * tail}));
    picture.lines.push_back(Arrow(footA, -outward));
    picture.lines.push_back(Arrow(footB, outward));
  }
  const MbCartPoint middle = footA + (footB - footA) * 0.5;
  // The text stands on the side the normal points to, read from below or
  // from the right.
  picture.text = DimensionText(middle + normal * kTextGap, d.text, Degrees(along));
  return picture;
}

DimensionPicture DiameterPicture(const SheetDimension& d) {
  DimensionPicture picture;
  const double width = TextWidth(d.text, kDimensionTextHeight) + 1.0;
  const double side = d.at.x >= d.b.x ? 1.0 : -1.0;
  const MbCartPoint end = d.at + MbVector(side * width, 0.0);
  picture.lines.push_back(Thin({d.b, d.at, end}));
  if (d.b.DistanceToPoint(d.at) > 0) picture.lines.push_back(Arrow(d.b, Direction(d.at, d.b)));
  picture.text = DimensionText(d.at + (end - d.at) * 0.5 + MbVector(0.0, kTextGap), d.text, 0.0);
  return picture;
}

DimensionPicture AnglePicture(const SheetDimension& d) {
  DimensionPicture picture;
  const double radius = d.centre.DistanceToPoint(d.at);
  const MbVector legA = Direction(d.centre, d.a), legB = Direction(d.centre, d.b);
  for (const MbVector& leg : {legA, legB}) picture.lines.push_back(Thin({d.centre, d.centre + leg * (radius + kGap)}));
  // The arc from leg a to leg b the short way round.
  const double start = std::atan2(legA.y, legA.x);
  double sweep = std::atan2(legB.y, legB.x) - start;
  while (sweep > kPi) sweep -= 2 * kPi;
  while (sweep < -kPi) sweep += 2 * kPi;
  const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / kArcStep)));
  std::vector<MbCartPoint> arc;
  for (int i = 0; i <= steps; ++i) {
    const double angle = start + sweep * i / steps;
    arc.push_back(d.centre + MbVector(std::cos(angle), std::sin(angle)) * radius);
  }
  const double turn = sweep >= 0 ? 1.0 : -1.0;
  picture.lines.push_back(Arrow(arc.front(), Turned(legA) * -turn));
  picture.lines.push_back(Arrow(arc.back(), Turned(legB) * turn));
  picture.lines.push_back(Thin(std::move(arc)));
  const double middle = start + sweep / 2;
  const MbVector bisector(std::cos(middle), std::sin(middle));
  const MbCartPoint centre = d.centre + bisector * (radius + kTextGap + kDimensionTextHeight);
  picture.text = DimensionText(centre - MbVector(0.0, kDimensionTextHeight / 2), d.text, 0.0);
  return picture;
}

}  // namespace

double TextWidth(const std::wstring& text, double height) {
  // The writers set their font at 1.4 times the height; a figure of it is
  // 0.64 of that wide.
  return 0.9 * height * static_cast<double>(text.size());
}

DimensionPicture PictureOf(const SheetDimension& dimension) {
  switch (dimension.kind) {
    case DimensionKind::Linear: return LinearPicture(dimension);
    case DimensionKind::Diameter: return DiameterPicture(dimension);
    case DimensionKind::Angle: return AnglePicture(dimension);
  }
  return {};
}

}  // namespace output
