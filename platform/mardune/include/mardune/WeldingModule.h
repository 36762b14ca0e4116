#pragma once
// The framework's welding module: the descriptions of the welding properties
// a part's seams carry, and the grouping of seams. The descriptions are kept
// in the document's user-data storage "WeldingProperties", one entry per
// property: its name and its value type (zkPropertyTypeEnum).
#include <vector>

#include "mardune/Singleton.h"
#include "zkapi/zkapi.h"

class WeldingModule : public Singleton<WeldingModule> {
public:
  // Adds the descriptions to the part's document (once: adding them again
  // changes nothing). False without a part or document.
  bool AddDescriptionOfProperties(const IPartPtr& part);
  // Whether the part's document holds the descriptions.
  bool HasDescriptionOfProperties(const IPartPtr& part) const;
  // Groups the seams (weld seams of one part's tree) into one new seam group
  // of that part; entries that are no seams are passed over. The group, or
  // nothing when there is no seam or the part takes no group.
  IModelObjectPtr MakeGroupsSeams(const std::vector<IZelkorAPIObjectPtr>& seams);
};
