// The reader of hull XML exports: any input is read or refused whole. A
// refused file leaves the records as they were; a read one gives records
// whose placements and contours are finite, and whose outlines are told
// apart with sizes inside their box.
#include <algorithm>
#include <cmath>

#include "FuzzSupport.h"
#include "import/HullSections.h"
#include "import/HullXmlReader.h"

namespace {

bool Finite(const MbCartPoint3D& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Finite(const MbVector3D& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Finite(const std::vector<SPtr<MbContour>>& contours) {
  for (const auto& contour : contours)
    for (std::size_t i = 0; contour && i < contour->GetSegmentsCount(); ++i) {
      const MbCartPoint p = contour->GetSegment(i)->PointOn(contour->GetSegment(i)->GetTMin());
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
  return true;
}

// The sizes read from an outline: finite, none below 0, the thicknesses and
// the root radius within the outline's box.
bool SizesInsideTheBox(const std::vector<SPtr<MbContour>>& contours) {
  if (contours.empty() || !contours.front()) return true;
  const hullxml::SectionSizes sizes = hullxml::DescribeSection(*contours.front());
  const double largest = std::max(sizes.height, sizes.width) + 1e-6;
  const auto inside = [largest](double size) { return std::isfinite(size) && size >= 0.0 && size <= largest; };
  return std::isfinite(sizes.height) && std::isfinite(sizes.width) && inside(sizes.webThickness) &&
         inside(sizes.flangeThickness) && inside(sizes.rootRadius);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  ObjsData objects;
  OperationsData cuts;
  std::wstring error;
  if (!hullxml::ReadHullXml(fuzz::Bytes(data, size), L"fuzz.xml", objects, cuts, error)) {
    if (!objects.empty() || !cuts.empty()) fuzz::Broken("a refused file left records");
    if (error.empty()) fuzz::Broken("a refused file has no reason");
    return 0;
  }
  for (const auto& [panel, records] : objects)
    for (const auto& [key, record] : records) {
      const MbPlacement3D& place = record.m_place;
      if (!Finite(place.GetOrigin()) || !Finite(place.GetAxisX()) || !Finite(place.GetAxisY()) ||
          !Finite(place.GetAxisZ()) || !Finite(record.m_extrudedDir) || !std::isfinite(record.m_length))
        fuzz::Broken("a record has a placement that is not finite");
      if (!Finite(record.m_sectionContours)) fuzz::Broken("a record has a contour that is not finite");
      if (!SizesInsideTheBox(record.m_sectionContours)) fuzz::Broken("an outline's sizes lie outside its box");
    }
  for (const auto& [panel, records] : cuts)
    for (const auto& [id, record] : records)
      if (!Finite(record.m_sectionContours)) fuzz::Broken("a cut-out has a contour that is not finite");
  return 0;
}
