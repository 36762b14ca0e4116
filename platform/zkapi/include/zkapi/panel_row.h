#pragma once
// A row of the property panel: controls that stand side by side
// (zkControlAggregateTriple holds three), each still a control of its own.
#include <vector>

#include "zkapi/panel.h"

namespace zkapi {

class IPropertyAggregateControl : public virtual IPropertyControl {
public:
  // Puts a control into the row after those put in before; false for none,
  // one in the row already, or a row that is full.
  virtual bool AddControl(SmartPtr<IPropertyControl> control) = 0;
  virtual std::vector<SmartPtr<IPropertyControl>> GetControls() const = 0;
};

}  // namespace zkapi

using IPropertyAggregateControlPtr = zkapi::SmartPtr<zkapi::IPropertyAggregateControl>;
