#pragma once
// The command that places one profile along a chain of edges or curves of
// the model (host command 2), or re-opens a profile built along curves or
// generatrices (edit command 998). The chain is kept by the framework's
// path collector and written into the profile after every change.
#include <memory>
#include <string>
#include <vector>

#include "mardune/PathsMaker.h"
#include "profiles/CreationProcess.h"

enum MetalStructByCurveState : int {
  mcs_undef_incompl = 0,
  mcs_edge = 1,
  mcs_pos = 2,
  mcs_axisX = 3,
  mcs_axisY = 4,
};

namespace curve_ids {
inline constexpr int kPathEdit = 13028;
inline constexpr int kCommand = 2;
inline constexpr int kEditCommand = 998;
}  // namespace curve_ids

class MetalStructByCurveProcess : public PathsMaker, public CreationProcess {
public:
  MetalStructByCurveProcess(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                            IModelObjectPtr workObject);
  ~MetalStructByCurveProcess() override;

  // PathsMaker
  IZelkorDocument3DPtr GetDocument() override { return BaseProcess::GetDocument(); }
  IPartPtr GetWorkPart() override { return BaseProcess::GetWorkPart(); }
  IModelObjectPtr IsPathsItem(IModelObjectPtr item) override;

  void RunProcess() override;
  bool Run() override;
  bool EndProcess() override;
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return 30317; }
  int GetFirstTabBmpImage() override { return 13030; }
  bool OpenHelp() override;
  void ShowControls() override;
  void UpdateControls() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool DrawPhantom(bool showErrors) override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool MouseMove(IModelObjectPtr object) override;
  bool IsManipulatorVisible(int id) override;
  int GetEditCommand() const override { return curve_ids::kEditCommand; }
  void NewSearch() override;
  void ResetState() override;
  void SetEnterEnable() override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return 13045; }
  bool ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) override;
  void InitSelection() override;
  void PrepareForRestartProcess() override;
  void SetOtherMetalStructPositionPoint(IBodyPtr, bool, SpecificPointType) override {}
  bool IsSameIdCommand(int command) override { return command == curve_ids::kCommand; }
  bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) override;
  bool ClickManipulatorPrimitive(int id, int primitive) override;
  bool CreateManipulatorEdit(int id, int primitive) override;
  bool ChangeManipulatorValue(int id, double newValue) override;
  bool RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX, double axisY,
                         double axisZ, double angle, bool fromEdit) override;

  MetalStructByCurveState GetProcessState() const { return m_processState; }
  void SetProcessState(MetalStructByCurveState state) { m_processState = state; }
  bool CheckProcessState(MetalStructByCurveState state) const { return m_processState == state; }
  MetalStructByCurveState CalcNextProcessState() const { return mcs_edge; }
  // The stored path into the chain, and the chain into the profile.
  void SyncPathFromObject();
  void SyncPathToObject();
  // A picked object's edges onto the chain (or off it); false when refused.
  bool HandleNewEdges(IModelObjectPtr obj);

private:
  void CreateAndAdviseManipulator() { CreateProfileManipulator(); }
  void Refresh();

  MetalStructByCurveState m_processState = mcs_undef_incompl;
};
