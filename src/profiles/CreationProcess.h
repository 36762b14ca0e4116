#pragma once
// The common base of the commands that create metal profiles (between two
// points, along curves, from a point along a vector, along generatrices).
// It owns the profile editor and gives the commands everything that does not
// depend on how the path is given: the section tab (preview, section choice,
// mirror), the orientation controls (position point, weight centre,
// rotation, offsets, positioning profile), the properties tab, their refresh
// and change handlers, the rotation by the manipulator with the angle step,
// the butt points of the profile, the brush, the context menu and the
// preparation of the next profile.
//
// Every value lives in the parameters of the editor's profile 0; the base
// keeps only the points controls and whether the position point has to be
// applied again.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FerrolanBaseProcess.h"
#include "gemkern/MbAxis3D.h"
#include "mardune/MetalStructParam.h"
#include "profiles/MetalStructEditor.h"

// Ids of the base's panel controls and menu commands.
namespace creation_ids {
inline constexpr int kPreview = 30365;
inline constexpr int kMirror = 13275;
inline constexpr int kBasePoint = 13034;
inline constexpr int kWeightCentre = 13456;
inline constexpr int kRotation = 30421;
inline constexpr int kOffsetX = 13009;
inline constexpr int kOffsetY = 13010;
inline constexpr int kPositioning = 13031;
inline constexpr int kPropertiesTab = 30346;
inline constexpr int kMarking = 30402;
inline constexpr int kDisplayName = 30347;
inline constexpr int kUseMaterial = 30348;
inline constexpr int kMaterial = 30364;
inline constexpr int kCreateSpc = 30357;
inline constexpr int kSpcSection = 30360;
inline constexpr int kLength = 13037;
inline constexpr int kSortamentMenu = 13001;
inline constexpr int kChooseFromTarsa = 104;
inline constexpr int kChooseFromLib = 125;
inline constexpr int kBrush = 103;
inline constexpr int kResetOrientation = 101;
inline constexpr int kProfileManipulator = 10016;
inline constexpr int kStateHint = 30602;  // the framework's hint of a complete profile
inline constexpr int kChangeSectionError = 30609;
// Texts of the plug-in's messages when a profile cannot be made.
inline constexpr int kCatalogueErrorText = 18401;
inline constexpr int kPointsCoincideText = 18403;
}  // namespace creation_ids

// The drag a manipulator event reports: the vector, scaled by the distance
// when the host gives the direction and the distance apart (a distance of 0
// means the vector is the whole drag).
MbVector3D DragVector(double vx, double vy, double vz, double delta);

// Turns the profile to the placement's axes and keeps its offsets (a
// manipulator may stand off the path: only a move takes offsets from it).
void TurnProfile(const IMetalStructObject3DParamPtr& params, const MbPlacement3D& place);

// The turn a Ctrl-rotation adds: a half turn for a drag of 180 degrees
// (within rounding), a quarter turn for any other drag.
double CtrlRotationTurn(double angleDegrees);
// Whether a drag of that many degrees counts as a half turn.
bool IsHalfTurn(double angleDegrees);

class CreationProcess : public FerrolanBaseProcess {
public:
  CreationProcess(std::shared_ptr<ShapeMng> owner, FerrolanProcessType procType, IModelObjectPtr workObject);
  ~CreationProcess() override;

  MetalStructEditor* GetMetalStructEditor() const;

  // ---- framework operations the base overrides
  bool OnButtonUpdate(int buttonId, bool& enable, bool& checked) override;
  // Enter needs a profile with a section (the commands add their own needs).
  void SetEnterEnable() override;
  bool DrawPhantom(bool showErrors) override;
  void HidePhantom() override;
  bool BrushObject(IModelObjectPtr object) override;
  void UpdateControls() override;
  bool MouseMove(IModelObjectPtr object) override;
  std::wstring CalcCursorText() override;
  bool OnControlCommand(IPropertyControlPtr control, int buttonId) override;
  bool OnChangeControlValue(IPropertyControlPtr control) override;
  bool OnUserMenuCommand(IPropertyControlPtr control, int menuItemId) override;
  bool ContextMenuClick(int comm) override;
  void GetManipulatorPlace(int manipulatorId, MbPlacement3D& place) override;
  void GetBrushObjectGUIDs(std::set<std::wstring>& guids) override;
  int GetBrushObjType() override;
  bool isVisibleHotPoints(int type) override;
  bool RotateManipulator(int manipulatorId, double x0, double y0, double z0, double axisX, double axisY,
                         double axisZ, double angle, bool fromEdit) override;
  bool EndDragManipulator(int id, int primitive) override;
  // The cursor's point in the model: kept as the click point of a click in
  // empty space.
  // Every profile command's toolbar: Enter, Esc, copy properties, help.
  std::vector<int> GetSpecToolBarButtons() override;
  bool PlacementChange(const MbPlacement3D& placement) override;
  // An object under the cursor: the cursor is not over empty space.
  bool FilterObject(IAPIObjectPtr object) override;

  // ---- what a command supplies
  virtual int GetEditCommand() const = 0;
  virtual void ResetState() = 0;
  virtual void InitSelection() = 0;
  // Writes no last-used values (the editor's CreateObject does).
  virtual void SetParamsInConfiguration() {}
  virtual void CreateButtPoints();
  virtual void ResetOrientationParams();
  virtual void SetRotationAngle(double degrees);
  virtual void SetOffsetX(double offset);
  virtual void SetOffsetY(double offset);
  virtual void SetPositionPointType(SpecificPointType type);
  virtual void PrepareForRestartProcess();

protected:
  // The parameters of the editor's profile 0 (empty without them).
  IMetalStructObject3DParamPtr GetProfileParams() const;
  IShapeObjectParamPtr GetShapeParams() const;
  FerrolanConfigPtr GetWorkConfig() const;
  bool IsEditMode() const;

  // Panel builders of a command's ShowControls.
  void CreateProfileControls();
  void CreateOrientationControls(bool createOffset, bool createPosStruct);
  void CreatePropertyTab();

  // Points controls of the profile's butts and reference point.
  void CreateReferencePoints();
  bool IsActivePoint() const;
  // The butt point under the cursor of one control (its type), or none.
  bool IsSpecificPointsHovered(const PointsControlPtr& control, SpecificPointType& type);
  bool IsSpecificPointsHovered(SpecificPointType& type);
  bool IsSpecificPointsHovered();
  void UpadteSpecificPointsColors();
  // The butt point a click in empty space hit (begin, then end butt).
  SpecificPointType PickButtPoint() const;

  // The profile that positions this one (none: clears it).
  void SetAssociativeObj(IBodyPtr newObject);
  bool HasPositioningProfile() const;
  void SetMirror(bool mirror);
  bool OrientedManipulatorAxis(IModelObjectPtr directionObj, bool axisX);
  bool SelectFromTarsa();
  bool SelectFromLibDoc();
  // Whether the section catalogue can be read; when not, the user is told why.
  bool CatalogueReadable() const;
  // Whether the profile has a section it can be built with: until it has
  // one, Enter stays disabled.
  bool HasSection() const;

  // The framework brush: section, orientation and what the properties tab
  // shows, copied from one profile's parameters into another's (the path is
  // not copied). False when either is missing.
  static bool CopyProfileSettings(const IMetalStructObject3DParamPtr& from, const IMetalStructObject3DParamPtr& to);
  // What follows a brush onto profile 0: the editor takes its mirror flag,
  // the objects are named after its section (a catalogue or user section)
  // and the position point is applied again.
  void TakeBrushedProfile();

  // The object's name and the name of the editor's objects (the name the
  // next profiles get).
  void SetObjectName(const std::wstring& name);
  std::wstring GetObjectName() const;

  // The click point of a click in empty space (the cursor's point), if any.
  bool TakeClickPoint(MbCartPoint3D& point);
  // The cursor's point over empty space, once per move of the cursor.
  bool TakeMovePoint(MbCartPoint3D& point);
  // Marks a selection field as the one the next pick fills (or not).
  void MarkPickField(int id, bool active);
  // Whether the manipulator may be shown: the profile can be drawn, no
  // positioning profile, the phantom is shown.
  bool CanShowManipulator() const;
  // Moves the profile's placement by a drag of the manipulator (in the
  // document's coordinates) and keeps the offsets; refused, with the offset
  // fields' message, where an offset would leave its field's limits.
  void MoveProfilePlacement(const MbVector3D& drag);
  // The Ctrl-rotation of the two points, curves and generatrices commands:
  // the profile turns about its own axis.
  void TurnProfileAboutOwnAxis(double angleDegrees);
  // How far (degrees, within a half turn either way) the profile's rotation
  // angle changes when its manipulator turns by angle about the axis (in the
  // manipulator's own coordinates) from where it stands once redrawn: a turn
  // of the manipulator at the start of a profile from a point along a vector
  // turns the profile the other way. The profile is left as it was.
  double ProfileTurnOfDrag(int manipulatorId, const MbAxis3D& axis, double angle);
  // The profile's manipulator: made with the nine flags of the commands whose
  // profile moves and turns.
  void CreateProfileManipulator();
  // The command's host process made from the document and advised; false
  // (nothing set up) without a document or a profile to edit.
  bool OpenCommandProcess();
  // Starts the host process the way every profile command does.
  bool StartCommandProcess();
  // The end of a command: a confirmed end creates (or rebuilds) the profiles
  // and, for new ones, prepares the next; then the command starts again or
  // is torn down.
  bool EndCreationCommand();
  // False, with a message for each profile that does not build, when one
  // was left out: the command then goes on with the user's values.
  bool CreateConfirmedProfiles(bool prepareNext);
  bool RestartOrTearDown(bool restartAllowed);
  void TearDown();
  bool OpenHelpTopic(int topic);
  // The pick of a point: a point object (highlighted), or another profile
  // whose specific points may be picked (not highlighted while the cursor is
  // on one of them).
  bool FilterPointPick(const IAPIObjectPtr& object, bool& highlight);
  // A profile (a user object of the editor's kind, or a body or face of one).
  bool IsProfileObject(const IModelObjectPtr& object) const;
  // The text of a point edit: its coordinates, the object it was taken from,
  // or that object followed by the specific point's number; missing tells
  // whether that object is gone.
  std::wstring PointText(bool atStart, bool& missing) const;
  // The manipulator handlers of the commands whose profile moves and turns
  // as a whole (two points, curves, generatrices): the edit starts at the
  // rotation for the ring and at 0 for an axis; a typed value sets the
  // rotation (true) or moves along the handle (false, the caller's
  // MoveManipulator did it); Ctrl turns the profile about its own axis.
  bool StartProfileManipulatorEdit(int primitive);
  bool TakeProfileManipulatorValue(int id, double value);
  bool RotateProfile(int manipulatorId, double x0, double y0, double z0, double axisX, double axisY, double axisZ,
                     double angle, bool fromEdit);
  // The hint text of an id (none for 0).
  std::wstring HintText(int id) const;
  // ContextMenuState of the command's own command id.
  bool CommandMenuState(int commandId, int comm, bool& enable, bool& checked, const IZelkorDocument3DPtr& forDoc);

  PointsControlPtr m_beginButtSpecificPoints;
  PointsControlPtr m_endButtSpecificPoints;
  PointsControlPtr m_referenceSpecificPoints;
  bool m_needPointUpdate = true;

private:
  void ShowPhantomPointsControl(const PointsControlPtr& control, const ISpecificPoints3DParamPtr& points,
                                bool visible, WhatPointIsVisible what);
  void HidePointsControls(const ISpecificPoints3DParamPtr& points);
  void UpdatePreview(const IMetalStructObject3DParamPtr& params);
  void UpdateOrientation(const IMetalStructObject3DParamPtr& params);
  void UpdatePropertyControls(const IMetalStructObject3DParamPtr& params);
  void AttachSectionMenu(const zkapi::SmartPtr<zkapi::IPropertyPreviewText>& preview);
  void FillSpcSectionList();
  bool ChangeSpcSection(const IPropertyControlPtr& control);
  bool AfterSectionChoice(bool chosen);

  bool m_keepAfterFailure = false;  // a profile of the confirmed end did not build: run on
  bool m_hasCursorPoint = false;
  bool m_cursorMoved = false;
  MbCartPoint3D m_cursorPoint;
};
