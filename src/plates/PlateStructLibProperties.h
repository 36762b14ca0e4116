#pragma once
// The property sheet of a selected plate in the host's property list: the
// plate's section, sizes, position point, thickness direction, angle, names
// and specification settings. A changed value is applied by rebuilding the
// plate through a fresh plate editor. A sheet of the catalogue is chosen in
// two steps: the choice (OnChoiceProperty) leaves the chosen section's
// packed parameters in the document's storage ("FerrolanCfg",
// "CashedPropParams"), and applying the section property takes them from
// there into the plate.
#include "core/SectionCache.h"
#include <cstdint>
#include <string>

#include "mardune/BaseLibProperies.h"
#include "mardune/PlateParam.h"

class PlateStructEditor;

class PlateStructLibProperties : public BaseLibProperies {
public:
  PlateStructLibProperties(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc, bool readOnly);
  ~PlateStructLibProperties() override;

  std::wstring GetGroupName() override;
  // The rows: 0 past the end (or without a plate), -1 for a row a plate
  // bounded by a sketch does not show.
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  // Always 1 (handled), also when nothing could be changed.
  int ApplyProperty(IPropertyParamPtr param) override;
  bool OnChoiceProperty(IPropertyParamPtr param) override;

  // Resource id of the plate's position point (13019..13027); 0 for the
  // weight centre or without specific points.
  static int GetSpecialPointResID(const IPlateObject3DParamPtr& params);
  static SpecificPointType GetSpecialPointTypeByResID(int id);
  int GetEditCommand() const { return 993; }
  AssortmentType GetSheetAssortmentType() const { return m_assortmentType; }

private:
  IUserObject3DPtr SelectedPlate() const;
  IPlateObject3DParamPtr SelectedParams() const;
  // A change on its own editor; false when nothing is to be rebuilt.
  bool ApplyToEditor(PlateStructEditor& editor, const IPlateObject3DParamPtr& params, const IPropertyParamPtr& param);
  void SaveParamsToCache(const IPlateObject3DParamPtr& params);
  void ApplyParamsFromCache(const IPlateObject3DParamPtr& params);

  AssortmentType m_assortmentType = at_Unknown;
  SheetSectionCache m_cache{GetDocument()};
};
