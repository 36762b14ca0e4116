#pragma once
// The command bases of the framework. A command is a BaseProcess: it runs as
// a host process (Process3DObject), fills a panel (PropertyManagerObject),
// hears the application's keys and the library manager, the document's frame
// and events, and may show manipulators, hot points and take brush sources.
// Every base reaches the host through a small sink object that forwards the
// host's events to it; the process sink holds the command alive while the
// host runs it.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbMatrix3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbVector3D.h"
#include "mardune/ProcessEnums.h"
#include "mardune/SharedFromThis.h"
#include "zkapi/zkapi.h"

class ShapeEditor;
class Highlighter;
class EditFeatureHelper;

namespace mardune::detail {
class EventSinks;  // the sink objects of one process (BaseProcess.cpp)
}

// The ray of a mouse event in model coordinates.
struct ProcPickData {
  MbCartPoint3D m_point;
  MbVector3D m_dir{0.0, 0.0, -1.0};
};

// The numeric edit field the framework shows beside a hot point or a
// manipulator.
class EditWidgetWrap {
public:
  void SetRange(double minimum, double maximum) { m_min = minimum, m_max = maximum; }
  double GetMin() const { return m_min; }
  double GetMax() const { return m_max; }
  void SetValue(double value) { m_value = value; }
  double GetValue() const { return m_value; }

private:
  double m_min = -1.0e300;
  double m_max = 1.0e300;
  double m_value = 0.0;
};
using EditWidgetWrapPtr = std::shared_ptr<EditWidgetWrap>;

// ---- interface of a command

class IBaseProcess : public inheritable_enable_shared_from_this<IBaseProcess> {
public:
  ~IBaseProcess() override {}
  virtual bool KeyDown(int& keyCode, int keyFlags, IPressedKeysPtr keys) = 0;
  virtual bool KeyUp(int& keyCode, int keyFlags, IPressedKeysPtr keys) = 0;
  virtual bool KeyPress(int& keyCode, int keyFlags, IPressedKeysPtr keys) = 0;
  virtual bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) = 0;
  virtual void SetUserStop(bool stop) = 0;
  virtual bool GetUserStop() = 0;
};

// ---- the host process

class Process3DObject : public inheritable_enable_shared_from_this<Process3DObject> {
public:
  Process3DObject();
  ~Process3DObject() override;
  // Registers for the events of the held host process; from then on the
  // host's run keeps this object alive. False without a host process.
  virtual bool AdviseProcess3DEvents();
  virtual void UnAdviseProcess3DEvents();
  virtual bool PlacementChange(const MbPlacement3D& placement) { return (void)placement, false; }
  virtual bool ContextMenuClick(int itemId) { return (void)itemId, false; }
  virtual bool Run() { return false; }
  virtual bool Stop() { return false; }
  virtual bool Activate() { return false; }
  virtual bool Deactivate() { return false; }
  virtual bool FilterObject(IAPIObjectPtr object) { return (void)object, false; }
  virtual bool CreateTakeObject(IModelObjectPtr object) { return (void)object, false; }
  virtual bool EndProcess() { return false; }
  virtual bool ProcessingGroupObjects(const std::vector<IZelkorAPIObjectPtr>& objects, int selectionType) {
    return (void)objects, (void)selectionType, false;
  }
  virtual bool AbortProcess() { return false; }

  // The held host process.
  IProcessPtr GetProcess() const { return m_process; }
  void SetProcess(IProcessPtr process) { m_process = std::move(process); }
  IProcess3DPtr GetProcess3D() const { return IProcess3DPtr(m_process); }

  // What the host asks about context-menu items and hot points (the
  // framework answers for its bases; see BaseProcess).
  virtual bool ContextMenuItemState(int itemId, bool& enabled, bool& checked);
  virtual bool HotPointChanged(IHotPointPtr hotPoint, double value);
  // The host's sketch sub-process ended: the sketch drawn, or none when it
  // was cancelled (IProcess::RunSketch).
  virtual bool ReturnFromSketch(IModelObjectPtr sketch) { return (void)sketch, false; }
  // The host paints the view the process invalidated.
  virtual bool Paint() { return false; }
  // A click on one of the process's in-view buttons.
  virtual bool ClickViewButton(int id) { return (void)id, false; }
  // The cursor rests on an in-view button (0: on none).
  virtual bool HoverViewButton(int id) { return (void)id, false; }
  // The host has let go of the process (it ended): the object stops
  // listening to everything (ProcessReleased) and lives on only while
  // someone else holds it.
  void OnHostReleased();
  virtual void ProcessReleased() {}

protected:
  IProcessPtr m_process;

private:
  long m_processCookie = 0;
  // The host holds the sink (and through it this object) while it runs the
  // process; the sink tells this object when the host lets go.
  zkapi::IProcess3DEvents* m_processSink = nullptr;
};

// ---- the panel

class PropertyManagerObject : public Process3DObject {
public:
  PropertyManagerObject(const std::wstring& libName, void* resModule);
  ~PropertyManagerObject() override;

  virtual bool AdvisePropertyManagerEvents();
  virtual void UnAdvisePropertyManagerEvents();
  // Enter and Esc end the process; help is the command's.
  virtual bool OnButtonClick(int buttonId);
  virtual bool OnChangeControlValue(IPropertyControlPtr control) { return (void)control, true; }
  virtual bool OnControlCommand(IPropertyControlPtr control, int buttonId) {
    return (void)control, (void)buttonId, true;
  }
  virtual bool OnButtonUpdate(int buttonId, bool& enable, bool& checked) {
    return (void)buttonId, (void)enable, (void)checked, true;
  }
  virtual bool ProcessActivate() { return true; }
  virtual bool ProcessDeactivate() { return true; }
  virtual bool OnCommandHelp(int commandId) { return (void)commandId, false; }
  virtual bool OnCheckItem(IPropertyControlPtr control, int index, bool checked) {
    return (void)control, (void)index, (void)checked, true;
  }
  virtual bool OnSelectItem(IPropertyControlPtr control, int index, bool selected) {
    return (void)control, (void)index, (void)selected, true;
  }
  virtual bool OnEditFocus(IPropertyControlPtr control, bool focus) { return (void)control, (void)focus, true; }
  virtual bool OnUserMenuCommand(IPropertyControlPtr control, int menuItemId) {
    return (void)control, (void)menuItemId, false;
  }
  virtual bool OnChangeTabExpanded(int tabId) { return (void)tabId, false; }
  virtual int GetContextMenuType(long x, long y) { return (void)x, (void)y, zkProcessDefaultContextMenu; }
  virtual bool OnFillContextPanel(IZelkorAPIObjectPtr panel) { return (void)panel, true; }
  virtual bool OnFillContextIconMenu(IZelkorAPIObjectPtr panel) { return (void)panel, true; }
  virtual bool OnEndEditItem(IPropertyControlPtr control, int index) { return (void)control, (void)index, true; }
  virtual bool OnDoubleClickItem(IPropertyControlPtr control, int index) {
    return (void)control, (void)index, true;
  }
  // Makes the panel: a property manager of the host process with the
  // process name and toolbar, the first tab, and the controls of
  // ShowControls. False without a host process or panel.
  virtual bool InitProcessParam();
  virtual std::wstring GetProcessName() { return {}; }
  virtual int GetFirstTabID() { return 0; }
  virtual int GetFirstTabBmpImage() { return 0; }
  virtual std::vector<int> GetSpecToolBarButtons() { return {pbEnter, pbEsc, pbHelp}; }
  // A new tab; controls are added to it from then on.
  virtual IPropertyTabPtr CreateTab(int tabId, int bitmapId);
  virtual void ShowControls() {}
  virtual void redrawPhantom() {}
  virtual int ParamCount() { return 0; }
  virtual void ShowParam() {}
  virtual IZelkorAPIObjectPtr GetPreviewGroup() { return {}; }
  virtual void GetLCSMatrix(MbMatrix3D& matrix) { (void)matrix; }

  // Building the panel: each adds a control to the current tab (empty when
  // there is no panel).
  void BeginPropertyGroup(int captionId, bool expanded);
  void EndPropertyGroup();
  IPropertyControlPtr AddControl(zkControlTypeEnum kind);
  IPropertyEditPtr CreateEdit(zkControlTypeEnum kind, bool checked = false, int captionId = 0);
  // A length edit takes values within the model extent; an angle edit
  // degrees from -360 to 360.
  IPropertyEditPtr CreateEditLength();
  IPropertyEditPtr CreateEditAngle();
  IPropertyEditListPtr CreateEditList();
  IPropertyListPtr CreateList();
  IPropertyCheckBoxPtr CreateCheckBox(bool checked, bool threeState);
  IPropertyColorPtr CreateColor();
  IPropertySeparatorPtr CreateSeparator(zkSeparatorTypeEnum type);
  IPropertyLinkButtonPtr CreateLinkButton();
  bool AddLinkButton(const IPropertyLinkButtonPtr& button, int entryId, bool checked, bool enabled);
  IPropertyMultiButtonPtr CreateMultiButton(zkControlTypeEnum kind, bool radio);
  bool AddButtonToMultiButton(const IPropertyMultiButtonPtr& buttons, int buttonId, bool checked, bool enabled);
  IPropertyMultiButtonPtr CreateTwinSwitcher(int firstId, int secondId, int position);
  IPropertyBasePointPtr CreateBasePoint();
  IPropertyControlPtr CreateTextPreview();
  // Sets up a control: id, hint and tip text ids (texts from the library's
  // resources), enabled, name visibility, visible.
  bool InitPropertyControl(const IPropertyControlPtr& control, int id, int hintId, int tipId, bool enabled,
                           zkNameVisibilityEnum nameVisibility, bool visible);
  // A control of the panel by id, empty when there is none.
  IPropertyControlPtr GetPropertyControl(int id);
  bool AddAdditionalButton(const IPropertyControlPtr& control, int buttonId, int imageId, int tipId, int flags);
  // An extra button that stands for a setting: it shows the setting's state
  // (pressed while on), unchecked at first. The images of the pressed and the
  // disabled button are the host's to draw.
  bool AddAdditionalCheckButton(const IPropertyControlPtr& control, int buttonId, int imageId, int checkedImageId,
                                int disabledImageId, int tipId, int flags);
  void SetPredefineNumber(const IPropertyControlPtr& control, int number);
  // Unadvises every event of the panel and the process.
  void TerminateProcessEvents();
  // Prepares a panel command in the document: a new host process with the
  // panel options, picking on or off, the prompt and this object's panel.
  // The caller starts it. False when the host refuses a step.
  bool PreparePanelProcess(const IZelkorDocument3DPtr& doc, bool pickEnabled, const std::wstring& prompt);

  const std::wstring& GetLibName() const { return m_libName; }
  void* GetResModule() const { return m_resModule; }
  IPropertyManagerPtr GetPropertyManager() const { return m_propertyManager; }
  IPropertyControlsPtr GetCurrentControls() const { return m_controls; }
  // Set while the panel is being made, cleared by the host's Run.
  bool IsStarting() const { return m_starting; }
  void SetStarting(bool starting) { m_starting = starting; }

protected:
  // The text of a resource of the library (the framework's text for ids it
  // has when the library has none).
  std::wstring LoadText(int id) const;

  std::wstring m_libName;
  void* m_resModule;
  IPropertyManagerPtr m_propertyManager;
  IPropertyControlsPtr m_controls;
  bool m_starting = false;

private:
  long m_panelCookie = 0;
  zkapi::SmartPtr<zkapi::IPropertyManagerEvents> m_panelSink;
};

// ---- event objects

class BaseApplicationEventObject {
public:
  BaseApplicationEventObject();
  virtual ~BaseApplicationEventObject();
  virtual bool AdviseApplicationEvents();
  virtual void UnAdviseApplicationEvents();
  virtual bool CreateDocument(IZelkorDocumentPtr document);
  virtual bool BeginOpenDocument(const std::wstring& fileName) { return (void)fileName, true; }
  virtual bool OpenDocument(IZelkorDocumentPtr document);
  virtual bool ChangeActiveDocument(IZelkorDocumentPtr document) { return (void)document, true; }
  virtual bool ApplicationDestroy() { return true; }
  virtual bool BeginCreate(int documentType) { return (void)documentType, true; }
  virtual bool BeginOpenFile() { return true; }
  virtual bool BeginCloseAllDocument() { return true; }
  virtual bool KeyUp(int& keyCode, int keyFlags, IPressedKeysPtr keys);
  virtual bool KeyDown(int& keyCode, int keyFlags, IPressedKeysPtr keys);
  virtual bool KeyPress(int& keyCode, int keyFlags, IPressedKeysPtr keys);
  virtual bool BeginRequestFiles(int requestType, std::vector<std::wstring>& files) {
    return (void)requestType, (void)files, true;
  }
  virtual bool BeginChoiceMaterial(int materialKind) { return (void)materialKind, true; }
  virtual bool ChoiceMaterial(const std::wstring& material, double density) {
    return (void)material, (void)density, true;
  }
  virtual bool IsNeedConvertToSavePrevious(IZelkorDocumentPtr document) { return (void)document, true; }
  virtual bool BeginConvertToSavePrevious(IZelkorDocumentPtr document) { return (void)document, true; }
  virtual bool EndConvertToSavePrevious(IZelkorDocumentPtr document) { return (void)document, true; }
  virtual bool ChangeTheme(int theme) { return (void)theme, true; }
  virtual bool BeginDragOpenFiles(std::vector<std::wstring>& files, bool insert) {
    return (void)files, (void)insert, true;
  }

private:
  long m_cookie = 0;
  zkapi::SmartPtr<zkapi::IApplicationEvents> m_sink;
};

class BaseLibraryMngEventObject {
public:
  BaseLibraryMngEventObject();
  virtual ~BaseLibraryMngEventObject();
  virtual bool AdviseLibraryMngEvents();
  virtual void UnAdviseLibraryMngEvents();
  virtual bool BeginAttach(ILibraryPtr library) { return (void)library, true; }
  virtual bool Attach(ILibraryPtr library) { return (void)library, true; }
  virtual bool BeginDetach(ILibraryPtr library) { return (void)library, true; }
  virtual bool Detach(ILibraryPtr library) { return (void)library, true; }
  virtual bool BeginExecute(ILibraryPtr library, int command) { return (void)library, (void)command, true; }
  virtual bool EndExecute(ILibraryPtr library, int command) { return (void)library, (void)command, true; }
  virtual bool SystemControlStop(ILibraryPtr library) { return (void)library, true; }
  virtual bool SystemControlStart(ILibraryPtr library) { return (void)library, true; }
  virtual bool AddLibraryDescription(ILibraryPtr library) { return (void)library, true; }
  virtual bool DeleteLibraryDescription(ILibraryPtr library) { return (void)library, true; }
  virtual bool AddInsert(IZelkorAPIObjectPtr insert) { return (void)insert, true; }
  virtual bool DeleteInsert(IZelkorAPIObjectPtr insert) { return (void)insert, true; }
  virtual bool EditInsert(IZelkorAPIObjectPtr insert) { return (void)insert, true; }
  // The host is about to run a library command while this object listens.
  virtual bool TryExecute(ILibraryPtr library, int command) { return (void)library, (void)command, true; }
  virtual bool BeginInsertDocument(IZelkorAPIObjectPtr insert) { return (void)insert, true; }

private:
  long m_cookie = 0;
  zkapi::SmartPtr<zkapi::ILibraryManagerEvents> m_sink;
};

class BaseDocumentFrameEventObject {
public:
  BaseDocumentFrameEventObject();
  virtual ~BaseDocumentFrameEventObject();
  // Registers for the frame events of a 3D document.
  virtual bool AdviseFrameEvents(IZelkorDocument3DPtr document);
  virtual void UnAdviseFrameEvents();
  virtual bool BeginPaint() { return true; }
  virtual void ClosePaint() {}
  virtual bool MouseDown(int keys, long x, long y) { return (void)keys, (void)x, (void)y, true; }
  virtual bool MouseUp(int keys, long x, long y) { return (void)keys, (void)x, (void)y, true; }
  virtual bool MouseDblClick(int keys, long x, long y) { return (void)keys, (void)x, (void)y, true; }
  virtual bool BeginPaintGL() { return true; }
  virtual bool ClosePaintGL() { return true; }
  virtual bool AddGabarit() { return true; }
  virtual bool Activate() { return true; }
  virtual bool Deactivate() { return true; }
  virtual bool CloseFrame() { return true; }
  virtual bool MouseMove(int keys, long x, long y) { return (void)keys, (void)x, (void)y, true; }
  virtual bool BeginPaintTmpObjects() { return true; }
  virtual bool ClosePaintTmpObjects() { return true; }

private:
  IZelkorDocument3DPtr m_frameDocument;
  long m_cookie = 0;
  zkapi::SmartPtr<zkapi::IDocumentFrameEvents> m_sink;
};

class BaseDocumentEventObject {
public:
  BaseDocumentEventObject();
  virtual ~BaseDocumentEventObject();
  virtual bool AdviseDocumentEvents(IZelkorDocumentPtr document);
  virtual void UnAdviseDocumentEvents();
  virtual bool BeginCloseDocument() { return true; }
  virtual bool CloseDocument();
  virtual bool BeginSaveDocument(const std::wstring& fileName) { return (void)fileName, true; }
  virtual bool SaveDocument() { return true; }
  virtual bool Activate() { return true; }
  virtual bool Deactivate() { return true; }
  virtual bool BeginSaveAsDocument() { return true; }
  virtual bool DocumentFrameOpen(zkapi::IAPIObject* frame) { return (void)frame, true; }
  virtual bool ProcessDestroyed(std::int32_t processId) { return (void)processId, true; }
  virtual bool ProcessActivate(std::int32_t processId) { return (void)processId, true; }
  virtual bool ProcessDeactivate(std::int32_t processId) { return (void)processId, true; }
  virtual bool BeginProcess(std::int32_t processId) { return (void)processId, true; }
  virtual bool EndProcess(std::int32_t processId, bool success) { return (void)processId, (void)success, true; }
  virtual bool BeginAutoSaveDocument(const std::wstring& fileName) { return (void)fileName, true; }
  virtual bool AutoSaveDocument() { return true; }
  virtual bool ActivateToolbarSet(const char* setName, const char* toolbarName) {
    return (void)setName, (void)toolbarName, true;
  }

private:
  long m_cookie = 0;
  IZelkorDocumentPtr m_eventDocument;
  zkapi::SmartPtr<zkapi::IDocumentEvents> m_sink;
};

// ---- manipulators, hot points, brush

class Process3DManipulatorsObject {
public:
  Process3DManipulatorsObject();
  virtual ~Process3DManipulatorsObject();
  // Registers for the manipulator events of a host 3D process.
  virtual bool Advise3DManipulatorsEvents(IProcess3DPtr process);
  virtual void UnAdvise3DManipulatorsEvents();
  virtual IZelkorDocument3DPtr GetDocument() = 0;
  virtual bool RotateManipulator(int id, double x0, double y0, double z0, double ax, double ay, double az,
                                 double angle, bool fromEdit) {
    return (void)id, (void)x0, (void)y0, (void)z0, (void)ax, (void)ay, (void)az, (void)angle, (void)fromEdit, true;
  }
  virtual bool MoveManipulator(int id, double vx, double vy, double vz, double delta, bool fromEdit) {
    return (void)id, (void)vx, (void)vy, (void)vz, (void)delta, (void)fromEdit, true;
  }
  virtual bool ClickManipulatorPrimitive(int id, int primitive) { return (void)id, (void)primitive, true; }
  virtual bool BeginDragManipulator(int id, int primitive);
  virtual bool EndDragManipulator(int id, int primitive);
  virtual bool CreateManipulatorEdit(int id, int primitive) { return (void)id, (void)primitive, true; }
  virtual bool DestroyManipulatorEdit(int id) { return (void)id, true; }
  virtual bool ChangeManipulatorValue(int id, double value);

  bool IsDragManipulator(int id) const { return m_dragging.count(id) != 0; }

private:
  IProcess3DPtr m_manipulatorProcess;
  long m_cookie = 0;
  zkapi::SmartPtr<zkapi::IManipulatorEvents> m_sink;
  std::set<int> m_dragging;
};

// The primitives a manipulator offers, none unless named:
// CreateManipulator(process, id, {.moveZ = true}).
struct ManipulatorPrimitives {
  bool moveX = false;  // move along its X, Y, Z
  bool moveY = false;
  bool moveZ = false;
  bool rotateX = false;  // turn about its X, Y, Z
  bool rotateY = false;
  bool rotateZ = false;
  bool planeYZ = false;  // move in its planes YZ, XZ, XY
  bool planeXZ = false;
  bool planeXY = false;

  static constexpr ManipulatorPrimitives All() { return {true, true, true, true, true, true, true, true, true}; }
  // In the host's order: the three moves, the three turns, the three planes.
  std::vector<bool> Flags() const { return {moveX, moveY, moveZ, rotateX, rotateY, rotateZ, planeYZ, planeXZ, planeXY}; }
};

class ManipulatorProcess : public Process3DManipulatorsObject {
public:
  ~ManipulatorProcess() override;
  virtual void ShowManipulator(int id);
  virtual void HideManipulator(int id);
  // Makes a manipulator with every primitive, or with the given ones.
  virtual IManipulator3DPtr CreateManipulator(IProcess3DPtr process, int id);
  virtual IManipulator3DPtr CreateManipulator(IProcess3DPtr process, int id, const ManipulatorPrimitives& primitives);
  // What a manipulator of the command offers from now on (a turn may be
  // offered only while the command can take one).
  void SetManipulatorPrimitives(int id, const ManipulatorPrimitives& primitives);
  virtual void GetManipulatorPlace(int id, MbPlacement3D& placement) { (void)id, (void)placement; }
  virtual bool AdviseForManipulator(IProcess3DPtr process);
  virtual void DestroyManipulator(int id);
  virtual void DestroyAndUnAdviseForManipulator();
  virtual bool IsManipulatorVisible(int id) { return (void)id, false; }
  virtual double GetManipulatorStep(int id) { return (void)id, 1.0; }
  virtual EditWidgetWrapPtr CreateDoubleEdit(IProcess3DPtr process);
  virtual void DestroyEdit();

  IManipulator3DPtr GetManipulator(int id) const;
  // Where the manipulator stands once the view is redrawn: its placement as
  // GetManipulatorPlace gives it now (the identity for one the process did
  // not make). The manipulator itself moves there only when it is redrawn,
  // so a drag's events that come before that start from here.
  MbPlacement3D CurrentManipulatorPlace(int id);
  // Places the manipulator where GetManipulatorPlace says and shows it when
  // IsManipulatorVisible; UpdateManipulators does so for every manipulator
  // the process made.
  void UpdateManipulator(int id);
  void UpdateManipulators();

protected:
  EditWidgetWrapPtr m_doubleEdit;

private:
  IProcess3DPtr m_process3D;
  std::vector<IManipulator3DPtr> m_manipulators;
};

class HotPointProcess {
public:
  virtual ~HotPointProcess();
  virtual IZelkorDocument3DPtr GetDocument() = 0;
  virtual EditWidgetWrapPtr GetEdit() = 0;
  // Asks for the value of every hot point and places the visible ones.
  virtual void UpdateHotPoints();
  virtual int GetHotPointObjIndex() { return 0; }
  // A hot point's value changed (dragged or typed).
  virtual bool ApplyValueFromHotPoint(int type, double value);
  // The value a hot point shows; false when it has none.
  virtual bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position);
  virtual void SetRangeToSubActiveHotPoint();
  // Draws what goes with the phantom: the hot points.
  virtual bool DrawPhantom(bool showErrors);
  virtual void SetActiveHotPoint(int type);
  virtual void MoveActiveHotPoint(double value);
  virtual void HideHotPoints();
  virtual bool isVisibleHotPoints(int type) { return (void)type, true; }
  virtual bool ChangeManipulatorValue(int id, double value);
  virtual void UpdateDoubleEdit();
  virtual void ShowEdit();
  virtual void HideEdit();
  virtual void SetHPValueByObject(int type);

  // Hot points are made by the command with AddHotPoint (the host shows
  // them); the sub-active one is the one being dragged or typed.
  IHotPointPtr AddHotPoint(IProcess3DPtr process, int type);
  int GetSubActiveHotPoint() const { return m_subActive; }
  // False, with the message, for a value outside the value field's range.
  bool TakenByEdit(double value);
  void ResetCurrentSubActiveHotPoint() { m_subActive = -1; }
  const std::vector<IHotPointPtr>& GetHotPoints() const { return m_hotPoints; }

protected:
  std::vector<IHotPointPtr> m_hotPoints;
  int m_subActive = -1;
};

// Modal editing of a sketch inside a command: the command asks for a new
// sketch (spCreate) or for its sketch to be changed (spModify); the host's
// sketch sub-process runs in the command's host process, and what it yields
// comes back through ReturnToMainProc.
enum RunSketchSubProcess : int { spNoRun = 0, spCreate = 1, spModify = 2 };

class BaseSketchEditProcess {
public:
  virtual ~BaseSketchEditProcess() = default;
  RunSketchSubProcess GetRunSketchSubProcess() const { return m_runSketchSubProcess; }
  void SetRunSketchSubProcess(RunSketchSubProcess request) { m_runSketchSubProcess = request; }
  // Starts the host's sketch sub-process on the plane (spModify: on the
  // sketch given); false when the host does not start it. The request is
  // cleared either way.
  bool RunModalSketchProcess(const IProcessPtr& process, const MbPlacement3D& plane, const IModelObjectPtr& sketch);
  // The sketch drawn, or none when the user cancelled.
  virtual bool ReturnToMainProc(IModelObjectPtr sketch) = 0;
  bool IsReturnedFromSubProcess() const { return m_returned; }
  void SetReturnedFromSubProcess(bool returned) { m_returned = returned; }

private:
  RunSketchSubProcess m_runSketchSubProcess = spNoRun;
  bool m_returned = false;
};

class BrushProcess {
public:
  // Kinds of objects a brush may take its values from.
  virtual void GetBrushObjectGUIDs(std::set<std::wstring>& guids) { (void)guids; }
  virtual int GetBrushObjType() { return o3d_unknown; }
  // Copies the parameters of a source object into the editor's objects.
  virtual bool BrushObject(IModelObjectPtr source) = 0;

protected:
  ~BrushProcess() = default;
};

// ---- the command base

class BaseProcess : public IBaseProcess,
                    public BaseApplicationEventObject,
                    public BaseLibraryMngEventObject,
                    public PropertyManagerObject,
                    public BaseDocumentFrameEventObject,
                    public BaseDocumentEventObject,
                    public ManipulatorProcess,
                    public HotPointProcess,
                    public BrushProcess,
                    public virtual MultipleInheritableEnableSharedFromThis {
public:
  BaseProcess(const std::wstring& libName, void* resModule, std::shared_ptr<ShapeEditor> editor,
              IZelkorDocument3DPtr document);
  ~BaseProcess() override;

  // IBaseProcess. KeyDown and KeyUp refuse keys (false) while the process is
  // not active. Tab pressed alone calls ChangeDirection and is taken.
  bool KeyDown(int& keyCode, int keyFlags, IPressedKeysPtr keys) override;
  bool KeyUp(int& keyCode, int keyFlags, IPressedKeysPtr keys) override;
  bool KeyPress(int& keyCode, int keyFlags, IPressedKeysPtr keys) override;
  bool ContextMenuState(int commandId, bool& enable, bool& checked, IZelkorDocument3DPtr document) override;
  void SetUserStop(bool stop) override { m_userStop = stop; }
  bool GetUserStop() override { return m_userStop; }

  virtual void RunProcess() {}
  // True while the process runs again after a sub-process it started.
  virtual bool JustReturnFromSubProcess();
  IZelkorDocument3DPtr GetDocument() override;
  EditWidgetWrapPtr GetEdit() override { return m_edit; }
  virtual IPartPtr GetWorkPart();
  virtual void ChangeDirection() {}
  virtual bool IsActive() { return m_active; }
  virtual void UpdateHighLighting() {}
  // Advises the application, library-manager and document events.
  virtual bool AdviseEventHandlers();
  virtual void UnAdviseEventHandlers();
  bool CreateDocument(IZelkorDocumentPtr document) override;
  bool OpenDocument(IZelkorDocumentPtr document) override;
  bool OnButtonUpdate(int buttonId, bool& enable, bool& checked) override;
  bool ProcessActivate() override;
  bool ProcessDeactivate() override;
  // Enter confirms (when enabled) and ends the process, Esc ends it
  // unconfirmed, help calls OpenHelp.
  bool OnButtonClick(int buttonId) override;
  bool OnCommandHelp(int commandId) override;
  bool OnEditFocus(IPropertyControlPtr control, bool focus) override;
  virtual bool OpenHelp() { return false; }
  // The editor's phantoms. ShowPhantom: the phantom is to show the command
  // as it is now. It is drawn (DrawPhantom) when the host paints the view, at
  // its idle point, or when something of the command reads it first
  // (UpdatePhantom), so that changes one after another build it once; a
  // host with no idle point has it drawn at once. showErrors: the build's
  // errors are shown (kept until it is drawn).
  void ShowPhantom(bool showErrors);
  // Draws the phantom now when a change waits for it: anything that reads
  // what the phantom shows or found calls it first.
  void UpdatePhantom();
  bool IsPhantomDue() const { return m_phantomDue; }
  // Builds and shows the phantom of the command's state; commands draw what
  // goes with it after it (manipulators, widgets that follow the build).
  // True when it is shown.
  bool DrawPhantom(bool showErrors) override;
  bool Paint() override;
  // Hiding or clearing the phantom drops a change that waits to be drawn.
  virtual void HidePhantom();
  virtual void ClearPhantom();
  // Copies the parameters of the source object into the editor's objects.
  bool BrushObject(IModelObjectPtr source) override;
  virtual void NewSearch();
  // Computes the Enter-enabled state (the framework's condition: the
  // process runs and its editor has an object).
  virtual void SetEnterEnable();
  virtual void UpdateControls() {}
  virtual bool ProcessFilter(IAPIObjectPtr object, bool& highlight) { return (void)object, (void)highlight, false; }
  // The object under the cursor (empty over empty space).
  virtual bool MouseMove(IModelObjectPtr object) { return (void)object, true; }
  // A click on an object (empty: a click in empty space).
  virtual bool MouseDown(IAPIObjectPtr object) { return (void)object, true; }
  virtual bool MouseDblClick(IAPIObjectPtr object) { return (void)object, true; }
  virtual std::wstring CalcCursorText();
  void UpdateHotPoints() override;
  bool ApplyValueFromHotPoint(int type, double value) override;
  bool GetValueForHotPoint(int type, double& value, MbCartPoint3D& position) override;
  bool ChangeManipulatorValue(int id, double value) override;
  void UpdateDoubleEdit() override;
  // Gives the host process the hint text (GetHint) and the context menu.
  virtual void SetProcessHintAndMenu();
  virtual std::wstring GetHint() { return {}; }
  virtual int GetContextMenuID() { return 0; }
  // The context menu: the library's menu of GetContextMenuID with its items;
  // a command may add items of its own.
  virtual IMenuPtr CreateContextMenu();
  // Starts a host take-object sub-process; its object comes back through
  // CreateTakeObject.
  virtual bool RunTakeObjectProcess(ProcessTypeEnum type);
  // The brush: asks the host to let the user pick the source object; the
  // picked object goes to TakeBrushSource (not to CreateTakeObject), which
  // copies its parameters with BrushObject and refreshes the controls and
  // the phantom. A source BrushObject refuses is not taken (the user may
  // pick another); an empty one ends the brush.
  bool StartBrush();
  bool IsBrushRequested() const { return m_brushRequest; }
  virtual bool TakeBrushSource(IModelObjectPtr source);
  // Frame mouse events: keep the ray and hand the object under the cursor
  // to the object-level MouseMove / MouseDown.
  bool MouseDown(int keys, long x, long y) override;
  bool MouseUp(int keys, long x, long y) override;
  bool MouseMove(int keys, long x, long y) override;
  bool MouseDblClick(int keys, long x, long y) override;
  // Gives the host the text the cursor shows while a manipulator is
  // dragged (CalcCursorText); called after every event of a drag.
  virtual void ShowCursorText();
  bool PlacementChange(const MbPlacement3D& placement) override;
  // Asks ProcessFilter; an accepted object becomes the object under the cursor.
  bool FilterObject(IAPIObjectPtr object) override;
  bool InitProcessParam() override;
  bool Run() override;
  bool Stop() override;
  // True when the framework dealt with the end itself (a return from a
  // sub-process, an aborted process): the command then does nothing more.
  bool EndProcess() override;
  // An object made by a take-object sub-process, or a brush source.
  bool CreateTakeObject(IModelObjectPtr object) override;
  bool CloseDocument() override;
  bool ContextMenuItemState(int itemId, bool& enabled, bool& checked) override;
  bool HotPointChanged(IHotPointPtr hotPoint, double value) override;
  void ProcessReleased() override;

  // Framework services.
  std::shared_ptr<ShapeEditor> GetEditor() const { return m_editor; }
  void SetLoopProc(bool loop) { m_loopProc = loop; }
  bool GetLoopProc() const { return m_loopProc; }
  bool IsEnterEnabled() const { return m_enterEnable; }
  bool IsConfirmed() const { return m_confirmed; }
  bool IsStarted() const { return m_started; }
  bool IsCursorInView() const { return m_cursorInView; }
  std::shared_ptr<EditFeatureHelper> GetEditFeature() const { return m_editFeature; }
  void SetEditFeature(std::shared_ptr<EditFeatureHelper> helper) { m_editFeature = std::move(helper); }
  const ProcPickData& GetMovePickData() const { return m_movePickData; }
  const ProcPickData& GetClickPickData() const { return m_clickPickData; }
  // The point the cursor rests on in empty space (none over an object).
  const std::optional<MbCartPoint3D>& GetCursorLanded() const { return m_cursorLanded; }
  std::shared_ptr<Highlighter> GetHighlighter();
  // Unadvises the document and frame events.
  void UnAdviseDocEvents();
  // After each handled host event: recompute Enter and show it on the panel.
  void AfterEvent();
  // Starts the held host process (restart: again from EndProcess).
  bool StartProcess(bool restart);

protected:
  std::shared_ptr<ShapeEditor> m_editor;
  IZelkorDocument3DPtr m_document;
  std::shared_ptr<EditFeatureHelper> m_editFeature;  // set while an existing object is edited
  EditWidgetWrapPtr m_edit;
  IModelObjectPtr m_cursorObject;       // the accepted object under the cursor
  std::optional<MbCartPoint3D> m_cursorLanded;  // where the cursor rests in empty space
  ProcPickData m_movePickData;
  ProcPickData m_clickPickData;
  bool m_moveFlag = false;    // the cursor moved over the model since the flag was cleared
  bool m_cursorInView = false;  // the cursor is over the model window (gates Shift+Space)
  bool m_clickFlag = false;   // a click point is available
  bool m_confirmed = false;   // the user ended with Enter
  bool m_loopProc = false;    // start again after a confirmed end
  bool m_enterEnable = false;
  bool m_started = false;     // RunProcess started the host process
  bool m_active = false;
  bool m_userStop = false;
  bool m_subProcess = false;  // a take-object sub-process runs
  bool m_aborted = false;
  bool m_phantomShown = false;
  bool m_brushRequest = false;  // the next taken object is a brush source

private:
  bool m_phantomDue = false;        // ShowPhantom asked; not drawn yet
  bool m_phantomDueErrors = false;  // and it asked for the build's errors
  bool m_drawingPhantom = false;

protected:

private:
  std::shared_ptr<Highlighter> m_highlighter;
};
