#include "plates/vp_PlateStruct.h"

#include <algorithm>
#include <cmath>

#include "core/FerrolanGlobalFunc.h"
#include "core/FrameworkHelpers.h"
#include "core/ManipulatorTurn.h"
#include "core/ObjectKinds.h"
#include "gemkern/MbAxis3D.h"
#include "gemkern/ModelExtent.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ObjectLookup.h"
#include "mardune/ProfileBuilder.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/SpcSyncParamStruct.h"
#include "mardune/ViewButtonPlace.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "plates/PlatePointRefs.h"
#include "res/Ferrolan_res.h"
#include "zkapi/construction.h"

using namespace plate_ids;

namespace {

constexpr double kDegree = 0.017453292519943295;  // pi / 180
constexpr int kPlacePrompt = 13268;        // IDS_PLATE_STRUCT_PLACE
constexpr int kAxisPrompt = 13337;         // IDS_MANIPULATOR_AXIS_PLACE_PROMPT
constexpr int kStateHint = 30602;
constexpr int kParamTabHint = 13230;       // IDS_PROC_STIFFENING_PLATE_TAB
constexpr int kSizeNotAboveZeroText = 18601;  // the plug-in's text, asked for by number

template <class T>
zkapi::SmartPtr<T> ControlAs(PropertyManagerObject& panel, int id) {
  return zkapi::SmartPtr<T>(panel.GetPropertyControl(id));
}

// The picked object as a model object: a body stands for itself, anything
// else for what the host hands over.
IModelObjectPtr AsModel(const IAPIObjectPtr& object) { return IModelObjectPtr(object); }

bool IsPlaneCandidate(const IModelObjectPtr& object) {
  return object && ZelkorAppl::GetSurfaceFromPlane(object).has_value();
}

// A planar object must cross the plate's plane: it places the point by its
// line on that plane.
bool IsPlanarCandidate(const IModelObjectPtr& object, const MbPlacement3D& plate) {
  const std::optional<MbPlacement3D> plane = object ? ZelkorAppl::GetSurfaceFromPlane(object) : std::nullopt;
  return plane && (plane->GetAxisZ() | plate.GetAxisZ()).Length() > Math::angleRegion;
}

}  // namespace

PlateStructProc::PlateStructProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                                 IModelObjectPtr workObject)
    : FerrolanBaseProcess(std::make_shared<PlateStructEditor>(owner, static_cast<bool>(workObject)), procType,
                          workObject, true),
      m_processState(workObject ? pls_undefined : pls_point) {}

PlateStructProc::~PlateStructProc() = default;

PlateStructEditor* PlateStructProc::GetPlateEditor() const { return dynamic_cast<PlateStructEditor*>(m_editor.get()); }

IPlateObject3DParamPtr PlateStructProc::Plate() const {
  auto* editor = GetPlateEditor();
  return editor ? editor->GetWorkObjectParam() : nullptr;
}

IPointOnSurfaceParamPtr PlateStructProc::PointOnSurface() const {
  const IPlateObject3DParamPtr plate = Plate();
  return plate ? plate->GetPointOnSurfaceParam() : nullptr;
}

IUserSketchParamPtr PlateStructProc::Sketch() const {
  const IPlateObject3DParamPtr plate = Plate();
  return plate ? plate->GetSketchParam() : nullptr;
}

bool PlateStructProc::IsEditMode() const { return m_editor && m_editor->IsEditProcess(); }

bool PlateStructProc::IsBounded() const {
  const IPlateObject3DParamPtr plate = Plate();
  const IUserSketchParamPtr sketch = Sketch();
  return plate && ((sketch && sketch->IsSketchSpecified()) || plate->GetAssortmentType() == at_Import);
}

void PlateStructProc::SetProcessState(PlateStructState state) {
  m_processState = state;
  if (const IProcess3DPtr process = GetProcess3D())
    process->SetSelectionMode(state == pls_borders ? 2 : 0);
  SetProcessHintAndMenu();
}

PlateStructState PlateStructProc::CalcProcessState() {
  const IUserSketchParamPtr sketch = Sketch();
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  if (!sketch || !pos || sketch->IsSketchSpecified())
    return pls_undefined;
  PlateStructState state = pls_undefined;
  if (!pos->GetPointIsSet())
    state = pls_point;
  else if (pos->GetPlane().object == 0)
    state = pls_plane;
  else if (pos->GetPlanarObject(0).object == 0)
    state = pls_planar1;
  else if (pos->GetPlanarObject(1).object == 0)
    state = pls_planar2;
  if (state != pls_undefined)
    m_PosTabActive = true;
  return state;
}

void PlateStructProc::Refresh(bool phantom) {
  UpdateControls();
  UpdateHighLighting();
  if (phantom)
    ShowPhantom(false);
}

// ---- run

void PlateStructProc::RunProcess() {
  const IZelkorDocument3DPtr document = GetDocument();
  const IModelObjectPtr object = m_editor ? m_editor->GetObjectByIndex(0) : nullptr;
  m_process = document ? document->CreateProcess() : IProcessPtr();
  if (!document || !object || !m_process)
    return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  CreateDoubleEdit(GetProcess3D());
  CreateManipulator(GetProcess3D(), kManipulator,
                    {.moveX = true, .moveY = true, .rotateX = true, .planeYZ = true, .planeXZ = true, .planeXY = true});
  AdviseForManipulator(GetProcess3D());
  for (int type : {kLengthHotPoint, kWidthHotPoint, kThicknessHotPoint})
    AddHotPoint(GetProcess3D(), type);
  CreateButtPoints();
  m_process->SetOptions(0xFFFE);
  m_process->SetResModule(GetResModule());
  m_process->SetContextMenu(ZelkorAppl::CreateMenu(GetContextMenuID(), GetLibName(), GetResModule()));
  m_process->SetTakeMode(1);
  m_process->SetPrompt(GetHint());
  SetLoopProc(true);
  if (!InitProcessParam() || !m_propertyManager)
    return;
  m_process->SetPropertyManager(m_propertyManager);
  StartProcess(false);
}

bool PlateStructProc::Run() {
  BaseProcess::Run();
  SetRunSketchSubProcess(spNoRun);
  ShowPhantom(IsEditMode());
  UpdateControls();
  UpdateHighLighting();
  if (IsEditMode())
    m_showWidget = true;
  return true;
}

bool PlateStructProc::CreateConfirmedPlate() {
  auto* editor = GetPlateEditor();
  if (!editor)
    return false;
  ResetCurrentSubActiveHotPoint();
  if (!editor->CreateObject()) {
    // The user's values stay in the panel, so that they can be corrected.
    editor->ReportBuildErrors();
    return false;
  }
  if (IsEditMode())
    return true;
  const IModelObjectPtr created = editor->GetObjectByIndex(0);
  const IUserObject3DPtr user = PlateStructEditor::GetPlateStructObj(created);
  editor->StopEditing();
  editor->CreateNewObjectByConfig();
  if (user)
    BrushObject(IModelObjectPtr(user));
  // The next plate starts from its own point, not the last one's.
  ClearPointOnSurface();
  if (const IUserSketchParamPtr sketch = Sketch())
    sketch->SetSketch(nullptr);
  if (const IPlateObject3DParamPtr plate = Plate()) {
    plate->SetBorderObjects({});
    plate->SetTightFits({});
    plate->SetInfiniteBorders({});
  }
  SetProcessState(pls_point);
  return true;
}

bool PlateStructProc::EndProcess() {
  if (BaseProcess::EndProcess())
    return true;
  m_keepAfterFailure = m_confirmed && !CreateConfirmedPlate();
  m_showWidget = false;
  if (m_confirmed && (m_keepAfterFailure || (!IsEditMode() && m_loopProc))) {
    m_keepAfterFailure = false;
    StartProcess(true);
    Refresh(true);
    return true;
  }
  TearDown();
  return true;
}

void PlateStructProc::TearDown() {
  DestroyAndUnAdviseForManipulator();
  DestroyEdit();
  ClearPhantom();
  if (m_editor)
    m_editor->StopEditing();
  UnAdviseFrameEvents();
  TerminateProcessEvents();
  UnAdviseDocEvents();
}

bool PlateStructProc::ReturnToMainProc(IModelObjectPtr sketch) {
  SetReturnedFromSubProcess(true);
  if (sketch) {
    if (const IUserSketchParamPtr param = Sketch())
      param->SetSketch(sketch);
    ClearPointOnSurface();
    m_showWidget = false;
  }
  ApplyComputedState();
  Refresh(true);
  return true;
}

void PlateStructProc::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  const IPlateObject3DParamPtr plate = Plate();
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const IUserSketchParamPtr sketch = Sketch();
  if (!plate || !pos || !sketch)
    return;
  m_enterEnable = m_enterEnable && (pos->GetPointIsSet() || sketch->IsSketchSpecified() ||
                                    plate->GetAssortmentType() == at_Import);
}

void PlateStructProc::NewSearch() {
  BaseProcess::NewSearch();
  if (const IPointOnSurfaceParamPtr pos = PointOnSurface())
    pos->SetPointIsSet(false);
  ApplyComputedState();
  UpdateHighLighting();
}

std::wstring PlateStructProc::GetProcessName() { return LoadStr(13095); }

bool PlateStructProc::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), plate_ids::kCommand);
  return true;
}

std::wstring PlateStructProc::GetHint() {
  if (m_hoveredTabButton == kParamViewButton)
    return LoadStr(kParamTabHint);
  if (m_hoveredTabButton == kPositionViewButton)
    return LoadStr(kPositionViewButton);
  switch (m_processState) {
    case pls_point:
    case pls_plane: return LoadStr(kPlacePrompt);
    case pls_axis1:
    case pls_axis2: return LoadStr(kAxisPrompt);
    default: return LoadStr(kStateHint);
  }
}

// The tab buttons stand in a row at the plate's own point 3, parameters
// first; none while the plate may not be placed (a sketch bounds it, it is
// imported, or its sketch is being drawn).
std::optional<MbCartPoint3D> PlateStructProc::TabButtonsAnchor() {
  const IPlateObject3DParamPtr plate = Plate();
  const IUserSketchParamPtr sketch = Sketch();
  const IModelObjectPtr object = m_editor ? m_editor->GetObjectByIndex(0) : nullptr;
  if (!m_showWidget || !plate || !sketch || !object || sketch->IsSketchSpecified() ||
      GetRunSketchSubProcess() != spNoRun || plate->GetAssortmentType() == at_Import)
    return std::nullopt;
  const ISpecificPoints3DParamPtr points = plate->GetSpecificPointsParam();
  MbCartPoint3D anchor;
  if (!points || !points->GetSpecificPoint(crp_buttBegin, sp_Third, anchor))
    return std::nullopt;
  ZelkorAppl::TransformToWorkPart(GetDocument(), object->GetPart(), anchor);
  return anchor;
}

void PlateStructProc::UpdateTabWidget() {
  ShowTabButtons(TabButtonsAnchor());
}

void PlateStructProc::ShowTabButtons(const std::optional<MbCartPoint3D>& anchor) {
  static constexpr ZelkorAppl::ViewButtonPictures kTabButtons[] = {
      {kParamViewButton, L":/BMP/plate_24.bmp", L":/BMP/plate_24_s1.bmp"},
      {kPositionViewButton, L":/BMP/point_faced_24.bmp", L":/BMP/point_faced_24_s1.bmp"}};
  const IProcess3DPtr process = GetProcess3D();
  if (!process)
    return;
  if (!anchor)
    m_hoveredTabButton = 0;
  for (int row = 0; row < 2; ++row) {
    const int id = kTabButtons[row].id;
    ZelkorAppl::ShowViewButtonInRow(process, kTabButtons[row], m_PosTabActive == (id == kPositionViewButton),
                                    m_hoveredTabButton == id, anchor, row);
  }
}

bool PlateStructProc::HoverViewButton(int id) {
  const int hovered = id == kParamViewButton || id == kPositionViewButton ? id : 0;
  if (hovered == m_hoveredTabButton)
    return false;
  m_hoveredTabButton = hovered;
  SetProcessHintAndMenu();
  ShowPhantom(false);
  return true;
}

// ---- the plate's own points

void PlateStructProc::CreateButtPoints() {
  m_beginButtSpecificPoints = std::make_shared<PointsControl>(GetDocument(), crp_buttBegin);
  m_beginButtSpecificPoints->Create();
  CreateOtherSpecificStructSpecificPointsControl();
}

void PlateStructProc::UpdatePointsControl() {
  const IPlateObject3DParamPtr plate = Plate();
  const ISpecificPoints3DParamPtr points = plate ? plate->GetSpecificPointsParam() : nullptr;
  if (!m_beginButtSpecificPoints || !points)
    return;
  const IUserSketchParamPtr sketch = Sketch();
  const bool placeable = sketch && !sketch->IsSketchSpecified() && GetRunSketchSubProcess() == spNoRun &&
                         plate->GetAssortmentType() != at_Import && IShapeObjectParamPtr(plate);
  if (placeable) {
    const WhatPointIsVisible what = plate->GetIsWeightCentre() ? pv_weight_centre_only : pv_eight_external_with_centre;
    m_beginButtSpecificPoints->Update(points);
    m_beginButtSpecificPoints->SetPlaces(points, nullptr);
    m_beginButtSpecificPoints->SetCheckedHotPoint(points);
    m_beginButtSpecificPoints->SetVisible(points, m_showWidget && !m_PosTabActive, what);
  } else {
    m_beginButtSpecificPoints->SetVisible(points, false, pv_eight_external_with_centre);
  }
  m_beginButtSpecificPoints->RefreshWindow();
}

bool PlateStructProc::ClickInPointControl() {
  if (!m_beginButtSpecificPoints || !m_beginButtSpecificPoints->IsVisible())
    return false;
  const ProcPickData& click = GetClickPickData();
  const SpecificPointType type = m_beginButtSpecificPoints->Pick(click.m_point, click.m_dir);
  if (type == sp_Unknown)
    return false;
  SetPositionPointType(type);
  return true;
}

// The own point under the cursor is drawn lit (the others not).
bool PlateStructProc::FilterPointControl() {
  if (!m_beginButtSpecificPoints)
    return false;
  const ProcPickData& move = GetMovePickData();
  const SpecificPointType type = m_beginButtSpecificPoints->Pick(move.m_point, move.m_dir);
  m_beginButtSpecificPoints->SetColor(type, m_beginButtSpecificPoints->GetHoverColor());
  m_beginButtSpecificPoints->UpdateColors();
  m_beginButtSpecificPoints->RefreshWindow();
  return type != sp_Unknown;
}

bool PlateStructProc::ClickViewButton(int id) {
  if (id != kParamViewButton && id != kPositionViewButton)
    return false;
  m_PosTabActive = id == kPositionViewButton;
  m_showWidget = true;
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool PlateStructProc::DrawPhantom(bool showErrors) {
  const bool shown = BaseProcess::DrawPhantom(showErrors);
  UpdateTabWidget();
  UpdatePointsControl();
  UpdateManipulators();
  UpdateHotPoints();
  // A hot point is dragged along the plate's axis its size runs along, out
  // of the plate at the edge it stands on.
  if (const IPlateObject3DParamPtr plate = Plate()) {
    const MbPlacement3D frame = plate->GetPlacement();
    for (const IHotPointPtr& hotPoint : GetHotPoints()) {
      const int type = hotPoint->GetHotPointType();
      const std::optional<SizeHandle> handle = SizeHandleOf(type);
      hotPoint->SetDirection(handle ? handle->outward : frame.GetAxisZ());
    }
  }
  return shown;
}

void PlateStructProc::HidePhantom() {
  BaseProcess::HidePhantom();
  const IPlateObject3DParamPtr plate = Plate();
  if (m_beginButtSpecificPoints && plate)
    m_beginButtSpecificPoints->SetVisible(plate->GetSpecificPointsParam(), false, pv_eight_external_with_centre);
  ShowTabButtons(std::nullopt);
  // The planar objects' numbers go with the phantom.
  if (const std::shared_ptr<Highlighter> highlighter = GetHighlighter()) {
    highlighter->UpdateObjectNumber(true, nullptr);
    highlighter->UpdateObjectNumber(false, nullptr);
  }
}

void PlateStructProc::GetBrushObjectGUIDs(std::set<std::wstring>& guids) { guids.insert(PLATESTRUCT_GUID); }

// The brush: the sheet, sizes, direction, angle and names of another plate.
bool PlateStructProc::BrushObject(IModelObjectPtr source) {
  const IUserObject3DPtr user = PlateStructEditor::GetPlateStructObj(source);
  const IPlateObject3DParamPtr plate = Plate();
  if (!user || !plate)
    return false;
  const IPlateObject3DParamPtr other(user->GetParameterObject());
  const IShapeObjectParamPtr shape(plate);
  const IShapeObjectParamPtr otherShape(other);
  if (!other || !shape || !otherShape)
    return false;
  shape->TakeSectionOf(IAPIObjectPtr(user));
  plate->SetLength(other->GetLength());
  plate->SetWidth(other->GetWidth());
  plate->SetThickDir(other->GetThickDir());
  plate->SetAngle(other->GetAngle());
  plate->SetIsWeightCentre(other->GetIsWeightCentre());
  if (const auto points = other->GetSpecificPointsParam())
    SetPositionPointType(points->GetPositioningPoint());
  shape->SetDisplayName(otherShape->GetDisplayName());
  shape->SetUseMaterial(otherShape->GetUseMaterial());
  shape->SetMaterialName(otherShape->GetMaterialName());
  return true;
}

// ---- picking

bool PlateStructProc::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  const IModelObjectPtr entity = AsModel(object);
  highlight = false;
  if (!entity || !Plate() || !PointOnSurface())
    return false;
  // Nothing of the plate being edited (or of what stands on it): a plate
  // laid on, bounded or placed by itself would move at every build.
  if (ZelkorAppl::StandsOn(GetDocument(), entity, m_editor ? m_editor->GetObjectByIndex(0) : nullptr))
    return false;
  bool accept = false;
  switch (m_processState) {
    case pls_point:
    case pls_rePoint:
    case pls_plane:
      accept = ZelkorAppl::IsPoint(entity) || IsPlaneCandidate(entity) ||
               FilterOtherSpecificStructSpecificPoint(object, false);
      break;
    case pls_planar1:
    case pls_planar2: accept = IsPlanarCandidate(entity, Plate()->GetPlacement()); break;
    case pls_axis1:
    case pls_axis2:
      accept = ZelkorAppl::GetCurve3DFromObj(entity, true) || ZelkorAppl::GetSurfaceFromPlane(entity);
      break;
    case pls_sketch: accept = zkapi::IsSketchObject(entity); break;
    case pls_borders:
      accept = !ZelkorAppl::GetEntityCollection(entity, o3d_edge, false).empty() ||
               entity->GetObjectType() == o3d_face || zkapi::CurveOfObject(entity);
      break;
    default: break;
  }
  highlight = accept;
  return accept;
}

// Over a profile, while the point is asked for, the points of its nearer
// butt show; a click on one takes it (PickPointOrPlane). Elsewhere the
// plate's phantom follows the cursor until the point is picked.
bool PlateStructProc::MouseMove(IModelObjectPtr object) {
  // While borders are picked or an axis is asked for, the cursor lights
  // nothing.
  if (m_processState == pls_borders || m_processState == pls_axis1 || m_processState == pls_axis2)
    return true;
  const bool onProfilePoint = (m_processState == pls_point || m_processState == pls_rePoint) &&
                              PickInOtherSpecificStructSpecificPoint(object, false);
  FilterPointControl();
  if (m_processState == pls_point && !onProfilePoint && !IsBounded())
    FollowCursor(object);
  return true;
}

// The phantom at the point under the cursor: where the cursor's ray meets
// the plane of an object that may be the plate's plane, else the cursor's
// point in space. The point is not taken (a click takes it).
void PlateStructProc::FollowCursor(const IModelObjectPtr& object) {
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  if (!pos)
    return;
  std::optional<MbCartPoint3D> point;
  const ProcPickData& ray = GetMovePickData();
  if (const std::optional<MbPlacement3D> plane = object ? ZelkorAppl::GetSurfaceFromPlane(object) : std::nullopt) {
    const double across = ray.m_dir * plane->GetAxisZ();
    if (std::fabs(across) > Math::lengthEpsilon)
      point = ray.m_point + ray.m_dir * (((plane->GetOrigin() - ray.m_point) * plane->GetAxisZ()) / across);
  }
  if (!point && !object && m_hasCursorPoint)
    point = m_cursorPoint;
  if (!point)
    return;
  pos->SetCursorPoint(*point);
  ShowPhantom(false);
}

bool PlateStructProc::PlacementChange(const MbPlacement3D& placement) {
  BaseProcess::PlacementChange(placement);
  m_cursorPoint = placement.GetOrigin();
  m_hasCursorPoint = true;
  return true;
}

bool PlateStructProc::FilterObject(IAPIObjectPtr object) {
  m_hasCursorPoint = false;
  return BaseProcess::FilterObject(object);
}

// A point by coordinates (a click, a plane's, a point object's, a move) is
// no longer a specific point of a profile.
void PlateStructProc::SetPointCoordinates(const MbCartPoint3D& point) {
  if (const IPointOnSurfaceParamPtr pos = PointOnSurface()) {
    plate_points::Forget(pos);
    pos->SetPoint(point);
    pos->SetPointIsSet(true);
  }
}

void PlateStructProc::SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) {
  if (const auto* editor = GetPlateEditor())
    plate_points::SetSpecificPoint(PointOnSurface(), *editor, body, begin, point);
}

void PlateStructProc::SetPlaneFrom(const IModelObjectPtr& object) {
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const std::optional<MbPlacement3D> plane = ZelkorAppl::GetSurfaceFromPlane(object);
  if (pos && plane)
    pos->SetPlane(object->GetRef(), plane);
}

void PlateStructProc::SetPlaneAtProfileEnd(const IModelObjectPtr& face) {
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const std::optional<MbPlacement3D> plane = ZelkorAppl::GetSurfaceFromPlane(face);
  bool begin = true;
  if (!pos || !plane || plate_points::GetSpecificPoint(pos, begin) == sp_Unknown)
    return SetPlaneFrom(face);
  pos->SetPlane(face->GetRef(), mardune::PlaneOnProfileEnd(*plane, m_curSpecPntObj, begin));
}

void PlateStructProc::SetReferencePoint(const IModelObjectPtr& object) {
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const std::optional<MbCartPoint3D> point = ZelkorAppl::GetPointOfObj(object);
  if (!pos || !point)
    return;
  pos->SetReferencePoint(object->GetRef());
  SetPointCoordinates(*point);
}

void PlateStructProc::ClearPointOnSurface() {
  if (const IPointOnSurfaceParamPtr pos = PointOnSurface()) {
    plate_points::Forget(pos);
    pos->Clear();
  }
}

// A pick for the point or the plane: a specific point of the profile whose
// butt points show (a pick of the profile shows them), a point object, a
// plane (its centre, or the clicked point on it, is the point), or a click
// in empty space.
bool PlateStructProc::PickPointOrPlane(const IModelObjectPtr& object) {
  if (m_processState != pls_plane && ClickInOtherSpecificStructSpecificPoint(false, true)) {
    // SetOtherMetalStructPositionPoint took the point; a click on a face
    // there (a profile's end face) gives the face's plane as well, so that
    // the plate stands on the face.
    if (object && IsPlaneCandidate(object))
      SetPlaneAtProfileEnd(object);
  } else if (object && ZelkorAppl::IsPoint(object)) {
    SetReferencePoint(object);
  } else if (object && IsPlaneCandidate(object)) {
    const IPointOnSurfaceParamPtr pos = PointOnSurface();
    const bool keepPoint = m_processState == pls_plane && pos && pos->GetPointIsSet();
    SetPlaneFrom(object);
    if (!keepPoint)
      SetPointCoordinates(m_hasCursorPoint && m_clickFlag ? m_cursorPoint
                                                          : ZelkorAppl::GetSurfaceFromPlane(object)->GetOrigin());
  } else if (!object && m_hasCursorPoint) {
    SetPointCoordinates(m_cursorPoint);
  } else {
    return false;
  }
  m_clickFlag = false;
  ApplyComputedState();
  m_showWidget = true;
  return true;
}

bool PlateStructProc::MouseDown(IAPIObjectPtr object) {
  ResetCurrentSubActiveHotPoint();
  m_brushRequest = false;
  const IModelObjectPtr entity = AsModel(object);
  auto* editor = GetPlateEditor();
  if (!Plate() || !Sketch() || !PointOnSurface() || !editor)
    return false;
  // A click on one of the plate's own points makes it the position point,
  // unless it names an object the current pick takes (the point's marker
  // may stand over it) or an axis is asked for.
  bool highlight = false;
  const bool wanted = entity && ProcessFilter(object, highlight);
  const bool axis = m_processState == pls_axis1 || m_processState == pls_axis2;
  if (!axis && !wanted && ClickInPointControl()) {
    m_clickFlag = false;
    m_showWidget = true;
    Refresh(true);
    return true;
  }
  bool handled = false;
  switch (m_processState) {
    case pls_point:
    case pls_rePoint:
    case pls_plane: handled = PickPointOrPlane(entity); break;
    case pls_planar1:
    case pls_planar2:
      if (IsPlanarCandidate(entity, Plate()->GetPlacement())) {
        PointOnSurface()->SetPlanarObject(m_processState == pls_planar1 ? 0 : 1, entity->GetRef(),
                                          ZelkorAppl::GetSurfaceFromPlane(entity));
        ApplyComputedState();
        handled = true;
      }
      break;
    case pls_axis1:
    case pls_axis2:
      handled = OrientedManipulatorAxis(entity, m_processState == pls_axis1);
      ApplyComputedState();
      break;
    case pls_sketch:
      if (zkapi::IsSketchObject(entity)) {
        Sketch()->SetSketch(entity);
        ClearPointOnSurface();
        m_showWidget = false;
        ApplyComputedState();
        handled = true;
      }
      break;
    case pls_borders:
      if (entity) {
        editor->AddOrRemoveBorderObject(entity);
        handled = true;
      }
      break;
    default: break;
  }
  m_clickFlag = false;
  if (handled)
    Refresh(true);
  return handled;
}

bool PlateStructProc::CreateTakeObject(IModelObjectPtr object) {
  if (BaseProcess::CreateTakeObject(object)) {
    ApplyComputedState();
    return true;
  }
  if (!object)
    return false;
  if (m_processState == pls_point)
    SetReferencePoint(object);
  else if (m_processState == pls_plane)
    SetPlaneFrom(object);
  else
    return m_showWidget = true, false;
  ApplyComputedState();
  m_showWidget = true;
  Refresh(true);
  return true;
}

bool PlateStructProc::ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int) {
  auto* editor = GetPlateEditor();
  if (!editor || m_processState != pls_borders)
    return false;
  bool added = false;
  for (const IZelkorAPIObjectPtr& object : objects) {
    const IModelObjectPtr body(ZelkorAppl::GetBodyObj(IModelObjectPtr(object)));
    if (body && editor->GetBorderObjectIndex(body) == PlateStructEditor::kNoBorder)
      added = editor->AddOrRemoveBorderObject(body) || added;
  }
  if (added)
    Refresh(true);
  return added;
}

// ---- context menu

bool PlateStructProc::ContextMenuClick(int command) {
  switch (command) {
    case kResetOrientation:
      ResetOrientation();
      UpdateControls();
      ShowPhantom(false);
      return true;
    case kBrush: return StartBrush();
    case kChooseFromTarsa:
      if (!SelectFromTarsa())
        return false;
      UpdateControls();
      ShowPhantom(false);
      return true;
    case kParamPoint:
      if (m_processState == pls_point || !PointOnSurface())
        return false;
      SetProcessState(pls_point);
      m_showWidget = false;
      PointOnSurface()->SetPointIsSet(false);
      PointOnSurface()->SetReferencePoint({});
      plate_points::Forget(PointOnSurface());
      UpdateControls();
      ShowPhantom(false);
      return true;
    default: return false;
  }
}

bool PlateStructProc::ContextMenuState(int command, bool& enable, bool& checked, IZelkorDocument3DPtr document) {
  switch (command) {
    case kCommand:
      enable = true;
      checked = document && GetDocument() && zkapi::SameObject(GetDocument(), document);
      return true;
    case kParamTabActive:
      checked = !m_PosTabActive;
      return true;
    case kPositionTabActive:
      checked = m_PosTabActive;
      return true;
    case kParamPoint:
      checked = m_processState == pls_point;
      return true;
    default: return false;
  }
}

// ---- manipulator

void PlateStructProc::GetManipulatorPlace(int, MbPlacement3D& place) {
  const IPlateObject3DParamPtr plate = Plate();
  if (!plate)
    return;
  place = plate->GetPlacement();
  if (plate->GetThickDir() == spbd_back)
    place.Init(place.GetOrigin(), -place.GetAxisZ(), place.GetAxisX());
  place.Transform(ZelkorAppl::GetInplaceMatrix(GetDocument()));
}

bool PlateStructProc::IsManipulatorVisible(int) {
  const IPlateObject3DParamPtr plate = Plate();
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  if (!plate || !pos || !m_phantomShown)
    return false;
  if (IsBounded())
    return true;
  // Not on the parameters tab (a bounding sketch would have shown it), and
  // only once the plate has its plane and point.
  return m_PosTabActive && pos->GetPlanePlacement().has_value() && pos->GetPointIsSet() &&
         GetRunSketchSubProcess() == spNoRun;
}

bool PlateStructProc::MoveManipulator(int, double vx, double vy, double vz, double delta, bool) {
  const IPlateObject3DParamPtr plate = Plate();
  if (!plate)
    return true;
  MbVector3D move = ReportedMove(vx, vy, vz, delta);
  move.Transform(ZelkorAppl::GetInplaceMatrix(GetDocument()).Inverted());
  const IUserSketchParamPtr sketch = Sketch();
  if (sketch && sketch->IsSketchSpecified()) {
    // A plate bounded by a sketch moves in the sketch's plane.
    const MbPlacement3D frame = plate->GetPlacement();
    sketch->SetSketchOffset(0, sketch->GetSketchOffset(0) + move * frame.GetAxisX());
    sketch->SetSketchOffset(1, sketch->GetSketchOffset(1) + move * frame.GetAxisY());
  } else if (const IPointOnSurfaceParamPtr pos = PointOnSurface()) {
    SetPointCoordinates(pos->GetPoint() + move);
  }
  ShowPhantom(false);
  UpdateControls();
  return true;
}

// The turn about the manipulator's axis: snapped to the configured step
// (the remainder of the drag is kept until the next snap); with Ctrl held a
// half turn per event. The plate turns about its normal; when the axis runs
// off the plate's point, the point goes round the axis with it.
bool PlateStructProc::RotateManipulator(int id, double x0, double y0, double z0, double, double, double,
                                        double angle, bool fromEdit) {
  const IPlateObject3DParamPtr plate = Plate();
  const FerrolanConfigPtr config = GetPlateEditor() ? GetPlateEditor()->GetWorkConfig() : nullptr;
  if (fromEdit || !plate || !config)
    return true;
  const double current = plate->GetAngle();
  const double next =
      SnappedManipulatorTurn(current, angle, zelkor::IsKeyDown(zelkor::Control), config->m_rotateAngleStep, m_dragAngle);
  const double turn = next - current;
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const IManipulator3DPtr manipulator = GetManipulator(id);
  if (pos && manipulator && turn != 0.0 && !IsBounded()) {
    const MbPlacement3D place = manipulator->GetPlacement();
    const MbCartPoint3D centre = place.PointFrom(MbCartPoint3D(x0, y0, z0));
    MbCartPoint3D point = pos->GetPoint();
    point.Rotate(MbAxis3D(centre, plate->GetPlacement().GetAxisZ()), turn * kDegree);
    SetPointCoordinates(point);
  }
  SetRotationAngle(next);
  ShowPhantom(false);
  UpdateControls();
  return true;
}

bool PlateStructProc::ClickManipulatorPrimitive(int, int primitive) {
  if (primitive == 2)
    SetProcessState(pls_axis2);
  else if (primitive == 1)
    SetProcessState(pls_axis1);
  return true;
}

bool PlateStructProc::CreateManipulatorEdit(int, int primitive) {
  const IPlateObject3DParamPtr plate = Plate();
  StartManipulatorEdit(primitive, plate ? plate->GetAngle() : 0.0);
  return true;
}

bool PlateStructProc::ChangeManipulatorValue(int id, double value) {
  BaseProcess::ChangeManipulatorValue(id, value);
  if (m_editPrimitive == zkMPConturXY) {
    if (!TypedTurnTaken(value)) return true;
    SetRotationAngle(value);
    ShowPhantom(false);
    UpdateControls();
    return true;
  }
  return MoveByTypedValue(id, value, true);
}

std::wstring PlateStructProc::CalcCursorText() {
  if (std::wstring text = FerrolanBaseProcess::CalcCursorText(); !text.empty())
    return text;
  const IPlateObject3DParamPtr plate = Plate();
  if (!plate || !IsDragManipulator(kManipulator))
    return {};
  const IUserSketchParamPtr sketch = Sketch();
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  const bool bySketch = sketch && sketch->IsSketchSpecified();
  const auto offset = [&](int index) {
    return bySketch ? sketch->GetSketchOffset(index) : pos ? pos->GetOffset(index) : 0.0;
  };
  return ZelkorAppl::CursorText(
      {{LoadStr(kOffset1), offset(0)}, {LoadStr(kOffset2), offset(1)}, {LoadStr(kRotation), plate->GetAngle()}}, false);
}

bool PlateStructProc::OrientedManipulatorAxis(IModelObjectPtr directionObj, bool axisX) {
  if (!Plate())
    return false;
  MbPlacement3D place;
  GetManipulatorPlace(kManipulator, place);
  const auto angle = TurnAlongObject(place, Plate()->GetAngle(), directionObj, axisX);
  if (angle)
    SetRotationAngle(*angle);
  return angle.has_value();
}

// The default axis pair of a plate without a plane: (X, Y) -> (Y, Z) ->
// (Z, X) -> (X, Y); nothing for an oblique main direction.
void PlateStructProc::ChangeDirection() {
  const IPlateObject3DParamPtr plate = Plate();
  if (!plate)
    return;
  const MbVector3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const MbVector3D main = plate->GetMainDirection();
  const auto same = [](const MbVector3D& a, const MbVector3D& b) { return (a - b).Length() < Math::region; };
  if (same(main, x))
    plate->SetDirections(y, z);
  else if (same(main, y))
    plate->SetDirections(z, x);
  else if (same(main, z))
    plate->SetDirections(x, y);
  else
    return;
  ShowPhantom(false);
  UpdateControls();
}

// The angle to 0, and the offsets of the sketch that bounds the plate, or
// else of its point.
void PlateStructProc::ResetOrientation() {
  if (const IPlateObject3DParamPtr plate = Plate())
    plate->SetAngle(0.0);
  if (const IUserSketchParamPtr sketch = Sketch(); sketch && sketch->IsSketchSpecified()) {
    sketch->SetSketchOffset(0, 0.0);
    sketch->SetSketchOffset(1, 0.0);
  } else if (const IPointOnSurfaceParamPtr pos = PointOnSurface()) {
    pos->SetOffset(0, 0.0);
    pos->SetOffset(1, 0.0);
  }
}

// ---- hot points: length, width and thickness of the plate

bool PlateStructProc::isVisibleHotPoints(int type) {
  if (type > 9)
    return false;
  const IPointOnSurfaceParamPtr pos = PointOnSurface();
  if (!Plate() || !pos)
    return false;
  switch (m_processState) {
    case pls_point:
    case pls_plane:
    case pls_borders: return pos->GetPointIsSet();
    default: return true;
  }
}

// The length (width) hot point stands where the line through the plate's
// point along its X (Y) leaves the plate: on the edge ahead along the axis,
// or, for a plate lying wholly behind its point, on the edge behind.
std::optional<PlateStructProc::SizeHandle> PlateStructProc::SizeHandleOf(int type) const {
  const IPlateObject3DParamPtr plate = Plate();
  const ISpecificPoints3DParamPtr points = plate ? plate->GetSpecificPointsParam() : nullptr;
  if (!points || (type != kLengthHotPoint && type != kWidthHotPoint))
    return std::nullopt;
  const MbPlacement3D frame = plate->GetPlacement();
  const MbVector3D axis = type == kLengthHotPoint ? frame.GetAxisX() : frame.GetAxisY();
  double ahead = 0.0, behind = 0.0;
  bool found = false;
  for (int point = sp_Fisrt; point <= sp_Ninth; ++point) {
    MbCartPoint3D at;
    if (!points->GetSpecificPoint(crp_buttBegin, static_cast<SpecificPointType>(point), at))
      continue;
    const double along = (at - frame.GetOrigin()) * axis;
    ahead = std::max(ahead, along);
    behind = std::max(behind, -along);
    found = true;
  }
  if (!found)
    return std::nullopt;
  if (ahead > Math::lengthEpsilon)
    return SizeHandle{frame.GetOrigin() + axis * ahead, axis};
  return SizeHandle{frame.GetOrigin() - axis * behind, -axis};
}

bool PlateStructProc::GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) {
  const IPlateObject3DParamPtr plate = Plate();
  if (!plate || !plate->IsGeometryDefined())
    return false;
  const MbPlacement3D frame = plate->GetPlacement();
  switch (type) {
    case kLengthHotPoint:
    case kWidthHotPoint: {
      const std::optional<SizeHandle> handle = IsBounded() ? std::nullopt : SizeHandleOf(type);
      if (!handle)
        return false;
      value = type == kLengthHotPoint ? plate->GetLength() : plate->GetWidth();
      position = handle->position;
      return true;
    }
    case kThicknessHotPoint:
      value = plate->GetThickness();
      position = frame.GetOrigin() + frame.GetAxisZ() * value;
      return true;
    default: return false;
  }
}

bool PlateStructProc::ApplyValueFromHotPoint(int type, double value) {
  auto* editor = GetPlateEditor();
  if (!editor)
    return false;
  // A size of nothing or less is no plate: refused, the plate stays as it was.
  if (!(std::isfinite(value) && value > 0.0)) {
    ZelkorAppl::Error(LoadStr(kSizeNotAboveZeroText));
    return false;
  }
  // Nor one beyond the model extent, which the fields refuse as well.
  if (!ZelkorAppl::HotPointValueInRange(value, 0.0, Math::modelExtent))
    return false;
  switch (type) {
    case kLengthHotPoint: editor->SetLength(value); break;
    case kWidthHotPoint: editor->SetWidth(value); break;
    case kThicknessHotPoint: editor->SetThickness(value); break;
    default: return false;
  }
  ShowPhantom(false);
  UpdateControls();
  return true;
}
