#pragma once
// The NC export editor: what the export command lets the user choose, and the
// export itself.
#include <cstdint>
#include <string>
#include <vector>

#include "zkapi/properties.h"

namespace DSTV {

// One property of the DSTV property library that can go into the marking text.
struct MarkingProp {
  std::wstring propName;  // the property's name in the library
  NumericId propId = 0;
  bool used = false;      // offered, but part of the text only when set
  zkPropertyTypeEnum typ = zkPropertyTypeUnknown;
};

// How parts are marked.
struct MarkingSettings {
  bool useMarking = true;
  std::int32_t textHeight = 10;
  double angle = 0;
  std::wstring textParam = L" ";  // " ", "r" or "z"
  std::vector<MarkingProp> props;
  double x = 0;
  double q = 0;
};

}  // namespace DSTV
