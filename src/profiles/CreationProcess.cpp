/*
 * Carries a profile-building command from start to confirmation. Panel edits, section choices,
 * brush copies and manipulator drags are written into the parameters of the editor's first object,
 * and the phantom and the panel are then redrawn from those parameters. A run goes from
 * StartCommandProcess through the user's events to EndCreationCommand, which builds the profiles
 * and then starts again or tears down. Flags such as m_needPointUpdate, m_cursorMoved and
 * m_keepAfterFailure carry news from one event to a later one and are cleared by the method that
 * uses them.
 */
#include "profiles/CreationProcess.h"

#include <cmath>
#include <numbers>

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "core/ManipulatorTurn.h"
#include "core/ObjectKinds.h"
#include "gemkern/ModelExtent.h"
#include "mardune/FragmentLibrary.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/SectionCatalogue.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "profiles/ProfilePointRefs.h"
#include "res/Ferrolan_res.h"

using namespace creation_ids;

namespace {

constexpr double kDegree = 0.017453292519943295;  // pi / 180

// The result is empty when the panel has no such control or it is of another kind. Panels differ
// in the fields they create, so callers test it.
template <class T>
zkapi::SmartPtr<T> ControlAs(PropertyManagerObject& panel, int id) {
  return zkapi::SmartPtr<T>(panel.GetPropertyControl(id));
}

// An angle (degrees) as a placement gives it: above -180, up to 180.
double WithinHalfTurn(double angleDegrees) {
  // std::remainder gives -180 to 180, both ends included. 190 becomes -170. 540 lies midway
  // between two multiples of 360, the even multiple (720) is taken, and the -180 that results is
  // turned into 180 by the next line.
  const double angle = std::remainder(angleDegrees, 360.0);
  return angle <= -180.0 ? angle + 360.0 : angle + 0.0;  // + 0.0: never -0
}

// Whether an offset keeps to the limits of its field of the panel (the
// model extent where the panel has none); else says so, as the field does.
bool OffsetInFieldRange(PropertyManagerObject& panel, int id, double offset) {
  const auto edit = ControlAs<zkapi::IPropertyEdit>(panel, id);
  return ZelkorAppl::HotPointValueInRange(offset, edit ? edit->GetMinimum() : -Math::modelExtent,
                                          edit ? edit->GetMaximum() : Math::modelExtent);
}

}  // namespace

// Setting a placement also changes the offsets, which are derived from its origin. They are saved
// before and written back after, so that only the turn remains of the new placement.
void TurnProfile(const IMetalStructObject3DParamPtr& params, const MbPlacement3D& place) {
  const double offsetX = params->GetOffsetX(), offsetY = params->GetOffsetY();
  params->SetPlacement(place);
  // The angle read back from turned axes carries the last bits' noise
  // (94.99999999999999 for 95): kept to a billionth of a degree.
  params->SetRotateAngle(std::round(params->GetRotateAngle() * 1e9) / 1e9 + 0.0);
  params->SetOffsetX(offsetX);
  params->SetOffsetY(offsetY);
}

// A zero delta means "not scaled" and gives the vector unchanged, not a zero vector: (2, 0, 0)
// with delta 3 gives (6, 0, 0), with delta 0 it gives (2, 0, 0).
MbVector3D DragVector(double vx, double vy, double vz, double delta) {
  const MbVector3D vector(vx, vy, vz);
  return delta != 0.0 ? vector * delta : vector;
}

// Holds for 180 and -180 alike, within about 0.0000018 of a degree, so that rounding in the
// incoming angle does not matter. Whole turns are not taken off first: 540 is not a half turn
// here.
bool IsHalfTurn(double angleDegrees) {
  return std::fabs(std::fabs(angleDegrees * kDegree) - std::numbers::pi) <= std::numbers::pi * 1e-8;
}

// The result is in radians and has just two values. 180 gives pi; any other angle, 90 or 30 alike,
// gives a quarter turn.
double CtrlRotationTurn(double angleDegrees) { return IsHalfTurn(angleDegrees) ? std::numbers::pi : std::numbers::pi / 2; }

CreationProcess::CreationProcess(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                                 IModelObjectPtr workObject)
    : FerrolanBaseProcess(std::make_shared<MetalStructEditor>(owner, static_cast<bool>(workObject)), procType,
                          workObject, true) {}

CreationProcess::~CreationProcess() {
  m_referenceSpecificPoints.reset();
  m_endButtSpecificPoints.reset();
  m_beginButtSpecificPoints.reset();
}

MetalStructEditor* CreationProcess::GetMetalStructEditor() const {
  return dynamic_cast<MetalStructEditor*>(GetEditor().get());
}

// Speaks for the first work object only. The result is empty without an editor or while it holds
// no objects, so the methods that start from here have to test it.
IMetalStructObject3DParamPtr CreationProcess::GetProfileParams() const {
  auto editor = GetEditor();
  if (!editor || editor->GetObjectsCount() == 0) return {};
  return IMetalStructObject3DParamPtr(editor->GetObjectParam(std::uint64_t{0}));
}

IShapeObjectParamPtr CreationProcess::GetShapeParams() const { return IShapeObjectParamPtr(GetProfileParams()); }

FerrolanConfigPtr CreationProcess::GetWorkConfig() const {
  auto* editor = GetMetalStructEditor();
  return editor ? editor->GetWorkConfig() : FerrolanConfigPtr();
}

bool CreationProcess::IsEditMode() const {
  auto editor = GetEditor();
  return editor && editor->IsEditProcess();
}

// Id 0 stands for "no hint" and gives an empty text without a resource lookup.
std::wstring CreationProcess::HintText(int id) const { return id ? LoadStr(id) : std::wstring(); }

// ---- panel builders

void CreationProcess::CreateProfileControls() {
  if (!m_propertyManager) return;
  auto preview = CreateTextPreview();
  InitPropertyControl(preview, kPreview, 0, 0, true, zkNameAlwaysVisible, true);
  AttachSectionMenu(zkapi::SmartPtr<zkapi::IPropertyPreviewText>(preview));
  auto mirror = CreateCheckBox(true, false);
  InitPropertyControl(IPropertyControlPtr(mirror), kMirror, 13276, 13277, true, zkNameAlwaysVisible, true);
  CreateSeparator(zkSeparatorDownName);
}

// The two flags let a command leave out the offset or the positioning fields. UpdateOrientation
// and CalcCursorText look each control up by id and pass over those that were not created.
void CreationProcess::CreateOrientationControls(bool createOffset, bool createPosStruct) {
  if (!m_propertyManager) return;
  InitPropertyControl(IPropertyControlPtr(CreateBasePoint()), kBasePoint, 13072, 13073, true, zkNameAlwaysVisible,
                      true);
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(true, false)), kWeightCentre, 13457, 13458, true,
                      zkNameAlwaysVisible, true);
  auto rotation = CreateEditAngle();
  InitPropertyControl(IPropertyControlPtr(rotation), kRotation, 30422, 30423, true, zkNameAlwaysVisible, true);
  // Typed angles may run over a full turn either way, while a drag leaves the angle above -180 and
  // up to 180.
  if (rotation) rotation->SetRange(-360.0, 360.0);
  SetPredefineNumber(IPropertyControlPtr(rotation), 10);
  if (createOffset) {
    // Length edits take values within the model extent.
    auto offsetX = CreateEditLength();
    InitPropertyControl(IPropertyControlPtr(offsetX), kOffsetX, 13068, 13069, true, zkNameAlwaysVisible, true);
    SetPredefineNumber(IPropertyControlPtr(offsetX), 11);
    auto offsetY = CreateEditLength();
    InitPropertyControl(IPropertyControlPtr(offsetY), kOffsetY, 13070, 13071, true, zkNameAlwaysVisible, true);
    SetPredefineNumber(IPropertyControlPtr(offsetY), 12);
  }
  if (createPosStruct)
    InitPropertyControl(IPropertyControlPtr(CreateEdit(zkControlEditCheckBox, true, 30301)), kPositioning, 0, 0, true,
                        zkNameAlwaysVisible, true);
}

void CreationProcess::CreatePropertyTab() {
  auto* editor = GetMetalStructEditor();
  CreatePropertiesTab(true, editor && editor->GetShowAllPhantoms());
  FillSpcSectionList();
}

void CreationProcess::FillSpcSectionList() {
  auto* editor = GetMetalStructEditor();
  // The list is filled only when the editor and its configuration both exist, with the editor's
  // present section number passed on as the one to show.
  if (editor && GetWorkConfig()) FerrolanBaseProcess::FillSpcSectionList(editor->GetSpcSectionNumber());
}

// ---- points controls

void CreationProcess::CreateButtPoints() {
  m_beginButtSpecificPoints = std::make_shared<PointsControl>(GetDocument(), crp_buttBegin);
  m_beginButtSpecificPoints->Create();
  m_endButtSpecificPoints = std::make_shared<PointsControl>(GetDocument(), crp_buttEnd);
  m_endButtSpecificPoints->Create();
}

void CreationProcess::CreateReferencePoints() {
  m_referenceSpecificPoints = std::make_shared<PointsControl>(GetDocument(), crp_referencePoint);
  m_referenceSpecificPoints->Create();
}

// Asks whether the cursor is on a point without changing any colours, unlike the hover tests
// below, which light the point they find.
bool CreationProcess::IsActivePoint() const {
  for (const auto& control : {m_beginButtSpecificPoints, m_endButtSpecificPoints, m_referenceSpecificPoints})
    if (control && control->Pick(m_movePickData.m_point, m_movePickData.m_dir) != sp_Unknown) return true;
  return false;
}

// The point of the control under the cursor is drawn lit.
bool CreationProcess::IsSpecificPointsHovered(const PointsControlPtr& control, SpecificPointType& type) {
  if (!control) return false;
  type = control->Pick(m_movePickData.m_point, m_movePickData.m_dir);
  // Done on a miss as well: with sp_Unknown no point is lit, so the one lit by an earlier move
  // goes dark again.
  control->SetColor(type, control->GetHoverColor());
  return type != sp_Unknown;
}

// The first control with a point under the cursor gives it; the controls
// after it have none lit (one point is lit at a time).
bool CreationProcess::IsSpecificPointsHovered(SpecificPointType& type) {
  bool hovered = false;
  for (const auto& control : {m_beginButtSpecificPoints, m_endButtSpecificPoints, m_referenceSpecificPoints}) {
    SpecificPointType own = sp_Unknown;
    if (hovered) {
      if (control) control->SetColor(sp_Unknown, control->GetHoverColor());
    } else if (IsSpecificPointsHovered(control, own)) {
      hovered = true;
      type = own;
    }
  }
  return hovered;
}

bool CreationProcess::IsSpecificPointsHovered() {
  SpecificPointType type = sp_Unknown;
  return IsSpecificPointsHovered(type);
}

// MouseMove calls this after the hover test, which has only set the colours; the change reaches
// the view with the window refresh here.
void CreationProcess::UpadteSpecificPointsColors() {
  for (const auto& control : {m_beginButtSpecificPoints, m_endButtSpecificPoints, m_referenceSpecificPoints})
    if (control) control->UpdateColors();
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
}

// Uses the ray of the click and not that of the last move. The begin butt is tried first, so it
// wins where points of both butts lie under the cursor. The reference point is not asked.
SpecificPointType CreationProcess::PickButtPoint() const {
  SpecificPointType type = sp_Unknown;
  if (m_beginButtSpecificPoints) type = m_beginButtSpecificPoints->Pick(m_clickPickData.m_point, m_clickPickData.m_dir);
  if (type == sp_Unknown && m_endButtSpecificPoints)
    type = m_endButtSpecificPoints->Pick(m_clickPickData.m_point, m_clickPickData.m_dir);
  return type;
}

void CreationProcess::ShowPhantomPointsControl(const PointsControlPtr& control, const ISpecificPoints3DParamPtr& points,
                                               bool visible, WhatPointIsVisible what) {
  if (!control) return;
  control->Update(points);
  control->SetPlaces(points, nullptr);
  control->SetCheckedHotPoint(points);
  control->SetVisible(points, visible, what);
}

// The points may be an empty pointer: DrawPhantom and HidePhantom pass one when there are no
// parameters to take them from.
void CreationProcess::HidePointsControls(const ISpecificPoints3DParamPtr& points) {
  for (const auto& control : {m_beginButtSpecificPoints, m_endButtSpecificPoints, m_referenceSpecificPoints})
    if (control) control->SetVisible(points, false, pv_eight_external_with_centre);
}

// ---- positioning and orientation

void CreationProcess::SetAssociativeObj(IBodyPtr newObject) {
  if (auto params = GetProfileParams()) params->SetPositionReference(IAPIObjectPtr(newObject));
}

bool CreationProcess::HasPositioningProfile() const {
  auto params = GetProfileParams();
  return params && params->HasPositionReference();
}

// The flag is kept in two places: UpdateOrientation fills the check box from the configuration,
// while the profile takes it through the editor. Writing only one of them would make the panel and
// the profile disagree.
void CreationProcess::SetMirror(bool mirror) {
  if (auto config = GetWorkConfig()) config->m_metalStructParam.m_mirrorProfile = mirror;
  if (auto* editor = GetMetalStructEditor()) editor->SetMirror(mirror);
}

void CreationProcess::SetRotationAngle(double degrees) {
  if (auto params = GetProfileParams()) params->SetRotateAngle(degrees);
}

void CreationProcess::SetOffsetX(double offset) {
  if (auto params = GetProfileParams()) params->SetOffsetX(offset);
}

void CreationProcess::SetOffsetY(double offset) {
  if (auto params = GetProfileParams()) params->SetOffsetY(offset);
}

void CreationProcess::SetPositionPointType(SpecificPointType type) {
  auto params = GetProfileParams();
  if (auto points = params ? params->GetSpecificPointsParam() : ISpecificPoints3DParamPtr()) points->SetPositioningPoint(type);
}

// The position reference goes too. While one is held, UpdateOrientation keeps the angle and offset
// fields read-only, so a reset that left it would leave the user unable to change the values.
void CreationProcess::ResetOrientationParams() {
  if (auto* editor = GetMetalStructEditor()) editor->ResetOrientationParams(true);
  SetAssociativeObj(IBodyPtr());
}

// Every work object gets the same name, whereas GetObjectName reads it from the first one only.
void CreationProcess::SetObjectName(const std::wstring& name) {
  if (auto editor = GetEditor())
    for (auto& entry : editor->GetWorkObjects())
      if (entry.m_object) entry.m_object->SetName(name);
}

std::wstring CreationProcess::GetObjectName() const {
  auto editor = GetEditor();
  auto object = editor ? editor->GetObjectByIndex(0) : IModelObjectPtr();
  return object ? object->GetName() : std::wstring();
}

// The preview's own menu: the section from the catalogue or from the
// fragment library.
void CreationProcess::AttachSectionMenu(const zkapi::SmartPtr<zkapi::IPropertyPreviewText>& preview) {
  if (preview) preview->SetUserMenu(ZelkorAppl::CreateMenu(ID_SORTAMENT_MENU, GetLibName(), GetResModule()));
}

// ---- refresh

void CreationProcess::UpdateControls() {
  auto params = GetProfileParams();
  // UpdateOrientation uses the specific points without testing them, so this check has to come
  // before it. Without parameters only the hint and the menu are refreshed.
  if (!params || !params->GetSpecificPointsParam()) {
    SetProcessHintAndMenu();
    return;
  }
  UpdatePreview(params);
  UpdateOrientation(params);
  UpdatePropertyControls(params);
  SetProcessHintAndMenu();
}

void CreationProcess::UpdatePreview(const IMetalStructObject3DParamPtr& params) {
  auto preview = ControlAs<zkapi::IPropertyPreviewText>(*this, kPreview);
  if (!preview) return;
  AttachSectionMenu(preview);
  std::wstring material;
  if (auto editor = GetEditor()) editor->GetMaterialName(material);
  std::wstring text;
  // For at_Quorrel and at_User the material name comes first, and the section's own name is used
  // only while the material is empty. at_Tarsa has no such fallback: with an empty material the
  // preview stays blank.
  switch (params->GetAssortmentType()) {
    case at_Quorrel:
      if (!material.empty())
        text = material;
      else if (auto quorrel = params->GetQuorrelParam())
        text = quorrel->GetSortamentName();
      break;
    case at_Tarsa:
      // A catalogue choice makes the designation the material; a material
      // typed afterwards is what the profile is then called.
      if (params->GetTarsaParam()) text = material;
      break;
    case at_User:
      if (!material.empty())
        text = material;
      else if (auto user = params->GetUserSectionParam())
        text = user->GetName();
      break;
    case at_Import:
      text = LoadStr(IDS_IMPORT_ASSORTMENT);
      break;
    default:
      MARDUNE_ASSERT_FALSE();
  }
  preview->SetText(text);
}

void CreationProcess::UpdateOrientation(const IMetalStructObject3DParamPtr& params) {
  // A profile that takes its position from another one cannot be placed by hand, so its fields
  // still show the values but do not accept new ones.
  const bool locked = params->HasPositionReference();
  if (auto mirror = ControlAs<zkapi::IPropertyCheckBox>(*this, kMirror)) {
    auto config = GetWorkConfig();
    mirror->SetChecked(config && config->m_metalStructParam.m_mirrorProfile);
    mirror->SetEnabled(!locked);
  }
  auto points = params->GetSpecificPointsParam();
  if (auto basePoint = ControlAs<zkapi::IPropertyBasePoint>(*this, kBasePoint)) {
    basePoint->SetEnabled(!params->GetIsWeightCentre() && !locked);
    basePoint->SetPoint(ConvertSpecificPointToBasePointControlValue(points->GetPositioningPoint()));
  }
  // A one-time request, raised by the weight-centre box and by the brush, to bring the positioning
  // point into line with the weight-centre flag. With the flag on, the point moves to the centre.
  // With it off, a point still at the centre moves to sp_Fifth, and any other point stays where it
  // is.
  if (m_needPointUpdate) {
    m_needPointUpdate = false;
    if (params->GetIsWeightCentre())
      SetPositionPointType(sp_WeightCentre);
    else if (points->GetPositioningPoint() == sp_WeightCentre)
      SetPositionPointType(sp_Fifth);
    ShowPhantom(false);
  }
  if (auto weightCentre = ControlAs<zkapi::IPropertyCheckBox>(*this, kWeightCentre)) {
    weightCentre->SetChecked(params->GetIsWeightCentre());
    if (locked)
      if (auto basePoint = GetPropertyControl(kBasePoint)) basePoint->SetEnabled(false);
    ShowPhantom(false);
  }
  const std::pair<int, double> values[] = {
      {kRotation, params->GetRotateAngle()}, {kOffsetX, params->GetOffsetX()}, {kOffsetY, params->GetOffsetY()}};
  // One loop serves all three fields; a panel created without the offsets simply has no control
  // for those two ids.
  for (const auto& [id, value] : values)
    if (auto edit = ControlAs<zkapi::IPropertyEdit>(*this, id)) {
      edit->SetReadOnly(locked);
      edit->SetValue(value);
    }
  if (auto positioning = ControlAs<zkapi::IPropertyEdit>(*this, kPositioning)) {
    std::wstring name;
    // The referenced object is looked up in the document on every refresh, because it may have
    // been deleted meanwhile. The field then shows no name, and it is ticked only if a reference
    // is held and reported as missing.
    const auto object = ZelkorAppl::FindObject(GetDocument(), params->GetPositionReference());
    const bool missing = ZelkorAppl::GetObjectName(IAPIObjectPtr(object), true, name);
    positioning->SetText(object ? name : std::wstring());
    positioning->SetChecked(params->HasPositionReference() && missing);
  }
}

void CreationProcess::UpdatePropertyControls(const IMetalStructObject3DParamPtr& params) {
  UpdatePropertiesTab(params->GetSpcSynchronizeParam());
}

// ---- phantom

bool CreationProcess::DrawPhantom(bool showErrors) {
  // The base class draws the phantom first; the manipulators and points are then set from the
  // state it leaves, m_phantomShown included.
  const bool shown = BaseProcess::DrawPhantom(showErrors);
  UpdateManipulators();
  auto params = GetProfileParams();
  auto points = params ? params->GetSpecificPointsParam() : ISpecificPoints3DParamPtr();
  if (points && GetShapeParams()) {
    // The points serve for placing the profile by hand, so they are hidden when a reference
    // governs the position or no phantom is shown. In weight-centre mode only that single point is
    // offered.
    const bool visible = !params->HasPositionReference() && m_phantomShown;
    const WhatPointIsVisible what = params->GetIsWeightCentre() ? pv_weight_centre_only : pv_eight_external_with_centre;
    for (const auto& control : {m_beginButtSpecificPoints, m_endButtSpecificPoints, m_referenceSpecificPoints})
      ShowPhantomPointsControl(control, points, visible && isVisibleHotPoints(-1), what);
  } else {
    HidePointsControls(points);
  }
  RefreshWindowUtil::tryRefreshWindow(GetDocument());
  return shown;
}

void CreationProcess::HidePhantom() {
  BaseProcess::HidePhantom();
  auto params = GetProfileParams();
  HidePointsControls(params ? params->GetSpecificPointsParam() : ISpecificPoints3DParamPtr());
}

bool CreationProcess::isVisibleHotPoints(int) { return true; }

bool CreationProcess::OnButtonUpdate(int buttonId, bool& enable, bool& checked) {
  // The state of Enter depends on the section, which may have changed since the last call, so it
  // is worked out again before the base class answers for the button.
  SetEnterEnable();
  return BaseProcess::OnButtonUpdate(buttonId, enable, checked);
}

bool CreationProcess::MouseMove(IModelObjectPtr) {
  const bool hovered = IsSpecificPointsHovered();
  UpadteSpecificPointsColors();
  return hovered;
}

// ---- brush

bool CreationProcess::BrushObject(IModelObjectPtr object) {
  auto params = GetProfileParams();
  auto source = MetalStructEditor::GetMetalStructObj(object);
  // Fails without parameters of its own or when the picked object is not a metal structure. Either
  // way m_needPointUpdate ends up set, so the next UpdateControls checks the positioning point
  // against the weight-centre flag.
  const bool copied = params && source && CopyProfileSettings(IMetalStructObject3DParamPtr(source->GetParameterObject()), params);
  if (copied)
    TakeBrushedProfile();
  else
    m_needPointUpdate = true;
  return copied;
}

void CreationProcess::TakeBrushedProfile() {
  if (const auto params = GetProfileParams()) {
    // CopyProfileSettings has written the mirror into the parameters only. Passing it through
    // SetMirror brings the configuration along, which is where the check box gets its state.
    SetMirror(params->GetMirror());
    // The profile is named after the section it took, whatever its source
    // (an imported or a standard section too).
    if (const std::wstring name = MetalStructEditor::SectionName(params); !name.empty()) {
      SetObjectName(name);
      GetEditor()->SetChangeName(true);
    }
  }
  m_needPointUpdate = true;
}

// Copies the section, the positioning point, the angle, offsets and mirror, and the naming and
// material settings. Length and end points are not among the values set here. The settings copied
// one by one have to be extended by hand when a profile gets a new one that the brush should
// carry.
bool CreationProcess::CopyProfileSettings(const IMetalStructObject3DParamPtr& from,
                                          const IMetalStructObject3DParamPtr& to) {
  IShapeObjectParamPtr fromShape(from), toShape(to);
  if (!from || !to || !fromShape || !toShape) return false;
  // Brushing a profile with itself counts as success with nothing to copy.
  if (from.get() == to.get()) return true;
  toShape->TakeSectionOf(IAPIObjectPtr(from));
  if (auto points = to->GetSpecificPointsParam(); points && from->GetSpecificPointsParam())
    points->SetPositioningPoint(from->GetSpecificPointsParam()->GetPositioningPoint());
  to->SetIsWeightCentre(from->GetIsWeightCentre());
  to->SetRotateAngle(from->GetRotateAngle());
  to->SetOffsetX(from->GetOffsetX());
  to->SetOffsetY(from->GetOffsetY());
  to->SetMirror(from->GetMirror());
  toShape->SetDisplayName(fromShape->GetDisplayName());
  toShape->SetUseMaterial(fromShape->GetUseMaterial());
  toShape->SetMaterialName(fromShape->GetMaterialName());
  return true;
}

void CreationProcess::GetBrushObjectGUIDs(std::set<std::wstring>& guids) { guids.insert(METALSTRUCT_GUID); }

int CreationProcess::GetBrushObjType() { return o3d_UserObjectOperation; }

void CreationProcess::PrepareForRestartProcess() {
  auto* editor = GetMetalStructEditor();
  if (!editor) return;
  // The finished profile has to be fetched before editing stops, since after
  // CreateNewObjectByConfig index 0 names the new object. The new one starts from the
  // configuration and then takes the finished profile's settings with the brush.
  IModelObjectPtr previous(MetalStructEditor::GetMetalStructObj(editor->GetObjectByIndex(0)));
  editor->StopEditing();
  editor->CreateNewObjectByConfig();
  BrushObject(previous);
  ResetState();
}

// ---- cursor text

std::wstring CreationProcess::CalcCursorText() {
  std::wstring text = BaseProcess::CalcCursorText();
  // A text from the base class wins. The profile's own values are shown only while its manipulator
  // is being dragged.
  if (!text.empty()) return text;
  auto params = GetProfileParams();
  if (!IsDragManipulator(kProfileManipulator) || !params) return {};
  const std::pair<int, double> values[] = {{kLength, params->GetLength()},
                                           {kOffsetX, params->GetOffsetX()},
                                           {kOffsetY, params->GetOffsetY()},
                                           {kRotation, params->GetRotateAngle()}};
  // Only the controls the panel has; a line break closes the text unless
  // the rotation (always last) is there.
  std::vector<std::pair<std::wstring, double>> lines;
  for (const auto& [id, value] : values)
    if (GetPropertyControl(id)) lines.emplace_back(LoadStr(id), value);
  return ZelkorAppl::CursorText(lines, !GetPropertyControl(kRotation));
}

// ---- change handlers

bool CreationProcess::OnChangeControlValue(IPropertyControlPtr control) {
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  if (!control) return false;
  auto editor = GetEditor();
  const int id = control->GetId();
  zkapi::SmartPtr<zkapi::IPropertyEdit> edit(control);
  zkapi::SmartPtr<zkapi::IPropertyCheckBox> check(control);
  // Each case stores its value and only marks what must follow; the redraw comes once, after the
  // switch. phantom is for changes of shape or position, update for changes that other fields have
  // to show. Display name, material and marking need neither.
  bool phantom = false, update = false, result = true;
  switch (id) {
    case kOffsetX:
      if (edit) SetOffsetX(edit->GetValue());
      phantom = true;
      break;
    case kOffsetY:
      if (edit) SetOffsetY(edit->GetValue());
      phantom = true;
      break;
    case kBasePoint:
      if (zkapi::SmartPtr<zkapi::IPropertyBasePoint> basePoint{control})
        SetPositionPointType(ConvertBasePointControlValueToSpecificPoint(basePoint->GetPoint()));
      phantom = true;
      break;
    case kMirror:
      if (check) SetMirror(check->GetChecked());
      phantom = true;
      break;
    case kWeightCentre:
      if (auto params = GetProfileParams(); params && check) {
        // Makes the UpdateControls at the end move the positioning point onto the weight centre,
        // or off it when the box is cleared.
        m_needPointUpdate = true;
        params->SetIsWeightCentre(check->GetChecked());
      }
      phantom = update = true;
      break;
    case kRotation:
      if (edit) SetRotationAngle(edit->GetValue());
      phantom = update = true;
      break;
    // The properties tab's ids, named as the plate commands name theirs.
    case creation_ids::kDisplayName:
      if (edit && editor) editor->SetDisplayBodyName(edit->GetText());
      break;
    case creation_ids::kUseMaterial:
      if (check && editor) editor->SetUseMaterial(check->GetChecked());
      break;
    case creation_ids::kCreateSpc:
      if (check && editor) editor->SetCreateSpcObj(check->GetChecked());
      break;
    case creation_ids::kMaterial:
      if (edit && editor) editor->SetMaterialName(edit->GetText());
      break;
    case creation_ids::kSpcSection:
      update = ChangeSpcSection(control);
      break;
    case creation_ids::kMarking:
      if (zkapi::SmartPtr<zkapi::IPropertyPreviewText> marking{control}; marking && editor)
        editor->SetMarking(marking->GetText());
      break;
    case kDisplayColorSourceControl:
    case kDisplayColorControl:
      result = ChangeDisplayGroupControlValue(control, update);
      break;
    default:
      return false;
  }
  if (phantom) ShowPhantom(false);
  if (update) UpdateControls();
  return result;
}

// The list returns only the text of the chosen line, so the number is found by comparing names
// without regard to case. The first match counts. If none matches, the number stays as it was, and
// the true result makes the panel show the editor's value again.
bool CreationProcess::ChangeSpcSection(const IPropertyControlPtr& control) {
  zkapi::SmartPtr<zkapi::IPropertyList> list(control);
  auto* editor = GetMetalStructEditor();
  if (!list || !editor) return true;
  const std::wstring current = list->GetCurrentValue();
  for (const auto& [name, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
    if (ZelkorAppl::CompareNoCase(name, current) == 0) {
      editor->SetSpcSectionNumber(number);
      break;
    }
  return true;
}

bool CreationProcess::AfterSectionChoice(bool chosen) {
  // A cancelled or failed choice has already put the old section back, so there is nothing to
  // redraw.
  if (!chosen) return false;
  UpdateControls();
  ShowPhantom(false);
  return true;
}

bool CreationProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  if (!control) return false;
  if (control->GetId() == kPreview) {
    auto params = GetProfileParams();
    if (!params) return false;
    // A click on the preview opens the source the present section came from. Quorrel and imported
    // sections have no dialog here and are turned down.
    switch (params->GetAssortmentType()) {
      case at_Tarsa: return AfterSectionChoice(SelectFromTarsa());
      case at_User: return AfterSectionChoice(SelectFromLibDoc());
      default: return false;
    }
  }
  if (control->GetId() == kPhantomLinkControl && buttonId == kShowAllPhantomsEntry) {
    if (auto* editor = GetMetalStructEditor()) editor->SetShowAllPhantoms(!editor->GetShowAllPhantoms());
    UpdateControls();
    ShowPhantom(false);
  }
  return false;
}

// Unlike a click on the preview, the menu offers both sources whatever the present one is, so a
// catalogue section can be replaced by one from a library and the other way round.
bool CreationProcess::OnUserMenuCommand(IPropertyControlPtr control, int menuItemId) {
  auto refresh = RefreshWindowUtil::GetUtil(GetDocument());
  if (!GetProfileParams() || !control || control->GetId() != kPreview) return false;
  if (menuItemId == kChooseFromLib) return AfterSectionChoice(SelectFromLibDoc());
  if (menuItemId == kChooseFromTarsa) return AfterSectionChoice(SelectFromTarsa());
  return false;
}

bool CreationProcess::ContextMenuClick(int comm) {
  switch (comm) {
    case kChooseFromTarsa:
      // The result is left aside: the menu item counts as handled even when the user closes the
      // dialog without choosing.
      AfterSectionChoice(SelectFromTarsa());
      return true;
    case kBrush:
      StartBrush();
      return true;
    case kResetOrientation:
      ResetOrientationParams();
      UpdateControls();
      ShowPhantom(false);
      return true;
    default:
      return false;
  }
}

// ---- section choice

bool CreationProcess::CatalogueReadable() const {
  std::wstring error;
  if (mardune::SectionCatalogue::OfModule(GetResModule(), &error)) return true;
  ZelkorAppl::Error(LoadStr(kCatalogueErrorText) + L": " + error);
  return false;
}

bool CreationProcess::HasSection() const {
  const IUserParametersPtr record = GetParameterRecord(IAPIObjectPtr(GetProfileParams()));
  return record && mardune::SectionOfRecord(*record).has_value();
}

void CreationProcess::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  // The base class decides first, and this can only narrow its answer: without a section in the
  // parameter record there is nothing to build, so Enter stays off.
  m_enterEnable = m_enterEnable && HasSection();
}

bool CreationProcess::SelectFromTarsa() {
  auto params = GetProfileParams();
  auto tarsa = params ? params->GetTarsaParam() : IShapeTarsaParamPtr();
  auto* editor = GetMetalStructEditor();
  if (!tarsa || !editor || !CatalogueReadable()) return false;
  // The dialog works directly on the profile's catalogue parameters. This copy puts them back if
  // the user cancels or the sketch of the chosen section cannot be made.
  const auto undo = tarsa->GetPackedParams();
  std::wstring location = tarsa->GetLocation();
  // A profile without a stored catalogue location opens the dialog at the default profile
  // location.
  if (location.empty()) location = MatRefbookFunc::GetRavelinProfileLocation();
  if (!MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location, profile)) {
    tarsa->SetPackedParams(undo);
    return false;
  }
  if (!editor->SetSketch(L"", at_Tarsa)) {
    tarsa->SetPackedParams(undo);
    ZelkorAppl::Error(LoadStr(kChangeSectionError));
    return false;
  }
  // Name and material are taken over only now, when both the dialog and the sketch have succeeded,
  // so a failed choice leaves the old ones in place.
  SetObjectName(MetalStructEditor::ExtractOperatonName(IAPIObjectPtr(tarsa)));
  editor->SetChangeName(true);
  editor->TakeSectionMaterial();
  return true;
}

bool CreationProcess::SelectFromLibDoc() {
  auto params = GetProfileParams();
  auto* editor = GetMetalStructEditor();
  auto config = GetWorkConfig();
  auto user = params ? params->GetUserSectionParam() : IUserSectionParamPtr();
  if (!user || !config || !editor) return false;
  const AssortmentType old = params->GetAssortmentType();
  const auto undo = user->GetPackedParams();
  // Puts back both the assortment type and the section parameters, since a new type with old
  // parameters would not fit together. It returns false so that a failing branch can return its
  // result directly.
  const auto restore = [&] {
    params->SetAssortmentType(old);
    user->SetPackedParams(undo);
    return false;
  };
  // The library last set in the configuration is split into its file and the entry inside it, and
  // the chooser opens there.
  const auto [library, entry] = ZelkorAppl::SplitLibrarySetting(config->m_cfgZqfFile.GetFullFileName());
  std::wstring chosen;
  if (ZelkorAppl::ChooseFromLibrary(library, entry, 2, chosen) != zkChoiceFromLibraryDocument || chosen.empty())
    return restore();
  if (!editor->SetUserSectionFile(chosen)) {
    // The editor's error text is shown before the old section is restored.
    ZelkorAppl::Error(editor->GetSketchError());
    return restore();
  }
  SetObjectName(user->GetName());
  editor->SetChangeName(true);
  editor->SetMaterialName(user->GetMaterial());
  return true;
}

// ---- manipulator

void CreationProcess::GetManipulatorPlace(int manipulatorId, MbPlacement3D& place) {
  auto params = GetProfileParams();
  if (manipulatorId != kProfileManipulator || !params) return;
  place = params->GetPlacement();
  place.Transform(ZelkorAppl::GetInplaceMatrix(GetDocument()));
}

// The drag snaps as the plate's and the hole group's turns do (the part not
// yet followed is kept for the drag's next event); the turn starts from
// where the manipulator stands once the preview is redrawn, as the profile
// stands now, since several events may come before the view is painted.
bool CreationProcess::RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX,
                                        double axisY, double axisZ, double angle, bool fromEdit) {
  // Two turns are left to others: a typed angle goes through TakeProfileManipulatorValue, and a
  // drag with Ctrl is done by RotateProfile in quarter or half turns.
  if (fromEdit || zelkor::IsKeyDown(zelkor::Control)) return true;
  auto params = GetProfileParams();
  auto config = GetWorkConfig();
  if (!params || !config) return true;
  const MbAxis3D axis(MbCartPoint3D(x0, y0, z0), MbVector3D(axisX, axisY, axisZ));
  const double current = params->GetRotateAngle();
  const double next = SnappedManipulatorTurn(current, ProfileTurnOfDrag(manipulatorId, axis, angle), false,
                                             config->m_rotateAngleStep, m_dragAngle);
  // Brings the sum back into the range of a placement: 170 turned by 20 gives 190, which is stored
  // as -170.
  SetRotationAngle(WithinHalfTurn(next));
  ShowPhantom(false);
  UpdateControls();
  return true;
}

double CreationProcess::ProfileTurnOfDrag(int manipulatorId, const MbAxis3D& axis, double angle) {
  auto params = GetProfileParams();
  if (!params) return 0.0;
  // The profile's angle read from the manipulator's placement before and
  // after the turn: a manipulator placed otherwise than the profile (at the
  // start butt, turned round) gives both with the same difference.
  const auto angleAt = [&params](const MbPlacement3D& place) {
    TurnProfile(params, place);
    return params->GetRotateAngle();
  };
  const double current = params->GetRotateAngle();
  MbPlacement3D place = CurrentManipulatorPlace(manipulatorId);
  const double from = angleAt(place);
  // The axis comes in the manipulator's own coordinates. The matrix of its placement carries it
  // into the space in which the placement itself is turned.
  MbAxis3D turnAxis = axis;
  turnAxis.Transform(MbMatrix3D(place));
  place.Rotate(turnAxis, angle * kDegree);
  const double to = angleAt(place);
  // angleAt writes its trial angles into the live parameters, so the true angle has to be put back
  // before returning. TurnProfile has already restored the offsets.
  params->SetRotateAngle(current);
  // The shorter way round is returned: a turn from 170 to -170 has a plain difference of -340,
  // which becomes 20.
  return std::remainder(to - from, 360.0);
}

bool CreationProcess::EndDragManipulator(int id, int primitive) {
  FerrolanBaseProcess::EndDragManipulator(id, primitive);
  // Redraws once more after the base class has ended the drag, so that the phantom and fields show
  // the final values.
  ShowPhantom(false);
  UpdateControls();
  return true;
}

// Turns the profile so that its X or Y axis follows a picked object: a curve gives its tangent at
// the start, a plane its own X axis. The origin and the Z axis stay. An object that gives no
// direction is refused and the profile is left alone.
bool CreationProcess::OrientedManipulatorAxis(IModelObjectPtr directionObj, bool axisX) {
  if (!directionObj) return false;
  MbVector3D direction;
  if (auto curve = ZelkorAppl::GetCurve3DFromObj(directionObj, true))
    direction = curve->FirstDer(curve->GetTMin());
  else if (auto plane = ZelkorAppl::GetSurfaceFromPlane(directionObj))
    direction = plane->GetAxisX();
  if (direction.IsZero()) return false;
  auto params = GetProfileParams();
  if (!params) return false;
  MbPlacement3D place;
  GetManipulatorPlace(kProfileManipulator, place);
  if (axisX)
    place.InitXZ(place.GetOrigin(), direction, place.GetAxisZ());
  else
    place.InitYZ(place.GetOrigin(), direction, place.GetAxisZ());
  TurnProfile(params, place);
  return true;
}

bool CreationProcess::CanShowManipulator() const {
  // With a position reference there is nothing to drag by hand, so the manipulator is withheld
  // just as the points are in DrawPhantom.
  return GetProfileParams() && GetShapeParams() && !HasPositioningProfile() && m_phantomShown;
}

void CreationProcess::MoveProfilePlacement(const MbVector3D& drag) {
  auto params = GetProfileParams();
  if (!params) return;
  MbVector3D move = drag;
  // The drag arrives in model coordinates, so the inverse of the matrix used in
  // GetManipulatorPlace takes it into those of the profile.
  move.Transform(ZelkorAppl::GetInplaceMatrix(GetDocument()).Inverted());
  const MbPlacement3D before = params->GetPlacement();
  const double beforeX = params->GetOffsetX(), beforeY = params->GetOffsetY();
  MbPlacement3D place = before;
  place.Move(move);
  // The origin's shift across the path becomes the offsets; a move that
  // takes one beyond what its field takes is refused, and the profile stays.
  params->SetPlacement(place);
  const double offsetX = params->GetOffsetX(), offsetY = params->GetOffsetY();
  const bool taken = OffsetInFieldRange(*this, kOffsetX, offsetX) && OffsetInFieldRange(*this, kOffsetY, offsetY);
  // On refusal the old placement goes back first and the old offsets after it, since setting a
  // placement derives the offsets anew. Both offsets must fit: if only Y is out of range, the X
  // part of the move is given up as well.
  if (!taken) params->SetPlacement(before);
  params->SetOffsetX(taken ? offsetX : beforeX);
  params->SetOffsetY(taken ? offsetY : beforeY);
}

void CreationProcess::TurnProfileAboutOwnAxis(double angleDegrees) {
  auto params = GetProfileParams();
  if (!params) return;
  MbPlacement3D place = params->GetPlacement();
  // The turn goes about the profile's Z axis through its origin. The dragged angle only decides
  // between a quarter and a half turn, so the steps are coarse whatever the configured angle step
  // is.
  const MbAxis3D own(place.GetOrigin(), place.GetAxisZ());
  place.Rotate(own, CtrlRotationTurn(angleDegrees));
  TurnProfile(params, place);
  ShowPhantom(false);
  UpdateControls();
}

void CreationProcess::CreateProfileManipulator() {
  CreateManipulator(GetProcess3D(), kProfileManipulator,
                    {.moveX = true, .moveY = true, .rotateX = true, .planeYZ = true, .planeXZ = true, .planeXY = true});
  AdviseForManipulator(GetProcess3D());
}

bool CreationProcess::PlacementChange(const MbPlacement3D& placement) {
  BaseProcess::PlacementChange(placement);
  m_cursorPoint = placement.GetOrigin();
  // Two flags for two readers: m_hasCursorPoint says that a point is known and serves clicks,
  // m_cursorMoved says that it is new and is used up by TakeMovePoint.
  m_hasCursorPoint = m_cursorMoved = true;
  return true;
}

bool CreationProcess::FilterObject(IAPIObjectPtr object) {
  // The filter voids the last cursor point, so that a click which follows does not take a place
  // the cursor has already left. PlacementChange makes it valid again.
  m_hasCursorPoint = m_cursorMoved = false;
  return BaseProcess::FilterObject(object);
}

// Hands out the cursor point once per click: the click flag is cleared as the point is taken, and
// a second call gives false. Without a known cursor point the flag is kept, so the click can still
// be used when one arrives.
bool CreationProcess::TakeClickPoint(MbCartPoint3D& point) {
  if (!m_clickFlag || !m_hasCursorPoint) return false;
  m_clickFlag = false;
  point = m_cursorPoint;
  return true;
}

bool CreationProcess::TakeMovePoint(MbCartPoint3D& point) {
  if (!m_cursorMoved) return false;
  m_cursorMoved = false;
  point = m_cursorPoint;
  return true;
}

// A list field is shown as active in its own way, a single edit field by its check state. A
// control of another kind, or none, is left alone.
void CreationProcess::MarkPickField(int id, bool active) {
  auto control = GetPropertyControl(id);
  if (zkapi::SmartPtr<zkapi::IPropertyEditList> list{control})
    list->SetActive(active);
  else if (zkapi::SmartPtr<zkapi::IPropertyEdit> edit{control})
    edit->SetCheckState(active ? zkCheckCurrent : zkCheckUndefined);
}

// ---- the run of a command

bool CreationProcess::StartCommandProcess() {
  if (!m_process) return false;
  // Only a warning here: with an unreadable catalogue the command still starts, and a section can
  // be chosen from a library.
  CatalogueReadable();
  m_process->SetOptions(0xFFFE);
  m_process->SetResModule(GetResModule());
  m_process->SetContextMenu(ZelkorAppl::CreateMenu(GetContextMenuID(), GetLibName(), GetResModule()));
  m_process->SetTakeMode(1);
  m_process->SetPrompt(HintText(IDP_PROC_CREATE_METAL_HINT));
  ResetState();
  SetLoopProc(true);
  InitSelection();
  // The framework's InitProcessParam resets the panel before it fills it.
  if (!InitProcessParam() || !m_propertyManager) return false;
  // The panel is attached once it has been filled, and the process starts last, when its menu,
  // prompt and panel are all in place.
  m_process->SetPropertyManager(m_propertyManager);
  return StartProcess(false);
}

// Has to come before StartCommandProcess, which gives up without m_process. Events are subscribed
// only when both the document and an object to work on exist.
bool CreationProcess::OpenCommandProcess() {
  auto document = GetDocument();
  auto object = GetEditor() ? GetEditor()->GetObjectByIndex(0) : IModelObjectPtr();
  m_process = document ? document->CreateProcess() : IProcessPtr();
  if (!document || !object) return false;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  return true;
}

bool CreationProcess::CreateConfirmedProfiles(bool prepareNext) {
  // Saved before the build and before the next profile is prepared, because
  // PrepareForRestartProcess creates that one from the configuration.
  SetParamsInConfiguration();
  auto* editor = GetMetalStructEditor();
  if (editor && !editor->CreateObject()) {
    // The user's values stay in the panel, so that they can be corrected.
    editor->ReportBuildErrors();
    m_keepAfterFailure = true;
    return false;
  }
  if (prepareNext) PrepareForRestartProcess();
  return true;
}

bool CreationProcess::RestartOrTearDown(bool restartAllowed) {
  // Read and cleared in one step, so that one failure gives one repeat. A failed build goes on
  // with the same values even when editing or outside a loop. A cancelled command is torn down in
  // any case, since m_confirmed is false.
  const bool keep = std::exchange(m_keepAfterFailure, false);
  if (m_confirmed && (keep || (m_loopProc && restartAllowed))) {
    StartProcess(true);
    return true;
  }
  TearDown();
  return true;
}

bool CreationProcess::EndCreationCommand() {
  // True from the base class means that it has dealt with the end itself, so nothing is built or
  // closed here.
  if (BaseProcess::EndProcess()) return true;
  const bool editing = IsEditMode();
  if (m_confirmed) CreateConfirmedProfiles(!editing);
  // An edit is not followed by another run: after a successful build it is torn down, while
  // creation goes on with the next profile if looping is set.
  return RestartOrTearDown(!editing);
}

bool CreationProcess::OpenHelpTopic(int topic) {
  ZelkorAppl::OpenHelp(GetLibName(), topic);
  return true;
}

std::vector<int> CreationProcess::GetSpecToolBarButtons() { return {pbEnter, pbEsc, pbCopyProps, pbHelp}; }

bool CreationProcess::FilterPointPick(const IAPIObjectPtr& object, bool& highlight) {
  const bool point = ZelkorAppl::IsPoint(IModelObjectPtr(object));
  // Another structure's specific point is looked for only when the object is not itself a point.
  // Both kinds are accepted, but only a real point is highlighted as an object.
  const bool specific = !point && FilterOtherSpecificStructSpecificPoint(object, false);
  highlight = point;
  if (specific && m_currentButtSpecificPoints && m_currentButtSpecificPoints->IsVisible() &&
      m_currentButtSpecificPoints->Pick(m_movePickData.m_point, m_movePickData.m_dir) != sp_Unknown)
    highlight = false;
  return point || specific;
}

bool CreationProcess::IsProfileObject(const IModelObjectPtr& object) const {
  auto editor = GetEditor();
  if (!object || !editor) return false;
  // A picked face or edge is traced back to the feature that made it, while a user-object
  // operation is taken as it is. The GUIDs are then compared, so a profile of the same kind passes
  // and other features do not.
  IUserParametersPtr record(object->GetObjectType() == o3d_UserObjectOperation
                                ? object
                                : IModelObjectPtr(ZelkorAppl::GetFeatureObject(object)));
  return record && record->GetGUID() == editor->GetWorkObjectGuid();
}

std::wstring CreationProcess::PointText(bool atStart, bool& missing) const {
  missing = false;
  // The "auto detect" text is the fallback: it stays when there are no parameters, when the
  // building type is none of those below, or when the point's reference is no longer found.
  std::wstring text = LoadStr(IDS_OBJECT_AUTO_DETECT);
  auto params = GetProfileParams();
  if (!params) return text;
  const auto reference = profile_points::GetReference(params, atStart, m_document);
  switch (params->GetPointBuildingType(atStart)) {
    case pb_Coordinates: {
      const MbCartPoint3D p = params->GetPoint(atStart);
      return ZelkorAppl::CoordinatesText(p);
    }
    case pb_ModelPoint:
      if (reference) missing = ZelkorAppl::GetObjectName(IAPIObjectPtr(reference), true, text);
      return text;
    case pb_SpecificPoint: {
      bool begin = true;
      const SpecificPointType type = profile_points::GetSpecificPoint(params, atStart, begin);
      if (!reference) return text;
      missing = SpecificPointName(IAPIObjectPtr(reference), true, type, text);
      return text;
    }
    default:
      return text;
  }
}

bool CreationProcess::StartProfileManipulatorEdit(int primitive) {
  auto params = GetProfileParams();
  StartManipulatorEdit(primitive, params ? params->GetRotateAngle() : 0.0);
  return true;
}

bool CreationProcess::TakeProfileManipulatorValue(int id, double value) {
  BaseProcess::ChangeManipulatorValue(id, value);
  // For the turning ring the typed number is the new angle itself, not an amount to add. A value
  // refused by TypedTurnTaken leaves the profile as it is. Values for the other primitives are
  // moves.
  if (m_editPrimitive == zkMPConturXY) {
    if (!TypedTurnTaken(value)) return true;
    SetRotationAngle(value);
    ShowPhantom(false);
    UpdateControls();
    return true;
  }
  MoveByTypedValue(id, value, false);
  return false;
}

bool CreationProcess::RotateProfile(int manipulatorId, double x0, double y0, double z0, double axisX, double axisY,
                                    double axisZ, double angle, bool fromEdit) {
  // The class name in the call fixes which version runs, whatever a derived class overrides. With
  // Ctrl held that version returns without turning, so the turn below is the only one made.
  const bool result = CreationProcess::RotateManipulator(manipulatorId, x0, y0, z0, axisX, axisY, axisZ, angle, fromEdit);
  if (!fromEdit && zelkor::IsKeyDown(zelkor::Control) && GetProfileParams()) TurnProfileAboutOwnAxis(angle);
  return result;
}

// Frame events, manipulator, phantom and the process and document subscriptions are released
// before the editor stops, so that none of them is left working on an object whose editing has
// ended.
void CreationProcess::TearDown() {
  UnAdviseFrameEvents();
  DestroyAndUnAdviseForManipulator();
  ClearPhantom();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  if (auto editor = GetEditor()) editor->StopEditing();
}

bool CreationProcess::CommandMenuState(int commandId, int comm, bool& enable, bool& checked,
                                       const IZelkorDocument3DPtr& forDoc) {
  if (comm != commandId) return false;
  auto document = GetDocument();
  // The menu item is ticked only for the document this command runs in; asked about another open
  // document, it is enabled but not ticked.
  checked = document && forDoc && zkapi::SameObject(document, forDoc);
  enable = true;
  return true;
}
