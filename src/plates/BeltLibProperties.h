#pragma once
// The property sheet of a selected belt in the host's property list: the
// section, sizes, directions, location, offset and gap, the name, material
// and specification settings and, for an open belt, the two endings. A value
// is applied by rebuilding the belt through a fresh belt editor. A section
// or a typesize chosen with a row's choice button takes two steps: the
// choice leaves it in a cache of the document ("CashedPropParams" of the
// storage "FerrolanCfg", the storage "CashedTyposizes"), and applying the
// row takes it from there. The caches end with the sheet.
#include "core/SectionCache.h"
#include <string>
#include <vector>

#include "mardune/BaseLibProperies.h"
#include "mardune/SheetParams.h"

class BeltEditor;

class BeltLibProperties : public BaseLibProperies {
public:
  BeltLibProperties(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc, bool readOnly);
  ~BeltLibProperties() override;

  std::wstring GetGroupName() override;
  int GetPropertyID(int index) override;
  bool GetProperty(int index, IPropertyParamPtr param) override;
  bool UpdateProperty(IPropertyParamPtr param) override;
  // Always 1 (handled), also when nothing could be changed.
  int ApplyProperty(IPropertyParamPtr param) override;
  bool OnChoiceProperty(IPropertyParamPtr param) override;

  AssortmentType GetSheetAssortmentType() const { return m_assortmentType; }
  const std::vector<std::wstring>& GetEndingFiles() const { return m_fBeltNames; }

private:
  enum class Rebuild { None, Belt, EndingsAndBelt };

  IUserObject3DPtr SelectedBelt() const;
  IBeltObjectParamPtr SelectedParams() const;
  Rebuild ApplyToEditor(BeltEditor& editor, const IBeltObjectParamPtr& belt, const IPropertyParamPtr& param);
  Rebuild ApplyEndingType(BeltEditor& editor, const IBeltEndingParamPtr& endings, bool first,
                          const std::wstring& text);
  void UpdateEnding(const IPropertyParamPtr& param, const IBeltEndingParamPtr& endings, bool first, int row);
  bool ChooseSection(BeltEditor& editor, const IBeltObjectParamPtr& belt);
  bool ChooseTyposizes(const IBeltEndingParamPtr& endings, bool first);
  void SaveParamsToCache(const IBeltObjectParamPtr& belt);
  void ApplyParamsFromCache(const IBeltObjectParamPtr& belt);
  void SaveTyposizesToCache(const IBeltEndingParamPtr& endings, bool first);
  void ApplyTyposizesFromCache(const IBeltEndingParamPtr& endings, bool first);

  AssortmentType m_assortmentType = at_Unknown;
  std::vector<std::wstring> m_fBeltNames;
  SheetSectionCache m_cache{GetDocument()};
  SheetSizesCache m_sizesCache{GetDocument()};
};
