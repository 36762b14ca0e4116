// Hull stiffener sections told by their outline: the shapes that have an NC
// kind, with their sizes, and outlines that look like one but are not.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "import/HullSections.h"
#include "mardune/ImportXml.h"

namespace {

using hullxml::SectionShape;

// An outline as the export gives it: "U V" start, then "U V" or "U V A"
// (an arc of that amplitude) for each segment.
hullxml::SectionSizes Describe(const std::string& nodes) {
  std::string xml = "<Crossection>";
  std::size_t at = 0;
  bool first = true;
  while (at < nodes.size()) {
    const std::size_t end = nodes.find(';', at);
    const std::string node = nodes.substr(at, end == std::string::npos ? std::string::npos : end - at);
    double u = 0, v = 0, amplitude = 0;
    const int read = std::sscanf(node.c_str(), "%lf %lf %lf", &u, &v, &amplitude);
    const std::string point = "U=\"" + std::to_string(u) + "\" V=\"" + std::to_string(v) + "\"";
    if (first)
      xml += "<StartPoint2d " + point + "/>";
    else
      xml += "<Segment2d><Node2d " + point + "/>" +
             (read == 3 ? "<Amplitude2d>" + std::to_string(amplitude) + "</Amplitude2d>" : "") + "</Segment2d>";
    first = false;
    at = end == std::string::npos ? nodes.size() : end + 1;
  }
  xml += "</Crossection>";
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  SPtr<MbContour> outline(new MbContour());
  EXPECT_TRUE(import_xml::getSectionData(doc.first_child(), true, outline)) << nodes;
  return hullxml::DescribeSection(*outline);
}

TEST(HullSections, OutlinesGiveTheirShapeAndSizes) {
  using hullxml::BoxSide;
  struct Case {
    const char* name;
    const char* nodes;
    SectionShape shape;
    double height, width, web, flange, radius;
    bool flangeOnTop, webOnLeft;
    BoxSide flatSide;  // other outlines (bulb flats among them)
  } const cases[] = {
      {"flat bar", "0 0;10 0;10 120;0 120;0 0", SectionShape::flatBar, 120, 10, 10, 0, 0, false, false, BoxSide::none},
      {"angle, flange to the right", "0 0;7 0;7 91;75 91;75 100;0 100;0 0", SectionShape::angle, 100, 75, 7, 9, 0, true,
       true, BoxSide::none},
      {"angle upside down, web on the right", "0 0;75 0;75 100;68 100;68 9;0 9;0 0", SectionShape::angle, 100, 75, 7,
       9, 0, false, false, BoxSide::none},
      {"T-bar", "46 0;54 0;54 188;100 188;100 200;0 200;0 188;46 188;46 0", SectionShape::tBar, 200, 100, 8, 12, 0,
       true, false, BoxSide::none},
      {"bulb flat, bulb to the right", "0 0;10 0;10 176;10 200 -12;0 200;0 0", SectionShape::other, 200, 22, 10, 0,
       0, false, true, BoxSide::left},
      {"bulb flat, bulb to the left", "12 0;22 0;22 200;12 200;12 176 -12;12 0", SectionShape::other, 200, 22, 10,
       0, 0, false, false, BoxSide::right},
      // Six sides, one of them at a slant: no angle; a web of 7 stands on the foot.
      {"slanted six sides", "0 0;7 0;7 91;75 95;75 100;0 100;0 0", SectionShape::other, 100, 75, 7, 0, 0, false,
       false, BoxSide::left},
      // The web meets the flange in a round of R5 (an arc of 90 degrees, its height given to four decimals):
      // the sizes are the sharp angle's.
      {"angle with a root radius", "0 0;7 0;7 86;12 91 1.4645;75 91;75 100;0 100;0 0", SectionShape::angle, 100, 75,
       7, 9, 5, true, true, BoxSide::none},
      // Root radii of R10 and toe radii of R4 at the flange's tips, the flange at the foot.
      {"T-bar upside down with root and toe radii",
       "0 0;100 0;100 8;96 12 -1.171573;60 12;50 22 2.928932;50 200;42 200;42 22;32 12 2.928932;4 12;0 8 "
       "-1.171573;0 0",
       SectionShape::tBar, 200, 100, 8, 12, 10, false, false, BoxSide::none},
      // An arc (its top 5 above the corners) on a web of 10, but no foot narrower than the outline.
      {"rounded bar", "0 0;10 0;10 200;0 200 -5;0 0", SectionShape::other, 205, 10, 10, 0, 0, false, false,
       BoxSide::left},
      // A channel open downwards: two inner corners at one height but no web between them; a leg of 8
      // stands on the foot, the top is the longest flat side.
      {"channel", "0 0;8 0;8 44;92 44;92 0;100 0;100 50;0 50;0 0", SectionShape::other, 50, 100, 8, 0, 0, false,
       false, BoxSide::top},
      // A trapezoid: its foot (15) is its thickness and its longest flat side.
      {"trapezoid", "0 0;15 0;12 150;3 150;0 0", SectionShape::other, 150, 15, 15, 0, 0, false, false,
       BoxSide::bottom},
      // A flange on a foot as wide as itself: no web stands on it.
      {"channel open to the right", "0 0;50 0;50 8;8 8;8 92;50 92;50 100;0 100;0 0", SectionShape::other, 100, 50,
       0, 0, 0, false, false, BoxSide::left},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const hullxml::SectionSizes sizes = Describe(c.nodes);
    EXPECT_EQ(sizes.shape, c.shape);
    EXPECT_NEAR(sizes.height, c.height, 1e-6);
    EXPECT_NEAR(sizes.width, c.width, 1e-6);
    EXPECT_NEAR(sizes.webThickness, c.web, 1e-6);
    EXPECT_NEAR(sizes.flangeThickness, c.flange, 1e-6);
    EXPECT_NEAR(sizes.rootRadius, c.radius, 1e-3);  // an arc given by a rounded height
    EXPECT_EQ(sizes.flatSide, c.flatSide);
    if (c.shape == SectionShape::angle || c.shape == SectionShape::tBar) EXPECT_EQ(sizes.flangeOnTop, c.flangeOnTop);
    if (c.shape == SectionShape::angle) EXPECT_EQ(sizes.webOnLeft, c.webOnLeft);
  }
}

}  // namespace
