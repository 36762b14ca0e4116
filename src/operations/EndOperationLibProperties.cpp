/*
 * Answers the host's property list for the selected groove, chamfer or rounding: which row stands
 * at an index, how it is edited, its value, and the writing of a changed value. The common sheet
 * does the work and asks the derived sheet for the rows, the values and the editor of its kind.
 * Control goes from an index to a row id through RowAt, and from the id to the row's table entry
 * through FindRow; values are read and written by id. Reads take the parameters of the current
 * selection anew on each call, while a change goes through an editor, which rebuilds the object.
 * No selection state is kept between calls.
 */
#include "operations/EndOperationLibProperties.h"

#include <iterator>

#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "gemkern/ModelExtent.h"
#include "mardune/ObjectProperties.h"
#include "operations/ed_EndOperations.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr double kLengthMax = Math::modelExtent;

// Searches by id, not by position, and returns a pointer into the table itself, which is a
// namespace constant, so the pointer stays valid. The ids 0 and -1 that RowAt may give are
// expected to match no row and so yield null.
template <std::size_t N>
const CornerOperationLibProperties::Row* Find(const CornerOperationLibProperties::Row (&rows)[N], int id) {
  for (const auto& row : rows)
    if (row.id == id) return &row;
  return nullptr;
}

double Number(const zkapi::PropertyValue& value) { return ZelkorAppl::GetSafeDoubleValueFromPropertyValue(value); }
bool Flag(const zkapi::PropertyValue& value) { return ZelkorAppl::GetSafeBoolValueFromPropertyValue(value); }

}  // namespace

// ---- the common sheet

IUserObject3DPtr CornerOperationLibProperties::SelectedObject() const {
  // The result may be null, so callers test it before use.
  return GetUserObjCheckGUID(Kind(), IModelObjectPtr(GetSelectedObject()));
}

IAPIObjectPtr CornerOperationLibProperties::SelectedParams() const {
  const IUserObject3DPtr object = SelectedObject();
  return object ? object->GetParameterObject() : nullptr;
}

std::wstring CornerOperationLibProperties::GetGroupName() { return LoadStr(GroupNameId()); }

int CornerOperationLibProperties::GetPropertyID(int index) {
  const IAPIObjectPtr params = SelectedParams();
  // A negative index is stopped here, so the RowAt overrides need to check only the upper end.
  // Without parameters each index gives 0, which makes the sheet empty.
  return params && index >= 0 ? RowAt(index, params) : 0;
}

bool CornerOperationLibProperties::GetProperty(int index, IPropertyParamPtr param) {
  if (!param) return false;
  const IAPIObjectPtr params = SelectedParams();
  const int id = GetPropertyID(index);
  param->SetId(id);
  param->SetResModule(GetFerrolanResModule());
  // With an id of 0 or -1 there is no table entry, and the control type, the editable state and
  // the limits are left untouched.
  if (const Row* row = FindRow(id)) {
    param->SetControlType(row->kind);
    param->SetEditable(Editable(id, params));
    // Group and check rows have no limits; their table entries hold just the default zeros.
    if (row->kind == zkPropertyEditDouble) param->SetLimits(row->minimum, row->maximum);
  }
  // An id of -1 still counts as success, which keeps a hidden row apart from the end of the list:
  // a groove of unknown type gives -1 at index 3, yet its direction row is still found at index 4.
  return id != 0;
}

bool CornerOperationLibProperties::UpdateProperty(IPropertyParamPtr param) {
  const IAPIObjectPtr params = SelectedParams();
  // The row is found by the id GetProperty stored in the parameter. Missing parameters also make
  // the row null, so Value below is called with parameters present.
  const Row* row = param && params ? FindRow(param->GetId()) : nullptr;
  if (!row || row->kind == zkPropertyGroup) return false;
  param->SetValue(Value(row->id, params));
  return true;
}

int CornerOperationLibProperties::ApplyProperty(IPropertyParamPtr param) {
  const IUserObject3DPtr object = SelectedObject();
  // The manager is made only when there is both an object and a parameter, so the one test below
  // covers all three.
  const auto mng = object && param ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  if (!mng) return 1;
  const std::unique_ptr<CornerOperationEditor> editor = MakeEditor(mng);
  // The value must be written to the parameters the editor hands back, not to those of
  // SelectedParams, since it is the editor that rebuilds.
  const IAPIObjectPtr params = editor->AddObject(IModelObjectPtr(object));
  // The order of the conditions matters: the rebuild runs only after Apply has written something.
  // A group row or a read-only chamfer size makes Apply return false, so nothing is rebuilt and no
  // error is shown.
  if (params && Apply(param->GetId(), param->GetValue(), params) && !editor->CreateObject())
    for (const std::wstring& reason : editor->GetBuildErrors()) ZelkorAppl::Error(reason);
  // Reached after success, refusal and a failed rebuild alike, so editing is ended on each path
  // once the editor exists.
  editor->StopEditing();
  return 1;
}

// ---- groove

namespace {
// Six entries for five positions: radius and diameter share index 3, so this table can't be
// indexed by position as the chamfer and rounding tables are.
const CornerOperationLibProperties::Row kGrooveRows[] = {
    {ID_PROP_GROOVE_GROUP, zkPropertyGroup},
    {ID_PROP_GROOVE_LEN1, zkPropertyEditDouble, 0.0, kLengthMax},
    {ID_PROP_GROOVE_LEN2, zkPropertyEditDouble, 0.0, kLengthMax},
    {ID_PROP_GROOVE_RAD, zkPropertyEditDouble, 0.0, kLengthMax},
    {ID_PROP_GROOVE_DIAM, zkPropertyEditDouble, 0.0, kLengthMax},
    {ID_PROP_GROOVE_CHANGE_DIR, zkPropertyListCheck},
};
}  // namespace

int GrooveLibsProperties::RowAt(int index, const IAPIObjectPtr& params) const {
  switch (index) {
    case 0: return ID_PROP_GROOVE_GROUP;
    case 1: return ID_PROP_GROOVE_LEN1;
    case 2: return ID_PROP_GROOVE_LEN2;
    case 3: {
      // The size of the groove's type: its radius or its diameter.
      const IGrooveOperationParamPtr groove(params);
      const GrooveType type = groove ? groove->GetGrooveType() : gt_Unknown;
      // For example, a gt_Diameter groove shows the diameter row here and the radius row has no
      // index at all.
      return type == gt_Radius ? ID_PROP_GROOVE_RAD : type == gt_Diameter ? ID_PROP_GROOVE_DIAM : -1;
    }
    case 4: return ID_PROP_GROOVE_CHANGE_DIR;
    default: return 0;
  }
}

const CornerOperationLibProperties::Row* GrooveLibsProperties::FindRow(int id) const { return Find(kGrooveRows, id); }

// Lengths and direction come from the interface shared with chamfers, radius and diameter from the
// groove's own. Both are asked of the same object, and if either is missing the value is empty.
zkapi::PropertyValue GrooveLibsProperties::Value(int id, const IAPIObjectPtr& params) const {
  const IBaseGrooveOperationParamPtr base(params);
  const IGrooveOperationParamPtr groove(params);
  if (!base || !groove) return {};
  switch (id) {
    case ID_PROP_GROOVE_LEN1: return base->GetLength1();
    case ID_PROP_GROOVE_LEN2: return base->GetLength2();
    case ID_PROP_GROOVE_RAD: return groove->GetRadius();
    case ID_PROP_GROOVE_DIAM: return groove->GetDiameter();
    case ID_PROP_GROOVE_CHANGE_DIR: return base->GetDirection();
    default: return {};
  }
}

bool GrooveLibsProperties::Apply(int id, const zkapi::PropertyValue& value, const IAPIObjectPtr& params) const {
  const IBaseGrooveOperationParamPtr base(params);
  const IGrooveOperationParamPtr groove(params);
  if (!base || !groove) return false;
  switch (id) {
    // The comma runs the setter first and then returns true, which tells ApplyProperty to rebuild.
    case ID_PROP_GROOVE_LEN1: return base->SetLength1(Number(value)), true;
    case ID_PROP_GROOVE_LEN2: return base->SetLength2(Number(value)), true;
    case ID_PROP_GROOVE_RAD: return groove->SetRadius(Number(value)), true;
    case ID_PROP_GROOVE_DIAM: return groove->SetDiameter(Number(value)), true;
    case ID_PROP_GROOVE_CHANGE_DIR: return base->SetDirection(Flag(value)), true;
    default: return false;
  }
}

std::unique_ptr<CornerOperationEditor> GrooveLibsProperties::MakeEditor(const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<GrooveEditor>(mng, true);
}
// SelectedObject filters by this kind, so it has to agree with the interfaces Value and Apply ask
// for and with the editor made above.
const wchar_t* GrooveLibsProperties::Kind() const { return GROOVE_GUID; }
int GrooveLibsProperties::GroupNameId() const { return IDS_GROUP_GROOVE; }

// ---- chamfer

namespace {
// The order here is the order shown, since RowAt takes the index straight into the table; a row
// added here also needs its case in Value and Apply.
const CornerOperationLibProperties::Row kChamferRows[] = {
    {ID_PROP_CHAMFER_GROUP, zkPropertyGroup},
    {ID_PROP_CHAMFER_LEN1, zkPropertyEditDouble, 0.0, kLengthMax},
    {ID_PROP_CHAMFER_LEN2, zkPropertyEditDouble, 0.0, kLengthMax},
    {ID_PROP_CHAMFER_ANGLE, zkPropertyEditDouble, 0.0, 90.0},
    {ID_PROP_CHAMFER_CHANGE_DIR, zkPropertyListCheck},
};
}  // namespace

int ChamferLibsProperties::RowAt(int index, const IAPIObjectPtr&) const {
  // The size is cast so that the comparison stays signed. With five rows, index 4 gives the
  // direction and index 5 gives 0.
  return index < static_cast<int>(std::size(kChamferRows)) ? kChamferRows[index].id : 0;
}

const CornerOperationLibProperties::Row* ChamferLibsProperties::FindRow(int id) const {
  return Find(kChamferRows, id);
}

bool ChamferLibsProperties::Editable(int id, const IAPIObjectPtr& params) const {
  const IChamferOperationParamPtr chamfer(params);
  const ChamferType type = chamfer ? chamfer->GetChamferType() : ct_Unknown;
  // A size the chamfer's type does not use is shown read-only.
  if (id == ID_PROP_CHAMFER_LEN2) return type == ct_byTwoLengths;
  // So a chamfer by two lengths has its angle locked, one by length and angle has its second
  // length locked, and an unknown type locks both. The first length and the direction stay open.
  if (id == ID_PROP_CHAMFER_ANGLE) return type == ct_byLengthAndAngle;
  return true;
}

zkapi::PropertyValue ChamferLibsProperties::Value(int id, const IAPIObjectPtr& params) const {
  const IBaseGrooveOperationParamPtr base(params);
  const IChamferOperationParamPtr chamfer(params);
  if (!base || !chamfer) return {};
  switch (id) {
    case ID_PROP_CHAMFER_LEN1: return base->GetLength1();
    case ID_PROP_CHAMFER_LEN2: return base->GetLength2();
    // A size the type does not use is still read, so its read-only row shows the stored number.
    case ID_PROP_CHAMFER_ANGLE: return chamfer->GetAngle();
    case ID_PROP_CHAMFER_CHANGE_DIR: return base->GetDirection();
    default: return {};
  }
}

bool ChamferLibsProperties::Apply(int id, const zkapi::PropertyValue& value, const IAPIObjectPtr& params) const {
  const IBaseGrooveOperationParamPtr base(params);
  const IChamferOperationParamPtr chamfer(params);
  // The editable state is tested again on the editor's parameters, so a locked size is refused
  // even if the host sends it.
  if (!base || !chamfer || !Editable(id, params)) return false;
  switch (id) {
    case ID_PROP_CHAMFER_LEN1: return base->SetLength1(Number(value)), true;
    case ID_PROP_CHAMFER_LEN2: return base->SetLength2(Number(value)), true;
    case ID_PROP_CHAMFER_ANGLE: return chamfer->SetAngle(Number(value)), true;
    case ID_PROP_CHAMFER_CHANGE_DIR: return base->SetDirection(Flag(value)), true;
    default: return false;
  }
}

std::unique_ptr<CornerOperationEditor> ChamferLibsProperties::MakeEditor(const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<ChamferEditor>(mng, true);
}
const wchar_t* ChamferLibsProperties::Kind() const { return CHAMFER_GUID; }
int ChamferLibsProperties::GroupNameId() const { return IDS_GROUP_CHAMFER; }

// ---- rounding

namespace {
// Unlike the other tables' sizes, the radius has a lower limit above zero, so the range given to
// the control leaves out a zero radius.
const CornerOperationLibProperties::Row kRoundingRows[] = {
    {ID_PROP_ROUNDING_GROUP, zkPropertyGroup},
    {ID_PROP_ROUNDING_RADIUS, zkPropertyEditDouble, 0.0001, 2.5e7},
};
}  // namespace

int RoundingLibProperties::RowAt(int index, const IAPIObjectPtr&) const {
  return index < static_cast<int>(std::size(kRoundingRows)) ? kRoundingRows[index].id : 0;
}

const CornerOperationLibProperties::Row* RoundingLibProperties::FindRow(int id) const {
  return Find(kRoundingRows, id);
}

zkapi::PropertyValue RoundingLibProperties::Value(int id, const IAPIObjectPtr& params) const {
  const IRoundingOperationParamPtr rounding(params);
  // Both branches are spelled as PropertyValue so that the conditional has one type; the group row
  // gets the empty value.
  return rounding && id == ID_PROP_ROUNDING_RADIUS ? zkapi::PropertyValue(rounding->GetRadius())
                                                   : zkapi::PropertyValue();
}

bool RoundingLibProperties::Apply(int id, const zkapi::PropertyValue& value, const IAPIObjectPtr& params) const {
  const IRoundingOperationParamPtr rounding(params);
  // The radius is the one row that can be written; the group's id is refused and causes no
  // rebuild.
  if (!rounding || id != ID_PROP_ROUNDING_RADIUS) return false;
  rounding->SetRadius(Number(value));
  return true;
}

std::unique_ptr<CornerOperationEditor> RoundingLibProperties::MakeEditor(const std::shared_ptr<ShapeMng>& mng) const {
  return std::make_unique<RoundingEditor>(mng, true);
}
const wchar_t* RoundingLibProperties::Kind() const { return ROUNDING_GUID; }
int RoundingLibProperties::GroupNameId() const { return IDS_GROUP_ROUNDING; }
