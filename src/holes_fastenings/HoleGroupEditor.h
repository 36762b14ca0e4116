#pragma once
// The object editor of hole groups: a new group from the configuration's
// last-used values, the bodies it drills (toggled by identity), its placement
// on a picked face and typed access to the hole and grid values of the first
// edited group. A new group's values become the configuration's last-used
// ones when it is made; editing a group never changes the configuration.
// The brush gives the edited group those values of another group.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ObjectKinds.h"
#include "core/ed_Ferrolan.h"
#include "holes_fastenings/HoleGroupGeometry.h"

class HoleGroupEditor : public FerrolanShapeEditor {
public:
  HoleGroupEditor(std::shared_ptr<ShapeMng> mng, bool edit);

  bool CreateNewObjectByConfig() override;
  // Builds the groups, then warns of each drilled body the holes split into
  // pieces (a hole along a plate's side face cuts it in two).
  bool CreateObject() override;
  std::wstring GetWorkObjectGuid() const override { return HOLEGROUP_GUID; }
  int GetEditCommand() const override { return EDIT_CMD_HOLE_GROUP; }
  // The brush: the diameter, chamfers and grid of another hole group (its
  // bodies, placement and references stay); false for any other object.
  bool TakeValuesOf(const IModelObjectPtr& source);

  // The drilled bodies: index of a body (size_t(-1) when not listed), the
  // toggle, and removal by index (an index outside the list changes nothing).
  std::size_t GetAssociationObjectIndex(const IBodyPtr& body);
  void AddRemoveObject(const IBodyPtr& body);
  bool RemoveBaseObjectByIndex(int index);
  std::vector<zkapi::ObjectRef> GetDrilled();
  void WarnOfSplitBodies();

  // Places the grid at a point of a face: the hole axis along the normal,
  // grid axis 1 towards axisX (projected into the face).
  void Place(const MbCartPoint3D& point, const MbVector3D& normal, const MbVector3D& axisX);
  bool IsPlaced();
  // The point object the holes stand at: the picked point moves onto it,
  // keeping the hole axis (along the part's Z for a group not yet placed);
  // false, nothing changed, for an object that is not a point. Cleared, the
  // point goes with it and the group waits to be placed again.
  bool SetReferencePoint(const IModelObjectPtr& point);
  void ClearReferencePoint();
  zkapi::ObjectRef GetReferencePoint();
  // The plane the holes stand on: a planar face or a plane object (false,
  // nothing changed, for any other); the picked point goes onto it and the
  // hole axis along its normal. Cleared, the placement stays.
  bool SetPlane(const IModelObjectPtr& plane);
  void ClearPlane();
  zkapi::ObjectRef GetPlane();
  // The planar objects (1 and 2) the offsets are measured from: with both,
  // the holes stand at offset 1 from the first and offset 2 from the second.
  bool SetDirectionObject(int index, const IModelObjectPtr& object);
  void ClearDirectionObject(int index);
  zkapi::ObjectRef GetDirectionObject(int index);
  // The picked point without offsets and turn (nullopt before it is given).
  std::optional<MbCartPoint3D> GetPickedPoint();
  // How the holes are given: by the group's own values, or as contours an
  // import took over (a group that says nothing is of the first kind).
  HoleOperationType GetOperationType();
  void SetOperationType(HoleOperationType type);
  // Makes the imported holes a group of its own values, where they are.
  void ConvertImportedHoles();

  // Values of the first edited group (zero values without one). Setters
  // refuse (false) a diameter or a step that is not above zero; counts are
  // clamped to 1..65535.
  double GetDiameter();
  bool SetDiameter(double diameter);
  std::uint32_t GetN1();
  std::uint32_t GetN2();
  void SetN1(long long count);
  void SetN2(long long count);
  double GetStepVal1();
  double GetStepVal2();
  bool SetStepVal1(double step);
  bool SetStepVal2(double step);
  GridStepMode GetStepMode1();
  GridStepMode GetStepMode2();
  void SetStepMode1(GridStepMode mode);
  void SetStepMode2(GridStepMode mode);
  GridScheme GetGridScheme();
  void SetGridScheme(GridScheme scheme);
  double GetOffSet1();
  double GetOffSet2();
  void SetOffSet1(double offset);
  void SetOffSet2(double offset);
  double GetRotationAngle();
  void SetRotationAngle(double degrees);

  // The placing sketch: taken from a sketch object (its circles are the
  // holes; false for any other object), which drops the picked point; or
  // none. Its offsets move it along the sketch plane's X (0) and Y (1).
  bool SetSketch(const IModelObjectPtr& sketch);
  void ClearSketch();
  bool HasSketch();
  zkapi::ObjectRef GetSketch();
  double GetSketchOffSet(int index);
  void SetSketchOffSet(int index, double offset);
  // The surface the holes end at: a planar face or a plane (false for any
  // other object), or none.
  bool SetLimitSurface(const IModelObjectPtr& surface);
  void ClearLimitSurface();
  zkapi::ObjectRef GetLimitSurface();
  // The object grid axis 1 or 2 follows: a curve or a straight edge (false
  // for any other object), or none.
  bool SetAxisObject(int axis, const IModelObjectPtr& object);
  void ClearAxisObject(int axis);
  zkapi::ObjectRef GetAxisObject(int axis);
  // The grid's axis directions (true: turned back), incline and open angle.
  bool GetAxisDir1();
  bool GetAxisDir2();
  void SetAxisDir1(bool reversed);
  void SetAxisDir2(bool reversed);
  double GetIncline();
  void SetIncline(double degrees);
  double GetOpenAngle();
  void SetOpenAngle(double degrees);
  // Grid points left out: a point taken out or back in, the list, and the
  // removal (taking back in) of the listed points at the given places.
  void ToggleExcluded(std::uint32_t index);
  std::vector<std::uint32_t> GetExcluded();
  void IncludeExcluded(const std::vector<int>& places);
  // The holes' placement (nullopt before they are placed) and a move of the
  // picked point, or of the sketch along its plane.
  std::optional<MbPlacement3D> GetPlacement();
  void MovePlacement(const MbVector3D& move);

  // The working record of the first edited group; empty without one.
  IUserParametersPtr Record();

private:
  // The values a new group takes from the configuration, and a group's
  // values read back into a configuration record.
  static void WriteHoleValues(const IUserParametersPtr& record, const HoleGroupCfg& cfg);
  static void ReadHoleValues(const IUserParametersPtr& record, HoleGroupCfg& cfg);
  void SetDouble(const wchar_t* key, double value);
  double GetDouble(const wchar_t* key);
  HoleGrid Grid();
  void SetGrid(const HoleGrid& grid);
};
