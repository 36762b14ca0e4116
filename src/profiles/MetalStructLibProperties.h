#pragma once
// The property sheet of a selected profile in the host's property list: the
// group of its properties, each property's kind and value, and a changed
// value applied by rebuilding the profile through a fresh profile editor.
// A new section is chosen in two steps: the choice (OnChoiceProperty) leaves
// the chosen section's packed parameters in the document's storage
// ("FerrolanCfg", "CashedPropParams"), and applying property 3084 takes them
// from there into the profile.
#include <memory>
#include <string>

#include "core/ObjectSheet.h"
#include "mardune/MetalStructParam.h"
#include "profiles/MetalStructEditor.h"

class ShapeMng;

class MetalStructLibProperties : public ObjectSheet<IMetalStructObject3DParamPtr, MetalStructEditor> {
public:
  MetalStructLibProperties(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc, bool readOnly);
  ~MetalStructLibProperties() override;

  std::wstring GetGroupName() override;

  // Resource id of the profile's positioning point (13019..13027), 0 for the
  // weight centre, an unknown point or no specific points.
  static int GetSpecialPointResID(const IMetalStructObject3DParamPtr& params);
  // The point of a resource id 13019..13027; sp_Unknown for any other.
  static SpecificPointType GetSpecialPointTypeByResID(int id);

  int GetSheetEditCommand() const { return m_editCommand; }

private:
  // The selected profile (also when the selection is its body's node).
  IUserObject3DPtr SelectedObject() const override;
  // Rows for profiles by point and vector, or for the others.
  bool IsShown(int when) const override;
  void DescribeRow(int id, const IPropertyParamPtr& param) override;
  void ShowRow(const IMetalStructObject3DParamPtr& params, const IPropertyParamPtr& param) override;
  bool ApplyRow(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params,
                const IPropertyParamPtr& param) override;
  bool ChooseRow(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params,
                 const IPropertyParamPtr& param) override;
  void SaveSketchParamsToCache(const IMetalStructObject3DParamPtr& params);
  bool ApplySketchParamsFromCache(const IMetalStructObject3DParamPtr& params);
  bool ChooseUserSection(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params);
  bool ChooseCatalogueSection(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params);
  void NameAfterSection(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params);

  int m_editCommand = 0;
};
