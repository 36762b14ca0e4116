#pragma once
// The command that places one straight profile from a start point along the
// direction of a picked object (a curve, an edge, an axis or a plane) for a
// length given by a distance, through all, up to an object or up to the
// nearest surface (host command 3), or re-opens such a profile (edit command
// 997). A symmetric profile runs half its length to either side of the start
// point; a profile with a second direction also runs a second length back
// from it. Two manipulators at the butts drag the lengths and turn the
// profile.
#include <memory>
#include <string>
#include <vector>

#include "profiles/CreationProcess.h"

enum MetalStructByPointAndVectorState : int {
  mpvs_undefIncompl = 0,
  mpvs_pt = 1,
  mpvs_tangent = 2,
  mpvs_pos = 3,
  mpvs_undefCompl = 4,
  mpvs_refBoundaryObj1 = 5,
  mpvs_refBoundaryObj2 = 6,
};

namespace vector_ids {
inline constexpr int kDirectionEdit = 13040;
inline constexpr int kNewDirectionButton = 13449;
inline constexpr int kStartPointEdit = 30413;
inline constexpr int kTakePointButton = 30411;
inline constexpr int kLengthType = 14100;
inline constexpr int kBoundary1 = 14110;
inline constexpr int kLengthDirectionButton = 30596;
inline constexpr int kSymmetric = 13257;
inline constexpr int kSecondDirection = 13260;
inline constexpr int kLengthType2 = 14103;
inline constexpr int kBoundary2 = 14113;
inline constexpr int kLength2 = 13263;
inline constexpr int kRestartPoint = 116;  // CM_PLATE_PARAM_POINT
inline constexpr int kEndManipulator = 10016;
inline constexpr int kBeginManipulator = 10017;
inline constexpr int kCommand = 3;
inline constexpr int kEditCommand = 997;
inline constexpr int kMenu = 13382;
}  // namespace vector_ids

class MetalStructByPointAndVector : public CreationProcess {
public:
  MetalStructByPointAndVector(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType,
                              IModelObjectPtr workObject);
  ~MetalStructByPointAndVector() override;

  bool ContextMenuState(int comm, bool& enable, bool& checked, IZelkorDocument3DPtr forDoc) override;
  void RunProcess() override;
  void ChangeDirection() override;
  void UpdateHighLighting() override;
  bool OpenHelp() override;
  bool BrushObject(IModelObjectPtr object) override;
  void NewSearch() override;
  void SetEnterEnable() override;
  void UpdateControls() override;
  bool ProcessFilter(IAPIObjectPtr object, bool& highlight) override;
  bool MouseMove(IModelObjectPtr object) override;
  bool MouseDown(IAPIObjectPtr object) override;
  bool ChangeManipulatorValue(int id, double newValue) override;
  std::wstring GetHint() override;
  int GetContextMenuID() override { return vector_ids::kMenu; }
  bool Run() override;
  bool EndProcess() override;
  bool CreateTakeObject(IModelObjectPtr object) override;
  void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType pointType) override;
  void SetPhantomPoint(const MbCartPoint3D& point, const MbVector3D& direction) override;
  bool IsSameIdCommand(int command) override { return command == vector_ids::kCommand; }
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool ContextMenuClick(int comm) override;
  int GetEditCommand() const override { return vector_ids::kEditCommand; }
  void ResetState() override;
  void InitSelection() override {}
  void GetManipulatorPlace(int manipulatorId, MbPlacement3D& place) override;
  void CreateButtPoints() override;
  bool RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX, double axisY,
                         double axisZ, double angle, bool fromEdit) override;
  bool EndDragManipulator(int id, int primitive) override;
  std::wstring GetProcessName() override;
  int GetFirstTabID() override { return 13036; }
  int GetFirstTabBmpImage() override { return 13036; }
  void ShowControls() override;
  bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) override;
  bool ClickManipulatorPrimitive(int id, int primitive) override;
  bool CreateManipulatorEdit(int id, int primitive) override;
  bool IsManipulatorVisible(int id) override;
  double GetManipulatorStep(int id) override;
  // The lengths of the kinds other than a distance follow the model before
  // the profile is drawn.
  bool DrawPhantom(bool showErrors) override;

  MetalStructByPointAndVectorState GetProcessState() const { return m_processState; }
  void SetProcessState(MetalStructByPointAndVectorState state) { m_processState = state; }
  bool CheckProcessState(MetalStructByPointAndVectorState state) const { return m_processState == state; }
  MetalStructByPointAndVectorState CalcProcessState() const;
  // The direction object (its direction is the profile's); a start point
  // given by coordinates moves onto a picked plane.
  void SetDirectionVector(IModelObjectPtr directionObj);
  std::wstring GetReferencePointName(bool& missing) const;
  std::wstring GetLengthTypeName(int lengthTypeId, MetalStructLengthType lengthType) const;
  PointBuildingType GetPointBuildingTypeInVector() const;
  void SetPointBuildingTypeInVector(PointBuildingType type);
  bool SetPointCoordinates(const MbCartPoint3D& pointCoords);
  void SetReferencePoint(IModelObjectPtr entity);
  IModelObjectPtr GetReferencePoint() const;
  IBodyPtr GetOtherMetalStructPositionPoint(bool& begin, SpecificPointType& pointType) const;

  // The moves of the manipulators (2.116 rules); d is the signed drag along
  // the manipulator's direction.
  double MoveManipulatorDistance(int id, double vx, double vy, double vz) const;
  void MoveManipulatorSingle(int id, double vx, double vy, double vz, double delta);
  void MoveManipulatorSymmetric(int id, double vx, double vy, double vz, double delta);
  void MoveManipulatorSecondDirection(int id, double vx, double vy, double vz, double delta);

private:
  void CreateAndAdviseManipulator();
  void CreateCommandControls();
  void UpdateObjectEdit(int id, const zkapi::ObjectRef& ref, bool active);
  void UpdateLengthControls(const IMetalStructObject3DParamPtr& params);
  bool ClickStartPoint(const IModelObjectPtr& entity);
  // Lengths up to an object, through all or up to the nearest surface, from
  // the model (a kind that finds nothing keeps its length).
  void ApplyLengthKinds();
  IModelObjectPtr FindRef(const zkapi::ObjectRef& ref) const;
  void Refresh();

  MetalStructByPointAndVectorState m_processState = mpvs_undefIncompl;
};
