#pragma once
// The base of the cutting operations' commands: the run of the host process
// (a create run starts again after each Enter, an edit run ends), the
// operated bodies' list on the panel, the highlighting of the bodies, the
// phantom with the operation-faces overlay, and the build on Enter, whose
// refusals the host shows.
#include <memory>
#include <string>
#include <vector>

#include "core/FerrolanBaseProcess.h"
#include "operations/OperationEditor.h"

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
  bool IsSameIdCommand(int command) override { return command == CommandId(); }
  // Hot points: each command's value (a length, a gap) shown at a point and
  // typed or dragged there; the value is taken within its range.
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override;
  bool ApplyValueFromHotPoint(int type, double value) override;
  bool OpenHelp() override;

  ShapeOperationEditor& Editor() const { return *m_operationEditor; }
  bool IsEditMode() const { return m_operationEditor->IsEditProcess(); }

protected:
  virtual int CommandId() const = 0;
  // A hot point of the command: its value and place now (false: not shown),
  // its range and what a new value does.
  struct HotPointSpec {
    int type;
    double minimum;
    double maximum;
  };
  virtual std::vector<HotPointSpec> HotPoints() const { return {}; }
  virtual bool HotPointValue(int type, double& value, MbCartPoint3D& position) {
    return (void)type, (void)value, (void)position, false;
  }
  virtual void SetHotPointValue(int type, double value) { (void)type, (void)value; }
  // The middle of the first operated body's box (where a gap's hot point sits).
  bool FirstBodyMiddle(MbCartPoint3D& position);
  // Whether the operation has what it needs besides an operated body.
  virtual bool IsComplete() { return true; }
  // After a confirmed build (a create run writes its values to the
  // configuration here).
  virtual void OnConfirmed() {}
  // Back to the first step for the next operation of a create run.
  virtual void ResetState() {}
  // The list of operated bodies (its control id; 0: none).
  virtual int BodiesListId() const { return 0; }
  // A row of a list of the command was deleted (button 2 of the list).
  virtual bool DeleteRow(int listId, int row);
  // Refreshes panel, phantom and highlighting after a change.
  void Refresh();
  // A list control filled with the names of objects.
  void FillList(int id, const std::vector<IModelObjectPtr>& objects);
  void MarkPickField(int id, bool active);
  int CurrentRow(int listId);
  // Sets up an edit of a length for a value (mm) within the range.
  IPropertyEditPtr CreateValueEdit(int id, double value, double minimum, double maximum);
  IPropertyEditPtr GetEditControl(int id);
  // Toggles a picked body in the editor; true when it was taken.
  bool TogglePickedBody(const IAPIObjectPtr& object);
  // The objects highlighted besides the operated bodies (a forming body ...).
  virtual std::vector<IModelObjectPtr> OtherHighlighted() { return {}; }
  void TearDown();

  std::shared_ptr<ShapeOperationEditor> m_operationEditor;
};
