#pragma once
// The base of the property sheets of profiles, plates and belts: the sheet of
// the object of its kind that was selected when the sheet was made.
//
// The rows come from the sheet's table (SheetRows.h), and the rows every such
// sheet ends with (name, material, specification) are handled here. A changed
// value is applied to the object loaded into a fresh editor of its kind,
// which rebuilds it when the row says so. A choice button runs on such an
// editor too, with no rebuild: what it chooses waits in the document's cache
// (SectionCache.h) until the row's value is applied.
//
// A sheet gives its kind's parameter interface and editor, the selected
// object, and what each of its own rows shows, describes, applies and
// chooses. The editor is built as Editor(manager, true) and has AddObject,
// CreateObject, ReportBuildErrors and StopEditing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/SectionCache.h"
#include "core/SheetRows.h"
#include "core/ed_Ferrolan.h"
#include "mardune/BaseLibProperies.h"
#include "res/Ferrolan_res.h"

template <class Params, class Editor>
class ObjectSheet : public BaseLibProperies {
public:
  // The rows by index: 0 past the end or without an object, -1 for a row
  // that IsShown hides.
  int GetPropertyID(int index) final {
    if (!SelectedParams())
      return 0;
    return SheetRowId(m_rows, index, [this](int when) { return IsShown(when); });
  }

  bool GetProperty(int index, IPropertyParamPtr param) final {
    if (!param)
      return false;
    const int id = GetPropertyID(index);
    DescribeSheetRow(m_rows, id, param);
    if (!m_objectRows.Describe(param, GetDocument()))
      DescribeRow(id, param);
    return id != 0;
  }

  bool UpdateProperty(IPropertyParamPtr param) final {
    if (!param)
      return false;
    param->SetResModule(GetFerrolanResModule());
    if (const Params params = SelectedParams(); params && !m_objectRows.Update(param, PartsOf(params), GetDocument()))
      ShowRow(params, param);
    return param->GetId() != 0;
  }

  // Always 1 (handled), also when nothing could be changed. Whatever the row
  // changes is one undo step, the name a row gives before the rebuild too.
  int ApplyProperty(IPropertyParamPtr param) final {
    OnEditor(param, [&](Editor& editor, const Params& params) {
      const Undo3DHelper step = editor.UndoStep();
      const std::optional<bool> objectRow = m_objectRows.Apply(param, editor, PartsOf(params), GetDocument());
      if ((objectRow ? *objectRow : ApplyRow(editor, params, param)) && !editor.CreateObject())
        editor.ReportBuildErrors();
    });
    return 1;
  }

  bool OnChoiceProperty(IPropertyParamPtr param) final {
    bool chosen = false;
    OnEditor(param, [&](Editor& editor, const Params& params) { chosen = ChooseRow(editor, params, param); });
    return chosen;
  }

  AssortmentType GetSheetAssortmentType() const { return m_assortmentType; }

protected:
  ObjectSheet(const std::wstring& libName, void* resModule, IZelkorDocument3DPtr document, bool readOnly,
              std::span<const SheetRow> rows, const ObjectSheetRows& objectRows, AssortmentType assortment)
      : BaseLibProperies(libName, resModule, std::move(document), readOnly), m_assortmentType(assortment),
        m_rows(rows), m_objectRows(objectRows) {}

  // The selected object when it is of the sheet's kind, else null.
  virtual IUserObject3DPtr SelectedObject() const = 0;
  // Whether the rows of a condition (SheetRow::when, not 0) show for the
  // object as it is.
  virtual bool IsShown(int when) const = 0;
  // The control of one of the sheet's own rows beyond its kind: list items,
  // limits, pictures, a choice button.
  virtual void DescribeRow(int id, const IPropertyParamPtr& param) = 0;
  // Shows the object's value in one of the sheet's own rows.
  virtual void ShowRow(const Params& params, const IPropertyParamPtr& param) = 0;
  // Applies one of the sheet's own rows through the editor; true when the
  // object is to be rebuilt.
  virtual bool ApplyRow(Editor& editor, const Params& params, const IPropertyParamPtr& param) = 0;
  // The choice button of a row; true when something was chosen (and cached).
  virtual bool ChooseRow(Editor& editor, const Params& params, const IPropertyParamPtr& param) = 0;

  Params SelectedParams() const {
    const IUserObject3DPtr object = SelectedObject();
    return object ? Params(object->GetParameterObject()) : nullptr;
  }

  // A sheet material (plates, belts) comes from the catalogue or from
  // Quorrel, as the sheet's assortment type says. CacheSheetSection keeps the
  // object's section of that source for the row's application;
  // TakeSheetSection gives the object the section this sheet cached (a
  // section cached by another sheet, or before, is not this object's
  // choice): false when there is none.
  void CacheSheetSection(const Params& params) {
    m_cache.Store(m_assortmentType == at_Quorrel ? params->GetQuorrelParam()->GetPackedParams()
                                                 : params->GetTarsaParam()->GetPackedParams());
  }
  bool TakeSheetSection(const Params& params) {
    const std::optional<std::vector<std::uint8_t>> section = m_cache.Section();
    if (!section)
      return false;
    if (m_assortmentType == at_Tarsa && params->GetTarsaParam())
      params->GetTarsaParam()->SetPackedParams(*section);
    else if (m_assortmentType == at_Quorrel && params->GetQuorrelParam())
      params->GetQuorrelParam()->SetPackedParams(*section);
    else
      return false;
    params->SetAssortmentType(m_assortmentType);
    return true;
  }

  // A catalogue sheet taken from the list names the object and is its
  // material, as when the sheet is chosen in the object's command.
  static void TakeSheetDesignation(Editor& editor, const Params& params) {
    const std::wstring designation = params->GetTarsaParam()->GetDesignation();
    editor.SetDisplayBodyName(designation);
    editor.SetMaterialName(designation);
  }

  AssortmentType m_assortmentType;
  SheetSectionCache m_cache{GetDocument()};

private:
  ObjectSheetRows::Object PartsOf(const Params& params) const {
    return {IModelObjectPtr(SelectedObject()), IShapeObjectParamPtr(params), params->GetSpcSynchronizeParam()};
  }

  // Runs work on the selected object loaded into a fresh editor, then ends
  // the editing; nothing without an object, a parameter or a manager.
  template <class Work>
  void OnEditor(const IPropertyParamPtr& param, Work work) {
    const IUserObject3DPtr object = SelectedObject();
    const ShapeMngPtr mng = object && param ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
    if (!mng)
      return;
    Editor editor(mng, true);
    if (const Params params{editor.AddObject(IModelObjectPtr(object))})
      work(editor, params);
    editor.StopEditing();
  }

  std::span<const SheetRow> m_rows;
  ObjectSheetRows m_objectRows;
};
