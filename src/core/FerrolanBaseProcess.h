#pragma once
// The base of every interactive command of the plug-in. On top of the
// framework's command process it keeps the command kind, hooks the object
// editor up (an edited object, or a new one from the configuration), pins
// the specific points of another profile with Shift+Space, hands over to
// another command of the plug-in started while it runs (TryExecute), and
// offers the display-group controls and the picking of specific points of
// other profiles and plates.
#include <map>
#include <memory>
#include <set>

#include "core/FerrolanProcessType.h"
#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbVector3D.h"
#include "mardune/BaseProcess.h"
#include "mardune/FrameworkEnums.h"
#include "mardune/MetalStructParam.h"
#include "mardune/PointsControl.h"
#include "mardune/ShapeEditor.h"
#include "zkapi/zkapi.h"

// Points an end operation acts on; the flag is true for a point at the
// beginning of the profile.
using GroovePoints = std::multimap<SpecificPointType, bool>;

// Faces ordered by their interface pointer.
struct FacePtrLess {
  bool operator()(const IFacePtr& a, const IFacePtr& b) const { return a.get() < b.get(); }
};
using FaceSet = std::set<IFacePtr, FacePtrLess>;

// Controls of the display group (framework ids).
inline constexpr int kDisplayColorSourceControl = 30351;
inline constexpr int kDisplayColorControl = 30354;
inline constexpr int kPhantomLinkControl = 30436;
inline constexpr int kShowAllPhantomsEntry = 30439;
// Controls of the properties tab (framework ids).
inline constexpr int kPropertiesTabId = 30346;
inline constexpr int kMarkingControl = 30402;
inline constexpr int kDisplayNameControl = 30347;
inline constexpr int kUseMaterialControl = 30348;
inline constexpr int kMaterialControl = 30364;
inline constexpr int kCreateSpcControl = 30357;
inline constexpr int kSpcSectionControl = 30360;

// The host's manipulator handles (what was clicked, dragged or typed into).
enum zkManipulatorPrimitiveEnum : int {
  zkMPNone = 0,
  zkMPAxisX = 1,
  zkMPAxisY = 2,
  zkMPAxisZ = 3,
  zkMPPlaceXOY = 4,
  zkMPPlaceXOZ = 5,
  zkMPPlaceYOZ = 6,
  zkMPConturXY = 7,
  zkMPConturXZ = 8,
  zkMPConturYZ = 9,
  zkMPTextX = 10,
  zkMPTextY = 11,
  zkMPTextZ = 12,
  zkMPOriginal = 13,
};

class FerrolanBaseProcess : public BaseProcess {
public:
  // editor: the command's editor; procType: its kind; workObject: the object
  // it edits (empty for a new one); createEmptyObj: whether a new object is
  // started from the configuration when there is no work object.
  FerrolanBaseProcess(ShapeEditorPtr editor, FerrolanProcessType procType, IModelObjectPtr workObject,
                      bool createEmptyObj);
  ~FerrolanBaseProcess() override;

  // Shift+Space pins or releases the specific points shown; the key is then
  // consumed (code 0, false).
  bool KeyDown(int& keyCode, int keyFlags, IPressedKeysPtr keys) override;
  // The framework's key handling with the window redrawn once after it.
  bool KeyUp(int& keyCode, int keyFlags, IPressedKeysPtr keys) override;

  // A specific point of another profile was clicked; begin: at its
  // beginning end. Nothing by default.
  virtual void SetOtherMetalStructPositionPoint(IBodyPtr body, bool begin, SpecificPointType point);
  // The cursor rests on a specific point of another profile. Nothing by default.
  virtual void SetPhantomPoint(const MbCartPoint3D& point, const MbVector3D& direction);
  // The host is about to run a command of a library while this command runs
  // on the active document: the command ends (completed when it can be and
  // the request is another command) or steps aside, and a command of the
  // plug-in is launched anew; false then. True lets the host go on.
  bool TryExecute(ILibraryPtr library, int command) override;
  // Whether the id starts this very command; true for every id here.
  virtual bool IsSameIdCommand(int command);

  // Hears the host process's 3D events and gives it the plug-in's panel
  // options, resources, the command's context menu and the pick mode.
  void ConfigureHostProcess(const IProcessPtr& process, int takeMode);

  // Grows the set by every face reachable across smooth edges.
  void collectSmoothlyConnectedFaces(FaceSet& connectedFaces);

  WhatPointIsVisible m_pointIsVisible = pv_eight_external_with_centre;

protected:
  // The thickness-direction button beside a thickness edit shows the back
  // direction pressed; with the thickness on both sides it is greyed and
  // keeps its state; an unknown direction leaves it as it is.
  static void ShowThickDirectionButton(const IPropertyControlPtr& thickness, int buttonId,
                                       PlateThickDirection direction);

  // ---- display group: colour source, colour and the phantom link

  void CreateDisplayGroupControls(bool drawPhantomBtn, bool showAllPhantoms);
  void UpdateDisplayGroupControls();
  // True when the control is one of the group's and the change was taken;
  // updateCtrls set to true asks the caller to refresh its controls.
  bool ChangeDisplayGroupControlValue(IPropertyControlPtr control, bool& updateCtrls);

  // ---- the properties tab of a command that makes objects: marking, name,
  // use of material, material name, specification object and section, and
  // the display group. Filled from the editor; the section list marks the
  // section of spc (none without it).

  void CreatePropertiesTab(bool drawPhantomBtn, bool showAllPhantoms);
  void FillSpcSectionList(std::uint32_t current);
  void UpdatePropertiesTab(const ISpcSynchronizeParamPtr& spc);

  // ---- specific points of other profiles (groove: the points end
  // operations act at, else the section points)

  void CreateOtherSpecificStructSpecificPointsControl();
  bool FilterOtherSpecificStructSpecificPoint(IAPIObjectPtr object, bool groove);
  bool PickInOtherSpecificStructSpecificPoint(IModelObjectPtr object, bool groove);
  bool ClickInOtherSpecificStructSpecificPoint(bool groove, bool hide);
  void UpdateVisibleCheckPoints(GroovePoints groovePoints, bool checkButt);
  SpecificPointType GetPositionPointTypeByRay(PointsControlPtr widget, const MbCartPoint3D& point,
                                              const MbVector3D& direction, double scale);
  // The points end operations act at on a body (the framework's: a straight
  // profile's ends, a plate's or stiffening plate's corners); a command whose
  // objects sit at other points offers its own.
  virtual ISpecificPoints3DParamPtr EndPointsOf(const IBodyPtr& body) const;

  // ---- the manipulator of a command that moves and turns its object

  // Ends the drag and drops the part of a turning drag not yet snapped.
  bool EndDragManipulator(int id, int primitive) override;
  // The edit of a handle starts: it shows turn for the rotation ring and 0
  // for any other handle.
  void StartManipulatorEdit(int primitive, double turn);
  // A value typed for the handle being edited: an arrow handle moves the
  // object that far along its axis of the manipulator's placement (through
  // MoveManipulator, whose answer is returned); any other handle, no move.
  bool MoveByTypedValue(int id, double value, bool fromEdit);
  // The move a MoveManipulator call reports: a drag comes as its direction
  // and its length (delta), a typed value as the move itself (delta 0).
  static MbVector3D ReportedMove(double vx, double vy, double vz, double delta) {
    return delta != 0.0 ? MbVector3D(vx, vy, vz) * delta : MbVector3D(vx, vy, vz);
  }

  double m_dragAngle = 0.0;  // the part of a turning drag not yet snapped (degrees of the object's angle)
  int m_editPrimitive = zkMPNone;  // the handle whose value the manipulator's edit takes

  FerrolanProcessType m_procType;
  PointsControlPtr m_currentButtSpecificPoints;
  IBodyPtr m_curSpecPntObj;

private:
  void HookUpEditor(const IModelObjectPtr& workObject, bool createEmptyObj);
  // The body's set of specific points in the editor; empty when it has none.
  ISpecificPoints3DParamPtr SpecificPointsOf(const IBodyPtr& body, bool groove) const;
  void LaunchOwnCommand(int command);
};
