#include "mardune/ShapeContourBuilder.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>

#include "gemkern/MbArc.h"
#include "gemkern/MbRect.h"

namespace {

// The size names a dimension goes by in the different standards.
struct SizeKey {
  const wchar_t* label;  // for messages
  std::initializer_list<const wchar_t*> names;
};

const SizeKey kHeight{L"height", {L"Высота", L"Высота двутавра", L"Наружный диаметр"}};
const SizeKey kWidth{L"width", {L"Ширина полки", L"Ширина", L"Ширина большей полки"}};
const SizeKey kOtherLeg{L"second leg", {L"Ширина второй полки", L"Ширина меньшей полки"}};
const SizeKey kWall{L"wall thickness", {L"Толщина стенки", L"Толщина листа"}};
const SizeKey kFlange{L"flange thickness", {L"Толщина полки", L"Средняя толщина полки"}};
const SizeKey kRadius{L"inner radius", {L"Радиус внутреннего закругления", L"Радиус сопряжения"}};
// A hollow section's outer corners.
const SizeKey kOuterRadius{L"outer radius", {L"Наружный радиус закругления"}};
const SizeKey kEdgeRadius{L"edge radius", {L"Радиус закругления полки", L"Радиус закругления полок"}};
// Slope of the inner faces of sloped flanges, in percent (12 for 12 %).
const SizeKey kFlangeSlope{L"flange slope", {L"Уклон внутренних граней полок"}};

// The names a size is looked up by, for a message: "Высота" or "Ширина".
std::wstring NamesOf(const SizeKey& key) {
  std::wstring names;
  std::size_t left = key.names.size();
  for (const wchar_t* name : key.names) {
    names += std::wstring(L"\"") + name + L"\"";
    --left;
    if (left > 1) names += L", ";
    else if (left == 1) names += L" or ";
  }
  return names;
}

class Sizes {
public:
  Sizes(const MapSizes& sizes, std::wstring& error) : m_sizes(sizes), m_error(error) {}

  // A size that must be there and positive.
  double Required(const SizeKey& key) {
    const auto found = Find(key);
    if (!found)
      Fail(std::wstring(L"the ") + key.label + L" is missing (no size named " + NamesOf(key) + L")");
    else if (!(found->second > 0.0) || !std::isfinite(found->second))
      Fail(Named(key, *found) + L" is not a positive number");
    return found ? found->second : 0.0;
  }
  // A radius: 0 when absent; never negative.
  double Optional(const SizeKey& key) {
    const auto found = Find(key);
    if (found && (!(found->second >= 0.0) || !std::isfinite(found->second)))
      Fail(Named(key, *found) + L" is not a number of zero or more");
    return found ? found->second : 0.0;
  }
  void Check(bool condition, const std::wstring& reason) {
    if (!condition)
      Fail(reason);
  }
  bool Ok() const { return m_error.empty(); }
  // The size as a message names it: `the flange thickness "tg" -5`.
  std::wstring Describe(const SizeKey& key) const {
    const auto found = Find(key);
    return found ? Named(key, *found) : std::wstring(L"the ") + key.label;
  }

private:
  using Entry = std::pair<std::wstring, double>;
  std::optional<Entry> Find(const SizeKey& key) const {
    for (const wchar_t* name : key.names)
      if (const auto it = m_sizes.find(name); it != m_sizes.end())
        return *it;
    return std::nullopt;
  }
  static std::wstring Named(const SizeKey& key, const Entry& entry) {
    std::wostringstream text;
    text << L"the " << key.label << L" \"" << entry.first << L"\" " << entry.second;
    return text.str();
  }
  void Fail(const std::wstring& reason) {
    if (m_error.empty())
      m_error = reason;
  }

  const MapSizes& m_sizes;
  std::wstring& m_error;
};

// A corner of a polygon and the radius it is rounded with (0: sharp).
struct Corner {
  double x;
  double y;
  double radius = 0.0;
  const SizeKey* radiusKey = nullptr;  // the size the radius is, for messages
};

// The closed polygon through the corners, each corner rounded with its radius.
SPtr<MbContour> RoundedPolygon(const std::vector<Corner>& corners, std::wstring& error) {
  std::vector<MbCartPoint> points;
  for (const Corner& corner : corners)
    points.emplace_back(corner.x, corner.y);
  SPtr<MbContour> contour(new MbContour);
  if (!contour->InitByPoints(points, true) || contour->GetSegmentsCount() != corners.size()) {
    error = L"the section's corners do not make a polygon";
    return {};
  }
  // Corner k lies between segment k-1 and segment k; 'segment' follows the
  // segment before the next corner as arcs are inserted.
  std::ptrdiff_t segment = 0;
  for (std::size_t k = 1; k <= corners.size(); ++k, ++segment) {
    const double radius = corners[k % corners.size()].radius;
    if (radius > 0.0 && !contour->FilletTwoSegments(segment, radius)) {
      const SizeKey* key = corners[k % corners.size()].radiusKey;
      std::wostringstream text;
      text << L"the " << (key ? key->label : L"corner radius") << L" " << radius << L" does not fit its corner";
      error = text.str();
      return {};
    }
  }
  return contour;
}

SPtr<MbContour> Rectangle(double width, double height, double radius, std::wstring& error,
                          const SizeKey* radiusKey = nullptr) {
  const double w = width / 2, h = height / 2;
  return RoundedPolygon(
      {{-w, -h, radius, radiusKey}, {w, -h, radius, radiusKey}, {w, h, radius, radiusKey}, {-w, h, radius, radiusKey}},
      error);
}

SPtr<MbContour> Circle(double radius) {
  return SPtr<MbContour>(new MbContour(MbArc(MbCartPoint(0.0, 0.0), radius), true));
}

// Vertical leg on the left (height = leg b), horizontal leg at the bottom
// (width = leg c); the inner corner takes r, the two leg ends r2.
bool Angle(Sizes& sizes, bool equalLegs, MbContourPtrList& contours, std::wstring& error) {
  const double b = sizes.Required(kWidth);
  const double c = equalLegs ? b : sizes.Required(kOtherLeg);
  const double t = sizes.Required(kFlange);
  const double r = sizes.Optional(kRadius), r2 = sizes.Optional(kEdgeRadius);
  sizes.Check(t < std::min(b, c), sizes.Describe(kFlange) + L" does not fit the legs");
  if (!sizes.Ok())
    return false;
  const double w = c / 2, h = b / 2;
  contours.push_back(RoundedPolygon(
      {{-w, -h}, {w, -h}, {w, t - h, r2, &kEdgeRadius}, {t - w, t - h, r, &kRadius}, {t - w, h, r2, &kEdgeRadius}, {-w, h}}, error));
  return contours.back() != nullptr;
}

// The sizes of a section with a web and flanges (I-beams and channels).
// Sloped flanges have their mean thickness t at the middle of the flange's
// overhang (from the web face to the flange end), as the standards measure
// it; they are thicker at the root and thinner at the end by the slope.
struct Flanged {
  double w, h;          // half the width and height
  double web;           // web thickness
  double root, tip;     // flange thickness at the web face and at the flange end
  double r, r2;         // web-to-flange and flange-end radii
};

std::optional<Flanged> FlangedSizes(Sizes& sizes, bool channel) {
  const double height = sizes.Required(kHeight), width = sizes.Required(kWidth);
  const double web = sizes.Required(kWall), t = sizes.Required(kFlange);
  const double r = sizes.Optional(kRadius), r2 = sizes.Optional(kEdgeRadius);
  const double slope = sizes.Optional(kFlangeSlope) / 100.0;
  // A channel's flange reaches over the whole width beside the web, an
  // I-beam's over half of it on either side.
  const double overhang = channel ? width - web : (width - web) / 2;
  const double change = slope * overhang / 2;
  sizes.Check(web < width, sizes.Describe(kWall) + L" is wider than the flanges");
  sizes.Check(t - change > 0.0, L"the flange slope leaves no flange at its end");
  sizes.Check(2 * (t + change) < height, L"the flanges do not fit the section's height");
  if (!sizes.Ok())
    return std::nullopt;
  return Flanged{width / 2, height / 2, web, t + change, t - change, r, r2};
}

// Flanges at top and bottom, web in the middle; the web-to-flange corners
// take r, the flange ends r2.
bool IBeam(Sizes& sizes, MbContourPtrList& contours, std::wstring& error) {
  const std::optional<Flanged> f = FlangedSizes(sizes, false);
  if (!f)
    return false;
  const double w = f->w, h = f->h, root = f->root, tip = f->tip, s = f->web / 2, r = f->r, r2 = f->r2;
  contours.push_back(RoundedPolygon({{-w, -h},
                                     {w, -h},
                                     {w, tip - h, r2, &kEdgeRadius},
                                     {s, root - h, r, &kRadius},
                                     {s, h - root, r, &kRadius},
                                     {w, h - tip, r2, &kEdgeRadius},
                                     {w, h},
                                     {-w, h},
                                     {-w, h - tip, r2, &kEdgeRadius},
                                     {-s, h - root, r, &kRadius},
                                     {-s, root - h, r, &kRadius},
                                     {-w, tip - h, r2, &kEdgeRadius}},
                                    error));
  return contours.back() != nullptr;
}

// Web on the left, flanges to the right.
bool Channel(Sizes& sizes, MbContourPtrList& contours, std::wstring& error) {
  const std::optional<Flanged> f = FlangedSizes(sizes, true);
  if (!f)
    return false;
  const double w = f->w, h = f->h, root = f->root, tip = f->tip, inner = f->web - f->w, r = f->r, r2 = f->r2;
  contours.push_back(RoundedPolygon({{-w, -h},
                                     {w, -h},
                                     {w, tip - h, r2, &kEdgeRadius},
                                     {inner, root - h, r, &kRadius},
                                     {inner, h - root, r, &kRadius},
                                     {w, h - tip, r2, &kEdgeRadius},
                                     {w, h},
                                     {-w, h}},
                                    error));
  return contours.back() != nullptr;
}

// Outer corners take the radius r, inner corners r - t (sharp when that is
// not above zero).
bool HollowRectangle(Sizes& sizes, MbContourPtrList& contours, std::wstring& error) {
  const double height = sizes.Required(kHeight), width = sizes.Required(kWidth);
  const double t = sizes.Required(kWall), r = sizes.Optional(kOuterRadius);
  sizes.Check(2 * t < std::min(width, height), sizes.Describe(kWall) + L" does not fit the section");
  sizes.Check(2 * r <= std::min(width, height), sizes.Describe(kOuterRadius) + L" does not fit the section");
  if (!sizes.Ok())
    return false;
  SPtr<MbContour> outer = Rectangle(width, height, r, error, &kOuterRadius);
  SPtr<MbContour> inner = outer ? Rectangle(width - 2 * t, height - 2 * t, std::max(r - t, 0.0), error) : nullptr;
  if (!inner)
    return false;
  inner->Inverse();
  contours = {outer, inner};
  return true;
}

bool Pipe(Sizes& sizes, MbContourPtrList& contours) {
  const double diameter = sizes.Required(kHeight), t = sizes.Required(kWall);
  sizes.Check(2 * t < diameter, sizes.Describe(kWall) + L" does not fit the pipe");
  if (!sizes.Ok())
    return false;
  SPtr<MbContour> inner = Circle(diameter / 2 - t);
  inner->Inverse();
  contours = {Circle(diameter / 2), inner};
  return true;
}

using TemplateBuilder = std::function<bool(Sizes&, MbContourPtrList&, std::wstring&)>;

const std::vector<std::pair<std::wstring, TemplateBuilder>>& Templates() {
  static const std::vector<std::pair<std::wstring, TemplateBuilder>> templates{
      {L"L", [](Sizes& s, MbContourPtrList& c, std::wstring& e) { return Angle(s, true, c, e); }},
      {L"LU", [](Sizes& s, MbContourPtrList& c, std::wstring& e) { return Angle(s, false, c, e); }},
      {L"I", IBeam},
      {L"U", Channel},
      {L"RECPH", HollowRectangle},
      {L"RPH", [](Sizes& s, MbContourPtrList& c, std::wstring&) { return Pipe(s, c); }},
  };
  return templates;
}

// The straight segments of the outer contour that lie on a side of its
// bounding rectangle.
NamedFaces NameFaces(const MbContour& outer) {
  MbRect box;
  outer.AddYourGabaritTo(box);
  const double eps = 1e-9 * std::max(box.GetWidth(), box.GetHeight());
  const std::pair<const wchar_t*, std::function<bool(const MbCartPoint&)>> sides[] = {
      {L"bottom", [&](const MbCartPoint& p) { return std::fabs(p.y - box.bottom) <= eps; }},
      {L"top", [&](const MbCartPoint& p) { return std::fabs(p.y - box.top) <= eps; }},
      {L"left", [&](const MbCartPoint& p) { return std::fabs(p.x - box.left) <= eps; }},
      {L"right", [&](const MbCartPoint& p) { return std::fabs(p.x - box.right) <= eps; }},
  };
  NamedFaces faces;
  for (std::size_t i = 0; i < outer.GetSegmentsCount(); ++i) {
    const MbCurve& segment = *outer.GetSegment(i);
    if (!segment.IsStraight())
      continue;
    const MbCartPoint a = segment.PointOn(segment.GetTMin()), b = segment.PointOn(segment.GetTMax());
    for (const auto& [name, onSide] : sides)
      if (onSide(a) && onSide(b))
        faces[name].push_back(i);
  }
  return faces;
}

}  // namespace

namespace ShapeContourBuilder {

std::vector<std::wstring> TemplateNames() {
  std::vector<std::wstring> names;
  for (const auto& entry : Templates())
    names.push_back(entry.first);
  return names;
}

bool CalcShapeContour(ContourBuilderApp /*app*/, const std::wstring& templateName, const MapSizes& sizes,
                      MbContourPtrList& contours, NamedFaces& faces, std::wstring* error) {
  contours.clear();
  faces.clear();
  std::wstring reason;
  bool built = false;
  for (const auto& [name, builder] : Templates()) {
    if (name == templateName) {
      Sizes checked(sizes, reason);
      built = builder(checked, contours, reason);
    }
  }
  if (!built && reason.empty())
    reason = L"no section template \"" + templateName + L"\"";
  if (!built) {
    contours.clear();
    if (error)
      *error = reason;
    return false;
  }
  faces = NameFaces(*contours.front());
  return true;
}

}  // namespace ShapeContourBuilder
