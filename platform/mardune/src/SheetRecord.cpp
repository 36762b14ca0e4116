// Keys and typed values of the records of surface plates and belts.
#include "SheetRecord.h"

#include <cmath>
#include <sstream>

namespace mardune::sheetrecord {

const wchar_t* BorderKey(bool first) { return first ? L"borderFace1" : L"borderFace2"; }

// The key of one of the two endings: the first ending and the key "x" give "ending1.x".
std::wstring EndingKey(bool first, const wchar_t* key) { return (first ? L"ending1." : L"ending2.") + std::wstring(key); }

// Rebuilds the map from two parallel lists, the names one a line and the values in the same order.
VariableMap GetVariableMap(const IUserParameters& record, bool first) {
  const std::wstring names = msrecord::GetText(record, EndingKey(first, kEndingSizeNames).c_str());
  const std::vector<double> values = msrecord::GetDoubles(record, EndingKey(first, kEndingSizeValues).c_str());
  VariableMap map;
  std::wistringstream lines(names);
  std::wstring name;
  std::size_t index = 0;
  while (std::getline(lines, name)) {
    // One bad pair empties the whole result, since the pairs after it could no longer be trusted
    // to match.
    if (index >= values.size() || name.empty() || !std::isfinite(values[index]))
      return {};
    map[name] = values[index++];
  }
  // Values left over count as a mismatch too: two names with three values give an empty map.
  return index == values.size() ? map : VariableMap();
}

void SetVariableMap(IUserParameters& record, bool first, const VariableMap& map) {
  std::wstring names;
  std::vector<double> values;
  for (const auto& [name, value] : map) {
    // Leaves out what GetVariableMap() could not read back; a line break in a name would shift the
    // pairs after it.
    if (name.empty() || name.find(L'\n') != std::wstring::npos || !std::isfinite(value))
      continue;
    names += name + L"\n";
    values.push_back(value);
  }
  record.SetParam(EndingKey(first, kEndingSizeNames), names);
  record.SetParam(EndingKey(first, kEndingSizeValues), values);
}

bool IsPlaceKey(const std::wstring& key) {
  // The last test is for a prefix: rfind from position 0 can match only at the start.
  return key == kBaseFaces || key == BorderKey(true) || key == BorderKey(false) || key == kGapVertex ||
         key == kClosed || key == msrecord::kMassDensity || key == msrecord::kMassMaterial ||
         key.rfind(L"property|", 0) == 0;
}

}  // namespace mardune::sheetrecord
