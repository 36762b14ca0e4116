/*
 * Runs the interactive commands that create and edit stiffening, knee and butt-knee plates. Picks
 * in the model, panel fields, hot points, the manipulator and in-view buttons all end in setters
 * of the plate editor, after which Refresh redraws the phantom, panel, prompt and highlights from
 * the first plate. The base class holds this shared flow; each kind supplies a table through
 * Info() and overrides hooks for its own forms, controls and hot points. Two pieces of state steer
 * it: m_processState says what a pick means, and m_selectedPlane is the zero-based number of the
 * selected base face, while the plate numbers its faces from 1. Confirming goes through
 * EndProcess, which builds the plate and then either starts the next one or tears the command
 * down.
 */
#include "enforcing_plates/EnforcePlateProcess.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <limits>

#include "core/FerrolanGlobalFunc.h"
#include "core/ObjectKinds.h"
#include "mardune/FrameworkConfigs.h"
#include "mardune/MatRefbookFunc.h"
#include "mardune/ProcessHelpers.h"
#include "mardune/PanelDetails.h"
#include "mardune/ViewButtonPlace.h"
#include "mardune/ZelkorAppl.h"
#include "mardune/ZelkorApplGeometry.h"
#include "mardune/debug.h"
#include "res/Ferrolan_res.h"
#include "zkapi/construction.h"

using namespace enforce_ids;

namespace {

// The preview's user menu and the context menu send this same number, and both lead to
// SelectFromTarsa.
constexpr int kChooseSortament = 104;  // CM_CHOOSE_SORTAMENT_FROM_TARSA
constexpr int kBrush = 103;            // CM_BRUSH
constexpr int kStartHint = 13007;
constexpr int kMateFaceHint = 30182;
constexpr int kBaseFaceHint = 30181;
constexpr int kNotBuiltText = 18404;  // the plate cannot be built
constexpr int kCompleteHint = 30602;  // confirm, or change the parameters
constexpr int kRefusedSectionText = 30609;
// This array and kLocationOfText are read by the same index, so a change of order must be made in
// both. Index 0 pairs text 30102 with spl_left and index 1 pairs 30101 with spl_center.
constexpr int kLocationTexts[] = {30102, 30101, 30103};  // the lists' order
constexpr std::int32_t kLocationOfText[] = {spl_left, spl_center, spl_right};
constexpr double kLargest = mardune::kLargestEnforcePlateSize;

// The knee plate's flange fields and their hot points: the limits of each,
// the same typed in the panel or given at the hot point.
struct FlangeField {
  int control;
  int hotPoint;
  double lowest, highest;
};
// CreateExtraTabs unpacks this array into six names by position, so the number and order of rows
// matter there; SetRangeToSubActiveHotPoint searches it by hot point instead. Radii stop at half
// of kLargest, which keeps the matching diameter within kLargest.
constexpr FlangeField kFlangeFields[] = {
    {kFlangeWidth, kHpFlangeWidth, mardune::kLeastKneeFlangeLength, kLargest},
    {kBendRadius, kHpBendRadius, mardune::kLeastKneeFlangeRadius, kLargest / 2},
    {kCutLength1, kHpStraightCut1, mardune::kLeastKneeFlangeLength, kLargest},
    {kCutLength2, kHpStraightCut2, mardune::kLeastKneeFlangeLength, kLargest},
    {kCutRadius1, kHpRoundCut1, mardune::kLeastKneeFlangeRadius, kLargest / 2},
    {kCutRadius2, kHpRoundCut2, mardune::kLeastKneeFlangeRadius, kLargest / 2},
};

// Compares without regard to case, one character at a time. The size test must come first, since
// std::equal with three iterators would read past the end of b if b were shorter.
bool SameText(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// A face as "OWNER / INDEX"; a construction plane by its name. A face or
// plane gone from the model is named as the lists name a missing object.
std::wstring FaceName(const IZelkorDocument3DPtr& document, const zkapi::ObjectRef& ref) {
  const IModelObjectPtr object = document ? ZelkorAppl::FindObject(document, ref) : IModelObjectPtr();
  std::wstring owner;
  if (!object)
    ListedObjectName(object, owner);
  else if (const IFeaturePtr feature = object->GetFeature())
    owner = IModelObjectPtr(feature)->GetName();
  // A reference with neither a face nor a body number stands for a whole object such as a
  // construction plane, so the owner's name is enough. With owner "Rib" and face 12 the result is
  // "Rib / 12"; with face and body both below zero it is "Rib".
  return ref.face < 0 && ref.body < 0 ? owner : owner + L" / " + std::to_wstring(ref.face);
}

// Whether the face or plane a reference names is gone from the model.
bool IsFaceMissing(const IZelkorDocument3DPtr& document, const zkapi::ObjectRef& ref) {
  // The name is filled in but dropped; what counts is the result of ListedObjectName. Without a
  // document a null object is passed, just as in FaceName, so the text and the missing mark of a
  // list entry follow the same lookup.
  std::wstring name;
  return ListedObjectName(document ? ZelkorAppl::FindObject(document, ref) : IModelObjectPtr(), name);
}

constexpr int kSelectionField = 30301;
constexpr int kBuildDirectionPicture = 63266;
constexpr int kBuildDirectionCheckedPicture = 63263;
constexpr int kBuildDirectionDisabledPicture = 63257;
constexpr int kThicknessValueSet = 10;  // the host's predefined values of a thickness
constexpr int kBuildDirectionTip = 30598;
constexpr int kMoveUpTip = 30535;
constexpr int kMoveDownTip = 30536;
// The base-face list's delete button takes out the current face.
constexpr int kDeleteCurrentTip = 14306;
constexpr int kOffsetPlanePicture = 57893;
constexpr int kOffsetPlaneTip = 30420;
// The button number that stands for a click on the list or field itself rather than on one of its
// buttons. The handlers answer it by switching m_processState, so the next picks go to that
// control.
constexpr int kMakeCurrent = 0;

// Where the manipulator stands on a base face: at the middle of the face,
// Z its outward normal there (a flat face, a construction plane or the side
// of a pipe). None for an object without a surface.
// The offsets take any value (the model's extent limits where a plate can be built).
void SetAnyValueRange(const IPropertyEditPtr& edit) {
  // lowest() is needed here, not min(): for a double, min() is the smallest positive normal value,
  // which would shut out zero and negative offsets.
  if (edit) edit->SetRange(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
}

// Tries the object as a plane first and falls back to its mathematical face. There the point is
// taken at the middle of the surface's parameter range: with u from 0 to 6 and v from 0 to 100 it
// is the point at u = 3, v = 50. An empty result makes IsManipulatorVisible hide the manipulator.
std::optional<MbPlacement3D> ManipulatorPlaceOn(const IModelObjectPtr& object) {
  if (auto plane = ZelkorAppl::GetSurfaceFromPlane(object)) return plane;
  const SPtr<MbFace> face = object ? zkapi::MathFaceOf(object) : SPtr<MbFace>();
  if (!face) return std::nullopt;
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  face->GetSurfaceRange(umin, umax, vmin, vmax);
  const double u = 0.5 * (umin + umax), v = 0.5 * (vmin + vmax);
  // A face may run against the sense of its underlying surface. The surface normal is then
  // reversed, so that Z points out of the body and not into it.
  const MbVector3D normal = face->IsSameSense() ? face->Normal(u, v) : -face->Normal(u, v);
  MbPlacement3D place;
  if (!place.Init(face->PointOn(u, v), normal)) return std::nullopt;
  return place;
}

}  // namespace

// The text is compared with the resource strings, so it must be in the language those are loaded
// in; case does not matter. A text that matches none of the three gives spl_unknown.
std::int32_t LocationOfText(const std::wstring& text) {
  for (size_t i = 0; i < std::size(kLocationTexts); ++i)
    if (SameText(text, LoadStr(kLocationTexts[i]))) return kLocationOfText[i];
  return spl_unknown;
}

// The reverse of LocationOfText, over the same pair of arrays. A location outside the three listed
// gives an empty text.
std::wstring TextOfLocation(std::int32_t location) {
  for (size_t i = 0; i < std::size(kLocationTexts); ++i)
    if (kLocationOfText[i] == location) return LoadStr(kLocationTexts[i]);
  return {};
}

// The texts come in the order of kLocationTexts, so index i in the result belongs to
// kLocationOfText[i].
std::vector<std::wstring> LocationTexts() {
  std::vector<std::wstring> texts;
  for (int id : kLocationTexts) texts.push_back(LoadStr(id));
  return texts;
}

// ---- the frame

BaseEnforcePlateProcess::BaseEnforcePlateProcess(std::shared_ptr<BaseEnforcePlateEditor> editor,
                                                 FerrolanProcessType kind, IModelObjectPtr workObject)
    : FerrolanBaseProcess(editor, kind, std::move(workObject), true), m_plateEditor(std::move(editor)) {}

// Sets the command up in order: process, event handlers, hot points and manipulator, options, and
// the panel before the start. The editor must already hold a plate; without one, or without a
// process, nothing is started. If InitProcessParam fails or leaves no property manager,
// StartProcess is not reached either.
void BaseEnforcePlateProcess::RunProcess() {
  const IZelkorDocument3DPtr document = GetDocument();
  m_process = document ? document->CreateProcess() : IProcessPtr();
  if (!m_process || !Plate()) return;
  AdviseProcess3DEvents();
  AdviseFrameEvents(document);
  for (int type : {kHpThickness, kHpOffset}) AddHotPoint(GetProcess3D(), type);
  if (Info().angleHotPoint) AddHotPoint(GetProcess3D(), kHpAngle);
  // Hot points for the sizes of all forms are added once, not just those of the current form.
  // GetValueForHotPoint returns false for a size of another form, so a change of form needs no hot
  // points added or removed.
  for (const SizeHotPoint& hp : Info().hotPoints) AddHotPoint(GetProcess3D(), hp.type);
  for (int type : ExtraHotPoints()) AddHotPoint(GetProcess3D(), type);
  CreateDoubleEdit(GetProcess3D());
  CreateManipulator(GetProcess3D(), kManipulator, {.moveZ = true});
  AdviseForManipulator(GetProcess3D());
  // An edited plate already has its faces, so the command opens with base face 1 selected; index 0
  // here means GetBaseFace(1).
  if (Editor().IsEditProcess()) m_selectedPlane = 0;
  m_process->SetOptions(0xFFFE);
  m_process->SetResModule(GetResModule());
  m_process->SetContextMenu(ZelkorAppl::CreateMenu(GetContextMenuID(), GetLibName(), GetResModule()));
  m_process->SetTakeMode(1);
  m_process->SetPrompt(LoadStr(kStartHint));
  // Making new plates repeats until the user leaves, while an edit ends after one plate.
  // EndProcess follows the same split when it decides whether to start again.
  SetLoopProc(!Editor().IsEditProcess());
  if (!InitProcessParam() || !m_propertyManager) return;
  m_process->SetPropertyManager(m_propertyManager);
  StartProcess(false);
}

bool BaseEnforcePlateProcess::Run() {
  BaseProcess::Run();
  // A plane or planar face selected before a new plate's command started is
  // taken as picked before it (CreateTakeObject: the flat face, the mate
  // face); other objects stay selected.
  const IZelkorDocument3DPtr document = GetDocument();
  if (const ISelectionManagerPtr selection = document ? document->GetSelectionManager() : ISelectionManagerPtr();
      selection && !Editor().IsEditProcess()) {
    // The call stands before "|| taken" on purpose. The other way round, the short circuit would
    // skip CreateTakeObject for every object after the first one taken.
    bool taken = false;
    for (const auto& selected : selection->GetSelected())
      if (const IModelObjectPtr object{selected}; object && zkapi::PlaneOfObject(object))
        taken = CreateTakeObject(object) || taken;
    if (taken) selection->UnselectAll();
  }
  Refresh();
  return true;
}

// The common last step after a change to the plate. The phantom goes first because GetHint picks
// its prompt from the editor's phantom errors; the panel, prompt and highlights are then set from
// the state as it stands. It reads the plate and the command's state, so callers must store their
// changes before calling it.
void BaseEnforcePlateProcess::Refresh() {
  ShowPhantom(false);
  UpdateControls();
  SetProcessHintAndMenu();
  UpdateHighLighting();
}

// Decides what follows when the process stops. If the base class deals with it, nothing more is
// done. A confirmed plate that fails to build restarts the command with its values kept, a new
// plate that is built leads on to the next one, and a finished edit or a cancelled command goes to
// TearDown.
bool BaseEnforcePlateProcess::EndProcess() {
  if (BaseProcess::EndProcess()) return true;
  const bool editing = Editor().IsEditProcess();
  if (m_confirmed) {
    if (!Editor().CreateObject()) {
      // The user's values stay, so that they can be corrected.
      Editor().ReportBuildErrors();
      StartProcess(true);
      return true;
    }
    if (!editing) {
      // The order matters: the finished plate is let go before a fresh one is set up from the
      // configuration. CreateObject has by then written the finished plate's values there, so the
      // next plate starts with them.
      Editor().StopEditing();
      Editor().CreateNewObjectByConfig();
      // The next plate starts with its base faces.
      m_processState = sp_Face;
      StartProcess(true);
      return true;
    }
  }
  TearDown();
  return true;
}

// The common exit for a finished edit and for leaving without confirming. Event handlers, the
// manipulator and the phantom go before the editor stops editing, so they are taken down while the
// editor still holds its plates.
void BaseEnforcePlateProcess::TearDown() {
  UnAdviseFrameEvents();
  DestroyAndUnAdviseForManipulator();
  ClearPhantom();
  TerminateProcessEvents();
  UnAdviseDocEvents();
  DestroyEdit();
  Editor().StopEditing();
}

void BaseEnforcePlateProcess::SetEnterEnable() {
  BaseProcess::SetEnterEnable();
  const auto plate = Plate();
  // Only narrows what the base class allowed and never turns Enter on by itself. Two base faces
  // and a visible phantom are needed; a third face is not asked for, even for the rectangle that
  // can stand on one.
  m_enterEnable = m_enterEnable && plate && plate->GetBaseFace(1) && plate->GetBaseFace(2) && m_phantomShown;
}

// ---- picking

bool BaseEnforcePlateProcess::ProcessFilter(IAPIObjectPtr object, bool& highlight) {
  // Decides whether an object may be picked in the current state; highlight ends up equal to the
  // result. The flat-face state takes planes and planar faces only. The base-face state also takes
  // cylinder faces, and points where PlacesByPoint allows them. In other states nothing can be
  // picked.
  const IModelObjectPtr model(object);
  highlight = false;
  const auto plate = Plate();
  if (!model || !plate) return false;
  // A plate's own faces are no faces of it.
  const IModelObjectPtr own = Editor().GetObjectByIndex(0);
  // While a plate is edited its own body is in the model. Its faces are left out by comparing
  // features, since a plate resting on its own face would depend on itself.
  if (own && model->GetFeature() && zkapi::SameObject(model->GetFeature(), own->GetFeature())) return false;
  const bool plane = zkapi::PlaneOfObject(model).has_value();
  if (m_processState == sp_FlatFace) return highlight = plane;
  if (m_processState != sp_Face) return false;
  if (plane || ZelkorAppl::IsCylinderFace(model)) return highlight = true;
  return highlight = zkapi::PointOfObject(model) && PlacesByPoint();
}

// A point is taken only when both base faces are flat or construction planes. As soon as a
// cylinder is one of the pair, points stop being pickable.
bool BaseEnforcePlateProcess::PlacesByPoint() const {
  const std::uint32_t type = BaseFacesType();
  return type == mardune::spface_planeFace_planeFace || type == mardune::spface_plane_plane ||
         type == mardune::spface_plane_planeFace;
}

// One click is read in three ways: as the flat face in that state, as a position point, or as a
// base face. ProcessFilter runs first, so the branches below see only objects that suit the
// current state. The change goes to the editor's plates, and the screen is then brought up to
// date.
bool BaseEnforcePlateProcess::MouseDown(IAPIObjectPtr object) {
  ResetCurrentSubActiveHotPoint();
  bool highlight = false;
  const IModelObjectPtr picked(object);
  if (!picked || !Plate() || !ProcessFilter(object, highlight)) return false;
  if (m_processState == sp_FlatFace) {
    Editor().AddRemoveFlatFace(picked->GetRef());
    Refresh();
    return false;
  }
  if (auto point = zkapi::PointOfObject(picked)) {
    // A point places the plate along its faces (picked again, it places it again).
    for (std::size_t i = 0; i < Editor().GetParamCount(); ++i)
      if (auto each = Editor().GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) each->SetPositionPoint(point);
    // These are the steps of Refresh without the highlighting. A point changes no base face, so
    // the coloured faces can stay as they are.
    ShowPhantom(false);
    UpdateControls();
    SetProcessHintAndMenu();
    return true;
  }
  // The setters are called on records returned by value, here and in the other loops over the
  // editor's entries. This relies on such a record being a handle to the entry's own data; with a
  // plain copy the change would be lost at the end of the statement.
  const zkapi::ObjectRef ref = picked->GetRef();
  for (std::size_t i = 0; i < Editor().GetParamCount(); ++i)
    if (auto each = Editor().GetWorkObjectParamByIndex(static_cast<std::int64_t>(i)))
      each->AddRemoveBaseFace(ref, Editor().GetMaxBaseFaces());
  // The selected plane follows the last base face that holds one (listed or not).
  for (int i = Editor().GetMaxBaseFaces(); i >= 1; --i)
    if (Plate()->GetBaseFace(i)) {
      m_selectedPlane = i - 1;
      break;
    }
  // The loop above runs down from the highest face number. With three faces allowed and faces 1
  // and 2 set, it passes 3, stops at 2 and sets m_selectedPlane to 1. If no face is left the old
  // index stays, and IsManipulatorVisible then finds no face and hides the manipulator.
  Refresh();
  return true;
}

// Takes an object handed over by Run or by another command. What the base class does not take goes
// to the flat face, and picking moves to that state. AddRemoveFlatFace works as a switch, so
// handing over the present flat face clears it. The result is true even for a null object, which
// only causes a refresh.
bool BaseEnforcePlateProcess::CreateTakeObject(IModelObjectPtr object) {
  if (!FerrolanBaseProcess::CreateTakeObject(object) && object) {
    Editor().AddRemoveFlatFace(object->GetRef());
    m_processState = sp_FlatFace;
  }
  Refresh();
  return true;
}

// Sets the limits of the in-view edit box for the hot point being edited. Types without a branch
// of their own, the form sizes and chamfers among them, get zero to kLargest; the knee command
// calls this first and then tightens the range for its flange hot points.
void BaseEnforcePlateProcess::SetRangeToSubActiveHotPoint() {
  const EditWidgetWrapPtr edit = GetEdit();
  if (!edit) return;
  const int type = GetSubActiveHotPoint();
  // The limits of the panel's fields and of the size dialog, which takes no
  // size of a form below zero.
  if (type == kHpAngle)
    edit->SetRange(0.0, 360.0);
  else if (type == kHpOffset)
    edit->SetRange(-kLargest, kLargest);
  else if (type == kHpThickness)
    edit->SetRange(mardune::kLeastPlateThickness, kLargest);
  else
    edit->SetRange(0.0, kLargest);
}

// ---- the manipulator and the in-view buttons

bool BaseEnforcePlateProcess::DrawPhantom(bool showErrors) {
  // The base class draws first, because the three updates after it depend on the result: the
  // manipulator stands on a base face, the form buttons at the plate's anchor, and the prompt
  // reads the phantom's errors. The returned value is the base class's own.
  const bool shown = FerrolanBaseProcess::DrawPhantom(showErrors);
  UpdateManipulators();
  UpdateFormWidget();
  SetProcessHintAndMenu();  // the prompt says why the faces make no plate
  return shown;
}

// ManipulatorOnPlane takes the zero-based index and GetBaseFace the number from 1, hence the + 1.
// Besides a suitable face, the object must still be in the model and give a placement, the same
// test GetManipulatorPlace depends on.
bool BaseEnforcePlateProcess::IsManipulatorVisible(int id) {
  const auto plate = Plate();
  const auto face = plate && ManipulatorOnPlane(m_selectedPlane) ? plate->GetBaseFace(m_selectedPlane + 1)
                                                                   : std::nullopt;
  const IZelkorDocument3DPtr document = GetDocument();
  return id == kManipulator && face && document &&
         ManipulatorPlaceOn(ZelkorAppl::FindObject(document, *face)).has_value();
}

// At the middle of the face, its Z the face's outward normal, reversed while
// the face's direction flag is set.
void BaseEnforcePlateProcess::GetManipulatorPlace(int id, MbPlacement3D& placement) {
  const auto plate = Plate();
  const IZelkorDocument3DPtr document = GetDocument();
  // When there is nothing to stand on, placement is left as the caller passed it. Callers should
  // therefore ask IsManipulatorVisible first.
  if (id != kManipulator || !plate || !document || !ManipulatorOnPlane(m_selectedPlane)) return;
  const auto face = plate->GetBaseFace(m_selectedPlane + 1);
  const auto plane = face ? ManipulatorPlaceOn(ZelkorAppl::FindObject(document, *face)) : std::nullopt;
  if (!plane) return;
  // Only Z is turned round for a set direction flag; the origin and the X axis stay those of the
  // face. The in-place matrix is applied last, to the finished placement.
  const MbVector3D normal = plate->GetDirectionFlag(m_selectedPlane + 1) ? -plane->GetAxisZ() : plane->GetAxisZ();
  placement = MbPlacement3D(plane->GetOrigin(), normal, plane->GetAxisX());
  placement.Transform(ZelkorAppl::GetInplaceMatrix(document));
}

bool BaseEnforcePlateProcess::ClickManipulatorPrimitive(int id, int) {
  const auto plate = Plate();
  if (id == kManipulator && plate && ManipulatorOnPlane(m_selectedPlane)) {
    const int which = m_selectedPlane + 1;
    // The new value is worked out once from the first plate and then given to all. Plates whose
    // flags differed therefore end up alike, rather than each one being reversed.
    const bool set = !plate->GetDirectionFlag(which);
    for (std::size_t i = 0; i < Editor().GetParamCount(); ++i)
      if (auto each = Editor().GetWorkObjectParamByIndex(static_cast<std::int64_t>(i)))
        each->SetDirectionFlag(which, set);
  }
  Refresh();
  return true;
}

// ---- hot points and values

bool BaseEnforcePlateProcess::ApplyValueFromHotPoint(int type, double value) {
  // Sends a value typed or dragged at a hot point to the right setter. The three common types are
  // tried first, then the kind's own through ApplyExtraHotPoint, and last the size table of
  // Info(). False means that nothing was changed and nothing is redrawn.
  if (!TakenByEdit(value)) return false;
  if (type == kHpThickness)
    Editor().SetThickness(value);
  else if (type == kHpOffset)
    Editor().SetOffset(value);
  else if (type == kHpAngle)
    Editor().SetAngle(value);
  else if (!ApplyExtraHotPoint(type, value)) {
    const auto& hps = Info().hotPoints;
    const auto it = std::find_if(hps.begin(), hps.end(), [type](const SizeHotPoint& hp) { return hp.type == type; });
    if (it == hps.end()) return false;
    Editor().SetVariableValue(it->form, it->name, value);
  }
  Refresh();
  return true;
}

// Gives a hot point its value, position and direction; false means it is not shown. The same order
// of types is used as in ApplyValueFromHotPoint, so both treat a type number alike.
bool BaseEnforcePlateProcess::GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) {
  const auto plate = Plate();
  if (!plate) return false;
  if (type == kHpThickness)
    value = plate->GetThickness();
  else if (type == kHpOffset)
    value = plate->GetOffset();
  else if (type == kHpAngle)
    value = plate->GetAngle();
  else if (const std::vector<int> extra = ExtraHotPoints(); std::ranges::find(extra, type) != extra.end()) {
    if (!ValueOfExtraHotPoint(type, value)) return false;
  } else {
    const auto& hps = Info().hotPoints;
    const auto it = std::find_if(hps.begin(), hps.end(), [type](const SizeHotPoint& hp) { return hp.type == type; });
    // A size hot point belongs to one form. For a stiffening plate, type 7 is size "a" of the
    // triangle, so with the multi-angle form set this returns false and the hot point stays away.
    if (it == hps.end() || it->form != plate->GetForm()) return false;
    const VariableMap sizes = plate->GetVariables(it->form);
    const auto size = sizes.find(it->name);
    // A size the plate does not hold reads as zero instead of hiding the hot point, so a value can
    // still be typed in for it.
    value = size == sizes.end() ? 0.0 : size->second;
  }
  // A plate not laid out yet (its faces still to be picked) or a size that
  // does not shape it keeps its hot point, typed only, at the first base
  // face; before that face is picked it stands nowhere and is not shown.
  const auto handle = HandleOf(type);
  if (handle) {
    position = handle->position;
  } else {
    const std::optional<MbCartPoint3D> origin = FirstBaseFaceOrigin();
    if (!origin) return false;
    position = *origin;
  }
  // The direction is set at every call because a hot point can lose its handle when the plate can
  // no longer be laid out. A zero vector then replaces the old direction.
  for (const IHotPointPtr& hotPoint : GetHotPoints())
    if (hotPoint->GetHotPointType() == type) hotPoint->SetDirection(handle ? handle->along : MbVector3D());
  return true;
}

// The fallback position for hot points that have no handle. An object that gives no surface
// through GetSurfaceFromPlane yields none, and the hot point is then hidden.
std::optional<MbCartPoint3D> BaseEnforcePlateProcess::FirstBaseFaceOrigin() {
  const auto plate = Plate();
  const IZelkorDocument3DPtr document = GetDocument();
  const auto face = plate ? plate->GetBaseFace(1) : std::nullopt;
  if (!face || !document) return std::nullopt;
  const auto plane = ZelkorAppl::GetSurfaceFromPlane(ZelkorAppl::FindObject(document, *face));
  if (!plane) return std::nullopt;
  return plane->GetOrigin();
}

// Where a hot point stands on the plate as it is laid out, and the way it is
// dragged; none while the plate cannot be laid out or the size does not
// shape it.
std::optional<mardune::PlateHandle> BaseEnforcePlateProcess::HandleOf(int type) {
  using mardune::PlateHandleOf;
  // Translates a hot point's type into what EnforcePlateHandle understands. The fixed types map
  // one to one; any other number is looked up in the kind's size table and passed as a size with
  // its name. For the fixed types the name stays empty.
  const auto plate = Plate();
  const IZelkorDocument3DPtr document = GetDocument();
  if (!plate || !document) return std::nullopt;
  std::optional<PlateHandleOf> what;
  std::wstring size;
  switch (type) {
    case kHpThickness: what = PlateHandleOf::thickness; break;
    case kHpOffset: what = PlateHandleOf::offset; break;
    case kHpAngle: what = PlateHandleOf::angle; break;
    case kHpChamfer1: what = PlateHandleOf::chamfer1; break;
    case kHpChamfer2: what = PlateHandleOf::chamfer2; break;
    case kHpFlangeWidth: what = PlateHandleOf::flangeWidth; break;
    case kHpBendRadius: what = PlateHandleOf::bendRadius; break;
    case kHpStraightCut1: what = PlateHandleOf::straightCut1; break;
    case kHpStraightCut2: what = PlateHandleOf::straightCut2; break;
    case kHpRoundCut1: what = PlateHandleOf::roundCut1; break;
    case kHpRoundCut2: what = PlateHandleOf::roundCut2; break;
    default: {
      const auto& hps = Info().hotPoints;
      const auto it = std::find_if(hps.begin(), hps.end(), [type](const SizeHotPoint& hp) { return hp.type == type; });
      if (it == hps.end()) return std::nullopt;
      what = PlateHandleOf::size;
      size = it->name;
    }
  }
  return mardune::EnforcePlateHandle(
      plate->Record(), [&](const zkapi::ObjectRef& ref) { return ZelkorAppl::FindObject(document, ref); }, *what, size);
}

// Puts trial sizes on the plates and redraws the phantom only, leaving the panel alone.
// EditPlateTyposizes hands this object to the size dialog and writes the earlier sizes back if the
// dialog is not confirmed.
void BaseEnforcePlateProcess::UpdatePhantomByVariables(const VariableMap& sizes) {
  if (const auto plate = Plate()) Editor().SetVariables(plate->GetForm(), sizes);
  ShowPhantom(false);
}

// Steps the plate to its next placement, in a way that depends on the pair of base faces: the
// position number between two cylinders, the angle for a body face with a cylinder, and the
// direction flags otherwise. If neither of the first two faces takes a manipulator, nothing
// happens.
void BaseEnforcePlateProcess::ChangeDirection() {
  const auto plate = Plate();
  if (!plate) return;
  // Between two pipes, which take no manipulator, the key steps the placement.
  const std::uint32_t faces = BaseFacesType();
  if (faces == mardune::spface_cylinder_cylinder) return StepCylinderPosition();
  if (!ManipulatorOnPlane(0) && !ManipulatorOnPlane(1)) return;
  // A face of a body and a pipe: the plate turns about the pipe. Any other
  // pair (a construction plane with a pipe too) steps the direction flags.
  if (faces == mardune::spface_planeFace_cylinder) {
    // The plate turns a quarter about the cylinder's axis; half a turn while
    // a point places it.
    Editor().SetAngle(plate->GetAngle() + (IsVisiblPositionControls() ? 90.0 : 180.0));
    Refresh();
    return;
  }
  // Reversing one flag at a time visits all four combinations. From (off, off) equal flags reverse
  // the first, giving (on, off); unequal flags reverse the second, giving (on, on); then come
  // (off, on) and (off, off) again. Both flags are read from the first plate and written to all.
  bool first = plate->GetDirectionFlag(1), second = plate->GetDirectionFlag(2);
  if (plate->GetForm() == spf_rect_spec_v2)
    second = !second;  // the rectangle on a third face turns over its second face only
  else if (first == second)
    first = !first;
  else
    second = !second;
  for (std::size_t i = 0; i < Editor().GetParamCount(); ++i)
    if (auto each = Editor().GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) {
      each->SetDirectionFlag(1, first);
      each->SetDirectionFlag(2, second);
    }
  Refresh();
}

// Copies another plate's properties but leaves this one where it stands. The three base faces and
// the position point are saved before the base class copies and put back afterwards, so the order
// of these steps must stay. If the copy fails, nothing is put back.
bool BaseEnforcePlateProcess::BrushObject(IModelObjectPtr source) {
  auto plate = Plate();
  if (!plate) return false;
  std::optional<zkapi::ObjectRef> faces[3];
  for (int i = 0; i < 3; ++i) faces[i] = plate->GetBaseFace(i + 1);
  const auto point = plate->GetPositionPoint();
  if (!FerrolanBaseProcess::BrushObject(source)) return false;
  for (int i = 0; i < 3; ++i) plate->SetBaseFace(i + 1, faces[i]);
  plate->SetPositionPoint(point);
  return true;
}

// ---- forms and sizes

const PlateFormEntry* BaseEnforcePlateProcess::EntryOfForm(std::int32_t form) const {
  // Finds the entry whose button is shown as pressed for a form, which need not be the entry of
  // that very form. For spf_rect_spec_v2 it gives the spf_rect_spec_v1 entry, as the two share a
  // button.
  for (const PlateFormEntry& entry : Info().forms)
    if (IsFormChecked(entry, form)) return &entry;
  return nullptr;
}

// Matches the form exactly, unlike EntryOfForm. The size dialog needs this: spf_rect_spec_v2 has
// sizes and a picture of its own, though its button belongs to the other rectangle. Null means
// there are no sizes to edit, and UpdateControls disables the button.
const PlateFormEntry* BaseEnforcePlateProcess::SizeEntryOfForm(std::int32_t form) const {
  const auto& forms = Info().forms;
  const auto entry = std::ranges::find(forms, form, &PlateFormEntry::form);
  return entry == forms.end() ? nullptr : &*entry;
}

void BaseEnforcePlateProcess::SetForm(std::int32_t form) {
  Editor().SetForm(form);
  Refresh();
}

// The form is fixed before the dialog opens, and the sizes are written under that form whether the
// dialog is confirmed or not. The dialog works on a copy; sizes named by HiddenSizes are passed
// along with it.
bool BaseEnforcePlateProcess::EditPlateTyposizes() {
  const auto plate = Plate();
  const PlateFormEntry* entry = plate ? SizeEntryOfForm(plate->GetForm()) : nullptr;
  if (!entry) return false;
  const std::int32_t form = plate->GetForm();
  const VariableMap kept = plate->GetVariables(form);
  VariableMap sizes = kept;
  if (QtAppBase::RunGridPictured(GetLibName(), GetResModule(), sizes, PictureOf(*entry), this, 1041, HiddenSizes()))
    Editor().SetVariables(form, sizes);
  else
    Editor().SetVariables(form, kept);  // what the dialog showed on the way is taken back
  Refresh();
  return true;
}

bool BaseEnforcePlateProcess::SelectFromTarsa() {
  const auto plate = Plate();
  if (!plate) return false;
  const IShapeTarsaParamPtr tarsa = mardune::TarsaParamOfRecord(plate->Record());
  // The packed section is kept because the dialog works directly on the plate's own parameter
  // object. Either way the kept bytes go back into it, so a refused or cancelled choice leaves the
  // plate's section as it was.
  const std::vector<std::uint8_t> kept = tarsa->GetPackedParams();
  const std::wstring location = tarsa->GetLocation().empty() ? MatRefbookFunc::GetRavelinSheetLocation()
                                                             : tarsa->GetLocation();
  bool taken = false;
  if (MatRefbookFunc::GetMaterialFromDialog(GetLibName(), GetResModule(), tarsa, location, lists)) {
    const std::vector<std::uint8_t> chosen = tarsa->GetPackedParams();
    // The old section is put back before ApplyTarsaParam, which takes the chosen bytes separately
    // and returns false without a change if they are no sheet.
    tarsa->SetPackedParams(kept);
    taken = Editor().ApplyTarsaParam(chosen);
    if (!taken) ZelkorAppl::Error(ZelkorAppl::LoadMarduneStr(kRefusedSectionText));
  } else {
    tarsa->SetPackedParams(kept);
  }
  Refresh();
  return taken;
}

// ---- panel

void BaseEnforcePlateProcess::ShowControls() {
  // Builds the tabs and then fills them. UpdateControls must come last, since it looks the
  // controls up by number and skips those it does not find. Without a control collection nothing
  // can be made, so it stops at once.
  if (!m_controls) {
    MARDUNE_ASSERT_FALSE();
    return;
  }
  CreateMainTab();
  CreateExtraTabs();
  CreatePropertyTab();
  UpdateControls();
}

// Only creates the controls, with their ranges and buttons. Values, checks, and what is visible
// for the present base faces are set later by UpdateControls, so a new control usually needs a
// line in both methods.
void BaseEnforcePlateProcess::CreateMainTab() {
  const IPropertyControlPtr preview = CreateTextPreview();
  InitPropertyControl(preview, kPreview, 0, 0, true, zkNameAlwaysVisible, true);
  if (const zkapi::SmartPtr<zkapi::IPropertyPreviewText> text{preview})
    text->SetUserMenu(ZelkorAppl::CreateMenu(ID_PLATE_SORT_MENU, GetLibName(), GetResModule()));
  auto thickness = CreateEditLength();
  InitPropertyControl(IPropertyControlPtr(thickness), kThickness, 30577, 30578, true, zkNameAlwaysVisible, true);
  if (thickness) thickness->SetRange(mardune::kLeastPlateThickness, kLargest);
  SetPredefineNumber(IPropertyControlPtr(thickness), kThicknessValueSet);
  AddAdditionalCheckButton(IPropertyControlPtr(thickness), kBuildDirection, kBuildDirectionPicture,
                           kBuildDirectionCheckedPicture, kBuildDirectionDisabledPicture, kBuildDirectionTip, 0);
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(false, false)), kSymmetry, 30580, 30581, true,
                      zkNameAlwaysVisible, true);
  CreateSeparator(zkSeparatorDownName);
  // A kind with form control 0 gets no form buttons at all. For the others the name and tip texts
  // must be the two resource numbers right after the control's own number.
  if (const int formControl = Info().formControl) {
    auto buttons = CreateMultiButton(zkControlMultiButton, true);
    InitPropertyControl(IPropertyControlPtr(buttons), formControl, formControl + 1, formControl + 2, true,
                        zkNameAlwaysVisible, true);
    for (const PlateFormEntry& entry : Info().forms)
      if (entry.button != 0 && AddButtonToMultiButton(buttons, entry.button, false, true))
        ZelkorAppl::SetButtonTip(IPropertyControlPtr(buttons), entry.button, entry.tip);
  }
  CreateFormControls();
  AddTextButton(kSizes, 30105, 30106);
  CreateChamferControls();
  const IPropertyEditListPtr faces = CreateEditList();
  InitPropertyControl(IPropertyControlPtr(faces), kBaseFaces, 30600, 30601, true, zkNameVerticalVisible, true);
  for (const auto& [button, tip] : {std::pair{kMoveUp, kMoveUpTip}, std::pair{kMoveDown, kMoveDownTip},
                                    std::pair{int(zkListItemDelete), kDeleteCurrentTip}})
    AddAdditionalButton(IPropertyControlPtr(faces), button, 0, tip, 0);
  // The tight-fit box and the face offset are made only for kinds with a flat face. UpdateControls
  // looks them up and passes over them when they are missing.
  if (HasFlatFace()) {
    InitPropertyControl(IPropertyControlPtr(CreateCheckBox(false, false)), kTightFit, 30587, 30588, true,
                        zkNameAlwaysVisible, true);
    const IPropertyEditPtr offset = CreateEditLength();
    InitPropertyControl(IPropertyControlPtr(offset), kFlatOffset, 30024, 30025, true, zkNameAlwaysVisible, true);
    SetAnyValueRange(offset);
  }
  const IPropertyEditPtr plane = CreateEdit(zkControlEditCheckBox, true, kSelectionField);
  InitPropertyControl(IPropertyControlPtr(plane), kPlaneObject, 30027, 30028, true, zkNameAlwaysVisible, true);
  // It shows the picked face; a face is picked, never typed.
  if (plane) plane->SetReadOnly(true);
  AddAdditionalButton(IPropertyControlPtr(plane), kOffsetPlaneButton, kOffsetPlanePicture, kOffsetPlaneTip, 0);
  CreateSeparator(zkSeparatorDownName);
  const IPropertyLinkButtonPtr location = CreateLinkButton();
  InitPropertyControl(IPropertyControlPtr(location), kLocation, 30099, 30100, true, zkNameAlwaysVisible, true);
  for (int link : {kLeft, kCentre, kRight}) AddLinkButton(location, link, false, true);
  auto offset = CreateEditLength();
  InitPropertyControl(IPropertyControlPtr(offset), kOffset, 30108, 30109, true, zkNameAlwaysVisible, true);
  SetAnyValueRange(offset);
  AddTextButton(kChangePosition, 30111, 30112);
  auto angle = CreateEditAngle();
  InitPropertyControl(IPropertyControlPtr(angle), kAngle, 30095, 30096, true, zkNameAlwaysVisible, true);
  if (angle) angle->SetRange(0.0, 360.0);
}

void BaseEnforcePlateProcess::CreatePropertyTab() {
  CreatePropertiesTab(false, false);
  const auto plate = Plate();
  FillSpcSectionList(static_cast<std::uint32_t>(plate ? plate->GetSpcSection() : -1));
}

// The control and its single button share one number. OnControlCommand can therefore decide by the
// control's number alone and does not look at the button.
void BaseEnforcePlateProcess::AddTextButton(int id, int nameText, int tipText) {
  const zkapi::SmartPtr<zkapi::IPropertyButtons> button(AddControl(zkControlButton));
  InitPropertyControl(IPropertyControlPtr(button), id, nameText, tipText, true, zkNameAlwaysVisible, true);
  if (button) button->AddButton(id, LoadStr(nameText), false, true);
}

// Moves on by one and wraps after spccp_four: the remainder is taken by spccp_four + 1, so the
// value after the last is 0. The first plate's position decides the new one for all plates.
void BaseEnforcePlateProcess::StepCylinderPosition() {
  const auto plate = Plate();
  if (!plate) return;
  // One, two, three, four and round again.
  Editor().SetCylinderCylinderPosition(
      static_cast<SPlateCylinderCylinderPosition>((plate->GetCylinderCylinderPosition() + 1) % (spccp_four + 1)));
  Refresh();
}

// Returns face numbers counted from 1, leaving out the empty ones, so a list index is not a face
// number. With faces 1 and 3 set on the third-face rectangle the result is {1, 3}: list index 1 is
// face 3, and its m_selectedPlane is 2. Code that gets an index from the list must translate it
// through this.
std::vector<int> BaseEnforcePlateProcess::ListedPlanes() const {
  std::vector<int> planes;
  if (const auto plate = Plate())
    for (int i = 1; i <= Editor().GetMaxBaseFaces(); ++i)
      // A third face counts only for the rectangle standing on it.
      if (plate->GetBaseFace(i) && (i < 3 || plate->GetForm() == spf_rect_spec_v2)) planes.push_back(i);
  return planes;
}

void BaseEnforcePlateProcess::FillBaseFaceList() {
  const auto list = IPropertyEditListPtr(GetPropertyControl(kBaseFaces));
  const auto plate = Plate();
  if (!list || !plate) return;
  list->ClearItems();
  // ListedPlanes returns only faces that are set, which is what allows the face to be read below
  // without another check.
  const std::vector<int> planes = ListedPlanes();
  for (int plane : planes) {
    const zkapi::ObjectRef face = *plate->GetBaseFace(plane);
    list->SetItemMissing(list->AddItem(FaceName(GetDocument(), face)), IsFaceMissing(GetDocument(), face));
  }
  // The selected plane is the list's current entry.
  const auto current = std::ranges::find(planes, m_selectedPlane + 1);
  list->SetCurrentIndex(current == planes.end() ? -1 : static_cast<int>(current - planes.begin()));
  list->SetActive(m_processState == sp_Face);
  UpdateUpDownBtnsVisible();
}

void BaseEnforcePlateProcess::UpdateUpDownBtnsVisible() {
  const IPropertyListPtr list{GetPropertyControl(kBaseFaces)};
  if (!list) return;
  // With fewer than two entries both arrows are hidden. With two entries and the first one
  // current, only the down arrow is shown. The method reads the list's own count and current
  // index, so the list must be filled before it is called.
  const int count = list->GetItemCount();
  const int current = list->GetCurrentIndex();
  // The first entry cannot go up nor the last one down; with no entry
  // current (a face picked that the list does not show) both are offered.
  list->SetAdditionalButtonVisible(kMoveUp, count >= 2 && current != 0);
  list->SetAdditionalButtonVisible(kMoveDown, count >= 2 && current != count - 1);
}

std::uint32_t BaseEnforcePlateProcess::BaseFacesType() const {
  const auto plate = Plate();
  // Without a plate the pair counts as two flat body faces, which gives callers a usable answer
  // before anything is picked.
  if (!plate) return mardune::spface_planeFace_planeFace;
  return BaseFacesTypeOf(Editor().GetDocument(), *plate);
}

bool BaseEnforcePlateProcess::IsVisiblPositionControls() const {
  const auto plate = Plate();
  return plate && !plate->GetHidePositionControls();
}

// Index 0 to 2 stands for face 1 to 3. With no face selected, index -1, the offset reads as zero
// here and SetCurrentOffset writes nothing, so the field can be shown without a selection.
double BaseEnforcePlateProcess::GetCurrentOffset() const {
  const auto plate = Plate();
  return plate && m_selectedPlane >= 0 && m_selectedPlane <= 2 ? plate->GetFaceOffset(m_selectedPlane + 1) : 0.0;
}

void BaseEnforcePlateProcess::SetCurrentOffset(double offset) {
  if (m_selectedPlane >= 0 && m_selectedPlane <= 2) Editor().SetFaceOffset(m_selectedPlane + 1, offset);
}

// Copies the first plate's state to the panel, never the other way. Each control is looked up and
// tested, since not every kind creates all of them. The kind's own controls follow at the end
// through UpdateExtraControls.
void BaseEnforcePlateProcess::UpdateControls() {
  const auto plate = Plate();
  if (!plate || !m_controls) return;
  if (const zkapi::SmartPtr<zkapi::IPropertyPreviewText> preview{GetPropertyControl(kPreview)}) {
    preview->SetUserMenu(ZelkorAppl::CreateMenu(ID_PLATE_SORT_MENU, GetLibName(), GetResModule()));
    preview->SetText(plate->GetMaterialName());
  }
  const PlateThickDirection dir = plate->GetThickDir();
  if (const IPropertyEditPtr thickness{GetPropertyControl(kThickness)}) {
    thickness->SetValue(plate->GetThickness());
    // The build direction: direct or back; a symmetric plate has neither.
    ShowThickDirectionButton(IPropertyControlPtr(thickness), kBuildDirection, dir);
  }
  if (const IPropertyCheckBoxPtr symmetry{GetPropertyControl(kSymmetry)}) symmetry->SetChecked(dir == spbd_both);
  if (const IPropertyMultiButtonPtr buttons{GetPropertyControl(Info().formControl)})
    for (const PlateFormEntry& entry : Info().forms)
      buttons->SetButtonChecked(entry.button, IsFormChecked(entry, plate->GetForm()));
  if (const IPropertyControlPtr sizes = GetPropertyControl(kSizes))
    sizes->SetEnabled(SizeEntryOfForm(plate->GetForm()) != nullptr);
  FillBaseFaceList();
  // Which position controls the faces take: the location and the offset on
  // flat faces and planes, the angle where the plate turns about a cylinder,
  // the position button between pipes.
  // None of them while the plate's position-controls flag is set.
  const std::uint32_t type = BaseFacesType();
  // For a body face with a cylinder, the location and the angle are shown and the offset is
  // hidden. Two construction planes show only the offset, and two cylinders only the position
  // button. If the plate hides its position controls, all four are away, whatever the faces.
  const bool positioned = IsVisiblPositionControls();
  if (const IPropertyLinkButtonPtr location{GetPropertyControl(kLocation)}) {
    for (const auto& [link, value] : {std::pair{kCentre, spl_center}, std::pair{kLeft, spl_left}, std::pair{kRight, spl_right}})
      location->SetButtonChecked(link, plate->GetLocation() == value);
    location->SetVisible(positioned && type != mardune::spface_cylinder_cylinder && type != mardune::spface_plane_plane);
  }
  if (const IPropertyEditPtr offset{GetPropertyControl(kOffset)}) {
    offset->SetValue(plate->GetOffset());
    offset->SetVisible(positioned && (type == mardune::spface_planeFace_planeFace || type == mardune::spface_plane_plane ||
                                      type == mardune::spface_plane_planeFace));
  }
  if (const IPropertyEditPtr angle{GetPropertyControl(kAngle)}) {
    angle->SetValue(plate->GetAngle());
    angle->SetVisible(positioned && (type == mardune::spface_planeFace_cylinder ||
                                     type == mardune::spface_plane_cylinder));
  }
  if (const IPropertyControlPtr position = GetPropertyControl(kChangePosition))
    position->SetVisible(positioned && type == mardune::spface_cylinder_cylinder);
  // A plate that cannot fit tight has the box disabled, but the check still shows the plate's
  // stored setting.
  if (const IPropertyCheckBoxPtr tight{GetPropertyControl(kTightFit)}) {
    tight->SetEnabled(Editor().IsFittableObjByIndex(0));
    tight->SetChecked(plate->GetTightFit());
  }
  // Despite its name, this field shows the offset of the selected base face, not of the flat face.
  // It changes with m_selectedPlane, and SetCurrentOffset writes to the same face.
  if (const IPropertyEditPtr offset{GetPropertyControl(kFlatOffset)}) offset->SetValue(GetCurrentOffset());
  if (const IPropertyEditPtr field{GetPropertyControl(kPlaneObject)}; field && HasFlatFace()) {
    const auto flat = plate->GetFlatFace();
    field->SetText(flat ? FaceName(GetDocument(), *flat) : std::wstring());
    field->SetChecked(m_processState == sp_FlatFace);
  }
  UpdatePropertyTab();
  UpdateExtraControls();
}

void BaseEnforcePlateProcess::UpdatePropertyTab() {
  const auto plate = Plate();
  if (!plate) return;
  UpdatePropertiesTab(mardune::SpcSettingsOfRecord(plate->Record()));
  FillSpcSectionList(static_cast<std::uint32_t>(plate->GetSpcSection()));
}

// Handles clicks on buttons and on the controls themselves, by control number first and button
// number second. What no case takes is tried as a form button and then offered to the kind through
// ChangeExtraControl.
bool BaseEnforcePlateProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const auto plate = Plate();
  if (!control || !plate) return false;
  const int id = control->GetId();
  switch (id) {
    case kSizes: return EditPlateTyposizes();
    case kChangePosition: return StepCylinderPosition(), true;
    case kPreview: return SelectFromTarsa();
    case kBaseFaces:
      if (buttonId != kMakeCurrent) return BaseFaceListCommand(buttonId);
      m_processState = sp_Face;
      Refresh();
      return false;
    case kThickness: {
      // The build-direction button: direct and back in turn; a symmetric
      // plate keeps its direction.
      const PlateThickDirection dir = plate->GetThickDir();
      if (buttonId != kBuildDirection || dir == spbd_both) return false;
      Editor().SetThickDir(dir == spbd_direct ? spbd_back : spbd_direct);
      Refresh();
      return true;
    }
    case kLocation:
      for (const auto& [link, value] : {std::pair{kCentre, spl_center}, std::pair{kLeft, spl_left}, std::pair{kRight, spl_right}})
        if (link == buttonId) {
          Editor().SetLocation(value);
          Refresh();
          return true;
        }
      return false;
    case kPlaneObject:
      if (!HasFlatFace()) return false;
      if (buttonId == kOffsetPlaneButton) {
        // The state is set before the plane command is started, so picking already stands at the
        // flat face when the new plane is handed to CreateTakeObject.
        m_processState = sp_FlatFace;
        RunTakeObjectProcess(prCPlaneOffset);
        return false;
      }
      if (buttonId == zkListItemDelete) Editor().AddRemoveFlatFace(std::nullopt);
      else if (buttonId == kMakeCurrent) m_processState = sp_FlatFace;
      else return false;
      Refresh();
      return true;
    default: break;
  }
  // The test against 0 keeps a kind without form buttons out of this branch.
  if (id == Info().formControl && id != 0) {
    for (const PlateFormEntry& entry : Info().forms)
      if (entry.button == buttonId) {
        // The form comes from FormOfEntry and not straight from the entry, as one button can stand
        // for two forms: for stiffening plates the rectangle's button depends on whether a third
        // base face is set.
        SetForm(FormOfEntry(entry));
        return true;
      }
    return false;
  }
  return ChangeExtraControl(id, control);
}

// Works on the list's current entry; without one the command is accepted but changes no face.
// Buttons other than delete and the two arrows are refused.
bool BaseEnforcePlateProcess::BaseFaceListCommand(int buttonId) {
  const std::vector<int> planes = ListedPlanes();
  const IPropertyListPtr list{GetPropertyControl(kBaseFaces)};
  const int current = list ? list->GetCurrentIndex() : -1;
  if (buttonId != zkListItemDelete && buttonId != kMoveUp && buttonId != kMoveDown) return false;
  if (current >= 0 && current < static_cast<int>(planes.size())) {
    const int plane = planes[static_cast<std::size_t>(current)];
    if (buttonId == zkListItemDelete) {
      // Only the current entry's face goes; the others keep their places.
      Editor().SetBaseFace(plane, std::nullopt);
      const std::vector<int> left = ListedPlanes();
      // The selection moves to the last face still listed. With faces 1 and 2 set and the first
      // deleted, face 2 remains and the index becomes 1; with nothing left it becomes -1.
      m_selectedPlane = left.empty() ? -1 : left.back() - 1;
    } else {
      const int other = current + (buttonId == kMoveUp ? -1 : 1);
      if (other >= 0 && other < static_cast<int>(planes.size())) {
        const int otherPlane = planes[static_cast<std::size_t>(other)];
        Editor().SwapBaseFaces(plane, otherPlane);
        // The selection goes with the moved face. With faces {1, 2} and the second current, moving
        // up swaps 2 and 1 and sets the index to 0, so pressing the arrow again goes on with the
        // same face.
        m_selectedPlane = otherPlane - 1;
      }
    }
    Refresh();
  }
  UpdateHighLighting();
  return true;
}

bool BaseEnforcePlateProcess::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control || !Plate()) return false;
  const int id = control->GetId();
  // The same control is asked for both interfaces, and the one it does not have comes out empty.
  // Each case must use the one that fits its kind of control.
  const IPropertyEditPtr edit(control);
  const IPropertyCheckBoxPtr box(control);
  switch (id) {
    case kThickness: Editor().SetThickness(edit->GetValue()); break;
    case kSymmetry:
      // Clearing the symmetry box gives the direct side. Whether the plate was built backwards
      // before it became symmetric is not remembered.
      Editor().SetThickDir(box->GetChecked() ? spbd_both : spbd_direct);
      break;
    case kOffset: Editor().SetOffset(edit->GetValue()); break;
    case kAngle: Editor().SetAngle(edit->GetValue()); break;
    case kTightFit: Editor().SetTightFit(box->GetChecked()); break;
    case kFlatOffset: SetCurrentOffset(edit->GetValue()); break;
    default:
      // A kind's own control refreshes the command itself, once.
      if (!ChangePropertyTabValue(id, control)) ChangeExtraControl(id, control);
      return true;
  }
  Refresh();
  return true;
}

// Name, material, specification and marking go to the plates at once and
// show when the plate is built; the display group's colours as well.
bool BaseEnforcePlateProcess::ChangePropertyTabValue(int id, const IPropertyControlPtr& control) {
  // Returns true when the control belonged to the property tab, so that OnChangeControlValue does
  // not offer it to the kind as well. Most of these values do not change the plate's shape, so the
  // phantom is not redrawn for them.
  switch (id) {
    case kDisplayNameControl: Editor().SetDisplayBodyName(control->GetValueText()); return true;
    case kUseMaterialControl: Editor().SetUseMaterial(IPropertyCheckBoxPtr(control)->GetChecked()); return true;
    case kMaterialControl:
      Editor().SetMaterialName(control->GetValueText());
      // The section preview shows the material name.
      if (const zkapi::SmartPtr<zkapi::IPropertyPreviewText> preview{GetPropertyControl(kPreview)})
        preview->SetText(control->GetValueText());
      return true;
    case kCreateSpcControl: Editor().SetCreateSpcObj(IPropertyCheckBoxPtr(control)->GetChecked()); return true;
    case kMarkingControl: Editor().SetMarking(control->GetValueText()); return true;
    case kSpcSectionControl: {
      // The list gives only a text, so the section number is found again by name, ignoring case,
      // and the first match counts. If no name matches, the section stays as it is. UpdateControls
      // runs in both cases and fills the panel from the plate again.
      const std::wstring chosen = control->GetValueText();
      for (const auto& [name, number] : SPCParam::LtFillSectionsSPS(IAPIObjectPtr(GetWorkPart())))
        if (SameText(name, chosen)) {
          Editor().SetSpcSection(static_cast<std::int32_t>(number));
          break;
        }
      UpdateControls();
      return true;
    }
    default: break;
  }
  // Only some changes to the display group ask for a redraw, and the called method reports this
  // through the flag. A control that is not part of the group returns false.
  bool update = false;
  if (!ChangeDisplayGroupControlValue(control, update)) return false;
  if (update) Refresh();
  return true;
}

// Clears the earlier marks before setting new ones, so a face that was dropped or no longer exists
// keeps no colour. The selected face gets a second colour to tell it from the others.
void BaseEnforcePlateProcess::UpdateHighLighting() {
  const auto highlighter = GetHighlighter();
  const auto plate = Plate();
  if (!highlighter) return;
  highlighter->UnSelectAll();
  highlighter->UnChooseAll(zkChMAllColors);
  if (!plate) return;
  for (int i = 1; i <= Editor().GetMaxBaseFaces(); ++i) {
    // The third face may stay stored under other forms. It is coloured only where it counts, the
    // same rule as in ListedPlanes, so the view and the list show the same faces.
    if (i == 3 && plate->GetForm() != spf_rect_spec_v2) continue;
    const auto ref = plate->GetBaseFace(i);
    if (const IModelObjectPtr face = ref ? ZelkorAppl::FindObject(GetDocument(), *ref) : IModelObjectPtr())
      highlighter->ChooseObject(face, i - 1 == m_selectedPlane ? zkChMLevel1Color2 : zkChMLevel1ColorBase);
  }
}

bool BaseEnforcePlateProcess::OnSelectItem(IPropertyControlPtr control, int index, bool) {
  if (!control || control->GetId() != kBaseFaces) return false;
  // The list index is turned into a face number through ListedPlanes. An index outside the list
  // leaves the selection unchanged but still refreshes.
  const std::vector<int> planes = ListedPlanes();
  if (index >= 0 && index < static_cast<int>(planes.size())) m_selectedPlane = planes[static_cast<std::size_t>(index)] - 1;
  Refresh();
  return true;
}

bool BaseEnforcePlateProcess::OnUserMenuCommand(IPropertyControlPtr control, int item) {
  return control && control->GetId() == kPreview && item == kChooseSortament && SelectFromTarsa();
}

// The form items of the menu take the same way as the panel's form buttons, through FormOfEntry
// and SetForm.
bool BaseEnforcePlateProcess::ContextMenuClick(int command) {
  if (command == kChooseSortament) return SelectFromTarsa();
  if (command == kBrush) return StartBrush();
  for (const PlateFormEntry& entry : Info().forms)
    if (entry.menuItem == command) {
      SetForm(FormOfEntry(entry));
      return true;
    }
  return false;
}

bool BaseEnforcePlateProcess::ContextMenuState(int command, bool& enable, bool& checked,
                                               IZelkorDocument3DPtr document) {
  // The command's own item is shown as checked only for the document this process works in, not
  // for others that are open.
  if (command == Info().command) {
    enable = true;
    checked = GetDocument() && document && zkapi::SameObject(GetDocument(), document);
    return true;
  }
  const auto plate = Plate();
  for (const PlateFormEntry& entry : Info().forms)
    if (entry.menuItem == command) {
      if (!plate) return false;
      checked = IsFormChecked(entry, plate->GetForm());
      return true;
    }
  return BaseProcess::ContextMenuState(command, enable, checked, document);
}

std::wstring BaseEnforcePlateProcess::FaceHint(int picked) const {
  if (picked == 0) return LoadStr(IDS_SPLATE_RECT_FACE1_PROMPT);
  if (picked == 1) return LoadStr(IDS_SPLATE_RECT_FACE2_PROMPT);
  // Both faces: the plate is placed along them (a point, the location, the
  // offset) and Enter makes it.
  return LoadStr(IDS_SPLATE_CYL_CYL_LOC_KEYBOARD);
}

std::wstring BaseEnforcePlateProcess::GetHint() {
  const auto plate = Plate();
  if (!plate) return FaceHint(0);
  // Counts the faces from 1 up to the first gap. If only face 2 is set the count is 0 and the
  // prompt asks for the first face. Only with two or more in a row can a phantom error replace the
  // prompt, and the first error in the list is the one shown.
  int picked = 0;
  while (picked < Editor().GetMaxBaseFaces() && plate->GetBaseFace(picked + 1)) ++picked;
  // Faces that make no plate: why, instead of the Enter hint.
  if (picked >= 2 && !Editor().GetPhantomErrors().empty())
    return LoadStr(kNotBuiltText) + L": " + Editor().GetPhantomErrors().front();
  return FaceHint(picked);
}

bool BaseEnforcePlateProcess::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), Info().helpTopic);
  return true;
}

std::wstring BaseEnforcePlateProcess::GetProcessName() { return LoadStr(Info().processName); }

int BaseEnforcePlateProcess::GetFirstTabBmpImage() {
  // Butt-knee plates take the tab from their own record; the other two kinds share the stiffening
  // plate's tab.
  return Info().command == CREATE_BUTT_KNEE_PLATE ? Info().firstTab : IDS_PROC_STIFFENING_PLATE_TAB;
}

std::vector<int> BaseEnforcePlateProcess::GetSpecToolBarButtons() { return {pbEnter, pbEsc, pbCopyProps, pbHelp}; }

// ---- stiffening plates

StiffeningPlateProcess::StiffeningPlateProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind,
                                               IModelObjectPtr workObject)
    : BaseEnforcePlateProcess(std::make_shared<StiffeningPlateEditor>(mng, static_cast<bool>(workObject)), kind,
                              workObject) {}

const BaseEnforcePlateProcess::KindInfo& StiffeningPlateProcess::Info() const {
  // Built at the first call and then shared by all processes of this kind. A hot-point row holds
  // its type number, the form it belongs to and the name of the size; the type must be unique
  // within the kind, because lookups take the first match. The last form has zeros for button and
  // menu item, as it is reached through the rectangle's button.
  static const KindInfo info{
      STIFFENING_PLATE_CREATE,
      17,
      IDP_STIFFENING_PLATE_PROC_NAME,
      IDS_PROC_STIFFENING_PLATE_TAB,
      ID_STIFFENING_PLATE_STRUCT_MENU,
      kStiffeningForms,
      {{spf_multiAngle, 13197, IDS_STIFFENING_PLATE_FORM_RECT1_TIPS, CM_SPLATE_MULTIANGLE, L":/BMP/M_Algle_Rib.bmp", nullptr},
       {spf_triangle, 13200, IDS_STIFFENING_PLATE_FORM_TRIANGLE_TIPS, CM_SPLATE_TRIANGLE, L":/BMP/T_Angle_Rib.bmp", nullptr},
       {spf_rect_spec_v1, 13203, IDS_STIFFENING_PLATE_FORM_RECT2_TIPS, CM_SPLATE_RECTANGLE, L":/BMP/Q_Rib_1.bmp", nullptr},
       {spf_rect_spec_v2, 0, 0, 0, L":/BMP/Q_Rib_2.bmp", nullptr}},
      {{2, spf_multiAngle, L"a"}, {3, spf_multiAngle, L"b"}, {4, spf_multiAngle, L"c"}, {5, spf_multiAngle, L"d"},
       {6, spf_multiAngle, L"e"}, {7, spf_triangle, L"a"}, {8, spf_triangle, L"b"}, {9, spf_triangle, L"c"},
       {10, spf_rect_spec_v1, L"a"}, {11, spf_rect_spec_v1, L"c"}, {12, spf_rect_spec_v1, L"L1"},
       {13, spf_rect_spec_v2, L"a"}, {14, spf_rect_spec_v2, L"c"}},
      STIFFENINGPLATE_GUID};
  return info;
}

// The rectangle stands on a third face when one is picked.
std::int32_t StiffeningPlateProcess::FormOfEntry(const PlateFormEntry& entry) const {
  // Example: the rectangle's button gives spf_rect_spec_v1 with two faces picked and
  // spf_rect_spec_v2 once base face 3 is set. Other entries keep their form.
  if (entry.form != spf_rect_spec_v1) return entry.form;
  const auto plate = Plate();
  return plate && plate->GetBaseFace(3) ? spf_rect_spec_v2 : spf_rect_spec_v1;
}

namespace {
struct FormWidgetButton {
  int id;  // the panel button of the same form
  const wchar_t* picture;
  const wchar_t* checkedPicture;
  int hint;  // the prompt while the cursor rests on it
};
// The numbers must equal the button numbers in Info().forms: UpdateFormWidget uses them to mark
// the current form, and ClickViewButton to find the form clicked. The position in the array is the
// button's place in the row. The fourth form has no button here, as it shares 13203.
constexpr FormWidgetButton kFormWidget[] = {
    {13197, L":/BMP/QRib_24.bmp", L":/BMP/QRib_24_s1.bmp", IDS_STIFFENING_PLATE_FORM_RECT1_HINT},
    {13200, L":/BMP/TRib.bmp", L":/BMP/TRib_s1.bmp", IDS_STIFFENING_PLATE_FORM_TRIANGLE_HINT},
    {13203, L":/BMP/PPRib_24.bmp", L":/BMP/PPRib_24_s1.bmp", IDS_STIFFENING_PLATE_FORM_RECT2_HINT}};

const FormWidgetButton* FormWidgetButtonOf(int id) {
  for (const FormWidgetButton& button : kFormWidget)
    if (button.id == id) return &button;
  return nullptr;
}
}  // namespace

// Called with the button under the cursor; a number not in the widget counts as none. When nothing
// has changed it returns at once, so moving the cursor within one button does not redraw the
// widget or set the prompt again.
bool StiffeningPlateProcess::HoverViewButton(int id) {
  const FormWidgetButton* button = FormWidgetButtonOf(id);
  const int hovered = button ? button->id : 0;
  if (hovered == m_hoveredButton) return false;
  m_hoveredButton = hovered;
  UpdateFormWidget();
  SetProcessHintAndMenu();
  return true;
}

std::wstring StiffeningPlateProcess::GetHint() {
  // While a form button is hovered its hint takes the place of the usual prompt. With
  // m_hoveredButton at 0 no button is found and the common hint is used.
  if (const FormWidgetButton* button = FormWidgetButtonOf(m_hoveredButton)) return LoadStr(button->hint);
  return BaseEnforcePlateProcess::GetHint();
}

void StiffeningPlateProcess::UpdateFormWidget() {
  const IProcess3DPtr process = GetProcess3D();
  if (!process) return;
  const auto plate = Plate();
  const IZelkorDocument3DPtr document = GetDocument();
  // The buttons stand in a row at the plate's anchor point; without one
  // (no plate laid out yet) they are away.
  std::optional<MbCartPoint3D> anchor;
  if (plate && document)
    anchor = mardune::FormButtonsAnchor(
        plate->Record(), [&](const zkapi::ObjectRef& ref) { return ZelkorAppl::FindObject(document, ref); });
  // Buttons that are not shown cannot be hovered. Clearing this keeps the prompt from staying on
  // the hint of a button that has gone.
  if (!anchor) m_hoveredButton = 0;
  // EntryOfForm is used here so that both rectangle forms mark the same button as pressed.
  const PlateFormEntry* entry = plate ? EntryOfForm(plate->GetForm()) : nullptr;
  for (int row = 0; row < static_cast<int>(std::size(kFormWidget)); ++row) {
    const FormWidgetButton& button = kFormWidget[row];
    // The button under the cursor is drawn lit.
    process->SetViewButton({button.id, button.picture, button.checkedPicture, entry && entry->button == button.id,
                            anchor.has_value(), button.id == m_hoveredButton});
    ZelkorAppl::SetViewButtonPlace(process, button.id, anchor, row);
  }
}

// Does the same as the form buttons of the panel. The test for 0 is needed because the third-face
// rectangle has button number 0 in the table and would otherwise match it.
bool StiffeningPlateProcess::ClickViewButton(int id) {
  if (!Plate()) return false;
  for (const PlateFormEntry& entry : Info().forms)
    if (entry.button == id && id != 0) {
      SetForm(FormOfEntry(entry));
      return true;
    }
  return false;
}

bool StiffeningPlateProcess::ManipulatorOnPlane(int plane) const {
  const auto plate = Plate();
  // The rectangle on a third face has a manipulator on base face 2 only, which is index 1. This
  // agrees with ChangeDirection, which reverses only the second flag for that form.
  if (plate && plate->GetForm() == spf_rect_spec_v2) return plane == 1;
  return BaseEnforcePlateProcess::ManipulatorOnPlane(plane);
}

bool StiffeningPlateProcess::IsFormChecked(const PlateFormEntry& entry, std::int32_t form) const {
  if (entry.button == 0) return false;  // the second rectangle shares the first one's button
  return entry.form == form || (entry.form == spf_rect_spec_v1 && form == spf_rect_spec_v2);
}

// ---- knee plates

KneePlateProcess::KneePlateProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind,
                                   IModelObjectPtr workObject)
    : BaseEnforcePlateProcess(std::make_shared<KneePlateEditor>(mng, static_cast<bool>(workObject)), kind,
                              workObject) {}

// The cast holds because the constructor always passes a KneePlateEditor to the base class.
KneePlateEditor& KneePlateProcess::KneeEditor() const { return static_cast<KneePlateEditor&>(Editor()); }

const BaseEnforcePlateProcess::KindInfo& KneePlateProcess::Info() const {
  // Each form has two pictures, for chamfered and for rounded corners, and PictureOf chooses
  // between them. Size names differ by case: on form 2, "r" is hot point 27 and "R" is 28. Form 6
  // stands before 4 and 5 because the panel adds its buttons in table order; lookups go by number,
  // not by position.
  static const KindInfo info{
      CREATE_KNEE_PLATE,
      45,
      30014,
      30015,
      ID_KNEE_PLATE_STRUCT_MENU,
      kKneeForms,
      {{spf_knee_form1, 30004, 30005, CM_KNEE_PLATE_FORM_1, L":/BMP/Knee_type_1_1.bmp", L":/BMP/Knee_type_1_2.bmp"},
       {spf_knee_form2, 30006, 30007, CM_KNEE_PLATE_FORM_2, L":/BMP/Knee_type_2_1.bmp", L":/BMP/Knee_type_2_2.bmp"},
       {spf_knee_form3, 30008, 30009, CM_KNEE_PLATE_FORM_3, L":/BMP/Knee_type_3_1.bmp", L":/BMP/Knee_type_3_2.bmp"},
       {spf_knee_form6, 30029, 30030, CM_KNEE_PLATE_FORM_6, L":/BMP/Knee_type_6_1.bmp", L":/BMP/Knee_type_6_2.bmp"},
       {spf_knee_form4, 30010, 30011, CM_KNEE_PLATE_FORM_4, L":/BMP/Knee_type_4_1.bmp", L":/BMP/Knee_type_4_2.bmp"},
       {spf_knee_form5, 30012, 30013, CM_KNEE_PLATE_FORM_5, L":/BMP/Knee_type_5_1.bmp", L":/BMP/Knee_type_5_2.bmp"}},
      {{16, spf_knee_form1, L"a"}, {17, spf_knee_form1, L"b"}, {18, spf_knee_form1, L"c"}, {19, spf_knee_form1, L"d"},
       {20, spf_knee_form1, L"e"}, {21, spf_knee_form1, L"r"}, {22, spf_knee_form2, L"a"}, {23, spf_knee_form2, L"b"},
       {24, spf_knee_form2, L"c"}, {25, spf_knee_form2, L"d"}, {26, spf_knee_form2, L"e"}, {27, spf_knee_form2, L"r"},
       {28, spf_knee_form2, L"R"}, {29, spf_knee_form3, L"a"}, {30, spf_knee_form3, L"b"}, {31, spf_knee_form3, L"c"},
       {32, spf_knee_form3, L"d"}, {33, spf_knee_form3, L"e"}, {34, spf_knee_form3, L"r"}, {35, spf_knee_form3, L"R"},
       {36, spf_knee_form4, L"a"}, {37, spf_knee_form4, L"b"}, {38, spf_knee_form4, L"c"}, {39, spf_knee_form4, L"c1"},
       {40, spf_knee_form4, L"d"}, {41, spf_knee_form4, L"r"}, {42, spf_knee_form4, L"r1"}, {43, spf_knee_form5, L"a"},
       {44, spf_knee_form5, L"d"}, {45, spf_knee_form5, L"c"}, {46, spf_knee_form5, L"c1"}, {47, spf_knee_form5, L"r"},
       {48, spf_knee_form5, L"r1"}, {49, spf_knee_form6, L"a"}, {50, spf_knee_form6, L"b"}, {51, spf_knee_form6, L"c"},
       {52, spf_knee_form6, L"d"}, {53, spf_knee_form6, L"e"}, {54, spf_knee_form6, L"R"}, {55, spf_knee_form6, L"r"}},
      KNEE_PLATE_GUID};
  return info;
}

std::set<std::wstring> KneePlateProcess::HiddenSizes() const {
  // The size dialog leaves out the sizes that do not apply to the chosen corner: c and c1 for
  // round corners, r and r1 for chamfered ones. The capital "R" is a different size and stays.
  // Without a plate the corners count as chamfered, as they do in PictureOf.
  const auto plate = Plate();
  if (plate && plate->GetCornerForm() == kcf_round) return {L"c", L"c1"};
  return {L"r", L"r1"};
}

const wchar_t* KneePlateProcess::PictureOf(const PlateFormEntry& entry) const {
  const auto plate = Plate();
  return plate && plate->GetCornerForm() == kcf_round ? entry.roundPicture : entry.picture;
}

void KneePlateProcess::CreateFormControls() {
  // The two text numbers also serve as the numbers of the switch's buttons. UpdateExtraControls
  // checks them by 30017 and 30019, and ChangeExtraControl reads 30019.
  InitPropertyControl(IPropertyControlPtr(CreateTwinSwitcher(30017, 30019, 1)), kCornerForm, 30017, 30018, true,
                      zkNameAlwaysVisible, true);
  InitPropertyControl(IPropertyControlPtr(CreateCheckBox(false, false)), kFlange, 30033, 30034, true,
                      zkNameAlwaysVisible, true);
}

void KneePlateProcess::CreateChamferControls() {
  BeginPropertyGroup(kChamferGroup, true);
  for (const auto& [id, hint, tip] : {std::tuple{kChamfer1, 30088, 30089}, std::tuple{kChamfer2, 30091, 30092}}) {
    auto edit = CreateEditLength();
    InitPropertyControl(IPropertyControlPtr(edit), id, hint, tip, true, zkNameAlwaysVisible, true);
    if (edit) edit->SetRange(0.0, kLargest);
  }
  EndPropertyGroup();
}

void KneePlateProcess::CreateExtraTabs() {
  // On this tab a control's number is also the number of its name and tip text, which is why the
  // helpers below pass it three times.
  CreateTab(kFlangeTab, 0);
  const auto check = [this](int id) {
    InitPropertyControl(IPropertyControlPtr(CreateCheckBox(false, false)), id, id, id, true, zkNameAlwaysVisible, true);
  };
  const auto list = [this](int id, std::initializer_list<int> items) {
    const IPropertyListPtr control = CreateList();
    InitPropertyControl(IPropertyControlPtr(control), id, id, id, true, zkNameAlwaysVisible, true);
    if (control)
      for (int item : items) control->AddItem(ZelkorAppl::LoadMarduneStr(item));
  };
  const auto length = [this](const FlangeField& field) {
    const IPropertyEditPtr edit = CreateEditLength();
    InitPropertyControl(IPropertyControlPtr(edit), field.control, field.control, field.control, true,
                        zkNameAlwaysVisible, true);
    if (edit) edit->SetRange(field.lowest, field.highest);
  };
  // The names are bound by position in kFlangeFields. A row added or removed there stops this from
  // compiling, but two rows changed round would go unnoticed and swap the fields on the tab.
  const auto& [width, bend, cutLength1, cutLength2, cutRadius1, cutRadius2] = kFlangeFields;
  length(width);
  length(bend);
  check(kFlangeDirection);
  check(kUseCut);
  // The order of the items fixes their meaning elsewhere: index 0 is the straight cut and 1 the
  // round one. Positions count up from kfcp_bottom, and their three texts must have consecutive
  // numbers.
  list(kCutForm, {kStraightCutText, kRoundCutText});
  list(kCutPosition, {kCutBottomText, kCutBottomText + 1, kCutBottomText + 2});
  length(cutLength1);
  length(cutLength2);
  length(cutRadius1);
  length(cutRadius2);
}

// The flange tab shows only while form 1 carries a flange: the tab and its
// controls are hidden otherwise, and the flange keeps its values.
void KneePlateProcess::UpdateFlangeTab(const EnforcePlateRecord& plate) {
  const mardune::KneeFlange f = plate.GetFlange();
  const bool shown = f.use && plate.GetForm() == spf_knee_form1;
  // The panel treats any cut type other than round as straight, so one of the two groups of cut
  // fields is always the one in use.
  const bool straight = f.cutType != kfct_round;
  const auto show = [this](int id, bool visible, bool enabled = true) {
    if (const IPropertyControlPtr control = GetPropertyControl(id)) {
      control->SetVisible(visible);
      control->SetEnabled(enabled);
    }
  };
  const auto value = [this](int id, double v) {
    if (const IPropertyEditPtr edit{GetPropertyControl(id)}) edit->SetValue(v);
  };
  value(kFlangeWidth, f.width);
  value(kBendRadius, f.bendRadius);
  value(kCutLength1, f.cutLength1);
  value(kCutLength2, f.cutLength2);
  value(kCutRadius1, f.cutRadius1);
  value(kCutRadius2, f.cutRadius2);
  if (const IPropertyCheckBoxPtr box{GetPropertyControl(kFlangeDirection)}) box->SetChecked(f.direction);
  if (const IPropertyCheckBoxPtr box{GetPropertyControl(kUseCut)}) box->SetChecked(f.useCut);
  if (const IPropertyListPtr forms{GetPropertyControl(kCutForm)}) forms->SetCurrentIndex(straight ? 0 : 1);
  // The list index is the cut position counted from kfcp_bottom; a value below that selects
  // nothing. ChangeFlangeControl adds kfcp_bottom again, so both must change together.
  if (const IPropertyListPtr positions{GetPropertyControl(kCutPosition)})
    positions->SetCurrentIndex(f.cutPosition >= kfcp_bottom ? f.cutPosition - kfcp_bottom : -1);
  ZelkorAppl::SetVisibleTab(GetPropertyManager(), kFlangeTab, shown);
  for (int id : {kFlangeWidth, kBendRadius, kFlangeDirection, kUseCut}) show(id, shown);
  show(kCutForm, shown && f.useCut);
  show(kCutPosition, shown && f.useCut);
  // End 1 is cut at the bottom or both, end 2 at the top or both. With the position at the top and
  // a straight cut, both length fields are visible but only the second can be edited. With another
  // cut form the radii follow the same rule.
  const bool end1 = f.cutPosition == kfcp_bottom || f.cutPosition == kfcp_both;
  const bool end2 = f.cutPosition == kfcp_top || f.cutPosition == kfcp_both;
  show(kCutLength1, shown && f.useCut && straight, end1);
  show(kCutLength2, shown && f.useCut && straight, end2);
  show(kCutRadius1, shown && f.useCut && !straight, end1);
  show(kCutRadius2, shown && f.useCut && !straight, end2);
}

bool KneePlateProcess::ChangeFlangeControl(int id, const IPropertyControlPtr& control) {
  // The control is asked for three interfaces, and whichever it lacks falls back to 0, unchecked
  // or -1. Each case uses only the value its own control supplies. False tells ChangeExtraControl
  // that nothing was changed, so no refresh follows.
  const IPropertyEditPtr edit(control);
  const double number = edit ? edit->GetValue() : 0.0;
  const IPropertyCheckBoxPtr box(control);
  const bool checked = box && box->GetChecked();
  const IPropertyListPtr list(control);
  const int index = list ? list->GetCurrentIndex() : -1;
  switch (id) {
    case kFlange: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.use = checked; }); break;
    case kFlangeWidth: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.width = number; }); break;
    case kBendRadius: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.bendRadius = number; }); break;
    case kFlangeDirection: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.direction = checked; }); break;
    case kUseCut: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.useCut = checked; }); break;
    case kCutForm:
      KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutType = index == 1 ? kfct_round : kfct_straight; });
      break;
    case kCutPosition:
      // A list with nothing chosen gives -1. It is turned away here, because adding it to
      // kfcp_bottom would give a number that is no item of the list.
      if (index < 0 || index > 2) return false;
      KneeEditor().ChangeFlange(
          [&](mardune::KneeFlange& f) { f.cutPosition = static_cast<FlangeCutPosition>(kfcp_bottom + index); });
      break;
    case kCutLength1: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutLength1 = number; }); break;
    case kCutLength2: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutLength2 = number; }); break;
    case kCutRadius1: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutRadius1 = number; }); break;
    case kCutRadius2: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutRadius2 = number; }); break;
    default: return false;
  }
  return true;
}

// RunProcess adds these to the process, and GetValueForHotPoint uses the same list to send a type
// to ValueOfExtraHotPoint. A type missing here would be looked for among the form sizes instead.
std::vector<int> KneePlateProcess::ExtraHotPoints() const {
  return {kHpChamfer1,    kHpChamfer2,     kHpFlangeWidth,  kHpBendRadius,
          kHpStraightCut1, kHpStraightCut2, kHpRoundCut1, kHpRoundCut2};
}

void KneePlateProcess::SetRangeToSubActiveHotPoint() {
  // The base class sets its general range first and would overwrite this one if called last. For a
  // flange hot point the limits then come from kFlangeFields, the same as in the panel's fields;
  // chamfers keep the general range from zero.
  BaseEnforcePlateProcess::SetRangeToSubActiveHotPoint();
  const int type = GetSubActiveHotPoint();
  const EditWidgetWrapPtr edit = GetEdit();
  for (const FlangeField& field : kFlangeFields)
    if (edit && field.hotPoint == type) edit->SetRange(field.lowest, field.highest);
}

bool KneePlateProcess::ApplyExtraHotPoint(int type, double value) {
  // Returning false for a type not handled here lets the caller go on to the size table.
  switch (type) {
    case kHpChamfer1: KneeEditor().SetChamfer(1, value); return true;
    case kHpChamfer2: KneeEditor().SetChamfer(2, value); return true;
    case kHpFlangeWidth: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.width = value; }); return true;
    case kHpBendRadius: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.bendRadius = value; }); return true;
    case kHpStraightCut1: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutLength1 = value; }); return true;
    case kHpStraightCut2: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutLength2 = value; }); return true;
    case kHpRoundCut1: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutRadius1 = value; }); return true;
    case kHpRoundCut2: KneeEditor().ChangeFlange([&](mardune::KneeFlange& f) { f.cutRadius2 = value; }); return true;
    default: return false;
  }
}

// A flange hot point shows while the flange (and its cut at that end) is
// made; the chamfers' on the forms that have them.
bool KneePlateProcess::ValueOfExtraHotPoint(int type, double& value) const {
  const auto plate = Plate();
  if (!plate) return false;
  const std::int32_t form = plate->GetForm();
  // Forms 1, 2, 3 and 6 have chamfers; forms 4 and 5 do not. The value is filled in either way,
  // but only the result decides whether the hot point is shown.
  if (type == kHpChamfer1 || type == kHpChamfer2) {
    value = plate->GetChamfer(type == kHpChamfer1 ? 1 : 2);
    return form == spf_knee_form1 || form == spf_knee_form2 || form == spf_knee_form3 || form == spf_knee_form6;
  }
  const mardune::KneeFlange f = plate->GetFlange();
  if (!f.use || form != spf_knee_form1) return false;
  // Both types are compared exactly, so a cut type that is neither shows no cut hot point.
  const bool straight = f.cutType == kfct_straight, round = f.cutType == kfct_round;
  switch (type) {
    case kHpFlangeWidth: value = f.width; return true;
    case kHpBendRadius: value = f.bendRadius; return true;
    case kHpStraightCut1: value = f.cutLength1; return straight && f.CutsEnd(1);
    case kHpStraightCut2: value = f.cutLength2; return straight && f.CutsEnd(2);
    case kHpRoundCut1: value = f.cutRadius1; return round && f.CutsEnd(1);
    case kHpRoundCut2: value = f.cutRadius2; return round && f.CutsEnd(2);
    default: return false;
  }
}

void KneePlateProcess::UpdateExtraControls() {
  const auto plate = Plate();
  if (!plate) return;
  if (const IPropertyMultiButtonPtr corner{GetPropertyControl(kCornerForm)}) {
    corner->SetButtonChecked(30017, plate->GetCornerForm() == kcf_chamfer);
    corner->SetButtonChecked(30019, plate->GetCornerForm() == kcf_round);
  }
  const std::int32_t form = plate->GetForm();
  // The same four forms must be named here and in ValueOfExtraHotPoint, or the panel and the hot
  // points would disagree. On forms 4 and 5 the fields show the stored values but are disabled.
  const bool chamfers = form == spf_knee_form1 || form == spf_knee_form2 || form == spf_knee_form3 ||
                        form == spf_knee_form6;
  for (int which : {1, 2})
    if (const IPropertyEditPtr edit{GetPropertyControl(which == 1 ? kChamfer1 : kChamfer2)}) {
      edit->SetValue(plate->GetChamfer(which));
      edit->SetEnabled(chamfers);
    }
  // The flange is made on form 1 only; another form keeps it switched on.
  if (const IPropertyCheckBoxPtr flange{GetPropertyControl(kFlange)}) {
    flange->SetChecked(plate->GetFlange().use);
    flange->SetEnabled(form == spf_knee_form1);
  }
  UpdateFlangeTab(*plate);
}

// Reached from clicks and from changed values alike, for controls the base class did not take. It
// refreshes only when one of the knee plate's own controls was changed, and callers rely on that
// instead of refreshing again.
bool KneePlateProcess::ChangeExtraControl(int id, const IPropertyControlPtr& control) {
  if (id == kCornerForm) {
    const IPropertyMultiButtonPtr corner(control);
    KneeEditor().SetCornerForm(corner && corner->GetButtonChecked(30019) ? kcf_round : kcf_chamfer);
  } else if (id == kChamfer1 || id == kChamfer2) {
    KneeEditor().SetChamfer(id == kChamfer1 ? 1 : 2, IPropertyEditPtr(control)->GetValue());
  } else if (!ChangeFlangeControl(id, control)) {
    return false;
  }
  Refresh();
  return true;
}

// ---- butt-knee plates

ButtKneePlateProcess::ButtKneePlateProcess(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind,
                                           IModelObjectPtr workObject)
    : BaseEnforcePlateProcess(std::make_shared<ButtKneePlateEditor>(mng, static_cast<bool>(workObject)), kind,
                              workObject) {}

const BaseEnforcePlateProcess::KindInfo& ButtKneePlateProcess::Info() const {
  // The form control is 0, so the panel gets no form buttons for the single form. Hot points 2 to
  // 5 reuse numbers of the stiffening plates without a clash, since each process looks only in its
  // own table.
  static const KindInfo info{CREATE_BUTT_KNEE_PLATE,
                             46,
                             30178,
                             30179,
                             ID_BUTT_KNEE_PLATE_STRUCT_MENU,
                             0,
                             {{bkf_trapezoid, 0, 0, 0, L":/BMP/Butt_Knee_Trapezoid_Sym.bmp", nullptr}},
                             {{2, bkf_trapezoid, L"a"}, {3, bkf_trapezoid, L"b"}, {4, bkf_trapezoid, L"c"},
                              {5, bkf_trapezoid, L"d"}},
                             BUTT_KNEE_PLATE_GUID,
                             false};
  return info;
}

std::wstring ButtKneePlateProcess::FaceHint(int picked) const {
  // The mate face's state (its field pressed): a pick there takes the face
  // or plane the plate is attached to.
  constexpr int kMateFaceStateHint = 30183;
  // The mate-face state goes before the count, so its prompt is shown however many faces are
  // already picked.
  if (GetProcessState() == sp_FlatFace) return LoadStr(kMateFaceStateHint);
  if (picked == 0) return LoadStr(kBaseFaceHint);
  if (picked == 1) return LoadStr(kMateFaceHint);
  return LoadStr(kCompleteHint);
}

void ButtKneePlateProcess::UpdateExtraControls() {
  const auto plate = Plate();
  // The mate face is stored as base face 2, not as a flat face of its own. The field above and the
  // second face of the base-face list therefore show the same thing and change together.
  const auto mate = plate ? plate->GetBaseFace(2) : std::nullopt;
  if (const IPropertyEditPtr field{GetPropertyControl(kPlaneObject)}) {
    field->SetText(mate ? FaceName(GetDocument(), *mate) : std::wstring());
    field->SetChecked(GetProcessState() == sp_FlatFace);
  }
}

// Sets or, with an empty value, clears base face 2 on every plate. It refreshes by itself, so the
// process state must be set before the call if the prompt and the field are to match it.
void ButtKneePlateProcess::SetMateFace(const std::optional<zkapi::ObjectRef>& face) {
  for (std::size_t i = 0; i < Editor().GetParamCount(); ++i)
    if (auto each = Editor().GetWorkObjectParamByIndex(static_cast<std::int64_t>(i))) each->SetBaseFace(2, face);
  Refresh();
}

bool ButtKneePlateProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  // Only the mate-face field is handled here, since the base class would treat the same control as
  // the flat face. Every other control goes to the base class unchanged.
  if (!control || control->GetId() != kPlaneObject) return BaseEnforcePlateProcess::OnControlCommand(control, buttonId);
  // The mate-face field's offset button and its own click put the command
  // in the mate-face state; the base-face list's click puts it back.
  if (buttonId == kOffsetPlaneButton) {
    SetProcessState(sp_FlatFace);
    return RunTakeObjectProcess(prCPlaneOffset);
  }
  if (buttonId == zkListItemDelete) return SetMateFace(std::nullopt), true;
  if (buttonId != kMakeCurrent) return false;
  SetProcessState(sp_FlatFace);
  Refresh();
  return true;
}

bool ButtKneePlateProcess::MouseDown(IAPIObjectPtr object) {
  // In the mate-face state a pick does not go through the base class, which would set a flat face.
  // ProcessFilter takes only planes in that state, so a cylinder cannot be picked as the mate face
  // this way.
  if (GetProcessState() != sp_FlatFace) return BaseEnforcePlateProcess::MouseDown(object);
  ResetCurrentSubActiveHotPoint();
  bool suitable = false;
  const IModelObjectPtr picked(object);
  const auto plate = Plate();
  if (!picked || !plate || !ProcessFilter(object, suitable) || !suitable) return false;
  const zkapi::ObjectRef ref = picked->GetRef();
  // Picking the present mate face again clears it; another face replaces it.
  SetMateFace(plate->GetBaseFace(2) == ref ? std::nullopt : std::optional<zkapi::ObjectRef>(ref));
  return false;
}

// Takes a plane made by the plane command or selected before the start. The base class is asked
// first; what it does not take becomes the mate face, by the same rule as in MouseDown.
bool ButtKneePlateProcess::CreateTakeObject(IModelObjectPtr object) {
  if (FerrolanBaseProcess::CreateTakeObject(object)) return Refresh(), true;
  const auto plate = Plate();
  if (!object || !plate) return false;
  const zkapi::ObjectRef ref = object->GetRef();
  // The state comes first because SetMateFace refreshes, and the pressed field and the prompt are
  // both read from the state at that moment.
  SetProcessState(sp_FlatFace);
  SetMateFace(plate->GetBaseFace(2) == ref ? std::nullopt : std::optional<zkapi::ObjectRef>(ref));
  return true;
}
