#pragma once
// The command that places a flat plate in the active part (host command 11),
// or re-opens a plate (edit command 993). A plate is placed by a point on a
// surface (a point, the plane it lies in, and a manipulator to move and turn
// it), bounded by a sketch drawn in the host's sketch sub-process or picked
// in the model, and trimmed by border objects. Every value lives in the
// parameters of the editor's plate 0; the command keeps only what the user
// is picking now and the panel's own state.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FerrolanBaseProcess.h"
#include "mardune/PlateParam.h"
#include "plates/PlateStructEditor.h"

// What the next pick supplies (values fixed).
enum PlateStructState : int {
  pls_undefined = 0,
  pls_point = 1,
  pls_rePoint = 2,
  pls_plane = 3,
  pls_planar1 = 4,
  pls_planar2 = 5,
  pls_axis1 = 6,
  pls_axis2 = 7,
  pls_sketch = 8,
  pls_borders = 9,
};

namespace plate_ids {
inline constexpr int kCommand = 11;
inline constexpr int kMenu = 13267;
inline constexpr int kManipulator = 10016;
// Parameters tab.
inline constexpr int kPreview = 30365;
inline constexpr int kThickness = 30576;
inline constexpr int kDirectionButton = 30596;
inline constexpr int kSymmetric = 30579;
inline constexpr int kLength = 13115;
inline constexpr int kWidth = 30116;
inline constexpr int kSwitch = 13441;
inline constexpr int kSketch = 30592;
inline constexpr int kSketchButton = 30593;
inline constexpr int kSingleBody = 31252;
inline constexpr int kPositionPoint = 13034;
inline constexpr int kBorderGroup = 30585;
inline constexpr int kBorders = 30582;
inline constexpr int kTightFit = 30586;
inline constexpr int kInfinite = 30589;
// Position tab.
inline constexpr int kPositionTab = 30410;
inline constexpr int kReferencePoint = 30413;
inline constexpr int kTakePointButton = 30411;
inline constexpr int kPlane = 30416;
inline constexpr int kPlaneOffsetButton = 30419;  // the host's offset-plane pick
inline constexpr int kPlanar1 = 30430;
inline constexpr int kOffset1 = 30424;
inline constexpr int kPlanar2 = 30433;
inline constexpr int kOffset2 = 30427;
inline constexpr int kRotation = 30421;
inline constexpr int kSketchOffset1 = 13478;
inline constexpr int kSketchOffset2 = 13481;
// Context menu.
inline constexpr int kResetOrientation = 101;
inline constexpr int kBrush = 103;
inline constexpr int kChooseFromTarsa = 104;
inline constexpr int kParamTabActive = 105;
inline constexpr int kPositionTabActive = 106;
inline constexpr int kParamPoint = 116;
// In-view buttons that switch the panel between its parameters and its
// position tab.
inline constexpr int kParamViewButton = 13095;
inline constexpr int kPositionViewButton = 30410;
// Hot points: the plate's length, width and thickness.
inline constexpr int kLengthHotPoint = 1;
inline constexpr int kWidthHotPoint = 2;
inline constexpr int kThicknessHotPoint = 3;
}  // namespace plate_ids

class PlateStructProc : public FerrolanBaseProcess, public BaseSketchEditProcess {
public:
  PlateStructProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType, IModelObjectPtr workObject);
  ~PlateStructProc() override;

  PlateStructEditor* GetPlateEditor() const;

  // ---- run
  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  bool ReturnFromSketch(IModelObjectPtr sketch) override { return ReturnToMainProc(sketch); }
  bool ReturnToMainProc(IModelObjectPtr sketch) override;
  // A click on a tab button: that tab becomes the active one.
  bool ClickViewButton(int id) override;
  // The cursor resting on a tab button lights it and names its tab.
  bool HoverViewButton(int id) override;
  void SetEnterEnable() override;
  void NewSearch() override;
  std::wstring GetProcessName() override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return plate_ids::kMenu; }
  std::vector<int> GetSpecToolBarButtons() override { return {pbEnter, pbEsc, pbCopyProps, pbHelp}; }
  bool IsSameIdCommand(int command) override { return command == plate_ids::kCommand; }
  // The panel's help button (the user's asking is the framework's help
  // request): the plate's topic.
  bool OpenHelp() override;
  bool DrawPhantom(bool showErrors) override;
  void HidePhantom() override;
  bool BrushObject(IModelObjectPtr source) override;
  // Only plates serve as the brush's source.
  void GetBrushObjectGUIDs(std::set<std::wstring>& guids) override;
  int GetBrushObjType() override { return o3d_UserObjectOperation; }

  // ---- picking
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool MouseMove(IModelObjectPtr object) override;
  void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) override;
  bool CreateTakeObject(IModelObjectPtr object) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  bool PlacementChange(const MbPlacement3D& placement) override;
  bool FilterObject(IAPIObjectPtr object) override;

  // ---- context menu
  bool ContextMenuClick(int command) override;
  bool ContextMenuState(int command, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;

  // ---- panel
  void ShowControls() override;
  void UpdateControls() override;
  void UpdateHighLighting() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int code) override;
  bool OnUserMenuCommand(IPropertyControlPtr control, int command) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  int GetFirstTabID() override { return 13121; }
  int GetFirstTabBmpImage() override { return 13121; }
  void SetPositionPointType(SpecificPointType type);
  void SetRotationAngle(double degrees);
  bool SelectFromTarsa();

  // ---- manipulator and hot points
  void GetManipulatorPlace(int id, MbPlacement3D& place) override;
  bool IsManipulatorVisible(int id) override;
  bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) override;
  bool RotateManipulator(int id, double x0, double y0, double z0, double ax, double ay, double az, double angle,
                         bool fromEdit) override;
  bool ClickManipulatorPrimitive(int id, int primitive) override;
  bool CreateManipulatorEdit(int id, int primitive) override;
  bool ChangeManipulatorValue(int id, double value) override;
  // While the manipulator is dragged the cursor shows the plate's two
  // offsets (of its sketch, or of its point) and its angle.
  std::wstring CalcCursorText() override;
  bool OrientedManipulatorAxis(IModelObjectPtr directionObj, bool axisX);
  void ChangeDirection() override;
  void ResetOrientation();
  bool isVisibleHotPoints(int type) override;
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override;
  bool ApplyValueFromHotPoint(int type, double value) override;
  // Where the length or width hot point stands, on the plate's edge, and
  // the way out of the plate there (a drag that way adds to the size).
  struct SizeHandle {
    MbCartPoint3D position;
    MbVector3D outward;
  };
  std::optional<SizeHandle> SizeHandleOf(int type) const;

  // ---- state
  PlateStructState GetProcessState() const { return m_processState; }
  void SetProcessState(PlateStructState state);
  bool CheckProcessState(PlateStructState state) const { return m_processState == state; }
  // The state the plate's values call for: a sketch leaves nothing to pick;
  // else the point, the plane and the planar objects in turn, each picked
  // on the position tab, which becomes the active one.
  PlateStructState CalcProcessState();
  bool IsPosTabActive() const { return m_PosTabActive; }
  int GetSelectedBorder() const { return m_selectedBorder; }

private:
  IPlateObject3DParamPtr Plate() const;
  IPointOnSurfaceParamPtr PointOnSurface() const;
  IUserSketchParamPtr Sketch() const;
  bool IsEditMode() const;
  bool IsBounded() const;  // a sketch or an imported plate: no placement controls
  void ApplyComputedState() { SetProcessState(CalcProcessState()); }
  void Refresh(bool phantom);
  // The tab buttons: shown while the plate may be placed, the active tab's checked.
  void UpdateTabWidget();
  std::optional<MbCartPoint3D> TabButtonsAnchor();
  void ShowTabButtons(const std::optional<MbCartPoint3D>& anchor);
  // The planar objects' numbers show while no sketch bounds the plate or is
  // being drawn.
  bool IsVisibleNumberPoints() const;
  // The plate's own points (its nine points and centre) in the view: shown
  // on the parameters tab while the plate may be placed; a click on one
  // makes it the position point.
  void CreateButtPoints();
  void UpdatePointsControl();
  bool ClickInPointControl();
  bool FilterPointControl();
  void SetPointCoordinates(const MbCartPoint3D& point);
  void SetPlaneFrom(const IModelObjectPtr& object);
  // The plane of the face clicked at a specific point of a profile's end, in
  // the frame of that end.
  void SetPlaneAtProfileEnd(const IModelObjectPtr& face);
  void SetReferencePoint(const IModelObjectPtr& object);
  bool PickPointOrPlane(const IModelObjectPtr& object);
  void FollowCursor(const IModelObjectPtr& object);
  void ClearPointOnSurface();
  bool RunSketchSubProcess(RunSketchSubProcess request);
  void RemoveMarkedBorders(const IPropertyControlPtr& control);
  bool ChangeDirectionButton();
  bool ChangeSpcSection(const IPropertyControlPtr& control);
  bool SwitchLengthAndWidth();
  void CreatePositionTab();
  // A field naming an object (point: a specific point of it, by its number).
  void UpdateSelectionField(int id, const zkapi::ObjectRef& ref, bool current, SpecificPointType point = sp_Unknown);
  void UpdateParameters();
  void UpdateBorders();
  void UpdatePosition();
  void UpdateProperties();
  void TearDown();
  bool CreateConfirmedPlate();

  PlateStructState m_processState;
  bool m_showWidget = false;
  bool m_PosTabActive = false;
  bool m_needPointUpdate = true;
  int m_selectedBorder = -1;
  bool m_keepAfterFailure = false;
  bool m_hasCursorPoint = false;
  MbCartPoint3D m_cursorPoint;
  PointsControlPtr m_beginButtSpecificPoints;
  int m_hoveredTabButton = 0;
};
