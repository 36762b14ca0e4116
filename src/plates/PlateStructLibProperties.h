#pragma once
// The property sheet of a selected plate in the host's property list: the
// plate's section, sizes, position point, thickness direction, angle, names
// and specification settings. A changed value is applied by rebuilding the
// plate through a fresh plate editor. A sheet of the catalogue is chosen in
// two steps: the choice (OnChoiceProperty) leaves the chosen section's
// packed parameters in the document's storage ("FerrolanCfg",
// "CashedPropParams"), and applying the section property takes them from
// there into the plate.
#include <string>

#include "core/ObjectSheet.h"
#include "mardune/PlateParam.h"
#include "plates/PlateStructEditor.h"

class PlateStructLibProperties : public ObjectSheet<IPlateObject3DParamPtr, PlateStructEditor> {
public:
  PlateStructLibProperties(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc, bool readOnly);
  ~PlateStructLibProperties() override;

  std::wstring GetGroupName() override;

  // Resource id of the plate's position point (13019..13027); 0 for the
  // weight centre or without specific points.
  static int GetSpecialPointResID(const IPlateObject3DParamPtr& params);
  static SpecificPointType GetSpecialPointTypeByResID(int id);
  int GetEditCommand() const { return 993; }

private:
  IUserObject3DPtr SelectedObject() const override;
  // Rows a plate bounded by a sketch does not show.
  bool IsShown(int when) const override;
  void DescribeRow(int id, const IPropertyParamPtr& param) override;
  void ShowRow(const IPlateObject3DParamPtr& params, const IPropertyParamPtr& param) override;
  bool ApplyRow(PlateStructEditor& editor, const IPlateObject3DParamPtr& params,
                const IPropertyParamPtr& param) override;
  bool ChooseRow(PlateStructEditor& editor, const IPlateObject3DParamPtr& params,
                 const IPropertyParamPtr& param) override;
  // The section the sheet chose, with a Quorrel sheet's cached thickness.
  void TakeCachedSection(const IPlateObject3DParamPtr& params);
};
