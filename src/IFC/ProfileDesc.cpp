/*
 * Gives the section descriptors their XML form and their dimension lookup, and makes starting
 * descriptors for the import kinds. Each class supplies a static layout: an element name, a list
 * of named members and a list of members ordered by dimension type. The shared template walks
 * these lists through member pointers, so save, load and GetSTDimensionValue contain no code for a
 * particular shape. The attribute names in the layouts are part of the saved format: renaming one
 * cuts load off from values stored under the old name.
 */
#include "IFC/ProfileDesc.h"

#include <pugixml.hpp>

#include "IFC/XmlText.h"

namespace aecmath {

// The type is used as an index into the layout's dimensions, so their entries must stand in the
// order of the enumerators. A type outside the list and an entry with no member both give 0, which
// a caller cannot tell from a real size of 0.
template <class Desc>
double ProfileDescText<Desc>::GetSTDimensionValue(STDimensionType type) const {
  const auto& dimensions = Desc::layout.dimensions;
  // The negative test comes first because the cast to size_t would turn a negative value into a
  // huge one.
  if (type < 0 || static_cast<std::size_t>(type) >= dimensions.size())
    return 0.0;
  const auto member = dimensions[static_cast<std::size_t>(type)];
  // The cast down to Desc is valid because each descriptor passes itself as the template argument
  // of its own base.
  return member ? static_cast<const Desc&>(*this).*member : 0.0;
}

// Parsing is finished before the first member is assigned, so a text that gives no element leaves
// the descriptor unchanged.
template <class Desc>
bool ProfileDescText<Desc>::load(const std::wstring& text) {
  pugi::xml_document doc;
  const pugi::xml_node element = xmltext::ParseFirstElement(text, doc);
  if (!element)
    return false;
  // The element's name is not checked: every member is read by its own name.
  for (const auto& field : Desc::layout.fields)
    static_cast<Desc&>(*this).*field.member = xmltext::ReadDouble(element, field.name);
  return true;
}

// Attributes come out in the order of the layout's fields; load finds them by name, so reordering
// the fields does not affect texts already saved.
template <class Desc>
void ProfileDescText<Desc>::save(std::wstring& text) const {
  pugi::xml_document doc;
  pugi::xml_node element = doc.append_child(Desc::layout.element);
  for (const auto& field : Desc::layout.fields)
    element.append_attribute(field.name).set_value(static_cast<const Desc&>(*this).*field.member);
  text = xmltext::PrintDocument(doc);
}

// The member bodies are in this source file, so other sources can link to them just for the
// classes instantiated here. A new descriptor class needs its own line.
template class ProfileDescText<ProfileRectangleDesc>;
template class ProfileDescText<ProfileHollowRectangleDesc>;
template class ProfileDescText<ProfileEllipseDesc>;
template class ProfileDescText<ProfileHollowCircleDesc>;
template class ProfileDescText<ProfileIShapeDesc>;
template class ProfileDescText<ProfileTShapeDesc>;
template class ProfileDescText<ProfileUShapeDesc>;
template class ProfileDescText<ProfileLShapeDesc>;
template class ProfileDescText<ProfileCShapeDesc>;

ProfileRectangleDesc::ProfileRectangleDesc(double width_, double height_) : width(width_), height(height_) {}

// The empty last list means that a rectangle answers 0 for any dimension type, although its width
// and height are saved and loaded.
const ProfileDescLayout<ProfileRectangleDesc> ProfileRectangleDesc::layout{
    "ProfileRectangleDesc",
    {{"width", &ProfileRectangleDesc::width}, {"height", &ProfileRectangleDesc::height}},
    {}};

ProfileHollowRectangleDesc::ProfileHollowRectangleDesc(double width_, double depth_, double wallThickness_,
                                                       double innerFilletRadius_, double outerFilletRadius_)
    : width(width_),
      depth(depth_),
      wallThickness(wallThickness_),
      innerFilletRadius(innerFilletRadius_),
      outerFilletRadius(outerFilletRadius_) {}

const ProfileDescLayout<ProfileHollowRectangleDesc> ProfileHollowRectangleDesc::layout{
    "ProfileHollowRectangleDesc",
    {{"depth", &ProfileHollowRectangleDesc::depth},
     {"width", &ProfileHollowRectangleDesc::width},
     {"wallThickness", &ProfileHollowRectangleDesc::wallThickness},
     {"innerFilletRadius", &ProfileHollowRectangleDesc::innerFilletRadius},
     {"outerFilletRadius", &ProfileHollowRectangleDesc::outerFilletRadius}},
    {&ProfileHollowRectangleDesc::depth, &ProfileHollowRectangleDesc::width,
     &ProfileHollowRectangleDesc::wallThickness, &ProfileHollowRectangleDesc::wallThickness,
     &ProfileHollowRectangleDesc::outerFilletRadius}};

ProfileEllipseDesc::ProfileEllipseDesc(double width_, double depth_) : width(width_), depth(depth_) {}

// Depth comes first and width second in the dimensions, the reverse of the fields. The null
// entries answer 0, as an ellipse has no thickness or fillet.
const ProfileDescLayout<ProfileEllipseDesc> ProfileEllipseDesc::layout{
    "ProfileEllipseDesc",
    {{"width", &ProfileEllipseDesc::width}, {"depth", &ProfileEllipseDesc::depth}},
    {&ProfileEllipseDesc::depth, &ProfileEllipseDesc::width, nullptr, nullptr, nullptr}};

ProfileHollowCircleDesc::ProfileHollowCircleDesc(double radius_, double wallThickness_)
    : radius(radius_), wallThickness(wallThickness_) {}

const ProfileDescLayout<ProfileHollowCircleDesc> ProfileHollowCircleDesc::layout{
    "ProfileHollowCircleDesc",
    {{"radius", &ProfileHollowCircleDesc::radius}, {"wallThickness", &ProfileHollowCircleDesc::wallThickness}},
    {nullptr, nullptr, nullptr, &ProfileHollowCircleDesc::wallThickness, nullptr}};

// A tube's height is its outer diameter, as a catalogue tube's is.
double ProfileHollowCircleDesc::GetSTDimensionValue(STDimensionType type) const {
  // Radius 150 gives a height of 300. Naming the base class sends the other types to the table
  // lookup instead of back into this override.
  return type == stdt_heigth ? 2.0 * radius : ProfileDescText::GetSTDimensionValue(type);
}

// Width comes before depth here, while the T, U, L and C constructors take depth first. All the
// parameters are doubles, so swapped arguments still compile.
ProfileIShapeDesc::ProfileIShapeDesc(double width_, double depth_, double webThickness_, double flangeThickness_,
                                     double filletRadius_, double flangeEdgeRadius_, double flangeSlope_)
    : width(width_),
      depth(depth_),
      webThickness(webThickness_),
      flangeThickness(flangeThickness_),
      filletRadius(filletRadius_),
      flangeEdgeRadius(flangeEdgeRadius_),
      flangeSlope(flangeSlope_) {}

// The two lists serve different readers: fields decide what is saved, dimensions what is looked up
// by type. The flange thickness precedes the web thickness in the second list, opposite to the
// first.
const ProfileDescLayout<ProfileIShapeDesc> ProfileIShapeDesc::layout{
    "ProfileIShapeDesc",
    {{"depth", &ProfileIShapeDesc::depth},
     {"width", &ProfileIShapeDesc::width},
     {"webThickness", &ProfileIShapeDesc::webThickness},
     {"flangeThickness", &ProfileIShapeDesc::flangeThickness},
     {"filletRadius", &ProfileIShapeDesc::filletRadius},
     {"flangeEdgeRadius", &ProfileIShapeDesc::flangeEdgeRadius},
     {"flangeSlope", &ProfileIShapeDesc::flangeSlope}},
    {&ProfileIShapeDesc::depth, &ProfileIShapeDesc::width, &ProfileIShapeDesc::flangeThickness,
     &ProfileIShapeDesc::webThickness, &ProfileIShapeDesc::filletRadius}};

// Slopes are angles in radians, since the contour builder compares them with half pi; 0 gives
// faces parallel to the section's axes.
ProfileTShapeDesc::ProfileTShapeDesc(double depth_, double flangeWidth_, double webThickness_,
                                     double flangeThickness_, double filletRadius_, double flangeEdgeRadius_,
                                     double webEdgeRadius_, double webSlope_, double flangeSlope_)
    : depth(depth_),
      flangeWidth(flangeWidth_),
      webThickness(webThickness_),
      flangeThickness(flangeThickness_),
      filletRadius(filletRadius_),
      flangeEdgeRadius(flangeEdgeRadius_),
      webEdgeRadius(webEdgeRadius_),
      webSlope(webSlope_),
      flangeSlope(flangeSlope_) {}

// The edge radii and both slopes appear in the fields alone, so they survive saving but cannot be
// asked for as dimensions.
const ProfileDescLayout<ProfileTShapeDesc> ProfileTShapeDesc::layout{
    "ProfileTShapeDesc",
    {{"depth", &ProfileTShapeDesc::depth},
     {"flangeWidth", &ProfileTShapeDesc::flangeWidth},
     {"webThickness", &ProfileTShapeDesc::webThickness},
     {"flangeThickness", &ProfileTShapeDesc::flangeThickness},
     {"filletRadius", &ProfileTShapeDesc::filletRadius},
     {"flangeEdgeRadius", &ProfileTShapeDesc::flangeEdgeRadius},
     {"webEdgeRadius", &ProfileTShapeDesc::webEdgeRadius},
     {"webSlope", &ProfileTShapeDesc::webSlope},
     {"flangeSlope", &ProfileTShapeDesc::flangeSlope}},
    {&ProfileTShapeDesc::depth, &ProfileTShapeDesc::flangeWidth, &ProfileTShapeDesc::flangeThickness,
     &ProfileTShapeDesc::webThickness, &ProfileTShapeDesc::filletRadius}};

// One edge radius serves the tips of both flanges, and one slope serves both inner faces, the
// lower being a reflection of the upper.
ProfileUShapeDesc::ProfileUShapeDesc(double depth_, double flangeWidth_, double webThickness_,
                                     double flangeThickness_, double filletRadius_, double edgeRadius_,
                                     double flangeSlope_)
    : depth(depth_),
      flangeWidth(flangeWidth_),
      webThickness(webThickness_),
      flangeThickness(flangeThickness_),
      filletRadius(filletRadius_),
      edgeRadius(edgeRadius_),
      flangeSlope(flangeSlope_) {}

const ProfileDescLayout<ProfileUShapeDesc> ProfileUShapeDesc::layout{
    "ProfileUShapeDesc",
    {{"depth", &ProfileUShapeDesc::depth},
     {"flangeWidth", &ProfileUShapeDesc::flangeWidth},
     {"webThickness", &ProfileUShapeDesc::webThickness},
     {"flangeThickness", &ProfileUShapeDesc::flangeThickness},
     {"filletRadius", &ProfileUShapeDesc::filletRadius},
     {"edgeRadius", &ProfileUShapeDesc::edgeRadius},
     {"flangeSlope", &ProfileUShapeDesc::flangeSlope}},
    {&ProfileUShapeDesc::depth, &ProfileUShapeDesc::flangeWidth, &ProfileUShapeDesc::flangeThickness,
     &ProfileUShapeDesc::webThickness, &ProfileUShapeDesc::filletRadius}};

// The legs share a single thickness, slope and edge radius; depth and width set their two lengths.
ProfileLShapeDesc::ProfileLShapeDesc(double depth_, double width_, double thickness_, double filletRadius_,
                                     double edgeRadius_, double legSlope_)
    : depth(depth_),
      width(width_),
      thickness(thickness_),
      filletRadius(filletRadius_),
      edgeRadius(edgeRadius_),
      legSlope(legSlope_) {}

// The thickness fills both thickness places of the dimensions, as it applies to either leg.
const ProfileDescLayout<ProfileLShapeDesc> ProfileLShapeDesc::layout{
    "ProfileLShapeDesc",
    {{"depth", &ProfileLShapeDesc::depth},
     {"width", &ProfileLShapeDesc::width},
     {"thickness", &ProfileLShapeDesc::thickness},
     {"filletRadius", &ProfileLShapeDesc::filletRadius},
     {"edgeRadius", &ProfileLShapeDesc::edgeRadius},
     {"legSlope", &ProfileLShapeDesc::legSlope}},
    {&ProfileLShapeDesc::depth, &ProfileLShapeDesc::width, &ProfileLShapeDesc::thickness,
     &ProfileLShapeDesc::thickness, &ProfileLShapeDesc::filletRadius}};

// The girth is the full height of a lip, wall included. The fillet radius belongs to the inner
// face; the outer face has no radius of its own, because the contour builder derives it by
// offsetting the inner one.
ProfileCShapeDesc::ProfileCShapeDesc(double depth_, double width_, double wallThickness_, double girth_,
                                     double internalFilletRadius_)
    : depth(depth_),
      width(width_),
      wallThickness(wallThickness_),
      girth(girth_),
      internalFilletRadius(internalFilletRadius_) {}

// The girth has no place among the dimensions and is reachable through the text form or the member
// itself.
const ProfileDescLayout<ProfileCShapeDesc> ProfileCShapeDesc::layout{
    "ProfileCShapeDesc",
    {{"depth", &ProfileCShapeDesc::depth},
     {"width", &ProfileCShapeDesc::width},
     {"wallThickness", &ProfileCShapeDesc::wallThickness},
     {"girth", &ProfileCShapeDesc::girth},
     {"internalFilletRadius", &ProfileCShapeDesc::internalFilletRadius}},
    {&ProfileCShapeDesc::depth, &ProfileCShapeDesc::width, &ProfileCShapeDesc::wallThickness,
     &ProfileCShapeDesc::wallThickness, &ProfileCShapeDesc::internalFilletRadius}};

}  // namespace aecmath

// Each call makes a new descriptor, so changing one does not touch another. The sizes pass the
// size checks of the matching contour builders, and the zero radii and slopes give sharp corners
// and straight faces.
IProfileDescPtr createDesc(ImportProfileType type) {
  using namespace aecmath;
  switch (type) {
    case ImportProfileType::ushape:
      // Depth 400, flange width 300, then web and flange thickness 100 each.
      return std::make_shared<ProfileUShapeDesc>(400, 300, 100, 100, 0, 0, 0);
    case ImportProfileType::ishape:
      // The same outer size as the U shape above, 300 wide and 400 deep, with the arguments in the
      // opposite order. The parameters left out take the defaults of the declaration.
      return std::make_shared<ProfileIShapeDesc>(300, 400, 100, 100, 0);
    case ImportProfileType::lshape:
      return std::make_shared<ProfileLShapeDesc>(300, 300, 100, 0, 0, 0);
    case ImportProfileType::tshape:
      return std::make_shared<ProfileTShapeDesc>(400, 300, 100, 100, 0, 0, 0, 0, 0);
    case ImportProfileType::cshape:
      // Wall 20 is below girth 50, and twice the girth, 100, is below depth 400, as the C shape's
      // contour requires.
      return std::make_shared<ProfileCShapeDesc>(400, 300, 20, 50, 0);
    // A circle has no descriptor class of its own: it is an ellipse with equal axes, here 300
    // across.
    case ImportProfileType::circle:
    case ImportProfileType::ellipse:
      return std::make_shared<ProfileEllipseDesc>(300, 300);
    case ImportProfileType::rectangle:
      return std::make_shared<ProfileRectangleDesc>(300, 300);
    case ImportProfileType::rectangleHollow:
      return std::make_shared<ProfileHollowRectangleDesc>(300, 300, 50, 0, 0);
    case ImportProfileType::circleHollow:
      // The first argument is a radius, so the tube is 300 across like the solid circle, with a
      // hole of radius 100.
      return std::make_shared<ProfileHollowCircleDesc>(150, 50);
    default:
      // Kinds not listed above, unknown among them, give an empty pointer, which the caller must
      // test before use.
      return {};
  }
}
