#pragma once
// The two copy commands. CopyStructures is what they share: what the user
// picks now (the objects, insert points, the base point), the filter and
// the picks, the panel's objects list and base-point field, the base-point
// marker, the highlighting and the end (create the copies, then go on or
// finish). CopyStructuresByPoints copies to every insert point picked and
// ends; CopyStructuresByPlace copies to the place a manipulator carries and
// goes on from there for the next copy.
#include <memory>

#include "copying/ed_CopyEditor.h"
#include "core/FerrolanBaseProcess.h"

enum CopyStructuresState : std::int32_t {
  cs_undefIncompl = 0,
  cs_copyObjects = 1,
  cs_insertPoint = 2,
  cs_basePoint = 3,
  cs_undefCompl = 4,
};

class CopyStructures : public FerrolanBaseProcess {
public:
  CopyStructures(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);
  ~CopyStructures() override;

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  std::wstring GetHint() override;
  int GetFirstTabID() override;
  int GetFirstTabBmpImage() override;
  void SetEnterEnable() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr object) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  bool ContextMenuClick(int itemId) override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  void UpdateHighLighting() override;
  void HidePhantom() override;
  void ClearPhantom() override;
  bool OpenHelp() override;
  // A point made with a field's new-point button (the host's point command).
  bool CreateTakeObject(IModelObjectPtr object) override;
  // The specific point clicked becomes the point the pick gives.
  void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) override;

  CopyStructuresState GetProcessState() const { return m_processState; }
  // The state that follows from what is chosen.
  virtual CopyStructuresState CalcProcessState();
  // Takes a pick in the present state; true when it was taken.
  virtual bool HandleObject(const IModelObjectPtr& object);
  virtual bool CanStopProcessByOk() const { return true; }
  // Prepares the next copy after one was made.
  virtual void PrepareForRestart() {}

protected:
  CopyEditor* GetCopyEditor() const;
  void SetProcessState(CopyStructuresState state);
  // The point a pick gives: a point object, or the specific point clicked.
  CopyPointPtr GetCopyPoint(const IModelObjectPtr& object);
  bool HandleCopyObj(const IModelObjectPtr& object);
  void CreateObjectsControls();
  void CreateBasePointControls();
  void DrawBasePoint();
  // The panel, the phantoms and the highlighting after a change.
  void Refresh();
  // The command id that starts the command (its help topic too).
  virtual int CommandId() const = 0;
  virtual void CreateManipulators() {}

  std::int32_t m_currentObj = 0;
  IExternalTessellationObjectPtr m_basePointPhantom;
  CopyStructuresState m_processState = cs_copyObjects;
  CopyPointPtr m_clickedPoint;

private:
  void TearDown();
};

class CopyStructuresByPoints : public CopyStructures {
public:
  CopyStructuresByPoints(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);

  std::wstring GetProcessName() override;
  void ShowControls() override;
  void UpdateControls() override;
  bool DrawPhantom(bool showErrors) override;
  void SetEnterEnable() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  int GetContextMenuID() override;
  IMenuPtr CreateContextMenu() override;
  CopyStructuresState CalcProcessState() override;
  bool HandleObject(const IModelObjectPtr& object) override;

protected:
  int CommandId() const override;

private:
  CopyEditorInPoints* Editor() const;
};

class CopyStructuresByPlace : public CopyStructures {
public:
  CopyStructuresByPlace(std::shared_ptr<ShapeMng> mng, FerrolanProcessType kind);

  std::wstring GetProcessName() override;
  void ShowControls() override;
  bool DrawPhantom(bool showErrors) override;
  void HidePhantom() override;
  int GetContextMenuID() override;
  bool IsManipulatorVisible(int id) override;
  bool CanStopProcessByOk() const override { return false; }
  void PrepareForRestart() override;
  void GetManipulatorPlace(int id, MbPlacement3D& place) override;
  bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) override;
  bool RotateManipulator(int id, double x0, double y0, double z0, double ax, double ay, double az, double angle,
                         bool fromEdit) override;
  bool CreateManipulatorEdit(int id, int primitive) override;
  bool ChangeManipulatorValue(int id, double value) override;

protected:
  int CommandId() const override;
  void CreateManipulators() override;

private:
  CopyEditorInPlace* Editor() const;
};
