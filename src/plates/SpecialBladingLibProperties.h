#pragma once
// The property sheet of a selected special blading in the host's property
// list: its typesize (from the GOST table of its section), its indent, and the
// placement of an unequal angle or the type of an I-beam or channel blading.
// A changed value is applied through a fresh blading editor and the blading
// is rebuilt; the indent goes through the editor's largest-indent test.
#include <string>

#include "mardune/BaseLibProperies.h"
#include "mardune/SpecBladingParam.h"

class SpecialBladingLibProperties : public BaseLibProperies {
public:
  SpecialBladingLibProperties(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc, bool readOnly);
  ~SpecialBladingLibProperties() override;

  std::wstring GetGroupName() override;
  // 0: the header; 1: the typesize of the blading's table (0, ending the
  // list, for a blading of no table); 2: the indent; 3: the unequal angle's
  // placement and 4: the blading type, each -1 where the table has none.
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  // Always 1, also when nothing could be changed.
  int ApplyProperty(IPropertyParamPtr param) override;

private:
  IUserObject3DPtr SelectedBlading() const;
  ISpecBladingOperationParamPtr SelectedParams() const;
};
