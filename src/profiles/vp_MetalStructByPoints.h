#pragma once
// The command that places one straight profile between a begin and an end
// point (host command 6), or re-opens such a profile (edit command 996).
// Each point is given by coordinates (a click in empty space), by a point
// object of the model, or by a specific point of another profile's butt.
#include <memory>
#include <string>
#include <vector>

#include "profiles/CreationProcess.h"

// What the next pick supplies (values fixed).
enum MetalStructByTwoPointsState : int {
  m2ps_undefineIncompl = 0,
  m2ps_firstPoint = 1,
  m2ps_secondPoint = 2,
  m2ps_positionStruct = 3,
  m2ps_dirAxisX = 4,
  m2ps_dirAxisY = 5,
  m2ps_undefineCompl = 6,
};

// Controls of the command.
namespace two_points_ids {
inline constexpr int kBeginPoint = 13048;
inline constexpr int kEndPoint = 13051;
inline constexpr int kTakePointButton = 30411;
inline constexpr int kCommand = 6;
inline constexpr int kEditCommand = 996;
inline constexpr int kMenu = 13045;
}  // namespace two_points_ids

class MetalStructByTwoPointsProc : public CreationProcess {
public:
  MetalStructByTwoPointsProc(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                             IModelObjectPtr workObject);
  ~MetalStructByTwoPointsProc() override;

  bool ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) override;
  void RunProcess() override;
  bool OpenHelp() override;
  bool DrawPhantom(bool showErrors) override;
  void HidePhantom() override;
  void ClearPhantom() override;
  void NewSearch() override;
  void SetEnterEnable() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr object) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ChangeManipulatorValue(int id, double newValue) override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return two_points_ids::kMenu; }
  bool Run() override;
  bool EndProcess() override;
  bool CreateTakeObject(IModelObjectPtr object) override;
  void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType pointType) override;
  void SetPhantomPoint(const MbCartPoint3D& point, const MbVector3D& direction) override;
  bool IsSameIdCommand(int command) override { return command == two_points_ids::kCommand; }
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  int GetEditCommand() const override { return two_points_ids::kEditCommand; }
  void ResetState() override;
  void InitSelection() override;
  void CreateButtPoints() override;
  bool isVisibleHotPoints(int type) override;
  bool RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX, double axisY,
                         double axisZ, double angle, bool fromEdit) override;
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return 13046; }
  int GetFirstTabBmpImage() override { return 13046; }
  void ShowControls() override;
  bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) override;
  bool IsManipulatorVisible(int id) override;
  bool ClickManipulatorPrimitive(int id, int primitive) override;
  bool CreateManipulatorEdit(int id, int primitive) override;

  MetalStructByTwoPointsState GetProcessState() const { return m_processState; }
  void SetProcessState(MetalStructByTwoPointsState state) { m_processState = state; }
  bool CheckProcessState(MetalStructByTwoPointsState state) const { return m_processState == state; }
  MetalStructByTwoPointsState CalcProcessState() const;
  // The text of a point edit; missing tells whether its object is gone.
  std::wstring GetReferencePointName(bool atStart, bool& missing) const;
  PointBuildingType GetPointBuildingTypeInPoints(bool atStart) const;
  void SetPointBuildingTypeInPoints(PointBuildingType type, bool atStart);
  bool SetPointCoordinates(const MbCartPoint3D& pointCoords, bool atStart, bool setDefined);
  void SetReferencePoint(IModelObjectPtr object, bool atStart);
  IModelObjectPtr GetReferencePoint(bool atStart) const;
  IAPIObjectPtr GetOtherMetalStructRefPositionPoint(bool& begin, SpecificPointType& pointType, bool atStart) const;

private:
  void CreateAndAdviseManipulator();
  void CreatePointEdit(int id, int hintId, int tipsId);
  void UpdatePointEdit(int id, bool atStart, MetalStructByTwoPointsState state);
  // A point edit's command buttons: 0 and 2 make the point undefined, the
  // additional button asks the host for a point.
  bool PointEditCommand(bool atStart, int buttonId);
  bool PickPoint(const IModelObjectPtr& entity);
  // Two points at one place make no profile: the point just taken is dropped
  // again, with a message. True when it was.
  bool DropCoincidentPoint(bool atStart);
  void Refresh();

  MetalStructByTwoPointsState m_processState = m2ps_undefineIncompl;
  IExternalTessellationObjectPtr m_beginPointPhantom;
  IExternalTessellationObjectPtr m_endPointPhantom;
  IExternalTessellationObjectPtr m_pathPhantom;
};
