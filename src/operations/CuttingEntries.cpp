// The factories of the cutting commands, called by the shape manager, and
// the property sheets of the cutting operations.
#include "operations/CuttingEntries.h"

#include "core/ed_Ferrolan.h"
#include "mardune/ShapeMng.h"
#include "mardune/ObjectProperties.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "operations/CuttingProcesses.h"
#include "res/Ferrolan_res.h"

namespace {

// A null manager gives an empty document, which is still passed on to the lookup, so there is no
// early return here. The result is what the started process gets as its edited object.
IModelObjectPtr EditedObject(const std::shared_ptr<ShapeMng>& mng) {
  IZelkorDocument3DPtr document = mng ? mng->GetDocument() : IZelkorDocument3DPtr();
  return IModelObjectPtr(ZelkorAppl::GetEditMacroObject(document));
}

// Process is named by the caller and Args are deduced; the extra arguments follow the manager and
// the edited object into the constructor of the process. The local pointer is released when this
// function returns, so a process that goes on after RunProcess has to be held elsewhere.
template <class Process, class... Args>
void Start(const std::shared_ptr<ShapeMng>& mng, Args... args) {
  std::shared_ptr<BaseProcess> process = std::make_shared<Process>(mng, EditedObject(mng), args...);
  process->RunProcess();
}

}  // namespace

void CreateShapeLength(std::shared_ptr<ShapeMng> mng) { Start<CreateShapeLengthProcess>(mng); }
// This command and the next run the same process class and differ only in the flag, so a change to
// that process affects both.
void CreateShapeCut(std::shared_ptr<ShapeMng> mng) { Start<CreateShapeCutProcess>(mng, false); }
void CreateEditShapeCut(std::shared_ptr<ShapeMng> mng) { Start<CreateShapeCutProcess>(mng, true); }
void CreateJointCut(std::shared_ptr<ShapeMng> mng) { Start<CreateJointCutProcess>(mng); }
void CreateShapeAngleCut(std::shared_ptr<ShapeMng> mng) { Start<CreateShapeAngleCutProcess>(mng); }

// ---- property sheets

OperationLibProperties::OperationLibProperties(const std::wstring& libName, void* resModule,
                                               IZelkorDocument3DPtr document, bool readOnly, int groupNameId,
                                               int headerId, std::vector<Row> rows, EditorMaker makeEditor)
    : BaseLibProperies(libName, resModule, std::move(document), readOnly),
      m_groupNameId(groupNameId),
      m_headerId(headerId),
      m_rows(std::move(rows)),
      m_makeEditor(std::move(makeEditor)) {}

std::wstring OperationLibProperties::GetGroupName() { return LoadStr(m_groupNameId); }

// Index 0 is the header and index n is row n - 1; an index outside that range gives 0, which the
// other methods take as "no property". With the two length rows, 0 to 3 give 3019, 3020, 3021 and
// 0.
int OperationLibProperties::GetPropertyID(int index) {
  if (index == 0) return m_headerId;
  if (index > 0 && static_cast<std::size_t>(index) <= m_rows.size()) return m_rows[static_cast<std::size_t>(index) - 1].id;
  return 0;
}

// The result points into m_rows and is null for the header's id, which is how callers tell the
// header from a number row.
const OperationLibProperties::Row* OperationLibProperties::RowOf(int id) const {
  for (const auto& row : m_rows)
    if (row.id == id) return &row;
  return nullptr;
}

// Describes the control only; the value is filled in by UpdateProperty. The header has no row, so
// it never gets limits.
bool OperationLibProperties::GetProperty(int index, IPropertyParamPtr param) {
  const int id = GetPropertyID(index);
  if (!param || id == 0) return false;
  param->SetId(id);
  param->SetResModule(GetFerrolanResModule());
  param->SetEditable(true);
  param->SetControlType(id == m_headerId ? zkPropertyGroup : zkPropertyEditDouble);
  if (const Row* row = RowOf(id); row && row->limited) param->SetLimits(row->minimum, row->maximum);
  return true;
}

// Each call makes a new manager and editor holding just the selected object's feature. A caller
// that gets an editor must end with StopEditing, as both callers below do. Null means nothing is
// selected, or the manager, the editor or adding the object failed.
std::unique_ptr<ShapeOperationEditor> OperationLibProperties::EditSelected() {
  const IModelObjectPtr object(GetSelectedObject());
  const auto mng = object ? CreateShapeMng(GetLibName(), GetResModule(), GetDocument()) : nullptr;
  auto editor = mng ? m_makeEditor(mng) : nullptr;
  if (!editor || !editor->AddObject(IModelObjectPtr(object->GetFeature()))) return nullptr;
  return editor;
}

bool OperationLibProperties::UpdateProperty(IPropertyParamPtr param) {
  if (!param) return false;
  param->SetResModule(GetFerrolanResModule());
  const Row* row = RowOf(param->GetId());
  // The header has no value to read, so any nonzero id without a row counts as handled.
  if (!row) return param->GetId() != 0;
  if (auto editor = EditSelected()) {
    param->SetValue(row->get(*editor));
    editor->StopEditing();
  }
  return true;
}

// The result is 1 on every path, so it does not tell whether the value was applied; a failed build
// shows only through ReportBuildErrors, called while the editor is still open.
int OperationLibProperties::ApplyProperty(IPropertyParamPtr param) {
  const Row* row = param ? RowOf(param->GetId()) : nullptr;
  auto editor = row ? EditSelected() : nullptr;
  if (!editor) return 1;
  row->set(*editor, ZelkorAppl::GetSafeDoubleValueFromPropertyValue(param->GetValue()));
  if (!editor->CreateObject()) editor->ReportBuildErrors();
  editor->StopEditing();
  return 1;
}

namespace {

template <class Editor>
OperationLibProperties::EditorMaker Maker() {
  return [](std::shared_ptr<ShapeMng> mng) { return std::unique_ptr<ShapeOperationEditor>(new Editor(mng, true)); };
}

// Wraps typed accessors so that rows of different editors fit one Row type. The casts are
// unchecked: Editor must be the class that the same sheet's Maker creates, otherwise the behaviour
// is undefined.
template <class Editor, class Get, class Set>
OperationLibProperties::Row MakeRow(int id, bool limited, double minimum, double maximum, Get get, Set set) {
  return {id, limited, minimum, maximum,
          [get](ShapeOperationEditor& e) { return get(static_cast<Editor&>(e)); },
          [set](ShapeOperationEditor& e, double v) { set(static_cast<Editor&>(e), v); }};
}

}  // namespace

// Both rows are unlimited, so their 0, 0 bounds are never passed on. The flag picks the end: true
// in row 3020 is the beginning, false in row 3021 the other end.
ShapeOperationLengthLibProperties::ShapeOperationLengthLibProperties(const std::wstring& libName, void* resModule,
                                                                     IZelkorDocument3DPtr document, bool readOnly)
    : OperationLibProperties(
          libName, resModule, std::move(document), readOnly, IDS_GROUP_CHANGE_LENGTH, 3019,
          {MakeRow<ShapeOperationLengthEditor>(
               3020, false, 0, 0, [](ShapeOperationLengthEditor& e) { return e.GetDepth(true); },
               [](ShapeOperationLengthEditor& e, double v) { e.SetDepth(true, v); }),
           MakeRow<ShapeOperationLengthEditor>(
               3021, false, 0, 0, [](ShapeOperationLengthEditor& e) { return e.GetDepth(false); },
               [](ShapeOperationLengthEditor& e, double v) { e.SetDepth(false, v); })},
          Maker<ShapeOperationLengthEditor>()) {}

// The weld gap is offered with limits of 0 to 10, much narrower than the 0 to 1000 of the next two
// sheets.
JointCutLibProperties::JointCutLibProperties(const std::wstring& libName, void* resModule,
                                             IZelkorDocument3DPtr document, bool readOnly)
    : OperationLibProperties(libName, resModule, std::move(document), readOnly, IDS_GROUP_JOINT_CUT, 3019,
                             {MakeRow<JointCutEditor>(
                                 3022, true, 0.0, 10.0, [](JointCutEditor& e) { return e.GetWeldGap(); },
                                 [](JointCutEditor& e, double v) { e.SetWeldGap(v); })},
                             Maker<JointCutEditor>()) {}

AngleCutLibProperties::AngleCutLibProperties(const std::wstring& libName, void* resModule,
                                             IZelkorDocument3DPtr document, bool readOnly)
    : OperationLibProperties(libName, resModule, std::move(document), readOnly, IDS_GROUP_ANGLE_CUT, 3019,
                             {MakeRow<ShapeAngleCutEditor>(
                                 3023, true, 0.0, 1000.0, [](ShapeAngleCutEditor& e) { return e.GetIndent(); },
                                 [](ShapeAngleCutEditor& e, double v) { e.SetIndent(v); })},
                             Maker<ShapeAngleCutEditor>()) {}

// Passing false for toConfig keeps an offset typed in the sheet out of the configuration, so
// editing one existing cut does not change the offset that later commands read from there.
CuttingLibProperties::CuttingLibProperties(const std::wstring& libName, void* resModule,
                                           IZelkorDocument3DPtr document, bool readOnly)
    : OperationLibProperties(libName, resModule, std::move(document), readOnly, IDS_GROUP_CUT_BY_PLANE, 3113,
                             {MakeRow<ShapeCutEditor>(
                                 3114, true, 0.0, 1000.0, [](ShapeCutEditor& e) { return e.GetOffset(); },
                                 [](ShapeCutEditor& e, double v) { e.SetOffset(v, false); })},
                             Maker<ShapeCutEditor>()) {}
