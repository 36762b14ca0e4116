// The length change command.
#include <cmath>
#include <limits>

#include "mardune/ZelkorAppl.h"
#include "operations/CuttingProcesses.h"
#include "res/Ferrolan_res.h"

using namespace cutting_ids;

namespace {
// The change at an end typed in the panel: any finite length either way.
constexpr double kMaxChange = std::numeric_limits<double>::max();
// The change typed or dragged at an end's hot point.
constexpr double kMaxHotPointChange = 50000000.0;

// A length as the program shows lengths, to 0.01 mm (a length too long for
// hundredths, as an end pushed beyond the model, as it is).
double ShownLength(double length) {
  const double hundredths = std::round(length * 100.0);
  return std::fabs(hundredths) < 1e15 ? hundredths / 100.0 : length;
}
}  // namespace

CreateShapeLengthProcess::CreateShapeLengthProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject)
    : OperationProcess(std::make_shared<ShapeOperationLengthEditor>(owner, static_cast<bool>(workObject)),
                       ptCreateShapeLength, workObject) {}

ShapeOperationLengthEditor& CreateShapeLengthProcess::GetShapeLengthEditor() const {
  return static_cast<ShapeOperationLengthEditor&>(Editor());
}

std::wstring CreateShapeLengthProcess::GetHint() { return LoadStr(kLengthPrompt); }
std::wstring CreateShapeLengthProcess::GetProcessName() { return LoadStr(kLengthProcessName); }

void CreateShapeLengthProcess::ShowControls() {
  ShapeOperationLengthEditor& editor = GetShapeLengthEditor();
  CreatePickList(kLengthProfiles, kLengthProfilesName, kLengthProfilesName);
  // The edits start disabled: an end takes a change once a picked profile
  // allows one there (UpdateControls); the resulting length never does.
  CreateValueEdit(kLengthExt1, editor.GetDepth(true), -kMaxChange, kMaxChange, kLengthExt1Name, false, 0);
  CreateValueEdit(kLengthExt2, editor.GetDepth(false), -kMaxChange, kMaxChange, kLengthExt2Name, false, 1);
  CreateValueEdit(kLengthResult, 0.0, -kMaxChange, kMaxChange, kLengthResultName, false, -1);
  UpdateControls();
}

void CreateShapeLengthProcess::UpdateControls() {
  ShapeOperationLengthEditor& editor = GetShapeLengthEditor();
  const std::size_t rows = editor.ListedObjects().size();
  // A row that went (its profile picked again) leaves the first row current.
  if (m_currentObjIndex < 0 || static_cast<std::size_t>(m_currentObjIndex) >= rows) m_currentObjIndex = 0;
  FillBodiesList();
  if (const IPropertyEditListPtr list{GetPropertyControl(kLengthProfiles)})
    list->SetCurrentIndex(rows == 0 ? -1 : m_currentObjIndex);
  MarkPickField(kLengthProfiles, true);
  // An end takes a change only where a picked profile allows an operation.
  for (const bool begin : {true, false}) {
    if (auto edit = GetEditControl(begin ? kLengthExt1 : kLengthExt2)) {
      edit->SetValue(editor.GetDepth(begin));
      edit->SetEnabled(editor.IsCanDoOperationOnTheButt(begin));
    }
  }
  // The resulting length is shown for one profile only, read from its
  // phantom, which is drawn now when due (the changes as typed when they
  // make none).
  if (auto result = GetEditControl(kLengthResult)) {
    UpdatePhantom();
    const bool one = editor.GetObjectsCount() == 1;
    result->SetVisible(one);
    if (one) result->SetValue(ShownLength(editor.GetObjectLength(0)));
  }
}

bool CreateShapeLengthProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  highlight = GetShapeLengthEditor().IsGoodOperatedBody(PickedBody(object));
  return highlight;
}

bool CreateShapeLengthProcess::MouseDown(IAPIObjectPtr object) {
  // A click on a phantom (no object under the cursor) drops its profile.
  return TogglePickedBody(object ? object : IAPIObjectPtr(PhantomBodyAtClick()));
}

bool CreateShapeLengthProcess::OnChangeControlValue(IPropertyControlPtr control) {
  const IPropertyEditPtr edit(control);
  if (!edit) return FerrolanBaseProcess::OnChangeControlValue(control);
  const int id = control->GetId();
  if (id != kLengthExt1 && id != kLengthExt2) return true;
  // A process without objects keeps the values for the first one picked.
  if (GetShapeLengthEditor().GetObjectsCount() == 0) {
    if (const IShapeOperationLengthParamPtr process{GetShapeLengthEditor().GetProcessParam()})
      id == kLengthExt1 ? process->SetExt1(edit->GetValue()) : process->SetExt2(edit->GetValue());
  }
  GetShapeLengthEditor().SetDepth(id == kLengthExt1, edit->GetValue());
  Refresh();
  return true;
}

std::vector<OperationProcess::HotPointSpec> CreateShapeLengthProcess::HotPoints() const {
  return {{1, -kMaxHotPointChange, kMaxHotPointChange}, {2, -kMaxHotPointChange, kMaxHotPointChange}};
}

bool CreateShapeLengthProcess::HotPointValue(int type, double& value, MbCartPoint3D& position) {
  ShapeOperationLengthEditor& editor = GetShapeLengthEditor();
  const bool begin = type == 1;
  const auto index = static_cast<std::size_t>(GetHotPointObjIndex());
  MbCartPoint3D from, to;
  if (!editor.IsCanDoOperationOnTheButt(begin) || !ProfileEnds(editor.GetOperatedBody(index), from, to))
    return false;
  value = editor.GetDepth(begin, index);
  const MbVector3D outward = begin ? (from - to).Normalized() : (to - from).Normalized();
  position = (begin ? from : to) + outward * value;
  // A drag outwards lengthens the profile.
  SetHotPointDirection(type, outward);
  return true;
}

void CreateShapeLengthProcess::SetHotPointValue(int type, double value) {
  GetShapeLengthEditor().SetDepth(type == 1, value);
}

bool CreateShapeLengthProcess::OnSelectItem(IPropertyControlPtr control, int index, bool) {
  if (!control || control->GetId() != kLengthProfiles) return true;
  m_currentObjIndex = index;
  UpdateHighLighting();
  UpdateHotPoints();
  return true;
}

bool CreateShapeLengthProcess::DeleteRows(int listId, const std::vector<int>& rows) {
  if (!OperationProcess::DeleteRows(listId, rows)) return false;
  m_currentObjIndex = 0;
  return true;
}
