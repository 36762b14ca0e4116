#pragma once
// The commands of the end operations at corner points: groove (command 16),
// chamfer (15) and rounding (29). They share one base: the user hovers a
// profile or plate, the corner points of its nearer end show, a click on a
// point toggles the operation there (a second click takes it off), the
// panel and the hot points give the sizes, Enter builds the operations and
// a new command starts at once; a command opened on an existing object
// rebuilds it and ends.
#include <map>
#include <memory>
#include <string>

#include "mardune/ProcessHelpers.h"
#include "operations/ed_EndOperations.h"
#include "operations/vp_EndOperationProcess.h"

class CornerOperationProcess : public EndOperationProcess {
public:
  CornerOperationProcess(std::shared_ptr<CornerOperationEditor> editor, FerrolanProcessType kind,
                         IModelObjectPtr edited, const Identity& identity);
  ~CornerOperationProcess() override;

  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr object) override;
  bool MouseDown(IAPIObjectPtr object) override;
  void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point) override;
  void NewSearch() override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool ApplyValueFromHotPoint(int type, double value) override;
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override;
  // A size's hot point takes what the size fields take.
  void SetRangeToSubActiveHotPoint() override;

protected:
  void StartParts() override;
  void ReleaseChoice() override { m_visibleUtil.clear(); }
  CornerOperationEditor* GetCornerEditor() const;
  // The hot point types the command offers.
  virtual std::vector<int> HotPointTypes() const = 0;
  // A value of the process parameter shown at a hot point; false for none.
  virtual bool HotPointValue(int type, double& value) const = 0;
  virtual void SetHotPointValue(int type, double value) = 0;
  // A panel value changed: true when the command took it.
  virtual bool TakeControlValue(int id, double value) = 0;
  virtual bool TakeControlCommand(int id, int buttonId) { return (void)id, (void)buttonId, false; }
  // A numeric edit of the panel: id, range, and the number of the host's list
  // of values last typed that it offers.
  IPropertyEditPtr AddValueEdit(int id, double minimum, double maximum, int predefined, bool angle = false);
  void ShowEditValue(int id, double value, bool visible = true);
  double EditValue(int id) const;

private:
  void ChangeAssociationObject();
  void UpdateCheckPoints();
  // The operated body whose phantom the cursor is over; empty when none.
  IModelObjectPtr OperatedBodyUnderCursor();

  std::map<const zkapi::IModelObject*, std::shared_ptr<UtilShowHideObject>> m_visibleUtil;
};

// Groove and chamfer: two lengths and the switch of their values.
class BaseGrooveProcess : public CornerOperationProcess {
public:
  using CornerOperationProcess::CornerOperationProcess;

protected:
  BaseGrooveEditor* GetGrooveBaseEditor() const;
  void CreateLengthControls();
  void UpdateLengthControls(bool showLength2);
  bool HotPointValue(int type, double& value) const override;
  void SetHotPointValue(int type, double value) override;
  bool TakeControlValue(int id, double value) override;
  bool TakeControlCommand(int id, int buttonId) override;
};

class CreateGrooveProcess : public BaseGrooveProcess {
public:
  CreateGrooveProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  bool ContextMenuClick(int itemId) override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  // The type buttons in the view stand at the first chosen corner point: a
  // click takes that type, the cursor resting on one names its type.
  bool DrawPhantom(bool showErrors) override;
  void HidePhantom() override;
  bool ClickViewButton(int id) override;
  bool HoverViewButton(int id) override;
  std::wstring GetHint() override;
  int GetFirstTabBmpImage() override { return 13156; }

protected:
  std::vector<int> HotPointTypes() const override;
  bool HotPointValue(int type, double& value) const override;
  void SetHotPointValue(int type, double value) override;
  bool TakeControlValue(int id, double value) override;
  bool TakeControlCommand(int id, int buttonId) override;

private:
  GrooveEditor* GetGrooveEditor() const;
  void UpdateGrooveWidget();

  int m_hoveredButton = 0;
};

class CreateChamferProcess : public BaseGrooveProcess {
public:
  CreateChamferProcess(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  void SetRangeToSubActiveHotPoint() override;
  int GetFirstTabBmpImage() override { return 13155; }

protected:
  std::vector<int> HotPointTypes() const override;
  bool HotPointValue(int type, double& value) const override;
  void SetHotPointValue(int type, double value) override;
  bool TakeControlValue(int id, double value) override;
  bool TakeControlCommand(int id, int buttonId) override;

private:
  ChamferEditor* GetChamferEditor() const;
};

class RoundingProc : public CornerOperationProcess {
public:
  RoundingProc(ShapeMngPtr mng, FerrolanProcessType kind, IModelObjectPtr edited);
  void ShowControls() override;
  void UpdateControls() override;
  int GetFirstTabBmpImage() override { return 13463; }

protected:
  std::vector<int> HotPointTypes() const override { return {kRadiusHotPoint}; }
  bool HotPointValue(int type, double& value) const override;
  void SetHotPointValue(int type, double value) override;
  bool TakeControlValue(int id, double value) override;

private:
  static constexpr int kRadiusHotPoint = 0;
  RoundingEditor* GetRoundingEditor() const;
};

// Hot points of the groove and chamfer commands.
enum GrooveHotPointType : int {
  Gohp_Length1 = 0,
  Gohp_Length2 = 1,
  Gohp_Radius = 2,
  Gohp_Diameter = 3,
  Gohp_Angle = 4,
};
