// Keys and typed values of the records of surface plates and belts.
#include "SheetRecord.h"

#include <cmath>
#include <sstream>

namespace mardune::sheetrecord {

// Returns string literals, so the pointer stays good for the whole run, unlike one taken from
// EndingKey.
const wchar_t* BorderKey(bool first) { return first ? L"borderFace1" : L"borderFace2"; }

// The key is made a std::wstring first because two plain pointers can't be added.
std::wstring EndingKey(bool first, const wchar_t* key) { return (first ? L"ending1." : L"ending2.") + std::wstring(key); }

VariableMap GetVariableMap(const IUserParameters& record, bool first) {
  const std::wstring names = msrecord::GetText(record, EndingKey(first, kEndingSizeNames).c_str());
  const std::vector<double> values = msrecord::GetDoubles(record, EndingKey(first, kEndingSizeValues).c_str());
  VariableMap map;
  std::wistringstream lines(names);
  std::wstring name;
  std::size_t index = 0;
  while (std::getline(lines, name)) {
    // One bad pair drops the whole map, since names and values are matched by position alone.
    if (index >= values.size() || name.empty() || !std::isfinite(values[index]))
      return {};
    map[name] = values[index++];
  }
  // Names "A" and "B" with values 10 and 20 end at index 2 and give both pairs; a third value
  // would leave index 2 against size 3 and give an empty map.
  return index == values.size() ? map : VariableMap();
}

void SetVariableMap(IUserParameters& record, bool first, const VariableMap& map) {
  std::wstring names;
  std::vector<double> values;
  for (const auto& [name, value] : map) {
    // A line break inside a name would read back as two names and shift the later values. Such an
    // entry is skipped whole, so both lists stay equally long.
    if (name.empty() || name.find(L'\n') != std::wstring::npos || !std::isfinite(value))
      continue;
    names += name + L"\n";
    values.push_back(value);
  }
  record.SetParam(EndingKey(first, kEndingSizeNames), names);
  record.SetParam(EndingKey(first, kEndingSizeValues), values);
}

Facets GetFacets(const IUserParameters& record) {
  const std::vector<MbCartPoint3D> points = GetPoints(record, kImportFacets);
  Facets facets;
  std::size_t at = 0;
  for (const double size : msrecord::GetDoubles(record, kImportFacetSizes)) {
    // The negated comparison also turns away NaN. The size is checked against the points left
    // before the cast, and since at never passes points.size(), the subtraction can't wrap.
    if (!(size >= 3.0) || size != std::floor(size) || size > static_cast<double>(points.size() - at)) return {};
    const auto count = static_cast<std::size_t>(size);
    facets.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(at),
                        points.begin() + static_cast<std::ptrdiff_t>(at + count));
    at += count;
  }
  // Seven points with sizes 4 and 3 give ranges 0 to 4 and 4 to 7; with size 4 alone, three points
  // are left over and nothing is returned.
  return at == points.size() ? facets : Facets();
}

// Each facet needs three points or more, or GetFacets will return none of them.
void SetFacets(IUserParameters& record, const Facets& facets) {
  std::vector<MbCartPoint3D> points;
  std::vector<double> sizes;
  for (const auto& facet : facets) {
    points.insert(points.end(), facet.begin(), facet.end());
    sizes.push_back(static_cast<double>(facet.size()));
  }
  SetPoints(record, kImportFacets, points);
  record.SetParam(kImportFacetSizes, sizes);
}

std::vector<MbCartPoint3D> GetPoints(const IUserParameters& record, const wchar_t* key) {
  const std::vector<double> values = msrecord::GetDoubles(record, key);
  if (values.size() % 3 != 0) return {};
  std::vector<MbCartPoint3D> points;
  for (std::size_t at = 0; at < values.size(); at += 3) points.emplace_back(values[at], values[at + 1], values[at + 2]);
  return points;
}

void SetPoints(IUserParameters& record, const wchar_t* key, const std::vector<MbCartPoint3D>& points) {
  std::vector<double> values;
  for (const MbCartPoint3D& p : points) values.insert(values.end(), {p.x, p.y, p.z});
  record.SetParam(key, values);
}

bool IsImported(const IUserParameters& record) {
  return record.GetParam(kImportFacets).has_value() || record.GetParam(kImportLine).has_value();
}

// TakeSectionOf skips these keys. A new key bound to an object's position has to be added here, or
// the brush will copy it; the ending keys are absent and so are copied. The last test, rfind from
// position 0, matches only a leading "property|".
bool IsPlaceKey(const std::wstring& key) {
  return key == kBaseFaces || key == kBaseFaceKeys || key == kImportFacets || key == kImportFacetSizes || key == kImportLine ||
         key == kImportNormal || key == BorderKey(true) || key == BorderKey(false) || key == kGapVertex ||
         key == kClosed || key == msrecord::kMassDensity || key == msrecord::kMassMaterial ||
         key.rfind(L"property|", 0) == 0;
}

}  // namespace mardune::sheetrecord
