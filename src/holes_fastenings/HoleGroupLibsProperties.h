#pragma once
// The property sheet of a hole group: diameter, rotation, grid incline and
// open angle, counts, steps, step modes and scheme. A changed value rebuilds
// the group through the hole-group editor; the configuration's defaults are
// never changed by it.
#include <string>

#include "holes_fastenings/HoleGroupEditor.h"
#include "mardune/BaseLibProperies.h"

class HoleGroupLibsProperties : public BaseLibProperies {
public:
  HoleGroupLibsProperties(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, bool readOnly);
  ~HoleGroupLibsProperties() override;

  std::wstring GetGroupName() override;
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  int ApplyProperty(IPropertyParamPtr param) override;

private:
  IUserParametersPtr SelectedRecord() const;
};
