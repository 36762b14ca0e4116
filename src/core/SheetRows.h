#pragma once
// What the property sheets of model objects share.
//
// A sheet lists its rows in a table: the property id, the control kind, and
// when the row is shown (0: always; other values are the sheet's own
// conditions). The host asks for rows by index until an id of 0; a hidden
// row answers -1 so the list goes on.
//
// Every such sheet ends with the same five rows: the object's display name,
// whether it takes the material of its section, the material name, whether a
// specification object is made, and the specification section.
// `ObjectSheetRows` shows and applies them for any sheet, given the sheet's
// own ids for them.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "mardune/MetalStructParam.h"
#include "mardune/ShapeEditor.h"
#include "zkapi/properties.h"

struct SheetRow {
  int id;
  zkObjectPropertyControlTypeEnum kind;
  int when = 0;
};

// The row with this id, or null.
const SheetRow* FindSheetRow(std::span<const SheetRow> rows, int id);
// The id at a list index: 0 past the end, -1 for a row `shown` hides.
int SheetRowId(std::span<const SheetRow> rows, int index, const std::function<bool(int when)>& shown);
// Sets what every row starts with: its id, the resource module, editable,
// and the control kind of its table row.
void DescribeSheetRow(std::span<const SheetRow> rows, int id, const IPropertyParamPtr& param);

struct ObjectSheetRowIds {
  int name;
  int useMaterial;
  int materialName;
  int createSpcObj;
  int spcSection;
};

class ObjectSheetRows {
public:
  constexpr explicit ObjectSheetRows(ObjectSheetRowIds ids) : m_ids(ids) {}

  // The object being shown or changed: its model object, shape parameters
  // and specification parameters (any may be empty).
  struct Object {
    IModelObjectPtr model;
    IShapeObjectParamPtr shape;
    ISpcSynchronizeParamPtr spc;
  };

  bool Has(int id) const;
  // Fills the section row's list; false for a row not of this set.
  bool Describe(const IPropertyParamPtr& param, const IZelkorDocument3DPtr& doc) const;
  // Shows the object's value; false for a row not of this set.
  bool Update(const IPropertyParamPtr& param, const Object& object, const IZelkorDocument3DPtr& doc) const;
  // Applies the row's value through the editor: none for a row not of this
  // set, else whether the object changed and is to be rebuilt. The object
  // keeps its name.
  std::optional<bool> Apply(const IPropertyParamPtr& param, ShapeEditor& editor, const Object& object,
                            const IZelkorDocument3DPtr& doc) const;

private:
  ObjectSheetRowIds m_ids;
};
