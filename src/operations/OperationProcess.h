#pragma once
// The base of the cutting operations' commands: the run of the host process
// (a create run starts again after each Enter, an edit run ends), the
// operated bodies' list on the panel, the highlighting of the bodies, the
// phantom with the operation-faces overlay, and the build on Enter, whose
// refusals the host shows.
#include <memory>
#include <string>
#include <vector>

#include "mardune/ProcessHelpers.h"

#include "core/FerrolanBaseProcess.h"
#include "operations/CuttingIds.h"
#include "operations/OperationEditor.h"

// The rows a list's delete command removes, from its chosen rows (in any
// order): every chosen row below count, from the last up, or (firstOnly)
// the first chosen row below count alone.
std::vector<int> RowsToDelete(std::vector<int> chosen, std::size_t count, bool firstOnly);

class OperationProcess : public FerrolanBaseProcess {
public:
  OperationProcess(std::shared_ptr<ShapeOperationEditor> editor, FerrolanProcessType procType,
                   IModelObjectPtr workObject);

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  void SetEnterEnable() override;
  bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) override;
  void UpdateHighLighting() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) override;
  // A ticked row is a chosen row: the highlighting follows.
  bool OnCheckItem(IPropertyControlPtr control, int index, bool checked) override;
  bool IsSameIdCommand(int command) override { return command == CommandId(); }
  // The command's own id: enabled, checked while it runs in the document;
  // an item of the command's menu: enabled, checked while its stage is.
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  // An item of the command's menu makes its stage the current one.
  bool ContextMenuClick(int itemId) override;
  // Hot points: each command's value (a length, a gap) shown at a point and
  // typed or dragged there; the value is taken within its range.
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override;
  bool ApplyValueFromHotPoint(int type, double value) override;
  bool OpenHelp() override;
  int GetFirstTabID() override { return kFirstTab; }

  ShapeOperationEditor& Editor() const { return *m_operationEditor; }
  bool IsEditMode() const { return m_operationEditor->IsEditProcess(); }

protected:
  static constexpr int kFirstTab = 30317;
  virtual int CommandId() const = 0;
  // A hot point of the command: its value and place now (false: not shown),
  // its range and what a new value does. A value outside the range is taken
  // as its nearest end (clamped), or refused with a message.
  struct HotPointSpec {
    int type;
    double minimum;
    double maximum;
    bool clamped = true;
  };
  virtual std::vector<HotPointSpec> HotPoints() const { return {}; }
  virtual bool HotPointValue(int type, double& value, MbCartPoint3D& position) {
    return (void)type, (void)value, (void)position, false;
  }
  virtual void SetHotPointValue(int type, double value) { (void)type, (void)value; }
  // The way a drag of the hot point adds to its value (a unit vector).
  void SetHotPointDirection(int type, const MbVector3D& direction);
  // The middle of the first operated body's box.
  bool FirstBodyMiddle(MbCartPoint3D& position);
  // A gap's hot point where the first operated profile meets another body:
  // at the profile's end nearer that body, moved back by the gap, and
  // dragged along the profile away from that body (the way the gap opens).
  // Without such an end (no other body, a curved profile) it stands in the
  // middle of the first body and is typed only.
  bool GapHotPoint(int type, const IBodyPtr& other, double gap, MbCartPoint3D& position);
  // The command's menu: each item stands for a stage of picking (what a
  // pick gives). The stage of an item (-1: no item of the menu), the current
  // stage, and making a stage current.
  virtual int StageOfMenuItem(int itemId) const { return (void)itemId, -1; }
  virtual int CurrentStage() const { return -1; }
  virtual void SetStage(int stage) { (void)stage; }
  // Whether the operation has what it needs besides an operated body.
  virtual bool IsComplete() { return true; }
  // After a confirmed build (a create run writes its values to the
  // configuration here).
  virtual void OnConfirmed() {}
  // Builds the run on Enter; false (reported) when nothing of it was made.
  bool Build();
  // Back to the first step for the next operation of a create run.
  virtual void ResetState() {}
  // The list of operated bodies (its control id; 0: none) and the bodies its
  // rows show, row by row.
  virtual int BodiesListId() const { return 0; }
  // The bodies of the list's rows, in order; none for a body gone from the
  // model (its row says so).
  virtual std::vector<IBodyPtr> ListedBodies() const;
  void FillBodiesList();
  // The operated bodies are out of view while the command runs: the bodies
  // of the rows chosen in their list show, in the colour of a chosen row.
  void HighlightChosenBodies(Highlighter& highlighter);
  // The chosen rows of a list were deleted (button 2 of the list); true
  // when something was taken out. The operated bodies' list drops the
  // bodies of all of them.
  virtual bool DeleteRows(int listId, const std::vector<int>& rows);
  // The rows of a list the user chose: its ticked rows, else its current row.
  virtual std::vector<int> ChosenRows(int listId);
  // The operated body whose phantom the last click (over no object) met;
  // empty when it met none.
  IBodyPtr PhantomBodyAtClick();
  // Keeps every operated body out of view while the command runs (its
  // phantom shows what becomes of it): one show/hide object per body.
  void ChangeAssociationObject();
  void ShowAllBodies() { m_VisibleUtil.clear(); }
  // Refreshes panel, phantom and highlighting after a change.
  void Refresh();
  // A list of picked objects: its name above it, and a delete button (list
  // button 2) with the tip given: the chosen rows go (the ticked ones, else
  // the current one), or the current row only where a row's tick means
  // something else.
  IPropertyEditListPtr CreatePickList(int id, int hintId, int tipId, int deleteTipId = cutting_ids::kDeleteTip);
  // A list control filled with the names of objects; the row of an object
  // that is gone (a deleted plane) is marked missing.
  void FillList(int id, const std::vector<IModelObjectPtr>& objects);
  void MarkPickField(int id, bool active);
  // Sets up an edit of a length for a value (mm) within the range: its name
  // the text nameId and its tip the next one, enabled at first or not, and
  // the host's list of predefined values of that number (-1: none).
  IPropertyEditPtr CreateValueEdit(int id, double value, double minimum, double maximum, int nameId, bool enabled,
                                   int predefined);
  IPropertyEditPtr GetEditControl(int id);
  // Toggles a picked body in the editor; true when it was taken.
  bool TogglePickedBody(const IAPIObjectPtr& object);
  // The objects highlighted besides the operated bodies (a forming body ...).
  virtual std::vector<IModelObjectPtr> OtherHighlighted() { return {}; }
  void TearDown();

  std::shared_ptr<ShapeOperationEditor> m_operationEditor;
  std::vector<std::shared_ptr<UtilShowHideObject>> m_VisibleUtil;
};
