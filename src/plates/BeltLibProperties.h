#pragma once
// The property sheet of a selected belt in the host's property list: the
// section, sizes, directions, location, offset and gap, the name, material
// and specification settings and, for an open belt, the two endings. A value
// is applied by rebuilding the belt through a fresh belt editor. A section
// or a typesize chosen with a row's choice button takes two steps: the
// choice leaves it in a cache of the document ("CashedPropParams" of the
// storage "FerrolanCfg", the storage "CashedTyposizes"), and applying the
// row takes it from there. The caches end with the sheet.
#include <string>
#include <vector>

#include "core/ObjectSheet.h"
#include "mardune/SheetParams.h"
#include "plates/BeltEditor.h"

class BeltLibProperties : public ObjectSheet<IBeltObjectParamPtr, BeltEditor> {
public:
  BeltLibProperties(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr doc, bool readOnly);
  ~BeltLibProperties() override;

  std::wstring GetGroupName() override;

  const std::vector<std::wstring>& GetEndingFiles() const { return m_fBeltNames; }

private:
  enum class Rebuild { None, Belt, EndingsAndBelt };

  IUserObject3DPtr SelectedObject() const override;
  // Rows for closed belts, or for open ones.
  bool IsShown(int when) const override;
  void DescribeRow(int id, const IPropertyParamPtr& param) override;
  void ShowRow(const IBeltObjectParamPtr& belt, const IPropertyParamPtr& param) override;
  // The endings are worked out again before the belt is rebuilt when the
  // row changes what they depend on.
  bool ApplyRow(BeltEditor& editor, const IBeltObjectParamPtr& belt, const IPropertyParamPtr& param) override;
  bool ChooseRow(BeltEditor& editor, const IBeltObjectParamPtr& belt, const IPropertyParamPtr& param) override;
  Rebuild ApplyToBelt(BeltEditor& editor, const IBeltObjectParamPtr& belt, const IPropertyParamPtr& param);
  Rebuild ApplyEndingType(BeltEditor& editor, const IBeltEndingParamPtr& endings, bool first,
                          const std::wstring& text);
  void UpdateEnding(const IPropertyParamPtr& param, const IBeltEndingParamPtr& endings, bool first, int row);
  bool ChooseSection(BeltEditor& editor, const IBeltObjectParamPtr& belt);
  bool ChooseTyposizes(const IBeltEndingParamPtr& endings, bool first);
  void SaveTyposizesToCache(const IBeltEndingParamPtr& endings, bool first);
  void ApplyTyposizesFromCache(const IBeltEndingParamPtr& endings, bool first);

  std::vector<std::wstring> m_fBeltNames;
  SheetSizesCache m_sizesCache{GetDocument()};
};
