#pragma once
// The property sheet of a selected profile in the host's property list: the
// group of its properties, each property's kind and value, and a changed
// value applied by rebuilding the profile through a fresh profile editor.
// A new section is chosen in two steps: the choice (OnChoiceProperty) leaves
// the chosen section's packed parameters in the document's storage
// ("FerrolanCfg", "CashedPropParams"), and applying property 3084 takes them
// from there into the profile.
#include "core/SectionCache.h"
#include <cstdint>
#include <memory>
#include <string>

#include "mardune/BaseLibProperies.h"
#include "mardune/MetalStructParam.h"

class MetalStructEditor;
class ShapeMng;

class MetalStructLibProperties : public BaseLibProperies {
public:
  MetalStructLibProperties(const std::wstring& libname, void* ResModule, IZelkorDocument3DPtr doc, bool readOnly);
  ~MetalStructLibProperties() override;

  std::wstring GetGroupName() override;
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  // Always 1 (handled), also when nothing could be changed.
  int ApplyProperty(IPropertyParamPtr param) override;
  bool OnChoiceProperty(IPropertyParamPtr param) override;

  // Resource id of the profile's positioning point (13019..13027), 0 for the
  // weight centre, an unknown point or no specific points.
  static int GetSpecialPointResID(const IMetalStructObject3DParamPtr& params);
  // The point of a resource id 13019..13027; sp_Unknown for any other.
  static SpecificPointType GetSpecialPointTypeByResID(int id);

  AssortmentType GetSheetAssortmentType() const { return m_assortmentType; }
  int GetSheetEditCommand() const { return m_editCommand; }

private:
  // The selected profile, and its parameters as the committed object gives them.
  IUserObject3DPtr SelectedProfile() const;
  IMetalStructObject3DParamPtr SelectedParams() const;
  bool IsPointAndVector() const;
  void SaveSketchParamsToCache(const IMetalStructObject3DParamPtr& params);
  bool ApplySketchParamsFromCache(const IMetalStructObject3DParamPtr& params);
  // A change on its own editor; false when nothing is to be rebuilt.
  bool ApplyToEditor(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params,
                     const IPropertyParamPtr& param);
  bool ChooseUserSection(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params);
  bool ChooseCatalogueSection(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params,
                              const std::shared_ptr<ShapeMng>& mng);
  void NameAfterSection(MetalStructEditor& editor, const IMetalStructObject3DParamPtr& params);

  AssortmentType m_assortmentType = at_Tarsa;
  int m_editCommand = 0;
  SheetSectionCache m_cache{GetDocument()};
};
