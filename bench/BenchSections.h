#pragma once
// Catalogue sections for the benchmarks: the shipped section catalogue, an
// even spread of its rolled sections, and a section's region built with the
// parametric section builders of the import.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "IFC/ProfileContours.h"
#include "gemkern/MbRegion.h"
#include "gemkern/SPtr.h"
#include "mardune/SectionCatalogue.h"
#include "res/Ferrolan_res.h"
#include "zkapi/host.h"

namespace bench {

using mardune::SectionRecord;
using mardune::SectionShape;

// The catalogue staged beside the plug-in.
inline const mardune::SectionCatalogue& Catalogue() {
  std::wstring error;
  static const auto catalogue = mardune::SectionCatalogue::OfModule(GetFerrolanResModule(), &error);
  if (!catalogue)
    throw std::runtime_error("the section catalogue beside the plug-in cannot be read: " + zkhost::ToUtf8(error));
  return *catalogue;
}

// Every section of the catalogue's standards of the given shapes (all but
// sheets when none are given), in catalogue order.
inline std::vector<const SectionRecord*> CatalogueSections(const std::vector<SectionShape>& shapes = {}) {
  std::vector<const SectionRecord*> sections;
  const auto& catalogue = Catalogue();
  for (const auto& standard : catalogue.Standards()) {
    const bool wanted = shapes.empty() ? standard.shape != SectionShape::Sheet
                                       : std::find(shapes.begin(), shapes.end(), standard.shape) != shapes.end();
    if (!wanted) continue;
    for (const std::wstring& designation : catalogue.Designations(standard.key))
      sections.push_back(catalogue.Find(standard.key, designation));
  }
  return sections;
}

// n sections spread evenly over the list (each taken several times when n is
// larger), so that a small n still holds every kind of section.
inline std::vector<const SectionRecord*> Spread(const std::vector<const SectionRecord*>& all, std::size_t n) {
  std::vector<const SectionRecord*> picked;
  if (all.empty()) return picked;
  for (std::size_t i = 0; i < n; ++i) picked.push_back(all[i * all.size() / n]);
  return picked;
}

// A dimension of the section in mm; 0 when it has none.
inline double Dimension(const SectionRecord& section, const wchar_t* key) {
  return section.Dimension(key).value_or(0.0);
}

inline SPtr<MbRegion> RegionOf(MbContour* outer) {
  if (!outer) return {};
  const SPtr<MbContour> held(outer);
  return SPtr<MbRegion>(new MbRegion({held}, true));
}

// The section's region from the parametric section builders, centred on its
// bounding rectangle. Sloped flanges are drawn at their mean thickness. Null
// for a sheet or sizes that make no section.
inline SPtr<MbRegion> BuildSectionRegion(const SectionRecord& section) {
  using namespace aecmath;
  const double h = Dimension(section, L"h"), b = Dimension(section, L"b"), c = Dimension(section, L"c");
  const double ts = Dimension(section, L"ts"), tg = Dimension(section, L"tg");
  const double r = Dimension(section, L"r"), r2 = Dimension(section, L"r2");
  switch (section.Shape()) {
    case SectionShape::IBeam:
      return RegionOf(createIShapeContour(ProfileIShapeDesc(b, h, ts, tg, r)));
    case SectionShape::Channel:
      return RegionOf(createUShapeContour(ProfileUShapeDesc(h, b, ts, tg, r, r2, 0.0)));
    case SectionShape::EqualAngle:
    case SectionShape::UnequalAngle:
      return RegionOf(createLShapeContour(ProfileLShapeDesc(b, c, tg, r, r2, 0.0)));
    case SectionShape::SquareHollow:
    case SectionShape::RectangularHollow:
      return SPtr<MbRegion>(
          createHollowRectangleShapeContour(ProfileHollowRectangleDesc(b, h, ts, std::max(r - ts, 0.0), r)));
    case SectionShape::RoundPipe:
      return SPtr<MbRegion>(createHollowCircleShapeContour(ProfileHollowCircleDesc(h / 2, ts)));
    case SectionShape::Sheet:
      break;
  }
  return {};
}

}  // namespace bench
