#include "holes_fastenings/HoleGroupProcess.h"

#include <cmath>

#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "res/Ferrolan_res.h"

using namespace hole_ids;

namespace {

constexpr int kCreateHoleCommand = 21;

// The grid's first axis on a face: the part's X projected into it, or its Y
// when X stands square to the face.
MbVector3D FaceAxisX(const MbVector3D& normal) {
  for (const MbVector3D& axis : {MbVector3D(1, 0, 0), MbVector3D(0, 1, 0)}) {
    const MbVector3D projected = axis - normal * (axis * normal);
    if (projected.Length() > 1e-6) return projected.Normalized();
  }
  return MbVector3D(1, 0, 0);
}

IPropertyEditPtr NumberEdit(PropertyManagerObject& panel, int id, bool length, double low, double high) {
  IPropertyEditPtr edit = length ? panel.CreateEditLength() : panel.CreateEdit(zkControlEditReal);
  panel.InitPropertyControl(edit, id, id, id, true, zkNameAlwaysVisible, true);
  if (edit && !length) edit->SetRange(low, high);
  return edit;
}

void SetEditValue(PropertyManagerObject& panel, int id, double value) {
  if (IPropertyEditPtr edit{panel.GetPropertyControl(id)}) edit->SetValue(value);
}

IPropertyListPtr TextList(PropertyManagerObject& panel, int id, std::initializer_list<int> texts) {
  IPropertyListPtr list = panel.CreateList();
  panel.InitPropertyControl(list, id, id, id, true, zkNameAlwaysVisible, true);
  if (list)
    for (int text : texts) list->AddItem(LoadStr(text));
  return list;
}

}  // namespace

HoleGroupProcess::HoleGroupProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind, IModelObjectPtr workObject)
    : HoleFasteningProcess(std::make_shared<HoleGroupEditor>(mng, static_cast<bool>(workObject)), kind, workObject,
                          true) {}

HoleGroupProcess::~HoleGroupProcess() = default;

HoleGroupEditor* HoleGroupProcess::Editor() const { return dynamic_cast<HoleGroupEditor*>(GetEditor().get()); }

std::wstring HoleGroupProcess::GetProcessName() { return LoadStr(IDS_HOLE_PROCESS_NAME); }
int HoleGroupProcess::GetFirstTabID() { return IDT_HOLE_PARAM_TAB; }
bool HoleGroupProcess::IsSameIdCommand(int command) { return command == kCreateHoleCommand; }

bool HoleGroupProcess::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kHelpTopic);
  return true;
}

std::wstring HoleGroupProcess::GetHint() {
  auto* editor = Editor();
  if (editor && editor->GetDrilled().empty()) return LoadStr(IDS_HOLE_SET_OBJECT_PROMPT);
  return LoadStr(IDS_HOLE_SET_POSITION_PROMPT);
}

// ---- picks

bool HoleGroupProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  IModelObjectPtr model(object);
  highlight = true;
  if (!model) return false;
  const auto type = model->GetObjectType();
  if (type != o3d_face && type != o3d_body) return false;
  // The group's own bodies (none) and the fasteners are not drilled.
  IBodyPtr body = type == o3d_face ? IFacePtr(model)->GetBody() : IBodyPtr(model);
  return static_cast<bool>(body);
}

bool HoleGroupProcess::MouseDown(IAPIObjectPtr object) {
  auto* editor = Editor();
  IModelObjectPtr model(object);
  if (!editor || !model) return true;
  IFacePtr face(model);
  IBodyPtr body = face ? face->GetBody() : IBodyPtr(model);
  if (!body) return true;
  editor->AddRemoveObject(body);
  const auto plane = face ? ZelkorAppl::GetSurfaceFromPlane(IModelObjectPtr(face)) : std::nullopt;
  if (plane && !editor->IsPlaced()) {
    // The picked point: where the cursor ray meets the face's plane.
    const ProcPickData& pick = GetClickPickData();
    const MbVector3D normal = plane->GetAxisZ().Normalized();
    const double along = pick.m_dir * normal;
    MbCartPoint3D point = plane->GetOrigin();
    if (std::fabs(along) > 1e-12) point = pick.m_point + pick.m_dir * (((plane->GetOrigin() - pick.m_point) * normal) / along);
    editor->Place(point, normal, FaceAxisX(normal));
  }
  Refresh();
  return true;
}

void HoleGroupProcess::SetEnterEnable() {
  FerrolanBaseProcess::SetEnterEnable();
  auto* editor = Editor();
  m_enterEnable = m_enterEnable && editor && !editor->GetDrilled().empty() && editor->IsPlaced();
}

// ---- the panel

void HoleGroupProcess::ShowControls() {
  auto* editor = Editor();
  if (!editor) return;
  IPropertyEditPtr diameter = CreateEditLength();
  InitPropertyControl(diameter, IDP_HOLE_DIAMETER, IDS_HOLE_DIAMETER_HINT, IDS_HOLE_DIAMETER_TIPS, true,
                      zkNameAlwaysVisible, true);
  IPropertyEditListPtr objects = CreateEditList();
  InitPropertyControl(objects, IDP_HOLE_OBJECTS_LIST, IDS_HOLE_OBJECTS_LIST_HINT, IDS_HOLE_OBJECTS_LIST_TIPS, true,
                      zkNameAlwaysVisible, true);
  CreateTab(kPositionTab, kPositionTab);
  NumberEdit(*this, kOffset1, true, 0, 0);
  NumberEdit(*this, kOffset2, true, 0, 0);
  IPropertyEditPtr rotation = CreateEditAngle();
  InitPropertyControl(rotation, kRotation, kRotation, kRotation, true, zkNameAlwaysVisible, true);
  CreateTab(kGridTab, kGridTab);
  NumberEdit(*this, kN1, false, 1, kMaxCommandCount);
  NumberEdit(*this, kN2, false, 1, kMaxCommandCount);
  NumberEdit(*this, kStep1, true, 0, 0);
  NumberEdit(*this, kStep2, true, 0, 0);
  TextList(*this, kMode1, {kStepModeNeighbourId, kStepModeOuterId});
  TextList(*this, kMode2, {kStepModeNeighbourId, kStepModeOuterId});
  TextList(*this, kScheme,
           {SchemePictureId(gs_standart), SchemePictureId(gs_without_inner), SchemePictureId(gs_along_axes),
            SchemePictureId(gs_chess1), SchemePictureId(gs_chess2)});
  UpdateControls();
}

void HoleGroupProcess::FillObjectsList() {
  IPropertyEditListPtr list(GetPropertyControl(IDP_HOLE_OBJECTS_LIST));
  auto* editor = Editor();
  if (!list || !editor) return;
  list->ClearItems();
  for (const auto& ref : editor->GetDrilled()) {
    IModelObjectPtr object = ZelkorAppl::FindObject(GetDocument(), ref);
    list->AddItem(object ? object->GetName() : std::wstring(L"?"));
  }
  if (m_selectedBody >= list->GetItemCount()) m_selectedBody = -1;
  if (m_selectedBody >= 0) list->SetCurrentIndex(m_selectedBody);
}

void HoleGroupProcess::UpdateControls() {
  auto* editor = Editor();
  if (!editor) return;
  SetEditValue(*this, IDP_HOLE_DIAMETER, editor->GetDiameter());
  SetEditValue(*this, kOffset1, editor->GetOffSet1());
  SetEditValue(*this, kOffset2, editor->GetOffSet2());
  SetEditValue(*this, kRotation, editor->GetRotationAngle());
  SetEditValue(*this, kN1, editor->GetN1());
  SetEditValue(*this, kN2, editor->GetN2());
  SetEditValue(*this, kStep1, editor->GetStepVal1());
  SetEditValue(*this, kStep2, editor->GetStepVal2());
  if (IPropertyListPtr list{GetPropertyControl(kMode1)}) list->SetCurrentIndex(editor->GetStepMode1() == gm_outer);
  if (IPropertyListPtr list{GetPropertyControl(kMode2)}) list->SetCurrentIndex(editor->GetStepMode2() == gm_outer);
  if (IPropertyListPtr list{GetPropertyControl(kScheme)}) list->SetCurrentIndex(editor->GetGridScheme() - gs_standart);
  FillObjectsList();
}

void HoleGroupProcess::Refresh() {
  UpdateControls();
  ShowPhantom(false);
  SetProcessHintAndMenu();
  AfterEvent();
}

bool HoleGroupProcess::OnChangeControlValue(IPropertyControlPtr control) {
  auto* editor = Editor();
  if (!control || !editor) return false;
  IPropertyEditPtr edit(control);
  IPropertyListPtr list(control);
  const double value = edit ? edit->GetValue() : 0.0;
  bool taken = true;
  switch (control->GetId()) {
    case IDP_HOLE_DIAMETER: taken = editor->SetDiameter(value); break;
    case kOffset1: editor->SetOffSet1(value); break;
    case kOffset2: editor->SetOffSet2(value); break;
    case kRotation: editor->SetRotationAngle(value); break;
    case kN1: editor->SetN1(std::llround(value)); break;
    case kN2: editor->SetN2(std::llround(value)); break;
    case kStep1: taken = editor->SetStepVal1(value); break;
    case kStep2: taken = editor->SetStepVal2(value); break;
    case kMode1: editor->SetStepMode1(list && list->GetCurrentIndex() == 1 ? gm_outer : gm_neighbor); break;
    case kMode2: editor->SetStepMode2(list && list->GetCurrentIndex() == 1 ? gm_outer : gm_neighbor); break;
    case kScheme:
      if (list) editor->SetGridScheme(static_cast<GridScheme>(gs_standart + list->GetCurrentIndex()));
      break;
    default: return false;
  }
  // A refused value goes back to what the group keeps.
  Refresh();
  return taken;
}

void HoleGroupProcess::RemoveCheckedRows() {
  IPropertyEditListPtr list(GetPropertyControl(IDP_HOLE_OBJECTS_LIST));
  auto* editor = Editor();
  if (!list || !editor) return;
  for (int row = list->GetItemCount() - 1; row >= 0; --row)
    if (list->GetItem(row).checked) editor->RemoveBaseObjectByIndex(row);
  m_selectedBody = -1;
}

bool HoleGroupProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control || control->GetId() != IDP_HOLE_OBJECTS_LIST || buttonId != kDeleteRows) return false;
  RemoveCheckedRows();
  Refresh();
  return true;
}

bool HoleGroupProcess::OnSelectItem(IPropertyControlPtr control, int index, bool /*selected*/) {
  IPropertyListPtr list(control);
  const bool inList = list && control->GetId() == IDP_HOLE_OBJECTS_LIST && index >= 0 && index < list->GetItemCount();
  m_selectedBody = inList ? index : -1;
  return true;
}

// ---- the end

bool HoleGroupProcess::EndProcess() {
  if (HoleFasteningProcess::EndProcess()) return true;
  auto* editor = Editor();
  if (m_confirmed && editor) {
    if (!editor->CreateObject()) {
      for (const auto& reason : editor->GetBuildErrors()) ZelkorAppl::Error(reason);
    } else if (m_loopProc) {
      editor->StopEditing();
      editor->CreateNewObjectByConfig();
      m_selectedBody = -1;
      StartProcess(true);
      Refresh();
      return true;
    }
  }
  TearDown();
  return true;
}
