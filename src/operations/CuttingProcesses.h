#pragma once
// The commands of the cutting operations.
#include <memory>
#include <optional>
#include <vector>

#include "operations/CuttingEditors.h"
#include "operations/CuttingIds.h"
#include "operations/OperationProcess.h"

class ShapeMng;

// Length change (command 9; edits 995): profiles picked, the changes at
// their beginning and end typed.
class CreateShapeLengthProcess : public OperationProcess {
public:
  CreateShapeLengthProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject);
  void ShowControls() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  std::wstring GetHint() override;
  std::wstring GetProcessName() override;
  int GetFirstTabBmpImage() override { return cutting_ids::kLengthTabImage; }
  // The row chosen in the list is the profile the hot points stand on.
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  int GetHotPointObjIndex() override { return m_currentObjIndex; }

protected:
  int CommandId() const override { return cutting_ids::kLengthCommand; }
  // Type 1 at the beginning, 2 at the end, of the current row's profile.
  std::vector<HotPointSpec> HotPoints() const override;
  bool HotPointValue(int type, double& value, MbCartPoint3D& position) override;
  void SetHotPointValue(int type, double value) override;
  int BodiesListId() const override { return cutting_ids::kLengthProfiles; }
  bool DeleteRows(int listId, const std::vector<int>& rows) override;
  void ResetState() override { m_currentObjIndex = 0; }
  ShapeOperationLengthEditor& GetShapeLengthEditor() const;

  // The list row (edited object) whose hot points are shown.
  std::int32_t m_currentObjIndex = 0;
};

// What a pick of the cut command gives.
enum ShapeCutState : int { sc_cutObjects = 0, sc_planes = 1 };

// Cut by planes (command 10; re-opened by command 13): the bodies to cut,
// then the planes with the side each keeps.
class CreateShapeCutProcess : public OperationProcess {
public:
  CreateShapeCutProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject, bool editCommand);
  void ShowControls() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  std::wstring GetHint() override;
  std::wstring GetProcessName() override;
  int GetFirstTabBmpImage() override {
    return m_editCommand ? cutting_ids::kEditCutTabImage : cutting_ids::kCutTabImage;
  }
  void RunProcess() override;
  // Starting the cut again while a new cut runs completes the cut first (when
  // Enter could); an edit run is left as it was for a new cut.
  bool IsSameIdCommand(int command) override { return m_editCommand && command == cutting_ids::kCutCommand; }
  // Each plane row's check box is its side (checked: the side behind the
  // plane's normal is kept); ticking a row leaves the current plane as it is.
  bool OnCheckItem(IPropertyControlPtr control, int index, bool checked) override;
  // The cut manipulator stands at the current plane, its Z axis pointing
  // into the kept side; a click on it turns the plane's side over.
  bool IsManipulatorVisible(int id) override;
  void GetManipulatorPlace(int id, MbPlacement3D& placement) override;
  bool ClickManipulatorPrimitive(int id, int primitive) override;
  // Shift going down makes the next pick start a new set of its stage
  // (profiles or planes); further picks while it is held add to that set.
  bool KeyDown(int& keyCode, int keyFlags, IPressedKeysPtr keys) override;
  bool KeyUp(int& keyCode, int keyFlags, IPressedKeysPtr keys) override;
  // The planes in the base colour, the current plane in the first and the
  // profiles of the chosen rows in the second.
  void UpdateHighLighting() override;

  ShapeCutState GetState() const { return m_state; }
  const std::vector<IModelObjectPtr>& GetPlanes() const { return m_planes; }
  // Adds a plane (its side: true keeps the side behind its normal), or
  // takes it out when it is listed; the planes go to every object.
  void TogglePlane(const IModelObjectPtr& plane);
  // Takes out the planes of the rows, from the last up.
  void RemovePlanes(std::vector<int> rows);

protected:
  // The edit run answers as the cut command (its help, its button).
  int CommandId() const override { return cutting_ids::kCutCommand; }
  bool IsComplete() override { return !m_planes.empty(); }
  int BodiesListId() const override { return cutting_ids::kCutProfiles; }
  std::vector<int> ChosenRows(int listId) override;
  bool DeleteRows(int listId, const std::vector<int>& rows) override;
  // Type 0: the offset, at the current plane.
  std::vector<HotPointSpec> HotPoints() const override;
  bool HotPointValue(int type, double& value, MbCartPoint3D& position) override;
  void SetHotPointValue(int type, double value) override;
  // A create run's menu: the profiles (119) or the planes (122) to pick.
  int GetContextMenuID() override;
  int StageOfMenuItem(int itemId) const override;
  int CurrentStage() const override { return m_state; }
  void SetStage(int stage) override { SetState(static_cast<ShapeCutState>(stage)); }
  void ResetState() override;
  void SetState(ShapeCutState state);
  void ApplySelectionMode();
  // A pick while profiles are picked: a profile is taken or dropped, a click
  // on a phantom drops its profile.
  bool PickProfile(const IBodyPtr& body);
  void WritePlanes();
  bool HasCurrentPlane() const;
  // Sets the side a plane keeps (true: the side behind its normal), as the
  // user chose it: a side changed so is kept whatever the larger part.
  void SetPlaneSide(std::size_t index, bool behind);
  void FlipCurrentPlane(bool behind);
  // The current plane as the cut lays it (moved by its shift), its Z axis
  // pointing into the side kept; none without a current plane.
  std::optional<MbPlacement3D> CurrentCutPlane();
  // The side of a cut plane the offset runs into: the side the cut keeps.
  MbVector3D OffsetSide(const MbPlacement3D& plane);
  ShapeCutEditor& CutEditor() const;

  bool m_editCommand;
  ShapeCutState m_state = sc_cutObjects;
  std::vector<IModelObjectPtr> m_planes;
  std::vector<bool> m_directions;
  std::vector<bool> m_chosenSides;  // the planes whose side the user chose
  int m_currentPlane = -1;
  bool m_shiftJustPressed = false;
};

// What a pick of the joint cut gives.
enum JointCutState : int { jc_cutObjects = 0, jc_formerObject = 1 };

// Joint cut (command 12; edits 992): the bodies to cut and the forming body
// they are cut against, with a weld gap.
class CreateJointCutProcess : public OperationProcess {
public:
  CreateJointCutProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject);
  bool Run() override;
  // The items of the menu keep their enabled state and tick the current
  // stage only when the host asks for their tick.
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  void ShowControls() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  std::wstring GetHint() override;
  std::wstring GetProcessName() override;
  int GetFirstTabBmpImage() override { return cutting_ids::kJointTabImage; }
  JointCutState GetState() const { return m_state; }

protected:
  int CommandId() const override { return cutting_ids::kJointCutCommand; }
  // The menu: the bodies to cut (117) or the forming body (118) to pick.
  int GetContextMenuID() override { return cutting_ids::kJointMenu; }
  int StageOfMenuItem(int itemId) const override;
  int CurrentStage() const override { return m_state; }
  void SetStage(int stage) override;
  std::vector<HotPointSpec> HotPoints() const override;
  bool HotPointValue(int type, double& value, MbCartPoint3D& position) override;
  void SetHotPointValue(int type, double value) override;
  bool IsComplete() override { return JointEditor().HasFormingObject(); }
  int BodiesListId() const override { return cutting_ids::kJointProfiles; }
  void OnConfirmed() override;
  // A new run picks the bodies to cut, against no forming body yet.
  void ResetState() override;
  std::vector<IModelObjectPtr> OtherHighlighted() override;
  JointCutEditor& JointEditor() const;

  JointCutState m_state = jc_cutObjects;
};

// Angle cut (command 14; edits 991): a chain of profiles, each cut at the
// ends where it meets the next, open or closed, with a gap.
class CreateShapeAngleCutProcess : public OperationProcess {
public:
  CreateShapeAngleCutProcess(std::shared_ptr<ShapeMng> owner, IModelObjectPtr workObject);
  void ShowControls() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  std::wstring GetHint() override;
  std::wstring GetProcessName() override;
  int GetFirstTabBmpImage() override { return cutting_ids::kAngleTabImage; }
  const std::vector<IBodyPtr>& GetChain() const { return m_chain; }

  // Whether chains are closed: kept for the next command too.
  static bool s_closed;

protected:
  int CommandId() const override { return cutting_ids::kAngleCutCommand; }
  std::vector<HotPointSpec> HotPoints() const override;
  bool HotPointValue(int type, double& value, MbCartPoint3D& position) override;
  void SetHotPointValue(int type, double value) override;
  // A chain that is not empty; an edit run has its object.
  bool IsComplete() override { return IsEditMode() || !m_chain.empty(); }
  // The list shows the chain in its order.
  int BodiesListId() const override { return cutting_ids::kAngleChain; }
  std::vector<IBodyPtr> ListedBodies() const override { return m_chain; }
  bool DeleteRows(int listId, const std::vector<int>& rows) override;
  void ResetState() override { m_chain.clear(); }
  void ToggleChainBody(const IBodyPtr& body);
  void Synchronize();
  ShapeAngleCutEditor& AngleEditor() const;

  std::vector<IBodyPtr> m_chain;
};
